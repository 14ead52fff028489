/*
 * Checks the settings store against real SQLite files in a temporary folder made for each test.
 * Values are set in memory, reach the disk with Save, and are mostly checked by opening the same
 * file again. Other tests cover files that can't be used, read-only opening, the shared current
 * store, a lock held by another connection, and a process killed while saving. Log captures tell a
 * quiet open from one that had to fall back.
 */
#include "runtime/storage/settings_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <thread>

#include "support/log_capture.h"

namespace {

namespace fs = std::filesystem;

class SettingsStore : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "settings-test-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so pattern holds the real folder name
        // afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        m_file = m_dir / "settings.db";
    }
    void TearDown() override {
        std::error_code ec;
        // One test takes write permission away from the folder; without it back, the files inside
        // could not be removed. The error code keeps a failed cleanup from throwing.
        fs::permissions(m_dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(m_dir, ec);
    }
    fs::path m_dir;
    fs::path m_file;
};

TEST_F(SettingsStore, ValuesSurviveReopen) {
    {
        auto store = rt::SettingsStore::Open(m_file);
        ASSERT_TRUE(store->IsPersistent());
        store->SetInt("a.int", -7);
        store->SetInt("a.max", 2147483647);
        // The length is given because the text holds a zero byte: é takes two bytes, so the whole
        // is 8 bytes, while a plain C string would end after 6.
        store->SetString("a.text", std::string("h\xc3\xa9llo\0x", 8));
        store->SetString("a.empty", "");
        store->SetInt("gone", 1);
        ASSERT_TRUE(store->Save());
        // Saved once before it is deleted, so the second Save has to remove a key that is already
        // on disk.
        store->DeleteKey("gone");
        ASSERT_TRUE(store->Save());
    }
    auto store = rt::SettingsStore::Open(m_file);
    EXPECT_EQ(store->GetInt("a.int"), -7);
    EXPECT_EQ(store->GetInt("a.max"), 2147483647);
    EXPECT_EQ(store->GetString("a.text"), std::string("h\xc3\xa9llo\0x", 8));
    // An empty text reads like a missing one through GetString, so HasKey has to tell them apart.
    EXPECT_TRUE(store->HasKey("a.empty"));
    EXPECT_FALSE(store->HasKey("gone"));
    // A key answers only for its own kind.
    EXPECT_EQ(store->GetInt("a.text", 5), 5);
    EXPECT_EQ(store->GetString("a.int", "d"), "d");
}

TEST_F(SettingsStore, UnsavedChangesAreNotWritten) {
    {
        auto store = rt::SettingsStore::Open(m_file);
        store->SetInt("kept", 1);
        store->Save();
        // The store goes out of scope with these two changes pending; closing it must not save
        // them.
        store->SetInt("kept", 2);
        store->SetInt("lost", 3);
    }
    auto store = rt::SettingsStore::Open(m_file);
    EXPECT_EQ(store->GetInt("kept"), 1);
    EXPECT_FALSE(store->HasKey("lost"));
}

TEST_F(SettingsStore, DeleteAllThenSetKeepsOnlyTheNewKeys) {
    {
        auto store = rt::SettingsStore::Open(m_file);
        store->SetInt("old.a", 1);
        store->SetString("old.b", "x");
        store->Save();
        // The deletion shows at once in memory, before any Save. The key set after it must outlive
        // it when both are written together.
        store->DeleteAll();
        EXPECT_FALSE(store->HasKey("old.a"));
        store->SetInt("new", 9);
        store->Save();
    }
    auto store = rt::SettingsStore::Open(m_file);
    EXPECT_FALSE(store->HasKey("old.a"));
    EXPECT_FALSE(store->HasKey("old.b"));
    EXPECT_EQ(store->GetInt("new"), 9);
}

TEST_F(SettingsStore, FileThatIsNotADatabaseIsKeptAside) {
    const std::string garbage(5000, 'g');
    std::ofstream(m_file) << garbage;
    // The first backup name is taken, so the store has to move on to the next number rather than
    // overwrite it.
    std::ofstream(m_dir / "settings.db.broken-1") << "an earlier one";
    testing_support::LogCapture log;
    auto store = rt::SettingsStore::Open(m_file);
    EXPECT_TRUE(log.Contains("not a usable database"));
    EXPECT_TRUE(log.Contains("settings.db.broken-2"));
    std::ifstream earlier(m_dir / "settings.db.broken-1");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(earlier), {}), "an earlier one");
    std::ifstream aside(m_dir / "settings.db.broken-2");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), garbage);

    // With the garbage moved away, the original path must hold a new database that works.
    store->SetInt("after", 4);
    EXPECT_TRUE(store->Save());
    EXPECT_EQ(rt::SettingsStore::Open(m_file)->GetInt("after"), 4);
}

TEST_F(SettingsStore, UnwritableFolderKeepsSettingsInMemory) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    // The folder can still be listed and entered, but no file can be created in it.
    fs::permissions(m_dir, fs::perms::owner_read | fs::perms::owner_exec);
    testing_support::LogCapture log;
    auto store = rt::SettingsStore::Open(m_file);
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_TRUE(log.Contains("settings stay in memory"));
    store->SetInt("k", 3);
    EXPECT_EQ(store->GetInt("k"), 3);
    // Save reports the failure, though the value stays readable in memory.
    EXPECT_FALSE(store->Save());
}

// Places nothing can be written to, whoever runs the test.
TEST_F(SettingsStore, UnusablePathsKeepSettingsInMemory) {
    // One path has a regular file where its parent folder should be, the other is itself a folder.
    // Neither depends on permissions, so root fails here too.
    std::ofstream(m_dir / "blocker") << "x";
    fs::create_directory(m_dir / "folder.db");
    for (const fs::path& file : {m_dir / "blocker" / "settings.db", m_dir / "folder.db"}) {
        SCOPED_TRACE(file.filename());
        testing_support::LogCapture log;
        auto store = rt::SettingsStore::Open(file);
        EXPECT_FALSE(store->IsPersistent());
        EXPECT_TRUE(log.Contains("settings stay in memory"));
        store->SetString("k", "v");
        EXPECT_EQ(store->GetString("k"), "v");
        EXPECT_FALSE(store->Save());
    }
    // Unlike a file with garbage in it, these must not be moved aside.
    EXPECT_TRUE(fs::is_regular_file(m_dir / "blocker"));
    EXPECT_TRUE(fs::is_directory(m_dir / "folder.db"));
}

TEST_F(SettingsStore, CurrentIsInMemoryUntilReplaced) {
    // The previous store is held here and put back at the end, so this test leaves the shared one
    // as it found it.
    auto previous = rt::SettingsStore::SetCurrent(nullptr);
    rt::SettingsStore::Current().SetInt("k", 1);
    EXPECT_FALSE(rt::SettingsStore::Current().IsPersistent());
    rt::SettingsStore::SetCurrent(rt::SettingsStore::Open(m_file));
    // What was set in the in-memory store is not carried over to its replacement.
    EXPECT_FALSE(rt::SettingsStore::Current().HasKey("k"));
    EXPECT_TRUE(rt::SettingsStore::Current().IsPersistent());
    rt::SettingsStore::SetCurrent(std::move(previous));
}

TEST_F(SettingsStore, ReadOnlyOpenReadsAndNeverTouchesTheFile) {
    std::string error;
    EXPECT_FALSE(rt::SettingsStore::OpenReadOnly(m_file, error));
    EXPECT_NE(error.find("no settings file"), std::string::npos);
    EXPECT_FALSE(fs::exists(m_file));  // not created
    {
        auto store = rt::SettingsStore::Open(m_file);
        store->SetString("lumpet.player", "AAEAAAD/");
        store->SetInt("dururavevuz.theme", 3);
        ASSERT_TRUE(store->Save());
        auto reader = rt::SettingsStore::OpenReadOnly(m_file, error);  // while the game holds it open
        ASSERT_TRUE(reader) << error;
        EXPECT_EQ(reader->GetString("lumpet.player"), "AAEAAAD/");
        EXPECT_EQ(reader->GetInt("dururavevuz.theme"), 3);
        // A reader counts as not persistent and refuses to save, even though its values came from
        // a file.
        EXPECT_FALSE(reader->IsPersistent());
        EXPECT_FALSE(reader->Save());
    }
    // A broken file is reported and stays where it is, unlike a normal open.
    std::ofstream(m_file, std::ios::trunc) << "not a database at all, but somebody's only copy";
    testing_support::LogCapture log;
    EXPECT_FALSE(rt::SettingsStore::OpenReadOnly(m_file, error));
    EXPECT_NE(error.find(m_file.string()), std::string::npos) << error;
    EXPECT_TRUE(fs::exists(m_file));
    EXPECT_FALSE(fs::exists(m_dir / "settings.db.broken-1"));
}

// Found by a load test: a second process opening the store at the same moment failed at once with
// "database is locked" (the busy timeout came after the pragmas) and ran on memory.
TEST_F(SettingsStore, OpeningWaitsForAnotherProcessHoldingTheFile) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(m_file.c_str(), &other), SQLITE_OK);
    // A new file still in the default journal mode, locked the way a writer holds it: switching
    // it to WAL must wait for the lock.
    ASSERT_EQ(sqlite3_exec(other, "CREATE TABLE t(x); BEGIN EXCLUSIVE; INSERT INTO t VALUES(1);", nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Open blocks this thread, so the lock has to be released from another one.
    std::thread holder([other] {
        usleep(100'000);  // well inside the store's timeout
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    testing_support::LogCapture log;
    auto store = rt::SettingsStore::Open(m_file);
    // The thread still uses the connection, so it must end before the connection is closed.
    holder.join();
    EXPECT_TRUE(store->IsPersistent());
    // The message after << is evaluated only when the check fails, so front() is not reached on an
    // empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
    sqlite3_close(other);
}

// A child saves generation after generation (every key holds the generation number) and is killed
// at a random moment. The file must then open cleanly and hold one whole generation.
TEST_F(SettingsStore, KilledWhileSavingLeavesOneWholeGeneration) {
    constexpr int KEYS = 100;
    // A fixed seed repeats the same delays, though where the kill lands in a save still varies
    // with scheduling.
    std::mt19937 random(12345);
    int lastSeen = 0;
    for (int round = 0; round < 25; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child never leaves this block: the loop has no end, so it can't run on into the
        // checks meant for the parent.
        if (child == 0) {
            auto store = rt::SettingsStore::Open(m_file);
            // Goes on from the last generation on disk, so the numbers grow from round to round.
            for (int generation = store->GetInt("generation") + 1;; ++generation) {
                for (int k = 0; k < KEYS; ++k) {
                    store->SetInt("int." + std::to_string(k), generation);
                    // Length depends on the key and letter on the generation: key 3 in generation
                    // 27 is 53 times 'b'.
                    store->SetString("text." + std::to_string(k), std::string(50 + k, 'a' + generation % 26));
                }
                store->SetInt("generation", generation);
                store->Save();
            }
        }
        usleep(std::uniform_int_distribution<useconds_t>(2000, 30000)(random));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // Makes sure the child died from the signal and did not end by itself earlier.
        ASSERT_TRUE(WIFSIGNALED(status));

        // SQLite checks the file directly before the store opens it. If the child was killed
        // before creating the file, this open starts an empty database, which passes too.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(m_file.c_str(), &db), SQLITE_OK);
        sqlite3_stmt* check = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
        sqlite3_finalize(check);
        sqlite3_close(db);

        testing_support::LogCapture log;
        auto store = rt::SettingsStore::Open(m_file);
        ASSERT_TRUE(store->IsPersistent());
        // A file set aside or a fall back to memory would have left a line in the log.
        EXPECT_TRUE(log.Lines().empty());
        const int generation = store->GetInt("generation");
        // A finished save must not be lost by a later kill, so the number may stay the same but
        // not drop.
        EXPECT_GE(generation, lastSeen);
        lastSeen = generation;
        if (generation == 0) continue;  // killed before the first save
        // A single key from another generation would mean that a save was written in part.
        for (int k = 0; k < KEYS; ++k) {
            ASSERT_EQ(store->GetInt("int." + std::to_string(k)), generation) << "round " << round;
            ASSERT_EQ(store->GetString("text." + std::to_string(k)), std::string(50 + k, 'a' + generation % 26));
        }
    }
    // If each round were killed before its first save, the loop would have compared nothing.
    EXPECT_GT(lastSeen, 0);
}

}  // namespace
