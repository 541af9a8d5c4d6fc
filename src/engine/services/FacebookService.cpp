/*
 * Writes start-up and activation to the journal; init() sets the flag first, so a completion
 * callback already sees isInitialized() true, and an empty callback is skipped.
 */
#include "engine/services/FacebookService.h"

#include "engine/services/AnalyticsJournal.h"

namespace engine {

FacebookService& FacebookService::instance() {
    static FacebookService service;
    return service;
}

void FacebookService::init(const std::function<void()>& onInitComplete) {
    m_initialized = true;
    AnalyticsJournal::instance().write(kName, "init");
    if (onInitComplete) onInitComplete();
}

void FacebookService::activateApp() {
    AnalyticsJournal::instance().write(kName, "activate");
}

} // namespace engine
