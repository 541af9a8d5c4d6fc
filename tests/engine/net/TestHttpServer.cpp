#include "TestHttpServer.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <stdexcept>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr auto kWaitLimit = std::chrono::seconds(10);
// The longest a poll blocks before its loop looks at m_stopping again. It also rounds pauses up: a
// 50 ms pause takes about three slices, so roughly 60 ms.
constexpr int kSliceMs = 20;

// Port 0 asks the kernel for any free port, which boundPort then reads back; tests running side by
// side cannot collide on a fixed number.
sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(std::uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

int boundPort(int fd) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

// send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a write to a closed
// connection into an error; otherwise SIGPIPE would end the whole test program.
bool sendAll(int fd, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += std::size_t(n);
    }
    return true;
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::string trim(const std::string& text) {
    std::size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos) return "";
    return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

// Undoes form encoding: "b%3Dc+d" becomes "b=c d". A percent sign with fewer than two characters
// after it is kept as it is.
std::string percentDecode(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size()) {
            out += char(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

TestHttpServer::Reply TestHttpServer::Reply::answer(int status, std::string body) {
    Reply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
}

TestHttpServer::Reply TestHttpServer::Reply::redirect(const std::string& location) {
    Reply reply = answer(302);
    reply.headers.push_back("Location: " + location);
    return reply;
}

TestHttpServer::Reply TestHttpServer::Reply::stalled() {
    Reply reply;
    reply.stall = true;
    return reply;
}

// Works on a copy, as do the two methods below, so modifiers can be chained onto a factory call
// and a reply already in use stays unchanged.
TestHttpServer::Reply TestHttpServer::Reply::after(int ms) const {
    Reply reply = *this;
    reply.delayMs = ms;
    return reply;
}

TestHttpServer::Reply TestHttpServer::Reply::trickling(int ms) const {
    Reply reply = *this;
    reply.trickleMs = ms;
    return reply;
}

TestHttpServer::Reply TestHttpServer::Reply::withLength(bool known) const {
    Reply reply = *this;
    reply.lengthKnown = known;
    return reply;
}

TestHttpServer::TestHttpServer() {
    m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = loopback(0);
    if (m_listenFd < 0 || ::bind(m_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listenFd, 16) != 0)
        throw std::runtime_error("the test server could not listen on 127.0.0.1");
    m_port = boundPort(m_listenFd);
    // Started last, because the loop uses the listening socket at once and url() needs the port as
    // soon as the constructor returns.
    m_acceptThread = std::thread([this] { acceptLoop(); });
}

// The accept thread joins the connection threads before it ends, so after this join nothing uses
// the socket or the members any more. Closing the socket earlier would pull it from under a
// running poll.
TestHttpServer::~TestHttpServer() {
    m_stopping = true;
    m_acceptThread.join();
    ::close(m_listenFd);
}

std::string TestHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

// May be called while the server runs; a second reply for the same path replaces the first. The
// path is matched against the whole request target, a query included.
void TestHttpServer::on(const std::string& path, Reply reply) {
    std::lock_guard lock(m_mutex);
    m_replies[path] = std::move(reply);
}

std::vector<TestHttpServer::Request> TestHttpServer::requests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
}

// Counts from the start of the server, not from the previous call. A request counts once it has
// been read completely, which is before its answer goes out. Returns false when the limit passes
// first.
bool TestHttpServer::waitForRequests(std::size_t count) {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, kWaitLimit, [&] { return m_requests.size() >= count; });
}

bool TestHttpServer::waitForHangUps(std::size_t count) {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, kWaitLimit, [&] { return m_hangUps >= count; });
}

// Once the server is stopping, a closed connection says nothing about the client, so it is not
// counted.
void TestHttpServer::noteHangUp() {
    if (m_stopping) return;
    {
        std::lock_guard lock(m_mutex);
        ++m_hangUps;
    }
    m_changed.notify_all();
}

void TestHttpServer::acceptLoop() {
    while (!m_stopping) {
        pollfd listening{m_listenFd, POLLIN, 0};
        if (::poll(&listening, 1, kSliceMs) <= 0) continue;
        int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) m_connections.emplace_back([this, fd] { serve(fd); });
    }
    // Finished threads stay in the list until the end. Only this thread touches the list, so it
    // needs no lock.
    for (std::thread& connection : m_connections)
        connection.join();
}

void TestHttpServer::serve(int fd) {
    Request request;
    if (readRequest(fd, request)) {
        Reply reply;
        {
            // The reply is copied under the lock and played after its release; a delayed or
            // stalled answer would otherwise block every other connection and the waiting tests.
            std::lock_guard lock(m_mutex);
            auto it = m_replies.find(request.target);
            reply = it != m_replies.end() ? it->second : Reply::answer(404, "no such page");
            m_requests.push_back(request);
        }
        m_changed.notify_all();
        answer(fd, reply);
    }
    ::close(fd);
}

// Reads up to the blank line that ends the head, then as many body bytes as Content-Length
// announces, or none without it. Returns false if the client leaves early or the server stops, and
// the request is then not recorded.
bool TestHttpServer::readRequest(int fd, Request& request) {
    std::string data;
    std::size_t headEnd;
    while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
        pollfd readable{fd, POLLIN, 0};
        if (m_stopping) return false;
        if (::poll(&readable, 1, kSliceMs) <= 0) continue;
        char buffer[4096];
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return false;
        data.append(buffer, std::size_t(n));
    }

    std::string head = data.substr(0, headEnd);
    std::size_t lineEnd = head.find("\r\n");
    std::string requestLine = head.substr(0, lineEnd);
    std::size_t space1 = requestLine.find(' ');
    std::size_t space2 = requestLine.find(' ', space1 + 1);
    request.method = requestLine.substr(0, space1);
    request.target = requestLine.substr(space1 + 1, space2 - space1 - 1);
    // lineEnd is the position of the line break before the next header. For "GET /
    // HTTP/1.1\r\nHost: a" it starts at 14, the header begins at 16, and no further break ends the
    // loop.
    while (lineEnd != std::string::npos) {
        std::size_t next = head.find("\r\n", lineEnd + 2);
        std::string line =
            head.substr(lineEnd + 2, next == std::string::npos ? std::string::npos : next - lineEnd - 2);
        std::size_t colon = line.find(':');
        if (colon != std::string::npos)
            request.headers[lower(line.substr(0, colon))] = trim(line.substr(colon + 1));
        lineEnd = next;
    }

    // A client that sends this header holds its body back until told to go on, so without the
    // interim answer the body would arrive late or not at all.
    if (request.headers.count("expect") && lower(request.headers["expect"]) == "100-continue")
        sendAll(fd, "HTTP/1.1 100 Continue\r\n\r\n");
    std::size_t length =
        request.headers.count("content-length") ? std::stoul(request.headers["content-length"]) : 0;
    // The last read of the head may already have brought in part of the body, so counting starts
    // with those bytes.
    request.body = data.substr(headEnd + 4);
    while (request.body.size() < length) {
        pollfd readable{fd, POLLIN, 0};
        if (m_stopping) return false;
        if (::poll(&readable, 1, kSliceMs) <= 0) continue;
        char buffer[4096];
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return false;
        request.body.append(buffer, std::size_t(n));
    }
    return true;
}

// Waits while watching for the client to hang up, and returns false if it does or the server
// stops. A time of 0 returns true at once; a negative one has no end of its own. Bytes that arrive
// meanwhile are read and dropped, because a closed connection shows only as a read of 0 or less.
bool TestHttpServer::pause(int fd, int ms) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (ms < 0 || std::chrono::steady_clock::now() < deadline) {
        if (m_stopping) return false;
        pollfd readable{fd, POLLIN, 0};
        if (::poll(&readable, 1, kSliceMs) <= 0) continue;
        char buffer[256];
        if (::recv(fd, buffer, sizeof buffer, 0) <= 0) {
            noteHangUp();
            return false;
        }
    }
    return true;
}

void TestHttpServer::answer(int fd, const Reply& reply) {
    if (!pause(fd, reply.delayMs)) return;
    if (reply.stall) {
        pause(fd, -1);
        return;
    }
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " Scripted\r\n";
    for (const std::string& header : reply.headers)
        head += header + "\r\n";
    // Without a length the client can tell the end of the body only by the connection closing,
    // which serve does once this returns.
    if (reply.lengthKnown) head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    if (!sendAll(fd, head)) return noteHangUp();
    if (reply.trickleMs <= 0) {
        if (!sendAll(fd, reply.body)) noteHangUp();
        return;
    }
    for (char byte : reply.body) {
        if (!pause(fd, reply.trickleMs)) return;
        if (!sendAll(fd, std::string(1, byte))) return noteHangUp();
    }
}

// The port was free a moment ago and nothing listens on it after the close, so a connection to it
// is refused.
int closedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = loopback(0);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    int port = boundPort(fd);
    ::close(fd);
    return port;
}

// Splits at & and = before decoding, so encoded ones stay inside their field: "a=1%262&b" gives
// ("a", "1&2") and ("b", ""). Order and repeated names are kept, and an empty body gives no
// fields.
std::vector<std::pair<std::string, std::string>> decodeForm(const std::string& body) {
    std::vector<std::pair<std::string, std::string>> fields;
    std::size_t start = 0;
    while (start <= body.size() && !body.empty()) {
        std::size_t end = body.find('&', start);
        std::string field = body.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::size_t equals = field.find('=');
        fields.emplace_back(percentDecode(field.substr(0, equals)),
                            equals == std::string::npos ? "" : percentDecode(field.substr(equals + 1)));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return fields;
}
