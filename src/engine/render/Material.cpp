/*
 * Hands out material ids and copies a material's look without its id.
 */
#include "engine/render/Material.h"

#include <atomic>

namespace engine {

// Atomic, so materials created on different threads still get different ids.
std::uint64_t Material::nextId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

Material::Material(const Material& o)
    : name(o.name), colour(o.colour), texture(o.texture), emission(o.emission),
      textureOffset(o.textureOffset), textureScale(o.textureScale), transparent(o.transparent),
      blend(o.blend), lit(o.lit), fog(o.fog), m_id(nextId()) {}

// m_id is left out on purpose: the assigned material stays the same object to whoever sorts on it.
Material& Material::operator=(const Material& o) {
    name = o.name;
    colour = o.colour;
    texture = o.texture;
    emission = o.emission;
    textureOffset = o.textureOffset;
    textureScale = o.textureScale;
    transparent = o.transparent;
    blend = o.blend;
    lit = o.lit;
    fog = o.fog;
    return *this;
}

} // namespace engine
