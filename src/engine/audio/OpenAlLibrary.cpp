/*
 * Defines the AL and ALC entry points as C functions that look up their namesakes in the shared
 * library on first use and call through the stored pointer afterwards. Every lookup passes through
 * library(), which tries dlopen once and keeps the outcome, handle or error text, for the rest of
 * the process. loaded() only reads a flag set by that attempt, while loadError() makes the attempt
 * if none has happened.
 */
#include "engine/audio/OpenAlLibrary.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <dlfcn.h>

#include <atomic>

namespace engine {

namespace {

constexpr const char* kSoname = "libopenal.so.1";

// Kept outside Library so that asking loaded() never triggers the dlopen. It is false both before
// the attempt and after a failed one.
std::atomic<bool> s_loaded{false};

// Either handle is set and error is empty, or handle is null and error says why. The handle is
// never closed, so function pointers taken from it stay valid.
struct Library {
    void* handle = nullptr;
    std::string error;
};

const Library& library() {
    // A static local is initialised once even when several threads arrive together; the others
    // wait for the result. A failure is kept as well and not retried.
    static const Library once = [] {
        Library out;
        // RTLD_LOCAL keeps the library's symbols out of the global scope, where they would share
        // names with the functions defined below. RTLD_NOW makes an unresolved symbol fail here
        // instead of in a later call.
        out.handle = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
        if (!out.handle) {
            // dlerror clears its message when read and may return null, so it is read once and
            // checked before joining the string.
            const char* why = dlerror();
            out.error = std::string("OpenAL is not installed (") + (why ? why : "cannot load it") + ")";
        }
        s_loaded = out.handle != nullptr;
        return out;
    }();
    return once;
}

// Null means either no library or no such function in it; the wrappers treat both alike.
void* symbol(const char* i_Name) {
    const Library& lib = library();
    return lib.handle ? dlsym(lib.handle, i_Name) : nullptr;
}

} // namespace

bool OpenAlLibrary::loaded() {
    return s_loaded;
}

const std::string& OpenAlLibrary::loadError() {
    return library().error;
}

} // namespace engine

// Without the library every call does nothing and answers "no device", "no context", "none".
#define GLIDEPATH_AL_CALL(ret, name, params, args, missing)                                                  \
    extern "C" ret name params {                                                                             \
        using Fn = ret(*) params;                                                                            \
        static const Fn fn = reinterpret_cast<Fn>(engine::symbol(#name));                                    \
        if (!fn) return missing;                                                                             \
        return fn args;                                                                                      \
    }

// Each wrapper keeps its looked-up pointer in a static, null included. Without the library,
// alGetError answers AL_INVALID_OPERATION, so an error check does not mistake a skipped call for
// success. Calls that return values through pointers, such as alGenSources or alGetSourcei, then
// leave the caller's variables untouched, so these need a starting value.
GLIDEPATH_AL_CALL(ALCdevice*, alcOpenDevice, (const ALCchar* devicename), (devicename), nullptr)
GLIDEPATH_AL_CALL(ALCboolean, alcCloseDevice, (ALCdevice * device), (device), ALC_FALSE)
GLIDEPATH_AL_CALL(ALCcontext*, alcCreateContext, (ALCdevice * device, const ALCint* attrlist),
                  (device, attrlist), nullptr)
GLIDEPATH_AL_CALL(void, alcDestroyContext, (ALCcontext * context), (context), void())
GLIDEPATH_AL_CALL(ALCboolean, alcMakeContextCurrent, (ALCcontext * context), (context), ALC_FALSE)
GLIDEPATH_AL_CALL(void*, alcGetProcAddress, (ALCdevice * device, const ALCchar* funcname), (device, funcname),
                  nullptr)
GLIDEPATH_AL_CALL(ALCboolean, alcIsExtensionPresent, (ALCdevice * device, const ALCchar* extname),
                  (device, extname), ALC_FALSE)
GLIDEPATH_AL_CALL(const ALCchar*, alcGetString, (ALCdevice * device, ALCenum param), (device, param), nullptr)
GLIDEPATH_AL_CALL(void, alcGetIntegerv, (ALCdevice * device, ALCenum param, ALCsizei size, ALCint* values),
                  (device, param, size, values), void())
GLIDEPATH_AL_CALL(ALenum, alGetError, (void), (), AL_INVALID_OPERATION)
GLIDEPATH_AL_CALL(ALboolean, alIsExtensionPresent, (const ALchar* extname), (extname), AL_FALSE)
GLIDEPATH_AL_CALL(void, alDistanceModel, (ALenum distanceModel), (distanceModel), void())
GLIDEPATH_AL_CALL(void, alListenerf, (ALenum param, ALfloat value), (param, value), void())
GLIDEPATH_AL_CALL(void, alGenSources, (ALsizei n, ALuint* sources), (n, sources), void())
GLIDEPATH_AL_CALL(void, alDeleteSources, (ALsizei n, const ALuint* sources), (n, sources), void())
GLIDEPATH_AL_CALL(void, alSourcei, (ALuint source, ALenum param, ALint value), (source, param, value), void())
GLIDEPATH_AL_CALL(void, alSourcef, (ALuint source, ALenum param, ALfloat value), (source, param, value),
                  void())
GLIDEPATH_AL_CALL(void, alSource3f,
                  (ALuint source, ALenum param, ALfloat value1, ALfloat value2, ALfloat value3),
                  (source, param, value1, value2, value3), void())
GLIDEPATH_AL_CALL(void, alGetSourcei, (ALuint source, ALenum param, ALint* value), (source, param, value),
                  void())
GLIDEPATH_AL_CALL(void, alGetSourcef, (ALuint source, ALenum param, ALfloat* value), (source, param, value),
                  void())
GLIDEPATH_AL_CALL(void, alSourcePlay, (ALuint source), (source), void())
GLIDEPATH_AL_CALL(void, alSourcePause, (ALuint source), (source), void())
GLIDEPATH_AL_CALL(void, alSourceStop, (ALuint source), (source), void())
GLIDEPATH_AL_CALL(void, alGenBuffers, (ALsizei n, ALuint* buffers), (n, buffers), void())
GLIDEPATH_AL_CALL(void, alDeleteBuffers, (ALsizei n, const ALuint* buffers), (n, buffers), void())
GLIDEPATH_AL_CALL(void, alBufferData,
                  (ALuint buffer, ALenum format, const ALvoid* data, ALsizei size, ALsizei freq),
                  (buffer, format, data, size, freq), void())

#undef GLIDEPATH_AL_CALL
