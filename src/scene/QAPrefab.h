#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class GameObject;
class Scene;
} // namespace engine

namespace glidepath {

// The QA report of development builds: the "QAReport" object with the report component
// (created first of all managers, -400), recording the plane's position, and under it the
// "QACanvas" with the hidden save button at the top of the screen, clear of the settings button,
// the tap-to-start point and the throttle lever. Build it after the plane.
engine::GameObject& buildQAReport(engine::Scene& i_Scene);

// Adds `qaSaveButtonVisible`, `qaReportFile` (the name of the last report written, or null) and
// `qaReportPosted` to a run summary (null where the game scene is not loaded).
void addQASummary(nlohmann::json& io_Summary);

// Above the menus and the ads' test tools.
inline constexpr int k_QASortingOrder = 30;
// The report tool's version label.
inline constexpr const char* k_QAReportVersion = "1.0";

} // namespace glidepath
