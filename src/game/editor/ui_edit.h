#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/board/tile_type.h"
#include "game/editor/edit_model.h"
#include "game/screens/ui_play.h"

namespace rt {
class GameObject;
class Text;
class Toggle;
class ToggleGroup;
}  // namespace rt

namespace Combyx {

class EditBoard;
class EditSubscene;

// The level editor's display: mode, piece and stone selectors, previous and next level, play
// test, home, save (also Ctrl+S) with an unsaved mark on the level label, the check panel,
// generate and again with the seed, and upload and download through a level-exchange folder.
// Leaving with unsaved edits asks first; Replay is the explicit way to drop them.
class UIEdit : public UIPlay {
public:
    RT_COMPONENT(UIEdit);

    enum class LoadMode : int32_t { None = 0, Upload = 1, Download = 2 };
    enum class Progress : int32_t { None = 0, Loading = 1, Completed = 2, Error = 3 };

    // Set on the template.
    rt::ToggleGroup* m_modeToggleGroup = nullptr;
    rt::Toggle* m_firstModeToggle = nullptr;
    rt::ToggleGroup* m_tileToggleGroup = nullptr;
    rt::ToggleGroup* m_stoneToggleGroup = nullptr;
    rt::Toggle* m_firstPieceToggle = nullptr;
    std::vector<rt::Toggle*> m_pieceToggles;
    rt::Toggle* m_firstStoneToggle = nullptr;
    rt::GameObject* m_checkPanel = nullptr;
    rt::Text* m_checkText = nullptr;
    rt::Text* m_seedText = nullptr;

    EditSubscene* GetEditSubscene() const { return m_editSubscene; }
    bool IsInitialized() const { return m_initialized; }
    LoadMode GetLoadMode() const { return m_loadMode; }
    Progress GetLoadProgress() const { return m_loadProgress; }

    void OnOpen() override;
    void SetSubscene(FieldSubscene* fieldSubscene) override;
    void UpdateLevelInfo(int32_t level) override;
    void OnModeToggle(rt::Toggle* toggle);
    void SetMode(EditModel::Mode mode);
    void DisableTilesTypes(TileType tileType);
    void OnPieceToggle(rt::Toggle* toggle);
    void OnStoneToggle(rt::Toggle* toggle);

    void OnPrevLevel();
    void OnNextLevel();
    // Reloads the level as saved, dropping the edits without asking.
    void OnReplay();
    void OnPlay();
    void OnHome();
    void OnSave();
    void OnCheck();
    void OnShowSolution();
    void OnCloseCheck();
    void OnGenerate();
    void OnGenerateAgain();
    void OnUpload();
    void OnDownload();

    // Runs `leave` at once when nothing is unsaved; otherwise asks "Save" / "Discard" first (the
    // back key cancels). For the pause dialog's Retry and Home too.
    void AskBeforeLeaving(std::function<void()> leave);
    void ConfirmLeave(std::function<void()> leave) override { AskBeforeLeaving(std::move(leave)); }

    // Where Upload writes and Download reads level files ("level-exchange" in the persistent-data
    // folder unless set).
    static std::filesystem::path ExchangeFolder();
    static void SetExchangeFolder(std::filesystem::path folder);

protected:
    void Awake() override;
    void Update() override;
    void OnClose() override;

private:
    EditBoard* Board() const;
    void ShowCheckPanel();
    void ShowReport();
    void ShowSeed();
    void Finish(LoadMode mode, bool ok);
    std::string LevelFileName() const;

    EditSubscene* m_editSubscene = nullptr;
    bool m_initialized = false;
    LoadMode m_loadMode = LoadMode::None;
    Progress m_loadProgress = Progress::None;
    bool m_checkAfterReload = false;
};

}  // namespace Combyx
