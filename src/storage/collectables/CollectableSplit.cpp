/*
 * Works out how many icons or coins a send or a burst uses and what each carries. It is pure
 * integer arithmetic with no state; PlanCollectableSend holds the rule for sends, and
 * SplitCollectableSend only expands its plan into a list.
 */
#include "storage/collectables/CollectableSplit.h"

#include <algorithm>

namespace QuarrixSDKSlim {

namespace {

std::vector<int> split(int i_Amount, int i_Count) {
    std::vector<int> values;
    if (i_Count <= 0) return values;
    values.assign(std::size_t(i_Count), i_Amount / i_Count);
    // The last share takes the remainder, so the sum stays exact: 10 over 3 gives 3, 3, 4.
    values.back() += i_Amount % i_Count;
    return values;
}

} // namespace

CollectableSendSplit PlanCollectableSend(int i_Amount, const SendAnimData::BaseAnimData& i_Settings) {
    int count = 0;
    if (i_Settings.IsSpecificAmount)
        count = i_Settings.SendAmount;
    else if (i_Settings.ItemCost != 0)
        count = std::min(i_Amount / i_Settings.ItemCost, i_Settings.MaxAmount);
    // An amount below one item's cost still flies: 3 at a cost of 5 divides to 0, so one icon
    // carries all 3.
    if (count == 0 && !i_Settings.IsSpecificAmount) return {1, i_Amount, 0};
    if (count <= 0) return {};
    return {count, i_Amount / count, i_Amount % count};
}

std::vector<int> SplitCollectableSend(int i_Amount, const SendAnimData::BaseAnimData& i_Settings) {
    const CollectableSendSplit plan = PlanCollectableSend(i_Amount, i_Settings);
    std::vector<int> values(std::size_t(plan.Count));
    for (int i = 0; i < plan.Count; ++i)
        values[std::size_t(i)] = plan.ValueOf(i);
    return values;
}

std::vector<int> SplitCoinSend(int i_Amount, int i_CoinsNumber) {
    return split(i_Amount, i_CoinsNumber);
}

int ReceiveBurstCount(int i_Amount, const ReceiveAnimData::BaseAnimData& i_Settings) {
    if (i_Settings.ItemCost <= 0) return 1;
    // The inner max keeps the upper bound at 1 or more, as std::clamp needs. An amount of 50 at a
    // cost of 10 with a maximum of 3 gives 3.
    return std::clamp(i_Amount / i_Settings.ItemCost, 1, std::max(1, i_Settings.MaxAmount));
}

} // namespace QuarrixSDKSlim
