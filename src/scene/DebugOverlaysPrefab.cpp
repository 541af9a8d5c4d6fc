/*
 * Builds two debug overlays in code, a frame-rate card and a grid of tap buttons, each on its own
 * parentless canvas object. Both builders keep one order: create the canvas switched off, add the
 * visible children, hand their references to the controlling component on the root, then switch
 * the root on. The configuration receives the builders as functions, so nothing exists until one
 * of them is called.
 */
#include "scene/DebugOverlaysPrefab.h"

#include <string>

#include "core/config/GameConfig.h"
#include "devtools/FpsCounter.h"
#include "devtools/GameLoopButtons.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "ui/prefabs/PrefabWidgets.h"

namespace glidepath {

namespace {

using engine::Vec2;
using QuarrixSDKSlim::GameLoopButtons;
namespace palette = prefab::palette;

constexpr Vec2 k_BottomLeft{0.0f, 0.0f};
constexpr Vec2 k_Left{0.0f, 0.5f};
constexpr engine::Color k_Card{0.05f, 0.07f, 0.14f, 0.78f};

// Reference units (1080x1920). The counter sits in the bottom-left corner just above the two rows
// of game-loop buttons: the top band belongs to the screens' buttons and the QA save button.
constexpr Vec2 k_CounterPlace{12.0f, 190.0f};
constexpr Vec2 k_CounterSize{360.0f, 104.0f};
constexpr float k_DotSize = 18.0f;

constexpr float k_Margin = 12.0f;
// Four columns end at 12 + 4 * 245 + 3 * 12 = 1028 of the 1080 reference units. The upper row ends
// at 96 + 72 = 168, only 22 below the counter's card, so a taller cell or a wider gap can run into
// it.
constexpr Vec2 k_CellSize{245.0f, 72.0f};
constexpr float k_Gap = 12.0f;
constexpr int k_Columns = 4;

// Built switched off and switched on once wired: the game loop makes the overlays while the scene
// is running, where a component wakes the moment it is added.
engine::GameObject& overlayCanvas(engine::Scene& i_Scene, const std::string& i_Name) {
    engine::GameObject& object = prefab::node(i_Scene, i_Name, nullptr);
    object.setActive(false);
    object.addComponent<engine::Canvas>().setSortingOrder(k_DebugOverlaysSortingOrder);
    object.addComponent<engine::CanvasScaler>();
    return object;
}

// Where cell `i_Index` of the two rows sits, from the bottom-left corner of the screen.
Vec2 cellPlace(int i_Index) {
    // Valid for indices 0 to 7. Index 0 lands at (12, 96); index 5 is row 1, column 1, at (269,
    // 12). Index 8 would give row 2 and y = -72, below the screen edge.
    const int row = i_Index / k_Columns; // 0 is the upper row
    const int column = i_Index % k_Columns;
    return {k_Margin + column * (k_CellSize.x + k_Gap), k_Margin + (1 - row) * (k_CellSize.y + k_Gap)};
}

// Builds one tappable cell. `o_Label` may be null; only the toggle asks for its text back, because
// its component keeps a reference to it.
engine::Button& cellButton(engine::Scene& i_Scene, engine::GameObject& i_Parent, const std::string& i_Name,
                           int i_Index, const std::string& i_Text, engine::Color i_Color,
                           engine::Text** o_Label) {
    engine::GameObject& object = prefab::node(i_Scene, i_Name, &i_Parent);
    prefab::place(object, k_BottomLeft, cellPlace(i_Index), k_CellSize);
    engine::UiImage& image = prefab::roundedImage(object, k_CellSize, 20.0f, i_Color);
    image.setRaycastTarget(true);
    engine::Button& button = object.addComponent<engine::Button>();
    button.setTargetGraphic(&image);
    engine::GameObject& label = prefab::node(i_Scene, "Label", &object);
    prefab::fill(label);
    engine::Text& text = prefab::label(label, i_Text, 28.0f, palette::White, true);
    text.setWrap(false);
    if (o_Label) *o_Label = &text;
    return button;
}

} // namespace

engine::GameObject& buildFpsCounter(engine::Scene& i_Scene) {
    engine::GameObject& root = overlayCanvas(i_Scene, "FPSCounter");
    engine::GameObject& card = prefab::node(i_Scene, "Card", &root);
    prefab::place(card, k_BottomLeft, k_CounterPlace, k_CounterSize);
    prefab::roundedImage(card, k_CounterSize, 22.0f, k_Card);

    engine::GameObject& dot = prefab::node(i_Scene, "Health", &card);
    prefab::place(dot, k_Left, Vec2(20.0f, 20.0f), Vec2(k_DotSize));
    engine::UiImage& health = prefab::roundedImage(dot, Vec2(k_DotSize), k_DotSize * 0.5f, palette::White);

    engine::GameObject& label = prefab::node(i_Scene, "Label", &card);
    // The text starts at 50, past the dot's right edge at 20 + 18 = 38. Taking 62 off the width
    // leaves 298, which keeps 12 units free on the right.
    prefab::place(label, k_Left, Vec2(50.0f, 0.0f), k_CounterSize - Vec2(62.0f, 16.0f));
    engine::Text& text =
        prefab::label(label, "", 27.0f, palette::White, false, engine::TextAnchor::MiddleLeft);
    text.setWrap(false);

    QuarrixSDKSlim::FpsCounter& counter = root.addComponent<QuarrixSDKSlim::FpsCounter>();
    counter.Label = text;
    counter.Indicator = engine::Ref<engine::Graphic>(&health);
    root.setActive(true);
    return root;
}

engine::GameObject& buildGameLoopButtons(engine::Scene& i_Scene) {
    engine::GameObject& root = overlayCanvas(i_Scene, "GameLoopButtons");
    engine::GameObject& panel = prefab::node(i_Scene, "Buttons", &root);
    // The panel spans the whole canvas, so its cells measure from the same corner as the toggle,
    // which sits directly under the root.
    prefab::fill(panel);
    GameLoopButtons& buttons = root.addComponent<GameLoopButtons>();
    // Matched by index with k_Labels. A colour too many fails to compile, but a missing one is
    // filled in silently, so extend both together.
    const engine::Color colors[GameLoopButtons::k_OperationCount] = {
        palette::Go,   palette::Accent, palette::Stop, palette::Link,
        palette::Link, palette::Muted,  palette::Muted};
    for (std::size_t i = 0; i < GameLoopButtons::k_OperationCount; ++i)
        buttons.Buttons[i] = cellButton(i_Scene, panel, "Button" + std::to_string(i), int(i),
                                        GameLoopButtons::k_Labels[i], colors[i], nullptr);
    buttons.ButtonsPanel = panel;
    // The eighth cell: it stays when the others fold away.
    engine::Text* toggleLabel = nullptr;
    // Parented to the root and not to the panel, so hiding the panel leaves it on screen. Index 7
    // puts it at the right end of the lower row, at (783, 12).
    buttons.ToggleButton = cellButton(i_Scene, root, "Toggle", int(GameLoopButtons::k_OperationCount),
                                      GameLoopButtons::k_HideLabel, k_Card, &toggleLabel);
    buttons.ToggleLabel = toggleLabel;
    root.setActive(true);
    return root;
}

// Stores the functions without calling them.
void SetDebugOverlayTemplates(GameConfig& io_Config) {
    io_Config.Debug.FPSCounterTemplate = buildFpsCounter;
    io_Config.Debug.GameLoopButtonsTemplate = buildGameLoopButtons;
}

} // namespace glidepath
