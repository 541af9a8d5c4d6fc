#pragma once

// Private to the renderer: GLSL 3.30 sources.

namespace engine::shaders {

inline constexpr const char* kFogFunction = R"(
uniform bool uFog;
uniform vec4 uFogColour;
uniform float uFogStart;
uniform float uFogEnd;
uniform vec3 uCameraPosition;
uniform float uFogStrength;
// 1 where the surface shows, 0 where the fog hides it.
float fogVisibility(vec3 world) {
    if (!uFog) return 1.0;
    float d = length(world - uCameraPosition);
    float v = clamp((uFogEnd - d) / max(uFogEnd - uFogStart, 1e-4), 0.0, 1.0);
    return 1.0 - uFogStrength * (1.0 - v * v * (3.0 - 2.0 * v));
}
)";

inline constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColour;
// Per instance: objects sharing a mesh and a material are drawn in one call.
layout(location = 4) in mat4 aModel;
layout(location = 8) in mat3 aNormalMatrix;
uniform mat4 uViewProjection;
uniform vec2 uUvScale;
uniform vec2 uUvOffset;
uniform bool uFlipV;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColour;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = aNormalMatrix * aNormal;
    vUv = aUv * uUvScale + uUvOffset;
    // Mesh uvs have v up; pictures are stored top row first.
    if (uFlipV) vUv.y = 1.0 - vUv.y;
    vColour = aColour;
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kMeshFragmentHead = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTexture;
uniform vec4 uColour;
uniform vec3 uEmission;
uniform bool uLit;
uniform vec3 uLightDirection;
uniform vec3 uLightColour;
uniform vec3 uAmbient;
uniform bool uHemisphere;
uniform vec3 uGroundAmbient;
out vec4 fragColour;
)";

inline constexpr const char* kMeshFragmentBody = R"(
void main() {
    vec4 c = texture(uTexture, vUv) * uColour * vColour;
    vec3 rgb = c.rgb;
    if (uLit) {
        vec3 n = normalize(vNormal);
        float diffuse = max(dot(n, -uLightDirection), 0.0);
        vec3 ambient = uHemisphere ? mix(uGroundAmbient, uAmbient, n.y * 0.5 + 0.5) : uAmbient;
        rgb *= ambient + uLightColour * diffuse;
    }
    rgb += uEmission;
    rgb = mix(uFogColour.rgb, rgb, fogVisibility(vWorld));
    fragColour = vec4(rgb, c.a);
}
)";

inline constexpr const char* kDynamicVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform mat4 uViewProjection;
uniform vec2 uUvScale;
uniform vec2 uUvOffset;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColour;
void main() {
    vWorld = aPosition;
    vUv = aUv * uUvScale + uUvOffset;
    vColour = aColour;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kDynamicFragmentHead = R"(#version 330 core
in vec3 vWorld;
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTexture;
uniform vec4 uColour;
uniform vec3 uEmission;
uniform bool uAdditive;
out vec4 fragColour;
)";

inline constexpr const char* kDynamicFragmentBody = R"(
void main() {
    vec4 c = texture(uTexture, vUv) * uColour * vColour;
    float visible = fogVisibility(vWorld);
    vec3 rgb = c.rgb + uEmission;
    // Additive light fades out in fog; blended colour turns into the fog colour.
    rgb = uAdditive ? rgb * visible : mix(uFogColour.rgb, rgb, visible);
    fragColour = vec4(rgb, c.a);
}
)";

inline constexpr const char* kFullscreenVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    // One triangle covering the screen.
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The sky: one triangle at the far plane, so it only shades pixels nothing else covered. Each
// corner carries its view ray (rays to the far plane interpolate linearly on screen).
inline constexpr const char* kSkyVertex = R"(#version 330 core
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
out vec3 vRay;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vRay = far.xyz / far.w - uCameraPosition;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec3 vRay;
uniform vec4 uZenith;
uniform vec4 uHorizon;
uniform float uHorizonHeight;
out vec4 fragColour;
void main() {
    float h = clamp(normalize(vRay).y / max(uHorizonHeight, 1e-4), 0.0, 1.0);
    fragColour = vec4(mix(uHorizon, uZenith, h * h * (3.0 - 2.0 * h)).rgb, 1.0);
}
)";

inline constexpr const char* kBrightFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uSourceTexel; // one texel of the full-size picture
uniform float uThreshold;
out vec4 fragColour;
void main() {
    // Four bilinear taps average the 4 x 4 source texels under one quarter-size texel.
    vec3 c = 0.25 * (texture(uSource, vUv + uSourceTexel * vec2(-1.0, -1.0)).rgb +
                     texture(uSource, vUv + uSourceTexel * vec2(1.0, -1.0)).rgb +
                     texture(uSource, vUv + uSourceTexel * vec2(-1.0, 1.0)).rgb +
                     texture(uSource, vUv + uSourceTexel * vec2(1.0, 1.0)).rgb);
    float brightness = max(c.r, max(c.g, c.b));
    float keep = max(brightness - uThreshold, 0.0) / max(brightness, 1e-4);
    fragColour = vec4(c * keep, 1.0);
}
)";

inline constexpr const char* kBlurFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uStep; // texel offset along the blur direction, times the spread
out vec4 fragColour;
void main() {
    const float w[5] = float[](0.227027, 0.1945946, 0.1216216, 0.054054, 0.016216);
    vec3 sum = texture(uSource, vUv).rgb * w[0];
    for (int i = 1; i < 5; ++i) {
        sum += texture(uSource, vUv + uStep * float(i)).rgb * w[i];
        sum += texture(uSource, vUv - uStep * float(i)).rgb * w[i];
    }
    fragColour = vec4(sum, 1.0);
}
)";

inline constexpr const char* kCompositeFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
uniform sampler2D uBloom;
uniform float uBloomIntensity;
uniform float uSaturation;
out vec4 fragColour;
void main() {
    vec3 c = texture(uScene, vUv).rgb;
    if (uBloomIntensity > 0.0) c += texture(uBloom, vUv).rgb * uBloomIntensity;
    float luma = dot(c, vec3(0.2126, 0.7152, 0.0722));
    c = mix(vec3(luma), c, uSaturation);
    fragColour = vec4(c, 1.0);
}
)";

} // namespace engine::shaders
