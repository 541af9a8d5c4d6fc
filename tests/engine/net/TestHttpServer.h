#pragma once

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A small HTTP/1.1 server on 127.0.0.1 and a port of the system's choosing, one thread per
// connection, one request per connection. It records what it receives and answers each path
// as scripted (unknown paths get 404).
class TestHttpServer {
  public:
    struct Reply {
        int status = 200;
        std::string body;
        std::vector<std::string> headers; // extra lines, "Location: /next"
        int delayMs = 0;                  // before the status line
        bool stall = false;               // read the request, never answer
        int trickleMs = 0;                // > 0: one body byte every trickleMs
        bool lengthKnown = true;          // false: no Content-Length, the body ends with the connection

        static Reply answer(int status, std::string body = "");
        static Reply redirect(const std::string& location);
        static Reply stalled();
        Reply after(int ms) const;
        Reply trickling(int ms) const;
        Reply withLength(bool known) const;
    };
    struct Request {
        std::string method;
        std::string target;
        std::map<std::string, std::string> headers; // names in lower case
        std::string body;
    };

    TestHttpServer();
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    int port() const { return m_port; }
    std::string url(const std::string& path) const;
    void on(const std::string& path, Reply reply);

    std::vector<Request> requests() const;
    // Wait, for a few seconds at most, until this many requests arrived or this many clients
    // hung up before their answer was complete.
    bool waitForRequests(std::size_t count);
    bool waitForHangUps(std::size_t count);

  private:
    void acceptLoop();
    void serve(int fd);
    bool readRequest(int fd, Request& request);
    // Sleeps, returning false early when the client hangs up or the server stops.
    bool pause(int fd, int ms);
    void answer(int fd, const Reply& reply);
    void noteHangUp();

    int m_listenFd = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping = false;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<std::string, Reply> m_replies;
    std::vector<Request> m_requests;
    std::size_t m_hangUps = 0;
    std::vector<std::thread> m_connections; // acceptLoop's own until it ends
    std::thread m_acceptThread;
};

// A port on 127.0.0.1 where nothing listens.
int closedPort();

// Decodes an application/x-www-form-urlencoded body into its fields, in order.
std::vector<std::pair<std::string, std::string>> decodeForm(const std::string& body);
