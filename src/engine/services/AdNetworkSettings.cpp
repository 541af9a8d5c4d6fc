/*
 * Turns services JSON into ad settings. load and fromText differ only in where the text comes
 * from; both end in read, which starts from the defaults and overwrites the fields that are
 * present. The helpers write through a reference to the caller's field, so an absent key leaves
 * its default alone. Unknown keys are checked at each level before that level's values are read.
 */
#include "engine/services/AdNetworkSettings.h"

#include "engine/json/Json.h"

namespace engine {

namespace {

// Both ends are allowed: 0 means never and 1 means always. The value lands in out before the range
// check, so a rejected file has already changed the settings object being filled.
void readChance(const JsonReader& object, const char* key, double& out) {
    if (!object.has(key)) return;
    JsonReader value = object.at(key);
    out = value.as<double>();
    if (out < 0.0 || out > 1.0) value.fail("must be between 0 and 1");
}

void readSeconds(const JsonReader& object, const char* key, double& out) {
    if (!object.has(key)) return;
    JsonReader value = object.at(key);
    out = value.as<double>();
    if (out < 0.0) value.fail("must be 0 or more");
}

// fullScreen decides whether showSeconds is a legal key, so a banner section that names it is
// rejected as having an unknown key.
void readFormat(const JsonReader& parent, const char* key, AdFormatSettings& format, bool fullScreen) {
    if (!parent.has(key)) return;
    JsonReader object = parent.child(key);
    if (fullScreen)
        object.rejectUnknownKeys({"adUnit", "loadSeconds", "fillRate", "showSeconds"});
    else
        object.rejectUnknownKeys({"adUnit", "loadSeconds", "fillRate"});
    format.adUnit = object.get<std::string>("adUnit", format.adUnit);
    readSeconds(object, "loadSeconds", format.loadSeconds);
    readChance(object, "fillRate", format.fillRate);
    if (fullScreen && object.has("showSeconds")) {
        // readSeconds needs a plain double to write to, and showSeconds is an optional. The key is
        // known to be present here, so the initial 0 is replaced before it is copied.
        double seconds = 0;
        readSeconds(object, "showSeconds", seconds);
        format.showSeconds = seconds;
    }
}

} // namespace

const char* adFormatName(AdFormat format) {
    switch (format) {
    case AdFormat::Banner:
        return "banner";
    case AdFormat::Interstitial:
        return "interstitial";
    case AdFormat::Rewarded:
        return "rewarded";
    }
    // Reached only by a value outside the enumerators.
    return "";
}

const AdFormatSettings& AdNetworkSettings::of(AdFormat format) const {
    switch (format) {
    case AdFormat::Banner:
        return banner;
    case AdFormat::Interstitial:
        return interstitial;
    case AdFormat::Rewarded:
        // Rewarded shares the final return, which also gives every path a valid reference. The
        // result points into this object and must not outlive it.
        break;
    }
    return rewarded;
}

AdNetworkSettings AdNetworkSettings::load(const std::filesystem::path& file) {
    return read(loadJsonFile(file));
}

AdNetworkSettings AdNetworkSettings::fromText(const std::string& text, const std::string& fileName) {
    return read(parseJson(text, fileName));
}

AdNetworkSettings AdNetworkSettings::read(const JsonDocument& document) {
    JsonReader root(document);
    // The services file holds one section per stand-in; AnalyticsSettings reads the other.
    root.rejectUnknownKeys({"adMediation", "analytics"});
    AdNetworkSettings settings;
    // A file holding only the analytics section yields the defaults untouched.
    if (!root.has("adMediation")) return settings;
    JsonReader ads = root.child("adMediation");
    ads.rejectUnknownKeys({"sdkKey", "initSeconds", "consentDialogState", "banner", "interstitial",
                           "rewarded", "noFillCode", "displayFailRate", "displayFailCode", "autoClose"});
    settings.sdkKey = ads.get<std::string>("sdkKey", settings.sdkKey);
    readSeconds(ads, "initSeconds", settings.initSeconds);
    if (ads.has("consentDialogState")) {
        JsonReader state = ads.at("consentDialogState");
        settings.consentDialogState = state.as<int>();
        if (settings.consentDialogState < 0 || settings.consentDialogState > 2)
            state.fail("must be 0 (unknown), 1 (applies) or 2 (does not apply)");
    }
    readFormat(ads, "banner", settings.banner, false);
    readFormat(ads, "interstitial", settings.interstitial, true);
    readFormat(ads, "rewarded", settings.rewarded, true);
    settings.noFillCode = ads.get<int>("noFillCode", settings.noFillCode);
    readChance(ads, "displayFailRate", settings.displayFailRate);
    settings.displayFailCode = ads.get<int>("displayFailCode", settings.displayFailCode);
    settings.autoClose = ads.get<bool>("autoClose", settings.autoClose);
    return settings;
}

} // namespace engine
