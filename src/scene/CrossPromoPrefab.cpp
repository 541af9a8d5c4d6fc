#include "scene/CrossPromoPrefab.h"

#include <string>
#include <vector>

#include "ads/CrossPromoVid.h"
#include "ads/VideoAdPlayer.h"
#include "core/config/GameSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/runtime/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/IconLibrary.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/video/VideoPlayer.h"
#include "ui/prefabs/PrefabWidgets.h"

namespace glidepath {

namespace {

using engine::Vec2;
namespace palette = prefab::palette;

// The promoted app and its lines; one is picked each time the window shows.
constexpr const char* k_PromotedAndroidAppID = "com.glidepath.balloonrush";
constexpr const char* k_PromotedIOSAppID = "6475012893";
const std::vector<std::string> k_PromoTexts = {
    "Pop every balloon in the sky!",
    "Race the wind in Balloon Rush",
    "Can you reach the clouds?",
};

// Reference units (1080x1920). Anchored to the left edge, so its mirrored place is off screen to
// the left, the panel rests centred across the portrait screen a little above the middle: below
// the title, above the tap-to-start hint.
constexpr Vec2 k_PanelSize{960.0f, 420.0f};
constexpr Vec2 k_PanelPlace{540.0f, 70.0f};
constexpr float k_PanelRadius = 48.0f;
constexpr float k_ShadowDrop = 14.0f;
constexpr float k_Margin = 30.0f;
constexpr Vec2 k_VideoSize{480.0f, 360.0f}; // the clip's 4:3
constexpr float k_ColumnX = k_Margin + k_VideoSize.x + k_Margin;
constexpr float k_ColumnWidth = k_PanelSize.x - k_ColumnX - k_Margin;
constexpr Vec2 k_PlaySize{330.0f, 112.0f};
constexpr float k_CloseSize = 84.0f;

engine::GameObject& placed(engine::Scene& i_Scene, const std::string& i_Name, engine::GameObject& i_Parent,
                           Vec2 i_Anchor, Vec2 i_Position, Vec2 i_Size) {
    engine::GameObject& object = prefab::node(i_Scene, i_Name, &i_Parent);
    prefab::place(object, i_Anchor, i_Position, i_Size);
    return object;
}

// The frame shows a faint play sign until the clip arrives; the clip's screen, hidden until then,
// is the first child of the object that fetches it.
engine::Ref<engine::VideoPlayer> buildVideo(engine::Scene& i_Scene, engine::GameObject& i_Panel) {
    engine::GameObject& frame =
        placed(i_Scene, "VideoFrame", i_Panel, Vec2(0.0f, 0.5f), Vec2(k_Margin, 0.0f), k_VideoSize);
    prefab::roundedImage(frame, k_VideoSize, 28.0f, palette::Ink);
    engine::GameObject& waiting = placed(i_Scene, "Waiting", frame, Vec2(0.5f), Vec2(0.0f), Vec2(120.0f));
    prefab::iconImage(waiting, engine::Icon::Play, engine::Color(1.0f, 1.0f, 1.0f, 0.35f));

    engine::GameObject& fetcher = prefab::node(i_Scene, "VideoAd", &frame);
    prefab::fill(fetcher);
    QuarrixSDKSlim::VideoAdPlayer& ad = fetcher.addComponent<QuarrixSDKSlim::VideoAdPlayer>();
    QuarrixSDKSlim::CrossPromoEditor settings;
    if (const QuarrixSDKSlim::GameSettings* loaded = QuarrixSDKSlim::GameSettings::Instance())
        settings = loaded->CrossPromo;
    ad.VideoAdUrlBase64 = settings.VideoAdUrlBase64;
    ad.MaxDownloadBytes = static_cast<std::size_t>(settings.MaxDownloadBytes);
    ad.TimeoutSeconds = settings.TimeoutSeconds;

    engine::GameObject& screen = prefab::node(i_Scene, "Screen", &fetcher);
    // Inside the frame's rounded corners.
    engine::RectTransform::of(screen).stretch(Vec2(12.0f), Vec2(12.0f));
    screen.addComponent<engine::RawImage>();
    engine::VideoPlayer& player = screen.addComponent<engine::VideoPlayer>();
    player.setLooping(true);
    // Shown again after a hide, the clip starts over by itself.
    player.setPlayOnAwake(true);
    screen.addComponent<engine::Button>();
    screen.setActive(false);
    ad.VideoPlayer = player;
    return player;
}

engine::Ref<engine::Text> buildTexts(engine::Scene& i_Scene, engine::GameObject& i_Panel) {
    engine::GameObject& caption = placed(i_Scene, "Caption", i_Panel, Vec2(0.0f, 1.0f),
                                         Vec2(k_ColumnX, -40.0f), Vec2(k_ColumnWidth - k_CloseSize, 56.0f));
    prefab::label(caption, "NEW GAME", 36.0f, palette::AccentInk, true, engine::TextAnchor::MiddleLeft);
    engine::GameObject& line = placed(i_Scene, "Promotext", i_Panel, Vec2(0.0f, 0.5f), Vec2(k_ColumnX, 28.0f),
                                      Vec2(k_ColumnWidth, 150.0f));
    engine::Text& text =
        prefab::label(line, k_PromoTexts.front(), 46.0f, palette::Ink, true, engine::TextAnchor::MiddleLeft);
    text.setBestFit(true, 32.0f);
    return text;
}

engine::Ref<engine::Button> buildPlayButton(engine::Scene& i_Scene, engine::GameObject& i_Panel) {
    engine::GameObject& play =
        placed(i_Scene, "PlayButton", i_Panel, Vec2(0.0f, 0.0f), Vec2(k_ColumnX, 40.0f), k_PlaySize);
    prefab::roundedImage(play, k_PlaySize, k_PlaySize.y * 0.5f, palette::Go).setRaycastTarget(true);
    engine::GameObject& icon =
        placed(i_Scene, "Icon", play, Vec2(0.0f, 0.5f), Vec2(40.0f, 0.0f), Vec2(60.0f));
    prefab::iconImage(icon, engine::Icon::Play, palette::White);
    engine::GameObject& label =
        placed(i_Scene, "Label", play, Vec2(1.0f, 0.5f), Vec2(-40.0f, -2.0f), Vec2(200.0f, 90.0f));
    prefab::label(label, "PLAY", 54.0f, palette::White, true, engine::TextAnchor::MiddleRight);
    return play.addComponent<engine::Button>();
}

engine::Ref<engine::Button> buildCloseButton(engine::Scene& i_Scene, engine::GameObject& i_Panel) {
    engine::GameObject& close =
        placed(i_Scene, "CloseButton", i_Panel, Vec2(1.0f, 1.0f), Vec2(-22.0f, -22.0f), Vec2(k_CloseSize));
    prefab::roundedImage(close, Vec2(k_CloseSize), k_CloseSize * 0.5f, palette::Card).setRaycastTarget(true);
    engine::GameObject& icon = placed(i_Scene, "Icon", close, Vec2(0.5f), Vec2(0.0f), Vec2(44.0f));
    prefab::iconImage(icon, engine::Icon::Close, palette::Muted);
    return close.addComponent<engine::Button>();
}

} // namespace

void buildCrossPromo(engine::Scene& i_Scene, engine::GameObject& i_Menus) {
    engine::Transform* screens = i_Menus.transform().find("MenuScreens");
    engine::GameObject& root = screens ? screens->gameObject() : i_Menus;

    engine::GameObject& window = prefab::node(i_Scene, "CrossPromoVid", &root);
    prefab::fill(window);
    // Added before the clip's fetcher below it, so a first run hides the window before the
    // fetcher's first frame and nothing is fetched for a window nobody sees.
    QuarrixSDKSlim::CrossPromoVid& promo = window.addComponent<QuarrixSDKSlim::CrossPromoVid>();
    if (screens) {
        engine::Transform* welcome = screens->find("Screen_Welcome");
        window.transform().setSiblingIndex(welcome ? welcome->siblingIndex() + 1 : 0);
    }

    // The panel slides as one: its shadow and card ride inside it.
    engine::GameObject& panel = prefab::node(i_Scene, "Panel", &window);
    engine::RectTransform& rect = engine::RectTransform::of(panel);
    rect.setAnchors(Vec2(0.0f, 0.5f), Vec2(0.0f, 0.5f));
    rect.setPivot(Vec2(0.5f));
    rect.setAnchoredPosition(k_PanelPlace);
    rect.setSizeDelta(k_PanelSize);
    engine::GameObject& shadow =
        placed(i_Scene, "Shadow", panel, Vec2(0.5f), Vec2(0.0f, -k_ShadowDrop), k_PanelSize);
    prefab::roundedImage(shadow, k_PanelSize, k_PanelRadius, palette::Shadow);
    engine::GameObject& card = placed(i_Scene, "Card", panel, Vec2(0.5f), Vec2(0.0f), k_PanelSize);
    // The card takes the taps that miss its buttons, so they never start the level behind it.
    prefab::roundedImage(card, k_PanelSize, k_PanelRadius, palette::Panel).setRaycastTarget(true);

    promo.m_Parent = rect;
    promo.m_VideoPlayer = buildVideo(i_Scene, card);
    promo.m_Promotext = buildTexts(i_Scene, card);
    promo.m_PlayBtn = buildPlayButton(i_Scene, card);
    promo.m_CloseBtn = buildCloseButton(i_Scene, card);
    promo.m_PromoTexts = k_PromoTexts;
    QuarrixSDKSlim::AdConfiguration app;
    app.Android = true;
    app.AndroidAppID = k_PromotedAndroidAppID;
    app.IOS = true;
    app.IOSAppID = k_PromotedIOSAppID;
    promo.m_AdConfigs = {app};
}

void addCrossPromoSummary(nlohmann::json& io_Summary) {
    engine::Scene* scene = engine::SceneManager::activeScene();
    QuarrixSDKSlim::CrossPromoVid* promo =
        scene ? scene->findObjectOfType<QuarrixSDKSlim::CrossPromoVid>(true) : nullptr;
    QuarrixSDKSlim::VideoAdPlayer* ad =
        scene ? scene->findObjectOfType<QuarrixSDKSlim::VideoAdPlayer>(true) : nullptr;
    io_Summary["crossPromoVisible"] =
        promo ? nlohmann::json(promo->gameObject().activeInHierarchy()) : nullptr;
    io_Summary["promoVideo"] = ad ? nlohmann::json(QuarrixSDKSlim::ToString(ad->State())) : nullptr;
    const engine::VideoPlayer* player = ad ? ad->VideoPlayer.get() : nullptr;
    io_Summary["promoVideoFrames"] = ad ? nlohmann::json(player ? player->framesShown() : 0) : nullptr;
}

} // namespace glidepath
