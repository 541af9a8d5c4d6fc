/*
 * Lays a JSON document over the game's configuration. Both load calls end in apply, which works on
 * a copy, and readConfig hands each section to the function for its group. Fields the document
 * leaves out keep the value they had, so files loaded in turn stack up. Checks that involve
 * several values run after the fields they need are read. The copy replaces the live configuration
 * only once the whole document has passed, including the search for unknown keys.
 */
#include "core/config/GameConfig.h"

#include "core/config/ConfigReader.h"
#include "engine/json/Json.h"

namespace glidepath {

using QuarrixSDKSlim::ConfigReader;

namespace {

// The joystick block is merged even when IsUseJoystick is false, so a later file can switch the
// joystick on without repeating its settings.
void readInput(ConfigReader& r, InputVariablesEditor& g) {
    r.Read("DragSensitivity", g.DragSensitivity);
    r.Read("IsUseJoystick", g.IsUseJoystick);
    r.ReadObject("Joystick", [&](ConfigReader& j) {
        j.Read("IsShowVisuals", g.Joystick.IsShowVisuals);
        j.Read("IsStatic", g.Joystick.IsStatic);
        j.Read("IsResetDirection", g.Joystick.IsResetDirection);
        j.Read("Radius", g.Joystick.Radius);
    });
}

void readGamePlay(ConfigReader& r, GamePlayVariablesEditor& g) {
    r.Read("LevelCompleteCallDelay", g.LevelCompleteCallDelay);
    r.Read("PlanePartsExplodeSpeed", g.PlanePartsExplodeSpeed);
    r.Read("FuelUiTweenMinHealth", g.FuelUiTweenMinHealth);
    r.Read("FuelDecreaseSpeed", g.FuelDecreaseSpeed);
    r.Read("FuelDecreaseSpeedMinimum", g.FuelDecreaseSpeedMinimum);
    r.Read("FuelIncreaseSpeed", g.FuelIncreaseSpeed);
    r.Read("FuelPlaneMovingSpeed", g.FuelPlaneMovingSpeed);
    r.Read("PlaneLerpBackToDefaultSpeed", g.PlaneLerpBackToDefaultSpeed);
    r.Read("FlyingTutorialDuration", g.FlyingTutorialDuration);
    r.Read("LandedTutorialDuration", g.LandedTutorialDuration);
}

// Merges the coin settings, the collectable map and the animation asset. The completeness check on
// the collectables looks at the merged map, so kinds that were already there count and a file need
// not repeat them.
void readHUD(ConfigReader& r, HUDVariablesEditor& g) {
    r.Read("IsUseCollectables", g.IsUseCollectables);
    r.ReadObject("EarnObject", [&](ConfigReader& e) {
        using QuarrixSDKSlim::k_HapticTypeNames;
        e.Read("IsPlayHapticsOnReceive", g.EarnObject.IsPlayHapticsOnReceive);
        e.ReadEnum("ReceivedHaptics", g.EarnObject.ReceivedHaptics, k_HapticTypeNames);
        e.ReadEnum("EarningCompleteHaptics", g.EarnObject.EarningCompleteHaptics, k_HapticTypeNames);
        e.Read("HapticsCooldown", g.EarnObject.HapticsCooldown);
        // Each named sender type starts from the entry already in the map, so a file can change
        // one setting and keep the rest. A type new to the map starts from the coded defaults,
        // where CoinsNumber is 0, so its block must give a count for the selected mode or the load
        // fails.
        e.ReadMap("EarnObjectUIAnimData", g.EarnObject.EarnObjectUIAnimData,
                  QuarrixSDKSlim::k_CoinSenderTypeNames,
                  [](ConfigReader& d, QuarrixSDKSlim::EarnObjectUIAnimData& v, auto) { ReadFields(d, v); });
    });
    r.ReadMap(
        "CollectableData", g.CollectableData, QuarrixSDKSlim::k_CollectableTypeNames,
        [](ConfigReader& e, QuarrixSDKSlim::CollectableData& data, QuarrixSDKSlim::eCollectableType type) {
            e.Read("InitialValue", data.InitialValue);
            e.Read("CollectableSprite", data.CollectableSprite);
            e.Read("ParticlesMaterial", data.ParticlesMaterial);
            e.Read("ParticlesSize", data.ParticlesSize);
            data.Type = type; // the key decides the kind, as the editor does
        });
    // Every kind's balance reads its initial value from here: a map given without one is broken.
    if (r.Json().has("CollectableData"))
        for (const auto& [name, type] : QuarrixSDKSlim::k_CollectableTypeNames)
            if (!g.CollectableData.count(type))
                r.Json().at("CollectableData").fail("no entry for the collectable type " + std::string(name));
    r.ReadObject("AnimationData", [&](ConfigReader& a) {
        // A separate asset the group refers to: read over a copy, so other holders keep theirs.
        auto data = g.AnimationData ? std::make_shared<QuarrixSDKSlim::AnimationData>(*g.AnimationData)
                                    : std::make_shared<QuarrixSDKSlim::AnimationData>();
        // The configuration copy made in apply shares this pointer with the live one. Reading
        // straight into the old object would alter the live settings, even if a later section made
        // the load fail.
        ReadFields(a, *data);
        g.AnimationData = std::move(data);
    });
}

// The texts merge one by one: a file that gives only AcceptButtonText keeps the other four.
void readGDPR(ConfigReader& r, QuarrixSDKSlim::GDPRData& d) {
    r.Read("IsGDPRRequired", d.IsGDPRRequired);
    r.Read("PrivacyPolicyURL", d.PrivacyPolicyURL);
    r.Read("TermsOfServiceURL", d.TermsOfServiceURL);
    r.ReadObject("Text", [&](ConfigReader& t) {
        t.Read("TitleText", d.Text.TitleText);
        t.Read("TermsOfServiceLinkText", d.Text.TermsOfServiceLinkText);
        t.Read("PrivacyPolicyLinkText", d.Text.PrivacyPolicyLinkText);
        t.Read("AgreeConditionText", d.Text.AgreeConditionText);
        t.Read("AcceptButtonText", d.Text.AcceptButtonText);
    });
}

// Eases are looked up by the tween engine's names and the scale animation in its own table. Both
// lookups fail on a misspelt name instead of leaving the old value in place.
void readMenus(ConfigReader& r, MenuVariablesEditor& g) {
    r.Read("UseScreenSettings", g.UseScreenSettings);
    r.Read("OpenLevelFailedScreenAfterReviveScreen", g.OpenLevelFailedScreenAfterReviveScreen);
    r.Read("TimeToShowNoThanks", g.TimeToShowNoThanks);
    r.Read("ShowNoThanksDuration", g.ShowNoThanksDuration);
    r.ReadEase("ShowNoThanksEase", g.ShowNoThanksEase);
    r.Read("RV_NeedleRotationDuration", g.RV_NeedleRotationDuration);
    r.ReadEase("RV_NeedleRotationEase", g.RV_NeedleRotationEase);
    r.Read("RV_ButtonBlockDuration", g.RV_ButtonBlockDuration);
    r.Read("ExtendedButtonCanDoScaleAnim", g.ExtendedButtonCanDoScaleAnim);
    r.Read("ExtendedButtonCanDoHaptics", g.ExtendedButtonCanDoHaptics);
    r.ReadEnum("ExtendedButtonScaleAnimType", g.ExtendedButtonScaleAnimType,
               QuarrixSDKSlim::k_ButtonScaleAnimNames);
    r.Read("ExtendedButtonPunchScale", g.ExtendedButtonPunchScale);
    r.Read("ExtendedButtonPunchScaleDuration", g.ExtendedButtonPunchScaleDuration);
    r.Read("ExtendedButtonPunchScaleVibrato", g.ExtendedButtonPunchScaleVibrato);
    r.Read("ExtendedButtonPunchScaleElasticity", g.ExtendedButtonPunchScaleElasticity);
    r.ReadEase("ExtendedButtonPunchScaleEaseIn", g.ExtendedButtonPunchScaleEaseIn);
    r.ReadEase("ExtendedButtonPunchScaleEaseOut", g.ExtendedButtonPunchScaleEaseOut);
    r.Read("TimeToAllowRevive", g.TimeToAllowRevive);
    r.ReadObject("GDPR", [&](ConfigReader& d) { readGDPR(d, g.GDPR); });
    r.Read("ScreenFadeInDuration", g.ScreenFadeInDuration);
    r.Read("ScreenFadeOutDuration", g.ScreenFadeOutDuration);
}

// The flying speeds and the steering limit bound the remaps of the exhaust (from 0 or the
// minimum speed up to the maximum) and of the cockpit yoke (within twice the limit either way):
// equal bounds would divide by zero, so a file that makes them meet is refused.
void checkPlayerRanges(const engine::JsonReader& i_Json, const PlayerVariablesEditor& g) {
    // Runs only for a speed the file names, so the error lands on a key the author wrote. The
    // values compared are the merged ones: if the minimum is already 10, a file that gives only
    // MaxFlyingSpeed 10 is refused at that key. When both are named, MaxFlyingSpeed is reported.
    for (const char* key : {"MaxFlyingSpeed", "MinFlyingSpeed"}) {
        if (!i_Json.has(key)) continue;
        if (g.MaxFlyingSpeed == g.MinFlyingSpeed)
            i_Json.at(key).fail("MaxFlyingSpeed and MinFlyingSpeed must differ");
        // A remap that starts at 0 has no width when the maximum is 0, even if the minimum speed
        // is different, so the test above does not cover this case.
        if (g.MaxFlyingSpeed == 0.0f) i_Json.at(key).fail("MaxFlyingSpeed must not be 0");
    }
    // A limit of 0 would make the yoke's range run from 0 to 0, twice the limit either way.
    if (i_Json.has("MaxDirectionalLimit") && g.MaxDirectionalLimit == 0.0f)
        i_Json.at("MaxDirectionalLimit").fail("MaxDirectionalLimit must not be 0");
}

// Fills the plane's handling values, then checks them together. A new field that takes part in a
// range check must be read before that check.
void readPlayer(ConfigReader& r, PlayerVariablesEditor& g) {
    r.Read("HandleDrag", g.HandleDrag);
    r.Read("HandleLerpSpeed", g.HandleLerpSpeed);
    r.Read("MaxDirectionalLimit", g.MaxDirectionalLimit);
    r.Read("MaxTiltZ", g.MaxTiltZ);
    r.Read("MaxDirectionLimitOnLanding", g.MaxDirectionLimitOnLanding);
    r.Read("TiltSensitivity", g.TiltSensitivity);
    r.Read("TurnSpeed", g.TurnSpeed);
    r.Read("InvertControls", g.InvertControls);
    r.Read("LiftOffUpVelocity", g.LiftOffUpVelocity);
    r.Read("PlaneLiftOffRotationSpeed", g.PlaneLiftOffRotationSpeed);
    r.Read("PlaneLiftOffMaxAngle", g.PlaneLiftOffMaxAngle);
    r.Read("MaxFlyingSpeed", g.MaxFlyingSpeed);
    r.Read("MinFlyingSpeed", g.MinFlyingSpeed);
    r.Read("BoostFlyingSpeed", g.BoostFlyingSpeed);
    r.Read("SpeedChangeDuration", g.SpeedChangeDuration);
    r.Read("SpeedChangeWhenGliding", g.SpeedChangeWhenGliding);
    r.Read("AdjustPlaneRotation", g.AdjustPlaneRotation);
    r.Read("DownwardForce", g.DownwardForce);
    r.Read("ShowHeightMeter", g.ShowHeightMeter);
    r.Read("AutoSlowDownPlane", g.AutoSlowDownPlane);
    r.Read("TargetLandingSpeed", g.TargetLandingSpeed);
    r.Read("SpeedChangeDurationLanding", g.SpeedChangeDurationLanding);
    r.Read("PlaneLandedSpeedAnimCurve", g.PlaneLandedSpeedAnimCurve);
    r.Read("PlaneSpeedDecreaseSpeed", g.PlaneSpeedDecreaseSpeed);
    r.Read("PlaneSpeedIncreaseSpeed", g.PlaneSpeedIncreaseSpeed);
    r.Read("PlaneAttachToRefuelPlaneSpeed", g.PlaneAttachToRefuelPlaneSpeed);
    r.Read("FuelDecreaseSpeedOutOfBound", g.FuelDecreaseSpeedOutOfBound);
    r.Read("MaxNoseDown", g.MaxNoseDown);
    r.Read("DurationToNoseDown", g.DurationToNoseDown);
    // Must stay after the reads of both speeds and of the directional limit; any earlier and it
    // would judge the old values instead of the merged ones.
    checkPlayerRanges(r.Json(), g);
}

// Shared by the three zoom blocks, which have the same fields and differ only in their key. Either
// field may be left out and keeps its value.
void readZoom(ConfigReader& r, const char* i_Key, QuarrixSDKSlim::CameraZoomData& d) {
    r.ReadObject(i_Key, [&](ConfigReader& z) {
        z.Read("Sensitivity", d.Sensitivity);
        z.Read("Limits", d.Limits);
    });
}

// All three zoom blocks are read whatever ZoomType selects, so a later file can change the type
// alone and find that block's settings already loaded.
void readCamera(ConfigReader& r, CameraVariablesEditor& g) {
    r.ReadEnum("ZoomType", g.ZoomType, QuarrixSDKSlim::k_CameraZoomTypeNames);
    readZoom(r, "ZoomDolly", g.ZoomDolly);
    readZoom(r, "ZoomOrtho", g.ZoomOrtho);
    readZoom(r, "ZoomPerspective", g.ZoomPerspective);
    r.Read("FlyToLandCamTransition", g.FlyToLandCamTransition);
}

// All effects are matched against one table of names, so a new haptic type has to be added there
// before a file can use it.
void readHaptics(ConfigReader& r, HapticsVariablesEditor& g) {
    const auto& names = QuarrixSDKSlim::k_HapticTypeNames;
    r.ReadEnum("LevelStartedHaptic", g.LevelStartedHaptic, names);
    r.ReadEnum("SuccessHaptic", g.SuccessHaptic, names);
    r.ReadEnum("FailHaptic", g.FailHaptic, names);
    r.ReadEnum("FlyingHaptic", g.FlyingHaptic, names);
    r.Read("FlyingHapticDuration", g.FlyingHapticDuration);
    r.ReadEnum("LandingHaptic", g.LandingHaptic, names);
    r.Read("LandingHapticDuration", g.LandingHapticDuration);
    r.Read("MaxLandingDurationHaptic", g.MaxLandingDurationHaptic);
    r.ReadEnum("TakeOffHaptic", g.TakeOffHaptic, names);
    r.Read("MinTakeOffHapticDuration", g.MinTakeOffHapticDuration);
    r.Read("MaxTakeOffHapticDuration", g.MaxTakeOffHapticDuration);
    r.ReadEnum("RefuelingHaptic", g.RefuelingHaptic, names);
    r.Read("RefuelingHapticDuration", g.RefuelingHapticDuration);
    r.ReadEnum("PortalHaptic", g.PortalHaptic, names);
    r.ReadEnum("ZoneHaptic", g.ZoneHaptic, names);
}

// Every top-level key a file may hold has to be asked for here, or Finish rejects it. The sections
// do not read each other's values, so their order only decides which of several errors is reported
// first.
void readConfig(ConfigReader& r, GameConfig& c) {
    r.Read("IsIOSATT", c.IsIOSATT);
    r.Read("ATTPrivacyPolicy", c.ATTPrivacyPolicy);
    r.Read("MAXControlsLocalizations", c.MAXControlsLocalizations);
    r.ReadObject("AdsMediation", [&](ConfigReader& g) { ReadFields(g, c.AdsMediation); });
    r.ReadObject("ResolutionsData",
                 [&](ConfigReader& g) { g.Read("Resolutions", c.ResolutionsData.Resolutions); });
    r.ReadObject("Debug", [&](ConfigReader& g) { ReadFields(g, c.Debug); });
    r.ReadObject("Input", [&](ConfigReader& g) { readInput(g, c.Input); });
    r.ReadObject("GamePlay", [&](ConfigReader& g) { readGamePlay(g, c.GamePlay); });
    // This section has no fields to read. Asking for it marks the key as known, so a file that
    // contains "Levels" is not refused by Finish.
    r.ReadObject("Levels", [](ConfigReader&) {});
    r.ReadObject("HUD", [&](ConfigReader& g) { readHUD(g, c.HUD); });
    r.ReadObject("Menus", [&](ConfigReader& g) { readMenus(g, c.Menus); });
    r.ReadObject("Player", [&](ConfigReader& g) { readPlayer(g, c.Player); });
    r.ReadObject("Camera", [&](ConfigReader& g) { readCamera(g, c.Camera); });
    r.ReadObject("Haptics", [&](ConfigReader& g) { readHaptics(g, c.Haptics); });
}

// Common end of both load calls. The order of steps matters: Finish can judge unknown keys only
// after all the reads have asked for theirs, and the move comes last, so an exception from an
// earlier step never reaches io_Config.
void apply(const engine::JsonDocument& i_Document, GameConfig& io_Config) {
    // Read into a copy so a bad file leaves the current configuration untouched.
    GameConfig next = io_Config;
    // The outer braces are needed: with parentheses this line would declare a function named
    // reader instead of creating an object.
    ConfigReader reader{engine::JsonReader(i_Document)};
    readConfig(reader, next);
    // A misspelt section such as "Playr" passes readConfig without an error, because nothing asked
    // for it, and is caught here.
    reader.Finish();
    io_Config = std::move(next);
}

} // namespace

// The document is loaded before apply is entered, so an unreadable file throws before the
// configuration is even copied.
void GameConfig::Load(const std::filesystem::path& i_File) {
    apply(engine::loadJsonFile(i_File), *this);
}

void GameConfig::LoadFromText(const std::string& i_Text, const std::string& i_FileName) {
    apply(engine::parseJson(i_Text, i_FileName), *this);
}

} // namespace glidepath
