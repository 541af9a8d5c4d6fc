#pragma once

#include <optional>
#include <string_view>

namespace engine {

// The standard easing curves. Each maps a linear fraction in [0, 1] to an eased one that starts
// at 0 and ends at 1 (back and elastic overshoot on the way).
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr int kEaseCount = int(Ease::InOutBounce) + 1;

// Shape of the back and elastic curves; the defaults give the classic curves.
struct EaseParams {
    float overshoot = 1.70158f; // back: how far it swings past the ends
    float amplitude = 1.0f;     // elastic: peak height (values below 1 count as 1)
    float period = 0.0f;        // elastic: seconds per wave as a fraction; 0 picks 0.3 (0.45 in-out)
};

// Eased value of t; t is clamped to [0, 1].
float evaluateEase(Ease ease, float t, const EaseParams& params = {});

// The name the game data uses for a curve: "Linear", "InOutQuad", "OutBack", ...
std::string_view easeName(Ease ease);
// The curve named exactly as easeName writes it; nullopt for an unknown name.
std::optional<Ease> parseEase(std::string_view name);

} // namespace engine
