/*
 * Turns trails and lines into ribbons for the render queue. A trail gathers points in lateUpdate,
 * which drops the old ones and may lay a new one, and collect then derives each width and colour
 * from the point's age. A line has no history: its blend follows the index in positions. Both fall
 * back on one shared default material.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderQueue.h"

namespace engine {

std::shared_ptr<Material> defaultLineMaterial() {
    // Built on first use and then shared, so a change to it shows on every trail and line without
    // its own material.
    static std::shared_ptr<Material> material = [] {
        auto m = std::make_shared<Material>();
        m->name = "Default-Line";
        m->transparent = true;
        m->lit = false;
        return m;
    }();
    return material;
}

void TrailRenderer::onEnable() {
    // A trail does not draw a streak from where the object was before it was switched off.
    m_points.clear();
}

void TrailRenderer::expire(float now) {
    // With time 5, a point laid at 2.0 goes once now reaches 7.0.
    std::erase_if(m_points, [&](const Point& p) { return time <= 0.0f || now - p.time >= time; });
}

void TrailRenderer::lateUpdate() {
    float now = Time::time();
    // Runs before the emitting check, so a trail that has stopped emitting still fades away.
    expire(now);
    if (!emitting || time <= 0.0f) return;
    Vec3 position = transform().drawnPosition();
    if (m_points.empty() || glm::length(position - m_points.back().position) >= minVertexDistance)
        m_points.push_back({position, now});
}

void TrailRenderer::collect(RenderQueue& queue) const {
    std::vector<Vec3> points;
    std::vector<float> widths;
    std::vector<Vec4> colours;
    float now = Time::time();
    auto add = [&](const Vec3& p, float age) {
        // The newest point is the head of the trail: full width, start colour.
        float u = time > 0.0f ? std::clamp(age / time, 0.0f, 1.0f) : 1.0f;
        points.push_back(p);
        widths.push_back(lerp(startWidth, endWidth, u));
        colours.push_back(glm::mix(startColour, endColour, u));
    };
    for (auto it = m_points.rbegin(); it != m_points.rend(); ++it) {
        Vec3 head = transform().drawnPosition();
        // Joins the ribbon to the object between laid points; the distance check avoids a segment
        // of almost no length.
        if (it == m_points.rbegin() && emitting && glm::length(head - it->position) > 1e-4f) add(head, 0.0f);
        add(it->position, now - it->time);
    }
    queue.addRibbon(material ? *material : *defaultLineMaterial(), points, widths, colours);
}

void LineRenderer::collect(RenderQueue& queue) const {
    std::size_t n = positions.size();
    // One point makes no strip, and n - 1 below would divide by zero.
    if (n < 2) return;
    std::vector<Vec3> points(n);
    std::vector<float> widths(n);
    std::vector<Vec4> colours(n);
    const Mat4 toWorld = transform().drawnMatrix();
    for (std::size_t i = 0; i < n; ++i) {
        float u = static_cast<float>(i) / static_cast<float>(n - 1);
        points[i] = useWorldSpace ? positions[i] : Vec3(toWorld * Vec4(positions[i], 1.0f));
        widths[i] = lerp(startWidth, endWidth, u);
        colours[i] = glm::mix(startColour, endColour, u);
    }
    queue.addRibbon(material ? *material : *defaultLineMaterial(), points, widths, colours);
}

} // namespace engine
