#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace glidepath {

// A random player for soak runs: it taps, drags, opens screens and presses the development keys
// at a person's pace, through the same queued input as a player's finger and keyboard. It plays
// badly on purpose, but never stays stuck: when a screen or an ended level blocks the game it taps
// the buttons it can see, and when there are none it reaches for the level keys. Its choices come
// from a generator of its own seeded from the run's seed, so a seed replays the same session.
class Monkey : public engine::Behaviour {
  public:
    // The keys a developer presses: the game-loop shortcuts, the consent screen, the ad requests,
    // the QA report, and a few the game does not bind.
    static const std::vector<std::string>& Keys();

    // What it has done so far.
    struct Counts {
        int taps = 0;
        int buttonTaps = 0;
        int drags = 0;
        int keys = 0;
    };
    const Counts& Done() const { return m_Done; }

    // URLs the game asked to open while the monkey played; they are never opened (a random
    // player has no business starting a browser).
    int UrlsHeld() const { return *m_UrlsHeld; }

    // Seconds an ended level or a screen may hold the game before the monkey goes for a way out
    // (on the unscaled clock: a paused game must not freeze the player too).
    static constexpr float k_BoredAfter = 12.0f;

  protected:
    void awake() override;
    void onDestroy() override;
    void update() override;

  private:
    enum class Gesture { Rest, Tap, Drag, Key };

    float uniform(); // [0, 1)
    float between(float i_Low, float i_High);
    std::size_t index(std::size_t i_Count); // [0, i_Count), i_Count > 0
    engine::Vec2 windowSize() const;
    engine::Vec2 pointIn(engine::Vec2 i_Low, engine::Vec2 i_High);
    std::vector<engine::Vec2> visibleButtons() const;
    std::optional<engine::Vec2> leverGrip() const;

    void choose();
    void startTap(engine::Vec2 i_At);
    void startDrag(std::vector<engine::Vec2> i_Path);
    void startKey(const std::string& i_Key);
    void continueGesture();
    void rest();

    std::mt19937 m_Random;
    Gesture m_Gesture = Gesture::Rest;
    float m_Until = 0.0f; // rest ends, a tap or key is let go
    bool m_Down = false;
    engine::Vec2 m_Finger{0.0f};
    std::vector<engine::Vec2> m_Path; // drag waypoints still ahead
    float m_DragSpeed = 0.0f;         // pixels per second
    std::string m_Key;

    int m_LastState = -1;
    float m_StateSince = 0.0f;
    Counts m_Done;
    std::shared_ptr<int> m_UrlsHeld = std::make_shared<int>(0);
};

} // namespace glidepath
