/*
 * Runs the openssl program as a child process: once to write a key and a certificate into a fresh
 * temporary directory, then again as a server that stays up until the destructor stops it. The
 * constructor goes through these stages in order and returns at the first one that fails, which
 * leaves the port at 0 and running() false. The port is learned from the server's own output, read
 * through a pipe.
 */
#include "TestTlsServer.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Starts a program found on PATH with stdin and stderr on /dev/null and stdout on `out`
// (or /dev/null when out < 0).
pid_t spawn(const std::vector<std::string>& args, int out) {
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    // The entries point into the strings of args, which outlive this call; the null marks the end
    // of the list for posix_spawnp.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (out >= 0)
        posix_spawn_file_actions_adddup2(&actions, out, 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

bool runToSuccess(const std::vector<std::string>& args) {
    pid_t pid = spawn(args, -1);
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Reads s_server's output until it names the port it listens on ("ACCEPT 127.0.0.1:PORT").
int readAcceptedPort(int fd) {
    std::string output;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    const std::string marker = "ACCEPT 127.0.0.1:";
    while (std::chrono::steady_clock::now() < deadline) {
        std::size_t at = output.find(marker);
        if (at != std::string::npos && output.find('\n', at) != std::string::npos)
            return std::atoi(output.c_str() + at + marker.size());
        pollfd readable{fd, POLLIN, 0};
        if (poll(&readable, 1, 50) <= 0) continue;
        char buffer[256];
        ssize_t n = read(fd, buffer, sizeof buffer);
        // End of output means the server is gone, so the deadline need not be waited out.
        if (n <= 0) return 0;
        output.append(buffer, std::size_t(n));
    }
    return 0;
}

} // namespace

TestTlsServer::TestTlsServer() {
    std::string pattern = (std::filesystem::temp_directory_path() / "glidepath_tls_XXXXXX").string();
    // mkdtemp fills in the Xs in place. m_dir is set only after it succeeds, so the destructor has
    // nothing to remove otherwise.
    if (!mkdtemp(pattern.data())) return;
    m_dir = pattern;
    std::string key = (m_dir / "key.pem").string();
    std::string cert = (m_dir / "cert.pem").string();
    // An EC key is made in a moment, unlike an RSA one.
    if (!runToSuccess({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                       "-nodes", "-keyout", key, "-out", cert, "-days", "1", "-subj", "/CN=127.0.0.1",
                       "-addext", "subjectAltName=IP:127.0.0.1"}))
        return;

    int fds[2];
    // Both ends close when the child starts its program; only the copy that spawn puts on stdout
    // stays open there.
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    m_pid =
        spawn({"openssl", "s_server", "-accept", "127.0.0.1:0", "-cert", cert, "-key", key, "-www"}, fds[1]);
    // While this copy was open, the read end would never see end of file if the server exited
    // early.
    close(fds[1]);
    if (m_pid > 0) m_port = readAcceptedPort(fds[0]);
    // Left open while the server runs, so its later output never meets a closed pipe.
    m_output = fds[0];
}

TestTlsServer::~TestTlsServer() {
    // Waiting reaps the child and makes sure it has ended before its pipe and files go.
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    if (m_output >= 0) close(m_output);
    std::error_code ec;
    if (!m_dir.empty()) std::filesystem::remove_all(m_dir, ec);
}

std::string TestTlsServer::url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(m_port) + path;
}
