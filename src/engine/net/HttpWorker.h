#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/CurlLibrary.h"
#include "engine/net/Http.h"

namespace engine {

// One transfer as the worker sees it: plain data, no callback and no owner, so nothing of the
// game is ever touched or destroyed off the main thread.
struct HttpJob {
    std::uint64_t id = 0;
    std::string url;
    std::vector<std::string> headers;
    bool post = false;
    HttpForm form;
    long connectTimeoutMs = 0;
    long timeoutMs = 0;
    std::size_t maxBytes = 0;
    std::filesystem::path tempFile; // empty: the body goes to memory
};

struct HttpFinished {
    std::uint64_t id = 0;
    HttpResult result;
    // A successful download still under its temporary name, for the main thread to rename.
    std::filesystem::path tempFile;
};

// Runs transfers on one thread over a curl multi handle.
class HttpWorker {
  public:
    explicit HttpWorker(const CurlLibrary& curl);
    ~HttpWorker();
    HttpWorker(const HttpWorker&) = delete;
    HttpWorker& operator=(const HttpWorker&) = delete;

    void submit(HttpJob job);
    // The job's transfer is stopped and reports nothing (unless it already has).
    void cancel(std::uint64_t id);
    std::vector<HttpFinished> takeFinished();
    // Blocks until every one of these jobs has finished.
    void waitFor(const std::vector<std::uint64_t>& ids);

  private:
    struct Transfer;

    void run();
    void start(HttpJob job);
    void stop(Transfer& transfer);
    void finish(Transfer& transfer, CURLcode code);
    void report(HttpFinished finished);

    std::mutex m_mutex;
    std::condition_variable m_finishedChanged;
    std::vector<HttpJob> m_incoming;
    std::vector<std::uint64_t> m_cancels;
    std::vector<HttpFinished> m_finished;
    bool m_stopping = false;

    const CurlLibrary& m_curl;
    CURLM* m_multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> m_transfers; // the worker thread's own
    std::thread m_thread;
};

} // namespace engine
