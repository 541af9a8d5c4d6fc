/*
 * Turns calls into journal lines under one service name and keeps no state of its own.
 */
#include "engine/services/AppMetricaService.h"

#include "engine/services/AnalyticsJournal.h"

namespace engine {

AppMetricaService& AppMetricaService::instance() {
    static AppMetricaService service;
    return service;
}

void AppMetricaService::reportEvent(const std::string& name, const nlohmann::ordered_json& params) {
    nlohmann::ordered_json fields;
    fields["name"] = name;
    // Anything but an object becomes an empty one, so readers of the journal find an object here.
    fields["params"] = params.is_object() ? params : nlohmann::ordered_json::object();
    AnalyticsJournal::instance().write(kName, "event", fields);
}

void AppMetricaService::sendEventsBuffer() {
    AnalyticsJournal::instance().write(kName, "send");
}

} // namespace engine
