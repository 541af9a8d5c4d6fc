/*
 * Runs HTTP transfers on one thread through a curl multi handle. Jobs and cancellations arrive in
 * queues guarded by a mutex, and a wakeup ends the thread's sleep so that it picks them up. The
 * loop starts and stops transfers, lets curl move data, and turns each one curl reports as done
 * into a result in a finished list, guarded by the same mutex, which the caller empties. The
 * running transfers belong to the worker thread alone, so they need no lock.
 */
#include "engine/net/HttpWorker.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "engine/core/Application.h"

namespace engine {
namespace {

constexpr const char* kSchemes = "http,https";

bool isSuccess(long status) {
    return status >= 200 && status < 300;
}

HttpErrorKind kindOf(CURLcode code) {
    switch (code) {
    case CURLE_URL_MALFORMAT:
        return HttpErrorKind::BadUrl;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
        return HttpErrorKind::Connect;
    case CURLE_OPERATION_TIMEDOUT:
        return HttpErrorKind::Timeout;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_USE_SSL_FAILED:
        return HttpErrorKind::Tls;
    // The first address was checked to be http or https, so a refused scheme came from a redirect.
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_TOO_MANY_REDIRECTS:
        return HttpErrorKind::Redirect;
    case CURLE_FILESIZE_EXCEEDED:
        return HttpErrorKind::TooLarge;
    default:
        return HttpErrorKind::Network;
    }
}

// Joins the fields in order: {"a", "b c"} and {"d", ""} give "a=b%20c&d=". Each pair adds at least
// its '=', so the body is empty only before the first pair, even when a key is empty.
std::string encodeForm(const CurlLibrary& curl, CURL* easy, const HttpForm& form) {
    auto escape = [&curl, easy](const std::string& text) {
        // For a length of 0 curl measures the text itself, which is right for an empty string
        // because data() ends in a null.
        char* escaped = curl.curl_easy_escape(easy, text.data(), int(text.size()));
        std::string out = escaped ? escaped : "";
        curl.curl_free(escaped);
        return out;
    };
    std::string body;
    for (const auto& [key, value] : form) {
        if (!body.empty()) body += '&';
        body += escape(key) + '=' + escape(value);
    }
    return body;
}

} // namespace

// Owns one transfer's curl handle, header list and open file. curl keeps a pointer to this object
// for onBody, so it must stay at one address. The easy handle must leave the multi handle before
// destruction, which stop() and finish() see to. The destructor closes the file but does not
// delete it, because a successful download still needs it.
struct HttpWorker::Transfer {
    const CurlLibrary* curl = nullptr;
    std::uint64_t id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::FILE* file = nullptr;
    std::filesystem::path tempFile;
    std::string body;
    std::size_t received = 0;
    std::size_t maxBytes = 0;
    HttpErrorKind failure = HttpErrorKind::None; // set by the body callback when it stops the transfer

    // Returns whether the file was written and closed cleanly.
    bool closeFile() {
        if (!file) return true;
        // fclose writes out what is still buffered, so a full disk may only show here. Clearing
        // the pointer makes a second call harmless.
        bool closed = std::fclose(file) == 0;
        file = nullptr;
        return closed;
    }
    void removeTempFile() {
        if (tempFile.empty()) return;
        std::error_code ec;
        std::filesystem::remove(tempFile, ec);
    }
    ~Transfer() {
        // curl uses the header list without copying it, so the handle goes first.
        if (easy) curl->curl_easy_cleanup(easy);
        curl->curl_slist_free_all(headers);
        closeFile();
    }

    // curl calls this for each piece of a body, from inside curl_multi_perform. Returning less
    // than the length makes curl abort with a general write error, so the real reason is stored in
    // failure first.
    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
        Transfer& t = *static_cast<Transfer*>(user);
        std::size_t length = size * count;
        long status = 0;
        t.curl->curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        // The body of a redirect that is being followed, or of a final one that fails below.
        if (status >= 300 && status < 400) return length;
        // An error page is neither kept nor read to its end.
        if (!isSuccess(status)) {
            t.failure = HttpErrorKind::HttpStatus;
            return 0;
        }
        // The subtraction cannot wrap, because received never passes maxBytes. With a cap of 100
        // and 90 received, a piece of 10 fits and one of 11 is refused.
        if (length > t.maxBytes - t.received) {
            t.failure = HttpErrorKind::TooLarge;
            return 0;
        }
        t.received += length;
        if (t.file) {
            if (std::fwrite(data, 1, length, t.file) != length) {
                t.failure = HttpErrorKind::File;
                return 0;
            }
        } else {
            t.body.append(data, length);
        }
        return length;
    }
};

// The multi handle must exist before the thread starts, since run() uses it at once.
HttpWorker::HttpWorker(const CurlLibrary& curl) : m_curl(curl) {
    m_multi = m_curl.curl_multi_init();
    m_thread = std::thread([this] { run(); });
}

HttpWorker::~HttpWorker() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    // Cuts the sleep in run() short so that it sees m_stopping. The multi handle may only go after
    // the join, and from then on m_finished needs no lock.
    m_curl.curl_multi_wakeup(m_multi);
    m_thread.join();
    m_curl.curl_multi_cleanup(m_multi);
    // Downloads that finished but were never delivered.
    for (HttpFinished& finished : m_finished) {
        std::error_code ec;
        if (!finished.tempFile.empty()) std::filesystem::remove(finished.tempFile, ec);
    }
}

void HttpWorker::submit(HttpJob job) {
    {
        std::lock_guard lock(m_mutex);
        m_incoming.push_back(std::move(job));
    }
    // A wakeup sent while the worker is not sleeping makes its next poll return at once, so the
    // job is not left waiting.
    m_curl.curl_multi_wakeup(m_multi);
}

// Only asks: the worker stops the transfer on its next pass. If the transfer has already finished,
// its result stays in the finished list and the caller has to discard it.
void HttpWorker::cancel(std::uint64_t id) {
    {
        std::lock_guard lock(m_mutex);
        m_cancels.push_back(id);
    }
    m_curl.curl_multi_wakeup(m_multi);
}

std::vector<HttpFinished> HttpWorker::takeFinished() {
    std::lock_guard lock(m_mutex);
    return std::exchange(m_finished, {});
}

// Blocks until all the ids are in the finished list together; an empty list returns at once. An id
// that was cancelled, or whose result was already taken, would never end the wait, so the caller
// must leave those out.
void HttpWorker::waitFor(const std::vector<std::uint64_t>& ids) {
    std::unique_lock lock(m_mutex);
    m_finishedChanged.wait(lock, [&] {
        return std::all_of(ids.begin(), ids.end(), [&](std::uint64_t id) {
            return std::any_of(m_finished.begin(), m_finished.end(),
                               [id](const HttpFinished& f) { return f.id == id; });
        });
    });
}

void HttpWorker::report(HttpFinished finished) {
    {
        std::lock_guard lock(m_mutex);
        m_finished.push_back(std::move(finished));
    }
    m_finishedChanged.notify_all();
}

void HttpWorker::run() {
    for (;;) {
        std::vector<HttpJob> jobs;
        std::vector<std::uint64_t> cancels;
        {
            std::lock_guard lock(m_mutex);
            // Jobs still queued at this point are dropped without a report; they have no temporary
            // file yet.
            if (m_stopping) break;
            // Swapping keeps the lock short, so the caller is not held up while curl works.
            jobs.swap(m_incoming);
            cancels.swap(m_cancels);
        }
        // Jobs start before cancellations are handled, so a request made and cancelled between two
        // passes is found and stopped. The other way round, its cancellation would match nothing
        // and the transfer would run on.
        for (HttpJob& job : jobs)
            start(std::move(job));
        for (std::uint64_t id : cancels) {
            auto it = std::find_if(m_transfers.begin(), m_transfers.end(),
                                   [id](const auto& t) { return t->id == id; });
            if (it == m_transfers.end()) continue;
            stop(**it);
            m_transfers.erase(it);
        }

        int running = 0;
        m_curl.curl_multi_perform(m_multi, &running);
        int left = 0;
        while (CURLMsg* message = m_curl.curl_multi_info_read(m_multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            // The message dies with its handle, so it is read before the transfer is finished.
            CURL* easy = message->easy_handle;
            CURLcode code = message->data.result;
            auto it = std::find_if(m_transfers.begin(), m_transfers.end(),
                                   [easy](const auto& t) { return t->easy == easy; });
            if (it == m_transfers.end()) continue;
            finish(**it, code);
            m_transfers.erase(it);
        }
        // Sleeps until a socket is ready, one of curl's timers is due, or wakeup() is called.
        m_curl.curl_multi_poll(m_multi, nullptr, 0, 1000, nullptr);
    }
    for (auto& transfer : m_transfers)
        stop(*transfer);
    m_transfers.clear();
}

// Failures here go through report() like any other result, so the request still completes and
// waitFor() does not hang on it.
void HttpWorker::start(HttpJob job) {
    auto t = std::make_unique<Transfer>();
    t->curl = &m_curl;
    t->id = job.id;
    t->maxBytes = job.maxBytes;
    t->tempFile = std::move(job.tempFile);
    auto fail = [&](HttpErrorKind kind) { report({job.id, HttpResult{kind, 0, {}}, {}}); };

    if (!t->tempFile.empty()) {
        t->file = std::fopen(t->tempFile.c_str(), "wb");
        if (!t->file) return fail(HttpErrorKind::File);
    }
    t->easy = m_curl.curl_easy_init();
    if (!t->easy) {
        t->closeFile();
        t->removeTempFile();
        return fail(HttpErrorKind::Network);
    }
    for (const std::string& header : job.headers)
        t->headers = m_curl.curl_slist_append(t->headers, header.c_str());
    // Without it curl holds larger posts back for a second, waiting for a "100 Continue".
    if (job.post) t->headers = m_curl.curl_slist_append(t->headers, "Expect:");

    static const std::string userAgent =
        std::string(Application::productName()) + "/" + Application::version();
    CURL* e = t->easy;
    // curl copies string options such as this one, so the job may end with this call.
    m_curl.curl_easy_setopt(e, CURLOPT_URL, job.url.c_str());
    m_curl.curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, kSchemes);
    m_curl.curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, kSchemes);
    m_curl.curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    m_curl.curl_easy_setopt(e, CURLOPT_MAXREDIRS, Http::kMaxRedirects);
    // Verification is never switched off: an unverified peer could read the bearer token.
    m_curl.curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    m_curl.curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    m_curl.curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, job.connectTimeoutMs);
    // curl takes 0 as no limit at all, which would leave waitFor() without a bound; the submitting
    // code passes at least 1.
    m_curl.curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, job.timeoutMs);
    // Refuses at once an answer whose announced length is too large; onBody counts the rest.
    m_curl.curl_easy_setopt(
        e, CURLOPT_MAXFILESIZE_LARGE,
        curl_off_t(std::min<std::size_t>(job.maxBytes, std::numeric_limits<curl_off_t>::max())));
    // Signals are process-wide and this is not the main thread.
    m_curl.curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    m_curl.curl_easy_setopt(e, CURLOPT_USERAGENT, userAgent.c_str());
    m_curl.curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    m_curl.curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
    m_curl.curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    // This option makes curl copy the body, which is needed because the encoded string is a
    // temporary.
    if (job.post) m_curl.curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, encodeForm(m_curl, e, job.form).c_str());

    m_curl.curl_multi_add_handle(m_multi, e);
    // Moving the pointer leaves the Transfer where it is, so the address given to curl stays
    // valid.
    m_transfers.push_back(std::move(t));
}

// Reports nothing, so a stopped request never reaches the finished list.
void HttpWorker::stop(Transfer& transfer) {
    m_curl.curl_multi_remove_handle(m_multi, transfer.easy);
    transfer.closeFile();
    transfer.removeTempFile();
}

void HttpWorker::finish(Transfer& t, CURLcode code) {
    m_curl.curl_multi_remove_handle(m_multi, t.easy);
    long status = 0;
    m_curl.curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    bool fileWritten = t.closeFile();

    HttpErrorKind kind = HttpErrorKind::None;
    // The stored failure comes first because curl's code hides it: for a 404 with a page, onBody
    // stops the transfer and kindOf() would call the write error Network. A 404 without a body
    // gets its kind from the status test below.
    if (t.failure != HttpErrorKind::None)
        kind = t.failure;
    else if (code != CURLE_OK)
        kind = kindOf(code);
    else if (!isSuccess(status))
        kind = HttpErrorKind::HttpStatus;
    else if (!fileWritten)
        kind = HttpErrorKind::File;

    HttpFinished finished{t.id, HttpResult{kind, status, {}}, {}};
    if (kind == HttpErrorKind::None) {
        finished.result.body = std::move(t.body);
        // The temporary file now belongs to whoever takes the result, who must move or remove it.
        finished.tempFile = t.tempFile;
    } else {
        t.removeTempFile();
    }
    report(std::move(finished));
}

} // namespace engine
