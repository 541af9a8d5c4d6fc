/*
 * Gives the feedback kinds fixed numbers and pairs each with its spelling, so a name can be turned
 * into a value by scanning the table.
 */
#pragma once

#include <array>
#include <string_view>
#include <utility>

namespace QuarrixSDKSlim {

// The haptics player's feedback kinds, by the haptics library's values.
enum class HapticTypes {
    // Zero is a real kind here, so a value-initialised HapticTypes means Selection and not None.
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
    None = 9,
};

// The size is written out: a new enumerator needs its own row and a higher count.
inline constexpr std::array<std::pair<std::string_view, HapticTypes>, 10> k_HapticTypeNames = {{
    {"Selection", HapticTypes::Selection},
    {"Success", HapticTypes::Success},
    {"Warning", HapticTypes::Warning},
    {"Failure", HapticTypes::Failure},
    {"LightImpact", HapticTypes::LightImpact},
    {"MediumImpact", HapticTypes::MediumImpact},
    {"HeavyImpact", HapticTypes::HeavyImpact},
    {"RigidImpact", HapticTypes::RigidImpact},
    {"SoftImpact", HapticTypes::SoftImpact},
    {"None", HapticTypes::None},
}};

} // namespace QuarrixSDKSlim
