#pragma once

#include <memory>
#include <string>

#include "engine/core/TextAnchor.h"
#include "engine/core/Math.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/Renderable.h"

namespace engine {

// Text in the scene, laid out in the object's xy plane (x right, y up) and readable from its -z
// side, that is by a camera looking along the object's forward axis. Lines split at '\n'.
class TextLabel3D : public Cloneable<TextLabel3D, Renderable> {
public:
    std::string text;
    Vec4 colour{1.0f};
    float size = 1.0f;                                // height of one line in local units
    TextAnchor textAnchor = TextAnchor::MiddleCenter; // which point of the text sits at the origin
    bool faceCamera = false;    // turn towards the camera instead of following the transform
    std::shared_ptr<Font> font; // null: DejaVu Sans

    // Width and height of the laid-out text in local units.
    Vec2 extent() const;
    void collect(RenderQueue& queue) const override;

private:
    const Font* activeFont() const;
};

} // namespace engine
