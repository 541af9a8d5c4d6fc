#pragma once

#include <functional>

namespace engine {

// A local stand-in for the Facebook SDK's app events: start-up and app activation. Every call is
// one line of <data>/analytics/Facebook.jsonl ("init", "activate"). It is ready at once, so the
// completion runs inside init(). Main thread only.
class FacebookService {
  public:
    static constexpr const char* kName = "Facebook";

    static FacebookService& instance();

    bool isInitialized() const { return m_initialized; }
    void init(const std::function<void()>& onInitComplete);
    void activateApp();

    // Back to a fresh SDK (tests).
    void reset() { m_initialized = false; }

  private:
    FacebookService() = default;

    bool m_initialized = false;
};

} // namespace engine
