#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

struct JsonDocument;

enum class AdFormat { Banner, Interstitial, Rewarded };
// "banner", "interstitial", "rewarded": the names the network's log uses.
const char* adFormatName(AdFormat format);

// How the local ad network behaves for one ad format.
struct AdFormatSettings {
    // The ad unit this network serves for the format; empty serves any non-empty ad unit.
    std::string adUnit;
    double loadSeconds = 1.0;
    // Chance that a load is filled (0..1); a load that is not filled fails with noFillCode.
    double fillRate = 1.0;
    // How long a full-screen ad shows before its countdown reaches 0 (none for banners).
    std::optional<double> showSeconds;
};

// The local ad network's settings: the "adMediation" object of assets/config/services.json, or
// of the file given with --services. A fresh object holds the coded defaults; a file changes
// only what it names.
struct AdNetworkSettings {
    // The SDK key this network is registered with; empty accepts any non-empty key. Never
    // coded: the shipped key lives in the settings file.
    std::string sdkKey;
    double initSeconds = 0.5;
    // What the SDK reports about the consent dialog: 0 not yet known, 1 applies, 2 does not apply.
    int consentDialogState = 1;
    AdFormatSettings banner{"", 0.5, 1.0, std::nullopt};
    AdFormatSettings interstitial{"", 1.0, 1.0, 5.0};
    AdFormatSettings rewarded{"", 1.0, 1.0, 10.0};
    int noFillCode = 204;
    // Chance that a ready full-screen ad fails to display.
    double displayFailRate = 0.0;
    int displayFailCode = -4205;
    // The placeholder closes itself when its countdown reaches 0.
    bool autoClose = false;

    const AdFormatSettings& of(AdFormat format) const;

    // Reads a services file; throws engine::JsonError naming the file and field, also for
    // unknown keys and values out of range.
    static AdNetworkSettings load(const std::filesystem::path& file);
    static AdNetworkSettings fromText(const std::string& text, const std::string& fileName);

  private:
    static AdNetworkSettings read(const JsonDocument& document);
};

} // namespace engine
