/*
 * Checks how ad network settings are read: the built-in defaults, a partial text laid over them,
 * the configuration file in the assets folder, and rejected input. Parsing merges field by field
 * and reports a bad value as a JsonError that carries the file name and the path of the field.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/json/Json.h"
#include "engine/services/AdNetworkSettings.h"

namespace {

using engine::AdNetworkSettings;

TEST(AdNetworkSettingsTest, DefaultsAreTheCodedOnesAndHoldNoKey) {
    const AdNetworkSettings s;
    EXPECT_TRUE(s.sdkKey.empty());
    EXPECT_DOUBLE_EQ(s.initSeconds, 0.5);
    EXPECT_EQ(s.consentDialogState, 1);
    EXPECT_DOUBLE_EQ(s.banner.loadSeconds, 0.5);
    EXPECT_DOUBLE_EQ(s.interstitial.loadSeconds, 1.0);
    EXPECT_DOUBLE_EQ(s.rewarded.loadSeconds, 1.0);
    EXPECT_DOUBLE_EQ(s.rewarded.fillRate, 1.0);
    EXPECT_FALSE(s.banner.showSeconds.has_value());
    EXPECT_EQ(s.interstitial.showSeconds, 5.0);
    EXPECT_EQ(s.rewarded.showSeconds, 10.0);
    EXPECT_DOUBLE_EQ(s.displayFailRate, 0.0);
    EXPECT_FALSE(s.autoClose);
}

TEST(AdNetworkSettingsTest, AFileChangesOnlyWhatItNames) {
    const AdNetworkSettings s = AdNetworkSettings::fromText(
        R"({"adMediation": {"autoClose": true, "rewarded": {"fillRate": 0}, "noFillCode": 3}})", "s.json");
    EXPECT_TRUE(s.autoClose);
    EXPECT_DOUBLE_EQ(s.rewarded.fillRate, 0.0);
    // The text gives just the fill rate for rewarded, so this field and the next must still come
    // from the defaults: merging works inside nested objects too.
    EXPECT_EQ(s.rewarded.showSeconds, 10.0);
    EXPECT_DOUBLE_EQ(s.rewarded.loadSeconds, 1.0);
    EXPECT_EQ(s.noFillCode, 3);
    EXPECT_DOUBLE_EQ(s.initSeconds, 0.5);
}

TEST(AdNetworkSettingsTest, TheShippedFileCarriesTheLocalKeyAndAdUnits) {
    const AdNetworkSettings s =
        AdNetworkSettings::load(std::string(GLIDEPATH_ASSETS_DIR) + "/config/services.json");
    // The length check is also what catches an empty key, since the character test below finds
    // nothing wrong with one.
    EXPECT_EQ(s.sdkKey.size(), 86u);
    EXPECT_EQ(s.sdkKey.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_"),
              std::string::npos);
    EXPECT_FALSE(s.rewarded.adUnit.empty());
    EXPECT_FALSE(s.autoClose);
}

TEST(AdNetworkSettingsTest, BadValuesNameTheFileAndField) {
    struct Case {
        const char* text;
        const char* path;
    };
    // Covers a key in the wrong case, an unknown section, values out of range, a text where a
    // number belongs, and a field that other formats have but banners do not.
    const Case cases[] = {
        {R"({"adMediation": {"autoclose": true}})", "/adMediation/autoclose"},
        {R"({"ads": {}})", "/ads"},
        {R"({"adMediation": {"interstitial": {"fillRate": 1.5}}})", "/adMediation/interstitial/fillRate"},
        {R"({"adMediation": {"banner": {"showSeconds": 3}}})", "/adMediation/banner/showSeconds"},
        {R"({"adMediation": {"initSeconds": -1}})", "/adMediation/initSeconds"},
        {R"({"adMediation": {"consentDialogState": 3}})", "/adMediation/consentDialogState"},
        {R"({"adMediation": {"noFillCode": "204"}})", "/adMediation/noFillCode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            AdNetworkSettings::fromText(c.text, "bad.json");
            // Non-fatal, so the remaining cases still run when one text is accepted.
            ADD_FAILURE() << "accepted";
        } catch (const engine::JsonError& e) {
            EXPECT_EQ(e.file(), "bad.json");
            EXPECT_EQ(e.path(), c.path);
        }
    }
}

} // namespace
