#include "engine/net/Http.h"

#include <algorithm>
#include <map>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/HttpWorker.h"

namespace engine {
namespace {

constexpr double kDefaultConnectTimeoutSeconds = 10;
constexpr double kDefaultTimeoutSeconds = 30;

// A request as the main thread keeps it until it completes or is cancelled.
struct Pending {
    HttpCallback done;
    std::shared_ptr<ObjectAnchor> owner; // null: the request has no owner
    std::filesystem::path file;          // a download's destination
    bool atWorker = false;               // its transfer is the worker's, and its answer not yet taken

    bool ownerGone() const { return owner && !owner->object; }
};

struct Client {
    std::unique_ptr<HttpWorker> worker;
    std::map<std::uint64_t, Pending> pending; // by id, which is the order of the requests
    std::vector<HttpFinished> ready;          // taken from the worker or refused at once, not yet delivered
    std::uint64_t nextId = 1;
    bool delivering = false;

    HttpWorker& startedWorker(const CurlLibrary& curl) {
        if (!worker) worker = std::make_unique<HttpWorker>(curl);
        return *worker;
    }
};

Client& client() {
    static Client c;
    return c;
}

// libcurl, or null (reported in the log once) when it cannot be loaded: requests then fail as
// network errors.
const CurlLibrary* curlLibrary() {
    static const CurlLibrary* curl = [] {
        const CurlLibrary* loaded = CurlLibrary::get();
        if (!loaded) Log::warning("Http: " + CurlLibrary::loadError());
        return loaded;
    }();
    return curl;
}

bool isHttpUrl(const CurlLibrary& curl, const std::string& url) {
    CURLU* parsed = curl.curl_url();
    bool ok = false;
    if (parsed && curl.curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* scheme = nullptr;
        char* host = nullptr;
        if (curl.curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            curl.curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
            // curl hands the scheme back in lower case.
            std::string s = scheme;
            ok = (s == "http" || s == "https") && host[0] != '\0';
        }
        curl.curl_free(scheme);
        curl.curl_free(host);
    }
    curl.curl_url_cleanup(parsed);
    return ok;
}

// "Name: value", on one line: a line break would let a value smuggle in headers of its own.
bool isHeaderLine(const std::string& header) {
    std::size_t colon = header.find(':');
    return colon != std::string::npos && colon > 0 &&
           header.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

long milliseconds(double seconds, double fallback) {
    constexpr double kLongestSeconds = 24 * 60 * 60;
    if (!(seconds > 0)) seconds = fallback;
    seconds = std::min(seconds, kLongestSeconds);
    return std::max(1L, long(seconds * 1000.0 + 0.5));
}

HttpHandle submit(HttpRequest request, bool post, HttpForm form, std::filesystem::path file, bool toFile,
                  HttpCallback done) {
    Client& c = client();
    // An owner that is already gone: the request would be cancelled before it began.
    if (request.owner.anchor() && !request.owner) return {};

    std::uint64_t id = c.nextId++;
    Pending pending{std::move(done), request.owner.anchor(), {}, false};

    const CurlLibrary* curl = curlLibrary();
    HttpErrorKind refused = HttpErrorKind::None;
    if (!curl)
        refused = HttpErrorKind::Network;
    else if (!isHttpUrl(*curl, request.url))
        refused = HttpErrorKind::BadUrl;
    else if (!std::all_of(request.headers.begin(), request.headers.end(), isHeaderLine))
        refused = HttpErrorKind::BadRequest;
    else if (toFile && file.filename().empty())
        refused = HttpErrorKind::File;
    if (refused != HttpErrorKind::None) {
        c.ready.push_back({id, HttpResult{refused, 0, {}}, {}});
        c.pending.emplace(id, std::move(pending));
        return {id};
    }

    HttpJob job;
    job.id = id;
    job.url = std::move(request.url);
    job.headers = std::move(request.headers);
    job.post = post;
    job.form = std::move(form);
    job.connectTimeoutMs = milliseconds(request.connectTimeoutSeconds, kDefaultConnectTimeoutSeconds);
    job.timeoutMs = milliseconds(request.timeoutSeconds, kDefaultTimeoutSeconds);
    job.maxBytes = request.maxBytes;
    if (toFile) {
        // Beside the destination, so the final rename stays on one file system.
        std::string suffix = ".";
        suffix += std::to_string(id);
        suffix += ".part";
        job.tempFile = file;
        job.tempFile += suffix;
        pending.file = std::move(file);
    }
    pending.atWorker = true;
    c.pending.emplace(id, std::move(pending));
    c.startedWorker(*curl).submit(std::move(job));
    return {id};
}

void discard(const HttpFinished& finished) {
    std::error_code ec;
    if (!finished.tempFile.empty()) std::filesystem::remove(finished.tempFile, ec);
}

void cancelPending(Client& c, std::map<std::uint64_t, Pending>::iterator it) {
    if (it->second.atWorker && c.worker) c.worker->cancel(it->first);
    c.pending.erase(it);
}

} // namespace

const char* httpErrorKindName(HttpErrorKind kind) {
    switch (kind) {
    case HttpErrorKind::None:
        return "None";
    case HttpErrorKind::BadUrl:
        return "BadUrl";
    case HttpErrorKind::BadRequest:
        return "BadRequest";
    case HttpErrorKind::Connect:
        return "Connect";
    case HttpErrorKind::Timeout:
        return "Timeout";
    case HttpErrorKind::Tls:
        return "Tls";
    case HttpErrorKind::Redirect:
        return "Redirect";
    case HttpErrorKind::HttpStatus:
        return "HttpStatus";
    case HttpErrorKind::TooLarge:
        return "TooLarge";
    case HttpErrorKind::File:
        return "File";
    case HttpErrorKind::Network:
        return "Network";
    }
    return "Network";
}

HttpHandle Http::get(HttpRequest request, HttpCallback done) {
    return submit(std::move(request), false, {}, {}, false, std::move(done));
}

HttpHandle Http::download(HttpRequest request, std::filesystem::path file, HttpCallback done) {
    return submit(std::move(request), false, {}, std::move(file), true, std::move(done));
}

HttpHandle Http::postForm(HttpRequest request, HttpForm fields, HttpCallback done) {
    return submit(std::move(request), true, std::move(fields), {}, false, std::move(done));
}

void Http::cancel(HttpHandle handle) {
    Client& c = client();
    auto it = c.pending.find(handle.id);
    if (it != c.pending.end()) cancelPending(c, it);
}

void Http::cancelAll() {
    Client& c = client();
    while (!c.pending.empty())
        cancelPending(c, c.pending.begin());
    for (const HttpFinished& finished : std::exchange(c.ready, {}))
        discard(finished);
}

bool Http::pending(HttpHandle handle) {
    return client().pending.count(handle.id) > 0;
}

std::size_t Http::pendingCount() {
    return client().pending.size();
}

void Http::deliverCompletions() {
    Client& c = client();
    // A callback that calls back in here would run the rest of this batch out of order.
    if (c.delivering) return;

    for (auto it = c.pending.begin(); it != c.pending.end();) {
        auto next = std::next(it);
        if (it->second.ownerGone()) cancelPending(c, it);
        it = next;
    }

    std::vector<HttpFinished> batch = std::exchange(c.ready, {});
    if (c.worker) {
        if (Time::deterministic()) {
            std::vector<std::uint64_t> waiting;
            for (const auto& [id, pending] : c.pending)
                if (pending.atWorker) waiting.push_back(id);
            c.worker->waitFor(waiting);
        }
        for (HttpFinished& finished : c.worker->takeFinished()) {
            // Its answer is in hand: nothing more to wait for or to stop at the worker.
            auto it = c.pending.find(finished.id);
            if (it != c.pending.end()) it->second.atWorker = false;
            batch.push_back(std::move(finished));
        }
    }
    std::sort(batch.begin(), batch.end(),
              [](const HttpFinished& a, const HttpFinished& b) { return a.id < b.id; });

    struct Delivering {
        bool& flag;
        explicit Delivering(bool& f) : flag(f) { flag = true; }
        ~Delivering() { flag = false; }
    } delivering(c.delivering);
    std::size_t next = 0;
    try {
        while (next < batch.size()) {
            HttpFinished& finished = batch[next++];
            // Looked up at each step: an earlier callback may have cancelled this request or
            // destroyed its owner.
            auto it = c.pending.find(finished.id);
            if (it == c.pending.end() || it->second.ownerGone()) {
                discard(finished);
                if (it != c.pending.end()) c.pending.erase(it);
                continue;
            }
            Pending pending = std::move(it->second);
            c.pending.erase(it);
            if (!finished.tempFile.empty()) {
                std::error_code ec;
                std::filesystem::rename(finished.tempFile, pending.file, ec);
                if (ec) {
                    discard(finished);
                    finished.result = HttpResult{HttpErrorKind::File, finished.result.status, {}};
                }
            }
            if (pending.done) pending.done(std::move(finished.result));
        }
    } catch (...) {
        // The rest of the batch stays for the next delivery; lost results would leave their
        // requests pending for ever, and a deterministic run waiting on them.
        c.ready.insert(c.ready.begin(), std::make_move_iterator(batch.begin() + long(next)),
                       std::make_move_iterator(batch.end()));
        throw;
    }
}

void Http::shutdown() {
    cancelAll();
    client().worker.reset();
}

} // namespace engine
