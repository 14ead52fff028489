/*
 * Connects the editor's controls to the edit board of the current sub-scene. Selector toggles pass
 * the mode and ids to the sub-scene, while the board reports back through three callbacks that
 * refresh the level label, the check report and the seed. Actions that would lose edits pass
 * through AskBeforeLeaving, except Replay. Upload and download do their file work at once but only
 * record the outcome, which Update picks up on a later step to show a message or reload the level.
 * OnOpen has to run before SetSubscene, because the toggle handlers do nothing until the display
 * is initialized.
 */
#include "game/editor/ui_edit.h"

#include <utility>

#include "framework/core/log.h"
#include "framework/ui/ui_manager.h"
#include "game/board/board_palette.h"
#include "game/board/level_data.h"
#include "game/editor/edit_board.h"
#include "game/editor/edit_subscene.h"
#include "game/editor/level_saver.h"
#include "game/flow/event_defines.h"
#include "game/flow/subscene_manager.h"
#include "runtime/core/game_object.h"
#include "runtime/core/messenger.h"
#include "runtime/core/paths.h"
#include "runtime/core/resources.h"
#include "runtime/input/input.h"
#include "runtime/text/composite_format.h"
#include "runtime/ui/text.h"
#include "runtime/ui/toggle.h"
#include "runtime/ui/toggle_group.h"
#include "runtime/ui/ui_image.h"

namespace Combyx {
namespace {

using Kestu::Log;
using Kestu::UI::UIManager;

std::filesystem::path& ExchangeOverride() {
    static std::filesystem::path folder;
    return folder;
}

// These texts are also the object names OnModeToggle looks for, so changing one means renaming the
// matching toggle on the template too.
const char* ModeName(EditModel::Mode mode) {
    switch (mode) {
        case EditModel::Mode::Piece: return "Piece";
        case EditModel::Mode::Stone: return "Stone";
        case EditModel::Mode::Extra: return "Extra";
    }
    return "Piece";
}

// Reads the id from the toggle's object name, digit by digit: "12" runs through 0, 1 and 12. A
// null toggle, an empty name or any character other than a digit gives no id.
std::optional<int32_t> IndexOf(const rt::Toggle* toggle) {
    if (!toggle) return std::nullopt;
    const std::string& name = toggle->gameObject().Name();
    int32_t value = 0;
    if (name.empty()) return std::nullopt;
    for (const char c : name) {
        // The limit is tested before the next digit is added, so the largest possible result is
        // 100000 * 10 + 9 = 1000009, far from overflowing int32_t.
        if (c < '0' || c > '9' || value > 100000) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

void Show(rt::GameObject* object, bool on) {
    if (object) object->SetActive(on);
}

void Show(rt::ToggleGroup* group, bool on) {
    if (group) group->gameObject().SetActive(on);
}

// Null while there is no valid UI manager; callers test it and skip their messages, so the
// editor's actions also work without a UI.
UIManager* Ui() { return UIManager::IsValidInstance() ? UIManager::Instance() : nullptr; }

void Warn(const std::string& text) {
    if (Ui()) UIManager::MessageBoxIndirect("Warning", text, [] {}, "Ok");
}

}  // namespace

std::filesystem::path UIEdit::ExchangeFolder() {
    // An empty path counts as not set, so passing one to SetExchangeFolder brings back the default
    // folder.
    if (!ExchangeOverride().empty()) return ExchangeOverride();
    return rt::Paths::PersistentDataFolder() / "level-exchange";
}

void UIEdit::SetExchangeFolder(std::filesystem::path folder) { ExchangeOverride() = std::move(folder); }

// Null when no sub-scene is set or the one given was not an EditSubscene, which is why the
// handlers test it before use.
EditBoard* UIEdit::Board() const { return m_editSubscene ? m_editSubscene->GetEditBoard() : nullptr; }

void UIEdit::Awake() {
    UIPlay::Awake();
    // The selectors report the toggle that changed, which names its mode or id.
    const auto wire = [this](rt::ToggleGroup* group, void (UIEdit::*handler)(rt::Toggle*)) {
        if (!group) return;
        for (rt::Transform* child : group->transform().Children()) {
            auto* toggle = child->gameObject().GetComponent<rt::Toggle>();
            if (!toggle) continue;
            // The new value is ignored here because the handlers ask the toggle itself, and they
            // need the toggle anyway to read its name.
            toggle->OnValueChanged().AddListener([this, toggle, handler](bool) { (this->*handler)(toggle); });
        }
    };
    wire(m_modeToggleGroup, &UIEdit::OnModeToggle);
    wire(m_tileToggleGroup, &UIEdit::OnPieceToggle);
    wire(m_stoneToggleGroup, &UIEdit::OnStoneToggle);
}

void UIEdit::OnOpen() {
    UIPlay::OnOpen();
    const int32_t colours = BoardPalette::BlockColorCount();
    for (size_t i = 0; i < m_pieceToggles.size(); ++i) {
        rt::Toggle* toggle = m_pieceToggles[i];
        if (!toggle) continue;
        // A toggle's position in the list is its colour number: with 8 colours, toggles 0 to 7 are
        // shown and tinted, and the rest are hidden.
        const bool shown = static_cast<int32_t>(i) < colours;
        toggle->gameObject().SetActive(shown);
        if (!shown) continue;
        // The chip is the toggle's own image; its "on" graphic is the ring round it.
        const glm::vec4 c = BoardPalette::BlockColor(static_cast<int32_t>(i));
        if (auto* chip = toggle->GetComponent<rt::UiImage>()) chip->SetColor({c.r, c.g, c.b, c.a});
    }
    Show(m_checkPanel, false);
    // From here on the toggle handlers and the save shortcut react; before this they return
    // without doing anything.
    m_initialized = true;
}

void UIEdit::OnClose() {
    // The callbacks hold a plain pointer to this display, so they are taken off the board before
    // the display closes and can't be called on it later.
    if (EditBoard* board = Board()) {
        board->OnChanged = nullptr;
        board->OnCheckDone = nullptr;
        board->OnGenerated = nullptr;
    }
    m_initialized = false;
    UIPlay::OnClose();
}

void UIEdit::SetSubscene(FieldSubscene* fieldSubscene) {
    // Another kind of field sub-scene gives null here; the display then stays open without a board
    // and its board actions do nothing.
    m_editSubscene = dynamic_cast<EditSubscene*>(fieldSubscene);
    if (EditBoard* board = Board()) {
        board->OnChanged = [this] {
            UpdateLevelInfo(m_level);
            if (!m_checkAfterReload) return;
            // Cleared before the check starts, so a download asks for one check and later changes
            // on the board don't start another.
            m_checkAfterReload = false;
            OnCheck();
        };
        board->OnCheckDone = [this] { ShowReport(); };
        board->OnGenerated = [this](bool ok) {
            ShowSeed();
            if (!ok) Warn("No level came out of the generator for this level and seed.");
        };
    }
    // Done after m_editSubscene is replaced, so the unsaved mark and the seed belong to the new
    // board.
    UpdateLevelInfo(m_level);
    ShowSeed();
    // Switching the first toggles on selects the first mode, stone and piece; when they are on
    // already, their handlers are run for them.
    for (auto [toggle, handler] : {std::pair{m_firstModeToggle, &UIEdit::OnModeToggle},
                                   std::pair{m_firstStoneToggle, &UIEdit::OnStoneToggle},
                                   std::pair{m_firstPieceToggle, &UIEdit::OnPieceToggle}}) {
        if (!toggle) continue;
        if (toggle->IsOn())
            (this->*handler)(toggle);
        else
            toggle->SetIsOn(true);
    }
}

void UIEdit::UpdateLevelInfo(int32_t level) {
    UIPlay::UpdateLevelInfo(level);
    const EditBoard* board = Board();
    // The star is added to the text the label holds after the base call, so that call has to come
    // first.
    if (m_levelText && board && board->IsDirty()) m_levelText->SetText(m_levelText->GetText() + " *");
}

void UIEdit::OnModeToggle(rt::Toggle* toggle) {
    // Switching within a group can report the toggle going off as well as the one going on; only
    // the latter may choose a mode.
    if (!m_initialized || !toggle || !toggle->IsOn()) return;
    const std::string& name = toggle->gameObject().Name();
    for (const EditModel::Mode mode : {EditModel::Mode::Piece, EditModel::Mode::Stone, EditModel::Mode::Extra})
        if (name == ModeName(mode)) return SetMode(mode);
}

// Piece and Extra share the tile selector, while Stone swaps it for the stone selector. In the two
// tile modes, the ids already deployed as the other type are blocked, so one id is not picked for
// both.
void UIEdit::SetMode(EditModel::Mode mode) {
    Log::Trace(std::string("Mode - ") + ModeName(mode));
    if (m_editSubscene) m_editSubscene->SetEditMode(mode);
    Show(m_tileToggleGroup, mode != EditModel::Mode::Stone);
    Show(m_stoneToggleGroup, mode == EditModel::Mode::Stone);
    if (mode == EditModel::Mode::Piece) DisableTilesTypes(TileType::Extra);
    if (mode == EditModel::Mode::Extra) DisableTilesTypes(TileType::Normal);
}

void UIEdit::DisableTilesTypes(TileType tileType) {
    Combyx::Board* board = Combyx::Board::Instance();
    if (!board) return;
    const auto ids = board->GetDeployedTileTypes(static_cast<int32_t>(tileType));
    if (!ids) return;
    // Everything is enabled first, or ids blocked for the previous mode would stay blocked. With
    // deployed ids 1 and 3, toggles 1 and 3 end up disabled and the others usable.
    for (rt::Toggle* t : m_pieceToggles)
        if (t) t->SetInteractable(true);
    for (const int32_t id : *ids) {
        Log::Trace("ID: " + std::to_string(id));
        // An id may have no toggle: with 8 toggles, id 9 is passed over instead of indexing past
        // the end of the list.
        if (id >= 0 && static_cast<size_t>(id) < m_pieceToggles.size() && m_pieceToggles[static_cast<size_t>(id)])
            m_pieceToggles[static_cast<size_t>(id)]->SetInteractable(false);
    }
}

void UIEdit::OnPieceToggle(rt::Toggle* toggle) {
    if (!m_initialized || !toggle || !toggle->IsOn()) return;
    if (const auto id = IndexOf(toggle); id && m_editSubscene) m_editSubscene->SetPieceId(*id);
}

void UIEdit::OnStoneToggle(rt::Toggle* toggle) {
    if (!m_initialized || !toggle || !toggle->IsOn()) return;
    if (const auto id = IndexOf(toggle); id && m_editSubscene) m_editSubscene->SetStoneId(*id);
}

void UIEdit::AskBeforeLeaving(std::function<void()> leave) {
    const EditBoard* board = Board();
    // With no board, no unsaved edits or no UI to ask through, the action runs at once, before
    // this call returns. Otherwise it runs later, from the answer to the box.
    if (!board || !board->IsDirty() || !Ui()) return leave();
    // The answer can come after this display is gone, so the box keeps a reference that is looked
    // up again at that time instead of a plain pointer.
    rt::Ref<UIEdit> self(this);
    UIManager::MessageBoxIndirect(
        "Unsaved changes", "Level " + std::to_string(m_level) + " has changes that are not saved.",
        [self, leave] {
            UIEdit* ui = self.Get();
            EditBoard* b = ui ? ui->Board() : nullptr;
            // The action runs only once the save has succeeded. On failure OnSave tries again and
            // shows the reason, and the action is dropped, so the edits stay on the board.
            if (b && b->Save().ok) leave();
            else if (ui) ui->OnSave();  // says why it could not be saved; the editor stays
        },
        "Save", [leave] { leave(); }, "Discard");
}

void UIEdit::OnPrevLevel() {
    // Level 0 is the first one, so there is nothing before it and no question is asked.
    if (m_editSubscene && m_editSubscene->Level() <= 0) return;
    AskBeforeLeaving([] { rt::Messenger::Broadcast(EventDefines::PREV_LEVEL); });
}

void UIEdit::OnNextLevel() {
    AskBeforeLeaving([] { rt::Messenger::Broadcast(EventDefines::NEXT_LEVEL); });
}

void UIEdit::OnReplay() { rt::Messenger::Broadcast(EventDefines::REPLAY_LEVEL); }

void UIEdit::OnPlay() {
    // Copied into a local so that the action carries the number itself and needs nothing from this
    // display when it runs.
    const int32_t level = m_level;
    AskBeforeLeaving([level] {
        std::error_code ec;
        const std::string file = Combyx::Board::GetEditFilePathName(level);
        // Looked up inside the action, after the question about unsaved edits, because answering
        // "Save" may have just created the file of a new level.
        if (file.empty() || !std::filesystem::is_regular_file(file, ec)) {
            Warn("The selected level does not exist.");
            return;
        }
        if (SubsceneManager* manager = SubsceneManager::Instance()) manager->Activate("Play", 0.3f, Kestu::ArgumentList{level});
    });
}

void UIEdit::OnHome() {
    AskBeforeLeaving([] {
        if (SubsceneManager* manager = SubsceneManager::Instance()) manager->Activate("Lobby", 0.3f);
    });
}

void UIEdit::OnSave() {
    EditBoard* board = Board();
    if (!board) return;
    const LevelSaver::Result r = board->Save();
    if (r.ok) {
        if (Ui()) UIManager::Notice("Level " + std::to_string(m_level) + " saved.", true);
        return;
    }
    // An installed game's folder is read-only: say so, and keep the edits on the board.
    Warn("Level " + std::to_string(m_level) + " could not be saved to " + (r.path.empty() ? "its file" : r.path) +
         ": " + r.error + "\nThe changes are kept in the editor.");
}

void UIEdit::ShowCheckPanel() {
    Show(m_checkPanel, true);
    if (m_checkText) m_checkText->SetText("Checking…");
}

void UIEdit::OnCheck() {
    EditBoard* board = Board();
    if (!board) return;
    ShowCheckPanel();
    board->StartCheck();
    // Shows at once whatever result the check already has. If there is none yet, ShowReport
    // returns early and "Checking…" stays until the board calls OnCheckDone.
    ShowReport();
}

// Can run several times for one check. While the search is running it lists only the faults with a
// searching line; once it has ended, the solutions and the difficulty are added.
void UIEdit::ShowReport() {
    const EditBoard* board = Board();
    if (!board || !board->Check().Result() || !m_checkText) return;
    const LevelCheck::Report& r = *board->Check().Result();
    std::string text;
    // Faults found in the file come first and carry a prefix, which keeps them apart from the
    // faults the check found.
    for (const std::string& f : board->FileFaults()) text += "File: " + f + "\n";
    for (const std::string& f : r.faults) text += f + "\n";
    if (text.empty()) text = "No faults.\n";
    if (board->Check().Running()) {
        m_checkText->SetText(text + "Searching for solutions…");
        return;
    }
    if (r.stopped)
        text += "The search was stopped after " + std::to_string(static_cast<int>(LevelCheck::TIME_LIMIT)) + " s.\n";
    // The wording depends on whether counting finished. Zero solutions read "Not solvable." only
    // after a complete count, otherwise "No solution found yet."; 3 solutions from an incomplete
    // count read "at least 3 solutions."
    if (!r.Solvable())
        text += r.countComplete ? "Not solvable.\n" : "No solution found yet.\n";
    else if (r.Unique())
        text += "Solvable: one solution.\n";
    else
        text += "Solvable: " + std::string(r.countComplete ? "" : "at least ") + std::to_string(r.solutions) +
                " solutions.\n";
    text += "Difficulty: " + std::to_string(r.nodes) + " search placements, " + std::to_string(r.pieces) +
            " pieces, " + std::to_string(r.extras) + " extras, " + std::to_string(r.cells) + " cells, " +
            std::to_string(r.stones) + " stones.";
    m_checkText->SetText(text);
}

void UIEdit::OnShowSolution() {
    EditBoard* board = Board();
    if (board && !board->ShowSolution() && m_checkText) m_checkText->SetText(m_checkText->GetText() + "\nNo solution to show.");
}

void UIEdit::OnCloseCheck() {
    Show(m_checkPanel, false);
    // Closing the panel also takes the shown solution off the board.
    if (EditBoard* board = Board()) board->HideSolution();
}

void UIEdit::ShowSeed() {
    if (const EditBoard* board = Board(); board && m_seedText) m_seedText->SetText("Seed " + std::to_string(board->Seed()));
}

void UIEdit::OnGenerate() {
    // Passes the board's current seed back in, so the level is generated for the seed on display;
    // OnGenerateAgain leaves the seed to the board. The seed label is refreshed right away and
    // again when OnGenerated arrives.
    if (EditBoard* board = Board()) board->Generate(board->Seed());
    ShowSeed();
}

void UIEdit::OnGenerateAgain() {
    if (EditBoard* board = Board()) board->GenerateAgain();
    ShowSeed();
}

// Only the last part of the editor's own path, so a level has the same file name in the exchange
// folder. Empty when the level has no path, which both transfers treat as failure.
std::string UIEdit::LevelFileName() const {
    const std::string path = Combyx::Board::GetEditFilePathName(m_level);
    return path.empty() ? std::string() : std::filesystem::path(path).filename().string();
}

// Records the outcome for Update instead of acting on it, so messages and the reload happen there
// for uploads and downloads alike.
void UIEdit::Finish(LoadMode mode, bool ok) {
    m_loadMode = mode;
    m_loadProgress = ok ? Progress::Completed : Progress::Error;
}

void UIEdit::OnUpload() {
    const EditBoard* board = Board();
    // m_loadMode goes back to None only in Update, so a second transfer is ignored until the
    // outcome of the first has been handled.
    if (!board || m_loadMode != LoadMode::None) return;
    m_loadMode = LoadMode::Upload;
    if (Ui()) Ui()->ShowProgress(true, false);
    m_loadProgress = Progress::Loading;
    const std::string name = LevelFileName();
    // The name is tested first because joining an empty one would give the folder itself as the
    // target.
    const bool ok = !name.empty() && LevelSaver::WriteText(board->LevelText(), ExchangeFolder() / name).ok;
    Finish(LoadMode::Upload, ok);
}

void UIEdit::OnDownload() {
    if (!Board() || m_loadMode != LoadMode::None) return;
    // A download replaces the level's file and then reloads the board, so unsaved edits are asked
    // about before anything is read.
    AskBeforeLeaving([this] {
        m_loadMode = LoadMode::Download;
        if (Ui()) Ui()->ShowProgress(true, false);
        m_loadProgress = Progress::Loading;
        const std::string name = LevelFileName();
        const auto text = name.empty() ? std::nullopt : rt::Resources::ReadFile(ExchangeFolder() / name);
        // Only a level file is taken, and it goes where the reload will find it.
        const bool parses = text && LevelData::Parse(*text, name).has_value();
        const bool ok = parses && LevelSaver::WriteText(*text, Combyx::Board::GetEditFilePathName(m_level)).ok;
        // Work in progress is welcome; what the checker finds in it is shown once it is loaded.
        if (ok) m_checkAfterReload = !LevelChecker::Check(*text, name, Board()->CheckRules()).empty();
        Finish(LoadMode::Download, ok);
    });
}

void UIEdit::Update() {
    UIPlay::Update();
    if (m_initialized && rt::Input::GetShortcutDown(rt::KeyCode::S)) OnSave();
    // Each outcome is handled once: both branches put progress and mode back to None, which also
    // lets the next transfer start.
    switch (m_loadProgress) {
        case Progress::Error:
            // The indicator goes in this branch too, or it would stay up over the message.
            if (Ui()) Ui()->ShowProgress(false, false);
            if (Ui()) UIManager::MessageBoxIndirect("Warning", "Faild to upload or download level " + std::to_string(m_level), [] {}, "Ok");
            m_loadProgress = Progress::None;
            m_loadMode = LoadMode::None;
            break;
        case Progress::Completed: {
            if (Ui()) Ui()->ShowProgress(false, false);
            m_loadProgress = Progress::None;
            // Read before the mode is reset, and the reset comes before the broadcast, so
            // listeners that reload the level find the transfer finished.
            const bool download = m_loadMode == LoadMode::Download;
            m_loadMode = LoadMode::None;
            // Only a download changed the level's own file, so only a download needs the level
            // loaded again; an upload just takes the indicator down.
            if (download) rt::Messenger::Broadcast(EventDefines::REPLAY_LEVEL);
            break;
        }
        case Progress::None:
        case Progress::Loading: break;
    }
}

}  // namespace Combyx

RT_REGISTER_TYPE(Combyx::UIEdit, "Combyx.UIEdit") {
    using U = Combyx::UIEdit;
    type.Base<Combyx::UIPlay>();
    // The strings are the names the template's values are matched by, so they have to agree with
    // the template. Running state such as m_loadMode is left out because it is not set there.
    type.Field("m_modeToggleGroup", &U::m_modeToggleGroup);
    type.Field("m_firstModeToggle", &U::m_firstModeToggle);
    type.Field("m_tileToggleGroup", &U::m_tileToggleGroup);
    type.Field("m_stoneToggleGroup", &U::m_stoneToggleGroup);
    type.Field("m_firstPieceToggle", &U::m_firstPieceToggle);
    type.Field("m_pieceToggles", &U::m_pieceToggles);
    type.Field("m_firstStoneToggle", &U::m_firstStoneToggle);
    type.Field("m_checkPanel", &U::m_checkPanel);
    type.Field("m_checkText", &U::m_checkText);
    type.Field("m_seedText", &U::m_seedText);
    // Actions that can be reached by name; a handler missing from this list can still be called
    // from C++, but not through its name.
    type.Operation("OnPrevLevel", &U::OnPrevLevel);
    type.Operation("OnNextLevel", &U::OnNextLevel);
    type.Operation("OnReplay", &U::OnReplay);
    type.Operation("OnPlay", &U::OnPlay);
    type.Operation("OnHome", &U::OnHome);
    type.Operation("OnSave", &U::OnSave);
    type.Operation("OnCheck", &U::OnCheck);
    type.Operation("OnShowSolution", &U::OnShowSolution);
    type.Operation("OnCloseCheck", &U::OnCloseCheck);
    type.Operation("OnGenerate", &U::OnGenerate);
    type.Operation("OnGenerateAgain", &U::OnGenerateAgain);
    type.Operation("OnUpload", &U::OnUpload);
    type.Operation("OnDownload", &U::OnDownload);
}
