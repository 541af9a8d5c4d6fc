#pragma once

#include <memory>

#include "engine/core/Math.h"

namespace engine {
class Mesh;
}

namespace glidepath {

// The generated meshes of the level prefabs, one per shape and size: every tanker, runway stripe
// and hazard of every level that asks for the same box draws the same mesh instead of a copy of
// its own. A mesh lives while something draws it; the next request after that makes a new one.
// What these return is shared: never edit it (copy it first, as UVPanner does).
class SharedMeshes {
  public:
    static std::shared_ptr<engine::Mesh> box(const engine::Vec3& i_Size);
    static std::shared_ptr<engine::Mesh> sphere(float i_Radius, int i_Segments, int i_Rings);
    static std::shared_ptr<engine::Mesh> cylinder(float i_Radius, float i_Height, int i_Segments);
    static std::shared_ptr<engine::Mesh> cone(float i_Radius, float i_Height, int i_Segments);
    static std::shared_ptr<engine::Mesh> capsule(float i_Radius, float i_Height, int i_Segments,
                                                 int i_CapRings);
    static std::shared_ptr<engine::Mesh> torus(float i_MajorRadius, float i_MinorRadius, int i_MajorSegments,
                                               int i_MinorSegments);
};

} // namespace glidepath
