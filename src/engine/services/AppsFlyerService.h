#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// What the attribution SDK tells its listener about the install and app opens.
class ConversionDataListener {
  public:
    virtual ~ConversionDataListener() = default;
    virtual void onConversionDataSuccess(const std::string& conversionData) = 0;
    virtual void onConversionDataFail(const std::string& error) = 0;
    virtual void onAppOpenAttribution(const std::string& attributionData) = 0;
    virtual void onAppOpenAttributionFailure(const std::string& error) = 0;
};

using AppsFlyerParams = std::vector<std::pair<std::string, std::string>>;

// A local stand-in for the AppsFlyer attribution SDK: named events with a string map, and log
// lines. Every call is one line of <data>/analytics/AppsFlyer.jsonl (calls "debug", "init",
// "start", "event", "log"); the developer key is written masked to its last 4 characters.
// No attribution service stands behind it, so the conversion listener is never called and
// is not kept. Main thread only.
class AppsFlyerService {
  public:
    static constexpr const char* kName = "AppsFlyer";

    static AppsFlyerService& instance();

    void setIsDebug(bool debug);
    void initSDK(const std::string& devKey, const std::string& appId, const ConversionDataListener* listener);
    void startSDK();
    bool isStarted() const { return m_started; }
    // "event" {name, params}: the map's pairs in their order.
    void sendEvent(const std::string& name, const AppsFlyerParams& params);
    // "log" {label, text}.
    void log(const std::string& label, const std::string& text);

    // A callback's JSON text as a map of its members' texts; empty when it is no JSON object.
    static std::map<std::string, std::string> callbackStringToDictionary(const std::string& text);
    // The last 4 characters behind "****"; an empty key stays empty.
    static std::string maskKey(const std::string& key);

    // Back to a fresh SDK (tests).
    void reset() { m_started = false; }

  private:
    AppsFlyerService() = default;

    bool m_started = false;
};

} // namespace engine
