#pragma once

#include <string>

namespace QuarrixSDKSlim {

// A network's failure as the game sees it: a numeric code and a description (the MAX adapter
// puts the ad unit there).
class IAdNetworkError {
  public:
    IAdNetworkError(int i_Code, std::string i_Description);
    // The code as text; anything that is not a whole int reads as 0.
    IAdNetworkError(const std::string& i_Code, std::string i_Description);

    int getErrorCode() const { return code; }
    int getCode() const { return code; }
    const std::string& getDescription() const { return description; }
    // "<code> : <description>"
    std::string ToString() const;

    std::string description;
    int code = 0;
};

} // namespace QuarrixSDKSlim
