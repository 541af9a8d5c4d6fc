#pragma once

#include <string>
#include <utility>
#include <vector>

namespace QuarrixSDKSlim {

// Tween identifiers of the SDK. Tweens carrying an identifier from IdsToExcludeFromGameReset()
// survive the game reset's sweep of all tweens.
class TweenIDsBase {
  public:
    static constexpr int RateUsRays = -100;
    static constexpr int NoKillOnReset = -90;
    static constexpr int Default = -80;

    static const std::vector<int>& IdsBase();
    // The SDK's protected ids followed by the game's, built on the first request and kept.
    static const std::vector<int>& IdsToExcludeFromGameReset();
    // Every identifier constant with its name, for editors.
    static const std::vector<std::pair<std::string, int>>& ValuesDropdownData();
};

} // namespace QuarrixSDKSlim

namespace glidepath {

class TweenIDs : public QuarrixSDKSlim::TweenIDsBase {
  public:
    static constexpr int Example = 1;

    static const std::vector<int>& Ids();
};

} // namespace glidepath
