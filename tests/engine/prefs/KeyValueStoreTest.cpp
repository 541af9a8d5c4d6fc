/*
 * Tests a store of typed preferences kept in an SQLite file, including what is left after kills,
 * damaged files, missing write permission and a full disk. A test opens a store, changes it, lets
 * it go out of scope so that pending writes reach the file, and opens the same path again to see
 * what was kept. Work that needs a second process, another user or a resource limit runs in a
 * forked child, which reports by exit status and, where text is needed, through a pipe. Log
 * messages are collected and counted too, since how often the store complains is part of what is
 * checked.
 */
#include "engine/prefs/KeyValueStore.h"

#include "PrefsTestSupport.h"

#include <algorithm>
#include <climits>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using engine::KeyValueStore;
using engine::LogType;
using engine::PrefType;

// Reads in binary so the bytes can be compared one for one. A missing file gives an empty string,
// the same as an empty one.
std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs `body` in a child process and returns its exit status (-1 when it did not exit normally).
int runInChild(const std::function<int()>& body) {
    const pid_t pid = ::fork();
    // The child must not return into the test runner. _exit also skips exit handlers and the
    // flushing of output buffers inherited from the parent. Objects local to `body` are already
    // destroyed by then, so a store opened there has been closed in the normal way.
    if (pid == 0) ::_exit(body());
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Exit statuses carry eight bits, so `body` should return 0 to 255; death by a signal becomes
    // -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs `check` in a child process and returns its exit status with the problems it found: the
// child exits with what `check` returns when that is not 0, else 0 once the text is written back.
struct ChildReport {
    // 0 means the text arrived, 1 that writing it back failed, and -1 that there was no pipe or
    // the child did not exit normally. Other values come from the check itself, such as 3 below.
    int status;
    std::string problems;
};
ChildReport checkInChild(const std::function<int(std::string&)>& check) {
    int fds[2];
    if (::pipe(fds) != 0) return {-1, "no pipe"};
    const int status = runInChild([&] {
        ::close(fds[0]);
        std::string problems;
        // A nonzero result leaves at once, and the problems found so far are not sent.
        if (const int early = check(problems)) return early;
        return ::write(fds[1], problems.data(), problems.size()) == static_cast<ssize_t>(problems.size()) ? 0
                                                                                                          : 1;
    });
    ::close(fds[1]);
    char buffer[1024];
    // The child has ended and the parent's own write end is closed, so this returns 0 instead of
    // blocking when nothing was written. One read is enough for these short texts; anything past
    // 1024 bytes would be cut off.
    const ssize_t length = ::read(fds[0], buffer, sizeof buffer);
    ::close(fds[0]);
    return {status, std::string(buffer, length > 0 ? static_cast<std::size_t>(length) : 0u)};
}

class KeyValueStoreTest : public PrefsTest {
  protected:
    // Lies two directories below the root, so opening a store here for the first time has to
    // create them.
    std::filesystem::path storeFile() const { return root() / "data" / "glidepath" / "prefs.sqlite"; }
};

TEST_F(KeyValueStoreTest, TypedValuesSurviveReopeningInAFreshDirectory) {
    {
        auto store = KeyValueStore::open(storeFile());
        EXPECT_TRUE(store->writable());
        // The smallest int has no positive counterpart, so it catches conversions that go through
        // the absolute value.
        EXPECT_TRUE(store->setInt("HighScore", INT_MIN));
        EXPECT_TRUE(store->setInt("CoinsAmount", 250));
        EXPECT_TRUE(store->setFloat("Volume", 0.1f));
        // A whole number must come back as a float and not turn into an int on its way through the
        // file.
        EXPECT_TRUE(store->setFloat("Whole", 3.0f));
        // The quote and the SQL after it would break a statement built by pasting in the text, so
        // the value has to travel as data.
        EXPECT_TRUE(store->setString("RateUsLevelsBlackList", "1,4;'); DROP TABLE prefs; --"));
        EXPECT_TRUE(store->setString("Empty", ""));
        EXPECT_TRUE(store->setInt("CoinsAmount", 300)); // overwrite keeps one entry
    }
    EXPECT_TRUE(std::filesystem::exists(storeFile()));

    auto store = KeyValueStore::open(storeFile());
    EXPECT_EQ(store->getInt("HighScore", 1), INT_MIN);
    EXPECT_EQ(store->getInt("CoinsAmount", 1), 300);
    // Compared exactly: a float widened to SQLite's 8-byte real and narrowed again loses nothing.
    EXPECT_EQ(store->getFloat("Volume", 1.0f), 0.1f);
    EXPECT_EQ(store->getFloat("Whole", 1.0f), 3.0f);
    EXPECT_EQ(store->getString("RateUsLevelsBlackList", "x"), "1,4;'); DROP TABLE prefs; --");
    // An empty string is a stored value, not an absent one, so the default "x" must not appear
    // below.
    EXPECT_TRUE(store->has("Empty"));
    EXPECT_EQ(store->getString("Empty", "x"), "");
    EXPECT_FALSE(store->has("Absent"));
    EXPECT_EQ(store->getInt("Absent", 42), 42);

    const std::vector<engine::PrefEntry> entries = store->entries();
    // Seven calls set six keys, as CoinsAmount was written twice. The size is asserted because the
    // loop below indexes by it.
    ASSERT_EQ(entries.size(), 6u);
    // Entries come sorted by key, not in the order they were set. Floats are printed with up to
    // nine significant digits, enough to restore the same value, which is why 0.1f shows as
    // 0.100000001.
    const std::vector<std::tuple<std::string, PrefType, std::string>> expected = {
        {"CoinsAmount", PrefType::Int, "300"},
        {"Empty", PrefType::String, ""},
        {"HighScore", PrefType::Int, "-2147483648"},
        {"RateUsLevelsBlackList", PrefType::String, "1,4;'); DROP TABLE prefs; --"},
        {"Volume", PrefType::Float, "0.100000001"},
        {"Whole", PrefType::Float, "3"},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(entries[i].key, std::get<0>(expected[i]));
        EXPECT_EQ(entries[i].type, std::get<1>(expected[i]));
        EXPECT_EQ(entries[i].text, std::get<2>(expected[i]));
    }
    EXPECT_TRUE(notices().empty());
}

TEST_F(KeyValueStoreTest, WrongTypeReadsAsTheDefault) {
    auto store = KeyValueStore::open(storeFile());
    store->setInt("i", 7);
    store->setFloat("f", 2.5f);
    store->setString("s", "12");

    // Reads do not convert: neither the int 7 as a float nor the text "12" as an int gives
    // anything but the caller's default.
    EXPECT_EQ(store->getFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(store->getString("i", "def"), "def");
    EXPECT_EQ(store->getInt("f", -1), -1);
    EXPECT_EQ(store->getString("f", "def"), "def");
    EXPECT_EQ(store->getInt("s", -1), -1);
    EXPECT_EQ(store->getFloat("s", -1.0f), -1.0f);

    // The new value replaces the old one together with its type, so the int read that worked
    // before now gives the default.
    store->setString("i", "now text"); // a key can change type
    EXPECT_EQ(store->getInt("i", -1), -1);
    EXPECT_EQ(store->getString("i", ""), "now text");
}

TEST_F(KeyValueStoreTest, DeletesArePersisted) {
    {
        auto store = KeyValueStore::open(storeFile());
        store->setInt("a", 1);
        store->setInt("b", 2);
        store->setInt("c", 3);
        EXPECT_TRUE(store->deleteKey("b"));
        // Deleting a key that does not exist succeeds, because the wanted state already holds.
        EXPECT_TRUE(store->deleteKey("never-set"));
        EXPECT_FALSE(store->has("b"));
    }
    {
        auto store = KeyValueStore::open(storeFile());
        EXPECT_TRUE(store->has("a"));
        EXPECT_FALSE(store->has("b"));
        // Runs on a store that loaded its values from the file, so the clear has to reach rows
        // this session did not write; the reopening at the end confirms it.
        EXPECT_TRUE(store->deleteAll());
        EXPECT_TRUE(store->entries().empty());
    }
    EXPECT_TRUE(KeyValueStore::open(storeFile())->entries().empty());
}

TEST_F(KeyValueStoreTest, ValuesWrittenByAnotherProcessAreRead) {
    const int status = runInChild([&] {
        auto store = KeyValueStore::open(storeFile());
        // A failed expectation in the child would not reach the parent's results, so success is
        // passed on as the exit status.
        const bool ok = store->setInt("TotalGameWins", 9) && store->setString("Name", "child");
        return ok ? 0 : 1;
    });
    ASSERT_EQ(status, 0);
    auto store = KeyValueStore::open(storeFile());
    EXPECT_EQ(store->getInt("TotalGameWins", 0), 9);
    EXPECT_EQ(store->getString("Name", ""), "child");
}

TEST_F(KeyValueStoreTest, ChangesAreReadAtOnceAndReachTheFileInCallOrder) {
    auto store = KeyValueStore::open(storeFile());
    store->setInt("a", 1);
    store->setString("b", "x");
    // Splits the calls in two: "a" and the first "b" must go, while what is set afterwards must
    // stay. If the clear reached the file after the later writes, it would wipe them out as well.
    EXPECT_TRUE(store->deleteAll());
    store->setInt("c", 3);
    store->setInt("c", 4);
    store->setInt("d", 5);
    store->deleteKey("d");
    store->setString("b", "after the clear");
    EXPECT_FALSE(store->has("a"));
    EXPECT_EQ(store->getInt("c", 0), 4);
    EXPECT_FALSE(store->has("d"));

    // Changes are visible in this store at once but may still be waiting to be written, so the
    // flush has to come before a second connection looks at the file.
    ASSERT_TRUE(store->flush());
    {
        // Another connection to the file while the first is still open reads only what was committed.
        auto reader = KeyValueStore::open(storeFile());
        const std::vector<engine::PrefEntry> entries = reader->entries();
        // What remains is "b" with its second text and "c" with its last value 4; "d" was set and
        // deleted again after the clear.
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(entries[0].key, "b");
        EXPECT_EQ(entries[0].text, "after the clear");
        EXPECT_EQ(entries[1].key, "c");
        EXPECT_EQ(entries[1].text, "4");
    }
    store->setFloat("e", 0.5f);
    store.reset(); // closing writes what is still pending
    // No flush was called for this value, so it shows that closing the store wrote it.
    EXPECT_EQ(KeyValueStore::open(storeFile())->getFloat("e", 0.0f), 0.5f);
    EXPECT_TRUE(notices().empty());
}

// A killed game keeps every value a flush reported as written, and the file holds the values of
// the calls up to some point: a later call's value never without an earlier one's.
TEST_F(KeyValueStoreTest, KilledWriterKeepsFlushedValuesAndTheOrderOfCalls) {
    KeyValueStore::open(storeFile()); // created up front so the child starts writing at once
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        auto store = KeyValueStore::open(storeFile());
        for (std::int32_t i = 1;; ++i) {
            store->setInt("first", i);
            store->setInt("second", i);
            // Flushes after every eighth pair, so the kill can land between flushes with some
            // calls still unwritten.
            if (i % 8 != 0) continue;
            if (!store->flush()) ::_exit(1);
            // Reports i once its flush has succeeded, so each number in the pipe is a promise that
            // the file holds it. Writes this small reach a pipe whole, so the parent reads
            // complete numbers.
            if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(1);
        }
    }
    ::close(fds[1]);

    std::int32_t last = 0;
    std::int32_t value = 0;
    // Waits for 800, that is a hundred flushes, and then kills the child wherever it happens to
    // be. The loop also ends if the child quits early and closes its end.
    while (last < 800 && ::read(fds[0], &value, sizeof value) == sizeof value)
        last = value;
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The child's loop has no normal end. If it exited by itself, a flush or a pipe write failed,
    // and the comparison below would mean nothing.
    ASSERT_TRUE(WIFSIGNALED(status));
    // Takes in the reports sent between the last read and the kill, since those values were
    // flushed too and must also be found.
    while (::read(fds[0], &value, sizeof value) == sizeof value)
        last = value;
    ::close(fds[0]);

    auto store = KeyValueStore::open(storeFile());
    EXPECT_TRUE(notices().empty()) << notices().front().text;
    EXPECT_TRUE(store->writable());
    const int first = store->getInt("first", -1);
    const int second = store->getInt("second", -1);
    // Values newer than the last report may or may not have been written, so this is a lower
    // bound. As "first" is set before "second", a cut between the two leaves it one ahead: 805 and
    // 804 would be fine, 804 and 805 would not.
    EXPECT_GE(second, last);
    EXPECT_GE(first, second);
    EXPECT_LE(first, second + 1);
}

// Files as earlier runs left them: written with a rollback journal, or in WAL mode by a game that
// was killed before it could fold its journal back into the file.
TEST_F(KeyValueStoreTest, StoreFilesOfEarlierRunsOpenWithTheirValues) {
    struct FileCase {
        const char* name;
        const char* journal;
        bool killed;
    };
    const FileCase cases[] = {{"rollback journal", "DELETE", false}, {"killed in WAL mode", "WAL", true}};
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case with an empty directory, so the journal of one case cannot affect the
        // next.
        std::filesystem::remove_all(storeFile().parent_path());
        std::filesystem::create_directories(storeFile().parent_path());
        const int status = runInChild([&] {
            sqlite3* db = nullptr;
            if (sqlite3_open(storeFile().c_str(), &db) != SQLITE_OK) return 1;
            // The value column has no declared type, so SQLite keeps the integer, real and text
            // values as they are. Reading them back by type depends on that.
            const std::string sql = std::string("PRAGMA journal_mode=") + c.journal +
                                    "; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value);"
                                    "INSERT INTO prefs VALUES ('HighScoreLevel', 10), ('Volume', 0.25),"
                                    "('RateUsLevelsBlackList', '3,5');";
            if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) return 1;
            // Closing the last connection would fold the WAL into the database and delete it;
            // leaving without a close keeps both files as a kill would.
            if (c.killed) ::_exit(0); // the journal stays behind, holding the committed rows
            sqlite3_close(db);
            return 0;
        });
        ASSERT_EQ(status, 0);
        // Makes sure the setup did what the case claims before the store is tested on it.
        EXPECT_EQ(std::filesystem::exists(storeFile().string() + "-wal"), c.killed);

        {
            auto store = KeyValueStore::open(storeFile());
            EXPECT_TRUE(store->writable());
            EXPECT_EQ(store->getInt("HighScoreLevel", 1), 10);
            EXPECT_EQ(store->getFloat("Volume", 0.0f), 0.25f);
            EXPECT_EQ(store->getString("RateUsLevelsBlackList", ""), "3,5");
            // Writing to the old file and opening it once more shows that it stays usable, not
            // merely readable.
            store->setInt("HighScoreLevel", 11);
        }
        auto store = KeyValueStore::open(storeFile());
        EXPECT_EQ(store->getInt("HighScoreLevel", 1), 11);
        EXPECT_EQ(store->getString("RateUsLevelsBlackList", ""), "3,5");
        EXPECT_TRUE(notices().empty()) << notices().front().text;
    }
}

struct CorruptCase {
    const char* name;
    std::string content;
};

TEST_F(KeyValueStoreTest, CorruptFileIsMovedAsideAndReplacedByAnEmptyStore) {
    std::string damagedPage(4096, '\xff');
    // Gives the page a valid 16-byte signature followed by nonsense, so the damage shows up
    // further in than with plain text. The explicit length is needed to include the final zero
    // byte.
    damagedPage.replace(0, 16, std::string("SQLite format 3\0", 16));
    const std::vector<CorruptCase> cases = {
        {"text", "this is not a database, just an old settings file\n"},
        {"damaged header", damagedPage},
    };
    for (const CorruptCase& c : cases) {
        SCOPED_TRACE(c.name);
        notices().clear();
        std::filesystem::remove_all(storeFile().parent_path());
        std::filesystem::create_directories(storeFile().parent_path());
        std::ofstream(storeFile(), std::ios::binary) << c.content;
        // A journal left beside the damaged file must not be taken for that of the new store.
        std::ofstream(storeFile().string() + "-wal", std::ios::binary) << "stale journal";

        {
            auto store = KeyValueStore::open(storeFile());
            // One notice is expected for the whole recovery, and it has to exist before it is read
            // by index.
            ASSERT_EQ(notices().size(), 1u);
            EXPECT_EQ(notices()[0].type, LogType::Warning);
            EXPECT_NE(notices()[0].text.find("corrupt"), std::string::npos) << notices()[0].text;
            EXPECT_TRUE(store->writable());
            EXPECT_TRUE(store->entries().empty());
            EXPECT_TRUE(store->setInt("GameLaunchCount", 1));
        }

        std::vector<std::filesystem::path> aside;
        for (const auto& entry : std::filesystem::directory_iterator(storeFile().parent_path()))
            if (entry.path().filename().string().starts_with("prefs.sqlite.corrupt-"))
                aside.push_back(entry.path());
        // A name sorts before longer names that begin with it, so the database comes ahead of
        // journal files named after it, and aside[0] is the one to compare.
        std::sort(aside.begin(), aside.end());
        ASSERT_GE(aside.size(), 1u); // plus whatever journal files SQLite did not clean up itself
        // The damaged file has to be kept byte for byte, so its content can still be looked at.
        EXPECT_EQ(readFile(aside[0]), c.content);
        // An absent journal reads as empty, so this accepts both a removed file and a new one.
        EXPECT_NE(readFile(storeFile().string() + "-wal"), "stale journal");

        auto reopened = KeyValueStore::open(storeFile());
        EXPECT_EQ(reopened->getInt("GameLaunchCount", 0), 1);
        // Opening the replacement adds no notice, so the recovery happened once.
        EXPECT_EQ(notices().size(), 1u);
    }
}

// Checks that a store whose file and directory cannot be written still reads its values and
// keeps new ones in memory. Returns "" or what went wrong.
std::string checkReadOnlyStore(const std::filesystem::path& file, std::vector<std::string>& notices) {
    auto store = KeyValueStore::open(file);
    std::ostringstream problems;
    if (store->writable()) problems << "store claims to be writable; ";
    if (store->getInt("CoinsAmount", -1) != 5)
        problems << "old value not readable: " << store->getInt("CoinsAmount", -1) << "; ";
    // The return value tells whether the value was saved, not whether it was taken: this call
    // gives false, yet the next read must return 6.
    if (store->setInt("CoinsAmount", 6)) problems << "write reported as saved; ";
    if (store->getInt("CoinsAmount", -1) != 6) problems << "new value not kept in memory; ";
    store->setInt("CoinsAmount", 7); // a run of failures is reported once
    bool readOnlyNotice = false;
    int saveNotices = 0;
    for (const std::string& text : notices) {
        readOnlyNotice = readOnlyNotice || text.find("read-only") != std::string::npos;
        saveNotices += text.find("could not save 'CoinsAmount'") != std::string::npos ? 1 : 0;
    }
    // Opening gives one read-only notice, and the two failed writes together give one more. The
    // count of two below rules out any further message.
    if (!readOnlyNotice || saveNotices != 1)
        problems << "expected one read-only and one failed-save notice; ";
    if (notices.size() != 2) problems << notices.size() << " notices; ";
    // The directory must hold the database and nothing else, so no journal or moved-aside copy was
    // left there.
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
        if (entry.path().filename() != file.filename())
            problems << "unexpected file " << entry.path().filename() << "; ";
    return problems.str();
}

TEST_F(KeyValueStoreTest, ReadOnlyStoreKeepsNewValuesInMemoryAndLogs) {
    // The temporary store closes at the end of this statement, which puts the 5 in the file before
    // the modes change.
    KeyValueStore::open(storeFile())->setInt("CoinsAmount", 5);
    // Root ignores file modes, so the check runs in a child that drops to the unprivileged
    // "nobody" user; every directory on the way must then be enterable by others.
    for (std::filesystem::path dir = storeFile().parent_path(); dir != root().parent_path();
         dir = dir.parent_path())
        ASSERT_EQ(::chmod(dir.c_str(), 0555), 0);
    ASSERT_EQ(::chmod(storeFile().c_str(), 0444), 0);

    const ChildReport report = checkInChild([&](std::string& problems) {
        // The group has to be dropped first, as a process that has given up root may no longer
        // change it. Without root nothing needs dropping, since the file modes already apply.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 3;
        std::vector<std::string> texts;
        // The hook refers to a local of this function, which is fine because the child exits soon
        // after and the parent's logging is untouched.
        engine::Log::setHook(
            [&](std::string_view text, std::string_view, LogType) { texts.emplace_back(text); });
        problems = checkReadOnlyStore(storeFile(), texts);
        return 0;
    });

    // The modes are restored before the skip and the assertions, which can leave the test early
    // and would otherwise leave directories behind that an ordinary user cannot empty.
    for (std::filesystem::path dir = storeFile().parent_path(); dir != root().parent_path();
         dir = dir.parent_path())
        ::chmod(dir.c_str(), 0700);
    ::chmod(storeFile().c_str(), 0600);
    if (report.status == 3) GTEST_SKIP() << "cannot drop root privileges to check file modes";
    ASSERT_EQ(report.status, 0);
    EXPECT_EQ(report.problems, "");
    EXPECT_EQ(KeyValueStore::open(storeFile())->getInt("CoinsAmount", -1), 5); // the file was left alone
}

// Checks a store whose disk fills up during play and then frees space again. Returns "" or what
// went wrong. The file-size limit stands in for the full disk: SQLite's writes fail alike.
std::string checkFullDisk(const std::filesystem::path& file,
                          const std::vector<std::pair<LogType, std::string>>& notices) {
    std::ostringstream problems;
    // Opened while there is still space, so the failures start with the writes. SIGXFSZ is ignored
    // next because by default it ends the process; once ignored, a write past the limit fails with
    // an error that SQLite can report.
    auto store = KeyValueStore::open(file);
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    // Lowers the soft limit to 0 and keeps the hard one, so the process can raise it again later
    // without privileges.
    const rlimit full{0, limit.rlim_max};
    if (::setrlimit(RLIMIT_FSIZE, &full) != 0) return "cannot limit the file size; ";

    store->setInt("Coin", 6);
    store->setInt("HighScoreLevel", 11);
    // The flush is where the failure must show, as setInt may return before anything is written.
    if (store->flush()) problems << "a write to a full disk was reported as saved; ";
    store->setInt("Coin", 7); // a run of failures is reported once
    store->setInt("Coin", 8);
    if (store->flush()) problems << "the second flush was reported as saved; ";
    if (store->getInt("Coin", -1) != 8 || store->getInt("HighScoreLevel", -1) != 11)
        problems << "new values not kept in memory; ";
    // Four sets and two failed flushes must add up to a single error, with no other message next
    // to it.
    int failures = 0;
    for (const auto& [type, text] : notices)
        failures += type == LogType::Error && text.find("could not save") != std::string::npos ? 1 : 0;
    if (failures != 1 || notices.size() != 1) problems << notices.size() << " notices while full; ";

    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return "cannot lift the file-size limit; ";
    // Nothing was set since the space came back, so this flush has to retry the values kept from
    // the failed ones.
    if (!store->flush()) problems << "values not written once there is space again; ";
    // Recovery adds one plain log message after the earlier error, which makes two in all.
    if (notices.size() != 2 || notices.back().first != LogType::Log ||
        notices.back().second.find("works again") == std::string::npos)
        problems << "no notice that saving works again; ";
    return problems.str();
}

TEST_F(KeyValueStoreTest, FullDiskKeepsNewValuesInMemoryLogsOnceAndLosesNothingCommitted) {
    {
        auto store = KeyValueStore::open(storeFile());
        store->setInt("CoinsAmount", 5);
        store->setInt("Coin", 5);
    }
    // The size limit and the ignored signal apply to a whole process, so they are set in a child
    // and end with it.
    const ChildReport report = checkInChild([&](std::string& problems) {
        std::vector<std::pair<LogType, std::string>> texts;
        engine::Log::setHook([&](std::string_view text, std::string_view, LogType type) {
            texts.emplace_back(type, std::string(text));
        });
        problems = checkFullDisk(storeFile(), texts);
        return 0;
    });
    ASSERT_EQ(report.status, 0);
    EXPECT_EQ(report.problems, "");

    // Opened in the parent after the child has gone, so the values come from the file and not from
    // the memory that held them while the disk was full.
    auto store = KeyValueStore::open(storeFile());
    EXPECT_EQ(store->getInt("CoinsAmount", -1), 5); // committed before the disk filled
    EXPECT_EQ(store->getInt("Coin", -1), 8);        // written once there was space again
    EXPECT_EQ(store->getInt("HighScoreLevel", -1), 11);
}

} // namespace
