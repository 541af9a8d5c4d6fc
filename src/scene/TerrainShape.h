#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "scene/LevelData.h"

namespace glidepath {

// The height of a level's ground everywhere, as its terrain section describes it: a valley along
// the flight path (and under the runways, whose pads are flat at the runway's height), hills
// beyond. A pure function of the level file, so the mesh, the collider and the objects standing
// on the ground all agree.
class TerrainShape {
  public:
    // The sunken ground around the runways, so their slabs show on top of it.
    static constexpr float k_PadDepth = 0.05f;

    explicit TerrainShape(const LevelFile& i_Level);

    float height(float i_X, float i_Z) const;
    // Distance in x and z from the valley's centre line (the flight path and the runways).
    float valleyDistance(float i_X, float i_Z) const;
    // Distance in x and z from the nearest runway's rectangle (0 on it).
    float runwayDistance(float i_X, float i_Z) const;

    // The area the terrain covers, in x and z.
    engine::Vec2 min() const { return m_Min; }
    engine::Vec2 max() const { return m_Max; }
    const TerrainFile& file() const { return m_File; }

  private:
    struct Pad {
        engine::Vec2 centre;
        engine::Vec2 halfSize;
        float height;
    };
    struct Segment {
        engine::Vec2 a;
        engine::Vec2 b;
    };

    float noise(float i_X, float i_Z) const;
    float fbm(float i_X, float i_Z, int i_Octaves) const;

    TerrainFile m_File;
    std::vector<Pad> m_Pads;
    std::vector<Segment> m_Track;
    engine::Vec2 m_Min{0.0f};
    engine::Vec2 m_Max{0.0f};
};

} // namespace glidepath
