/*
 * Fills settings fields from a JSON object and rejects keys that were never asked for. Each read
 * registers its key through Take; if the key is present, the value is converted and stored,
 * otherwise the field keeps what it had. Finish compares the object's keys with the registered
 * ones, so it has to come after the last read.
 */
#include "core/config/ConfigReader.h"

#include <algorithm>
#include <optional>

namespace QuarrixSDKSlim {

namespace {

// Demands the exact length, so callers can index the result without further checks.
std::vector<float> readFloats(const engine::JsonReader& i_Value, std::size_t i_Count) {
    std::vector<float> values = i_Value.as<std::vector<float>>();
    if (values.size() != i_Count)
        i_Value.fail("expected an array of " + std::to_string(i_Count) + " numbers, got " +
                     std::to_string(values.size()));
    return values;
}

} // namespace

ConfigReader::ConfigReader(const engine::JsonReader& i_Json) : m_Json(i_Json) {
    if (!m_Json.json().is_object())
        m_Json.fail(std::string("expected object, got ") + engine::jsonTypeName(m_Json.json()));
}

bool ConfigReader::Take(std::string_view i_Key) {
    // Registered before the presence test and without looking for duplicates: Finish only searches
    // this list, so absent or repeated keys do no harm.
    m_Known.emplace_back(i_Key);
    return m_Json.has(std::string(i_Key));
}

void ConfigReader::Read(std::string_view i_Key, engine::Vec2& o_Field) {
    if (!Take(i_Key)) return;
    const std::vector<float> v = readFloats(m_Json.at(std::string(i_Key)), 2);
    o_Field = engine::Vec2(v[0], v[1]);
}

void ConfigReader::Read(std::string_view i_Key, engine::Vec3& o_Field) {
    if (!Take(i_Key)) return;
    const std::vector<float> v = readFloats(m_Json.at(std::string(i_Key)), 3);
    o_Field = engine::Vec3(v[0], v[1], v[2]);
}

void ConfigReader::Read(std::string_view i_Key, engine::Vec4& o_Field) {
    if (!Take(i_Key)) return;
    const std::vector<float> v = readFloats(m_Json.at(std::string(i_Key)), 4);
    o_Field = engine::Vec4(v[0], v[1], v[2], v[3]);
}

void ConfigReader::Read(std::string_view i_Key, AnimationCurve& o_Field) {
    if (!Take(i_Key)) return;
    const engine::JsonReader value = m_Json.at(std::string(i_Key));
    std::vector<AnimationCurve::Key> keys;
    // The pairs may come in any order, since the curve's constructor sorts them. An empty array
    // replaces the old curve with one that reads 0.
    for (const engine::JsonReader& item : value.items()) {
        const std::vector<float> pair = item.as<std::vector<float>>();
        if (pair.size() != 2) item.fail("expected a [time, value] pair");
        keys.push_back({pair[0], pair[1]});
    }
    o_Field = AnimationCurve(std::move(keys));
}

void ConfigReader::Read(std::string_view i_Key, std::pair<int, int>& o_Field) {
    if (!Take(i_Key)) return;
    engine::JsonReader value = m_Json.at(std::string(i_Key));
    const std::vector<int> v = value.as<std::vector<int>>();
    if (v.size() != 2) value.fail("expected an array of 2 integers, got " + std::to_string(v.size()));
    o_Field = {v[0], v[1]};
}

void ConfigReader::ReadObject(std::string_view i_Key,
                              const std::function<void(ConfigReader&)>& i_ReadFields) {
    if (!Take(i_Key)) return;
    // The nested reader has its own list of known keys, so equal names at different levels do not
    // mix. Calling Finish here spares the callback from doing it.
    ConfigReader nested(m_Json.at(std::string(i_Key)));
    i_ReadFields(nested);
    nested.Finish();
}

void ConfigReader::ReadEase(std::string_view i_Key, engine::Ease& o_Field) {
    if (!Take(i_Key)) return;
    engine::JsonReader value = m_Json.at(std::string(i_Key));
    const std::string name = value.as<std::string>();
    const std::optional<engine::Ease> ease = engine::parseEase(name);
    // An unknown name fails before the field is written, and *ease below relies on that.
    if (!ease) value.fail("unknown ease \"" + name + "\"");
    o_Field = *ease;
}

void ConfigReader::Finish() const {
    for (const auto& [key, value] : m_Json.json().items()) {
        // The error is placed at the unknown key itself, so a misspelt setting is reported where
        // it stands instead of being ignored.
        if (std::find(m_Known.begin(), m_Known.end(), key) == m_Known.end())
            m_Json.at(key).fail("unknown key");
    }
}

} // namespace QuarrixSDKSlim
