#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/SingletonAsset.h"

namespace QuarrixSDKSlim {

enum class eMediationNetworks { None = 0, ironSource = 1, MAX = 2, LUMBRANE = 3 };
enum class ePPNetworks { None = 0, TORVEL = 1, QUARRIC = 2 };
// When the rate-us popup may be offered.
enum class ePopupMode { LevelLoad = 1, LevelComplete = 2 };

inline constexpr std::array<std::pair<std::string_view, eMediationNetworks>, 4> k_MediationNetworksNames = {{
    {"None", eMediationNetworks::None},
    {"ironSource", eMediationNetworks::ironSource},
    {"MAX", eMediationNetworks::MAX},
    {"LUMBRANE", eMediationNetworks::LUMBRANE},
}};
inline constexpr std::array<std::pair<std::string_view, ePPNetworks>, 3> k_PPNetworksNames = {{
    {"None", ePPNetworks::None},
    {"TORVEL", ePPNetworks::TORVEL},
    {"QUARRIC", ePPNetworks::QUARRIC},
}};
inline constexpr std::array<std::pair<std::string_view, ePopupMode>, 2> k_PopupModeNames = {{
    {"LevelLoad", ePopupMode::LevelLoad},
    {"LevelComplete", ePopupMode::LevelComplete},
}};

// Service identifiers of the app.
struct GeneralEditor {
    std::string AppsFlyerId;
    std::string AdjustId;
    std::string AppMetricaId;
    std::string GooglePlayId;
    std::string AppStoreId;
    // The Facebook app identifiers; the launch report names the first two.
    std::vector<std::string> FacebookAppIds;
};

struct ScreenshotsEditor {};

// The mediation SDK key and ad units. Identifiers read "[Please Set]" until configured.
struct AdsMediationEditor {
    static constexpr const char* k_PleaseSet = "[Please Set]";

    std::string MAXSDKKey;
    std::string MAXBannerAdUnitIdAndroid = k_PleaseSet;
    std::string MAXInterstitialAdUnitIdAndroid = k_PleaseSet;
    std::string MAXRewardVideoAdUnitIdAndroid = k_PleaseSet;
    std::string MAXBannerAdUnitIdIOS = k_PleaseSet;
    std::string MAXInterstitialAdUnitIdIOS = k_PleaseSet;
    std::string MAXRewardVideoAdUnitIdIOS = k_PleaseSet;
    // Build settings with no effect on the running game.
    eMediationNetworks MediationNetworks = eMediationNetworks::MAX;
    ePPNetworks PPNetworks = ePPNetworks::None;
    std::string IronSourceAppleID = "None";
    std::string IronSourceAndroidID = "None";
    std::string AdMobAppIdAndroid;
    std::string AdMobAppIdIos;
    std::vector<std::string> MAXSDKKeyPresets;
};

// The remote values themselves live with the remote-settings manager.
struct RemoteSettingsEditor {};

struct AnalyticsEditor {
    std::vector<std::string> GameAnalyticsCustomDimensions01;
    std::vector<std::string> GameAnalyticsCustomDimensions02;
    std::vector<std::string> GameAnalyticsCustomDimensions03;
};

struct RateUsEditor {
    ePopupMode RateUsPopupMode = ePopupMode::LevelComplete;
    std::vector<int> RateUsLevels;
};

struct ShortcutsEditor {
    bool IsShortcutsEnabled = true; // debug shortcuts; they only act in development builds
};

// The cross-promotion clip: where its Base64 text is fetched from, and the limits of that fetch.
struct CrossPromoEditor {
    static constexpr int k_DefaultMaxDownloadBytes = 16 * 1024 * 1024;

    std::string VideoAdUrlBase64; // none shipped: without it no clip is fetched
    int MaxDownloadBytes = k_DefaultMaxDownloadBytes;
    float TimeoutSeconds = 30.0f;
};

// Where development builds post the QA report. None shipped; the endpoint and the token are
// secrets of the build and are never logged, shown or written anywhere.
struct QAReportEditor {
    std::string ChatEndpoint;
    std::string ChatToken; // sent as "Authorization: Bearer <token>"
    std::string ChannelId;
};

struct SyncEditor {};
struct VersionsDiffEditor {};

// The SDK's service and build settings. Like GameConfig, a fresh object holds the coded defaults
// and Load() changes only what the file names. GameSettings::Instance() is the first one alive.
class GameSettings : public SingletonAsset<GameSettings> {
  public:
    // Throws engine::JsonError naming the file and field; a failed load changes nothing.
    void Load(const std::filesystem::path& i_File);
    void LoadFromText(const std::string& i_Text, const std::string& i_FileName);

    GeneralEditor General;
    ScreenshotsEditor Screenshots;
    AdsMediationEditor AdsMediation;
    RemoteSettingsEditor RemoteSettings;
    AnalyticsEditor Analytics;
    RateUsEditor RateUs;
    ShortcutsEditor Shortcuts;
    CrossPromoEditor CrossPromo;
    QAReportEditor QAReport;
    SyncEditor Sync;
    VersionsDiffEditor VersionsDiff;
};

} // namespace QuarrixSDKSlim
