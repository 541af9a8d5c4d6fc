#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>

namespace QuarrixSDKSlim {

// The collectable kinds; each one's name is also its storage key.
enum class eCollectableType {
    Coin = 0,
};

inline constexpr std::array<std::pair<std::string_view, eCollectableType>, 1> k_CollectableTypeNames = {{
    {"Coin", eCollectableType::Coin},
}};

inline std::string ToString(eCollectableType i_Type) {
    for (const auto& [name, type] : k_CollectableTypeNames)
        if (type == i_Type) return std::string(name);
    return std::to_string(static_cast<int>(i_Type));
}

} // namespace QuarrixSDKSlim
