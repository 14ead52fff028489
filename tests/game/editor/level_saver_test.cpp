#include "game/editor/level_saver.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "game/board/board.h"
#include "game/board/level_data.h"
#include "game/editor/edit_model.h"
#include "runtime/core/debug_log.h"
#include "runtime/core/paths.h"
#include "support/global_state.h"
#include "support/log_capture.h"

using Combyx::Board;
using Combyx::EditModel;
using Combyx::LevelData;
using Combyx::LevelSaver;

namespace {

namespace fs = std::filesystem;

fs::path ShippedLevels() { return fs::path(COMBYX_SOURCE_DIR) / "assets/Brevin/Tarvo/Resources/Levels"; }

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

EditModel ModelOf(const std::string& text) {
    EditModel m;
    auto level = LevelData::Parse(text);
    if (!level) return m;
    level->Initialize();
    m.Load(*level);
    return m;
}

// A temporary data folder for the editor's files; the folders and the writer are put back after.
class LevelSaverTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "level-saver-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        rt::Paths::SetDataFolder(m_dir);
    }
    void TearDown() override {
        LevelSaver::SetWriter({});
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    fs::path Folder() const { return m_dir / "Brevin/Tarvo/Resources/Levels"; }

    testing_support::GlobalState m_guard;
    fs::path m_dir;
};

}  // namespace

TEST_F(LevelSaverTest, EditorFilesLieInTheDataFoldersLevels) {
    EXPECT_EQ(fs::path(Board::GetEditFilePath()), Folder());
    EXPECT_EQ(fs::path(Board::GetEditFilePathName(7)), Folder() / "level_0007.json");
    EXPECT_EQ(fs::path(Board::GetEditFilePathName(9001)), Folder() / "level_9001.json");
    EXPECT_EQ(fs::path(Board::GetEditFilePathName(12345)), Folder() / "level_12345.json");
    EXPECT_EQ(Board::GetEditFilePathName(-1), "");
    testing_support::LogCapture log;
    const auto r = LevelSaver::Save(EditModel{}, -3);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
    EXPECT_FALSE(fs::exists(Folder()));
}

// Saved into a fresh folder and loaded again, every shipped level gives the model it came from,
// and the file it was read from byte for byte.
TEST_F(LevelSaverTest, EveryShippedLevelSavesAndReloadsToTheSameModel) {
    testing_support::LogCapture quiet;
    int seen = 0;
    for (const auto& e : fs::directory_iterator(ShippedLevels())) {
        const std::string name = e.path().filename().string();
        if (e.path().extension() != ".json") continue;
        const int level = std::atoi(name.c_str() + std::string("level_").size());
        const std::string text = ReadText(e.path());
        const EditModel model = ModelOf(text);
        const auto saved = LevelSaver::Save(model, level);
        ASSERT_TRUE(saved.ok) << name << ": " << saved.error;
        EXPECT_EQ(fs::path(saved.path), Folder() / name);
        const std::string again = ReadText(saved.path);
        EXPECT_EQ(again, text) << name;
        EXPECT_EQ(ModelOf(again), model) << name;
        ++seen;
    }
    EXPECT_GE(seen, 272);
    // Nothing is left beside the files.
    int files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(Folder())) ++files;
    EXPECT_EQ(files, seen);
}

TEST_F(LevelSaverTest, AFolderThatCannotBeWrittenKeepsTheEditsAndTheOldFile) {
    EditModel model = ModelOf(ReadText(ShippedLevels() / "level_0001.json"));
    const EditModel before = model;
    testing_support::LogCapture log;
    // A file where the folder should be: even root cannot make the folder.
    fs::create_directories(m_dir / "Brevin/Tarvo/Resources");
    std::ofstream(Folder()) << "in the way";
    auto r = LevelSaver::Save(model, 1);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
    EXPECT_TRUE(log.Contains("Could not save"));
    EXPECT_EQ(model, before);
    EXPECT_EQ(ReadText(Folder()), "in the way");

    // A writer that fails (as a read-only folder does for a player) leaves the old file whole.
    fs::remove(Folder());
    ASSERT_TRUE(LevelSaver::Save(model, 1).ok);
    const std::string old = ReadText(Folder() / "level_0001.json");
    LevelSaver::SetWriter([](const fs::path&, std::string_view, std::string& error) {
        error = "Read-only file system";
        return false;
    });
    model.Click({8, 6}, EditModel::Mode::Stone, 0, 1);
    r = LevelSaver::Save(model, 1);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "Read-only file system");
    EXPECT_EQ(ReadText(Folder() / "level_0001.json"), old);
    EXPECT_NE(model, before);  // the edit is still there to save elsewhere or later
}

// A child saves two levels in turn to one file and is killed at a random moment: the file is then
// one of the two, whole, never a mix or a part.
TEST_F(LevelSaverTest, KilledWhileSavingLeavesTheOldOrTheNewFile) {
    const std::string a = ReadText(ShippedLevels() / "level_0001.json");
    const std::string b = ReadText(ShippedLevels() / "level_0270.json");
    const EditModel ma = ModelOf(a), mb = ModelOf(b);
    const fs::path file = Board::GetEditFilePathName(5);
    std::mt19937 random(4242);
    int saw = 0;
    for (int round = 0; round < 25; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            rt::DebugLog::SetSink([](rt::LogChannel, std::string_view) {});
            for (int i = 0;; ++i) LevelSaver::Save(i % 2 ? mb : ma, 5);
        }
        usleep(std::uniform_int_distribution<useconds_t>(500, 20000)(random));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        if (!fs::exists(file)) continue;  // killed before the first rename
        const std::string now = ReadText(file);
        ASSERT_TRUE(now == a || now == b) << "round " << round << ": " << now.size() << " bytes";
        ++saw;
    }
    EXPECT_GT(saw, 0);
}
