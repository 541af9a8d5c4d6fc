#include "engine/video/FfmpegLibrary.h"

#include <dlfcn.h>

namespace engine {

namespace {

// The sonames of the versions the headers describe, so a mismatched library is never picked.
#define GLIDEPATH_SONAME(lib, MAJOR) "lib" #lib ".so." AV_STRINGIFY(MAJOR)
constexpr const char* kAvutil = GLIDEPATH_SONAME(avutil, LIBAVUTIL_VERSION_MAJOR);
constexpr const char* kSwscale = GLIDEPATH_SONAME(swscale, LIBSWSCALE_VERSION_MAJOR);
constexpr const char* kAvcodec = GLIDEPATH_SONAME(avcodec, LIBAVCODEC_VERSION_MAJOR);
constexpr const char* kAvformat = GLIDEPATH_SONAME(avformat, LIBAVFORMAT_VERSION_MAJOR);
#undef GLIDEPATH_SONAME

struct Loaded {
    FfmpegLibrary library;
    bool ok = false;
    std::string error;
};

Loaded load() {
    Loaded out;
    // In dependency order; the handles stay open for the life of the process.
    void* avutil = dlopen(kAvutil, RTLD_NOW | RTLD_LOCAL);
    void* swscale = avutil ? dlopen(kSwscale, RTLD_NOW | RTLD_LOCAL) : nullptr;
    void* avcodec = swscale ? dlopen(kAvcodec, RTLD_NOW | RTLD_LOCAL) : nullptr;
    void* avformat = avcodec ? dlopen(kAvformat, RTLD_NOW | RTLD_LOCAL) : nullptr;
    if (!avformat) {
        const char* why = dlerror();
        out.error = std::string("FFmpeg is not installed (") + (why ? why : "cannot load it") + ")";
        return out;
    }
#define GLIDEPATH_FFMPEG_LOOKUP(lib, name)                                                                   \
    out.library.name = reinterpret_cast<decltype(&::name)>(dlsym(lib, #name));                               \
    if (!out.library.name) {                                                                                 \
        out.error = "FFmpeg has no " #name;                                                                  \
        return out;                                                                                          \
    }
    GLIDEPATH_FFMPEG_FUNCTIONS(GLIDEPATH_FFMPEG_LOOKUP)
#undef GLIDEPATH_FFMPEG_LOOKUP
    // FFmpeg would print its own complaints to stderr; the player reports failures itself.
    out.library.av_log_set_level(AV_LOG_QUIET);
    out.ok = true;
    return out;
}

const Loaded& loaded() {
    static const Loaded once = load();
    return once;
}

} // namespace

const FfmpegLibrary* FfmpegLibrary::get() {
    return loaded().ok ? &loaded().library : nullptr;
}

const std::string& FfmpegLibrary::loadError() {
    return loaded().error;
}

} // namespace engine
