/*
 * Opens libcurl at run time and fills a table of function pointers from it. The first call to
 * either public function does the work, and its outcome, good or bad, is kept for the rest of the
 * process, so a failed load is not tried again.
 */
#include "engine/net/CurlLibrary.h"

#include <dlfcn.h>

namespace engine {

namespace {

// The soname of the ABI the header describes (libcurl 7 and 8 share it).
constexpr const char* kSoname = "libcurl.so.4";

struct Loaded {
    CurlLibrary library;
    bool ok = false;
    std::string error;
};

Loaded load() {
    Loaded out;
    // RTLD_NOW resolves the library's own symbols here, so an unmet dependency shows up as a load
    // error and not in a later call.
    void* curl = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
    if (!curl) {
        const char* why = dlerror();
        out.error = std::string("libcurl is not installed (") + (why ? why : "cannot load it") + ")";
        return out;
    }
// The first call that cannot be found ends load() with ok still false.
#define GLIDEPATH_CURL_LOOKUP(name)                                                                          \
    out.library.name = reinterpret_cast<decltype(&::name)>(dlsym(curl, #name));                              \
    if (!out.library.name) {                                                                                 \
        out.error = "libcurl has no " #name;                                                                 \
        return out;                                                                                          \
    }
    GLIDEPATH_CURL_FUNCTIONS(GLIDEPATH_CURL_LOOKUP)
#undef GLIDEPATH_CURL_LOOKUP
    if (out.library.curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        out.error = "libcurl cannot start";
        return out;
    }
    out.ok = true;
    return out;
}

const Loaded& loaded() {
    static const Loaded once = load();
    return once;
}

} // namespace

const CurlLibrary* CurlLibrary::get() {
    return loaded().ok ? &loaded().library : nullptr;
}

const std::string& CurlLibrary::loadError() {
    return loaded().error;
}

} // namespace engine
