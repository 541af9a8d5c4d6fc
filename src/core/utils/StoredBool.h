#pragma once

#include <string>

namespace QuarrixSDKSlim {

// A boolean in the persistent store, kept as the int 1 (true) or 0 (false).
class StoredBool {
  public:
    // True when the key holds 1, false for any other stored value, i_Default when absent.
    static bool GetBool(const std::string& key, bool i_Default);
    static void SetBool(const std::string& key, bool state);
};

} // namespace QuarrixSDKSlim
