#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// A local stand-in for the AppMetrica SDK: named events with a map of parameters. Every call is
// one line of <data>/analytics/AppMetrica.jsonl: "event" {name, params} when reported, "send"
// when the buffered events are pushed out. Main thread only.
class AppMetricaService {
  public:
    static constexpr const char* kName = "AppMetrica";

    static AppMetricaService& instance();

    // `params` is an object; its members keep their order.
    void reportEvent(const std::string& name, const nlohmann::ordered_json& params);
    void sendEventsBuffer();

  private:
    AppMetricaService() = default;
};

} // namespace engine
