/*
 * Checks that unusable collectable settings are refused, both when the configuration is read and
 * when the scene is built, and that the error points at the culprit. Rows of JSON go through
 * GameConfig::LoadFromText, and each must end in an engine::JsonError whose file, path and message
 * match the row. Another test loads the shipped game_config.json and pins the values that coin
 * pickups depend on. The last builds a scene whose HUD lacks a counter and expects
 * buildCollectableManager to throw.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CollectablesWorld.h"
#include "core/config/GameConfig.h"
#include "engine/json/Json.h"

namespace {

using glidepath::GameConfig;

struct BadCase {
    const char* name;
    std::string text;
    std::string path;    // where the error points
    std::string problem; // part of its message
};

// Wraps i_Mode, which must be a complete JSON value as it is pasted in unescaped, as the Default
// send animation. The receive and earn-message sections get an empty Default each, so the send
// settings are the only part that differs between rows.
std::string send(const std::string& i_Mode) {
    return R"({"HUD": {"AnimationData": {"SendAnim": {"Default": )" + i_Mode +
           R"(}, "ReceiveAnim": {"Default": {}}, "EarnMessageAnim": {"Default": {}}}}})";
}

TEST(CollectableConfig, LoadingRejectsSettingsThatWouldNeverFinishASend) {
    // A bad value puts its own key at the end of the path, while an absent one leaves the path at
    // the enclosing object and is named in the message. So the second row, which omits SendAmount,
    // points at BurstAnimMode.
    const std::vector<BadCase> cases = {
        {"SendAmount 0 with a specific amount",
         send(R"({"AnimMode": "Linear", "LinearAnimMode": {"IsSpecificAmount": true, "SendAmount": 0}})"),
         "/HUD/AnimationData/SendAnim/Default/LinearAnimMode/SendAmount", "at least 1"},
        {"specific amount left at its default",
         send(R"({"AnimMode": "Burst", "BurstAnimMode": {"ItemCost": 2}})"),
         "/HUD/AnimationData/SendAnim/Default/BurstAnimMode", "SendAmount"},
        {"negative ItemCost",
         send(R"({"AnimMode": "Burst", "BurstAnimMode": {"IsSpecificAmount": false, "ItemCost": -1}})"),
         "/HUD/AnimationData/SendAnim/Default/BurstAnimMode/ItemCost", "negative"},
        {"negative MaxAmount",
         send(R"({"LinearAnimMode": {"IsSpecificAmount": false, "ItemCost": 1, "MaxAmount": -3}})"),
         "/HUD/AnimationData/SendAnim/Default/LinearAnimMode/MaxAmount", "negative"},
        {"CoinsNumber 0",
         R"({"HUD": {"EarnObject": {"EarnObjectUIAnimData": {"Default": {"SpawnMode": "Burst", "BurstMode": {"CoinsNumber": 0}}}}}})",
         "/HUD/EarnObject/EarnObjectUIAnimData/Default/BurstMode/CoinsNumber", "at least 1"},
        {"a type without CollectableData", R"({"HUD": {"CollectableData": {}}})", "/HUD/CollectableData",
         "Coin"},
    };
    for (const BadCase& c : cases) {
        GameConfig config;
        try {
            config.LoadFromText(c.text, "game_config.json");
            // Reached only if nothing was thrown. ADD_FAILURE does not leave the test, so the
            // remaining rows still run.
            ADD_FAILURE() << c.name << ": loaded";
        } catch (const engine::JsonError& e) {
            EXPECT_EQ(e.file(), "game_config.json") << c.name;
            EXPECT_EQ(e.path(), c.path) << c.name;
            EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

TEST(CollectableConfig, TheShippedFileKeepsOneCoinBalanceAndSendsPickupsAsIconsOfOne) {
    GameConfig config;
    config.Load(std::filesystem::path(GLIDEPATH_ASSETS_DIR) / "config" / "game_config.json");
    EXPECT_TRUE(config.HUD.IsUseCollectables);
    ASSERT_EQ(config.HUD.CollectableData.count(QuarrixSDKSlim::eCollectableType::Coin), 1u);
    EXPECT_EQ(config.HUD.CollectableData.at(QuarrixSDKSlim::eCollectableType::Coin).InitialValue, 0);
    ASSERT_TRUE(config.HUD.AnimationData);
    const QuarrixSDKSlim::SendAnimData& single =
        config.HUD.AnimationData->GetSendAnim(QuarrixSDKSlim::eCollectableSendAnimType::Single);
    // Proves that the file has its own Single entry, whatever GetSendAnim returned above.
    ASSERT_EQ(config.HUD.AnimationData->SendAnim.count(QuarrixSDKSlim::eCollectableSendAnimType::Single), 1u);
    // Casting one arm gives both the same base type, so base refers to the settings inside config
    // and not to a temporary copy.
    const QuarrixSDKSlim::SendAnimData::BaseAnimData& base =
        single.isBurstAnimMode()
            ? static_cast<const QuarrixSDKSlim::SendAnimData::BaseAnimData&>(single.BurstAnimMode)
            : single.LinearAnimMode;
    // The icon count comes from the cost and the cap: 2 coins fly as two icons of 1, while 25
    // coins are capped at ten icons and so carry more than 1 each.
    EXPECT_FALSE(base.IsSpecificAmount);
    EXPECT_EQ(base.ItemCost, 1);
    EXPECT_EQ(base.MaxAmount, 10);
}

// A HUD with no counter for a configured type cannot be flown to: building the scene says so.
class CollectableSceneTest : public glidepath::testing::CollectablesWorld {};

// The fixture configures a Coin type, but this HUD is a bare canvas with a manager and no counter.
// The exception is caught inside the builder, so it never passes through loadScene.
TEST_F(CollectableSceneTest, BuildingRejectsATypeWithoutACounter) {
    engine::SceneManager::registerScene("Bare", [](engine::Scene& s) {
        engine::GameObject& hud = s.createObject("HUD");
        hud.addComponent<engine::Canvas>();
        glidepath::HUDManager& manager = hud.addComponent<glidepath::HUDManager>();
        try {
            glidepath::buildCollectableManager(s, manager);
            ADD_FAILURE() << "built";
        } catch (const engine::JsonError& e) {
            EXPECT_EQ(e.path(), "HUD/CollectableData/Coin");
        }
    });
    engine::SceneManager::loadScene("Bare");
}

} // namespace
