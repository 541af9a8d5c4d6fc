/*
 * Checks at which chances an interstitial appears, with a test network that records the calls made
 * to it. Four things decide: a countdown per level outcome, a pending mark for one that was due
 * but could not show, the cool-down counter in storage, and whether the network has an ad loaded.
 * Chance() turns one try into yes or no, and ShownAt() turns a series into the positions that
 * showed. Tests put their remote values in place before StartPacing() and change them later to see
 * whether a countdown has already been loaded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdsFixture.h"

namespace adstest {
namespace {

using Type = InterstitialHandler::InterstitialType;

// The pacing rules over the real ads manager: each chance goes to the handler, and an
// interstitial that shows is watched and closed at once, restarting the cool-down.
class PacingTest : public AdsTest {
  protected:
    void StartPacing() {
        remote.IsInterstitialEnabled.Value(true);
        StartInitialised();
        // An ad is ready from here on, so a refused chance points to the pacing rules and not to a
        // missing ad.
        network->InterstitialLoaded = true;
    }
    // One chance; true when it showed an interstitial.
    bool Chance(Type i_Type) {
        // The answer comes from the network's record: a chance counts as shown if it added a
        // ShowInterstitial call.
        const std::size_t before = network->Count("ShowInterstitial");
        ads->InterstitialHandler.TryShowInterstitial(i_Type);
        const bool shown = network->Count("ShowInterstitial") > before;
        if (shown) WatchInterstitial();
        return shown;
    }
    // The chances (1-based) of a run of i_Count that showed one.
    std::vector<int> ShownAt(Type i_Type, int i_Count) {
        std::vector<int> shown;
        for (int i = 1; i <= i_Count; ++i)
            if (Chance(i_Type)) shown.push_back(i);
        return shown;
    }
    InterstitialHandler& Handler() { return ads->InterstitialHandler; }
};

TEST_F(PacingTest, SwitchedOffRemotelyShowsNothingAndCountsNothing) {
    // With 1 the first completed level would show an ad, so the refusal below comes from the
    // switch alone.
    remote.InterstitialLevelCompleteCounter.Value(1);
    StartPacing();
    remote.IsInterstitialEnabled.Value(false);
    EXPECT_FALSE(Chance(Type::LevelCompleted));
    EXPECT_FALSE(Chance(Type::TimeBased));
    remote.InterstitialLevelCompleteCounter.Value(2);
    remote.IsInterstitialEnabled.Value(true);
    EXPECT_EQ(Handler().InterstitialLevelCompleteCounter(), 2) << "still unloaded, so it reads the new value";
}

TEST_F(PacingTest, ALevelBelowTheMinimumIsNotCountedAndOneEqualToItIs) {
    remote.InterstitialLevelCompleteCounter.Value(2);
    remote.InterstitialMinLevel.Value(5);
    StartPacing();
    Storage().CurrentLevel(4);
    EXPECT_EQ(ShownAt(Type::LevelCompleted, 3), std::vector<int>{});
    // A countdown follows the remote value until a counted chance loads it. Reading 3 here proves
    // that the three chances at level 4 left it untouched.
    remote.InterstitialLevelCompleteCounter.Value(3);
    EXPECT_EQ(Handler().InterstitialLevelCompleteCounter(), 3) << "never loaded below the minimum";
    Storage().CurrentLevel(5);
    EXPECT_EQ(ShownAt(Type::LevelCompleted, 3), std::vector<int>{3});
}

TEST_F(PacingTest, ACounterOfZeroNeverShowsAndLeavesTheOtherOutcomeAlone) {
    // Zero turns an outcome off instead of showing every time; 1 is the value that shows at every
    // chance.
    remote.InterstitialLevelCompleteCounter.Value(0);
    remote.InterstitialLevelFailedCounter.Value(1);
    StartPacing();
    EXPECT_EQ(ShownAt(Type::LevelCompleted, 5), std::vector<int>{});
    EXPECT_EQ(ShownAt(Type::LevelFailed, 3), (std::vector<int>{1, 2, 3}));
}

TEST_F(PacingTest, EveryThirdCompletedLevelShowsOne) {
    remote.InterstitialLevelCompleteCounter.Value(3);
    StartPacing();
    // The countdown restarts after each show, and the tenth chance is the first step towards 12.
    EXPECT_EQ(ShownAt(Type::LevelCompleted, 10), (std::vector<int>{3, 6, 9}));
}

TEST_F(PacingTest, TheOutcomesCountIndependently) {
    remote.InterstitialLevelCompleteCounter.Value(2);
    remote.InterstitialLevelFailedCounter.Value(3);
    StartPacing();
    std::vector<std::string> shown;
    // Completed counts from 2, failed from 3. The chances leave completed 1, failed 2, failed 1,
    // then completed runs out and shows, and so does failed.
    const std::vector<Type> chances{Type::LevelCompleted, Type::LevelFailed, Type::LevelFailed,
                                    Type::LevelCompleted, Type::LevelFailed};
    for (Type t : chances)
        shown.push_back(Chance(t) ? "shown" : "-");
    EXPECT_EQ(shown, (std::vector<std::string>{"-", "-", "-", "shown", "shown"}));
}

TEST_F(PacingTest, ADueInterstitialBlockedByTheCoolDownWaitsAndTakesTheNextChanceUncounted) {
    remote.InterstitialLevelCompleteCounter.Value(2);
    StartPacing();
    // Written straight into storage. No time runs until it is cleared, so it blocks each chance in
    // between.
    Storage().InterstitialCoolDownCounter = 10;
    EXPECT_FALSE(Chance(Type::LevelCompleted));
    EXPECT_FALSE(Chance(Type::LevelCompleted)) << "due, but the cool-down runs";
    EXPECT_TRUE(Handler().IsInterstitialPendingToShow());
    EXPECT_FALSE(Chance(Type::LevelFailed)) << "still cooling down: the pending one waits";
    Storage().InterstitialCoolDownCounter = 0;
    EXPECT_TRUE(Chance(Type::LevelFailed)) << "either outcome's chance takes the pending one";
    EXPECT_FALSE(Handler().IsInterstitialPendingToShow());
    // The blocked counter restarted, so the usual two chances follow.
    EXPECT_EQ(ShownAt(Type::LevelCompleted, 2), std::vector<int>{2});
}

TEST_F(PacingTest, ADueInterstitialNotLoadedWaitsAndItsOutcomeThenNeedsOneChanceMore) {
    remote.InterstitialLevelCompleteCounter.Value(2);
    StartPacing();
    EXPECT_FALSE(Chance(Type::LevelCompleted));
    network->InterstitialLoaded = false;
    EXPECT_FALSE(Chance(Type::LevelCompleted)) << "due, nothing loaded";
    EXPECT_TRUE(Handler().IsInterstitialPendingToShow());
    // Unlike after a block by the cool-down, the countdown stays at 0 instead of restarting. That
    // costs one chance: the next show comes at the third of the four, where the cool-down case
    // needed two.
    EXPECT_EQ(Handler().InterstitialLevelCompleteCounter(), 0);
    network->InterstitialLoaded = true;
    EXPECT_TRUE(Chance(Type::LevelCompleted)) << "the pending one, uncounted";
    EXPECT_EQ(ShownAt(Type::LevelCompleted, 4), std::vector<int>{3}) << "N + 1 chances to the next";
}

TEST_F(PacingTest, TimeModeShowsAtEveryChanceOnceTheCoolDownHasRunOut) {
    remote.InterstitialCoolDown.Value(5);
    StartPacing();
    // The cool-down is already running when the start is done, so the first time-based chance is
    // refused. In this mode a refused chance is lost and nothing is marked as pending.
    EXPECT_GT(Storage().InterstitialCoolDownCounter, 0);
    EXPECT_FALSE(Chance(Type::TimeBased)) << "skipped while the cool-down runs";
    EXPECT_FALSE(Handler().IsInterstitialPendingToShow());
    Run(4.0);
    EXPECT_EQ(Storage().InterstitialCoolDownCounter, 0);
    EXPECT_TRUE(Chance(Type::TimeBased));
    EXPECT_EQ(Storage().InterstitialCoolDownCounter, 5) << "a shown interstitial restarts it";
    EXPECT_FALSE(Chance(Type::TimeBased));
    // Ends the cool-down by hand, so the missing ad is the one reason left for the refusal.
    Storage().InterstitialCoolDownCounter = 0;
    network->InterstitialLoaded = false;
    EXPECT_FALSE(Chance(Type::TimeBased));
    EXPECT_EQ(network->Calls.back(), "LoadInterstitial") << "the chance becomes a load and is lost";
    network->InterstitialLoaded = true;
    EXPECT_TRUE(Chance(Type::TimeBased));
}

TEST_F(PacingTest, EitherCoolDownMakesTheManagersChancesTimeBased) {
    remote.InterstitialLevelCompleteCounter.Value(3);
    // The reward video cool-down alone is enough to switch the manager to time mode. The completed
    // countdown of 3 is then ignored: the first chance shows and the countdown still reads 3.
    remote.RewardVideoCoolDown.Value(1);
    StartPacing();
    const std::size_t before = network->Count("ShowInterstitial");
    ads->TryShowInterstitial(true);
    EXPECT_EQ(network->Count("ShowInterstitial"), before + 1) << "no counting in time mode";
    WatchInterstitial();
    EXPECT_EQ(Handler().InterstitialLevelCompleteCounter(), 3) << "never decreased";
}

} // namespace
} // namespace adstest
