#pragma once

#include <cstdint>

#include <span>

#include "engine/core/Behaviour.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

// Turns a graphic's shapes, given in its local space (canvas units, y up), into draw-list
// triangles: positions through the element's matrix, colours times the opacity groups' alpha.
class UiMeshBuilder {
  public:
    UiMeshBuilder(UiDrawList& list, float pixelsPerUnit) : m_list(list), m_pixelsPerUnit(pixelsPerUnit) {}

    // Where the next graphic's shapes go: its local-to-output matrix and its groups' alpha.
    void begin(const Mat4& localToOutput, float alpha) {
        m_matrix = localToOutput;
        m_alpha = alpha;
        m_desaturation = 0.0f;
    }
    // Greys what follows (a disabled button's look), 0..1.
    void setDesaturation(float amount) { m_desaturation = amount; }
    float alpha() const { return m_alpha; }
    // Output pixels per canvas unit, for rasterising text at the size it shows.
    float pixelsPerUnit() const { return m_pixelsPerUnit; }
    // A polygon with one uv per corner, triangulated as a fan from its first corner.
    void fan(const UiTexture& texture, std::span<const Vec2> local, std::span<const Vec2> uv, Color color);
    // A rectangle with a uv rectangle (uv (0,0) is the texture's top left; local y goes up).
    void quad(const UiTexture& texture, const Rect& local, const Rect& uv, Color color);

  private:
    UiDrawList& m_list;
    float m_pixelsPerUnit;
    Mat4 m_matrix{1.0f};
    float m_alpha = 1.0f;
    float m_desaturation = 0.0f;
    std::vector<UiVertex> m_scratch;
};

// A visible UI element: colour, a tint the controls use for their state colours, and whether
// the pointer can hit it. Subclasses describe their shapes in populate().
class Graphic : public Behaviour {
  public:
    Graphic() = default;
    // A copy finds its own rectangle.
    Graphic(const Graphic& other)
        : Behaviour(other), m_color(other.m_color), m_tint(other.m_tint),
          m_desaturation(other.m_desaturation), m_raycastTarget(other.m_raycastTarget) {}

    Color color() const { return m_color; }
    void setColor(Color c) { m_color = c; }
    float alpha() const { return m_color.a; }
    void setAlpha(float a) { m_color.a = a; }
    // Multiplies the colour; buttons set it for their normal, highlighted, pressed and disabled looks.
    Color tint() const { return m_tint; }
    void setTint(Color t) { m_tint = t; }
    bool raycastTarget() const { return m_raycastTarget; }
    void setRaycastTarget(bool v) {
        if (v != m_raycastTarget) ++s_raycastTargetChanges;
        m_raycastTarget = v;
    }
    // Counts the switches of any graphic's raycastTarget: canvases keep the list of graphics the
    // pointer can meet until it changes.
    static std::uint64_t raycastTargetChanges() { return s_raycastTargetChanges; }
    // 0 draws in full colour, 1 in grey.
    float desaturation() const { return m_desaturation; }
    void setDesaturation(float amount) { m_desaturation = clamp01(amount); }

    RectTransform& rectTransform() const;
    Color drawColor() const { return m_color * m_tint; }

    // Whether a point in local space hits the element; its rectangle by default.
    virtual bool hitTest(Vec2 local) const { return rectTransform().rect().contains(local); }
    // Emits the element's triangles for this frame.
    virtual void populate(UiMeshBuilder& builder) = 0;

  private:
    mutable Ref<RectTransform> m_rect; // found once
    Color m_color{1.0f};
    Color m_tint{1.0f};
    float m_desaturation = 0.0f;
    bool m_raycastTarget = true;
    static inline std::uint64_t s_raycastTargetChanges = 0;
};

} // namespace engine
