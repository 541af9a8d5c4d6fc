#pragma once

// Private to the renderer: GLSL 3.30 sources.

namespace engine::shaders {

// The mesh and dynamic shaders are built per combination of features, each a #define put after
// the version line: TEXTURED (samples uTexture), LIT (sun and ambient light; HEMISPHERE for the
// sky-and-ground ambient), FOG, for meshes FLAT (each triangle's normal and colour from its last
// vertex, not blended) and, for dynamic geometry, ADDITIVE. A feature left out costs
// nothing: llvmpipe runs both sides of a branch on a uniform, and a vertex input no shader reads is
// not fetched.
inline constexpr const char* kVersion = "#version 330 core\n";

// How the per-face outputs (normal, colour) of the mesh shader pass to the fragment shader.
inline constexpr const char* kFaceQualifier = R"(
#ifdef FLAT
#define FACE flat
#else
#define FACE
#endif
)";

inline constexpr const char* kFogFunction = R"(
#ifdef FOG
uniform vec4 uFogColour;
uniform float uFogStart;
uniform float uFogEnd;
uniform vec3 uCameraPosition;
uniform float uFogStrength;
// 1 where the surface shows, 0 where the fog hides it.
float fogVisibility(vec3 world) {
    float d = length(world - uCameraPosition);
    float v = clamp((uFogEnd - d) / max(uFogEnd - uFogStart, 1e-4), 0.0, 1.0);
    return 1.0 - uFogStrength * (1.0 - v * v * (3.0 - 2.0 * v));
}
#endif
)";

inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColour;
// Per instance: objects sharing a mesh and a material are drawn in one call.
layout(location = 4) in mat4 aModel;
layout(location = 8) in mat3 aNormalMatrix;
uniform mat4 uViewProjection;
#ifdef TEXTURED
uniform vec2 uUvScale;
uniform vec2 uUvOffset;
uniform bool uFlipV;
out vec2 vUv;
#endif
#ifdef FOG
out vec3 vWorld;
#endif
#ifdef LIT
FACE out vec3 vNormal;
#endif
FACE out vec4 vColour;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
#ifdef FOG
    vWorld = world.xyz;
#endif
#ifdef LIT
    vNormal = aNormalMatrix * aNormal;
#endif
#ifdef TEXTURED
    vUv = aUv * uUvScale + uUvOffset;
    // Mesh uvs have v up; pictures are stored top row first.
    if (uFlipV) vUv.y = 1.0 - vUv.y;
#endif
    vColour = aColour;
    gl_Position = uViewProjection * world;
}
)";

// Inputs of the mesh and dynamic fragment shaders (dynamic geometry is never lit).
inline constexpr const char* kFragmentHead = R"(
#ifdef FOG
in vec3 vWorld;
#endif
#ifdef LIT
FACE in vec3 vNormal;
uniform vec3 uLightDirection;
uniform vec3 uLightColour;
uniform vec3 uAmbient;
uniform vec3 uGroundAmbient;
#endif
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
FACE in vec4 vColour;
uniform vec4 uColour;
uniform vec3 uEmission;
out vec4 fragColour;
)";

inline constexpr const char* kMeshFragmentBody = R"(
void main() {
#ifdef TEXTURED
    vec4 c = texture(uTexture, vUv) * uColour * vColour;
#else
    vec4 c = uColour * vColour;
#endif
    vec3 rgb = c.rgb;
#ifdef LIT
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, -uLightDirection), 0.0);
#ifdef HEMISPHERE
    vec3 ambient = mix(uGroundAmbient, uAmbient, n.y * 0.5 + 0.5);
#else
    vec3 ambient = uAmbient;
#endif
    rgb *= ambient + uLightColour * diffuse;
#endif
    rgb += uEmission;
#ifdef FOG
    rgb = mix(uFogColour.rgb, rgb, fogVisibility(vWorld));
#endif
    fragColour = vec4(rgb, c.a);
}
)";

inline constexpr const char* kDynamicVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform mat4 uViewProjection;
#ifdef TEXTURED
uniform vec2 uUvScale;
uniform vec2 uUvOffset;
out vec2 vUv;
#endif
#ifdef FOG
out vec3 vWorld;
#endif
out vec4 vColour;
void main() {
#ifdef FOG
    vWorld = aPosition;
#endif
#ifdef TEXTURED
    vUv = aUv * uUvScale + uUvOffset;
#endif
    vColour = aColour;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kDynamicFragmentBody = R"(
void main() {
#ifdef TEXTURED
    vec4 c = texture(uTexture, vUv) * uColour * vColour;
#else
    vec4 c = uColour * vColour;
#endif
    vec3 rgb = c.rgb + uEmission;
#ifdef FOG
    float visible = fogVisibility(vWorld);
    // Additive light fades out in fog; blended colour turns into the fog colour.
#ifdef ADDITIVE
    rgb = rgb * visible;
#else
    rgb = mix(uFogColour.rgb, rgb, visible);
#endif
#endif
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

// One pass of the glow's blur along uDirection: each fetch's offset (x, in texels) and weight (y);
// a fetch between two texels reads both, mixed by the linear filter (BlurKernel). The renderer
// writes out one line per fetch after the head (kBlurFetch with K the fetch's index), so each
// program has its count of fetches unrolled: llvmpipe reads a uniform at a constant index once
// for all pixels.
inline constexpr const char* kBlurFragmentHead = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uDirection; // one texel along the blur
uniform vec2 uFetches[FETCHES];
out vec4 fragColour;
void main() {
    vec3 sum = vec3(0.0);
)";
inline constexpr const char* kBlurFetch =
    "    sum += texture(uSource, vUv + uDirection * uFetches[K].x).rgb * uFetches[K].y;\n";
inline constexpr const char* kBlurFragmentTail = R"(    fragColour = vec4(sum, 1.0);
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
    // The scene is as large as the target: each pixel reads its own texel, no filtering.
    vec3 c = texelFetch(uScene, ivec2(gl_FragCoord.xy), 0).rgb;
    if (uBloomIntensity > 0.0) c += texture(uBloom, vUv).rgb * uBloomIntensity;
    float luma = dot(c, vec3(0.2126, 0.7152, 0.0722));
    c = mix(vec3(luma), c, uSaturation);
    fragColour = vec4(c, 1.0);
}
)";

} // namespace engine::shaders
