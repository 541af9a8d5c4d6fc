#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace glidepath {

// A level's authored way from the start to the finish: a polyline of points. Answers where along
// it a position is and which point lies a given distance further on, which is what following it
// needs.
class FlightPath {
  public:
    FlightPath() = default;
    explicit FlightPath(std::vector<engine::Vec3> i_Points);

    bool empty() const { return m_Points.size() < 2; }
    const std::vector<engine::Vec3>& points() const { return m_Points; }
    float length() const { return m_Cumulative.empty() ? 0.0f : m_Cumulative.back(); }

    // Distance along the path of the point of it nearest to i_Position.
    float progress(const engine::Vec3& i_Position) const;
    // The point at distance i_Along from the start, clamped to the path's ends.
    engine::Vec3 pointAt(float i_Along) const;
    // The point i_Distance further along than the one nearest to i_Position.
    engine::Vec3 pointAhead(const engine::Vec3& i_Position, float i_Distance) const {
        return pointAt(progress(i_Position) + i_Distance);
    }

  private:
    std::vector<engine::Vec3> m_Points;
    std::vector<float> m_Cumulative;
    // The last answer of progress(): a frame asks it several times for the same position.
    mutable engine::Vec3 m_LastPosition{0.0f};
    mutable float m_LastProgress = 0.0f;
    mutable bool m_HasLast = false;
};

} // namespace glidepath
