/*
 * Holds the launch settings for coins that fly in a line or burst out, with the tables that turn
 * JSON names into enumerators. Both modes are stored side by side, and SpawnMode picks the one
 * that counts.
 */
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "core/config/AnimationCurve.h"
#include "core/config/FlightAnimData.h"

namespace QuarrixSDKSlim {

// Which settings a legacy coin sender uses.
enum class eCoinSenderType {
    Default = 0,
    LevelComplete_Claim = 1,
    LevelComplete_NoThanks = 2,
    Override = 3,
};

// Keep the array size equal to the number of rows: a missing row would become an empty name paired
// with value 0, Default.
inline constexpr std::array<std::pair<std::string_view, eCoinSenderType>, 4> k_CoinSenderTypeNames = {{
    {"Default", eCoinSenderType::Default},
    {"LevelComplete_Claim", eCoinSenderType::LevelComplete_Claim},
    {"LevelComplete_NoThanks", eCoinSenderType::LevelComplete_NoThanks},
    {"Override", eCoinSenderType::Override},
}};

enum class eEarnObjectSpawnMode { Linear = 0, Burst = 1 };

inline constexpr std::array<std::pair<std::string_view, eEarnObjectSpawnMode>, 2> k_EarnObjectSpawnModeNames =
    {{
        {"Linear", eEarnObjectSpawnMode::Linear},
        {"Burst", eEarnObjectSpawnMode::Burst},
    }};

// How the legacy coin sender launches its coins.
struct EarnObjectUIAnimData {
    // Base of both mode types, so one reader can fill these fields for either, while each mode
    // keeps its own count and delays.
    struct AnimData {
        int CoinsNumber = 0; // how many coins fly
        float DelayBetweenCoins = 0.0f;
        AnimationCurve DelayBetweenCoinsCurve;
    };
    using LinearAnimData = LinearAnimDataOf<AnimData>;
    using BurstAnimData = BurstAnimDataOf<AnimData>;

    eEarnObjectSpawnMode SpawnMode = eEarnObjectSpawnMode::Linear;
    LinearAnimData LinearMode;
    BurstAnimData BurstMode;

    bool isLinearMode() const { return SpawnMode == eEarnObjectSpawnMode::Linear; }
    bool isBurstCircularMode() const { return SpawnMode == eEarnObjectSpawnMode::Burst; }
};

void ReadFields(ConfigReader& i_Reader, EarnObjectUIAnimData& o_Data);

} // namespace QuarrixSDKSlim
