#include "storage/collectables/FaceCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"

namespace QuarrixSDKSlim {

void FaceCamera::face() {
    if (engine::Camera* camera = engine::Camera::main(scene()))
        transform().setRotation(camera->transform().rotation());
}

} // namespace QuarrixSDKSlim
