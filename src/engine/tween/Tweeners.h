#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/core/Math.h"
#include "engine/tween/Gradient.h"
#include "engine/tween/TweenState.h"

namespace engine {

// Reads and writes a tween's value through a getter and a setter.
template <class T> struct FunctionAccess {
    std::function<T()> getter;
    std::function<void(const T&)> setter;
    T get() const { return getter(); }
    void set(const T& value) const { setter(value); }
};

// Animates any value with + and * (float, Vec2, Vec3, Vec4 colours) from what the access reads
// when the delay ends to the end value. The access is any small type with get() and set(value):
// a getter and setter pair by default, or one that reaches an object's property directly, so a
// tween started every frame carries no std::function.
template <class T, class Access = FunctionAccess<T>> class ValueTweener : public TweenState {
  public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    ValueTweener(Getter getter, Setter setter, const T& end,
                 double seconds) requires std::same_as<Access, FunctionAccess<T>>
        : ValueTweener(Access{std::move(getter), std::move(setter)}, end, seconds) {}
    ValueTweener(Access access, const T& end, double seconds) : m_access(std::move(access)), m_end(end) {
        duration = seconds;
    }

  protected:
    void captureStart() override {
        m_start = m_access.get();
        m_change = relative ? m_end : m_end - m_start;
    }
    void apply(int cycle, float eased) override {
        float passes = loopType == LoopType::Incremental ? float(cycle) : 0.0f;
        m_access.set(m_start + m_change * (passes + eased));
    }

  private:
    Access m_access;
    T m_end;
    T m_start{};
    T m_change{};
};

// How a rotation tween travels to its end orientation (given as Euler angles in degrees).
enum class RotateMode {
    Fast,          // the shortest way
    FastBeyond360, // each Euler angle moves linearly, so 360 is a full turn
    LocalAxisAdd,  // the angles are added about the object's own axes, whatever the relative flag
};

class RotationTweener : public TweenState {
  public:
    using Getter = std::function<Quat()>;
    using Setter = std::function<void(const Quat&)>;

    RotationTweener(Getter getter, Setter setter, const Vec3& endEuler, double seconds, RotateMode mode);

  protected:
    void captureStart() override;
    void apply(int cycle, float eased) override;

  private:
    // fromEuler(e), with each axis' turn kept while its angle stays the same: a prop spinning
    // about one axis works out one sine and cosine per frame, not three.
    Quat eulerRotation(const Vec3& e);
    struct Turn {
        bool known = false;
        std::uint32_t degreeBits = 0;
        Quat rotation{1, 0, 0, 0};
    };
    Turn m_turns[3];
    // The first two turns' product, kept while both stay: most spin about one axis.
    bool m_yawPitchKnown = false;
    std::uint32_t m_yawPitchBits[2] = {0, 0};
    Quat m_yawPitch{1, 0, 0, 0};

    Getter m_getter;
    Setter m_setter;
    Vec3 m_endEuler;
    RotateMode m_mode;
    Quat m_startRotation{1, 0, 0, 0};
    Quat m_endRotation{1, 0, 0, 0};
    Vec3 m_startEuler{0};
};

// Swings a value away from its start by punch and back, vibrato half-waves shrinking to rest;
// elasticity (0..1) scales the swings to the opposite side. The value ends where it started.
class PunchTweener : public TweenState {
  public:
    using Getter = std::function<Vec3()>;
    using Setter = std::function<void(const Vec3&)>;

    PunchTweener(Getter getter, Setter setter, const Vec3& punch, double seconds, int vibrato,
                 float elasticity);

    // Offset from the start at fraction u of the punch.
    static float wave(float u, int vibrato, float elasticity);

  protected:
    void captureStart() override { m_start = m_getter(); }
    void apply(int cycle, float eased) override;

  private:
    Getter m_getter;
    Setter m_setter;
    Vec3 m_punch;
    int m_vibrato;
    float m_elasticity;
    Vec3 m_start{0};
};

// Runs a colour through a gradient.
class GradientTweener : public TweenState {
  public:
    using Setter = std::function<void(const Vec4&)>;

    GradientTweener(Gradient gradient, Setter setter, double seconds)
        : m_gradient(std::move(gradient)), m_setter(std::move(setter)) {
        duration = seconds;
    }

  protected:
    void apply(int, float eased) override { m_setter(m_gradient.evaluate(eased)); }

  private:
    Gradient m_gradient;
    Setter m_setter;
};

} // namespace engine
