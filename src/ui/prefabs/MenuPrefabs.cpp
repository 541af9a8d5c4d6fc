/*
 * Builds the game scene's menus as one object tree: a manager object, an overlay canvas, and below
 * it a root stretched over the canvas that holds the screens. Control passes to the components
 * afterwards, so the order of creation here matters.
 */
#include "ui/prefabs/MenuPrefabs.h"

#include "core/eExecutionOrder.h"
#include "engine/core/ExecutionOrder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiSystem.h"
#include "ui/menus/MenuManager.h"
#include "ui/menus/MenuScreensRefs.h"
#include "ui/prefabs/PrefabWidgets.h"
#include "ui/prefabs/ResultScreenPrefabs.h"
#include "ui/prefabs/ScreenPrefabs.h"

namespace glidepath {

void RegisterMenuExecutionOrder() {
    using Order = QuarrixSDKSlim::eExecutionOrder;
    engine::ExecutionOrder::set<MenuManager>(Order::MenuManager);
    engine::ExecutionOrder::set<QuarrixSDKSlim::MenuManagerV1::MenuScreensRefs>(Order::MenuScreenRef);
}

engine::GameObject& buildMenus(engine::Scene& i_Scene, engine::GameObject* i_ManagersParent) {
    // Layout after every frame and the pointer routed to the canvases.
    engine::UiSystem::of(i_Scene);
    // Created ahead of the screens root, because MenuScreensRefs::awake stores itself in
    // MenuManager::Instance().
    i_Scene.createObject("MenuManager", i_ManagersParent).addComponent<MenuManager>();

    engine::GameObject& canvasObject = prefab::node(i_Scene, "Menus", nullptr);
    engine::Canvas& canvas = canvasObject.addComponent<engine::Canvas>();
    canvas.setSortingOrder(k_MenusSortingOrder);
    canvasObject.addComponent<engine::CanvasScaler>();

    engine::GameObject& root = prefab::node(i_Scene, "MenuScreens", &canvasObject);
    prefab::fill(root);
    // Siblings draw in the order they are built, so a later screen covers an earlier one when both
    // are showing: settings lie over the welcome screen, and the GDPR screen lies over both.
    buildWelcomeScreen(i_Scene, root);
    buildLevelCompletedScreen(i_Scene, root);
    buildLevelFailedScreen(i_Scene, root);
    buildLevelFailedwithReviveScreen(i_Scene, root);
    buildSettingsScreen(i_Scene, root);
    buildGDPRScreen(i_Scene, root);
    // Added last: it registers the screens below it when it wakes.
    root.addComponent<QuarrixSDKSlim::MenuManagerV1::MenuScreensRefs>();
    return canvasObject;
}

} // namespace glidepath
