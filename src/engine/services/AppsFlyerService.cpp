/*
 * Writes SDK-style calls to the journal through one local helper and flattens callback JSON into a
 * string map. The started flag is the only state, and no call here depends on initSDK or startSDK
 * having run.
 */
#include "engine/services/AppsFlyerService.h"

#include "engine/services/AdNetworkLog.h"
#include "engine/services/AnalyticsJournal.h"

namespace engine {

namespace {

void journal(const char* call, const nlohmann::ordered_json& fields = nlohmann::ordered_json::object()) {
    AnalyticsJournal::instance().write(AppsFlyerService::kName, call, fields);
}

} // namespace

AppsFlyerService& AppsFlyerService::instance() {
    static AppsFlyerService service;
    return service;
}

std::string AppsFlyerService::maskKey(const std::string& key) {
    // The empty key skips the mask, so a missing key stays recognisable in the journal.
    return key.empty() ? std::string() : AdNetworkLog::mask(key);
}

void AppsFlyerService::setIsDebug(bool debug) {
    journal("debug", {{"value", debug}});
}

void AppsFlyerService::initSDK(const std::string& devKey, const std::string& appId,
                               const ConversionDataListener* listener) {
    nlohmann::ordered_json fields;
    fields["devKey"] = maskKey(devKey);
    fields["appId"] = appId;
    // Records only whether a listener was passed.
    fields["listener"] = listener != nullptr;
    journal("init", fields);
}

void AppsFlyerService::startSDK() {
    m_started = true;
    journal("start");
}

void AppsFlyerService::sendEvent(const std::string& name, const AppsFlyerParams& params) {
    nlohmann::ordered_json map = nlohmann::ordered_json::object();
    // The pairs may repeat a key; the later value then wins but keeps the first position, so a=1,
    // b=2, a=3 becomes a=3, b=2.
    for (const auto& [key, value] : params)
        map[key] = value;
    nlohmann::ordered_json fields;
    fields["name"] = name;
    fields["params"] = std::move(map);
    journal("event", fields);
}

void AppsFlyerService::log(const std::string& label, const std::string& text) {
    journal("log", {{"label", label}, {"text", text}});
}

std::map<std::string, std::string> AppsFlyerService::callbackStringToDictionary(const std::string& text) {
    std::map<std::string, std::string> map;
    const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (!parsed.is_object()) return map;
    // Strings are stored without quotes and other values as their JSON text: "x" gives x, 5 gives
    // 5 and null gives the word null.
    for (const auto& [key, value] : parsed.items())
        map[key] = value.is_string() ? value.get<std::string>()
                                     : value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return map;
}

} // namespace engine
