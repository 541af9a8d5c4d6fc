#include "devtools/Monkey.h"

#include <algorithm>

#include "core/GameManager.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "plane/AccelerationHandle.h"
#include "plane/CameraManager.h"

namespace glidepath {

namespace {

using engine::Vec2;
using QuarrixSDKSlim::eGameState;

// A person's pace: a pause between gestures, a short press for a tap, a finger that moves a few
// hundred pixels a second.
constexpr float k_RestMin = 0.15f;
constexpr float k_RestMax = 1.6f;
constexpr float k_TapMin = 0.06f;
constexpr float k_TapMax = 0.2f;
constexpr float k_KeyMin = 0.08f;
constexpr float k_KeyMax = 0.25f;
constexpr float k_DragSpeedMin = 300.0f;
constexpr float k_DragSpeedMax = 1500.0f;
// The play area a thumb steers in, clear of the lever (window pixels at 540 x 960).
constexpr float k_SteerLeft = 40.0f;
constexpr float k_SteerRight = 350.0f;
constexpr float k_SteerTop = 170.0f;
constexpr float k_SteerBottom = 880.0f;

// The keys that end, restart or skip a level: the way out when nothing on screen offers one.
const std::vector<std::string> k_WayOut{"F1", "F3", "F6", "F7"};

// The generator is seeded apart from the game's own random source, which it never draws from.
constexpr std::uint32_t k_SeedSalt = 0x6d6f6e6bu;

} // namespace

const std::vector<std::string>& Monkey::Keys() {
    static const std::vector<std::string> s_Keys{"F1", "F2", "F3", "F4", "F5",     "F6",   "F7",
                                                 "F8", "G",  "R",  "I",  "Escape", "Space"};
    return s_Keys;
}

void Monkey::awake() {
    m_Random.seed(engine::Random::currentSeed() ^ k_SeedSalt);
    std::shared_ptr<int> held = m_UrlsHeld;
    engine::Application::setUrlRecorder([held](const std::string& i_Url) {
        ++*held;
        engine::Log::notice(engine::LogType::Log, "monkey: not opening " + i_Url);
    });
    m_Until = engine::Time::unscaledTime() + between(k_RestMin, k_RestMax);
}

void Monkey::onDestroy() {
    engine::Application::setUrlRecorder(nullptr);
}

float Monkey::uniform() {
    // 24 bits of the generator's standard output: the same sequence on every platform.
    return static_cast<float>(m_Random() >> 8) * (1.0f / 16777216.0f);
}

std::size_t Monkey::index(std::size_t i_Count) {
    return static_cast<std::size_t>(m_Random() % static_cast<std::uint32_t>(i_Count));
}

float Monkey::between(float i_Low, float i_High) {
    return i_Low + (i_High - i_Low) * uniform();
}

Vec2 Monkey::windowSize() const {
    return Vec2(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
}

// One draw after the other: the order in which a call's arguments are worked out is the
// compiler's choice, and a seed must replay the same session whatever built it.
Vec2 Monkey::pointIn(Vec2 i_Low, Vec2 i_High) {
    float x = between(i_Low.x, i_High.x);
    float y = between(i_Low.y, i_High.y);
    return Vec2(x, y);
}

// The centres of the buttons a player could press right now: shown, not faded out, interactable,
// and on the window. Found in hierarchy order, so the choice among them depends on the seed only.
std::vector<Vec2> Monkey::visibleButtons() const {
    std::vector<Vec2> centres;
    Vec2 size = windowSize();
    for (engine::Button* button : scene().findObjectsOfType<engine::Button>()) {
        if (!button->isActiveAndEnabled() || !button->isInteractable()) continue;
        if (engine::CanvasGroup::combinedAlpha(button->gameObject()) < 0.5f) continue;
        const engine::RectTransform* rect = button->gameObject().getComponent<engine::RectTransform>();
        if (!rect) continue;
        Vec2 centre = rect->windowRect().center();
        if (centre.x < 0.0f || centre.y < 0.0f || centre.x > size.x || centre.y > size.y) continue;
        centres.push_back(centre);
    }
    return centres;
}

std::optional<Vec2> Monkey::leverGrip() const {
    if (CameraManager::IsInstanceNull()) return std::nullopt;
    AccelerationHandle* handle = CameraManager::Instance().Handle();
    engine::Camera* camera = engine::Camera::main(scene());
    if (!handle || !handle->m_Handle || !handle->m_Handle->activeInHierarchy() || !camera)
        return std::nullopt;
    engine::Vec3 screen = camera->worldToScreenPoint(handle->m_Handle->transform().position());
    return Vec2(screen.x, screen.y);
}

void Monkey::update() {
    float now = engine::Time::unscaledTime();
    int state = GameManager::IsInstanceNull() ? -1 : static_cast<int>(GameManager::Instance().GameState);
    if (state != m_LastState) {
        m_LastState = state;
        m_StateSince = now;
    }
    if (m_Gesture == Gesture::Rest) {
        if (now >= m_Until) choose();
        return;
    }
    continueGesture();
}

void Monkey::choose() {
    std::vector<Vec2> buttons = visibleButtons();
    bool playing = m_LastState == static_cast<int>(eGameState::Playing);
    bool bored = !playing && engine::Time::unscaledTime() - m_StateSince > k_BoredAfter;
    if (bored) {
        // Held up by a screen or an ended level: what is on screen first, else a level key.
        if (!buttons.empty() && uniform() < 0.7f)
            startTap(buttons[index(buttons.size())]);
        else
            startKey(k_WayOut[index(k_WayOut.size())]);
        if (m_Gesture == Gesture::Tap) ++m_Done.buttonTaps;
        return;
    }
    std::optional<Vec2> grip = playing ? leverGrip() : std::nullopt;
    // Weights: button tap, random tap, lever drag, steering drag, key.
    float weights[5] = {buttons.empty() ? 0.0f : (playing ? 0.12f : 0.5f), playing ? 0.15f : 0.3f,
                        grip ? 0.3f : 0.0f, playing ? 0.33f : 0.1f, playing ? 0.06f : 0.1f};
    float total = 0.0f;
    for (float w : weights)
        total += w;
    float pick = uniform() * total;
    int choice = 0;
    while (choice < 4 && pick >= weights[choice])
        pick -= weights[choice++];
    switch (choice) {
    case 0: {
        Vec2 button = buttons[index(buttons.size())];
        startTap(button + pointIn(Vec2(-6.0f), Vec2(6.0f)));
        ++m_Done.buttonTaps;
        break;
    }
    case 1:
        startTap(pointIn(Vec2(2.0f), windowSize() - Vec2(2.0f)));
        break;
    case 2: {
        // Up or down the lever's travel, a little off its line as a thumb goes.
        Vec2 end = *grip + pointIn(Vec2(-15.0f, -260.0f), Vec2(15.0f, 200.0f));
        startDrag({*grip, end});
        break;
    }
    case 3: {
        std::vector<Vec2> path;
        int points = 2 + static_cast<int>(uniform() * 3.0f);
        for (int i = 0; i < points; ++i)
            path.push_back(pointIn(Vec2(k_SteerLeft, k_SteerTop), Vec2(k_SteerRight, k_SteerBottom)));
        startDrag(std::move(path));
        break;
    }
    default:
        startKey(Keys()[index(Keys().size())]);
        break;
    }
}

void Monkey::startTap(Vec2 i_At) {
    Vec2 size = windowSize();
    m_Finger = glm::clamp(i_At, Vec2(0.0f), size - Vec2(1.0f));
    engine::Input::queuePointerDown(m_Finger);
    m_Down = true;
    m_Gesture = Gesture::Tap;
    m_Until = engine::Time::unscaledTime() + between(k_TapMin, k_TapMax);
    ++m_Done.taps;
}

void Monkey::startDrag(std::vector<Vec2> i_Path) {
    Vec2 size = windowSize();
    for (Vec2& p : i_Path)
        p = glm::clamp(p, Vec2(0.0f), size - Vec2(1.0f));
    m_Finger = i_Path.front();
    engine::Input::queuePointerDown(m_Finger);
    m_Down = true;
    m_Path.assign(i_Path.begin() + 1, i_Path.end());
    m_DragSpeed = between(k_DragSpeedMin, k_DragSpeedMax);
    m_Gesture = Gesture::Drag;
    ++m_Done.drags;
}

void Monkey::startKey(const std::string& i_Key) {
    m_Key = i_Key;
    engine::Input::queueKeyDown(m_Key);
    m_Gesture = Gesture::Key;
    m_Until = engine::Time::unscaledTime() + between(k_KeyMin, k_KeyMax);
    ++m_Done.keys;
}

// One event a frame at most, as a hand would.
void Monkey::continueGesture() {
    float now = engine::Time::unscaledTime();
    switch (m_Gesture) {
    case Gesture::Tap:
        if (now >= m_Until) {
            engine::Input::queuePointerUp(m_Finger);
            m_Down = false;
            rest();
        }
        break;
    case Gesture::Key:
        if (now >= m_Until) {
            engine::Input::queueKeyUp(m_Key);
            rest();
        }
        break;
    case Gesture::Drag: {
        if (m_Path.empty()) {
            engine::Input::queuePointerUp(m_Finger);
            m_Down = false;
            rest();
            break;
        }
        Vec2 to = m_Path.front() - m_Finger;
        float step = m_DragSpeed * std::max(engine::Time::unscaledDeltaTime(), 1.0f / 120.0f);
        float left = glm::length(to);
        if (left <= step) {
            m_Finger = m_Path.front();
            m_Path.erase(m_Path.begin());
        } else {
            m_Finger += to / left * step;
        }
        engine::Input::queuePointerMove(m_Finger);
        break;
    }
    case Gesture::Rest:
        break;
    }
}

void Monkey::rest() {
    m_Gesture = Gesture::Rest;
    m_Until = engine::Time::unscaledTime() + between(k_RestMin, k_RestMax);
}

} // namespace glidepath
