#pragma once

// Runs the real game binary from a test and reads its headless summary.

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

namespace {

struct RunResult {
    int status = -1;
    std::string out;
};

// i_Environment is put before the command ("VAR=value"); stdout is captured, and stderr with it
// when i_WithStderr, else dropped.
inline RunResult run(const std::string& i_Args, const std::string& i_Environment = "",
                     bool i_WithStderr = false) {
    std::string command = i_Environment + " " + std::string(GLIDEPATH_BINARY) + " " + i_Args +
                          (i_WithStderr ? " 2>&1" : " 2>/dev/null");
    RunResult r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer{};
    while (std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe))
        r.out.append(buffer.data(), n);
    int raw = pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

// The summary: the last line of the output, parsed; null without output, discarded when the line
// is not JSON.
inline nlohmann::json summaryOf(const std::string& i_Out) {
    auto end = i_Out.find_last_not_of('\n');
    if (end == std::string::npos) return nullptr;
    auto start = i_Out.rfind('\n', end);
    return nlohmann::json::parse(i_Out.substr(start == std::string::npos ? 0 : start + 1, end + 1), nullptr,
                                 false);
}
inline nlohmann::json summaryOf(const RunResult& i_Run) { return summaryOf(i_Run.out); }

} // namespace
