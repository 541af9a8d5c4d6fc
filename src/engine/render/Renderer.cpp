#include "engine/render/Renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/BlurKernel.h"
#include "engine/render/Camera.h"
#include "engine/render/GlResources.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/PostEffects.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderable.h"
#include "engine/render/Screen.h"
#include "engine/render/Shaders.h"

namespace engine {

namespace {

FrameStats g_lastStats;
constexpr std::size_t kInstanceFloats = 16 + 9; // model matrix, normal matrix
constexpr std::uint64_t kMaxIdleFrames = 600;

// Shader features, one bit each; a program is built per combination used (see Shaders.h).
enum Feature : unsigned { kTextured = 1, kLit = 2, kHemisphere = 4, kFog = 8, kAdditive = 16, kFlat = 32 };
constexpr unsigned kFeatureCombinations = 64;

// The mesh or dynamic shader, one program per feature combination, each compiled when first drawn
// with. stamp tells whether a program already has the current camera's uniforms.
struct ProgramFamily {
    const char* vertex;
    std::string fragment;
    struct Variant {
        std::unique_ptr<GlProgram> program;
        std::uint64_t stamp = 0;
    };
    std::array<Variant, kFeatureCombinations> variants;

    ProgramFamily(const char* vertexBody, const char* fragmentHead, const char* fragmentBody)
        : vertex(vertexBody) {
        fragment = fragmentHead;
        fragment += shaders::kFogFunction;
        fragment += fragmentBody;
    }
    Variant& variant(unsigned features) {
        Variant& v = variants[features];
        if (!v.program) {
            std::string defines = shaders::kVersion;
            const char* names[] = {"TEXTURED", "LIT", "HEMISPHERE", "FOG", "ADDITIVE", "FLAT"};
            for (unsigned bit = 0; bit < 6; ++bit)
                if (features & (1u << bit)) {
                    defines += "#define ";
                    defines += names[bit];
                    defines += '\n';
                }
            defines += shaders::kFaceQualifier;
            v.program = std::make_unique<GlProgram>((defines + vertex).c_str(), (defines + fragment).c_str());
        }
        return v;
    }
};

Image readFramebuffer(GLuint fbo, int width, int height) {
    Image image(width, height);
    std::vector<std::uint8_t> rows(image.rgba.size());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL rows run bottom up.
    std::size_t stride = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(&rows[static_cast<std::size_t>(height - 1 - y) * stride], stride,
                    &image.rgba[y * stride]);
    return image;
}

// A mesh's bounding sphere in the world: its centre moved by the model matrix, its radius grown by
// the largest axis scale.
struct WorldSphere {
    Vec3 centre;
    float radius;
};
WorldSphere worldSphere(const RenderQueue::MeshItem& item) {
    const Mesh::Bounds& b = item.mesh->bounds();
    float scale = std::max({glm::length(Vec3(item.model[0])), glm::length(Vec3(item.model[1])),
                            glm::length(Vec3(item.model[2]))});
    return {Vec3(item.model * Vec4(b.centre, 1.0f)), b.radius * scale};
}

// The six planes of a camera's view volume, to skip meshes wholly outside it.
struct Frustum {
    Vec4 planes[6];
    explicit Frustum(const Mat4& m) {
        auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
        for (int i = 0; i < 3; ++i) {
            planes[i * 2] = row(3) + row(i);
            planes[i * 2 + 1] = row(3) - row(i);
        }
    }
    bool sees(const RenderQueue::MeshItem& item) const {
        const auto [centre, radius] = worldSphere(item);
        for (const Vec4& p : planes)
            if (glm::dot(Vec3(p), centre) + p.w < -radius * glm::length(Vec3(p))) return false;
        return true;
    }
};

// The sine of the highest elevation at which the sky (zenith over horizon, eased over
// horizonHeight as its shader does) stays within half a colour step of the horizon colour, so a
// pixel of either comes out the same; above every elevation (2) when the two colours are that close.
float skyLikeHorizonBelow(const Vec4& zenith, const Vec4& horizon, float horizonHeight) {
    Vec3 d = glm::abs(Vec3(zenith) - Vec3(horizon));
    float spread = std::max({d.r, d.g, d.b});
    float allowed = 0.5f / 255.0f;
    if (spread <= allowed) return 2.0f;
    float low = 0.0f, high = 1.0f; // the eased share h * h * (3 - 2 h) stays under allowed / spread
    for (int i = 0; i < 24; ++i) {
        float h = 0.5f * (low + high);
        (h * h * (3.0f - 2.0f * h) * spread <= allowed ? low : high) = h;
    }
    return low * std::max(horizonHeight, 1e-4f);
}

// An opaque mesh wholly beyond the fog's end comes out in the fog's colour, which is the sky's
// colour at the horizon and below it, and within half a colour step up to skyRise (the sine of
// the elevation): a mesh wholly below that seen from the eye can be skipped without changing a
// pixel.
struct FogCull {
    bool active = false;
    Vec3 eye{0.0f};
    float fogEnd = 0.0f;
    float skyRise = 0.0f;
    bool hides(const RenderQueue::MeshItem& item) const {
        const Material& m = *item.material;
        if (!active || !m.fog || m.fogStrength < 1.0f || m.colour.a < 1.0f) return false;
        const auto [centre, radius] = worldSphere(item);
        float nearest = glm::length(centre - eye) - radius;
        if (nearest < fogEnd) return false;
        // No point of the sphere rises higher above the eye, nor lies nearer.
        float rise = centre.y + radius - eye.y;
        return rise <= 0.0f || rise <= skyRise * nearest;
    }
};

// Swaps a mesh that covers few pixels for its stand-in; false when nothing is to be drawn there.
bool takeStandIn(RenderQueue::MeshItem& item, const Vec3& eye, float pixelsPerUnit) {
    const Mesh* mesh = item.mesh;
    if (mesh->standIn.pixels <= 0.0f) return true;
    const auto [centre, radius] = worldSphere(item);
    float pixels = 2.0f * radius * pixelsPerUnit / std::max(glm::length(centre - eye), 1e-4f);
    while (mesh && pixels < mesh->standIn.pixels)
        mesh = mesh->standIn.mesh.get();
    if (!mesh) return false;
    mesh->build();
    if (mesh->indices.empty()) return false;
    item.mesh = mesh;
    return true;
}

} // namespace

const FrameStats& FrameStats::last() {
    return g_lastStats;
}

// Where the frame goes on the default framebuffer (Renderer::setOutputRect).
struct OutputRect {
    int x = 0, y = 0, width = 0, height = 0, surfaceWidth = 0, surfaceHeight = 0;
};

struct Renderer::Impl : OverlayPainter {
    OutputRect output;
    ProgramFamily meshPrograms{shaders::kMeshVertex, shaders::kFragmentHead, shaders::kMeshFragmentBody};
    ProgramFamily dynamicPrograms{shaders::kDynamicVertex, shaders::kFragmentHead,
                                  shaders::kDynamicFragmentBody};
    GlProgram skyProgram{shaders::kSkyVertex, shaders::kSkyFragment};
    GlProgram brightProgram{shaders::kFullscreenVertex, shaders::kBrightFragment};
    GlProgram compositeProgram{shaders::kFullscreenVertex, shaders::kCompositeFragment};
    GlCache cache;
    GLuint whiteTexture = 0;
    GLuint emptyVao = 0;
    GLuint dynamicVao = 0, dynamicVbo = 0, dynamicIbo = 0;
    GLuint instanceVbo = 0;
    std::vector<float> instanceData;
    GlFramebuffer screen;
    // Post-effect buffers per picture size, so a target camera and a screen camera with effects
    // do not reallocate them every frame.
    struct PostBuffers {
        GlFramebuffer scene, bloomA, bloomB;
    };
    std::map<std::pair<int, int>, PostBuffers> postBuffers;
    PostBuffers* currentPost = nullptr;
    // The glow's blur passes for the last settings seen.
    float blurSize = -1.0f;
    int blurIterations = 0;
    std::vector<BlurKernel::Pass> blurPasses;
    // Blur programs by their count of fetches, each made when first drawn with.
    std::map<std::size_t, std::unique_ptr<GlProgram>> blurPrograms;
    GlProgram& blurProgram(std::size_t fetches) {
        std::unique_ptr<GlProgram>& p = blurPrograms[fetches];
        if (!p) {
            std::string count = std::to_string(fetches);
            std::string source = shaders::kBlurFragmentHead;
            source.replace(source.find("FETCHES"), 7, count);
            for (std::size_t k = 0; k < fetches; ++k) {
                std::string line = shaders::kBlurFetch;
                std::string index = std::to_string(k);
                for (std::size_t at = line.find('K'); at != std::string::npos; at = line.find('K', at))
                    line.replace(at, 1, index);
                source += line;
            }
            source += shaders::kBlurFragmentTail;
            p = std::make_unique<GlProgram>(shaders::kFullscreenVertex, source.c_str());
        }
        return *p;
    }
    const std::vector<BlurKernel::Pass>& blurPassesFor(const BloomEffect& bloom) {
        if (bloom.blurSize != blurSize || bloom.blurIterations != blurIterations) {
            blurSize = bloom.blurSize;
            blurIterations = bloom.blurIterations;
            blurPasses = BlurKernel::passes(blurSize, blurIterations);
        }
        return blurPasses;
    }
    // A camera with effects leaves its scene's depth to be copied into its target; the copy waits
    // until something needs that depth, since a later camera on the target clears it unread.
    struct PendingDepth {
        GlFramebuffer* source = nullptr;
        GlFramebuffer* target = nullptr;
    } pendingDepth;

    void resolveDepth() {
        if (!pendingDepth.target) return;
        GlFramebuffer& from = *pendingDepth.source;
        GlFramebuffer& to = *pendingDepth.target;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, from.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to.fbo);
        glBlitFramebuffer(0, 0, to.width, to.height, 0, 0, to.width, to.height, GL_DEPTH_BUFFER_BIT,
                          GL_NEAREST);
        pendingDepth = {};
    }
    std::uint64_t frame = 0;
    FrameStats stats;

    // Per camera while drawing.
    const Material* boundMaterial = nullptr;
    Mat4 viewProjection{1.0f};
    Vec3 cameraPosition{0.0f};

    Impl() {
        glGenTextures(1, &whiteTexture);
        glBindTexture(GL_TEXTURE_2D, whiteTexture);
        const std::uint8_t white[4] = {255, 255, 255, 255};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glGenVertexArrays(1, &emptyVao);
        glGenVertexArrays(1, &dynamicVao);
        glGenBuffers(1, &dynamicVbo);
        glGenBuffers(1, &dynamicIbo);
        glGenBuffers(1, &instanceVbo);
        glBindVertexArray(dynamicVao);
        glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynamicIbo);
        const GLsizei stride = sizeof(DynamicVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(DynamicVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(DynamicVertex, uv)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(DynamicVertex, colour)));
        glBindVertexArray(0);
    }

    ~Impl() {
        screen.release();
        for (auto& [size, buffers] : postBuffers) {
            buffers.scene.release();
            buffers.bloomA.release();
            buffers.bloomB.release();
        }
        glDeleteTextures(1, &whiteTexture);
        glDeleteVertexArrays(1, &emptyVao);
        glDeleteVertexArrays(1, &dynamicVao);
        glDeleteBuffers(1, &dynamicVbo);
        glDeleteBuffers(1, &dynamicIbo);
        glDeleteBuffers(1, &instanceVbo);
    }

    GLuint textureOf(const Material& m) {
        return m.texture ? cache.texture(*m.texture, frame) : whiteTexture;
    }

    // What the current camera draws with, set on each program the first time it is used for it.
    const RenderSettings* currentSettings = nullptr;
    const Light* currentLight = nullptr;
    std::uint64_t pass = 0; // one per camera and one for the overlays
    GlProgram* boundProgram = nullptr;

    void setFog(GlProgram& p, const RenderSettings& settings) {
        p.set("uFogColour", settings.fogColour);
        p.set("uFogStart", settings.fogStart);
        p.set("uFogEnd", settings.fogEnd);
        p.set("uCameraPosition", cameraPosition);
    }

    static unsigned meshFeatures(const Mesh& mesh, const Material& m, const RenderSettings& settings) {
        unsigned f = mesh.flatShading ? unsigned(kFlat) : 0u;
        if (m.texture) f |= kTextured;
        if (m.lit) f |= settings.hemisphereAmbient ? kLit | kHemisphere : kLit;
        if (m.fog && settings.fog) f |= kFog;
        return f;
    }
    static unsigned dynamicFeatures(const Material& m, const RenderSettings& settings) {
        unsigned f = 0;
        if (m.texture) f |= kTextured;
        if (m.fog && settings.fog) f |= kFog;
        if (m.blend == BlendMode::Additive) f |= kAdditive;
        return f;
    }

    // Makes the variant's program current; true when its per-pass uniforms are still to be set.
    bool bindVariant(ProgramFamily::Variant& v) {
        GlProgram& p = *v.program;
        if (boundProgram != &p) {
            p.use();
            boundProgram = &p;
            boundMaterial = nullptr;
        }
        if (v.stamp == pass) return false;
        v.stamp = pass;
        return true;
    }

    // Makes the mesh program with these features current, with the camera's uniforms.
    GlProgram& useMeshProgram(unsigned features) {
        ProgramFamily::Variant& v = meshPrograms.variant(features);
        GlProgram& p = *v.program;
        if (bindVariant(v)) {
            const RenderSettings& settings = *currentSettings;
            p.set("uTexture", 0);
            p.set("uViewProjection", viewProjection);
            p.set("uAmbient", settings.ambientColour);
            p.set("uGroundAmbient", settings.groundAmbientColour);
            const Light* light = currentLight;
            Vec3 direction = light ? glm::normalize(light->direction()) : Vec3(0, -1, 0);
            Vec3 colour = light ? light->colour * light->intensity : Vec3(0.0f);
            p.set("uLightDirection", direction);
            p.set("uLightColour", colour);
            setFog(p, settings);
        }
        return p;
    }

    GlProgram& useDynamicProgram(unsigned features) {
        ProgramFamily::Variant& v = dynamicPrograms.variant(features);
        GlProgram& p = *v.program;
        if (bindVariant(v)) {
            p.set("uTexture", 0);
            p.set("uViewProjection", viewProjection);
            if (currentSettings) setFog(p, *currentSettings);
        }
        return p;
    }

    void bindMaterial(GlProgram& p, const Material& m) {
        if (boundMaterial == &m) return;
        if (boundMaterial) ++stats.materialSwitches;
        boundMaterial = &m;
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, textureOf(m));
        p.set("uColour", m.colour);
        p.set("uEmission", m.emission);
        p.set("uUvScale", m.textureScale);
        p.set("uUvOffset", m.textureOffset);
        p.set("uFlipV", m.texture && !m.texture->isRenderTexture() ? 1 : 0);
        p.set("uFogStrength", std::clamp(m.fogStrength, 0.0f, 1.0f));
        if (m.transparent) {
            glEnable(GL_BLEND);
            if (m.blend == BlendMode::Additive)
                glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            else
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        } else {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
    }

    void addInstance(const Mat4& model) {
        const float* m = &model[0][0];
        instanceData.insert(instanceData.end(), m, m + 16);
        glm::mat3 normal = glm::inverseTranspose(glm::mat3(model));
        const float* n = &normal[0][0];
        instanceData.insert(instanceData.end(), n, n + 9);
    }

    void uploadInstances() {
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData.size() * sizeof(float)),
                     instanceData.data(), GL_STREAM_DRAW);
    }

    // Draws count instances of a mesh, their matrices from instance first on.
    void drawMeshes(const Mesh& mesh, const Material& material, std::uint32_t first, std::uint32_t count) {
        GlProgram& p = useMeshProgram(meshFeatures(mesh, material, *currentSettings));
        bindMaterial(p, material);
        const GlCache::MeshEntry& e = cache.mesh(mesh, frame);
        glBindVertexArray(e.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        const GLsizei stride = kInstanceFloats * sizeof(float);
        std::size_t base = static_cast<std::size_t>(first) * stride;
        auto attribute = [&](GLuint index, GLint size, std::size_t offset) {
            glEnableVertexAttribArray(index);
            glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(base + offset));
            glVertexAttribDivisor(index, 1);
        };
        for (GLuint i = 0; i < 4; ++i)
            attribute(4 + i, 4, i * 4 * sizeof(float));
        for (GLuint i = 0; i < 3; ++i)
            attribute(8 + i, 3, (16 + i * 3) * sizeof(float));
        glDrawElementsInstanced(GL_TRIANGLES, e.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(count));
        ++stats.drawCalls;
        stats.triangles += static_cast<long long>(e.indexCount / 3) * count;
    }

    // After the opaque meshes, so the depth test keeps the sky to the pixels they left.
    void drawSky(const Camera& camera, const RenderSettings& settings) {
        skyProgram.use();
        boundProgram = &skyProgram;
        skyProgram.set("uInverseViewProjection", glm::inverse(viewProjection));
        skyProgram.set("uCameraPosition", cameraPosition);
        skyProgram.set("uZenith", camera.backgroundColour);
        skyProgram.set("uHorizon", settings.horizonColour());
        skyProgram.set("uHorizonHeight", settings.skyHorizonHeight);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats.drawCalls;
        ++stats.triangles;
        glDepthMask(GL_TRUE);
        boundMaterial = nullptr;
    }

    // The camera's dynamic geometry goes to the GPU once, the first time any of it is drawn.
    bool dynamicUploaded = false;

    void beginDynamic(const RenderQueue& queue) {
        glDisable(GL_CULL_FACE);
        glBindVertexArray(dynamicVao);
        if (!dynamicUploaded) {
            dynamicUploaded = true;
            glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo);
            glBufferData(GL_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(queue.vertices().size() * sizeof(DynamicVertex)),
                         queue.vertices().data(), GL_STREAM_DRAW);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(queue.indices().size() * sizeof(std::uint32_t)),
                         queue.indices().data(), GL_STREAM_DRAW);
        }
        boundMaterial = nullptr;
    }

    void drawDynamic(const RenderQueue::DynamicItem& item) {
        GlProgram& p = useDynamicProgram(dynamicFeatures(*item.material, *currentSettings));
        bindMaterial(p, *item.material);
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(item.indexCount), GL_UNSIGNED_INT,
            reinterpret_cast<void*>(static_cast<std::size_t>(item.firstIndex) * sizeof(std::uint32_t)));
        ++stats.drawCalls;
        stats.triangles += item.indexCount / 3;
    }

    // The opaque meshes in drawing order: a run of one mesh in one material is one instanced draw.
    // Runs of one program and texture stay together (few state changes); inside them, materials
    // and then meshes come nearest first, so the depth test spares the shading of what they hide.
    struct Run {
        std::size_t begin, end;
        unsigned features;
        std::uint64_t texture, material, mesh;
        float materialNear, meshNear;
    };
    std::vector<const RenderQueue::MeshItem*> opaque, opaqueSorted, transparentMeshes;
    std::vector<Run> runs;

    void orderOpaque(const RenderSettings& settings) {
        auto features = [&](const RenderQueue::MeshItem* i) {
            return meshFeatures(*i->mesh, *i->material, settings);
        };
        auto textureId = [](const RenderQueue::MeshItem* i) {
            return i->material->texture ? i->material->texture->id() : 0;
        };
        std::sort(opaque.begin(), opaque.end(), [&](auto* a, auto* b) {
            auto key = [&](const RenderQueue::MeshItem* i) {
                return std::make_tuple(features(i), textureId(i), i->material->id(), i->mesh->id(),
                                       i->distance);
            };
            return key(a) < key(b);
        });
        runs.clear();
        for (std::size_t i = 0; i < opaque.size();) {
            std::size_t end = i + 1;
            while (end < opaque.size() && opaque[end]->mesh == opaque[i]->mesh &&
                   opaque[end]->material == opaque[i]->material)
                ++end;
            // Sorted by distance last, so the run's first item is its nearest.
            runs.push_back({i, end, features(opaque[i]), textureId(opaque[i]), opaque[i]->material->id(),
                            opaque[i]->mesh->id(), opaque[i]->distance, opaque[i]->distance});
            i = end;
        }
        for (std::size_t r = 0; r < runs.size();) {
            std::size_t end = r + 1;
            float nearest = runs[r].meshNear;
            while (end < runs.size() && runs[end].material == runs[r].material)
                nearest = std::min(nearest, runs[end++].meshNear);
            for (std::size_t k = r; k < end; ++k)
                runs[k].materialNear = nearest;
            r = end;
        }
        std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) {
            return std::tie(a.features, a.texture, a.materialNear, a.material, a.meshNear, a.mesh) <
                   std::tie(b.features, b.texture, b.materialNear, b.material, b.meshNear, b.mesh);
        });
        opaqueSorted.clear();
        for (Run& run : runs) {
            std::size_t begin = opaqueSorted.size();
            opaqueSorted.insert(opaqueSorted.end(), opaque.begin() + static_cast<std::ptrdiff_t>(run.begin),
                                opaque.begin() + static_cast<std::ptrdiff_t>(run.end));
            run.end = opaqueSorted.size();
            run.begin = begin;
        }
    }

    struct Blended {
        float distance;
        const RenderQueue::MeshItem* mesh;
        const RenderQueue::DynamicItem* dynamic;
        std::uint32_t instance;
    };
    std::vector<Blended> blended;
    std::vector<const RenderQueue::DynamicItem*> opaqueDynamic;

    void drawCamera(Scene& scene, Camera& camera, const std::vector<Renderable*>& renderables,
                    const Light* light) {
        const RenderSettings& settings = RenderSettings::of(scene);
        currentSettings = &settings;
        currentLight = light;
        ++pass;
        boundProgram = nullptr;
        dynamicUploaded = false;
        GlFramebuffer& target =
            camera.targetTexture ? cache.renderTarget(*camera.targetTexture, frame) : screen;
        int w = target.width, h = target.height;

        const SaturationEffect* saturation = camera.getComponent<SaturationEffect>();
        const BloomEffect* bloom = camera.getComponent<BloomEffect>();
        bool saturate = saturation && saturation->isActiveAndEnabled() && saturation->saturation != 1.0f;
        bool glow = bloom && bloom->isActiveAndEnabled() && bloom->intensity > 0.0f;
        bool post = saturate || glow;

        // Every camera clears its depth: one drawing straight into the pending copy's target makes
        // the copy needless; any other might overwrite its source.
        if (!post && pendingDepth.target == &target)
            pendingDepth = {};
        else
            resolveDepth();
        GlFramebuffer* drawTarget = &target;
        if (post) {
            currentPost = &postBuffers[{w, h}];
            GlFramebuffer& postScene = currentPost->scene;
            postScene.ensure(w, h, true);
            drawTarget = &postScene;
            if (!camera.clearColour) {
                // An overlay camera with effects starts from what is already in its target.
                glBindFramebuffer(GL_READ_FRAMEBUFFER, target.fbo);
                glBindFramebuffer(GL_DRAW_FRAMEBUFFER, postScene.fbo);
                glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            }
        }
        glBindFramebuffer(GL_FRAMEBUFFER, drawTarget->fbo);
        glViewport(0, 0, w, h);
        glDepthMask(GL_TRUE);
        glClearColor(camera.backgroundColour.r, camera.backgroundColour.g, camera.backgroundColour.b,
                     camera.backgroundColour.a);
        glClear((camera.clearColour ? GL_COLOR_BUFFER_BIT : 0) | GL_DEPTH_BUFFER_BIT);

        const Transform& t = camera.transform();
        CameraView view{t.position(), t.right(), t.up(), t.forward()};
        cameraPosition = view.position;
        viewProjection = camera.projectionMatrix() * camera.viewMatrix();
        RenderQueue queue(view);
        for (Renderable* r : renderables)
            if (camera.cullingMask & (1u << r->gameObject().layer())) r->collect(queue);

        opaque.clear();
        transparentMeshes.clear();
        Frustum frustum(viewProjection);
        FogCull fogCull{settings.fog && settings.skyGradient && camera.clearColour && !camera.targetTexture,
                        view.position, settings.fogEnd,
                        skyLikeHorizonBelow(camera.backgroundColour, settings.horizonColour(),
                                            settings.skyHorizonHeight)};
        // Pixels across the picture per unit of size at unit distance (the stand-ins' measure).
        const float pixelsPerUnit = 0.5f * float(h) / std::tan(glm::radians(camera.fieldOfView) * 0.5f);
        for (auto& item : queue.meshes())
            if (frustum.sees(item) && (item.material->transparent || !fogCull.hides(item)) &&
                takeStandIn(item, view.position, pixelsPerUnit))
                (item.material->transparent ? transparentMeshes : opaque).push_back(&item);
        orderOpaque(settings);

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glFrontFace(GL_CW);
        glCullFace(GL_BACK);
        // Every visible mesh's matrices in one buffer: opaque ones in drawing order, then the
        // transparent ones.
        instanceData.clear();
        for (const auto* item : opaqueSorted)
            addInstance(item->model);
        auto firstTransparent = static_cast<std::uint32_t>(opaqueSorted.size());
        for (const auto* item : transparentMeshes)
            addInstance(item->model);
        uploadInstances();

        glEnable(GL_CULL_FACE);
        for (const Run& run : runs)
            drawMeshes(*opaqueSorted[run.begin]->mesh, *opaqueSorted[run.begin]->material,
                       static_cast<std::uint32_t>(run.begin),
                       static_cast<std::uint32_t>(run.end - run.begin));
        if (settings.skyGradient && camera.clearColour) drawSky(camera, settings);

        // Transparent things, meshes and dynamic geometry alike, from the farthest.
        blended.clear();
        opaqueDynamic.clear();
        for (std::size_t i = 0; i < transparentMeshes.size(); ++i)
            blended.push_back({transparentMeshes[i]->distance, transparentMeshes[i], nullptr,
                               firstTransparent + static_cast<std::uint32_t>(i)});
        for (const auto& item : queue.dynamics()) {
            if (item.material->transparent)
                blended.push_back({item.distance, nullptr, &item, 0});
            else
                opaqueDynamic.push_back(&item);
        }
        std::stable_sort(blended.begin(), blended.end(),
                         [](const Blended& a, const Blended& b) { return a.distance > b.distance; });

        if (!opaqueDynamic.empty()) {
            beginDynamic(queue);
            for (const auto* item : opaqueDynamic)
                drawDynamic(*item);
        }
        bool inDynamic = !opaqueDynamic.empty();
        bool inMeshes = false;
        for (const Blended& b : blended) {
            if (b.mesh) {
                if (!inMeshes) glEnable(GL_CULL_FACE), inMeshes = true, inDynamic = false;
                drawMeshes(*b.mesh->mesh, *b.mesh->material, b.instance, 1);
            } else {
                if (!inDynamic) beginDynamic(queue), inDynamic = true, inMeshes = false;
                drawDynamic(*b.dynamic);
            }
        }
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        glBindVertexArray(0);

        if (post) applyPost(target, saturate ? saturation->saturation : 1.0f, glow ? bloom : nullptr);
        currentSettings = nullptr;
        currentLight = nullptr;
        boundProgram = nullptr;
    }

    // Overlay state, set up by drawOverlays.
    Mat4 screenProjection{1.0f};
    Mat4 mainViewProjection{1.0f};
    bool haveMainCamera = false;

    // The overlays' triangles are gathered first and sent to the GPU in one upload; each call
    // keeps its own draw, in the order painted.
    struct OverlayDraw {
        OverlaySpace space;
        const Texture* texture;
        std::uint32_t firstIndex, indexCount;
        GLint baseVertex;
    };
    std::vector<DynamicVertex> overlayVertices;
    std::vector<std::uint32_t> overlayIndices;
    std::vector<OverlayDraw> overlayDraws;

    void drawTriangles(OverlaySpace space, const Texture* texture, std::span<const DynamicVertex> vertices,
                       std::span<const std::uint32_t> indices) override {
        if (vertices.empty() || indices.empty()) return;
        if (space == OverlaySpace::World && !haveMainCamera) return;
        overlayDraws.push_back({space, texture, static_cast<std::uint32_t>(overlayIndices.size()),
                                static_cast<std::uint32_t>(indices.size()),
                                static_cast<GLint>(overlayVertices.size())});
        overlayVertices.insert(overlayVertices.end(), vertices.begin(), vertices.end());
        overlayIndices.insert(overlayIndices.end(), indices.begin(), indices.end());
    }

    void drawOverlays(Scene& scene) {
        const RenderSettings* settings = scene.service<RenderSettings>();
        if (!settings || settings->overlays().empty()) return;
        screenProjection =
            glm::orthoLH_NO(0.0f, float(screen.width), float(screen.height), 0.0f, -1.0f, 1.0f);
        Camera* main = Camera::main(scene);
        haveMainCamera = main && !main->targetTexture;
        if (haveMainCamera) mainViewProjection = main->projectionMatrix() * main->viewMatrix();
        overlayVertices.clear();
        overlayIndices.clear();
        overlayDraws.clear();
        for (OverlaySource* source : settings->overlays())
            source->paintOverlay(*this);
        if (overlayDraws.empty()) return;
        bool world = std::any_of(overlayDraws.begin(), overlayDraws.end(),
                                 [](const OverlayDraw& d) { return d.space == OverlaySpace::World; });
        if (world && pendingDepth.target == &screen) resolveDepth();

        glBindFramebuffer(GL_FRAMEBUFFER, screen.fbo);
        glViewport(0, 0, screen.width, screen.height);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glBindVertexArray(dynamicVao);
        glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(overlayVertices.size() * sizeof(DynamicVertex)),
                     overlayVertices.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(overlayIndices.size() * sizeof(std::uint32_t)),
                     overlayIndices.data(), GL_STREAM_DRAW);
        ++pass;
        currentSettings = nullptr;
        boundProgram = nullptr;
        // Plain colours and pictures only: no fog, no light, no emission. One program for all of
        // them (plain colours sample the white texture), so the draws change no shader.
        GlProgram& p = useDynamicProgram(kTextured);
        p.set("uColour", Vec4(1.0f));
        p.set("uEmission", Vec3(0.0f));
        int lastSpace = -1, lastFlip = -1;
        GLuint lastTexture = 0;
        glActiveTexture(GL_TEXTURE0);
        for (const OverlayDraw& d : overlayDraws) {
            if (lastSpace != static_cast<int>(d.space)) {
                lastSpace = static_cast<int>(d.space);
                if (d.space == OverlaySpace::World)
                    glEnable(GL_DEPTH_TEST);
                else
                    glDisable(GL_DEPTH_TEST);
                p.set("uViewProjection",
                      d.space == OverlaySpace::World ? mainViewProjection : screenProjection);
            }
            GLuint texture = d.texture ? cache.texture(*d.texture, frame) : whiteTexture;
            if (texture != lastTexture) {
                lastTexture = texture;
                glBindTexture(GL_TEXTURE_2D, texture);
            }
            // Render textures are stored bottom row first; flip them so uv (0, 0) is their top left.
            int flip = d.texture && d.texture->isRenderTexture() ? 1 : 0;
            if (flip != lastFlip) {
                lastFlip = flip;
                p.set("uUvScale", Vec2(1.0f, flip ? -1.0f : 1.0f));
                p.set("uUvOffset", Vec2(0.0f, flip ? 1.0f : 0.0f));
            }
            glDrawElementsBaseVertex(
                GL_TRIANGLES, static_cast<GLsizei>(d.indexCount), GL_UNSIGNED_INT,
                reinterpret_cast<void*>(static_cast<std::size_t>(d.firstIndex) * sizeof(std::uint32_t)),
                d.baseVertex);
            ++stats.drawCalls;
            stats.triangles += static_cast<long long>(d.indexCount / 3);
        }
        boundProgram = nullptr;
        glBindVertexArray(0);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        glEnable(GL_DEPTH_TEST);
    }

    void fullscreen() {
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }

    void applyPost(GlFramebuffer& target, float saturation, const BloomEffect* bloom) {
        GlFramebuffer& postScene = currentPost->scene;
        GlFramebuffer& bloomA = currentPost->bloomA;
        GlFramebuffer& bloomB = currentPost->bloomB;
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glActiveTexture(GL_TEXTURE0);
        if (bloom) {
            // The glow is blurred at a quarter of the size: wide blur for little work.
            int bw = std::max(1, target.width / 4), bh = std::max(1, target.height / 4);
            bloomA.ensure(bw, bh, false);
            bloomB.ensure(bw, bh, false);
            glBindFramebuffer(GL_FRAMEBUFFER, bloomA.fbo);
            glViewport(0, 0, bw, bh);
            brightProgram.use();
            brightProgram.set("uSource", 0);
            brightProgram.set("uThreshold", bloom->threshold);
            brightProgram.set("uSourceTexel", Vec2(1.0f / target.width, 1.0f / target.height));
            glBindTexture(GL_TEXTURE_2D, postScene.colour);
            fullscreen();
            for (const BlurKernel::Pass& blurPass : blurPassesFor(*bloom)) {
                GlProgram& blur = blurProgram(blurPass.size());
                blur.use();
                blur.set("uSource", 0);
                glUniform2fv(blur.location("uFetches"), static_cast<GLsizei>(blurPass.size()),
                             &blurPass[0].offset);
                glBindFramebuffer(GL_FRAMEBUFFER, bloomB.fbo);
                blur.set("uDirection", Vec2(1.0f / bw, 0.0f));
                glBindTexture(GL_TEXTURE_2D, bloomA.colour);
                fullscreen();
                glBindFramebuffer(GL_FRAMEBUFFER, bloomA.fbo);
                blur.set("uDirection", Vec2(0.0f, 1.0f / bh));
                glBindTexture(GL_TEXTURE_2D, bloomB.colour);
                fullscreen();
            }
        }
        // The target takes the scene's depth, so world-space overlays are still hidden behind geometry.
        pendingDepth = {&postScene, &target};
        glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
        glViewport(0, 0, target.width, target.height);
        compositeProgram.use();
        compositeProgram.set("uScene", 0);
        compositeProgram.set("uBloom", 1);
        compositeProgram.set("uBloomIntensity", bloom ? bloom->intensity : 0.0f);
        compositeProgram.set("uSaturation", saturation);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, bloom ? bloomA.colour : whiteTexture);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, postScene.colour);
        fullscreen();
        glBindVertexArray(0);
    }
};

Renderer::Renderer() : m_impl(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

void Renderer::render(Scene& scene) {
    Impl& r = *m_impl;
    ++r.frame;
    r.stats = FrameStats{};
    r.screen.ensure(Screen::width(), Screen::height(), true);

    std::vector<Camera*> cameras;
    for (Camera* c : scene.findObjectsOfType<Camera>())
        if (c->isActiveAndEnabled()) cameras.push_back(c);
    // Render targets first so screen cameras can show them; each group by order, ties in scene order.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
        bool at = a->targetTexture != nullptr, bt = b->targetTexture != nullptr;
        if (at != bt) return at;
        return a->order < b->order;
    });
    std::vector<Renderable*> renderables;
    for (Renderable* x : scene.findObjectsOfType<Renderable>())
        if (x->isActiveAndEnabled()) renderables.push_back(x);
    const Light* light = nullptr;
    for (Light* l : scene.findObjectsOfType<Light>())
        if (l->isActiveAndEnabled()) {
            light = l;
            break;
        }

    // With no screen camera the frame is black, as on a device. A screen camera that clears its
    // picture covers all of it (with effects, its composite does), so then this clear is spared.
    bool covered = std::any_of(cameras.begin(), cameras.end(),
                               [](const Camera* c) { return !c->targetTexture && c->clearColour; });
    if (!covered) {
        glBindFramebuffer(GL_FRAMEBUFFER, r.screen.fbo);
        glViewport(0, 0, r.screen.width, r.screen.height);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (Camera* c : cameras) {
        r.drawCamera(scene, *c, renderables, light);
        ++r.stats.cameras;
    }
    r.drawOverlays(scene);
    // Nothing reads a target's depth after the frame; the next one clears it.
    r.pendingDepth = {};

    glBindFramebuffer(GL_READ_FRAMEBUFFER, r.screen.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    const OutputRect& out = r.output;
    if (out.width > 0 && out.height > 0) {
        glViewport(0, 0, out.surfaceWidth, out.surfaceHeight);
        // Bars only where the frame leaves some of the surface uncovered.
        if (out.x > 0 || out.y > 0 || out.width < out.surfaceWidth || out.height < out.surfaceHeight) {
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        int bottom = out.surfaceHeight - out.y - out.height; // GL counts rows from the bottom
        bool same = out.width == r.screen.width && out.height == r.screen.height;
        glBlitFramebuffer(0, 0, r.screen.width, r.screen.height, out.x, bottom, out.x + out.width,
                          bottom + out.height, GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
    } else {
        glBlitFramebuffer(0, 0, r.screen.width, r.screen.height, 0, 0, r.screen.width, r.screen.height,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (r.frame % 60 == 0) r.cache.sweep(r.frame, kMaxIdleFrames);
    g_lastStats = r.stats;
}

void Renderer::setOutputRect(int x, int y, int width, int height, int surfaceWidth, int surfaceHeight) {
    m_impl->output = OutputRect{x, y, width, height, surfaceWidth, surfaceHeight};
}

Image Renderer::captureFrame() const {
    if (!m_impl->screen.fbo) return Image();
    return readFramebuffer(m_impl->screen.fbo, m_impl->screen.width, m_impl->screen.height);
}

Image Renderer::readTexture(const RenderTexture& texture) const {
    const GlCache::TextureEntry* e = m_impl->cache.findTexture(texture.id());
    if (!e || !e->target.fbo) return Image();
    return readFramebuffer(e->target.fbo, e->target.width, e->target.height);
}

const FrameStats& Renderer::stats() const {
    return m_impl->stats;
}

void Renderer::finish() const {
    glFinish();
}

} // namespace engine
