#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

// Why a request failed. Errors say what went wrong, never where to or with what: the address,
// the headers and the body stay out of results and logs, because tokens travel in them.
enum class HttpErrorKind {
    None,
    BadUrl,     // not an absolute http or https address
    BadRequest, // a header line that is empty, has no name or holds a line break
    Connect,    // the host could not be resolved or refused the connection
    Timeout,    // the connect or the total time-out ran out
    Tls,        // the handshake failed or the peer's certificate did not verify
    Redirect,   // more than kMaxRedirects redirects, or one to a scheme other than http or https
    HttpStatus, // the final answer was not 2xx
    TooLarge,   // the body ran past the request's byte cap
    File,       // the download could not be written or moved into place
    Network,    // anything else on the way (a dropped connection, a malformed answer)
};

const char* httpErrorKindName(HttpErrorKind kind);

struct HttpResult {
    HttpErrorKind error = HttpErrorKind::None;
    long status = 0;  // the last HTTP status received, 0 when none came
    std::string body; // a successful request to memory; empty otherwise

    bool ok() const { return error == HttpErrorKind::None; }
};

using HttpCallback = std::function<void(HttpResult)>;
using HttpForm = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    std::string url;
    std::vector<std::string> headers;  // whole lines, "Authorization: Bearer ..."
    double connectTimeoutSeconds = 10; // values <= 0 take the default
    double timeoutSeconds = 30;        // the whole request, redirects included
    std::size_t maxBytes = 16 * 1024 * 1024;
    // With an owner the request is cancelled once the owner is destroyed, and never completes.
    Ref<Object> owner;
};

// Names one request so it can be cancelled; the empty handle names none.
struct HttpHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

// The engine's HTTP client, over libcurl on one worker thread.
//
// Every call, and every callback, belongs to the main thread. Transfers run on the worker;
// their callbacks run only inside deliverCompletions(), which the frame loop calls once at the
// start of each frame, so game code sees a completion at one fixed point of the frame, on its
// own thread. Callbacks run in the order the requests were made.
//
// In deterministic runs (Time::deterministic()) deliverCompletions() first waits for every
// request made before it, so a request made in frame N completes at the start of frame N + 1
// however fast the network is, and runs with the same answers are identical. The wait is
// bounded by each request's time-outs. Requests made from a callback complete at the next call.
//
// Only http and https are spoken, also after redirects (at most kMaxRedirects); TLS peers and
// host names are always verified. A malformed request fails without touching the network, and
// still completes at the delivery point, never inside the call that made it.
class Http {
  public:
    static constexpr long kMaxRedirects = 3;

    // GET to memory: the body arrives in the result.
    static HttpHandle get(HttpRequest request, HttpCallback done);
    // GET to a file: written under a temporary name beside it and renamed over `file` only on
    // success, so a failed or cancelled download leaves an older file as it was.
    static HttpHandle download(HttpRequest request, std::filesystem::path file, HttpCallback done);
    // POST of the fields as application/x-www-form-urlencoded, in their order; the answer's
    // body arrives in the result.
    static HttpHandle postForm(HttpRequest request, HttpForm fields, HttpCallback done);

    // The request never completes; its transfer is stopped. Unknown or finished handles are ignored.
    static void cancel(HttpHandle handle);
    static void cancelAll();
    // True until the request completes or is cancelled.
    static bool pending(HttpHandle handle);
    static std::size_t pendingCount();

    // Runs the callbacks of the requests that have finished (see above). Requests whose owner
    // has been destroyed are cancelled here. A call from inside a callback does nothing.
    static void deliverCompletions();

    // Cancels everything and stops the worker thread (at exit); the next request starts it again.
    static void shutdown();
};

} // namespace engine
