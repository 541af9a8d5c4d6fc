#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// A seeded mutator for the corpus tests: the same seed gives the same mutants on every machine
// (its own generator, no standard distributions), so a failure found once is found again.
namespace fuzzcorpus {

struct Mutant {
    std::string name; // what was done, e.g. "wrong type at /Player/MaxTiltZ"
    std::string text;
};

class Mutator {
  public:
    explicit Mutator(std::uint64_t i_Seed) : m_State(i_Seed) {}

    // `i_Count` mutants of a JSON text, cycling through every kind of damage: truncation, wrong
    // types, huge numbers, NaN and infinity, deep nesting, invalid UTF-8, duplicate keys, removed
    // and unknown keys, long arrays, stray bytes. The values hit are picked from the whole
    // document, so whatever it holds is covered.
    std::vector<Mutant> mutateJson(const std::string& i_Text, int i_Count);
    // `i_Count` mutants of a binary file: truncation, flipped and zeroed bytes, overwritten
    // 32-bit fields (sizes and counts) and appended garbage.
    std::vector<Mutant> mutateBytes(const std::string& i_Bytes, int i_Count);

    std::uint64_t next();
    std::size_t below(std::size_t i_Bound);

  private:
    std::string pickPointer(const nlohmann::json& i_Doc, bool (*i_Wanted)(const nlohmann::json&));
    Mutant mutateJsonOnce(const std::string& i_Text, const nlohmann::json& i_Doc, int i_Kind);

    std::uint64_t m_State;
};

} // namespace fuzzcorpus
