/*
 * Measures positions against a polyline by length travelled. The constructor stores a running
 * length for each point, progress() projects a position onto the segments and turns the nearest
 * hit into a distance, and pointAt() turns a distance back into a point.
 */
#include "devtools/FlightPath.h"

#include <algorithm>
#include <limits>

#include <glm/geometric.hpp>

namespace glidepath {

FlightPath::FlightPath(std::vector<engine::Vec3> i_Points) : m_Points(std::move(i_Points)) {
    float along = 0.0f;
    for (std::size_t i = 0; i < m_Points.size(); ++i) {
        if (i > 0) along += glm::length(m_Points[i] - m_Points[i - 1]);
        m_Cumulative.push_back(along);
    }
}

float FlightPath::progress(const engine::Vec3& i_Position) const {
    if (m_Points.empty()) return 0.0f;
    if (m_HasLast && i_Position == m_LastPosition) return m_LastProgress;
    float best = std::numeric_limits<float>::max();
    float bestAlong = 0.0f;
    for (std::size_t i = 0; i + 1 < m_Points.size(); ++i) {
        engine::Vec3 a = m_Points[i], ab = m_Points[i + 1] - a;
        float length2 = glm::dot(ab, ab);
        // The share of the segment at which the projection falls, held to its ends. Two equal
        // points in a row give length 0 and take t = 0, which avoids dividing by zero.
        float t = length2 > 0.0f ? std::clamp(glm::dot(i_Position - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
        float distance = glm::length(i_Position - (a + ab * t));
        if (distance < best) {
            best = distance;
            bestAlong = m_Cumulative[i] + t * (m_Cumulative[i + 1] - m_Cumulative[i]);
        }
    }
    m_LastPosition = i_Position;
    m_LastProgress = bestAlong;
    m_HasLast = true;
    return bestAlong;
}

engine::Vec3 FlightPath::pointAt(float i_Along) const {
    if (m_Points.empty()) return engine::Vec3(0.0f);
    if (i_Along <= 0.0f || m_Points.size() == 1) return m_Points.front();
    for (std::size_t i = 0; i + 1 < m_Points.size(); ++i) {
        float span = m_Cumulative[i + 1] - m_Cumulative[i];
        // With running lengths 0, 10 and 30, a distance of 15 lies in the second segment at (15 -
        // 10) / 20 = 0.25.
        if (i_Along <= m_Cumulative[i + 1] && span > 0.0f)
            return m_Points[i] + (m_Points[i + 1] - m_Points[i]) * ((i_Along - m_Cumulative[i]) / span);
    }
    return m_Points.back();
}

} // namespace glidepath
