/*
 * Reads the coin launch settings, filling both modes whatever SpawnMode says, then checks the coin
 * count of the selected mode only.
 */
#include "core/config/EarnObjectUIAnimData.h"

#include <string>

namespace QuarrixSDKSlim {

namespace {

void readCommon(ConfigReader& r, EarnObjectUIAnimData::AnimData& d) {
    r.Read("CoinsNumber", d.CoinsNumber);
    r.Read("DelayBetweenCoins", d.DelayBetweenCoins);
    r.Read("DelayBetweenCoinsCurve", d.DelayBetweenCoinsCurve);
}

} // namespace

void ReadFields(ConfigReader& r, EarnObjectUIAnimData& d) {
    r.ReadEnum("SpawnMode", d.SpawnMode, k_EarnObjectSpawnModeNames);
    r.ReadObject("LinearMode", [&](ConfigReader& m) {
        readCommon(m, d.LinearMode);
        ReadLinearFields(m, d.LinearMode);
    });
    r.ReadObject("BurstMode", [&](ConfigReader& m) {
        readCommon(m, d.BurstMode);
        ReadBurstFields(m, d.BurstMode);
    });
    // The mode in use must fly at least one coin, or its send never completes.
    const char* mode = d.isBurstCircularMode() ? "BurstMode" : "LinearMode";
    // The merged value is checked, so a file that only switches SpawnMode to Burst still fails
    // while BurstMode.CoinsNumber holds its default of 0.
    const int coins = d.isBurstCircularMode() ? d.BurstMode.CoinsNumber : d.LinearMode.CoinsNumber;
    if (coins >= 1) return;
    // The error goes to the deepest element the file holds: the number, else its mode, else this
    // object.
    if (!r.Json().has(mode)) r.Json().fail(std::string(mode) + ": CoinsNumber must be at least 1");
    const engine::JsonReader at = r.Json().at(mode);
    if (at.has("CoinsNumber")) at.at("CoinsNumber").fail("must be at least 1");
    at.fail("CoinsNumber: must be at least 1");
}

} // namespace QuarrixSDKSlim
