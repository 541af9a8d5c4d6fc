/*
 * Writes the running offset to the material first and advances it afterwards, scaled by the frame
 * time.
 */
#include "world/UVPannerPerformance.h"

#include "engine/core/Time.h"
#include "engine/render/Material.h"

namespace glidepath {

void UVPannerPerformance::update() {
    if (!Material) return;
    Material->textureOffset = m_TextureOffset;
    m_TextureOffset += AnimationDir * AnimationSpeed * engine::Time::deltaTime();
}

} // namespace glidepath
