#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/config/AnimationCurve.h"
#include "engine/core/Math.h"
#include "engine/json/Json.h"
#include "engine/tween/Ease.h"

namespace QuarrixSDKSlim {

// Reads the fields of one configuration object. Every field the code asks for is remembered, so
// Finish() can reject the keys nobody asked for: an authored typo must fail, not be ignored.
// A field that the file leaves out keeps the value it already has (its coded default).
class ConfigReader {
  public:
    explicit ConfigReader(const engine::JsonReader& i_Json);

    template <class T> void Read(std::string_view i_Key, T& o_Field) {
        if (Take(i_Key)) o_Field = m_Json.at(std::string(i_Key)).as<T>();
    }
    void Read(std::string_view i_Key, engine::Vec2& o_Field);
    void Read(std::string_view i_Key, engine::Vec3& o_Field);
    void Read(std::string_view i_Key, engine::Vec4& o_Field);
    void Read(std::string_view i_Key, std::pair<int, int>& o_Field);
    // Curve keys written as [[time, value], ...].
    void Read(std::string_view i_Key, AnimationCurve& o_Field);

    // An enumeration written by its enumerator's name, e.g. "MediumImpact".
    template <class E, std::size_t N>
    void ReadEnum(std::string_view i_Key, E& o_Field,
                  const std::array<std::pair<std::string_view, E>, N>& i_Names) {
        if (!Take(i_Key)) return;
        engine::JsonReader value = m_Json.at(std::string(i_Key));
        const std::string name = value.as<std::string>();
        for (const auto& [text, enumerator] : i_Names) {
            if (text == name) {
                o_Field = enumerator;
                return;
            }
        }
        std::string expected;
        for (const auto& entry : i_Names)
            expected += (expected.empty() ? "" : ", ") + std::string(entry.first);
        value.fail("unknown value \"" + name + "\", expected one of: " + expected);
    }

    // A map keyed by enumerator names: {"Default": {...}, ...}. Each named entry is read over the
    // entry already there (or a new one); entries the file does not name are kept.
    template <class E, class V, std::size_t N, class ReadEntry>
    void ReadMap(std::string_view i_Key, std::map<E, V>& io_Map,
                 const std::array<std::pair<std::string_view, E>, N>& i_Names, ReadEntry i_ReadEntry) {
        ReadObject(i_Key, [&](ConfigReader& entries) {
            for (const auto& [name, key] : i_Names) {
                entries.ReadObject(name, [&, key = key](ConfigReader& entry) {
                    V value = io_Map.count(key) ? io_Map.at(key) : V{};
                    i_ReadEntry(entry, value, key);
                    io_Map[key] = std::move(value);
                });
            }
        });
    }

    // A nested object, read by its own reader function.
    void ReadObject(std::string_view i_Key, const std::function<void(ConfigReader&)>& i_ReadFields);

    // An easing curve by the tween engine's name for it ("InOutQuad"); other names are errors.
    void ReadEase(std::string_view i_Key, engine::Ease& o_Field);

    // Fails on the first key of the object that no Read call asked for.
    void Finish() const;

    // Records the key as known and answers whether the object holds it (for hand-read fields).
    bool Take(std::string_view i_Key);

    const engine::JsonReader& Json() const { return m_Json; }

  private:
    engine::JsonReader m_Json;
    std::vector<std::string> m_Known;
};

} // namespace QuarrixSDKSlim
