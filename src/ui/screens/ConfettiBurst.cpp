/*
 * Simulates and draws a burst of paper pieces held in one vector. Play refills that vector, update
 * ages, moves and finally erases the pieces, and populate turns those left into one quad each
 * without changing them. A negative age marks a piece that has not launched yet, and both update
 * and populate skip it. Disabling the component drops the pieces, so an interrupted burst does not
 * resume when it is enabled again.
 */
#include "ui/screens/ConfettiBurst.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace glidepath {

namespace {

constexpr float k_DegToRad = 0.017453292f;
// Air drag: the pieces lose their launch speed quickly and then drift.
constexpr float k_Drag = 1.6f;
// Share of the lifetime spent fading: with Lifetime 2.6 the fade starts at 1.95 and takes the last
// 0.65 seconds.
constexpr float k_FadeFraction = 0.25f;

const std::vector<engine::Color>& defaultColors() {
    static const std::vector<engine::Color> colors = {
        {1.0f, 0.60f, 0.16f, 1.0f},  {0.27f, 0.76f, 0.42f, 1.0f}, {0.18f, 0.44f, 0.95f, 1.0f},
        {0.95f, 0.36f, 0.38f, 1.0f}, {1.0f, 0.84f, 0.22f, 1.0f},  {0.70f, 0.45f, 0.95f, 1.0f}};
    return colors;
}

} // namespace

void ConfettiBurst::Play() {
    const engine::Rect rect = rectTransform().rect();
    const engine::Vec2 origin = rect.position + rect.size * Origin;
    const std::vector<engine::Color>& colors = Colors.empty() ? defaultColors() : Colors;
    m_Pieces.clear();
    // The clamp keeps a negative Count from becoming a huge size in the cast; the loop below then
    // adds nothing.
    m_Pieces.reserve(std::size_t(std::max(Count, 0)));
    for (int i = 0; i < Count; ++i) {
        Piece piece;
        const float heading =
            (HeadingDegrees + engine::Random::range(-SpreadDegrees, SpreadDegrees)) * k_DegToRad;
        const float speed = LaunchSpeed * engine::Random::range(0.55f, 1.0f);
        piece.position = origin + engine::Vec2(engine::Random::range(-40.0f, 40.0f), 0.0f);
        piece.velocity = engine::Vec2(std::cos(heading), std::sin(heading)) * speed;
        piece.angle = engine::Random::range(0.0f, 360.0f);
        piece.spin = engine::Random::range(-540.0f, 540.0f);
        piece.flutter = engine::Random::range(0.0f, 6.28f);
        piece.age = -engine::Random::range(0.0f, 0.25f); // not all at once
        piece.color = colors[std::size_t(engine::Random::range(0, int(colors.size()) - 1))];
        m_Pieces.push_back(piece);
    }
}

void ConfettiBurst::Clear() {
    m_Pieces.clear();
}

void ConfettiBurst::onDisable() {
    Clear();
}

void ConfettiBurst::update() {
    if (m_Pieces.empty()) return;
    const float dt = engine::Time::deltaTime();
    // The exponential keeps the drag independent of the frame rate: two steps of 0.01 damp as much
    // as one of 0.02.
    const float damping = std::exp(-k_Drag * dt);
    for (Piece& piece : m_Pieces) {
        piece.age += dt;
        // A piece created at age -0.2 stays at its start until 0.2 seconds of updates have passed.
        if (piece.age < 0.0f) continue;
        piece.velocity *= damping;
        piece.velocity.y -= Gravity * dt;
        piece.position += piece.velocity * dt;
        // The sway goes straight into the position, so the drag does not weaken it; flutter shifts
        // its phase, so the pieces do not sway in step.
        piece.position.x += std::sin(piece.age * 5.0f + piece.flutter) * 60.0f * dt;
        piece.angle += piece.spin * dt;
    }
    std::erase_if(m_Pieces, [this](const Piece& p) { return p.age >= Lifetime; });
}

void ConfettiBurst::populate(engine::UiMeshBuilder& i_Builder) {
    const engine::Vec2 half = PieceSize * 0.5f;
    for (const Piece& piece : m_Pieces) {
        if (piece.age < 0.0f) continue;
        const float fadeStart = Lifetime * (1.0f - k_FadeFraction);
        engine::Color color = piece.color * drawColor();
        // Alpha falls linearly to zero: at age 2.275 of 2.6 the factor is 1 - 0.325 / 0.65 = 0.5.
        if (piece.age > fadeStart) color.a *= 1.0f - (piece.age - fadeStart) / (Lifetime - fadeStart);
        // Tumbling paper shows its narrow side now and then.
        const float c = std::cos(piece.angle * k_DegToRad), s = std::sin(piece.angle * k_DegToRad);
        // The absolute value keeps the half width from going negative, which would reverse the
        // winding of the corners.
        const float w = half.x * std::abs(std::cos(piece.age * 7.0f + piece.flutter));
        const std::array<engine::Vec2, 4> corners = {
            piece.position + engine::Vec2(-w * c + half.y * s, -w * s - half.y * c),
            piece.position + engine::Vec2(w * c + half.y * s, w * s - half.y * c),
            piece.position + engine::Vec2(w * c - half.y * s, w * s + half.y * c),
            piece.position + engine::Vec2(-w * c - half.y * s, -w * s + half.y * c)};
        static const std::array<engine::Vec2, 4> uv = {engine::Vec2(0.0f, 1.0f), engine::Vec2(1.0f, 1.0f),
                                                       engine::Vec2(1.0f, 0.0f), engine::Vec2(0.0f, 0.0f)};
        i_Builder.fan(engine::whiteUiTexture(), corners, uv, color);
    }
}

} // namespace glidepath
