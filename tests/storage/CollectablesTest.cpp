/*
 * Follows coins from the split of an amount into icons, through their flight, to the balance, the
 * counters, the haptics and the pools. The first tests call the arithmetic helpers directly. The
 * others launch a CollectablesWorld scene, start a send or change a balance, then step 0.02 s
 * frames and read what has changed. On the collectable path storage is credited as icons land, and
 * the counters follow the balance. The legacy tests switch collectables off and make the same
 * journey through CoinSender and the CoinsAmount key. Animation settings that come from m_Config
 * are written before launch().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CollectablesWorld.h"
#include "core/GameManagerBase.h"
#include "storage/collectables/CollectableContainer.h"
#include "storage/collectables/CollectableEarnMessage.h"
#include "storage/collectables/CollectableSplit.h"
#include "storage/collectables/Money.h"
#include "world/Scaler.h"

namespace {

using glidepath::testing::CollectablesWorld;
using QuarrixSDKSlim::CollectableContainer;
using QuarrixSDKSlim::eCollectableType;
using QuarrixSDKSlim::HapticTypes;
using QuarrixSDKSlim::SendAnimData;

TEST(HideBigNumber, ShortensFromTenThousandWithAPointInAnyLocale) {
    const std::vector<std::pair<int, std::string>> cases = {
        {9'999, "9999"},         {10'000, "10k"},     {12'000, "12k"},   {12'340, "12.34k"},
        {99'999, "100k"},        {123'456, "123.5k"}, {1'000'000, "1M"}, {2'500'000, "2.5M"},
        {123'456'789, "123.5M"}, {-20'000, "-20000"}, {0, "0"}};
    for (const auto& [n, text] : cases)
        EXPECT_EQ(CollectableContainer::hideBigNumber(n), text) << n;
}

// 0.125 is exact in binary, so it is a true tie and shows the direction of rounding: 0.13, and
// -0.13 on the negative side. Writing Value directly skips the rounding, and the copy must keep
// 1.23456 as it is.
TEST(Money, RoundsToTheCentHalvesAwayFromZeroAndCopiesUnrounded) {
    EXPECT_DOUBLE_EQ(QuarrixSDKSlim::Money(0.125), 0.13);
    EXPECT_DOUBLE_EQ(QuarrixSDKSlim::Money(-0.125), -0.13);
    EXPECT_DOUBLE_EQ(QuarrixSDKSlim::Money(12.344), 12.34);
    QuarrixSDKSlim::Money m;
    m.Value = 1.23456;
    EXPECT_DOUBLE_EQ(QuarrixSDKSlim::Money(m).Value, 1.23456);
}

// With specific true the icon count is sendAmount; with it false the count comes from itemCost and
// maxAmount. The fields that play no part in a row are mostly left at 0. values holds each icon's
// share in order.
struct SplitCase {
    const char* name;
    int amount;
    bool specific;
    int sendAmount, itemCost, maxAmount;
    std::vector<int> values;
};

TEST(SendSplit, IconsCarryTheAmountWithTheRemainderOnTheLast) {
    // 95 / 10 is 9 in whole numbers; nine icons carry 81 and the last takes the other 14, so no
    // coin is lost.
    const std::vector<int> nineOf9AndA14 = {9, 9, 9, 9, 9, 9, 9, 9, 9, 14};
    // By cost, 90 / 20 gives 4 icons, the cap makes that 3, and each carries 30. An amount of 5
    // gives 0 icons by division, which is raised to one. A cost of 0 cannot be divided by and
    // gives a single icon. An amount of 0 with three icons still yields three zeros, so such a
    // send has icons that land.
    const std::vector<SplitCase> cases = {
        {"ten of 9", 90, true, 10, 0, 0, std::vector<int>(10, 9)},
        {"remainder last", 95, true, 10, 0, 0, nineOf9AndA14},
        {"by cost, capped", 90, false, 0, 20, 3, {30, 30, 30}},
        {"below one cost", 5, false, 0, 20, 3, {5}},
        {"cost 0: one with everything", 90, false, 0, 0, 3, {90}},
        {"negative cost: nothing", 90, false, 0, -5, 3, {}},
        {"specific 0: nothing", 90, true, 0, 0, 0, {}},
        {"amount 0", 0, true, 3, 0, 0, {0, 0, 0}},
    };
    for (const SplitCase& c : cases) {
        SendAnimData::BaseAnimData settings;
        settings.IsSpecificAmount = c.specific;
        settings.SendAmount = c.sendAmount;
        settings.ItemCost = c.itemCost;
        settings.MaxAmount = c.maxAmount;
        EXPECT_EQ(QuarrixSDKSlim::SplitCollectableSend(c.amount, settings), c.values) << c.name;
    }
    // The legacy split follows the same remainder rule, and a count of 0 gives an empty list
    // instead of a division by zero.
    EXPECT_EQ(QuarrixSDKSlim::SplitCoinSend(95, 10), nineOf9AndA14);
    EXPECT_TRUE(QuarrixSDKSlim::SplitCoinSend(95, 0).empty());
}

// 90 / 10 is 9, capped at 5; 30 / 10 is 3; 5 / 10 is 0, raised to 1. With a cost of 0 the answer
// is 1, without any division.
TEST(ReceiveBurst, CountsOneIconPerCostWithinOneAndTheCap) {
    QuarrixSDKSlim::ReceiveAnimData::BaseAnimData settings;
    settings.ItemCost = 10;
    settings.MaxAmount = 5;
    EXPECT_EQ(QuarrixSDKSlim::ReceiveBurstCount(90, settings), 5);
    EXPECT_EQ(QuarrixSDKSlim::ReceiveBurstCount(30, settings), 3);
    EXPECT_EQ(QuarrixSDKSlim::ReceiveBurstCount(5, settings), 1);
    settings.ItemCost = 0;
    EXPECT_EQ(QuarrixSDKSlim::ReceiveBurstCount(90, settings), 1);
}

class CollectablesTest : public CollectablesWorld {
  protected:
    // Owned by the scene: null until launchWithSender() has run, and not to be used once the scene
    // is shut down.
    QuarrixSDKSlim::CollectableSender* m_Sender = nullptr;

    void launchWithSender() {
        launch([this](engine::Scene& s) { m_Sender = &addSender(s); });
    }
};

// Ten icons of 9 leave about 0.1 s apart and fly for 0.5 s, so the last lands near 1.4 s. The
// loop's 100 frames cover 2 s, which leaves room for a late or repeated completion to show up.
TEST_F(CollectablesTest, ABalanceRisesIconByIconAndTheSendCompletesAfterTheLast) {
    launchWithSender();
    QuarrixSDKSlim::CollectableSender& sender = *m_Sender;
    sender.m_IsOverrideAnimData = true;
    sender.m_OverrideAnimData = linearSend(10, 0.1f, 0.5f);
    // Makes the sender's own label count down by each icon's share, from 90 to 0, while the
    // balance counts up.
    sender.m_IsDecreaseSendAmount = true;
    sender.Set(90);
    EXPECT_EQ(sender.m_CollectableText->text(), "90");
    int completions = 0;
    std::vector<int> balances;
    std::vector<std::string> labels{sender.m_CollectableText->text()};
    sender.Send([&] { ++completions; });
    EXPECT_EQ(balance(), 0) << "nothing is credited at the send";
    for (int i = 0; i < 100; ++i) {
        // Only changes are recorded, and before the frame is stepped, so the starting values are
        // included. Two landings in a single frame would skip a value and fail the list comparison
        // below.
        if (labels.back() != sender.m_CollectableText->text())
            labels.push_back(sender.m_CollectableText->text());
        if (balances.empty() || balances.back() != balance()) {
            balances.push_back(balance());
            if (balance() < 90) {
                EXPECT_EQ(completions, 0) << "before the last landing";
            }
        }
        frame();
    }
    EXPECT_EQ(balances, (std::vector<int>{0, 9, 18, 27, 36, 45, 54, 63, 72, 81, 90}));
    EXPECT_EQ(labels,
              (std::vector<std::string>{"90", "81", "72", "63", "54", "45", "36", "27", "18", "9", "0"}));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(QuarrixSDKSlim::CollectableUI::InFlightCount(), 0);
    // The counter shows what storage holds.
    EXPECT_EQ(counter().m_CollectableText->text(), "90");
}

// The ten-second flight keeps every launched icon in the air, so the in-flight count is the number
// launched. The curve is read at i / count: for the second icon that is 1/4, a wait of 0.25 s.
// Dividing by count - 1 would give 0.33 s, and the check at 0.32 s would still find two icons.
TEST_F(CollectablesTest, LaunchWaitsFollowTheDelayCurveAtIOverCount) {
    launchWithSender();
    QuarrixSDKSlim::CollectableSender& sender = *m_Sender;
    sender.m_IsOverrideAnimData = true;
    sender.m_OverrideAnimData = linearSend(4, 1.0f, 10.0f);
    // Waits of 0, 0.25, 0.5 (and 0.75 after the last): launches at 0, 0, 0.25 and 0.75 s.
    sender.m_OverrideAnimData.LinearAnimMode.DelayCurve =
        QuarrixSDKSlim::AnimationCurve({{0.0f, 0.0f}, {1.0f, 1.0f}});
    sender.Set(40);
    sender.Send(nullptr);
    // The wait after the first icon is 0, so two are already out when Send returns.
    EXPECT_EQ(QuarrixSDKSlim::CollectableUI::InFlightCount(), 2);
    wait(0.16);
    EXPECT_EQ(QuarrixSDKSlim::CollectableUI::InFlightCount(), 2);
    wait(0.16);
    EXPECT_EQ(QuarrixSDKSlim::CollectableUI::InFlightCount(), 3);
    // The checks now stand at 0.70 s and then 0.80 s, on either side of the fourth launch at 0.75
    // s.
    wait(0.38);
    EXPECT_EQ(QuarrixSDKSlim::CollectableUI::InFlightCount(), 3);
    wait(0.1);
    EXPECT_EQ(QuarrixSDKSlim::CollectableUI::InFlightCount(), 4);
}

// Zero split three ways gives three icons worth nothing, landing at about 0.3, 0.4 and 0.5 s. The
// check at 0.34 s falls between the first two landings, and the one at 1.34 s comes after them
// all, so a callback fired per icon would be counted.
TEST_F(CollectablesTest, ASendOfNothingCompletesOnceAtTheFirstLanding) {
    launchWithSender();
    m_Sender->m_IsOverrideAnimData = true;
    m_Sender->m_OverrideAnimData = linearSend(3, 0.1f, 0.3f);
    m_Sender->Set(0);
    int completions = 0;
    m_Sender->Send([&] { ++completions; });
    wait(0.34);
    EXPECT_EQ(completions, 1) << "at the first landing";
    wait(1.0);
    EXPECT_EQ(completions, 1) << "never once per icon";
    EXPECT_EQ(balance(), 0);
}

// The five-second flight outlasts the whole test, so no burst icon returns to the pool and
// activeIcons() counts every one that was spawned.
TEST_F(CollectablesTest, TheCounterSetsTheNumberFirstAndBurstsOneIconPerCostUpToTheCap) {
    launch();
    QuarrixSDKSlim::CollectableUpdater& c = counter();
    c.m_IsOverrideAnimData = true;
    c.m_OverrideAnimData.ShowMode = QuarrixSDKSlim::ReceiveAnimData::eShowMode::Both;
    c.m_OverrideAnimData.IncreaseAnimMode.ItemCost = 10;
    c.m_OverrideAnimData.IncreaseAnimMode.MaxAmount = 5;
    c.m_OverrideAnimData.IncreaseAnimMode.MoveDuration = 5.0f;
    c.m_OverrideAnimData.IncreaseAnimMode.DelayBetween = 0.1f;
    // A single key holds the curve at 1, so each gap between spawns is the full 0.1 s.
    c.m_OverrideAnimData.IncreaseAnimMode.DelayCurve = QuarrixSDKSlim::AnimationCurve({{0.0f, 1.0f}});
    // Credits storage directly, with no send. The counter's label and the first icon of the burst
    // are both up to date before the call returns; the other four spawn over the next frames.
    storage().AddCollectable(eCollectableType::Coin, 90);
    EXPECT_EQ(c.m_CollectableText->text(), "90") << "before any icon of the burst";
    EXPECT_EQ(c.ReceiveSpawned(), 1);
    wait(1.0);
    EXPECT_EQ(c.ReceiveSpawned(), 5);
    EXPECT_EQ(activeIcons(), 5);
    EXPECT_EQ(balance(), 90) << "burst icons credit nothing";

    // A second change stops the first's remaining spawns; its icons already out keep flying.
    storage().AddCollectable(eCollectableType::Coin, 90);
    // One frame is shorter than the 0.1 s gap, so the second burst has put out just its first icon
    // when the third change arrives.
    frame();
    ASSERT_EQ(c.ReceiveSpawned(), 1);
    storage().AddCollectable(eCollectableType::Coin, 5);
    EXPECT_EQ(c.m_CollectableText->text(), "185");
    wait(1.0);
    // 5 is below the cost of 10, so the third burst is a single icon. A count above 1 would mean
    // that the second burst had gone on spawning.
    EXPECT_EQ(c.ReceiveSpawned(), 1);
    // Five icons from the first burst, one from the interrupted second and one from the third.
    EXPECT_EQ(activeIcons(), 5 + 1 + 1);
    EXPECT_EQ(balance(), 185);
}

TEST_F(CollectablesTest, AFormattedCounterFillsItsAuthoredText) {
    struct Case {
        bool hide;
        int value;
        const char* text;
    };
    launch();
    QuarrixSDKSlim::CollectableUpdater& c = counter();
    for (const Case& k : {Case{true, 25'000, "x25k"}, Case{false, 25'000, "x25000"},
                          Case{true, 1'500, "x1500"}, Case{false, 1'500, "x1500"}}) {
        // The kept format is emptied so that the next call takes it from the label again. The
        // pattern must be put back first, because the previous round left a filled text such as
        // x25k there.
        c.m_TextFormat.clear();
        c.m_CollectableText->setText("x{0}");
        c.m_IsUseTextFormat = true;
        c.m_IsHideBigNumbers = k.hide;
        // 25'000 is shortened only when hiding is on, while 1'500 is under the 10'000 threshold
        // and reads the same either way.
        c.SetCollectableValue(k.value, false);
        EXPECT_EQ(c.m_CollectableText->text(), k.text) << k.value;
        c.SetCollectableValue(k.value, false); // the format is kept, not the filled text
        EXPECT_EQ(c.m_CollectableText->text(), k.text) << k.value;
    }
}

// Storage does not clamp at zero: 30 - 50 leaves -20, and the collectable counter and the HUD's
// coin counter must both show it.
TEST_F(CollectablesTest, SpendingBelowZeroShowsTheNegativeBalanceOnBothCounters) {
    launch();
    storage().SetCollectable(eCollectableType::Coin, 30);
    storage().SubtractCollectable(eCollectableType::Coin, 50);
    EXPECT_EQ(balance(), -20);
    EXPECT_EQ(counter().m_CollectableText->text(), "-20");
    EXPECT_EQ(hud().m_CoinUpdater->m_CoinText->text(), "-20");
}

struct HapticCase {
    const char* name;
    float delay;    // between launches, so between landings
    bool vibration; // the player's switch
    int played;
};

TEST_F(CollectablesTest, LandingsWithinTheCooldownPlayOnlyTheFirstHaptic) {
    const std::vector<HapticCase> cases = {{"0.02 s apart", 0.02f, true, 1},
                                           {"0.06 s apart", 0.06f, true, 2},
                                           {"vibration off", 0.06f, false, 0}};
    for (const HapticCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store brings the balance back to 0 for each row. The player's switch is written
        // before the launch, so it is already in place when the managers are created.
        engine::PlayerPrefs::openInMemory();
        engine::PlayerPrefs::setInt("IsVibrationOn", c.vibration ? 1 : 0);
        launchWithSender();
        m_Sender->m_IsOverrideAnimData = true;
        m_Sender->m_OverrideAnimData = linearSend(2, c.delay, 0.2f);
        m_Sender->Set(2);
        // Sent inside a frame, as a screen does, so every launch meets the same frame order.
        m_Sender->invoke("Send", 0.0, [this] { m_Sender->Send(nullptr); });
        wait(1.0);
        // Both icons must have landed before the haptics are counted; otherwise a missing landing
        // would look like a suppressed haptic.
        ASSERT_EQ(balance(), 2);
        const auto& played = haptics().PlayedHaptics();
        ASSERT_EQ(int(played.size()), c.played);
        // The first landing is a receive, the second completes the send.
        if (c.played > 0) {
            EXPECT_EQ(played[0].Type, HapticTypes::Selection);
        }
        if (c.played > 1) {
            EXPECT_EQ(played[1].Type, HapticTypes::MediumImpact);
        }
        // Same order as in TearDown: the scene goes first, then the tweens. The next row registers
        // and loads the scene afresh.
        engine::SceneManager::shutdown();
        engine::TweenManager::reset();
    }
}

// With launches 0.1 s apart and flights of 0.3 s, the reset at 0.5 s meets landed icons, flying
// icons and icons not yet launched. None of the last two kinds may credit anything afterwards.
TEST_F(CollectablesTest, AResetMidFlightCreditsNothingMore) {
    launchWithSender();
    m_Sender->m_IsOverrideAnimData = true;
    m_Sender->m_OverrideAnimData = linearSend(10, 0.1f, 0.3f);
    m_Sender->Set(90);
    int completions = 0;
    m_Sender->Send([&] { ++completions; });
    wait(0.5);
    const int landed = balance();
    // Guards the premise: with nothing landed, or everything landed, the test would prove nothing.
    ASSERT_GT(landed, 0);
    ASSERT_LT(landed, 90);
    // The game loop's reset: every tween stops, then the pools take their objects back.
    engine::TweenManager::killAll();
    QuarrixSDKSlim::GameManagerBase::OnGameReset.raise();
    // Left alone, the send would have ended at about 1.2 s, so anything that survived the reset
    // has time to show itself.
    wait(3.0);
    EXPECT_EQ(balance(), landed);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(QuarrixSDKSlim::CollectableUI::InFlightCount(), 0);
}

// The Default and Single send settings are made to differ on purpose: Default would split 2 coins
// over ten icons, while Single gives two icons of 1. The in-flight count therefore tells which of
// them the pickup used.
TEST_F(CollectablesTest, APickupFliesItsCoinsAsIconsOfOneToTheCollectableCounter) {
    auto single = std::make_shared<QuarrixSDKSlim::AnimationData>();
    single->SendAnim[QuarrixSDKSlim::eCollectableSendAnimType::Default] = linearSend(10, 0.0f, 0.4f);
    SendAnimData pickup = linearSend(1, 0.05f, 0.4f);
    pickup.LinearAnimMode.IsSpecificAmount = false;
    pickup.LinearAnimMode.ItemCost = 1;
    pickup.LinearAnimMode.MaxAmount = 10;
    single->SendAnim[QuarrixSDKSlim::eCollectableSendAnimType::Single] = pickup;
    single->ReceiveAnim[QuarrixSDKSlim::eCollectableReceiveAnimType::Default] = {};
    single->EarnMessageAnim[QuarrixSDKSlim::eCollectableEarnMessageAnimType::Default] = {};
    m_Config.HUD.AnimationData = single;
    launch();
    hud().BillCollected(2);
    EXPECT_EQ(QuarrixSDKSlim::CollectableUI::InFlightCount(), 1);
    // The 0.05 s gap takes three frames of 0.02 s. At 0.06 s both icons are out and neither has
    // finished its 0.4 s flight, so the balance is still 0.
    frame(3);
    EXPECT_EQ(QuarrixSDKSlim::CollectableUI::InFlightCount(), 2) << "two icons of 1";
    EXPECT_EQ(storage().CoinsAmount(), 0);
    wait(1.0);
    EXPECT_EQ(storage().CoinsAmount(), 2);
    // The balance lives under the Coin key alone; the legacy key must not even be created.
    EXPECT_EQ(engine::PlayerPrefs::getInt("Coin", -1), 2);
    EXPECT_FALSE(engine::PlayerPrefs::hasKey("CoinsAmount"));
    EXPECT_EQ(hud().CoinsAwarded(), 2);
    EXPECT_EQ(counter().m_CollectableText->text(), "2");
    EXPECT_EQ(hud().m_CoinUpdater->m_CoinText->text(), "2") << "the legacy counter follows the Coin balance";
}

TEST_F(CollectablesTest, AnEarnMessageShowsThePlusAmountAndGoesBackToThePool) {
    launch();
    auto& pools = glidepath::PoolManager::Instance();
    // Prepares every pooled message, since the test should not depend on which one the pool hands
    // out. With the format off, the amount must replace the placeholder text entirely.
    for (const auto& object :
         pools.AvailableObjects[QuarrixSDKSlim::ePoolType::CollectableEarnMessage].List) {
        auto* message = object->getComponent<QuarrixSDKSlim::CollectableEarnMessage>();
        ASSERT_NE(message, nullptr);
        message->m_IsUseTextFormat = false;
        message->m_Text->setText("unused");
    }
    auto& manager = QuarrixSDKSlim::CollectableManager::Instance();
    manager.ShowEarnMessage(eCollectableType::Coin, 25,
                            QuarrixSDKSlim::eCollectableEarnMessageAnimType::Default,
                            engine::Vec3(1.0f, 2.0f, 3.0f));
    const auto& active = pools.ActiveObjects[QuarrixSDKSlim::ePoolType::CollectableEarnMessage].List;
    // An assertion, because front() on an empty list is undefined.
    ASSERT_EQ(active.size(), 1u);
    auto* shown = active.front()->getComponent<QuarrixSDKSlim::CollectableEarnMessage>();
    EXPECT_EQ(shown->m_Text->text(), "+25");
    EXPECT_EQ(shown->transform().parent(), &manager.m_WorldCanvas->transform());
    // The default settings take no time: the message is back in the pool a frame later.
    frame(2);
    EXPECT_TRUE(pools.ActiveObjects[QuarrixSDKSlim::ePoolType::CollectableEarnMessage].List.empty());
}

// 7 / 3 gives shares of 2, 2 and 3. The start point is the centre of the 540x960 screen, and the
// last landing comes at about 0.5 s, well within the wait.
TEST_F(CollectablesTest, SendingFromAScreenPointFliesToTheTypesCounter) {
    auto data = std::make_shared<QuarrixSDKSlim::AnimationData>();
    data->SendAnim[QuarrixSDKSlim::eCollectableSendAnimType::Default] = linearSend(3, 0.05f, 0.4f);
    data->ReceiveAnim[QuarrixSDKSlim::eCollectableReceiveAnimType::Default] = {};
    data->EarnMessageAnim[QuarrixSDKSlim::eCollectableEarnMessageAnimType::Default] = {};
    m_Config.HUD.AnimationData = data;
    launch();
    QuarrixSDKSlim::CollectableManager::Instance().SendCollectables(
        eCollectableType::Coin, 7, QuarrixSDKSlim::eCollectableSendAnimType::Default,
        engine::Vec3(270.0f, 480.0f, 0.0f), true);
    EXPECT_EQ(QuarrixSDKSlim::CollectableUI::InFlightCount(), 1);
    wait(2.0);
    EXPECT_EQ(balance(), 7) << "two icons of 2 and one of 3";
    EXPECT_EQ(counter().m_CollectableText->text(), "7");
}

// The legacy path: coins flown by a CoinSender, collectables off.
class LegacyCoinsTest : public CollectablesWorld {
  protected:
    // The base SetUp runs first because it switches collectables on; in the other order it would
    // undo the line below.
    void SetUp() override {
        CollectablesWorld::SetUp();
        m_Config.HUD.IsUseCollectables = false;
    }
    static QuarrixSDKSlim::EarnObjectUIAnimData coins(int i_Number, float i_Delay, float i_Flight) {
        QuarrixSDKSlim::EarnObjectUIAnimData d;
        d.SpawnMode = QuarrixSDKSlim::eEarnObjectSpawnMode::Linear;
        d.LinearMode.CoinsNumber = i_Number;
        d.LinearMode.DelayBetweenCoins = i_Delay;
        // A flat curve at 1 makes each gap equal i_Delay.
        d.LinearMode.DelayBetweenCoinsCurve = QuarrixSDKSlim::AnimationCurve({{0.0f, 1.0f}});
        d.LinearMode.FinalAnimData.Duration = i_Flight;
        return d;
    }
    // Usable only after launch(), which sets the HUD that this reads from.
    QuarrixSDKSlim::CoinSender& sender() { return *hud().m_CoinSender; }
};

// Ten coins share 95 as nine of 9 and a last one of 14, hence the jump from 81 to 95. Even with no
// delay they leave on separate frames, so each landing is a change of its own.
TEST_F(LegacyCoinsTest, CoinsLandOnTheLegacyBalanceEachPoppingTheCounter) {
    m_Config.HUD.EarnObject.EarnObjectUIAnimData[QuarrixSDKSlim::eCoinSenderType::Default] =
        coins(10, 0.0f, 0.3f);
    launch();
    glidepath::Scaler& pop = *hud().m_CoinUpdater->m_IconScaler;
    sender().SetCoins(95);
    int completions = 0;
    std::vector<int> balances{storage().CoinsAmount()};
    int pops = 0;
    engine::Tween last;
    // Heard after the counter, which subscribed first: each write has just restarted its pop.
    auto token = QuarrixSDKSlim::StorageManagerBase::OnCoinsAmountChanged.subscribe([&](int i_Coins) {
        balances.push_back(i_Coins);
        // A restarted pop is a different tween from the last one seen. Comparing the two counts
        // restarts, where isActive() alone would also accept a pop still running from an earlier
        // coin.
        if (pop.Tween.isActive() && !(pop.Tween == last)) ++pops;
        last = pop.Tween;
    });
    sender().SendCoins([&] { ++completions; });
    wait(1.2);
    // The event is static and outlives this test, while the handler refers to local variables, so
    // it must be removed before they go out of scope.
    QuarrixSDKSlim::StorageManagerBase::OnCoinsAmountChanged.unsubscribe(token);
    EXPECT_EQ(balances, (std::vector<int>{0, 9, 18, 27, 36, 45, 54, 63, 72, 81, 95}));
    EXPECT_EQ(pops, 10) << "one pop per landed coin";
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(engine::PlayerPrefs::getInt("CoinsAmount", -1), 95);
    EXPECT_FALSE(engine::PlayerPrefs::hasKey("Coin"));
    EXPECT_EQ(hud().m_CoinUpdater->m_CoinText->text(), "95");
}

// The first coin leaves inside SendCoins and one more leaves on each frame after it. The
// five-second flight keeps them all in the air, so the count equals the number launched. The check
// after the loop shows that no sixth coin follows.
TEST_F(LegacyCoinsTest, ZeroDelayStillWaitsAFrameBetweenLaunches) {
    m_Config.HUD.EarnObject.EarnObjectUIAnimData[QuarrixSDKSlim::eCoinSenderType::Default] =
        coins(5, 0.0f, 5.0f);
    launch();
    sender().SetCoins(5);
    sender().SendCoins(nullptr);
    for (int launched = 1; launched <= 5; ++launched) {
        EXPECT_EQ(QuarrixSDKSlim::EarnObjectUI::InFlightCount(), launched);
        frame();
    }
    EXPECT_EQ(QuarrixSDKSlim::EarnObjectUI::InFlightCount(), 5);
}

// The last coin lands at 0.6 s, only 0.1 s after the fourth has played, so the landing that ends
// the send is silent and both recorded haptics are of the same type.
TEST_F(LegacyCoinsTest, HapticsKeepTheirLongerCooldown) {
    m_Config.HUD.EarnObject.EarnObjectUIAnimData[QuarrixSDKSlim::eCoinSenderType::Default] =
        coins(5, 0.1f, 0.2f);
    launch();
    sender().SetCoins(5);
    sender().SendCoins(nullptr);
    wait(2.0);
    ASSERT_EQ(storage().CoinsAmount(), 5);
    // Landings at 0.2, 0.3, 0.4, 0.5 and 0.6 s: the 0.3 s cool-down lets the first and the fourth through.
    const auto& played = haptics().PlayedHaptics();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].Type, HapticTypes::Selection);
    EXPECT_EQ(played[1].Type, HapticTypes::Selection);
}

// Two coins over two icons carry 1 each. The result is stored under the legacy key, and the HUD's
// award count must match the balance.
TEST_F(LegacyCoinsTest, APickupFliesLegacyCoinsWhenCollectablesAreOff) {
    m_Config.HUD.EarnObject.EarnObjectUIAnimData[QuarrixSDKSlim::eCoinSenderType::Default] =
        coins(2, 0.0f, 0.3f);
    launch();
    hud().BillCollected(2);
    EXPECT_EQ(storage().CoinsAmount(), 0);
    wait(1.0);
    EXPECT_EQ(storage().CoinsAmount(), 2);
    EXPECT_EQ(engine::PlayerPrefs::getInt("CoinsAmount", -1), 2);
    EXPECT_EQ(hud().CoinsAwarded(), 2);
    EXPECT_EQ(hud().m_CoinUpdater->m_CoinText->text(), "2");
    EXPECT_EQ(QuarrixSDKSlim::EarnObjectUI::InFlightCount(), 0);
}

} // namespace
