#pragma once

namespace QuarrixSDKSlim {

// The immediate answer to a rewarded-video request.
enum class eRewardVideoCallResult {
    Success = 0,
    AdsMediationNotInitialized = 1,
    AdsMediationIsDisabledByRemoteSettings = 2,
    RewardVideoIsDisabledByRemoteSettings = 3,
    RewardVideoIsNotAvailable = 4,
};

// The placements rewarded videos are requested with; interstitials and the banner always use None.
struct RewardVideoPlacementIDs {
    static constexpr const char* None = "None";
    static constexpr const char* LevelFailedRevive_ReviveRV = "LevelFailedRevive_ReviveRV";
    static constexpr const char* LevelCompleted_ClaimRV = "LevelCompleted_ClaimRV";
};

} // namespace QuarrixSDKSlim
