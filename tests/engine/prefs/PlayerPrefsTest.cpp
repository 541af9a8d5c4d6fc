/*
 * Checks that leaving the window, by losing focus or by pausing, puts a pending preference value
 * into the SQLite file before the notification returns. A second thread holds the file's write
 * lock while the value is set and the window is left. The value is then read through a separate
 * read-only connection, so a copy held only in the store's memory cannot pass the check.
 */
#include "engine/prefs/PlayerPrefs.h"

#include "engine/core/Application.h"

#include "PrefsTestSupport.h"

#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include <sqlite3.h>

namespace {

using engine::Application;
using engine::PlayerPrefs;

// The stored int under `key`, read straight from the file, or -1.
int storedInt(const std::filesystem::path& file, const char* key) {
    sqlite3* db = nullptr;
    int value = -1;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &statement, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_text(statement, 1, key, -1, SQLITE_STATIC);
            if (sqlite3_step(statement) == SQLITE_ROW) value = sqlite3_column_int(statement, 0);
        }
        sqlite3_finalize(statement);
    }
    // Outside the success branch because SQLite usually hands back a handle even when opening
    // fails; closing a null one does nothing.
    sqlite3_close(db);
    return value;
}

class PlayerPrefsTest : public PrefsTest {
  protected:
    // Closes the store before the base class deletes the directory its file is in, and restores
    // the process-wide focus and pause state for later tests.
    void TearDown() override {
        PlayerPrefs::close();
        Application::notifyFocus(true);
        Application::notifyPause(false);
        PrefsTest::TearDown();
    }
    std::filesystem::path storeFile() const { return root() / "prefs.sqlite"; }
};

// Another program holds the file's write lock for a moment, so the store's writer is still
// waiting when the window is left: leaving must wait for the write, not just start it.
TEST_F(PlayerPrefsTest, LeavingTheWindowWritesPendingValuesBeforeItReturns) {
    struct LeaveCase {
        const char* name;
        std::function<void()> leave;
    };
    const LeaveCase cases[] = {
        {"focus lost", [] { Application::notifyFocus(false); }},
        {"minimised", [] { Application::notifyPause(true); }},
    };
    // Counts on across the cases, 1 then 2, so the second cannot pass on the value the first left
    // in the file.
    int coins = 0;
    for (const LeaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::open(storeFile());
        std::promise<void> locked;
        std::thread holder([&] {
            sqlite3* db = nullptr;
            sqlite3_open(storeFile().c_str(), &db);
            // IMMEDIATE takes the write lock at once; a plain BEGIN would take none until the
            // first write.
            sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            locked.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        });
        locked.get_future().wait();
        PlayerPrefs::setInt("Coin", ++coins);
        EXPECT_EQ(PlayerPrefs::getInt("Coin", 0), coins);
        c.leave();
        EXPECT_EQ(storedInt(storeFile(), "Coin"), coins);
        holder.join();
        Application::notifyFocus(true);
        Application::notifyPause(false);
        PlayerPrefs::close();
    }
    EXPECT_TRUE(notices().empty()) << notices().front().text;
}

} // namespace
