/*
 * Turns the eased fraction of a timeline into a rotation or a punch offset and hands it to the
 * caller's setter. captureStart reads the start through the getter once, and later applies work
 * from that start and not from the previous frame, so rounding does not build up and seeking
 * backwards works.
 */
#include "engine/tween/Tweeners.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace engine {

RotationTweener::RotationTweener(Getter getter, Setter setter, const Vec3& endEuler, double seconds,
                                 RotateMode mode)
    : m_getter(std::move(getter)), m_setter(std::move(setter)), m_endEuler(endEuler), m_mode(mode) {
    duration = seconds;
}

void RotationTweener::captureStart() {
    m_startRotation = m_getter();
    m_startEuler = toEuler(m_startRotation);
    // apply multiplies offsets onto the start, so m_endEuler stays an offset here and no end
    // rotation is needed.
    if (m_mode == RotateMode::LocalAxisAdd) return;
    Vec3 end = relative ? m_startEuler + m_endEuler : m_endEuler;
    // From here on m_endEuler is absolute: a start of 10 with a relative 360 becomes 370.
    if (m_mode == RotateMode::FastBeyond360) m_endEuler = end;
    m_endRotation = fromEuler(end);
}

Quat RotationTweener::eulerRotation(const Vec3& e) {
    auto turn = [this](int axis, float degrees, const Vec3& unitAxis) -> const Quat& {
        Turn& t = m_turns[axis];
        const std::uint32_t bits = std::bit_cast<std::uint32_t>(degrees);
        // Comparing bits lets a NaN angle match itself; known is needed because zero bits are a
        // valid angle.
        if (!t.known || t.degreeBits != bits) {
            t.known = true;
            t.degreeBits = bits;
            t.rotation = turnAbout(degrees, unitAxis);
        }
        return t.rotation;
    };
    // The product in fromEuler's order; the same two factors give the same product.
    const std::uint32_t yaw = std::bit_cast<std::uint32_t>(e.y), pitch = std::bit_cast<std::uint32_t>(e.x);
    if (!m_yawPitchKnown || m_yawPitchBits[0] != yaw || m_yawPitchBits[1] != pitch) {
        m_yawPitchKnown = true;
        m_yawPitchBits[0] = yaw;
        m_yawPitchBits[1] = pitch;
        m_yawPitch = turn(1, e.y, kUp) * turn(0, e.x, kRight);
    }
    return m_yawPitch * turn(2, e.z, kForward);
}

void RotationTweener::apply(int cycle, float eased) {
    float passes = loopType == LoopType::Incremental ? float(cycle) : 0.0f;
    switch (m_mode) {
    case RotateMode::Fast: {
        Quat from = m_startRotation;
        Quat to = m_endRotation;
        if (passes > 0.0f) {
            // Each finished pass turns the start on by the whole start-to-end rotation.
            Quat step = m_endRotation * glm::inverse(m_startRotation);
            // With a 90 degree step and two finished passes, this pass runs from start plus 180 to
            // start plus 270.
            Quat turned = glm::angleAxis(glm::angle(step) * passes, glm::axis(step));
            from = turned * m_startRotation;
            to = step * from;
        }
        // glm::slerp takes the short way and extrapolates for overshooting eases.
        m_setter(glm::normalize(glm::slerp(from, to, eased)));
        break;
    }
    case RotateMode::FastBeyond360:
        // Start 10, end 370, one finished incremental pass and eased 0.5 give 10 + 360 * 1.5 = 550
        // degrees.
        m_setter(eulerRotation(m_startEuler + (m_endEuler - m_startEuler) * (passes + eased)));
        break;
    case RotateMode::LocalAxisAdd:
        m_setter(glm::normalize(m_startRotation * eulerRotation(m_endEuler * (passes + eased))));
        break;
    }
}

PunchTweener::PunchTweener(Getter getter, Setter setter, const Vec3& punch, double seconds, int vibrato,
                           float elasticity)
    : m_getter(std::move(getter)), m_setter(std::move(setter)), m_punch(punch),
      m_vibrato(std::max(vibrato, 1)), m_elasticity(std::clamp(elasticity, 0.0f, 1.0f)) {
    duration = seconds;
}

// With vibrato 4 and elasticity 0.5, u = 0.125 gives 1 * 0.875, and u = 0.375 gives -1 * 0.5 *
// 0.625 = -0.3125. At u = 1 the last factor is zero, which brings the value back to its start.
float PunchTweener::wave(float u, int vibrato, float elasticity) {
    u = std::clamp(u, 0.0f, 1.0f);
    float swing = std::sin(u * float(vibrato) * 3.14159265358979323846f);
    if (swing < 0.0f) swing *= elasticity;
    return swing * (1.0f - u);
}

void PunchTweener::apply(int, float eased) {
    m_setter(m_start + m_punch * wave(eased, m_vibrato, m_elasticity));
}

} // namespace engine
