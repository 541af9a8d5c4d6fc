/*
 * Owns the OpenGL objects behind shaders, framebuffers, meshes and textures. GlCache keys its
 * entries by the id of the mesh or texture, uploads again when the version differs, and stamps
 * each use with the frame number so that sweep() can drop idle entries. Everything here,
 * destructors included, needs the GL context to be current.
 */
#include "engine/render/GlResources.h"

#include <cstring>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

GLuint compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Log::notice(LogType::Error, std::string("shader compile failed: ") + log);
    }
    // The shader is returned even when it failed to compile. Linking then fails as well, so a bad
    // source is logged twice and the constructor still completes.
    return shader;
}

} // namespace

GlProgram::GlProgram(const char* vertexSource, const char* fragmentSource) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource);
    m_program = glCreateProgram();
    glAttachShader(m_program, vs);
    glAttachShader(m_program, fs);
    glLinkProgram(m_program);
    GLint ok = 0;
    glGetProgramiv(m_program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(m_program, sizeof log, nullptr, log);
        Log::notice(LogType::Error, std::string("shader link failed: ") + log);
    }
    // A shader that is still attached is only marked for deletion; GL frees it together with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
}

GlProgram::~GlProgram() {
    if (m_program) glDeleteProgram(m_program);
}

GLint GlProgram::location(const char* name) {
    // Comparing pointers first makes the usual case, the same literal at the same call site,
    // cheap. The strcmp pass catches equal text at another address.
    for (const auto& [key, loc] : m_locations)
        if (key == name) return loc;
    for (const auto& [key, loc] : m_locations)
        if (std::strcmp(key, name) == 0) return loc;
    GLint loc = glGetUniformLocation(m_program, name);
    // The pointer is stored, not the text, so name must live as long as the program, as a string
    // literal does. A -1 for an unknown uniform is cached too, and glUniform calls ignore that
    // location.
    m_locations.emplace_back(name, loc);
    return loc;
}

void GlFramebuffer::ensure(int w, int h, bool withDepth) {
    // Nothing is bound on this path, while a rebuild leaves the new framebuffer bound. Callers
    // must bind fbo themselves, and must read the ids again because a rebuild may change them.
    if (fbo && width == w && height == h && (depth != 0) == withDepth) return;
    release();
    width = w;
    height = h;
    glGenTextures(1, &colour);
    glBindTexture(GL_TEXTURE_2D, colour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps. This texture has just level 0 and would count
    // as incomplete without this line.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    if (withDepth) {
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::notice(LogType::Error, "framebuffer incomplete");
}

void GlFramebuffer::release() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (colour) glDeleteTextures(1, &colour);
    if (depth) glDeleteRenderbuffers(1, &depth);
    // With the ids at zero a second release() deletes nothing, and the next ensure() builds
    // everything afresh.
    fbo = colour = depth = 0;
    width = height = 0;
}

GlCache::~GlCache() {
    for (auto& [id, e] : m_meshes) {
        glDeleteVertexArrays(1, &e.vao);
        glDeleteBuffers(1, &e.vbo);
        glDeleteBuffers(1, &e.ibo);
    }
    for (auto& [id, e] : m_textures) {
        // For a render target, texture is the same id as target.colour, which release() already
        // deletes. So an entry frees either its target or its texture, not both.
        if (e.target.fbo)
            e.target.release();
        else
            glDeleteTextures(1, &e.texture);
    }
}

const GlCache::MeshEntry& GlCache::mesh(const Mesh& mesh, std::uint64_t frame) {
    // Comes first so that the version and the arrays below are read after the build.
    mesh.build();
    MeshEntry& e = m_meshes[mesh.id()];
    // Stamped before the early return, so a draw that needs no upload still counts as use.
    e.lastUsed = frame;
    if (e.vao && e.version == mesh.version()) return e;
    if (!e.vao) {
        glGenVertexArrays(1, &e.vao);
        glGenBuffers(1, &e.vbo);
        glGenBuffers(1, &e.ibo);
    }
    // Interleaved position, normal, uv, colour; missing arrays get their defaults.
    std::size_t n = mesh.positions.size();
    std::vector<float> data;
    data.reserve(n * 12);
    for (std::size_t i = 0; i < n; ++i) {
        Vec3 p = mesh.positions[i];
        // Defaults are chosen per vertex, so an array shorter than positions is filled up from
        // where it stops.
        Vec3 nn = i < mesh.normals.size() ? mesh.normals[i] : kUp;
        Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0.0f);
        Vec4 c = i < mesh.colours.size() ? mesh.colours[i] : Vec4(1.0f);
        data.insert(data.end(), {p.x, p.y, p.z, nn.x, nn.y, nn.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
    }
    glBindVertexArray(e.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    // The index buffer binding is stored in the vertex array object, so e.vao has to be bound at
    // this point. Unbinding it below keeps later index buffer binds from changing this mesh.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)), mesh.indices.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = 12 * sizeof(float);
    const int sizes[4] = {3, 3, 2, 4};
    std::size_t offset = 0;
    // Attributes 0 to 3 start at bytes 0, 12, 24 and 32 of a 48 byte vertex. Shaders must declare
    // their inputs at these locations, and a change to the layout has to keep data, sizes and
    // stride in step.
    for (GLuint a = 0; a < 4; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
        offset += sizes[a] * sizeof(float);
    }
    glBindVertexArray(0);
    e.indexCount = static_cast<GLsizei>(mesh.indices.size());
    e.version = mesh.version();
    return e;
}

GlFramebuffer& GlCache::renderTarget(const Texture& texture, std::uint64_t frame) {
    TextureEntry& e = m_textures[texture.id()];
    e.lastUsed = frame;
    e.target.ensure(texture.width(), texture.height(), true);
    // Copied after each ensure(), since a change of size replaces the colour texture.
    e.texture = e.target.colour;
    e.version = texture.version();
    return e.target;
}

GLuint GlCache::texture(const Texture& texture, std::uint64_t frame) {
    // A render texture is drawn into, so there is no image to upload and its colour attachment is
    // returned.
    if (texture.isRenderTexture()) return renderTarget(texture, frame).colour;
    TextureEntry& e = m_textures[texture.id()];
    e.lastUsed = frame;
    // Filter and wrap are read only when an upload happens. Set them before the first use, as
    // changing them alone does not get past this check.
    if (e.texture && e.version == texture.version()) return e.texture;
    if (!e.texture) glGenTextures(1, &e.texture);
    const Image& image = texture.image();
    glBindTexture(GL_TEXTURE_2D, e.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.rgba.data());
    bool linear = texture.filter == TextureFilter::Linear;
    // Has to follow the upload, because the smaller levels are computed from level 0. The nearest
    // filter reads level 0 alone and needs none.
    if (linear) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    GLint wrap = texture.wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    e.version = texture.version();
    return e.texture;
}

// Neither uploads nor stamps the entry, so looking a texture up here does not keep it from being
// swept.
const GlCache::TextureEntry* GlCache::findTexture(std::uint64_t id) const {
    auto it = m_textures.find(id);
    return it == m_textures.end() ? nullptr : &it->second;
}

void GlCache::sweep(std::uint64_t frame, std::uint64_t maxIdleFrames) {
    for (auto it = m_meshes.begin(); it != m_meshes.end();) {
        // The subtraction is unsigned, so frame must not be lower than an entry's stamp, or the
        // difference wraps to a huge number. With maxIdleFrames 60, an entry last used at frame
        // 100 survives frame 160 and goes at 161. If it is wanted again later, it is uploaded
        // anew.
        if (frame - it->second.lastUsed > maxIdleFrames) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = m_meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (frame - it->second.lastUsed > maxIdleFrames) {
            if (it->second.target.fbo)
                it->second.target.release();
            else
                glDeleteTextures(1, &it->second.texture);
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine
