#pragma once

#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/UiTexture.h"

namespace engine {

enum class Icon;

// A coloured rectangle showing a sprite (white without one), whole or partly filled.
//
// Filled images show fillAmount (0..1) of the rectangle: Horizontal from the Left or Right
// edge, Vertical from the Bottom or Top edge (another origin counts as Left / Bottom), and
// Radial360 as a sector swept around the centre from the Bottom, Right, Top or Left, clockwise
// or not. The sweep angle is fillAmount x 360 degrees measured on the rectangle scaled to a
// square, so a round icon loses exactly the fraction it should.
class UiImage : public Cloneable<UiImage, Graphic> {
  public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    enum class FillOrigin { Bottom, Right, Top, Left };

    const Sprite& sprite() const { return m_sprite; }
    void setSprite(Sprite sprite) { m_sprite = std::move(sprite); }
    // Shows a procedural icon rasterised at the given size in pixels.
    void setIcon(Icon icon, int pixels = 128);

    Type type() const { return m_type; }
    void setType(Type t) { m_type = t; }
    FillMethod fillMethod() const { return m_fillMethod; }
    void setFillMethod(FillMethod m) { m_fillMethod = m; }
    FillOrigin fillOrigin() const { return m_fillOrigin; }
    void setFillOrigin(FillOrigin o) { m_fillOrigin = o; }
    bool fillClockwise() const { return m_fillClockwise; }
    void setFillClockwise(bool v) { m_fillClockwise = v; }
    float fillAmount() const { return m_fillAmount; }
    void setFillAmount(float amount) { m_fillAmount = clamp01(amount); }

    // The visible part of a rectangle as polygons (each a fan around its first corner).
    static std::vector<std::vector<Vec2>> fillShape(const Rect& rect, FillMethod method, FillOrigin origin,
                                                    bool clockwise, float amount);

    void populate(UiMeshBuilder& builder) override;

  private:
    Sprite m_sprite;
    Type m_type = Type::Simple;
    FillMethod m_fillMethod = FillMethod::Radial360;
    FillOrigin m_fillOrigin = FillOrigin::Bottom;
    bool m_fillClockwise = true;
    float m_fillAmount = 1.0f;
};

} // namespace engine
