#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/json/Json.h"

// Readers for the values level files hold. Each reads member `key` of an object and throws
// engine::JsonError naming the file and the member's JSON path ("/meteors/2/speed") when it is
// missing (the require forms) or not what the level needs.
namespace glidepath::levelJson {

// A number greater than 0.
float requirePositive(const engine::JsonReader& i_Object, const std::string& i_Key);
float positiveOr(const engine::JsonReader& i_Object, const std::string& i_Key, float i_Fallback);
// A number of at least 0.
float requireNonNegative(const engine::JsonReader& i_Object, const std::string& i_Key);
float nonNegativeOr(const engine::JsonReader& i_Object, const std::string& i_Key, float i_Fallback);
// A number within [i_Min, i_Max].
float requireInRange(const engine::JsonReader& i_Object, const std::string& i_Key, float i_Min, float i_Max);
float inRangeOr(const engine::JsonReader& i_Object, const std::string& i_Key, float i_Min, float i_Max,
                float i_Fallback);

// [x, y] and [x, y, z]; Euler angles are [pitch, yaw, roll] in degrees.
engine::Vec2 requireVec2(const engine::JsonReader& i_Object, const std::string& i_Key);
engine::Vec3 requireVec3(const engine::JsonReader& i_Object, const std::string& i_Key);
engine::Vec3 vec3Or(const engine::JsonReader& i_Object, const std::string& i_Key,
                    const engine::Vec3& i_Fallback);
// Every component greater than 0 (sizes, scales).
engine::Vec3 requirePositiveVec3(const engine::JsonReader& i_Object, const std::string& i_Key);
engine::Vec3 positiveVec3Or(const engine::JsonReader& i_Object, const std::string& i_Key,
                            const engine::Vec3& i_Fallback);

// A colour: "#rrggbb", "#rrggbbaa", or [r, g, b] / [r, g, b, a] with components in [0, 1].
engine::Vec4 requireColour(const engine::JsonReader& i_Object, const std::string& i_Key);
engine::Vec4 colourOr(const engine::JsonReader& i_Object, const std::string& i_Key,
                      const engine::Vec4& i_Fallback);

} // namespace glidepath::levelJson
