#pragma once

// Private to the renderer: OpenGL objects and the caches that tie CPU meshes and textures to them.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <epoxy/gl.h>

#include "engine/core/Math.h"

namespace engine {

class Mesh;
class Texture;

class GlProgram {
public:
    GlProgram() = default;
    GlProgram(const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void use() const { glUseProgram(m_program); }
    // name must outlive the program (a string literal): it is kept as the key.
    GLint location(const char* name);
    void set(const char* name, int v) { glUniform1i(location(name), v); }
    void set(const char* name, float v) { glUniform1f(location(name), v); }
    void set(const char* name, const Vec2& v) { glUniform2fv(location(name), 1, &v[0]); }
    void set(const char* name, const Vec3& v) { glUniform3fv(location(name), 1, &v[0]); }
    void set(const char* name, const Vec4& v) { glUniform4fv(location(name), 1, &v[0]); }
    void set(const char* name, const glm::mat3& m) {
        glUniformMatrix3fv(location(name), 1, GL_FALSE, &m[0][0]);
    }
    void set(const char* name, const Mat4& m) { glUniformMatrix4fv(location(name), 1, GL_FALSE, &m[0][0]); }

private:
    GLuint m_program = 0;
    // Looked up by the name's address first: callers pass the same literals frame after frame.
    std::vector<std::pair<const char*, GLint>> m_locations;
};

// A colour texture with an optional depth buffer to draw into.
struct GlFramebuffer {
    GLuint fbo = 0;
    GLuint colour = 0;
    GLuint depth = 0;
    int width = 0;
    int height = 0;

    void ensure(int w, int h, bool withDepth);
    void release();
};

// GPU copies of meshes and textures, keyed by their process-unique ids. Entries unused for a while
// are freed, so meshes and textures that died do not hold GPU memory for long.
class GlCache {
public:
    struct MeshEntry {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
        std::uint64_t version = 0;
        std::uint64_t lastUsed = 0;
    };
    struct TextureEntry {
        GLuint texture = 0;
        GlFramebuffer target; // render textures only
        std::uint64_t version = 0;
        std::uint64_t lastUsed = 0;
    };

    ~GlCache();
    const MeshEntry& mesh(const Mesh& mesh, std::uint64_t frame);
    // The GL texture to sample; render textures get their framebuffer made on first use.
    GLuint texture(const Texture& texture, std::uint64_t frame);
    GlFramebuffer& renderTarget(const Texture& texture, std::uint64_t frame);
    const TextureEntry* findTexture(std::uint64_t id) const;
    void sweep(std::uint64_t frame, std::uint64_t maxIdleFrames);

private:
    std::unordered_map<std::uint64_t, MeshEntry> m_meshes;
    std::unordered_map<std::uint64_t, TextureEntry> m_textures;
};

} // namespace engine
