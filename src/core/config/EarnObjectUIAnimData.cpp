#include "core/config/EarnObjectUIAnimData.h"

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
}

} // namespace QuarrixSDKSlim
