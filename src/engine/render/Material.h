#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

enum class BlendMode { Alpha, Additive };

// How a surface looks. Shared by pointer between renderers: changing a shared material changes
// every renderer that uses it (theme switches rely on that); MeshRenderer::instanceMaterial() gives
// a private copy when one object must differ.
class Material {
  public:
    Material() : m_id(nextId()) {}
    explicit Material(const Vec4& c) : colour(c), m_id(nextId()) {}
    Material(const Material& other);
    Material& operator=(const Material& other);

    static std::shared_ptr<Material> create(const Vec4& colour = Vec4(1.0f)) {
        return std::make_shared<Material>(colour);
    }

    std::string name;
    Vec4 colour{1.0f};
    std::shared_ptr<Texture> texture; // null: plain colour
    Vec3 emission{0.0f};              // added after lighting, so it glows through the bloom
    Vec2 textureOffset{0.0f};         // scrolling textures move this
    Vec2 textureScale{1.0f};
    bool transparent = false; // drawn after opaque geometry, back to front, blended
    BlendMode blend = BlendMode::Alpha;
    bool lit = true; // false: colour and texture only, no light
    bool fog = true;
    // How much of the fog covers it (0..1): below 1 it keeps some of its colour even where the fog
    // hides everything else, for things that must stand out at a distance.
    float fogStrength = 1.0f;

    // Unique for the process; opaque geometry is sorted on it to cut state changes.
    std::uint64_t id() const { return m_id; }

  private:
    static std::uint64_t nextId();
    std::uint64_t m_id;
};

} // namespace engine
