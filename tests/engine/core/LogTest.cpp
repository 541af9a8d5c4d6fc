/*
 * Checks what reaches a log hook, and with which type and stack trace, when logging is on and when
 * it is off. The fixture installs a hook that stores each message in seen, and the tests compare
 * that list with the calls they made.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"

using namespace engine;

namespace {

struct Captured {
    std::string text, trace;
    LogType type;
};

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setQuiet(true);
        Log::setEnabled(true);
        Log::setHook([this](std::string_view text, std::string_view trace, LogType type) {
            // The views are copied into strings, because the tests read them after the hook has
            // returned.
            seen.push_back({std::string(text), std::string(trace), type});
        });
    }
    void TearDown() override {
        // The hook holds a pointer to this fixture, so it must be gone before the fixture is
        // destroyed. The log settings are static and would otherwise carry over to later tests.
        Log::setHook(nullptr);
        Log::setEnabled(true);
        Log::setQuiet(false);
    }
    std::vector<Captured> seen;
};

TEST_F(LogTest, HookReceivesTextTypeAndAStackForErrors) {
    Log::info("hello");
    Log::error("broken");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].text, "hello");
    EXPECT_EQ(seen[0].type, LogType::Log);
    EXPECT_TRUE(seen[0].trace.empty());
    EXPECT_EQ(seen[1].type, LogType::Error);
    EXPECT_FALSE(seen[1].trace.empty()) << "an error says where it came from";
}

TEST_F(LogTest, SwitchedOffKeepsOnlyWarningsErrorsAndPlatformNoticesForTheHook) {
    Log::setEnabled(false);
    Log::info("chatter");
    Log::warning("a warning");
    Log::error("an error");
    Log::notice(LogType::Warning, "store recovered");
    // Four calls were made and only chatter is missing; the rest arrive in call order.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].text, "a warning");
    EXPECT_EQ(seen[1].text, "an error");
    EXPECT_FALSE(seen[1].trace.empty());
    EXPECT_EQ(seen[2].text, "store recovered");
}

} // namespace
