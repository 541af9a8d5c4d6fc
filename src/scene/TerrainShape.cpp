#include "scene/TerrainShape.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "scene/RunwayPrefab.h"

namespace glidepath {

namespace {

using engine::Vec2;

// The ground is flat this far around a runway, then blends into the valley over the next span.
constexpr float k_PadFlat = 12.0f;
constexpr float k_PadBlend = 70.0f;
// The valley's sides rise over this many valley half widths.
constexpr float k_SideRise = 1.4f;
// Size of the largest hills and of the valley floor's bumps.
constexpr float k_HillWavelength = 260.0f;
constexpr float k_BumpWavelength = 90.0f;
// Without limits the terrain reaches this far past the start and the finish.
constexpr float k_DefaultReach = 200.0f;

float smoothstep(float i_Edge0, float i_Edge1, float i_X) {
    float t = std::clamp((i_X - i_Edge0) / (i_Edge1 - i_Edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

float segmentDistance(Vec2 i_P, Vec2 i_A, Vec2 i_B) {
    Vec2 ab = i_B - i_A;
    float length2 = glm::dot(ab, ab);
    float t = length2 > 0.0f ? std::clamp(glm::dot(i_P - i_A, ab) / length2, 0.0f, 1.0f) : 0.0f;
    return glm::length(i_P - (i_A + ab * t));
}

std::uint32_t hash(std::int32_t i_X, std::int32_t i_Z, std::int32_t i_Seed) {
    std::uint32_t h = static_cast<std::uint32_t>(i_X) * 0x8da6b343u ^
                      static_cast<std::uint32_t>(i_Z) * 0xd8163841u ^
                      static_cast<std::uint32_t>(i_Seed) * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

// A level without a terrain section stands on flat ground.
TerrainFile flatGround() {
    TerrainFile flat;
    flat.hillHeight = 0.0f;
    flat.bumpHeight = 0.0f;
    flat.margin = 400.0f;
    return flat;
}

} // namespace

TerrainShape::TerrainShape(const LevelFile& i_Level) : m_File(i_Level.terrain.value_or(flatGround())) {
    float startLength = i_Level.startRunway ? i_Level.startRunway->length : 0.0f;
    if (i_Level.startRunway) {
        const StartRunwayFile& runway = *i_Level.startRunway;
        m_Pads.push_back({{0.0f, runway.length * 0.5f - k_StartRunwayBack},
                          {runway.width * 0.5f, runway.length * 0.5f},
                          -k_PadDepth});
    }
    if (i_Level.finishRunway) {
        const FinishRunwayFile& runway = *i_Level.finishRunway;
        m_Pads.push_back({{runway.position.x, runway.position.z},
                          {runway.width * 0.5f, runway.length * 0.5f},
                          runway.position.y - k_PadDepth});
    }
    // The valley follows the runways and the flight path between them.
    std::vector<Vec2> track{{0.0f, -k_StartRunwayBack}, {0.0f, startLength - k_StartRunwayBack}};
    for (const engine::Vec3& point : i_Level.flightPath)
        track.emplace_back(point.x, point.z);
    if (i_Level.finishRunway) {
        const FinishRunwayFile& runway = *i_Level.finishRunway;
        track.emplace_back(runway.position.x, runway.position.z - runway.length * 0.5f - k_ApproachLength);
        track.emplace_back(runway.position.x, runway.position.z + runway.length * 0.5f);
    }
    for (std::size_t i = 0; i + 1 < track.size(); ++i)
        m_Track.push_back({track[i], track[i + 1]});

    if (i_Level.limits) {
        m_Min = Vec2(i_Level.limits->min.x, i_Level.limits->min.z);
        m_Max = Vec2(i_Level.limits->max.x, i_Level.limits->max.z);
    } else {
        m_Min = Vec2(std::numeric_limits<float>::max());
        m_Max = Vec2(std::numeric_limits<float>::lowest());
        for (Vec2 point : track) {
            m_Min = glm::min(m_Min, point - Vec2(k_DefaultReach));
            m_Max = glm::max(m_Max, point + Vec2(k_DefaultReach));
        }
    }
    m_Min -= Vec2(m_File.margin);
    m_Max += Vec2(m_File.margin);
}

float TerrainShape::noise(float i_X, float i_Z) const {
    float fx = std::floor(i_X), fz = std::floor(i_Z);
    auto ix = static_cast<std::int32_t>(fx), iz = static_cast<std::int32_t>(fz);
    float tx = i_X - fx, tz = i_Z - fz;
    tx = tx * tx * (3.0f - 2.0f * tx);
    tz = tz * tz * (3.0f - 2.0f * tz);
    auto corner = [&](int dx, int dz) {
        return static_cast<float>(hash(ix + dx, iz + dz, m_File.seed) & 0xffffu) / 65535.0f;
    };
    float a = corner(0, 0) + (corner(1, 0) - corner(0, 0)) * tx;
    float b = corner(0, 1) + (corner(1, 1) - corner(0, 1)) * tx;
    return a + (b - a) * tz;
}

// Fractal noise in [0, 1].
float TerrainShape::fbm(float i_X, float i_Z, int i_Octaves) const {
    float sum = 0.0f, amplitude = 0.5f, total = 0.0f;
    for (int octave = 0; octave < i_Octaves; ++octave) {
        sum += noise(i_X, i_Z) * amplitude;
        total += amplitude;
        amplitude *= 0.5f;
        i_X = i_X * 2.03f + 17.0f;
        i_Z = i_Z * 2.03f - 5.0f;
    }
    return sum / total;
}

float TerrainShape::valleyDistance(float i_X, float i_Z) const {
    float best = std::numeric_limits<float>::max();
    for (const Segment& segment : m_Track)
        best = std::min(best, segmentDistance({i_X, i_Z}, segment.a, segment.b));
    return best;
}

float TerrainShape::runwayDistance(float i_X, float i_Z) const {
    float best = std::numeric_limits<float>::max();
    for (const Pad& pad : m_Pads) {
        Vec2 outside = glm::max(glm::abs(Vec2(i_X, i_Z) - pad.centre) - pad.halfSize, Vec2(0.0f));
        best = std::min(best, glm::length(outside));
    }
    return best;
}

float TerrainShape::height(float i_X, float i_Z) const {
    const TerrainFile& f = m_File;
    float floor =
        f.floorHeight + f.bumpHeight * (fbm(i_X / k_BumpWavelength, i_Z / k_BumpWavelength, 2) - 0.5f) * 2.0f;
    float side = smoothstep(f.corridorWidth, f.corridorWidth * (1.0f + k_SideRise), valleyDistance(i_X, i_Z));
    float h = floor;
    // In the valley's floor the hills add exactly nothing, so their noise is not worked out.
    if (side != 0.0f) {
        // Ridged hills: sharper crests than plain noise, which reads well in flat shading.
        float n = fbm(i_X / k_HillWavelength, i_Z / k_HillWavelength, 4);
        float ridge = 1.0f - std::abs(n * 2.0f - 1.0f);
        float hills = f.hillOffset + f.hillHeight * (0.55f * n + 0.45f * ridge * ridge);
        // Raised hills never dig below the floor; sunken ones may (the sea between islands).
        float beyond = f.hillOffset < 0.0f ? hills : std::max(hills, floor);
        h = floor + (beyond - floor) * side;
    }

    // Flat pads under the runways.
    for (const Pad& pad : m_Pads) {
        Vec2 outside = glm::max(glm::abs(Vec2(i_X, i_Z) - pad.centre) - pad.halfSize, Vec2(0.0f));
        float blend = smoothstep(k_PadFlat, k_PadFlat + k_PadBlend, glm::length(outside));
        h = pad.height + (h - pad.height) * blend;
    }
    return h;
}

} // namespace glidepath
