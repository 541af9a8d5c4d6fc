/*
 * Checks how the game configuration and settings are filled: coded defaults first, then JSON text
 * that overrides only the fields it names. Bad input must raise a JsonError that carries the file
 * name and the path of the field, and must leave the object as it was before the call. Most cases
 * load text into a local object, so they share no state. The last one goes through
 * LoadConfiguration, which publishes process-wide instances, and it has to unload them again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/config/GameConfig.h"
#include "core/config/GameSettings.h"
#include "core/config/LoadConfiguration.h"
#include "engine/json/Json.h"

using glidepath::GameConfig;
using QuarrixSDKSlim::GameSettings;
using QuarrixSDKSlim::HapticTypes;

namespace {

// The directory comes from a macro set by the build, so the shipped files are found whatever the
// working directory is.
const std::filesystem::path k_Assets = GLIDEPATH_ASSETS_DIR;

// Pins the values a config has before any load. Partial files lean on them, because a field that a
// file leaves out keeps the value given here, so a changed default also changes what such files
// mean.
TEST(GameConfigDefaults, FreshConfigHoldsCodedDefaults) {
    const GameConfig c;
    EXPECT_EQ(c.Input.DragSensitivity, engine::Vec2(1.0f, 1.0f));
    EXPECT_FLOAT_EQ(c.Input.Joystick.Radius, 120.0f);
    EXPECT_FLOAT_EQ(c.GamePlay.LevelCompleteCallDelay, 1.5f);
    EXPECT_FLOAT_EQ(c.GamePlay.FuelUiTweenMinHealth, 0.35f);
    EXPECT_FALSE(c.Menus.UseScreenSettings);
    EXPECT_EQ(c.Menus.ShowNoThanksEase, engine::Ease::InOutQuad);
    EXPECT_EQ(c.Menus.ExtendedButtonScaleAnimType, QuarrixSDKSlim::eButtonScaleAnim::Punch);
    EXPECT_EQ(c.Menus.ExtendedButtonPunchScaleVibrato, 7);
    EXPECT_EQ(c.Menus.GDPR.Text.AgreeConditionText, "By tapping \"Accept\" you agree to them");
    EXPECT_FLOAT_EQ(c.Player.MaxDirectionalLimit, 30.0f);
    EXPECT_TRUE(c.Player.ShowHeightMeter);
    EXPECT_EQ(c.HUD.EarnObject.EarningCompleteHaptics, HapticTypes::MediumImpact);
    EXPECT_FLOAT_EQ(c.Camera.ZoomPerspective.Sensitivity, 20.0f);
    EXPECT_EQ(c.Camera.ZoomPerspective.Limits, engine::Vec2(25.0f, 90.0f));
    // Fields the authored asset supplies start at zero, false or none.
    EXPECT_FLOAT_EQ(c.Player.MaxFlyingSpeed, 0.0f);
    EXPECT_FALSE(c.Player.InvertControls);
    EXPECT_TRUE(c.Player.PlaneLandedSpeedAnimCurve.Empty());
    EXPECT_TRUE(c.HUD.CollectableData.empty());
    EXPECT_EQ(c.Haptics.LandingHaptic, HapticTypes::Selection);
    EXPECT_FALSE(c.Debug.FPSCounterTemplate);
    EXPECT_EQ(c.HUD.AnimationData, nullptr);
    EXPECT_EQ(c.HUD.EarnObject.DefaultEarnObjectUIAnimData(), nullptr);
}

TEST(GameConfigLoad, PartialFileOverridesOnlyWhatItNames) {
    GameConfig c;
    // Four sections are named, with one field in each. The checks below then look at three kinds
    // of neighbour: a named field, an unnamed field in the same section such as MinFlyingSpeed,
    // and a section the text never mentions, GamePlay.
    c.LoadFromText(R"({"Player": {"TurnSpeed": 4.5}, "Menus": {"ShowNoThanksEase": "OutBounce"},
                       "HUD": {"CollectableData": {"Coin": {"InitialValue": 25}}},
                       "Haptics": {"ZoneHaptic": "HeavyImpact"}})",
                   "partial.json");
    EXPECT_FLOAT_EQ(c.Player.TurnSpeed, 4.5f);
    EXPECT_FLOAT_EQ(c.Player.MinFlyingSpeed, 20.0f);
    EXPECT_EQ(c.Menus.ShowNoThanksEase, engine::Ease::OutBounce);
    EXPECT_EQ(c.Menus.RV_NeedleRotationEase, engine::Ease::InSine);
    // An assertion that ends the test, since at() on the next line would throw if the Coin entry
    // were absent.
    ASSERT_EQ(c.HUD.CollectableData.count(QuarrixSDKSlim::eCollectableType::Coin), 1u);
    EXPECT_EQ(c.HUD.CollectableData.at(QuarrixSDKSlim::eCollectableType::Coin).InitialValue, 25);
    EXPECT_EQ(c.Haptics.ZoneHaptic, HapticTypes::HeavyImpact);
    EXPECT_EQ(c.Haptics.PortalHaptic, HapticTypes::Selection);
    EXPECT_FLOAT_EQ(c.GamePlay.FuelIncreaseSpeed, 15.0f);
}

// One rejected input together with the error it must produce. The pointers refer to string
// literals, so copying the struct into the test parameters is fine.
struct BadField {
    const char* text;
    const char* path;    // the field the error must name
    const char* problem; // part of the message
};

class GameConfigBadField : public ::testing::TestWithParam<BadField> {};

// Runs once for each entry in the list below. Each text has a single fault, and the error must
// name the file, give the exact path of that fault and mention the problem in its message. The
// object is inspected after the catch block, so the checks at the end see what the failed load
// left behind.
TEST_P(GameConfigBadField, FailsNamingFileAndFieldAndChangesNothing) {
    GameConfig c;
    try {
        c.LoadFromText(GetParam().text, "game_config.json");
        // Reached only when the load accepts the bad text. FAIL records the failure and returns
        // from the test, so the checks after the catch block are skipped.
        FAIL() << "expected a JsonError";
    } catch (const engine::JsonError& e) {
        EXPECT_EQ(e.file(), "game_config.json");
        EXPECT_EQ(e.path(), GetParam().path);
        EXPECT_NE(std::string(e.what()).find(GetParam().problem), std::string::npos) << e.what();
    }
    EXPECT_FLOAT_EQ(c.Player.TurnSpeed, 3.0f); // a failed load leaves everything as it was
    EXPECT_FALSE(c.Menus.UseScreenSettings);
}

// Paths are written with slashes, and array positions count from 0: in [[0, 1], [1]] the second
// key is the faulty one, hence the ending /1. The first two entries put a valid change ahead of
// the unknown key, TurnSpeed 4 and UseScreenSettings true, so a loader that wrote fields as it
// went would fail the unchanged checks. A wrong map key such as Gem is reported as an unknown key,
// a wrong enum value as an unknown value. The missing Default entry is reported at the
// AnimationData object that lacks it.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameConfigBadField,
    ::testing::Values(
        BadField{R"({"Player": {"TurnSpeed": 4, "TurnSped": 5}})", "/Player/TurnSped", "unknown key"},
        BadField{R"({"Menus": {"UseScreenSettings": true}, "Menu": {}})", "/Menu", "unknown key"},
        BadField{R"({"Player": {"TurnSpeed": "fast"}})", "/Player/TurnSpeed", "number"},
        BadField{R"({"Menus": {"UseScreenSettings": 1}})", "/Menus/UseScreenSettings", "boolean"},
        BadField{R"({"Menus": {"ExtendedButtonPunchScaleVibrato": 7.5}})",
                 "/Menus/ExtendedButtonPunchScaleVibrato", "int"},
        BadField{R"({"Menus": {"ShowNoThanksEase": "InOutQuadratic"}})", "/Menus/ShowNoThanksEase",
                 "unknown ease"},
        BadField{R"({"Haptics": {"SuccessHaptic": "Buzz"}})", "/Haptics/SuccessHaptic", "unknown value"},
        BadField{R"({"Input": {"DragSensitivity": [1, 2, 3]}})", "/Input/DragSensitivity", "2 numbers"},
        BadField{R"({"Input": {"Joystick": {"Radius": 100, "Size": 2}}})", "/Input/Joystick/Size",
                 "unknown key"},
        BadField{R"({"HUD": {"CollectableData": {"Gem": {}}}})", "/HUD/CollectableData/Gem", "unknown key"},
        BadField{R"({"Player": {"PlaneLandedSpeedAnimCurve": [[0, 1], [1]]}})",
                 "/Player/PlaneLandedSpeedAnimCurve/1", "pair"},
        BadField{R"({"Camera": []})", "/Camera", "expected object"},
        BadField{
            R"({"HUD": {"AnimationData": {"SendAnim": {"Single": {"LinearAnimMode": {"SendAmount": 1}}}}}})",
            "/HUD/AnimationData", "SendAnim needs a Default entry"},
        BadField{R"({"HUD": {"AnimationData": {"SendAnim": {"Default": {"AnimMode": "Spiral"}}}}})",
                 "/HUD/AnimationData/SendAnim/Default/AnimMode", "unknown value"},
        BadField{
            R"({"HUD": {"EarnObject": {"EarnObjectUIAnimData": {"Default": {"BurstMode": {"FinalAnimData":
                 {"Ease": "Wobbly"}}}}}}})",
            "/HUD/EarnObject/EarnObjectUIAnimData/Default/BurstMode/FinalAnimData/Ease", "unknown ease"}));

// Loads two texts into the same config and expects the second to be merged into the entries of the
// first, not to replace them.
TEST(GameConfigLoad, MapEntriesAreReadOverWhatIsThere) {
    GameConfig c;
    c.LoadFromText(
        R"({"HUD": {"AnimationData": {"SendAnim": {"Default": {"LinearAnimMode": {"SendAmount": 4}}},
                                                 "ReceiveAnim": {"Default": {}}, "EarnMessageAnim": {"Default": {}}}}})",
        "base.json");
    // Keeps hold of the asset made by the first load. The second load must put a new asset in the
    // config and not write into this one, which the last check proves: ItemCost stays 0 here while
    // the config reads 9.
    const auto first = c.HUD.AnimationData;
    c.LoadFromText(R"({"HUD": {"AnimationData": {"SendAnim": {"Default": {"LinearAnimMode": {"ItemCost": 9}},
                                                 "Single": {"AnimMode": "Burst",
                                                            "BurstAnimMode": {"SendAmount": 2}}}}}})",
                   "overlay.json");
    const QuarrixSDKSlim::AnimationData& data = *c.HUD.AnimationData;
    const auto& linear = data.GetSendAnim(QuarrixSDKSlim::eCollectableSendAnimType::Default).LinearAnimMode;
    // SendAmount 4 comes from the first text and ItemCost 9 from the second. Neither text names
    // IsSpecificAmount, so its true is the coded default, as is the MaxAmount of 15 further down.
    EXPECT_EQ(linear.SendAmount, 4);
    EXPECT_EQ(linear.ItemCost, 9);
    EXPECT_TRUE(linear.IsSpecificAmount);
    EXPECT_TRUE(data.GetSendAnim(QuarrixSDKSlim::eCollectableSendAnimType::Single).isBurstAnimMode());
    EXPECT_EQ(
        data.GetReceiveAnim(QuarrixSDKSlim::eCollectableReceiveAnimType::Default).IncreaseAnimMode.MaxAmount,
        15);
    // The asset read first is left as it was for whoever still holds it.
    EXPECT_EQ(first->GetSendAnim(QuarrixSDKSlim::eCollectableSendAnimType::Default).LinearAnimMode.ItemCost,
              0);
}

TEST(GameConfigLoad, MissingOrMalformedFileNamesTheFile) {
    GameConfig c;
    // A file that cannot be opened raises the same error type as one that cannot be parsed, so
    // callers need a single handler.
    EXPECT_THROW(c.Load("/nonexistent/game_config.json"), engine::JsonError);
    try {
        // The text stops where a value is expected, so parsing itself fails; the name passed in
        // must still reach the error.
        c.LoadFromText("{\"Player\": ", "broken.json");
        FAIL();
    } catch (const engine::JsonError& e) {
        EXPECT_EQ(e.file(), "broken.json");
    }
}

// Reads the real files from the assets directory, so an unknown key or a bad value in them fails
// here before the game is run. The checks cover relations and presence more than exact numbers,
// which leaves room for tuning.
TEST(GameConfigLoad, ShippedFilesLoadAndTurnScreenSettingsOn) {
    GameConfig c;
    c.Load(k_Assets / "config" / "game_config.json");
    EXPECT_TRUE(c.Menus.UseScreenSettings);
    EXPECT_GT(c.Player.MaxFlyingSpeed, c.Player.MinFlyingSpeed);
    EXPECT_EQ(c.HUD.CollectableData.count(QuarrixSDKSlim::eCollectableType::Coin), 1u);
    ASSERT_NE(c.HUD.AnimationData, nullptr);
    using QuarrixSDKSlim::eCollectableSendAnimType;
    EXPECT_TRUE(
        c.HUD.AnimationData->GetSendAnim(eCollectableSendAnimType::Level_Complete_Claim).isBurstAnimMode());
    // Kinds without an entry of their own use the Default one.
    EXPECT_EQ(&c.HUD.AnimationData->GetSendAnim(eCollectableSendAnimType::Level_Complete_No_Thanks),
              &c.HUD.AnimationData->GetSendAnim(eCollectableSendAnimType::Default));
    ASSERT_NE(c.HUD.EarnObject.DefaultEarnObjectUIAnimData(), nullptr);
    EXPECT_TRUE(c.HUD.EarnObject.DefaultEarnObjectUIAnimData()->isBurstCircularMode());
    GameSettings s;
    s.Load(k_Assets / "config" / "game_settings.json");
    EXPECT_NE(s.AdsMediation.MAXBannerAdUnitIdIOS, "[Please Set]") << "the local ad units ship configured";
}

TEST(GameSettingsLoad, OverridesNamedFieldsAndRejectsUnknownOnes) {
    GameSettings s;
    s.LoadFromText(R"({"RateUs": {"RateUsPopupMode": "LevelLoad", "RateUsLevels": [2, 5]},
                       "Analytics": {"GameAnalyticsCustomDimensions01": ["a", "b"]}})",
                   "game_settings.json");
    EXPECT_EQ(s.RateUs.RateUsPopupMode, QuarrixSDKSlim::ePopupMode::LevelLoad);
    EXPECT_EQ(s.RateUs.RateUsLevels, (std::vector<int>{2, 5}));
    EXPECT_EQ(s.Analytics.GameAnalyticsCustomDimensions01, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(s.AdsMediation.IronSourceAppleID, "None");
    try {
        // The first element is valid and the second is not, so the path ends in index 1. The list
        // must still be {2, 5} at the end: a failed read may not leave a half-filled list.
        s.LoadFromText(R"({"RateUs": {"RateUsLevels": [2, "five"]}})", "game_settings.json");
        FAIL();
    } catch (const engine::JsonError& e) {
        EXPECT_EQ(e.path(), "/RateUs/RateUsLevels/1");
    }
    EXPECT_THROW(s.LoadFromText(R"({"Sync": {"Enabled": true}})", "game_settings.json"), engine::JsonError);
    EXPECT_EQ(s.RateUs.RateUsLevels, (std::vector<int>{2, 5}));
}

// Follows the shared instances through their whole life: absent, loaded, kept after a failed load,
// replaced by a good one, and absent again after unloading.
TEST(LoadConfigurationTest, MakesTheInstancesAndABadFileKeepsThem) {
    const auto dir = std::filesystem::path(GLIDEPATH_TEST_BINARY_DIR) / "config_test";
    std::filesystem::create_directories(dir);
    // Each stream is a temporary that closes at the end of its statement, so the contents are on
    // disk before the loads below open the files.
    std::ofstream(dir / "config.json") << R"({"Menus": {"TimeToAllowRevive": 12}})";
    std::ofstream(dir / "other.json") << R"({"Menus": {"TimeToAllowRevive": 14}})";
    std::ofstream(dir / "bad_settings.json") << R"({"RateUs": {"RateUsLevels": 3}})";
    std::ofstream(dir / "settings.json") << R"({"RateUs": {"RateUsLevels": [4]}})";
    // Holds only if nothing loaded earlier in this process is still in place, which is why the
    // test has to end with UnloadConfiguration.
    ASSERT_EQ(GameConfig::Instance(), nullptr);

    glidepath::LoadConfiguration(dir / "config.json", dir / "settings.json");
    ASSERT_NE(GameConfig::Instance(), nullptr);
    EXPECT_FLOAT_EQ(GameConfig::Instance()->Menus.TimeToAllowRevive, 12.0f);
    EXPECT_FLOAT_EQ(GameConfig::Instance()->Player.TurnSpeed, 3.0f);
    EXPECT_EQ(GameSettings::Instance()->RateUs.RateUsLevels, (std::vector<int>{4}));

    // The config file is valid and only the settings file is wrong. TimeToAllowRevive must stay 12
    // and not become 14, so a new config may not take effect unless its settings load too.
    EXPECT_THROW(glidepath::LoadConfiguration(dir / "other.json", dir / "bad_settings.json"),
                 engine::JsonError);
    EXPECT_FLOAT_EQ(GameConfig::Instance()->Menus.TimeToAllowRevive, 12.0f);

    // The same config file now takes effect with good settings, which shows that the earlier
    // refusal came from the settings file.
    glidepath::LoadConfiguration(dir / "other.json", dir / "settings.json");
    EXPECT_FLOAT_EQ(GameConfig::Instance()->Menus.TimeToAllowRevive, 14.0f);

    glidepath::UnloadConfiguration();
    EXPECT_EQ(GameConfig::Instance(), nullptr);
    EXPECT_EQ(GameSettings::Instance(), nullptr);
}

} // namespace
