/*
 * Hands out generated meshes from one table for the whole program, keyed by shape and dimensions.
 * Each public function packs its arguments into a Key and passes a lambda that generates the mesh;
 * shared() runs that lambda only when the table has no living mesh for the key. The table holds
 * weak pointers, so the callers alone keep a mesh alive.
 */
#include "scene/SharedMeshes.h"

#include <array>
#include <compare>
#include <map>
#include <mutex>

#include "engine/render/Mesh.h"

namespace glidepath {

namespace {

enum class eShape { Box, Sphere, Cylinder, Cone, Capsule, Torus };

// Sizes compare by value: only exactly the same numbers share a mesh.
struct Key {
    eShape shape;
    // Slots a shape does not use stay zero, so equal requests give equal keys.
    std::array<float, 3> sizes{};
    std::array<int, 2> counts{};
    // Shape compares first: a cone and a cylinder of the same numbers stay apart. A NaN size would
    // break the ordering std::map relies on.
    auto operator<=>(const Key&) const = default;
};

struct Table {
    std::mutex lock;
    std::map<Key, std::weak_ptr<engine::Mesh>> meshes;
};

Table& table() {
    static Table s_Table;
    return s_Table;
}

template <class Make> std::shared_ptr<engine::Mesh> shared(const Key& i_Key, Make i_Make) {
    Table& t = table();
    // Held while i_Make runs, so two threads cannot both generate one key. i_Make must not call
    // SharedMeshes itself: the mutex is not recursive.
    std::lock_guard<std::mutex> lock(t.lock);
    // A new key gets an empty slot, which then takes the same path as an expired one.
    std::weak_ptr<engine::Mesh>& slot = t.meshes[i_Key];
    if (std::shared_ptr<engine::Mesh> mesh = slot.lock()) return mesh;
    std::shared_ptr<engine::Mesh> mesh = i_Make();
    slot = mesh;
    return mesh;
}

} // namespace

std::shared_ptr<engine::Mesh> SharedMeshes::box(const engine::Vec3& i_Size) {
    return shared({eShape::Box, {i_Size.x, i_Size.y, i_Size.z}, {}},
                  [&] { return engine::Mesh::box(i_Size); });
}

std::shared_ptr<engine::Mesh> SharedMeshes::sphere(float i_Radius, int i_Segments, int i_Rings) {
    return shared({eShape::Sphere, {i_Radius, 0.0f, 0.0f}, {i_Segments, i_Rings}},
                  [&] { return engine::Mesh::sphere(i_Radius, i_Segments, i_Rings); });
}

std::shared_ptr<engine::Mesh> SharedMeshes::cylinder(float i_Radius, float i_Height, int i_Segments) {
    return shared({eShape::Cylinder, {i_Radius, i_Height, 0.0f}, {i_Segments, 0}},
                  [&] { return engine::Mesh::cylinder(i_Radius, i_Height, i_Segments); });
}

std::shared_ptr<engine::Mesh> SharedMeshes::cone(float i_Radius, float i_Height, int i_Segments) {
    return shared({eShape::Cone, {i_Radius, i_Height, 0.0f}, {i_Segments, 0}},
                  [&] { return engine::Mesh::cone(i_Radius, i_Height, i_Segments); });
}

std::shared_ptr<engine::Mesh> SharedMeshes::capsule(float i_Radius, float i_Height, int i_Segments,
                                                    int i_CapRings) {
    return shared({eShape::Capsule, {i_Radius, i_Height, 0.0f}, {i_Segments, i_CapRings}},
                  [&] { return engine::Mesh::capsule(i_Radius, i_Height, i_Segments, i_CapRings); });
}

std::shared_ptr<engine::Mesh> SharedMeshes::torus(float i_MajorRadius, float i_MinorRadius,
                                                  int i_MajorSegments, int i_MinorSegments) {
    return shared(
        {eShape::Torus, {i_MajorRadius, i_MinorRadius, 0.0f}, {i_MajorSegments, i_MinorSegments}},
        [&] { return engine::Mesh::torus(i_MajorRadius, i_MinorRadius, i_MajorSegments, i_MinorSegments); });
}

} // namespace glidepath
