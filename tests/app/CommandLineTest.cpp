/*
 * Feeds word lists straight to parseCommandLine and checks the resulting CommandLine fields,
 * without starting the game. Accepted lines cover the run options, the two self-playing modes and
 * the verbs that carry words of their own. Rejected lines must throw UsageError rather than yield
 * a half-filled result.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

using glidepath::CommandLine;
using glidepath::parseCommandLine;
using glidepath::UsageError;

namespace {

TEST(CommandLineTest, ReadsTheRunOptions) {
    CommandLine cl = parseCommandLine({"--headless", "--frames", "300", "--seed", "9", "--data-dir", "/tmp/d",
                                       "--input", "F.json", "--development", "--size", "720x1280",
                                       "--services", "S.json"});
    EXPECT_TRUE(cl.headless);
    EXPECT_EQ(cl.frames, 300u);
    EXPECT_EQ(cl.seed, 9u);
    EXPECT_EQ(cl.dataDir, "/tmp/d");
    EXPECT_EQ(cl.inputFile, "F.json");
    EXPECT_EQ(cl.servicesFile, "S.json");
    EXPECT_TRUE(cl.development);
    // One word, "720x1280", fills two fields: 720 before the x becomes the width and 1280 after it
    // the height.
    EXPECT_EQ(cl.width, 720);
    EXPECT_EQ(cl.height, 1280);
}

TEST(CommandLineTest, ReadsTheAutopilotAndTheLevelLimit) {
    CommandLine cl = parseCommandLine({"--headless", "--autopilot", "--stop-after-levels", "3", "--seconds", "600"});
    EXPECT_TRUE(cl.autopilot);
    EXPECT_EQ(cl.stopAfterLevels, 3);
    EXPECT_FALSE(cl.monkey);
    CommandLine monkey = parseCommandLine({"--headless", "--monkey", "--stop-after-levels", "2", "--seed", "9"});
    EXPECT_TRUE(monkey.monkey);
    EXPECT_FALSE(monkey.autopilot);
    CommandLine plain = parseCommandLine({"--headless", "--frames", "10"});
    EXPECT_FALSE(plain.autopilot);
    EXPECT_FALSE(plain.monkey);
    // Without the option the limit reads as false, which tells "no limit" apart from a given
    // count.
    EXPECT_FALSE(plain.stopAfterLevels);
}

TEST(CommandLineTest, VerbsKeepTheirOwnWords) {
    CommandLine prefs = parseCommandLine({"prefs", "set", "Coin", "5", "--type", "int", "--data-dir", "/d"});
    EXPECT_EQ(prefs.verb, CommandLine::Verb::Prefs);
    // The verb's own --type int stays among its words in order, while --data-dir and its value are
    // taken out into dataDir.
    EXPECT_EQ(prefs.verbArgs, (std::vector<std::string>{"set", "Coin", "5", "--type", "int"}));
    EXPECT_EQ(prefs.dataDir, "/d");
    CommandLine levels = parseCommandLine({"levels", "check", "my/levels"});
    EXPECT_EQ(levels.verb, CommandLine::Verb::LevelsCheck);
    EXPECT_EQ(levels.verbArgs, (std::vector<std::string>{"my/levels"}));
}

// The cases mix several kinds of mistake: a missing value, a value that is not a number, one out
// of range (--stop-after-levels 0), an unknown option, a verb without its subcommand, and options
// that exclude each other. "10x10" is well formed as a size and must still be refused.
TEST(CommandLineTest, BadArgumentsAreUsageErrors) {
    const std::vector<std::vector<std::string>> cases = {
        {"--frames"},       {"--frames", "ten"},         {"--frames", "5", "--seconds", "2"},
        {"--size", "big"},  {"--size", "10x10"},         {"--whatever"},
        {"--seconds", "-1"}, {"--demo", "nope"},         {"levels"},
        {"--seed", "-3"},   {"--input", "a", "--replay", "b"}, {"--services"},
        {"--stop-after-levels"}, {"--stop-after-levels", "0"}, {"--stop-after-levels", "two"},
        {"--autopilot", "--input", "a"}, {"--autopilot", "--replay", "b"},
        {"--monkey", "--autopilot"}, {"--monkey", "--input", "a"}, {"--monkey", "--replay", "b"},
    };
    // args[0] needs every case to hold at least one word; an empty list added here would read past
    // its end.
    for (const auto& args : cases) EXPECT_THROW(parseCommandLine(args), UsageError) << args[0];
}

} // namespace
