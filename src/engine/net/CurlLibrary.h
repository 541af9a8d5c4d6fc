#pragma once

// The calls go through pointers, where curl's type-checking macros cannot follow.
#ifndef CURL_DISABLE_TYPECHECK
#define CURL_DISABLE_TYPECHECK
#endif
#include <curl/curl.h>

#include <string>

namespace engine {

// The libcurl calls the HTTP client makes, looked up with the first request. libcurl and the
// TLS, name-service and compression libraries behind it take milliseconds and megabytes to load,
// so a run that never goes on line never loads them.
#define GLIDEPATH_CURL_FUNCTIONS(X)                                                                          \
    X(curl_global_init)                                                                                      \
    X(curl_free)                                                                                             \
    X(curl_url)                                                                                              \
    X(curl_url_cleanup)                                                                                      \
    X(curl_url_get)                                                                                          \
    X(curl_url_set)                                                                                          \
    X(curl_easy_cleanup)                                                                                     \
    X(curl_easy_escape)                                                                                      \
    X(curl_easy_getinfo)                                                                                     \
    X(curl_easy_init)                                                                                        \
    X(curl_easy_setopt)                                                                                      \
    X(curl_multi_add_handle)                                                                                 \
    X(curl_multi_cleanup)                                                                                    \
    X(curl_multi_info_read)                                                                                  \
    X(curl_multi_init)                                                                                       \
    X(curl_multi_perform)                                                                                    \
    X(curl_multi_poll)                                                                                       \
    X(curl_multi_remove_handle)                                                                              \
    X(curl_multi_wakeup)                                                                                     \
    X(curl_slist_append)                                                                                     \
    X(curl_slist_free_all)

struct CurlLibrary {
#define GLIDEPATH_CURL_POINTER(name) decltype(&::name) name = nullptr;
    GLIDEPATH_CURL_FUNCTIONS(GLIDEPATH_CURL_POINTER)
#undef GLIDEPATH_CURL_POINTER

    // Loaded and initialised (curl_global_init) once per process, whichever thread asks first,
    // and never unloaded; null when the library or a call is missing, with loadError() saying why.
    static const CurlLibrary* get();
    static const std::string& loadError();
};

} // namespace engine
