/*
 * Builds a throwaway install tree in the temporary folder, points the executable path into it, and
 * checks what the path lookup and the level writer make of it. Content found beside the binary
 * counts as installed, and the editor must not write there. Naming the same folder explicitly
 * lifts that ban.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "game/board/board.h"
#include "game/editor/level_saver.h"
#include "runtime/core/paths.h"
#include "support/global_state.h"

namespace fs = std::filesystem;

namespace {

// A prefix laid out as an install: bin/combyx beside share/combyx with a levels folder.
class InstalledPrefix : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = fs::temp_directory_path() / ("combyx-prefix-" + std::to_string(::getpid()));
        fs::create_directories(m_root / "bin");
        fs::create_directories(m_root / "share/combyx/Brevin/Tarvo/Resources/Levels");
        std::ofstream(m_root / "bin/combyx") << "";
        // Read before the path is replaced, since TearDown needs the old folder to put it back.
        // The process id in the root's name keeps parallel runs apart.
        m_exeDir = rt::Paths::ExecutableFolder();
        rt::Paths::SetExecutablePath(m_root / "bin/combyx");
        rt::Paths::ResetToDefaults();
    }
    void TearDown() override {
        // Only the folder was kept, so a file name is added again; an empty folder goes back as an
        // empty path.
        rt::Paths::SetExecutablePath(m_exeDir.empty() ? fs::path() : m_exeDir / "combyx");
        rt::Paths::ResetToDefaults();
        fs::remove_all(m_root);
    }
    testing_support::GlobalState m_globals;
    fs::path m_root, m_exeDir;
};

TEST_F(InstalledPrefix, ContentComesFromBesideTheBinaryWithNoSeparateGeneratedRoot) {
    ASSERT_EQ(std::getenv("COMBYX_DATA_DIR"), nullptr);
    // The temporary folder may be reached through a symbolic link, so the expected path is
    // resolved before comparing.
    EXPECT_EQ(rt::Paths::DataFolder(), fs::weakly_canonical(m_root / "share/combyx"));
    EXPECT_TRUE(rt::Paths::ContentIsInstalled());
    EXPECT_TRUE(rt::Paths::GeneratedResourceRoot().empty());  // sounds and fonts sit in the resource root
    EXPECT_EQ(rt::Paths::ResourceRoots(), std::vector<fs::path>{rt::Paths::ResourceRoot()});
}

TEST_F(InstalledPrefix, TheEditorRefusesToWriteIntoTheInstalledLevelsButNotElsewhere) {
    const fs::path level = Combyx::Board::GetEditFilePathName(7);
    const auto refused = Combyx::LevelSaver::WriteText("{}", level);
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.error.find("read-only"), std::string::npos) << refused.error;
    // A refusal must come before the file is created, not after.
    EXPECT_FALSE(fs::exists(level));

    // SetUp makes no exchange folder, so the writer has to create it.
    const auto exchanged = Combyx::LevelSaver::WriteText("{}", m_root / "exchange/level_0007.json");
    EXPECT_TRUE(exchanged.ok) << exchanged.error;

    // Content a test or an option points elsewhere is writable again.
    rt::Paths::SetDataFolder(m_root / "share/combyx");
    EXPECT_FALSE(rt::Paths::ContentIsInstalled());
    EXPECT_TRUE(Combyx::LevelSaver::WriteText("{}", level).ok);
}

}  // namespace
