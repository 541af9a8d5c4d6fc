/*
 * Finds the main camera and converts between world space and the pixels of its picture. The
 * matrices and the screen conversions all start from the drawn pose and the pixel size, so they
 * agree with each other.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"

namespace engine {

Camera* Camera::main(const Scene& scene) {
    for (GameObject* object : scene.activeWithTag(kMainCameraTag))
        for (const auto& component : object->components())
            if (Camera* camera = componentCast<Camera>(component.get());
                camera && !camera->isRetired() && camera->isActiveAndEnabled())
                return camera;
    return nullptr;
}

// The target texture's size takes precedence, and aspect() and the screen conversions follow it.
int Camera::pixelWidth() const {
    return targetTexture ? targetTexture->width() : Screen::width();
}
int Camera::pixelHeight() const {
    return targetTexture ? targetTexture->height() : Screen::height();
}

Mat4 Camera::viewMatrix() const {
    // Drawn from where the camera is drawn, which differs from its pose when it rides an
    // interpolated body.
    const Transform& t = transform();
    Vec3 p = t.drawnPosition();
    Quat r = t.drawnRotation();
    return glm::lookAtLH(p, p + r * kForward, r * kUp);
}

Mat4 Camera::projectionMatrix() const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClip, farClip);
}

Vec3 Camera::worldToScreenPoint(const Vec3& world) const {
    Vec4 view = viewMatrix() * Vec4(world, 1.0f);
    Vec4 clip = projectionMatrix() * view;
    Vec3 ndc = Vec3(clip) / clip.w;
    // The y axis flips because NDC points up and the screen down. The centre of an 800 by 600
    // picture is (400, 300). z is taken from view space, so it is negative behind the camera.
    return Vec3((ndc.x + 1.0f) * 0.5f * pixelWidth(), (1.0f - ndc.y) * 0.5f * pixelHeight(), view.z);
}

Vec3 Camera::screenToWorldPoint(const Vec3& screen) const {
    // In view space the screen point lies on a ray through the eye; scale it to the depth.
    float ndcX = screen.x / pixelWidth() * 2.0f - 1.0f;
    float ndcY = 1.0f - screen.y / pixelHeight() * 2.0f;
    float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // At depth 10 with a 90 degree field of view tanHalf is 1, so the top edge (ndcY = 1) lies 10
    // units up.
    Vec3 view(ndcX * tanHalf * aspect() * screen.z, ndcY * tanHalf * screen.z, screen.z);
    return transform().drawnPosition() + transform().drawnRotation() * view;
}

Ray Camera::screenPointToRay(const Vec2& screen) const {
    Vec3 nearPoint = screenToWorldPoint(Vec3(screen, nearClip));
    // Both points lie on one line through the eye, so a depth step of 1 is enough for the
    // direction.
    Vec3 farPoint = screenToWorldPoint(Vec3(screen, nearClip + 1.0f));
    return Ray{nearPoint, glm::normalize(farPoint - nearPoint)};
}

} // namespace engine
