#include "ui/hud/IphoneXDiagram.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"

namespace glidepath {

namespace {

// A ratio to two decimals, as a whole number of hundredths so equal ratios compare equal.
long hundredths(float i_Ratio) {
    return std::lround(i_Ratio * 100.0f);
}

} // namespace

void IphoneXDiagram::awake() {
    Canvas = gameObject().getComponentInChildren<engine::Canvas>(true);
}

void IphoneXDiagram::update() {
    if (!Canvas || engine::Screen::width() <= 0) return;
    float ratio = float(engine::Screen::height()) / float(engine::Screen::width());
    bool show = hundredths(ratio) == hundredths(IphoneXAspectRatio);
    if (Canvas->enabled() != show) Canvas->setEnabled(show);
}

} // namespace glidepath
