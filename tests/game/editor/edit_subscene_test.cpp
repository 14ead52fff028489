/*
 * Runs the level editor inside the real main scene and checks what a user would notice: the level
 * label, the message box, the toggles, the check panel and the files written. The fixture makes a
 * temporary data folder, brings the game to its main scene and only then points the data and
 * exchange folders at the copy. A test opens a level, calls the same handlers the buttons use, and
 * lets frames or seconds pass before looking, since screens, fades and boxes need time to change.
 * The exchange folder and the level writer are static settings, so they are put back after each
 * test.
 */
#include "game/editor/edit_subscene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "framework/core/system_configure.h"
#include "framework/ui/ui_manager.h"
#include "framework/ui/ui_message.h"
#include "game/editor/edit_board.h"
#include "game/editor/edit_tile.h"
#include "game/editor/level_saver.h"
#include "game/editor/ui_edit.h"
#include "game/flow/game_fixture.h"
#include "game/screens/ui_level_play.h"
#include "game/screens/ui_pause.h"
#include "runtime/core/paths.h"
#include "runtime/ui/text.h"
#include "runtime/ui/toggle.h"
#include "runtime/ui/toggle_group.h"
#include "support/log_capture.h"

using Combyx::EditBoard;
using Combyx::EditModel;
using Combyx::EditSubscene;
using Combyx::UIEdit;
using Kestu::UI::UIManager;

namespace {

namespace fs = std::filesystem;

// The game's main scene with its data folder in a temporary copy holding levels 0 to 6, so the
// editor saves where the game loads levels from, as it does on a desktop.
struct EditSubsceneTest : flow_testing::GameFixture {
    // Root of this test's temporary tree: the level files go below it and uploads into its
    // exchange folder. TearDown deletes it whole.
    fs::path dir;

    void SetUp() override {
        // mkdtemp replaces the six X's in place, so it needs a writable string; the same buffer
        // then holds the path of the new folder.
        std::string pattern = (fs::temp_directory_path() / "edit-scene-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        const fs::path levels = dir / "Brevin/Tarvo/Resources/Levels";
        fs::create_directories(levels);
        const fs::path shipped = fs::path(COMBYX_SOURCE_DIR) / "assets/Brevin/Tarvo/Resources/Levels";
        // Levels 0 and 3 are not among the copies, and the tests for a missing level depend on
        // that.
        for (const char* name : {"level_0001.json", "level_0002.json", "level_0005.json", "level_0006.json"})
            fs::copy_file(shipped / name, levels / name);
        ASSERT_TRUE(RunToMainScene());
        rt::Paths::SetDataFolder(dir);
        UIEdit::SetExchangeFolder(dir / "exchange");
    }
    // The two static settings are cleared here as well, because a failed assertion ends a test
    // before its own cleanup and a replaced writer would then reach the next test. Deleting with
    // an error code keeps a failed removal from throwing.
    void TearDown() override {
        UIEdit::SetExchangeFolder({});
        Combyx::LevelSaver::SetWriter({});
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    void Open(int level) {
        // Past the main scene's opening fade, which fades queue behind.
        while (UIManager::Instance()->IsFading()) Steps(1);
        // The level number travels as the scene's argument; the two frames after it let the editor
        // become the current subscene.
        Manager()->Activate("Edit", 0, Kestu::ArgumentList{level});
        Steps(2);
    }
    // Null whenever another subscene is current. Board, Ui and Label pass that on as null or an
    // empty string, so a wrong scene shows up as a failed check where these are compared.
    static EditSubscene* Edit() { return dynamic_cast<EditSubscene*>(Current()); }
    static EditBoard* Board() { return Edit() ? Edit()->GetEditBoard() : nullptr; }
    static UIEdit* Ui() { return Edit() ? Edit()->GetUIEdit() : nullptr; }
    static std::string Label() { return Ui() && Ui()->m_levelText ? Ui()->m_levelText->GetText() : std::string(); }
    static Kestu::UI::UIMessage* Message() { return UIManager::Instance()->Find<Kestu::UI::UIMessage>("Message"); }
    static std::string MessageText() {
        auto* m = Message();
        return m && m->m_messageText ? m->m_messageText->GetText() : std::string();
    }
    // Takes no mode or id: the board uses whatever was selected last, so a test sets the mode and
    // piece type first.
    void Click(glm::ivec2 cell) {
        Board()->OnClickTile(Board()->EditTileAt(cell));
        Steps(1);
    }
    // Press and release each get a frame of their own, so that a later Escape counts as a new key
    // press.
    void Escape() {
        rt::Input::FeedKey(rt::KeyCode::Escape, true);
        Steps(1);
        rt::Input::FeedKey(rt::KeyCode::Escape, false);
        Steps(1);
    }
};

}  // namespace

TEST_F(EditSubsceneTest, OpensOnTheLevelWithItsSelectorsAndStepsBetweenLevels) {
    testing_support::LogCapture log;
    Open(5);
    ASSERT_NE(Edit(), nullptr);
    ASSERT_NE(Ui(), nullptr);
    ASSERT_NE(Board(), nullptr);
    EXPECT_EQ(Edit()->Level(), 5);
    EXPECT_EQ(Board()->Level(), 5);
    EXPECT_EQ(Label(), "Level 5");
    EXPECT_FALSE(Board()->Model().Pieces().empty());
    EXPECT_EQ(Board()->EditMode(), EditModel::Mode::Piece);
    EXPECT_TRUE(log.Contains("Mode - Piece"));
    // Twelve piece colours: toggles 12 to 15 are hidden.
    ASSERT_EQ(Ui()->m_pieceToggles.size(), 16u);
    EXPECT_TRUE(Ui()->m_pieceToggles[11]->gameObject().ActiveSelf());
    EXPECT_FALSE(Ui()->m_pieceToggles[12]->gameObject().ActiveSelf());

    // A toggle names what it selects.
    Ui()->m_pieceToggles[3]->SetIsOn(true);
    EXPECT_EQ(Board()->PieceType(), 3);
    Ui()->SetMode(EditModel::Mode::Stone);
    EXPECT_EQ(Board()->EditMode(), EditModel::Mode::Stone);
    EXPECT_FALSE(Ui()->m_tileToggleGroup->gameObject().ActiveSelf());
    EXPECT_TRUE(Ui()->m_stoneToggleGroup->gameObject().ActiveSelf());

    // Only selections have changed so far, not cells, so the step to the next level is not held up
    // by the question about unsaved edits.
    Ui()->OnNextLevel();
    Seconds(0.5f);
    EXPECT_EQ(Edit()->Level(), 6);
    EXPECT_EQ(Label(), "Level 6");
    Ui()->OnPrevLevel();
    Seconds(0.5f);
    EXPECT_EQ(Edit()->Level(), 5);
}

TEST_F(EditSubsceneTest, PreviousOnLevelZeroDoesNothingAndAMissingLevelIsAnEmptyGrid) {
    testing_support::LogCapture log;
    Open(1);
    Ui()->OnPrevLevel();
    Seconds(0.5f);
    EXPECT_EQ(Edit()->Level(), 0);
    EXPECT_TRUE(Board()->Model().Pieces().empty());  // there is no level 0: an empty grid to paint
    // 63 is 9 columns times 7 rows: a missing level still gets its full set of tiles to paint.
    EXPECT_EQ(Board()->EditTiles().size(), 63u);
    // Opening a missing level may leave a message box up, so it is closed before the second step
    // back is tried.
    if (Message()) Message()->Close();
    Seconds(0.5f);
    Ui()->OnPrevLevel();
    Seconds(0.5f);
    EXPECT_EQ(Edit()->Level(), 0);
}

TEST_F(EditSubsceneTest, PieceModeLocksTheIdsOfExtras) {
    testing_support::LogCapture log;
    Open(5);
    Ui()->SetMode(EditModel::Mode::Extra);
    Board()->SetPieceType(2);
    Click({0, 6});
    Board()->SetPieceType(5);
    Click({8, 6});
    // Clearing the log here means the ids found below were logged by the switch to Piece mode and
    // not by earlier steps.
    log.Clear();
    Ui()->SetMode(EditModel::Mode::Piece);
    // The ids are read back from the board instead of assumed to be 2 and 5, since the shipped
    // level may hold extras of its own and a click on a filled cell empties it.
    const auto extras = *Board()->GetDeployedTileTypes(static_cast<int32_t>(Combyx::TileType::Extra));
    ASSERT_FALSE(extras.empty());
    for (const int32_t id : extras) {
        EXPECT_TRUE(log.Contains("ID: " + std::to_string(id)));
        EXPECT_FALSE(Ui()->m_pieceToggles[static_cast<size_t>(id)]->Interactable()) << id;
    }
    // Covers the twelve visible toggles: those whose id is not among the extras must stay usable,
    // so locking too many fails as well.
    for (int32_t id = 0; id < 12; ++id) {
        if (std::find(extras.begin(), extras.end(), id) != extras.end()) continue;
        EXPECT_TRUE(Ui()->m_pieceToggles[static_cast<size_t>(id)]->Interactable()) << id;
    }
}

TEST_F(EditSubsceneTest, UnsavedEditsAreMarkedAndLeavingAsksFirst) {
    testing_support::LogCapture log;
    Open(5);
    Board()->SetPieceType(9);
    // A click on a filled cell empties it and one on an empty cell paints it, so an odd number
    // leaves the cell changed whatever the level held there: empty, 9, empty, 9 or filled, empty,
    // 9, empty.
    Click({0, 0});
    Click({0, 0});
    Click({0, 0});
    ASSERT_TRUE(Board()->IsDirty());
    EXPECT_EQ(Label(), "Level 5 *");

    // The back key cancels the question: nothing happens.
    Ui()->OnNextLevel();
    Steps(2);
    ASSERT_NE(Message(), nullptr);
    Escape();
    Seconds(0.6f);
    EXPECT_EQ(Edit()->Level(), 5);
    EXPECT_TRUE(Board()->IsDirty());

    // Discard goes on without saving.
    Ui()->OnNextLevel();
    Steps(2);
    ASSERT_NE(Message(), nullptr);
    // In this box the right button discards and the left one, used further down, saves.
    Message()->OnRightButton();
    Seconds(0.8f);
    EXPECT_EQ(Edit()->Level(), 6);
    EXPECT_NE(Board()->LevelText(), "");

    // Save writes the file, then goes on.
    Board()->SetPieceType(9);
    Click({0, 0});
    // Taken before leaving, because the board holds level 5 once the step back is done.
    const std::string edited = Board()->LevelText();
    Ui()->OnPrevLevel();
    Steps(2);
    ASSERT_NE(Message(), nullptr);
    Message()->OnLeftButton();
    Seconds(0.8f);
    EXPECT_EQ(Edit()->Level(), 5);
    std::ifstream in(dir / "Brevin/Tarvo/Resources/Levels/level_0006.json");
    std::ostringstream saved;
    saved << in.rdbuf();
    EXPECT_EQ(saved.str(), edited);

    // Replay drops unsaved edits without asking.
    Click({0, 0});
    Click({0, 0});
    Click({0, 0});
    ASSERT_TRUE(Board()->IsDirty());
    Ui()->OnReplay();
    Seconds(0.5f);
    EXPECT_EQ(Message(), nullptr);
    EXPECT_FALSE(Board()->IsDirty());
    EXPECT_EQ(Label(), "Level 5");
}

TEST_F(EditSubsceneTest, PlayTestNeedsTheLevelsFile) {
    testing_support::LogCapture log;
    Open(3);  // no file for level 3 in the data folder
    Ui()->OnPlay();
    Steps(2);
    ASSERT_NE(Message(), nullptr);
    EXPECT_EQ(MessageText(), "The selected level does not exist.");
    Message()->Close();
    Seconds(0.5f);
    EXPECT_EQ(Current()->m_name, "Edit");

    // Painted and saved, it can be played.
    Click({4, 3});
    Click({4, 4});
    // Saving creates the file in the data folder that Play looks for; without it the same message
    // would appear again.
    ASSERT_TRUE(Board()->Save().ok);
    Ui()->OnPlay();
    Seconds(1.0f);
    EXPECT_EQ(Current()->m_name, "Play");
    EXPECT_EQ(dynamic_cast<Combyx::FieldSubscene*>(Current())->Level(), 3);
}

TEST_F(EditSubsceneTest, UploadAndDownloadGoThroughTheExchangeFolder) {
    testing_support::LogCapture log;
    Open(5);
    Ui()->OnUpload();
    Steps(2);
    EXPECT_EQ(Ui()->GetLoadProgress(), UIEdit::Progress::None);
    const fs::path exported = dir / "exchange/level_0005.json";
    ASSERT_TRUE(fs::exists(exported));

    // A file that is not a level: the error box, and nothing is written.
    std::ofstream(dir / "exchange/level_0006.json") << "not a level";
    Ui()->OnNextLevel();
    Seconds(0.5f);
    const fs::path own = dir / "Brevin/Tarvo/Resources/Levels/level_0006.json";
    // The level's own file is read before and after the failed download, which shows that the bad
    // text never replaced it.
    std::ifstream before(own);
    std::ostringstream old;
    old << before.rdbuf();
    Ui()->OnDownload();
    Steps(2);
    EXPECT_EQ(MessageText(), "Faild to upload or download level 6");
    std::ifstream after(own);
    std::ostringstream now;
    now << after.rdbuf();
    EXPECT_EQ(now.str(), old.str());
    Message()->Close();
    Seconds(0.5f);

    // Level 5's export downloaded into level 6, which fails no check, is loaded; a broken one is
    // loaded with the check panel open.
    fs::copy_file(exported, dir / "exchange/level_0006.json", fs::copy_options::overwrite_existing);
    Ui()->OnDownload();
    Seconds(0.6f);
    EXPECT_EQ(Board()->LevelText(), [&] {
        std::ifstream in(exported);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }());
    EXPECT_FALSE(Ui()->m_checkPanel->ActiveSelf());
    // Piece 0 has cells in rows 0 and 2 of column 0 with nothing in row 1, so its two halves do
    // not touch. The level still parses, which is why it is loaded and reported instead of
    // refused.
    std::ofstream(dir / "exchange/level_0006.json", std::ios::trunc)
        << R"({"cellData": ["0,1,0,0", "0,1,0,2"], "pivotData": ["0,3,3"]})";
    Ui()->OnDownload();
    Seconds(0.6f);
    EXPECT_TRUE(Ui()->m_checkPanel->ActiveSelf());
    EXPECT_NE(Ui()->m_checkText->GetText().find("not connected"), std::string::npos) << Ui()->m_checkText->GetText();
}

TEST_F(EditSubsceneTest, TheCheckPanelSaysUniqueTwoSolutionsOrUnsolvable) {
    testing_support::LogCapture log;
    Open(5);
    struct Case {
        const char* level;
        const char* says;
    };
    // The first level is one two-cell piece on exactly two cells, so it fits one way. In the
    // second, three cells stand in a column: the two-cell piece takes rows 0 and 1 or rows 1 and
    // 2, and the single cell fills the end left over, giving 2 solutions.
    const Case cases[] = {
        {R"({"cellData": ["0,1,0,0", "0,1,0,1"], "pivotData": ["0,1,1"]})", "Solvable: one solution."},
        {R"({"cellData": ["0,1,0,0", "0,1,0,1", "1,1,0,2"], "pivotData": ["0,1,1", "1,5,1"]})", "Solvable: 2 solutions."},
        {R"({"cellData": ["0,1,0,0", "0,3,0,1", "1,1,2,2"], "pivotData": ["0,1,1", "1,5,1"]})", "Not solvable."},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Board()->LoadText(c.level));
        Ui()->OnCheck();
        EXPECT_TRUE(Ui()->m_checkPanel->ActiveSelf());
        // The verdict is read a few frames after the check is started, not straight after OnCheck.
        // Closing the panel at the end of each round lets the next one show that OnCheck opens it.
        Steps(3);
        const std::string text = Ui()->m_checkText->GetText();
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
        EXPECT_NE(text.find("Difficulty: "), std::string::npos) << text;
        Ui()->OnCloseCheck();
    }
    // Show solution draws the unique level's one solution on the grid.
    ASSERT_TRUE(Board()->LoadText(cases[0].level));
    Ui()->OnCheck();
    Steps(3);
    Ui()->OnShowSolution();
    EXPECT_TRUE(Board()->IsSolutionShown());
    // Closing the panel also takes the drawn solution off the grid, so it cannot be mistaken for
    // painted cells.
    Ui()->OnCloseCheck();
    EXPECT_FALSE(Board()->IsSolutionShown());
}

// In debug mode the play display's edit button opens the editor on the level being played; there
// the back key opens the pause dialog, whose Home and Retry ask first about unsaved edits.
TEST_F(EditSubsceneTest, FromPlayToTheEditorAndThePausesWayOut) {
    testing_support::LogCapture log;
    auto* config = Kestu::Sys::SystemConfigure::Instance();
    ASSERT_NE(config, nullptr);
    // The configuration is one shared object, so the flag is switched off again at the end of the
    // test.
    config->m_isDebugMode = true;
    while (UIManager::Instance()->IsFading()) Steps(1);
    Manager()->Activate("Play", 0, Kestu::ArgumentList{2});
    Seconds(1.0f);
    auto* play = dynamic_cast<Combyx::UILevelPlay*>(UIManager::Instance()->CurrentHud());
    ASSERT_NE(play, nullptr);
    play->OnEdit();
    Seconds(1.0f);
    ASSERT_NE(Edit(), nullptr);
    EXPECT_EQ(Edit()->Level(), 2);
    EXPECT_EQ(Board()->Level(), 2);

    Board()->SetPieceType(9);
    Click({0, 0});
    Click({0, 0});
    Click({0, 0});
    ASSERT_TRUE(Board()->IsDirty());
    Escape();
    auto* pause = UIManager::Instance()->Find<Combyx::UIPause>("Pause");
    ASSERT_NE(pause, nullptr);
    // Retry asks; Save writes the edits, then the level reloads from the file.
    const std::string edited = Board()->LevelText();
    pause->OnRetry();
    Steps(2);
    ASSERT_NE(Message(), nullptr);
    Message()->OnLeftButton();
    Seconds(1.5f);
    EXPECT_FALSE(Board()->IsDirty());
    EXPECT_EQ(Board()->LevelText(), edited);
    // Home asks too; Discard leaves for the lobby.
    Click({0, 0});
    ASSERT_TRUE(Board()->IsDirty());
    Escape();
    // The dialog is looked up anew after the second Escape; the pointer from the first one may no
    // longer be valid.
    pause = UIManager::Instance()->Find<Combyx::UIPause>("Pause");
    ASSERT_NE(pause, nullptr);
    pause->OnHome();
    Steps(2);
    ASSERT_NE(Message(), nullptr);
    Message()->OnRightButton();
    Seconds(1.5f);
    EXPECT_EQ(Current()->m_name, "Lobby");
    config->m_isDebugMode = false;
}

TEST_F(EditSubsceneTest, CtrlSSavesAndAFolderThatCannotBeWrittenSaysSoAndKeepsTheEdits) {
    testing_support::LogCapture log;
    Open(5);
    Board()->SetPieceType(9);
    Click({0, 0});
    Click({0, 0});
    Click({0, 0});
    ASSERT_TRUE(Board()->IsDirty());
    // Control goes down before S and both are held through the same frame, so the editor sees the
    // combination. S is released first.
    rt::Input::FeedKey(rt::KeyCode::LeftControl, true);
    rt::Input::FeedKey(rt::KeyCode::S, true);
    Steps(1);
    rt::Input::FeedKey(rt::KeyCode::S, false);
    rt::Input::FeedKey(rt::KeyCode::LeftControl, false);
    Steps(1);
    EXPECT_FALSE(Board()->IsDirty());
    EXPECT_EQ(Label(), "Level 5");

    // Stands in for a disk that refuses: it writes nothing, fills in the reason and reports
    // failure. The message must carry that reason on to the user.
    Combyx::LevelSaver::SetWriter([](const fs::path&, std::string_view, std::string& error) {
        error = "Read-only file system";
        return false;
    });
    Click({0, 0});
    const std::string edited = Board()->LevelText();
    Ui()->OnSave();
    Steps(2);
    // The normal writer returns before the assertions, so a failed one cannot leave the refusing
    // writer in place.
    Combyx::LevelSaver::SetWriter({});
    ASSERT_NE(Message(), nullptr);
    EXPECT_NE(MessageText().find("could not be saved"), std::string::npos) << MessageText();
    EXPECT_NE(MessageText().find("Read-only file system"), std::string::npos) << MessageText();
    EXPECT_TRUE(Board()->IsDirty());
    EXPECT_EQ(Board()->LevelText(), edited);
    EXPECT_EQ(Label(), "Level 5 *");
}
