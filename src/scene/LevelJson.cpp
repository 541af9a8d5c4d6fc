/*
 * Reads single values out of a level's JSON and rejects those a level cannot use. The functions
 * declared in the header pick a member by key and hand it to a checker in the unnamed namespace,
 * so the required form and the fallback form of a value obey the same rules. A fallback is used
 * only when the key is absent: a value that is present but wrong still fails, and the fallback
 * itself goes back unchecked. The checkers rely on the reader's fail to throw, because they go on
 * to index or return the value straight after it.
 */
#include "scene/LevelJson.h"

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace glidepath::levelJson {

namespace {

// A stream prints 0.1 as "0.1", where std::to_string would give "0.100000" in the message.
std::string number(float i_Value) {
    std::ostringstream text;
    text << i_Value;
    return text.str();
}

float positive(const engine::JsonReader& i_Value) {
    float value = i_Value.as<float>();
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused along with 0 and negatives.
    if (!(value > 0.0f)) i_Value.fail("must be greater than 0, got " + number(value));
    return value;
}

float nonNegative(const engine::JsonReader& i_Value) {
    float value = i_Value.as<float>();
    if (value < 0.0f) i_Value.fail("must not be negative, got " + number(value));
    return value;
}

// Both ends belong to the range: with [0, 1] the values 0 and 1 pass and 1.01 fails.
float inRange(const engine::JsonReader& i_Value, float i_Min, float i_Max) {
    float value = i_Value.as<float>();
    if (value < i_Min || value > i_Max)
        i_Value.fail("must be within [" + number(i_Min) + ", " + number(i_Max) + "], got " + number(value));
    return value;
}

// No position, angle or size of a level comes near this; beyond it the world's arithmetic would
// run into infinity.
constexpr float k_MaxComponent = 1e6f;

// The count is checked before the components, so a caller may index the result up to i_Count
// without a test of its own. The limit applies to both signs and lets exactly 1000000 through.
// i_Shape ends the sentence of the message, as in "must be an array of 3 numbers [x, y, z]".
std::vector<float> numbers(const engine::JsonReader& i_Value, std::size_t i_Count, const char* i_Shape) {
    std::vector<float> values = i_Value.as<std::vector<float>>();
    if (values.size() != i_Count) i_Value.fail(std::string("must be an array of ") + i_Shape);
    for (float value : values)
        if (std::abs(value) > k_MaxComponent)
            i_Value.fail("a component lies beyond ±1000000: " + number(value));
    return values;
}

engine::Vec3 vec3(const engine::JsonReader& i_Value) {
    std::vector<float> xyz = numbers(i_Value, 3, "3 numbers [x, y, z]");
    return {xyz[0], xyz[1], xyz[2]};
}

engine::Vec3 positiveVec3(const engine::JsonReader& i_Value) {
    engine::Vec3 value = vec3(i_Value);
    // Negated for the same reason as in positive: one NaN component is enough to fail.
    if (!(value.x > 0.0f && value.y > 0.0f && value.z > 0.0f))
        i_Value.fail("every component must be greater than 0");
    return value;
}

// The digit's value from 0 to 15 in either case, so 'c' and 'C' both give 12; -1 marks any other
// character.
int hexDigit(char i_Char) {
    if (i_Char >= '0' && i_Char <= '9') return i_Char - '0';
    if (i_Char >= 'a' && i_Char <= 'f') return i_Char - 'a' + 10;
    if (i_Char >= 'A' && i_Char <= 'F') return i_Char - 'A' + 10;
    return -1;
}

engine::Vec4 hexColour(const engine::JsonReader& i_Value) {
    const std::string text = i_Value.as<std::string>();
    const char* shape = "a colour must be \"#rrggbb\" or \"#rrggbbaa\"";
    // The length comes first: it guarantees that text[0] exists and that the loop below finds
    // complete digit pairs, three for 7 characters and four for 9.
    if (text.size() != 7 && text.size() != 9) i_Value.fail(shape);
    if (text[0] != '#') i_Value.fail(shape);
    // Starting from all ones leaves alpha at 1 when the text has only three pairs.
    engine::Vec4 colour{1.0f};
    // Channel n has its digits at 2n + 1 and 2n + 2, just past the '#'. In "#ff8000" channel 1
    // reads "80", which is 8 * 16 + 0 = 128 and becomes 128 / 255, about 0.502.
    for (std::size_t channel = 0; channel * 2 + 1 < text.size(); ++channel) {
        int high = hexDigit(text[channel * 2 + 1]);
        int low = hexDigit(text[channel * 2 + 2]);
        if (high < 0 || low < 0) i_Value.fail(shape);
        colour[static_cast<int>(channel)] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return colour;
}

engine::Vec4 colour(const engine::JsonReader& i_Value) {
    if (i_Value.json().is_string()) return hexColour(i_Value);
    std::vector<float> rgba = i_Value.as<std::vector<float>>();
    if (rgba.size() != 3 && rgba.size() != 4)
        i_Value.fail("a colour must be \"#rrggbb\", [r, g, b] or [r, g, b, a]");
    for (float component : rgba)
        if (component < 0.0f || component > 1.0f) i_Value.fail("colour components must be within [0, 1]");
    // Three components mean an opaque colour.
    return {rgba[0], rgba[1], rgba[2], rgba.size() == 4 ? rgba[3] : 1.0f};
}

} // namespace

float requirePositive(const engine::JsonReader& i_Object, const std::string& i_Key) {
    return positive(i_Object.at(i_Key));
}

float positiveOr(const engine::JsonReader& i_Object, const std::string& i_Key, float i_Fallback) {
    return i_Object.has(i_Key) ? positive(i_Object.at(i_Key)) : i_Fallback;
}

float requireNonNegative(const engine::JsonReader& i_Object, const std::string& i_Key) {
    return nonNegative(i_Object.at(i_Key));
}

float nonNegativeOr(const engine::JsonReader& i_Object, const std::string& i_Key, float i_Fallback) {
    return i_Object.has(i_Key) ? nonNegative(i_Object.at(i_Key)) : i_Fallback;
}

float requireInRange(const engine::JsonReader& i_Object, const std::string& i_Key, float i_Min, float i_Max) {
    return inRange(i_Object.at(i_Key), i_Min, i_Max);
}

// The limits hold for the file's value only, so a caller may pass a fallback outside them.
float inRangeOr(const engine::JsonReader& i_Object, const std::string& i_Key, float i_Min, float i_Max,
                float i_Fallback) {
    return i_Object.has(i_Key) ? inRange(i_Object.at(i_Key), i_Min, i_Max) : i_Fallback;
}

engine::Vec2 requireVec2(const engine::JsonReader& i_Object, const std::string& i_Key) {
    std::vector<float> xy = numbers(i_Object.at(i_Key), 2, "2 numbers [x, y]");
    return {xy[0], xy[1]};
}

engine::Vec3 requireVec3(const engine::JsonReader& i_Object, const std::string& i_Key) {
    return vec3(i_Object.at(i_Key));
}

engine::Vec3 vec3Or(const engine::JsonReader& i_Object, const std::string& i_Key,
                    const engine::Vec3& i_Fallback) {
    return i_Object.has(i_Key) ? vec3(i_Object.at(i_Key)) : i_Fallback;
}

engine::Vec3 requirePositiveVec3(const engine::JsonReader& i_Object, const std::string& i_Key) {
    return positiveVec3(i_Object.at(i_Key));
}

engine::Vec3 positiveVec3Or(const engine::JsonReader& i_Object, const std::string& i_Key,
                            const engine::Vec3& i_Fallback) {
    return i_Object.has(i_Key) ? positiveVec3(i_Object.at(i_Key)) : i_Fallback;
}

engine::Vec4 requireColour(const engine::JsonReader& i_Object, const std::string& i_Key) {
    return colour(i_Object.at(i_Key));
}

engine::Vec4 colourOr(const engine::JsonReader& i_Object, const std::string& i_Key,
                      const engine::Vec4& i_Fallback) {
    return i_Object.has(i_Key) ? colour(i_Object.at(i_Key)) : i_Fallback;
}

} // namespace glidepath::levelJson
