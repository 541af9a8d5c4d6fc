#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// The shared math of the game: degrees at every interface, x right, y up, z forward
// (left-handed). Euler angles (pitch x, yaw y, roll z) compose as yaw * pitch * roll.
namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

float clamp01(float t);
float lerp(float a, float b, float t); // t clamped to [0, 1]
float lerpUnclamped(float a, float b, float t);
Vec3 lerp(const Vec3& a, const Vec3& b, float t);
Vec3 lerpUnclamped(const Vec3& a, const Vec3& b, float t);
// Maps v from [a, b] onto [c, d] without clamping.
float remap(float v, float a, float b, float c, float d);
float inverseLerp(float a, float b, float v); // clamped to [0, 1]
float moveTowards(float current, float target, float maxDelta);
Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDelta);
// Wraps an angle in degrees into [0, 360).
float normalizeAngle(float degrees);
// Signed shortest difference target - current in (-180, 180].
float deltaAngle(float current, float target);

// Critically damped spring towards target that never passes it. velocity is carried between calls.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = 1e30f);
Vec3 smoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed = 1e30f);

Quat fromEuler(float pitch, float yaw, float roll);
// One factor of fromEuler: a turn about kRight, kUp or kForward, bit for bit what angleAxis
// gives, without its work for angles of +0.
Quat turnAbout(float degrees, const Vec3& unitAxis);
Quat fromEuler(const Vec3& eulerDegrees);
// Euler angles (x pitch, y yaw, z roll) of a rotation, each in [0, 360).
Vec3 toEuler(const Quat& q);
Quat angleAxis(float degrees, const Vec3& axis);
// Normalised linear blend along the shorter arc; t clamped to [0, 1].
Quat nlerp(const Quat& a, const Quat& b, float t);
Quat slerp(const Quat& a, const Quat& b, float t);
// Rotation whose forward (+z) looks along direction with the given up.
Quat lookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
float angleBetween(const Quat& a, const Quat& b); // degrees
Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees);

inline const Vec3 kForward{0, 0, 1};
inline const Vec3 kUp{0, 1, 0};
inline const Vec3 kRight{1, 0, 0};

} // namespace engine
