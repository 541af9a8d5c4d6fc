#pragma once

namespace QuarrixSDKSlim {

// The services the analytics manager starts and uses, as bit flags.
enum class eAnalyticsServices : int {
    GoogleAnalytics = 4,
    Firebase = 8,
    GameAnalytics = 16,
    Facebook = 32,
    ALL = 60,
};

constexpr eAnalyticsServices operator|(eAnalyticsServices a, eAnalyticsServices b) {
    return static_cast<eAnalyticsServices>(static_cast<int>(a) | static_cast<int>(b));
}

// Whether every bit of `flag` is set in `set`.
constexpr bool HasFlag(eAnalyticsServices set, eAnalyticsServices flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

} // namespace QuarrixSDKSlim
