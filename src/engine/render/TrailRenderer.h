#pragma once

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Renderable.h"

namespace engine {

// A ribbon left behind a moving object. Points are laid after all updates each frame and fade
// out after time seconds, narrowing from startWidth to endWidth and blending startColour to endColour.
class TrailRenderer : public Cloneable<TrailRenderer, Renderable> {
public:
    struct Point {
        Vec3 position;
        float time; // Time::time() when laid
    };

    float time = 5.0f; // 0: nothing is kept
    float startWidth = 1.0f;
    float endWidth = 0.0f;
    Vec4 startColour{1.0f};
    Vec4 endColour{1.0f, 1.0f, 1.0f, 0.0f};
    float minVertexDistance = 0.1f;
    bool emitting = true;
    // Null: plain white, alpha blended, unlit.
    std::shared_ptr<Material> material;

    void clear() { m_points.clear(); }
    const std::vector<Point>& points() const { return m_points; }
    std::size_t positionCount() const { return m_points.size(); }

    void collect(RenderQueue& queue) const override;

protected:
    void onEnable() override;
    void lateUpdate() override;

private:
    void expire(float now);
    std::vector<Point> m_points;
};

// A strip through positions, in world space or the object's local space.
class LineRenderer : public Cloneable<LineRenderer, Renderable> {
public:
    std::vector<Vec3> positions;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Vec4 startColour{1.0f};
    Vec4 endColour{1.0f};
    bool useWorldSpace = true;
    // Null: plain white, unlit.
    std::shared_ptr<Material> material;

    void setWidth(float width) { startWidth = endWidth = width; }
    void setColour(const Vec4& colour) { startColour = endColour = colour; }
    void setPositions(std::vector<Vec3> points) { positions = std::move(points); }
    std::size_t positionCount() const { return positions.size(); }

    void collect(RenderQueue& queue) const override;
};

// The unlit white material trails and lines use when none is given.
std::shared_ptr<Material> defaultLineMaterial();

} // namespace engine
