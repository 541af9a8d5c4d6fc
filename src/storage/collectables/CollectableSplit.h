#pragma once

#include <vector>

#include "core/config/AnimationData.h"

namespace QuarrixSDKSlim {

// The values of the icons one send launches, in launch order; they add up to the amount except
// where the settings launch nothing (an empty list: the send never completes).
// SendAmount icons with a specific amount, else amount / ItemCost capped at MaxAmount; each icon
// carries amount / count and the last also the remainder. An ItemCost of 0 gives one icon with
// everything; a negative one gives nothing.
std::vector<int> SplitCollectableSend(int i_Amount, const SendAnimData::BaseAnimData& i_Settings);
// The same values without a list: Count icons, each Each, the last one also Remainder.
struct CollectableSendSplit {
    int Count = 0;
    int Each = 0;
    int Remainder = 0;
    int ValueOf(int i_Index) const { return i_Index == Count - 1 ? Each + Remainder : Each; }
};
CollectableSendSplit PlanCollectableSend(int i_Amount, const SendAnimData::BaseAnimData& i_Settings);
// The legacy coins: always i_CoinsNumber coins, split the same way (none for 0 or less).
std::vector<int> SplitCoinSend(int i_Amount, int i_CoinsNumber);
// The receive burst's icon count: amount / ItemCost within [1, MaxAmount]; 1 for an ItemCost of
// 0 or less.
int ReceiveBurstCount(int i_Amount, const ReceiveAnimData::BaseAnimData& i_Settings);

} // namespace QuarrixSDKSlim
