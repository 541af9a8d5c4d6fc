/*
 * Builds the QA report object with its save button, and copies the report's state into a run
 * summary. buildQAReport sets the update order, creates a switched-off root, fills in the report's
 * fields, hangs the canvas and the button under it and only then switches the root on. The
 * button's holder is switched off by itself, so it stays hidden when the root comes on.
 * addQASummary needs no built report: it asks for the instance first and writes nulls without one.
 */
#include "scene/QAPrefab.h"

#include "core/eExecutionOrder.h"
#include "devtools/QAReport.h"
#include "engine/core/ExecutionOrder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/IconLibrary.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "plane/PlaneMovement.h"
#include "ui/prefabs/PrefabWidgets.h"

namespace glidepath {

namespace {

using engine::Vec2;
using QuarrixSDKSlim::QAReport::QAReport;
namespace palette = prefab::palette;

// Reference units (1080x1920): a pill in the top band, level with the settings button and clear
// of it, of the title below and of the corner the ads' hidden entry uses.
constexpr Vec2 k_Top{0.5f, 1.0f};
constexpr Vec2 k_ButtonPlace{0.0f, -74.0f};
constexpr Vec2 k_ButtonSize{560.0f, 116.0f};
// Half of the button's height, 116 / 2, so both ends are full half circles.
constexpr float k_ButtonRadius = 58.0f;
constexpr float k_ShadowDrop = 10.0f;
constexpr float k_IconSize = 64.0f;
constexpr engine::Color k_ButtonColor{0.16f, 0.42f, 0.92f, 1.0f};

engine::GameObject& buildSaveButton(engine::Scene& i_Scene, engine::GameObject& i_Canvas) {
    engine::GameObject& holder = prefab::node(i_Scene, "SaveReportButton", &i_Canvas);
    // The holder is 10 taller than the button, 126 in all: the face sits 5 above its middle and
    // the shadow 5 below, so together they fill it exactly.
    prefab::place(holder, k_Top, k_ButtonPlace, k_ButtonSize + Vec2(0.0f, k_ShadowDrop));

    engine::GameObject& shadow = prefab::node(i_Scene, "Shadow", &holder);
    prefab::place(shadow, Vec2(0.5f), Vec2(0.0f, -k_ShadowDrop * 0.5f), k_ButtonSize);
    prefab::roundedImage(shadow, k_ButtonSize, k_ButtonRadius, palette::Shadow);

    engine::GameObject& face = prefab::node(i_Scene, "Face", &holder);
    prefab::place(face, Vec2(0.5f), Vec2(0.0f, k_ShadowDrop * 0.5f), k_ButtonSize);
    engine::UiImage& image = prefab::roundedImage(face, k_ButtonSize, k_ButtonRadius, k_ButtonColor);
    image.setRaycastTarget(true);
    engine::Button& button = holder.addComponent<engine::Button>();
    button.setTargetGraphic(&image);

    // An arrow turned about its centre to point up: the report goes out.
    engine::GameObject& icon = prefab::node(i_Scene, "Icon", &face);
    // The icon's centre lies 40 + 64 / 2 = 72 from the face's left edge, so the icon covers 40 to
    // 104.
    prefab::place(icon, Vec2(0.0f, 0.5f), Vec2(40.0f + k_IconSize * 0.5f, 0.0f), Vec2(k_IconSize));
    engine::RectTransform::of(icon).setPivot(Vec2(0.5f));
    icon.transform().setLocalEulerAngles({0.0f, 0.0f, 90.0f});
    prefab::iconImage(icon, engine::Icon::Arrow, palette::White);

    engine::GameObject& label = prefab::node(i_Scene, "Label", &face);
    // The text box is 560 - 150 = 410 wide and moved 36 to the right, so it starts at 280 + 36 -
    // 205 = 111, just past the icon's end at 104.
    prefab::place(label, Vec2(0.5f), Vec2(36.0f, -2.0f), Vec2(k_ButtonSize.x - 150.0f, k_ButtonSize.y));
    prefab::label(label, "SAVE QA REPORT", 42.0f, palette::White, true).setWrap(false);
    holder.setActive(false);
    return holder;
}

} // namespace

engine::GameObject& buildQAReport(engine::Scene& i_Scene) {
    // This has to come before addComponent, as the order must be known when the component joins
    // the scene.
    engine::ExecutionOrder::set<QAReport>(QuarrixSDKSlim::eExecutionOrder::QAReportManager);
    // Wired while switched off, so the report wakes with its fields set even in a running scene.
    engine::GameObject& root = i_Scene.createObject("QAReport");
    root.setActive(false);
    QAReport& report = root.addComponent<QAReport>();
    report.QAReportVersion = k_QAReportVersion;
    // The plane is looked up once, here; without one PlayerTransform keeps its default.
    if (PlaneMovement* plane = i_Scene.findObjectOfType<PlaneMovement>(true))
        report.PlayerTransform = plane->gameObject();

    engine::GameObject& canvas = prefab::node(i_Scene, "QACanvas", &root);
    canvas.addComponent<engine::Canvas>().setSortingOrder(k_QASortingOrder);
    canvas.addComponent<engine::CanvasScaler>();
    report.SaveReportButton = buildSaveButton(i_Scene, canvas).getComponent<engine::Button>();
    root.setActive(true);
    return root;
}

void addQASummary(nlohmann::json& io_Summary) {
    if (QAReport::IsInstanceNull()) {
        io_Summary["qaSaveButtonVisible"] = nullptr;
        io_Summary["qaReportFile"] = nullptr;
        io_Summary["qaReportPosted"] = nullptr;
        return;
    }
    const QAReport& report = QAReport::Instance();
    io_Summary["qaSaveButtonVisible"] = report.IsSaveButtonVisible();
    // No file written yet gives an empty name, which becomes a JSON null. Both branches are json
    // values, so the conditional has one type.
    io_Summary["qaReportFile"] =
        report.LastReportFile().empty() ? nlohmann::json() : nlohmann::json(report.LastReportFile());
    io_Summary["qaReportPosted"] = report.IsReportPosted();
}

} // namespace glidepath
