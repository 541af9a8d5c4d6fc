/*
 * Builds the parts of the HUD that show coins being earned: counters, senders that icons fly out
 * of, the CollectableManager and the templates for pooled icons and messages. Counter and sender
 * each exist in a general and a legacy form; both forms are always built, and IsUseCollectables
 * only decides which counter is visible. buildCoinCounters has to run before
 * buildCollectableManager, which searches the HUD and throws if a configured collectable type has
 * no counter there. addCollectablePools stands apart from the HUD and only registers templates
 * with the PoolManager.
 */
#include "scene/CollectablesPrefab.h"

#include <memory>
#include <string>

#include "core/config/CollectableType.h"
#include "core/utils/PoolManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/json/Json.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/IconLibrary.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "storage/collectables/CoinContainer.h"
#include "storage/collectables/CoinSender.h"
#include "storage/collectables/CollectableEarnMessage.h"
#include "storage/collectables/CollectableManager.h"
#include "storage/collectables/CollectableSettings.h"
#include "storage/collectables/CollectableUI.h"
#include "storage/collectables/CollectableUpdater.h"
#include "storage/collectables/EarnObjectUI.h"
#include "storage/collectables/FaceCamera.h"
#include "storage/collectables/UniversalCollectableSender.h"
#include "ui/hud/HUDManager.h"
#include "ui/prefabs/PrefabWidgets.h"
#include "world/Scaler.h"

namespace glidepath {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
namespace palette = prefab::palette;
using QuarrixSDKSlim::ePoolType;

constexpr Vec2 k_Centre{0.5f, 0.5f};
constexpr Vec2 k_TopLeft{0.0f, 1.0f};
constexpr Vec2 k_Left{0.0f, 0.5f};
constexpr Vec2 k_BottomLeft{0.0f, 0.0f};
constexpr Color k_Card{1.0f, 1.0f, 1.0f, 0.93f};
constexpr float k_ShadowDrop = 10.0f;
constexpr Vec2 k_Pill{270.0f, 100.0f};
constexpr float k_CounterCoin = 78.0f;
// The size an icon has as it leaves a sender; it then grows and shrinks as its settings say.
constexpr float k_SenderSize = 64.0f;
// Starting quantities handed to the pools, one for each template.
constexpr int k_IconPoolSize = 24;
constexpr int k_CoinPoolSize = 12;
constexpr int k_MessagePoolSize = 2;
// The counter's pop: up by a quarter and back, quick enough for coins landing 0.05 s apart.
constexpr float k_PopScale = 1.28f;
constexpr float k_PopHalf = 0.09f;
const char* const k_TemplatesName = "Collectable Templates";
const Color k_Gold{1.0f, 0.80f, 0.22f, 1.0f};

GameObject& placed(engine::Scene& i_Scene, const std::string& i_Name, GameObject& i_Parent, Vec2 i_Anchor,
                   Vec2 i_Position, Vec2 i_Size) {
    GameObject& object = prefab::node(i_Scene, i_Name, &i_Parent);
    prefab::place(object, i_Anchor, i_Position, i_Size);
    return object;
}

// A rounded card with its drop shadow, as the HUD's other cards.
GameObject& pill(engine::Scene& i_Scene, const std::string& i_Name, GameObject& i_Parent) {
    // Measured from the top left corner with y pointing up: 40 to the right and 60 down. The
    // shadow goes 10 lower, to -70. The place is fixed, so every pill built here lands on the same
    // spot.
    const Vec2 at(40.0f, -60.0f);
    // The shadow is a sibling of the card, not its child, and is made first so that the card
    // covers it. buildCoinCounters finds it again by the " Shadow" ending, so the two spellings
    // must change together.
    GameObject& shadow =
        placed(i_Scene, i_Name + " Shadow", i_Parent, k_TopLeft, at + Vec2(0.0f, -k_ShadowDrop), k_Pill);
    // A corner radius of half the height, here 50, makes the ends full half circles.
    prefab::roundedImage(shadow, k_Pill, k_Pill.y * 0.5f, palette::Shadow);
    GameObject& card = placed(i_Scene, i_Name, i_Parent, k_TopLeft, at, k_Pill);
    prefab::roundedImage(card, k_Pill, k_Pill.y * 0.5f, k_Card);
    return card;
}

void addPop(GameObject& i_Icon) {
    Scaler& pop = i_Icon.addComponent<Scaler>();
    pop.SetInitialScaleStart = true;
    pop.InitialScale = Vec3(1.0f);
    pop.FinalScale = Vec3(k_PopScale, k_PopScale, 1.0f);
    pop.Duration = k_PopHalf;
    pop.Ease = engine::Ease::OutQuad;
    // Two yoyo loops are one leg up to k_PopScale and one leg back, 0.18 s together. An odd count
    // would leave the icon enlarged.
    pop.LoopCount = 2;
    pop.LoopType = engine::LoopType::Yoyo;
}

// The pill with its icon (pops about its middle), number and move target (the icon's middle).
GameObject& counter(engine::Scene& i_Scene, GameObject& i_Root, const std::string& i_Name, const char* i_Icon,
                    const char* i_Text, const char* i_Target) {
    GameObject& card = pill(i_Scene, i_Name, i_Root);
    // The middle of the icon: a margin of 14 plus half of 78 gives 53. The icon then ends at 14 +
    // 78 = 92, which leaves 16 before the number starts at 108.
    const Vec2 iconAt(14.0f + k_CounterCoin * 0.5f, 0.0f);
    GameObject& icon = placed(i_Scene, i_Icon, card, k_Left, iconAt, Vec2(k_CounterCoin));
    // The pivot moves to the middle so that the pop grows evenly to all sides. The position is set
    // again afterwards because it is measured to the pivot: 53 now means the icon's middle, not
    // its left edge.
    engine::RectTransform::of(icon).setPivot(k_Centre);
    engine::RectTransform::of(icon).setAnchoredPosition(iconAt);
    prefab::iconImage(icon, engine::Icon::Coin, palette::White);
    addPop(icon);
    // The target is a separate child of the card, not of the icon, so the pop's scaling does not
    // reach it and flying coins keep a steady place to aim for.
    GameObject& target = placed(i_Scene, i_Target, card, k_Left, iconAt, Vec2(k_CounterCoin));
    engine::RectTransform::of(target).setPivot(k_Centre);
    engine::RectTransform::of(target).setAnchoredPosition(iconAt);
    GameObject& text = placed(i_Scene, i_Text, card, k_Left, Vec2(108.0f, -2.0f), Vec2(150.0f, 90.0f));
    engine::Text& label = prefab::label(text, "0", 54.0f, palette::Ink, true, engine::TextAnchor::MiddleLeft);
    // The box ends at 108 + 150 = 258 of the pill's 270. Without wrapping, a long number stays on
    // one line instead of breaking into a second.
    label.setWrap(false);
    return card;
}

GameObject& templates(engine::Scene& i_Scene) {
    // The roots are walked by hand because a scene search sees active objects only, and this one
    // is kept inactive. A second call thus gets the existing root back.
    for (engine::Transform* root : i_Scene.roots())
        if (root->gameObject().name() == k_TemplatesName) return root->gameObject();
    GameObject& root = i_Scene.createObject(k_TemplatesName);
    // Switched off before anything is put under it, so the templates beneath are never active in
    // the scene themselves.
    root.setActive(false);
    return root;
}

GameObject& iconTemplate(engine::Scene& i_Scene, GameObject& i_Parent) {
    GameObject& icon = placed(i_Scene, "CollectableUI", i_Parent, k_Centre, Vec2(0.0f), Vec2(k_SenderSize));
    // Icons fly over the HUD, so they must not catch touches meant for what lies under them.
    prefab::iconImage(icon, engine::Icon::Coin, palette::White).setRaycastTarget(false);
    // Called once the image is on the object, so that the references can be taken from a complete
    // template.
    icon.addComponent<QuarrixSDKSlim::CollectableUI>().SetRefs();
    return icon;
}

GameObject& coinTemplate(engine::Scene& i_Scene, GameObject& i_Parent) {
    GameObject& coin = placed(i_Scene, "CoinUI", i_Parent, k_Centre, Vec2(0.0f), Vec2(k_SenderSize));
    prefab::iconImage(coin, engine::Icon::Coin, palette::White).setRaycastTarget(false);
    coin.addComponent<QuarrixSDKSlim::EarnCoinUI>();
    return coin;
}

// A world-space "+25" with the coin beside it and a puff of gold sparks, turned to the camera.
GameObject& messageTemplate(engine::Scene& i_Scene, GameObject& i_Parent) {
    GameObject& message = i_Scene.createObject("CollectableEarnMessage", &i_Parent);
    message.addComponent<QuarrixSDKSlim::FaceCamera>();
    GameObject& group = prefab::node(i_Scene, "Canvas Group", &message);
    // Sizes in this template are in world units, which is why they are so small beside the HUD's:
    // the panel is 2.4 by 0.8 and its text 0.5 high.
    prefab::place(group, k_Centre, Vec2(0.0f), Vec2(2.4f, 0.8f));
    group.addComponent<engine::CanvasGroup>();
    GameObject& panel = placed(i_Scene, QuarrixSDKSlim::CollectableEarnMessage::k_PanelChild, group, k_Centre,
                               Vec2(0.0f), Vec2(2.4f, 0.8f));
    prefab::roundedImage(panel, Vec2(2.4f, 0.8f), 0.4f, Color(0.0f, 0.0f, 0.0f, 0.5f));
    // Offsets from the panel's middle, whose half width is 1.2. The icon's left edge is at -0.75 -
    // 0.3 = -1.05 and the text's right edge at 0.3 + 0.8 = 1.1, so both stay inside.
    GameObject& icon = placed(i_Scene, QuarrixSDKSlim::CollectableEarnMessage::k_IconChild, group, k_Centre,
                              Vec2(-0.75f, 0.0f), Vec2(0.6f));
    prefab::iconImage(icon, engine::Icon::Coin, palette::White);
    GameObject& text = placed(i_Scene, QuarrixSDKSlim::CollectableEarnMessage::k_TextChild, group, k_Centre,
                              Vec2(0.3f, 0.0f), Vec2(1.6f, 0.7f));
    engine::Text& label = prefab::label(text, "+{0}", 0.5f, k_Gold, true);
    label.setOutline(palette::Ink, 0.05f);
    GameObject& sparks =
        i_Scene.createObject(QuarrixSDKSlim::CollectableEarnMessage::k_ParticlesChild, &message);
    engine::ParticleSystem& particles = sparks.addComponent<engine::ParticleSystem>();
    // With looping, play on awake and emission all off, the system gives off nothing by itself;
    // the sparks have to be asked for when the message is shown.
    particles.looping = false;
    particles.playOnAwake = false;
    particles.emissionEnabled = false;
    particles.gravityModifier = 0.6f;
    particles.startColour = engine::ColourRange(k_Gold, Color(1.0f, 0.95f, 0.6f, 1.0f));
    particles.material = std::make_shared<engine::Material>();
    particles.material->colour = k_Gold;
    particles.material->emission = Vec3(0.6f, 0.45f, 0.1f);
    QuarrixSDKSlim::CollectableEarnMessage& earn =
        message.addComponent<QuarrixSDKSlim::CollectableEarnMessage>();
    // Runs last, after the panel, icon, text and particles exist. Those four are named by the
    // constants of CollectableEarnMessage, so a child renamed there is renamed here as well.
    earn.SetRefs();
    return message;
}

// Records what the pool is to be made from and makes no copies here. A definition already stored
// for the same type is replaced.
void addPool(PoolManager& i_Pools, ePoolType i_Type, GameObject& i_Template, int i_Quantity) {
    QuarrixSDKSlim::PoolConfig config;
    config.Template = i_Template;
    config.InitialQuantity = i_Quantity;
    i_Pools.PoolItemsDefinition[i_Type] = config;
}

} // namespace

void buildCoinCounters(engine::Scene& i_Scene, GameObject& i_HudRoot, HUDManager& o_Hud) {
    const bool useCollectables = QuarrixSDKSlim::CollectableHUDVars().IsUseCollectables;
    GameObject& coins =
        counter(i_Scene, i_HudRoot, "Coins", QuarrixSDKSlim::CollectableContainer::k_IconChild,
                QuarrixSDKSlim::CollectableContainer::k_TextChild,
                QuarrixSDKSlim::CollectableContainer::k_MoveTargetChild);
    auto& updater = coins.addComponent<QuarrixSDKSlim::CollectableUpdater>();
    // The type is set before SetRefs, so the updater already knows which collectable it counts
    // when it gathers its references.
    updater.m_CollectableType = QuarrixSDKSlim::eCollectableType::Coin;
    updater.SetRefs();

    GameObject& legacy = counter(
        i_Scene, i_HudRoot, "Legacy Coins", QuarrixSDKSlim::CoinContainer::k_CoinIconChild,
        QuarrixSDKSlim::CoinContainer::k_CoinTextChild, QuarrixSDKSlim::CoinContainer::k_CoinMoveTargetChild);
    auto& coinUpdater = legacy.addComponent<QuarrixSDKSlim::CoinUpdater>();
    coinUpdater.SetRefs();
    // The HUD is handed only the legacy updater. The general counter is reached through the
    // CollectableManager's search of the HUD.
    o_Hud.m_CoinUpdater = coinUpdater;

    // One pill shows in the corner: the counter of the balance the game keeps. The other stays
    // live but clear, so every counter follows the balance and the senders still find it.
    GameObject& hidden = useCollectables ? legacy : coins;
    // Both pills lie on the same spot, so one has to be invisible. With collectables in use that
    // is the legacy one, otherwise the general one.
    hidden.addComponent<engine::CanvasGroup>().setAlpha(0.0f);
    // The shadow is outside the card, so the card's CanvasGroup does not fade it. Nothing else
    // needs it, so it can simply be switched off.
    if (GameObject* shadow = i_HudRoot.findChild(hidden.name() + " Shadow")) shadow->setActive(false);
}

void buildCoinSenders(engine::Scene& i_Scene, GameObject& i_HudRoot, HUDManager& o_Hud) {
    GameObject& universal =
        placed(i_Scene, "Collectable Sender", i_HudRoot, k_BottomLeft, Vec2(0.0f), Vec2(k_SenderSize));
    // With the pivot in the middle, the sender's position is the middle of the icon that leaves
    // it, not a corner.
    engine::RectTransform::of(universal).setPivot(k_Centre);
    universal.addComponent<QuarrixSDKSlim::UniversalCollectableSender>();

    GameObject& legacy =
        placed(i_Scene, "Coin Sender", i_HudRoot, k_BottomLeft, Vec2(0.0f), Vec2(k_SenderSize));
    engine::RectTransform::of(legacy).setPivot(k_Centre);
    GameObject& icon = placed(i_Scene, QuarrixSDKSlim::CoinSender::k_CoinIconChild, legacy, k_Centre,
                              Vec2(0.0f), Vec2(k_SenderSize));
    // Only the place and size are read: the coins show their own sprite.
    prefab::flatImage(icon, palette::Clear, false);
    auto& sender = legacy.addComponent<QuarrixSDKSlim::CoinSender>();
    sender.SetRefs();
    // As with the counters, the HUD holds only the legacy sender; the general one is not stored in
    // any field here.
    o_Hud.m_CoinSender = sender;
}

void buildCollectableManager(engine::Scene& i_Scene, HUDManager& i_Hud) {
    GameObject& root = i_Scene.createObject("CollectableManager");
    engine::Canvas& canvas = root.addComponent<engine::Canvas>();
    // World space, to suit the earn messages, which are sized in world units and turned to the
    // camera.
    canvas.setRenderMode(engine::Canvas::RenderMode::WorldSpace);
    auto& manager = root.addComponent<QuarrixSDKSlim::CollectableManager>();
    manager.SetRefs();
    // The manager is not placed under the HUD (its world canvas would nest in the overlay), so
    // the HUD is looked for from its own object.
    manager.SetRefsUnder(i_Hud.gameObject());
    // Checks the settings against the HUD while the scene is being built, so a type without a
    // counter stops the build with the path of the offending entry instead of failing at the first
    // coin. buildCoinCounters makes a general counter for Coin alone; any other type added to
    // CollectableData needs its own counter first.
    for (const auto& [type, data] : QuarrixSDKSlim::CollectableHUDVars().CollectableData)
        if (!manager.DefaultCollectableTarget(type))
            throw engine::JsonError("game scene", "HUD/CollectableData/" + QuarrixSDKSlim::ToString(type),
                                    "the collectable type has no counter on the HUD");
}

void addCollectablePools(engine::Scene& i_Scene, PoolManager& i_Pools) {
    // All three templates share this inactive root. Each goes with the pool type that matches its
    // component, because code taking an object from a pool expects that component on it.
    GameObject& root = templates(i_Scene);
    addPool(i_Pools, ePoolType::CollectableUI, iconTemplate(i_Scene, root), k_IconPoolSize);
    addPool(i_Pools, ePoolType::CoinUI, coinTemplate(i_Scene, root), k_CoinPoolSize);
    addPool(i_Pools, ePoolType::CollectableEarnMessage, messageTemplate(i_Scene, root), k_MessagePoolSize);
}

} // namespace glidepath
