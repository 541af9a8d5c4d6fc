/*
 * Scalar, vector and rotation helpers on top of glm: interpolation, stepping towards a target,
 * damped smoothing, and conversion between Euler angles and quaternions. Angles go in and out in
 * degrees and are turned into radians only around the trigonometry. The smoothing functions keep
 * their state in the caller's velocity, which must be passed back unchanged on the next step.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include <glm/gtc/matrix_access.hpp>

namespace engine {

float clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }
float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
Vec3 lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * clamp01(t); }
Vec3 lerpUnclamped(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }

// Not clamped: remap(15, 0, 10, 0, 100) gives 150. a and b must differ, as their difference is the
// divisor.
float remap(float v, float a, float b, float c, float d) { return (v - a) / (b - a) * (d - c) + c; }

float inverseLerp(float a, float b, float v) { return a == b ? 0.0f : clamp01((v - a) / (b - a)); }

float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    Vec3 delta = target - current;
    float distance = glm::length(delta);
    // The zero test still prevents a division by zero when maxDelta is negative.
    if (distance <= maxDelta || distance == 0.0f) return target;
    return current + delta / distance * maxDelta;
}

float normalizeAngle(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a < 0.0f) a += 360.0f;
    // A tiny negative remainder plus 360 can round to exactly 360, which has to become 0 to keep
    // the result below 360.
    return a >= 360.0f ? 0.0f : a;
}

// Shortest signed turn, above -180 and up to 180: from 350 to 10 the difference -340 wraps to 20,
// and from 10 to 350 it is 340, so -20.
float deltaAngle(float current, float target) {
    float d = normalizeAngle(target - current);
    return d > 180.0f ? d - 360.0f : d;
}

namespace {
// Damping factor of the critically damped spring, a cubic fit of exp(-k).
float dampingFactor(float smoothTime, float deltaTime, float& omega) {
    // The floor keeps omega finite when smoothTime is 0.
    smoothTime = std::max(0.0001f, smoothTime);
    omega = 2.0f / smoothTime;
    float k = omega * deltaTime;
    return 1.0f / (1.0f + k + 0.48f * k * k + 0.235f * k * k * k);
}
} // namespace

float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    float omega = 0;
    float e = dampingFactor(smoothTime, deltaTime, omega);
    float maxChange = maxSpeed * std::max(0.0001f, smoothTime);
    // Limiting the distance limits the speed: with maxSpeed 10 and smoothTime 0.5 the spring sees
    // at most 5 units, measured from limitedTarget instead of target.
    float change = std::clamp(current - target, -maxChange, maxChange);
    float goal = target;
    float limitedTarget = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float result = limitedTarget + (change + temp) * e;
    // Never pass the goal: land on it and stop.
    if ((goal - current > 0.0f) == (result > goal)) {
        result = goal;
        velocity = deltaTime > 0.0f ? (result - goal) / deltaTime : 0.0f;
    }
    return result;
}

Vec3 smoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed) {
    float omega = 0;
    float e = dampingFactor(smoothTime, deltaTime, omega);
    float maxChange = maxSpeed * std::max(0.0001f, smoothTime);
    Vec3 change = current - target;
    float length = glm::length(change);
    // Scales the whole vector, so the direction of travel is kept.
    if (length > maxChange) change = change / length * maxChange;
    Vec3 limitedTarget = current - change;
    Vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    Vec3 result = limitedTarget + (change + temp) * e;
    // Positive when the result lies beyond the target as seen from current, the vector form of the
    // scalar overshoot test.
    if (glm::dot(target - current, result - target) > 0.0f) {
        result = target;
        velocity = Vec3(0.0f);
    }
    return result;
}

Quat angleAxis(float degrees, const Vec3& axis) { return glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis)); }

// The axes are unit already, and a turn of +0 degrees is the identity to the bit, so neither the
// normalising nor the sine and cosine are needed for them.
Quat turnAbout(float degrees, const Vec3& unitAxis) {
    if (std::bit_cast<std::uint32_t>(degrees) == 0) return Quat(1.0f, 0.0f, 0.0f, 0.0f);
    return glm::angleAxis(degrees * kDeg2Rad, unitAxis);
}

Quat fromEuler(float pitch, float yaw, float roll) {
    // The rightmost factor acts first: roll, then pitch, then yaw. toEuler relies on this order.
    return turnAbout(yaw, kUp) * turnAbout(pitch, kRight) * turnAbout(roll, kForward);
}

Quat fromEuler(const Vec3& e) { return fromEuler(e.x, e.y, e.z); }

Vec3 toEuler(const Quat& q) {
    // R = Ry(yaw) * Rx(pitch) * Rz(roll); m(row, col) reads the rotation matrix.
    glm::mat3 r = glm::mat3_cast(glm::normalize(q));
    // glm indexes a matrix by column first, hence the swap.
    auto m = [&](int row, int col) { return r[col][row]; };
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    float sinPitch = std::clamp(-m(1, 2), -1.0f, 1.0f);
    float pitch = std::asin(sinPitch);
    float yaw, roll;
    if (std::fabs(sinPitch) < 0.99999f) {
        yaw = std::atan2(m(0, 2), m(2, 2));
        roll = std::atan2(m(1, 0), m(1, 1));
    } else {
        // At the poles yaw and roll turn about the same axis: put it all in yaw.
        yaw = std::atan2(-m(2, 0), m(0, 0));
        roll = 0.0f;
    }
    // Wrapped to 0 up to 360, so a pitch of -30 comes back as 330.
    return {normalizeAngle(pitch * kRad2Deg), normalizeAngle(yaw * kRad2Deg), normalizeAngle(roll * kRad2Deg)};
}

Quat nlerp(const Quat& a, const Quat& b, float t) {
    t = clamp01(t);
    // b and -b are the same rotation; taking the one on a's side blends along the shorter way.
    Quat target = glm::dot(a, b) < 0.0f ? -b : b;
    Quat q(a.w + (target.w - a.w) * t, a.x + (target.x - a.x) * t, a.y + (target.y - a.y) * t,
           a.z + (target.z - a.z) * t);
    return glm::normalize(q);
}

Quat slerp(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, clamp01(t)); }

Quat lookRotation(const Vec3& forward, const Vec3& up) {
    float len = glm::length(forward);
    if (len < 1e-6f) return Quat(1, 0, 0, 0);
    Vec3 f = forward / len;
    Vec3 right = glm::cross(up, f);
    // When up is parallel to forward the cross product vanishes, so another axis stands in: kUp,
    // or kForward if f is itself nearly vertical.
    if (glm::length(right) < 1e-6f) right = glm::cross(std::fabs(f.y) < 0.9f ? kUp : kForward, f);
    right = glm::normalize(right);
    Vec3 trueUp = glm::cross(f, right);
    return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, f)));
}

float angleBetween(const Quat& a, const Quat& b) {
    // The absolute value treats q and -q as equal, and the cap keeps rounding from leaving acos's
    // range. The dot product is the cosine of half the angle, so 0.7071 gives about 90 degrees.
    float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return 2.0f * std::acos(d) * kRad2Deg;
}

Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float angle = angleBetween(from, to);
    if (angle <= maxDegrees || angle == 0.0f) return to;
    // Takes the allowed share of the turn: 30 of 90 degrees is a slerp at one third.
    return glm::slerp(from, to, maxDegrees / angle);
}

} // namespace engine
