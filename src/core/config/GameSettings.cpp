/*
 * Merges a JSON document into the SDK's settings, section by section. Both load calls go through
 * apply, which fills a copy and moves it into place only after every section was read and no
 * unknown key was found, so a failed load changes nothing. Sections without fields are still asked
 * for, because a key nobody asks for counts as a typo.
 */
#include "core/config/GameSettings.h"

#include "core/config/ConfigReader.h"
#include "engine/json/Json.h"

namespace QuarrixSDKSlim {

namespace {

void readGeneral(ConfigReader& r, GeneralEditor& g) {
    r.Read("AppsFlyerId", g.AppsFlyerId);
    r.Read("AdjustId", g.AdjustId);
    r.Read("AppMetricaId", g.AppMetricaId);
    r.Read("GooglePlayId", g.GooglePlayId);
    r.Read("AppStoreId", g.AppStoreId);
    r.Read("FacebookAppIds", g.FacebookAppIds);
}

void readAdsMediation(ConfigReader& r, AdsMediationEditor& g) {
    r.Read("MAXSDKKey", g.MAXSDKKey);
    r.Read("MAXBannerAdUnitIdAndroid", g.MAXBannerAdUnitIdAndroid);
    r.Read("MAXInterstitialAdUnitIdAndroid", g.MAXInterstitialAdUnitIdAndroid);
    r.Read("MAXRewardVideoAdUnitIdAndroid", g.MAXRewardVideoAdUnitIdAndroid);
    r.Read("MAXBannerAdUnitIdIOS", g.MAXBannerAdUnitIdIOS);
    r.Read("MAXInterstitialAdUnitIdIOS", g.MAXInterstitialAdUnitIdIOS);
    r.Read("MAXRewardVideoAdUnitIdIOS", g.MAXRewardVideoAdUnitIdIOS);
    r.ReadEnum("MediationNetworks", g.MediationNetworks, k_MediationNetworksNames);
    r.ReadEnum("PPNetworks", g.PPNetworks, k_PPNetworksNames);
    r.Read("IronSourceAppleID", g.IronSourceAppleID);
    r.Read("IronSourceAndroidID", g.IronSourceAndroidID);
    r.Read("AdMobAppIdAndroid", g.AdMobAppIdAndroid);
    r.Read("AdMobAppIdIos", g.AdMobAppIdIos);
    r.Read("MAXSDKKeyPresets", g.MAXSDKKeyPresets);
}

// A limit of the clip's fetch must be positive; zero or less would mean no limit at all.
template <class T> void readPositive(ConfigReader& r, std::string_view i_Key, T& o_Field) {
    r.Read(i_Key, o_Field);
    // Tested after the read, and only when the file names the key, so a value left out is not
    // judged here. With the negated comparison, a floating-point value that is not a number is
    // refused along with 0 and -1.
    if (r.Json().has(std::string(i_Key)) && !(o_Field > 0))
        r.Json().at(std::string(i_Key)).fail("expected a number above 0");
}

// The text is stored as written, with no decoding here; only the two fetch limits are checked.
void readCrossPromo(ConfigReader& r, CrossPromoEditor& g) {
    r.Read("VideoAdUrlBase64", g.VideoAdUrlBase64);
    readPositive(r, "MaxDownloadBytes", g.MaxDownloadBytes);
    readPositive(r, "TimeoutSeconds", g.TimeoutSeconds);
}

void readSettings(ConfigReader& r, GameSettings& s) {
    // Reads nothing: passing it to ReadObject just makes the section's key known to Finish.
    auto none = [](ConfigReader&) {};
    r.ReadObject("General", [&](ConfigReader& g) { readGeneral(g, s.General); });
    r.ReadObject("Screenshots", none);
    r.ReadObject("AdsMediation", [&](ConfigReader& g) { readAdsMediation(g, s.AdsMediation); });
    r.ReadObject("RemoteSettings", none);
    r.ReadObject("Analytics", [&](ConfigReader& g) {
        g.Read("GameAnalyticsCustomDimensions01", s.Analytics.GameAnalyticsCustomDimensions01);
        g.Read("GameAnalyticsCustomDimensions02", s.Analytics.GameAnalyticsCustomDimensions02);
        g.Read("GameAnalyticsCustomDimensions03", s.Analytics.GameAnalyticsCustomDimensions03);
    });
    r.ReadObject("RateUs", [&](ConfigReader& g) {
        g.ReadEnum("RateUsPopupMode", s.RateUs.RateUsPopupMode, k_PopupModeNames);
        g.Read("RateUsLevels", s.RateUs.RateUsLevels);
    });
    r.ReadObject("Shortcuts",
                 [&](ConfigReader& g) { g.Read("IsShortcutsEnabled", s.Shortcuts.IsShortcutsEnabled); });
    r.ReadObject("CrossPromo", [&](ConfigReader& g) { readCrossPromo(g, s.CrossPromo); });
    r.ReadObject("QAReport", [&](ConfigReader& g) {
        g.Read("ChatEndpoint", s.QAReport.ChatEndpoint);
        g.Read("ChatToken", s.QAReport.ChatToken);
        g.Read("ChannelId", s.QAReport.ChannelId);
    });
    r.ReadObject("Sync", none);
    r.ReadObject("VersionsDiff", none);
}

void apply(const engine::JsonDocument& i_Document, GameSettings& io_Settings) {
    GameSettings next = io_Settings;
    // Braces again, since parentheses would turn this line into a function declaration.
    ConfigReader reader{engine::JsonReader(i_Document)};
    readSettings(reader, next);
    // Has to follow readSettings: before it, no key has been asked for and every section would be
    // reported as unknown.
    reader.Finish();
    io_Settings = std::move(next);
}

} // namespace

void GameSettings::Load(const std::filesystem::path& i_File) {
    apply(engine::loadJsonFile(i_File), *this);
}

void GameSettings::LoadFromText(const std::string& i_Text, const std::string& i_FileName) {
    apply(engine::parseJson(i_Text, i_FileName), *this);
}

} // namespace QuarrixSDKSlim
