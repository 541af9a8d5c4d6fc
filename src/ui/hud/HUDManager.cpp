/*
 * Drives the in-flight display: the touch surface, joystick, direction meter, fuel gauge, lever
 * marker, sliding panels and coin flights. Enabling installs the input handlers, subscribes to the
 * game's reset and level-end events and resets the display; disabling undoes the handlers and
 * subscriptions. In between, update polls the plane, input and camera managers and writes what it
 * reads to the widgets. Managers are looked up at the time of use and may be absent, in which case
 * the step that needs them is skipped or falls back to a default.
 */
#include "ui/hud/HUDManager.h"

#include <algorithm>
#include <string>

#include "core/GameManager.h"
#include "core/config/GameConfig.h"
#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSpace.h"
#include "plane/CameraManager.h"
#include "plane/InputManager.h"
#include "plane/PlaneMovement.h"
#include "plane/Tutorial.h"
#include "storage/StorageManager.h"
#include "storage/collectables/CoinContainer.h"
#include "storage/collectables/CoinSender.h"
#include "storage/collectables/UniversalCollectableSender.h"
#include "ui/buttons/ExtendedButton.h"
#include "ui/hud/ProgressBar.h"

namespace glidepath {

namespace {

using QuarrixSDKSlim::eGameState;

const GameConfig* config() {
    return GameConfig::Instance();
}

bool isPlaying() {
    return !GameManager::IsInstanceNull() && GameManager::Instance().GameState == eGameState::Playing;
}

StorageManager* storage() {
    return StorageManager::IsInstanceNull() ? nullptr : &StorageManager::Instance();
}

QuarrixSDKSlim::InputManager* inputManager() {
    return QuarrixSDKSlim::InputManager::IsInstanceNull() ? nullptr
                                                          : &QuarrixSDKSlim::InputManager::Instance();
}

CameraManager* cameraManager() {
    return CameraManager::IsInstanceNull() ? nullptr : &CameraManager::Instance();
}

// The fuel gauge's bands, from the top segment down: the lowest fraction of the tank each one
// covers. The last band reaches down to an empty tank.
constexpr std::array<float, HUDManager::k_FuelBarCount> k_FuelBandFloor{0.85f, 0.70f, 0.55f, 0.40f,
                                                                        0.25f, 0.10f, 0.0f};
// The top band has no band above it to supply its upper edge, so this value does.
constexpr float k_FullTank = 1.0f;

} // namespace

// Without a loaded config the settings come from a default-built object. It is static because a
// reference is returned, which a local object would not outlive. The four accessors below work the
// same way.
const HUDVariablesEditor& HUDManager::m_HUDVars() {
    static const HUDVariablesEditor s_Defaults;
    return config() ? config()->HUD : s_Defaults;
}

const MenuVariablesEditor& HUDManager::m_MenuVars() {
    static const MenuVariablesEditor s_Defaults;
    return config() ? config()->Menus : s_Defaults;
}

const InputVariablesEditor& HUDManager::m_InputVars() {
    static const InputVariablesEditor s_Defaults;
    return config() ? config()->Input : s_Defaults;
}

const GamePlayVariablesEditor& HUDManager::m_GamePlayVars() {
    static const GamePlayVariablesEditor s_Defaults;
    return config() ? config()->GamePlay : s_Defaults;
}

const PlayerVariablesEditor& HUDManager::m_PlayerVars() {
    static const PlayerVariablesEditor s_Defaults;
    return config() ? config()->Player : s_Defaults;
}

PlaneMovement* HUDManager::m_PlaneMovement() {
    return PlaneMovement::IsInstanceNull() ? nullptr : &PlaneMovement::Instance();
}

// A child that is not found leaves its reference empty, and the code using these references tests
// them first, so a HUD prefab may leave parts out.
void HUDManager::SetRefs() {
    auto child = [this](const char* i_Name) { return gameObject().findDeep(i_Name); };
    engine::GameObject* input = child(k_InputChild);
    m_InputButton = input ? input->getComponent<QuarrixSDKSlim::ExtendedButton>() : nullptr;
    engine::GameObject* level = child(k_LevelTextChild);
    m_LevelText = level ? level->getComponent<engine::Text>() : nullptr;
    engine::GameObject* joystick = child(k_JoystickChild);
    m_Joystick = joystick ? joystick->getComponent<engine::UiImage>() : nullptr;
    engine::GameObject* joystickHandle = child(k_JoystickHandleChild);
    m_JoystickHandle = joystickHandle ? joystickHandle->getComponent<engine::UiImage>() : nullptr;
    engine::GameObject* progress = child(k_ProgressBarChild);
    m_ProgressBar = progress ? progress->getComponent<ProgressBar>() : nullptr;
    m_Canvas = gameObject().getComponentInChildren<engine::Canvas>(true);
    m_CanvasGroup = gameObject().getComponentInChildren<engine::CanvasGroup>(true);
    m_CollectableSender =
        gameObject().getComponentInChildren<QuarrixSDKSlim::UniversalCollectableSender>(true);
}

void HUDManager::onEnable() {
    if (m_InputButton)
        m_InputButton->Setup(
            {}, [this](const engine::PointerEventData& e) { InputDown(e); },
            [this](const engine::PointerEventData& e) { InputUp(e); });
    GameManager::OnGameReset.subscribe(this, &HUDManager::OnReset);
    GameManager::OnLevelReset.subscribe(this, &HUDManager::OnReset);
    GameManager::OnLevelCompleted.subscribe(this, &HUDManager::OnLevelFinished);
    GameManager::OnLevelFailed.subscribe(this, &HUDManager::OnLevelFinished);
    GameManager::OnLevelFailedNoContinue.subscribe(this, &HUDManager::OnLevelFinished);
    // Resets raised while the HUD was disabled did not reach it, so it brings itself up to date
    // here.
    Init();
}

void HUDManager::onDisable() {
    Singleton<HUDManager>::onDisable();
    // Strips the surface's handlers; the next enabling installs them again.
    if (m_InputButton) m_InputButton->ResetState();
    // These mirror the subscriptions in onEnable one for one; a missing line would leave the event
    // calling a disabled HUD and add a second subscription at the next enabling.
    GameManager::OnGameReset.unsubscribe(this, &HUDManager::OnReset);
    GameManager::OnLevelReset.unsubscribe(this, &HUDManager::OnReset);
    GameManager::OnLevelCompleted.unsubscribe(this, &HUDManager::OnLevelFinished);
    GameManager::OnLevelFailed.unsubscribe(this, &HUDManager::OnLevelFinished);
    GameManager::OnLevelFailedNoContinue.unsubscribe(this, &HUDManager::OnLevelFinished);
}

void HUDManager::Init() {
    const InputVariablesEditor& input = m_InputVars();
    // Either switch being off hides the joystick for good, since OpenJoystick needs both on.
    if ((!input.IsUseJoystick || !input.Joystick.IsShowVisuals) && m_Joystick)
        m_Joystick->gameObject().setActive(false);
    OnReset();
}

void HUDManager::OnReset() {
    UpdateCurrentLevelText();
    SetLevelTextVisibility(true);
    // The gauge has to be refilled by hand, because the per-frame update writes a single segment
    // and would leave the others as the last flight left them.
    IncreaseFuel();
    if (Tutorial) Tutorial->StopTutorial();
    CloseChassisView();
    ResetFuelMeter();
}

void HUDManager::OnLevelFinished() {
    SetLevelTextVisibility(false);
    CloseChassisView();
}

void HUDManager::UpdateCurrentLevelText() {
    StorageManager* s = storage();
    if (m_LevelText && s) m_LevelText->setText(k_LevelTextPrefix + std::to_string(s->CurrentLevel()));
}

void HUDManager::SetLevelTextVisibility(bool i_Visible) {
    if (m_LevelText) m_LevelText->gameObject().setActive(i_Visible);
}

void HUDManager::InputDown(const engine::PointerEventData&) {
    if (QuarrixSDKSlim::InputManager* input = inputManager()) input->InputDown();
    if (Tutorial) Tutorial->StopTutorial();
}

void HUDManager::InputUp(const engine::PointerEventData&) {
    if (QuarrixSDKSlim::InputManager* input = inputManager()) input->InputUp();
    // A release hides the joystick; it comes back through OpenJoystick, not through InputDown.
    if (joystickShown() && m_Joystick) m_Joystick->gameObject().setActive(false);
}

bool HUDManager::joystickShown() const {
    const InputVariablesEditor& input = m_InputVars();
    return input.IsUseJoystick && input.Joystick.IsShowVisuals;
}

void HUDManager::OpenJoystick() {
    if (joystickShown() && m_Joystick) m_Joystick->gameObject().setActive(true);
}

void HUDManager::Open(bool i_Animate) {
    fade(1.0f, i_Animate ? m_MenuVars().ScreenFadeInDuration : 0.0f);
}

void HUDManager::Close(bool i_Animate) {
    fade(0.0f, i_Animate ? m_MenuVars().ScreenFadeOutDuration : 0.0f);
}

// The starting alpha is read from the group, so a fade that interrupts another goes on from the
// current alpha instead of jumping. Callers pass a duration of 0 for a change without animation.
void HUDManager::fade(float i_Alpha, float i_Duration) {
    // A new fade replaces the running one, so a quick close and open ends where the open says.
    m_Fade.kill();
    engine::Ref<engine::CanvasGroup> group = m_CanvasGroup;
    if (!group) return;
    // Getter and setter share their own reference to the group and test it, so a fade that
    // outlives the group does no harm.
    m_Fade = engine::tween::to([group] { return group ? group->alpha() : 0.0f; },
                               [group](const float& a) {
                                   if (group) group->setAlpha(a);
                               },
                               i_Alpha, i_Duration)
                 .setTarget(*this);
}

void HUDManager::update() {
    if (m_InputVars().IsUseJoystick) updateJoystick();
    updateMeter();
    updateHandle();
    updateFuelMeter();
}

void HUDManager::updateJoystick() {
    const InputVariablesEditor& input = m_InputVars();
    QuarrixSDKSlim::InputManager* manager = inputManager();
    if (!input.Joystick.IsShowVisuals || !manager || !m_Joystick) return;
    // The size is a diameter: a Radius of 100 gives a square of 200 by 200.
    m_DummyVector2 = engine::Vec2(2.0f * input.Joystick.Radius);
    engine::RectTransform& joystick = m_Joystick->rectTransform();
    joystick.setSizeDelta(m_DummyVector2);
    float scale = m_Canvas ? m_Canvas->scaleFactor() : 1.0f;
    // Turns screen pixels into canvas units: at a scale factor of 2, a joystick at pixel 600 is
    // anchored at 300.
    joystick.setAnchoredPosition(manager->JoystickPosition() / scale);
    if (m_JoystickHandle)
        m_JoystickHandle->rectTransform().setAnchoredPosition(manager->JoystickHandlePosition());
}

// Moves the arrow against the sign of the plane's rotation. A MaxDirectionalLimit of 30 gives a
// limit of 0.3; a rotation x of 0.5 is clamped to 0.3 and puts the arrow at -k_MeterArrowTravel,
// while -0.3 puts it at the opposite end. Without the clamp a steep attitude would push the arrow
// past its travel.
void HUDManager::updateMeter() {
    PlaneMovement* plane = m_PlaneMovement();
    if (!plane || !m_MeterArrow) return;
    float limit = m_PlayerVars().MaxDirectionalLimit / 100.0f;
    float x = std::clamp(plane->transform().localRotation().x, -limit, limit);
    engine::Transform& arrow = m_MeterArrow->transform();
    engine::Vec3 at = arrow.localPosition();
    at.y = GameManager::Remaping(x, -limit, limit, k_MeterArrowTravel, -k_MeterArrowTravel);
    arrow.setLocalPosition(at);
}

void HUDManager::updateHandle() {
    if (!m_Handle) return;
    engine::GameObject& marker = m_Handle->gameObject();
    if (!isPlaying()) {
        marker.setActive(false);
        return;
    }
    if (!marker.activeSelf()) {
        marker.setActive(true);
        // Laid out against the canvas as it is now, so the move below is taken as an offset from
        // its current place rather than from where it was left while hidden.
        engine::RectTransform::of(marker).applyLayout();
    }
    // With no camera manager the marker stays where it is; GetHandleCanvasPosition would return
    // the origin and throw it into the corner.
    if (cameraManager()) marker.transform().setPosition(GetHandleCanvasPosition());
}

// Finds the band that holds the fuel fraction and fills its segment in proportion. With 60 of 100
// left, f is 0.6: the bands from 0.85 and 0.70 are passed over, the one from 0.55 to 0.70 matches,
// and its segment is filled by 0.05 / 0.15, about a third.
void HUDManager::updateFuelMeter() {
    PlaneMovement* plane = m_PlaneMovement();
    // A tank without capacity would make the division below meaningless, so the gauge is left as
    // it is.
    if (!plane || plane->MaxFuel() <= 0.0f) return;
    float f = plane->CurrentFuel() / plane->MaxFuel();
    // Only the segment whose band holds the fuel is written: the ones above were emptied on the
    // way down and the ones below are still full.
    for (int i = 0; i < k_FuelBarCount; ++i) {
        float floor = k_FuelBandFloor[std::size_t(i)];
        // The second test stops the search at the last band, so a fraction below zero still ends
        // on the lowest segment instead of matching none.
        if (f < floor && i + 1 < k_FuelBarCount) continue;
        float ceiling = i == 0 ? k_FullTank : k_FuelBandFloor[std::size_t(i - 1)];
        if (const engine::Ref<engine::UiImage>& bar = m_FuelBars[std::size_t(i)])
            bar->setFillAmount(GameManager::Remaping(f, floor, ceiling, 0.0f, 1.0f));
        break;
    }
    // This holds on every update while fuel is low and the plane is flying, so OpenFuelTutorial is
    // called repeatedly, not once per shortage.
    if (f < m_GamePlayVars().FuelUiTweenMinHealth && plane->CurrentPlaneState() == ePlaneState::PlaneFlying &&
        Tutorial)
        Tutorial->OpenFuelTutorial();
}

// Writes all segments, which a refuel needs. At 0.3 the top four are empty and the fifth is partly
// filled; after a jump to a full tank, updateFuelMeter would write just the top one and leave the
// rest of those drained.
void HUDManager::setFuelBars(float i_Fill) {
    for (const engine::Ref<engine::UiImage>& bar : m_FuelBars)
        if (bar) bar->setFillAmount(i_Fill);
}

void HUDManager::ResetFuelMeter() {
    setFuelBars(1.0f);
}

void HUDManager::IncreaseFuel() {
    setFuelBars(1.0f);
}

void HUDManager::FuelFull() {
    if (m_FuelFullAnim) m_FuelFullAnim->setTrigger(k_FuelFullTrigger);
}

// Starts a horizontal move of a panel and remembers its target and duration in that panel's own
// Slide record, which is how a repeated request is recognised.
void HUDManager::slide(const engine::Ref<engine::GameObject>& i_Panel, Slide& io_Last, float i_X,
                       float i_Duration) {
    if (!i_Panel) return;
    // The plane asks for the chassis view every step it stays on the runway: the same slide, still
    // under way or already there, goes on as it is.
    engine::Transform& panel = i_Panel->transform();
    // A finished slide counts as the same request only while the panel still stands at the target;
    // if something else has moved it, it slides again.
    if (io_Last.x == i_X && io_Last.duration == i_Duration &&
        (io_Last.tween.isPlaying() || panel.localPosition().x == i_X))
        return;
    // Never cancels a slide under way: the latest one started writes last and so wins.
    io_Last.tween = engine::tween::moveLocalX(panel, i_X, i_Duration);
    io_Last.x = i_X;
    io_Last.duration = i_Duration;
}

// The fuel panel gives way when the direction meter opens. The reverse does not hold: CloseMeter
// does not bring the fuel panel back, and OpenFuelMeter leaves the direction meter where it is.
void HUDManager::OpenMeter() {
    m_IsMeterOpen = true;
    slide(m_MeterPanel, m_MeterSlide, k_MeterOpenX, k_SlideDuration);
    m_IsFuelMeterOpen = false;
    slide(m_FuelPanel, m_FuelSlide, k_FuelClosedX, k_SlideDuration);
}

void HUDManager::CloseMeter() {
    m_IsMeterOpen = false;
    slide(m_MeterPanel, m_MeterSlide, k_MeterClosedX, k_SlideDuration);
}

void HUDManager::OpenFuelMeter() {
    m_IsFuelMeterOpen = true;
    slide(m_FuelPanel, m_FuelSlide, k_FuelOpenX, k_SlideDuration);
}

void HUDManager::CloseFuelMeter() {
    m_IsFuelMeterOpen = false;
    slide(m_FuelPanel, m_FuelSlide, k_FuelClosedX, k_SlideDuration);
}

void HUDManager::OpenChassisView() {
    StorageManager* s = storage();
    // Level 1 is flown without the chassis view, and a request outside play or without storage is
    // dropped too.
    if (!isPlaying() || !s || s->CurrentLevel() == 1 || !m_ChassisView) return;
    m_ChassisView->setActive(true);
    slide(m_ChassisView, m_ChassisSlide, k_ChassisOpenX, m_SpeedChassis);
}

void HUDManager::CloseChassisView() {
    if (!m_ChassisView) return;
    // The panel disappears at once, so the slide is not for show: it records the closed position
    // as the latest target. Otherwise the next OpenChassisView could be taken for a repeat of the
    // last one and start no slide.
    m_ChassisView->setActive(false);
    slide(m_ChassisView, m_ChassisSlide, k_ChassisClosedX, m_SpeedChassis);
}

bool HUDManager::IsChassisViewOpen() const {
    return m_ChassisView && m_ChassisView->activeSelf();
}

engine::Vec3 HUDManager::screenToCanvas(engine::Vec3 i_Screen) const {
    // The HUD is a screen overlay: its world space is window pixels from the bottom left, on the
    // canvas plane.
    float z = m_Canvas ? m_Canvas->transform().position().z : 0.0f;
    return engine::Vec3(engine::UiSpace::windowToOverlay(engine::Vec2(i_Screen)), z);
}

// Projects a world node to the HUD's plane, in two steps: camera to window pixels, then window to
// overlay. Without a camera or node it returns the origin, which a caller cannot tell from a real
// point in the bottom left corner.
engine::Vec3 HUDManager::handleCanvasPosition(const engine::GameObject* i_Node) const {
    CameraManager* rig = cameraManager();
    engine::Camera* camera = rig ? rig->MainCamera() : nullptr;
    if (!camera || !i_Node) return engine::Vec3(0.0f);
    // Through the drawn poses, so the point sits on the lever as the frame shows it.
    return screenToCanvas(camera->worldToScreenPoint(i_Node->transform().drawnPosition()));
}

engine::Vec3 HUDManager::GetHandleCanvasPosition() const {
    CameraManager* rig = cameraManager();
    return handleCanvasPosition(rig ? rig->AccelerationHandle() : nullptr);
}

engine::Vec3 HUDManager::GetHandleCenterPosition() const {
    CameraManager* rig = cameraManager();
    return handleCanvasPosition(rig ? rig->HandlePos.get() : nullptr);
}

void HUDManager::ShowRefuelingTutorial() {
    OnRefuelingTutorialShow.raise();
}

void HUDManager::FuelTutorialComplete() {
    OnRefuelingTutorialComplete.raise();
}

void HUDManager::OpenProgressBar() {
    if (m_ProgressBar) m_ProgressBar->Open();
}

void HUDManager::CloseProgressBar() {
    if (m_ProgressBar) m_ProgressBar->Close();
}

void HUDManager::SetProgressBarProgress(float i_Progress) {
    if (m_ProgressBar) m_ProgressBar->SetProgress(i_Progress);
}

engine::RectTransform* HUDManager::DefaultCoinsTarget() const {
    return m_CoinUpdater ? m_CoinUpdater->CoinMoveTarget() : nullptr;
}

// The offset is added in world space before projection, so its size on screen changes with the
// camera's distance. Without a plane or camera the coins start from the overlay's origin.
engine::Vec2 HUDManager::coinStartPoint() const {
    PlaneMovement* plane = m_PlaneMovement();
    CameraManager* rig = cameraManager();
    engine::Camera* camera = rig ? rig->MainCamera() : nullptr;
    if (!plane || !camera) return engine::Vec2(0.0f);
    engine::Vec3 screen = camera->worldToScreenPoint(plane->transform().position() + m_CoinPosOffset);
    return engine::UiSpace::windowToOverlay(engine::Vec2(screen));
}

void HUDManager::BillCollected(int i_Amount) {
    // Counted before a sender is chosen, so the total is right even when no animation can be
    // played.
    m_CoinsAwarded += i_Amount;
    const engine::Vec2 start = coinStartPoint();
    if (m_HUDVars().IsUseCollectables) {
        if (m_CollectableSender)
            m_CollectableSender->Send(QuarrixSDKSlim::eCollectableType::Coin, i_Amount,
                                      QuarrixSDKSlim::eCollectableSendAnimType::Single, start, nullptr);
        // Returns even without a collectable sender: the two routes are alternatives, and the
        // legacy one is no fallback for the other.
        return;
    }
    // Collectables off: the coins land on the legacy balance, so they fly as legacy coins.
    if (!m_CoinSender) return;
    float scale = m_Canvas ? m_Canvas->scaleFactor() : 1.0f;
    // The start point is in pixels and the anchored position in canvas units, so at a scale factor
    // of 2 a start at 800 becomes 400. A scale of zero counts as 1 to keep the division valid.
    engine::RectTransform::of(m_CoinSender->gameObject())
        .setAnchoredPosition(start / (scale > 0.0f ? scale : 1.0f));
    // The amount goes in before SendCoins, which is not given it as an argument.
    m_CoinSender->SetCoins(i_Amount);
    m_CoinSender->SendCoins(nullptr);
}

// Takes the amount off the legacy balance and writes the result to the coin collectable as well,
// so the two agree: 120 less 50 stores 70 in both. The balance is read once, before the first
// write, because reading it again afterwards could subtract the amount twice.
void HUDManager::DecreaseMoney(int i_Amount) {
    StorageManager* s = storage();
    if (!s) return;
    int balance = s->CoinsAmount();
    s->CoinsAmount(balance - i_Amount);
    s->SetCollectable(QuarrixSDKSlim::eCollectableType::Coin, balance - i_Amount);
}

} // namespace glidepath
