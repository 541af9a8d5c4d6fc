/*
 * Builds the advertising objects of the game scene and reports their state for a run summary.
 * buildAds creates the AdsManager first, hangs the mediation objects beneath it, then hands it the
 * countdown overlay's component and binds the development keys if there is a ShortcutsManager to
 * take them. addAdsSummary shares nothing with the build but the singletons: it asks whether each
 * one exists before reading it, so it also works where no game scene is loaded.
 */
#include "scene/AdsScene.h"

#include "ads/AdsInterstitialPreview.h"
#include "ads/AdsManager.h"
#include "ads/MAXBanner.h"
#include "ads/MAXInterstitial.h"
#include "ads/MAXMediation.h"
#include "ads/MAXRewardVideo.h"
#include "devtools/ShortcutsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "storage/StorageManager.h"
#include "ui/menus/MenuManager.h"
#include "ui/prefabs/PrefabWidgets.h"

namespace glidepath {

namespace {

// Remote settings never arrive in this game, so the network starts after this wait.
constexpr int k_RemoteConfigTimeoutSeconds = 3;

// The countdown overlay: a dimmed "Root" over the whole screen with the "Count" in its middle.
engine::GameObject& buildInterstitialPreview(engine::Scene& i_Scene) {
    engine::GameObject& canvasObject = prefab::node(i_Scene, "AdsInterstitialPreview", nullptr);
    canvasObject.addComponent<engine::Canvas>().setSortingOrder(k_AdsPreviewSortingOrder);
    canvasObject.addComponent<engine::CanvasScaler>();
    engine::GameObject& root = prefab::node(i_Scene, "Root", &canvasObject);
    prefab::fill(root);
    prefab::flatImage(root, prefab::palette::Dim, true);
    engine::GameObject& caption = prefab::node(i_Scene, "Caption", &root);
    prefab::place(caption, engine::Vec2(0.5f, 0.5f), engine::Vec2(0.0f, 260.0f),
                  engine::Vec2(900.0f, 120.0f));
    prefab::label(caption, "Ad starting in", 64.0f, prefab::palette::White, true);
    engine::GameObject& count = prefab::node(i_Scene, "Count", &root);
    prefab::place(count, engine::Vec2(0.5f, 0.5f), engine::Vec2(0.0f, 0.0f), engine::Vec2(400.0f, 400.0f));
    prefab::label(count, "3", 300.0f, prefab::palette::White, true);
    // Only Root is switched off. The canvas object above it stays active, along with the
    // AdsInterstitialPreview that is added to it next.
    root.setActive(false);
    canvasObject.addComponent<QuarrixSDKSlim::AdsInterstitialPreview>();
    return canvasObject;
}

// The MAX adapter: the network with its three format parts on child objects.
void buildMediation(engine::Scene& i_Scene, engine::GameObject& i_AdsObject) {
    engine::GameObject& network = i_Scene.createObject("MAXMediation", &i_AdsObject);
    network.addComponent<QuarrixSDKSlim::MAXMediation>();
    i_Scene.createObject("MAXBanner", &network).addComponent<QuarrixSDKSlim::MAXBanner>();
    i_Scene.createObject("MAXInterstitial", &network).addComponent<QuarrixSDKSlim::MAXInterstitial>();
    i_Scene.createObject("MAXRewardVideo", &network).addComponent<QuarrixSDKSlim::MAXRewardVideo>();
}

void bindDevelopmentKeys(ShortcutsManager& i_Shortcuts, AdsManager& i_Ads) {
    // The shortcuts keep these lambdas after this function returns, so they capture a Ref and test
    // it at each key press; with an empty Ref the key does nothing.
    engine::Ref<AdsManager> ads(i_Ads);
    i_Shortcuts.SetShortcut("Show Reward Video", "R", [ads] {
        if (ads) ads->ShowRewardVideo_Debug();
    });
    i_Shortcuts.SetShortcut("Show Interstitial", "I", [ads] {
        if (ads) ads->InvokeInterstitialShown();
    });
}

} // namespace

void buildAds(engine::Scene& i_Scene, engine::GameObject& i_Managers) {
    engine::GameObject& adsObject = i_Scene.createObject("AdsManager", &i_Managers);
    AdsManager& ads = adsObject.addComponent<AdsManager>();
    ads.RemoteConfigTimeoutSeconds = k_RemoteConfigTimeoutSeconds;
    buildMediation(i_Scene, adsObject);
    // The component is taken from the canvas object, which is what buildInterstitialPreview
    // returns, not from the hidden Root.
    ads.AdsInterstitialPreview =
        buildInterstitialPreview(i_Scene).getComponent<QuarrixSDKSlim::AdsInterstitialPreview>();
    // The shortcuts manager is optional: without one under i_Managers the ads are built all the
    // same and no key is bound.
    if (ShortcutsManager* shortcuts = i_Managers.getComponentInChildren<ShortcutsManager>(true))
        bindDevelopmentKeys(*shortcuts, ads);
}

void addAdsSummary(nlohmann::json& io_Summary) {
    if (AdsManager::IsInstanceNull()) {
        io_Summary["ads"] = nullptr;
    } else {
        const AdsManager& ads = AdsManager::Instance();
        // The brace list becomes a JSON object because each element is a pair led by a string. A
        // coolDown of 0 can mean that the counter stands at zero or that there is no
        // StorageManager.
        io_Summary["ads"] = {
            {"init", ads.IsInit},
            {"bannerShown", ads.IsBannerShown()},
            {"interstitialReady", ads.IsInterstitialLoaded()},
            {"rewardedReady", ads.IsRewardVideoLoaded()},
            {"coolDown",
             StorageManager::IsInstanceNull() ? 0 : StorageManager::Instance().InterstitialCoolDownCounter},
        };
    }
    // A default-built json is null, so the key is written either way. Both branches are spelled as
    // json because the conditional operator needs one common type.
    io_Summary["openScreens"] = MenuManager::IsInstanceNull()
                                    ? nlohmann::json()
                                    : nlohmann::json(MenuManager::Instance().OpenedScreens);
}

} // namespace glidepath
