#pragma once

#include <filesystem>
#include <string>

#include <sys/types.h>

// `openssl s_server` on 127.0.0.1 and a free port, with a self-signed certificate for
// 127.0.0.1 made for this server alone. Started as a child process, stopped with it.
class TestTlsServer {
  public:
    TestTlsServer();
    ~TestTlsServer();
    TestTlsServer(const TestTlsServer&) = delete;
    TestTlsServer& operator=(const TestTlsServer&) = delete;

    // False when the certificate or the server could not be made (no openssl on the machine).
    bool running() const { return m_port != 0; }
    int port() const { return m_port; }
    std::string url(const std::string& path) const;

  private:
    std::filesystem::path m_dir;
    pid_t m_pid = -1;
    int m_output = -1;
    int m_port = 0;
};
