/*
 * Gives the journal's collector its regular chance to post.
 */
#include "engine/services/AnalyticsPump.h"

#include "engine/services/AnalyticsJournal.h"

namespace engine {

void AnalyticsPump::endOfFrame() {
    AnalyticsJournal::instance().collector().update();
}

} // namespace engine
