/*
 * Runs the prefs command in process and compares its exit status, output and error text with
 * tables of expected steps. The steps of one table share a data directory, so each sees what the
 * earlier ones stored. A last test opens the same file through the key-value store, to show that
 * the command and the game read each other's values without loss.
 */
#include "engine/prefs/PrefsCommand.h"

#include "engine/prefs/KeyValueStore.h"

#include "PrefsTestSupport.h"

#include <sstream>

namespace {

// One command line and its expected result: status and out must match exactly, while err need only
// contain the given text.
struct Step {
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string errContains; // "" means err must stay empty
};

// Looked for as a substring of err, so the command may print more around it.
const char* const kUsage = "usage: glidepath prefs list | get KEY | set KEY VALUE";

class PrefsCommandTest : public PrefsTest {
  protected:
    // Expectations here do not stop the loop: after a mismatch the later steps still run, and the
    // trace names the command line that failed.
    void run(const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            std::string line;
            for (const std::string& arg : step.args)
                line += arg + " ";
            SCOPED_TRACE("prefs " + line);
            std::ostringstream out;
            std::ostringstream err;
            EXPECT_EQ(engine::runPrefsCommand(step.args, dataDir(), out, err), step.status);
            EXPECT_EQ(out.str(), step.out);
            if (step.errContains.empty())
                EXPECT_EQ(err.str(), "");
            else
                EXPECT_NE(err.str().find(step.errContains), std::string::npos) << err.str();
        }
    }

    // The fixture creates only root(), so the first command of a test meets a data directory that
    // does not exist yet.
    std::filesystem::path dataDir() const { return root() / "data"; }
};

TEST_F(PrefsCommandTest, SessionOfVerbs) {
    run({
        {{"list"}, 0, "", ""},
        {{"set", "PlayerName", "Ace Pilot"}, 0, "", ""},
        {{"set", "CoinsAmount", "250", "--type", "int"}, 0, "", ""},
        {{"set", "--type", "float", "Volume", "0.1"}, 0, "", ""},
        {{"set", "Negative", "-7", "--type", "int"}, 0, "", ""},
        {{"get", "CoinsAmount"}, 0, "250\n", ""},
        {{"get", "Volume"}, 0, "0.100000001\n", ""},
        {{"get", "PlayerName"}, 0, "Ace Pilot\n", ""},
        {{"list"},
         0,
         "CoinsAmount\tint\t250\nNegative\tint\t-7\nPlayerName\tstring\tAce "
         "Pilot\nVolume\tfloat\t0.100000001\n",
         ""},
        {{"set", "CoinsAmount", "300", "--type", "string"}, 0, "", ""}, // retyping a key is allowed
        {{"get", "CoinsAmount"}, 0, "300\n", ""},
        {{"delete", "Negative"}, 0, "", ""},
        {{"get", "Negative"}, 1, "", "no key 'Negative'"},
        {{"delete", "Negative"}, 1, "", "no key 'Negative'"},
        {{"clear"}, 0, "", ""},
        {{"list"}, 0, "", ""},
    });
    EXPECT_TRUE(notices().empty());
}

// The closing list must print nothing, which shows that no rejected set left a value under k.
// 99999999999 is all digits but too large for a 32-bit int, and 12abc must fail although it starts
// with a number.
TEST_F(PrefsCommandTest, BadArgumentsAndValuesExitTwoAndChangeNothing) {
    run({
        {{}, 2, "", kUsage},
        {{"frobnicate"}, 2, "", kUsage},
        {{"list", "extra"}, 2, "", kUsage},
        {{"get"}, 2, "", kUsage},
        {{"get", "a", "b"}, 2, "", kUsage},
        {{"set", "OnlyKey"}, 2, "", kUsage},
        {{"set", "k", "v", "extra"}, 2, "", kUsage},
        {{"set", "k", "1", "--type"}, 2, "", kUsage},
        {{"set", "k", "1", "--type", "bool"}, 2, "", kUsage},
        {{"set", "k", "1.5", "--type", "int"}, 2, "", "'1.5' is not an int"},
        {{"set", "k", "99999999999", "--type", "int"}, 2, "", "'99999999999' is not an int"},
        {{"set", "k", "", "--type", "int"}, 2, "", "'' is not an int"},
        {{"set", "k", "12abc", "--type", "float"}, 2, "", "'12abc' is not a float"},
        {{"set", "k", "inf", "--type", "float"}, 2, "", "'inf' is not a float"},
        {{"delete"}, 2, "", kUsage},
        {{"clear", "now"}, 2, "", kUsage},
        {{"list"}, 0, "", ""},
    });
}

TEST_F(PrefsCommandTest, ValuesWrittenByTheCommandAreReadByTheGameExactly) {
    run({
        {{"set", "Sensitivity", "0.3", "--type", "float"}, 0, "", ""},
        {{"set", "HighScore", "-2147483648", "--type", "int"}, 0, "", ""},
    });
    // Stays open while the command runs below, so the command reads a file that the store is still
    // using.
    auto store = engine::KeyValueStore::open(dataDir() / "prefs.sqlite");
    EXPECT_EQ(store->getFloat("Sensitivity", 0.0f), 0.3f);
    // The smallest 32-bit int, whose digits without the sign would not fit in an int.
    EXPECT_EQ(store->getInt("HighScore", 0), -2147483648);
    store->setFloat("Pi", 3.14159274f);
    ASSERT_TRUE(store->flush()); // the running game's writer has put it in the file
    std::ostringstream out, err;
    EXPECT_EQ(engine::runPrefsCommand({"get", "Pi"}, dataDir(), out, err), 0);
    EXPECT_EQ(std::stof(out.str()), 3.14159274f); // the printed text reads back to the same float
}

} // namespace
