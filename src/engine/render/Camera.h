#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ray.h"
#include "engine/render/Texture.h"

namespace engine {

class Scene;

// A view of the scene. Cameras draw in order (lower first), those with a render target before
// those drawing to the screen, so a target can be shown by a screen camera in the same frame.
//
// Screen points are in pixels of the camera's picture with the origin at the top left, x right and
// y down, the same as pointer events; a point's z is its depth, the distance along the camera's
// forward axis. Pixel (i, j) covers [i, i + 1) x [j, j + 1). Views and screen points use the
// camera's drawn pose (Transform::drawnMatrix), so they match the picture.
class Camera : public Cloneable<Camera, Behaviour> {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    float fieldOfView = 60.0f; // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    Vec4 backgroundColour{0.19f, 0.3f, 0.47f, 1.0f};
    // false: keep what earlier cameras drew and clear only depth (an overlay camera).
    bool clearColour = true;
    int order = 0;
    // Layers drawn, one bit per layer.
    std::uint32_t cullingMask = 0xffffffffu;
    // Draw into this texture instead of the screen.
    std::shared_ptr<RenderTexture> targetTexture;

    // The enabled camera tagged "MainCamera", or null.
    static Camera* main(const Scene& scene);

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

    Mat4 viewMatrix() const;
    Mat4 projectionMatrix() const;

    Vec3 worldToScreenPoint(const Vec3& world) const;
    // screen.z is the depth in front of the camera.
    Vec3 screenToWorldPoint(const Vec3& screen) const;
    // From the near plane through the screen point, direction normalised.
    Ray screenPointToRay(const Vec2& screen) const;
    Ray screenPointToRay(float x, float y) const { return screenPointToRay(Vec2(x, y)); }
};

} // namespace engine
