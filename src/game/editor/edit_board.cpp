/*
 * Turns clicks, drops and whole levels into changes of one EditModel, and redraws tiles and pieces
 * from it. A click toggles a cell in the model, which answers with the ids of the pieces to
 * rebuild; a drop writes the piece's pivot; a load, an import or a generated level replaces the
 * model outright. These paths end in Changed, which removes the solution ghosts and tells the
 * listener. Checks and generation are started by a call and carried on in Update, and a check
 * counts as current only while its text still matches the model.
 */
#include "game/editor/edit_board.h"

#include <algorithm>

#include "framework/core/log.h"
#include "framework/fx/object_pool_manager.h"
#include "game/board/level_data.h"
#include "game/board/piece_element.h"
#include "game/editor/edit_piece.h"
#include "game/editor/edit_tile.h"
#include "runtime/core/game_object.h"
#include "runtime/core/time.h"
#include "runtime/template/templates.h"
#include "runtime/ui/rect_transform.h"
#include "runtime/core/wake.h"

namespace Combyx {

using Kestu::Log;
using Kestu::ObjectPoolManager;

EditBoard* EditBoard::Instantiate(rt::Transform* parent) {
    rt::GameObject* root = rt::Templates::Instantiate(TEMPLATE, parent);
    EditBoard* board = root ? root->GetComponent<EditBoard>() : nullptr;
    if (auto* rect = root ? dynamic_cast<rt::RectTransform*>(&root->transform()) : nullptr) rect->UpdateLayoutTree();
    if (!board) Log::Error(std::string("The edit board template ") + TEMPLATE + " has no edit board.");
    return board;
}

LevelData::Limits EditBoard::LoadLimits() const {
    LevelData::Limits limits = Board::LoadLimits();
    // The board's own stone sprites set the number of stone types; with none, the base class's
    // limit stands.
    if (!m_stoneSprites.empty()) limits.stoneTemplates = static_cast<int32_t>(m_stoneSprites.size());
    return limits;
}

EditTile* EditBoard::EditTileAt(glm::ivec2 cell) const {
    return dynamic_cast<EditTile*>(m_slots.Find(glm::vec2(cell)));
}

// A solution ghost carries the id of the piece it stands for and sits in the same list, so ghosts
// are passed over here.
Piece* EditBoard::PieceById(int32_t id) const {
    const auto it = std::find_if(m_pieces.begin(), m_pieces.end(), [&](const Piece* p) {
        return p->Id() == id && std::find(m_solutionGhosts.begin(), m_solutionGhosts.end(), p) == m_solutionGhosts.end();
    });
    return it == m_pieces.end() ? nullptr : *it;
}

// A running check and a pending generation belong to the level being cleared, so they are dropped
// first. The saved text becomes that of the empty model, so a fresh board is not dirty.
void EditBoard::Prepare() {
    m_check.Cancel();
    m_generateRequested = false;
    Clear();
    m_stoneType = 0;
    m_pieceType = 0;
    m_model.Clear();
    m_savedText = m_model.ToJson();
    m_fileFaults.clear();
    PrepareEditableTiles();
    PrepareBottomGrids();
}

void EditBoard::PrepareEditableTiles() {
    for (int32_t col = 0; col < MAX_COLUMNS; ++col) {
        for (int32_t row = 0; row < MAX_ROWS; ++row) {
            auto* tile = dynamic_cast<EditTile*>(CreateTile(m_backgroundTilesAnchor, m_editTileTemplate, 1.0f));
            if (!tile) continue;
            const glm::vec2 p{static_cast<float>(col), static_cast<float>(row)};
            tile->transform().SetLocalPosition(GetLocalPosition(col, row));
            tile->SetBoardPosition(p);
            tile->SetSlotPosition(p);
            tile->SetTileType(TileType::None, 0);
            m_editTiles.push_back(tile);
            // EditTileAt looks cells up in this map; a tile missing from it would never be redrawn
            // by RefreshTile.
            m_slots.Add(p, tile);
        }
    }
}

void EditBoard::PrepareBottomGrids() {
    for (int32_t col = 0; col < PALETTE_COLUMNS; ++col) {
        for (int32_t row = 0; row < PALETTE_ROWS; ++row) {
            Tile* tile = CreateTile(m_paletteBackgroundAnchor, m_paletteTileTemplate, SCALED_TILE);
            if (!tile) continue;
            const glm::vec2 p{static_cast<float>(col), static_cast<float>(row)};
            // The same scaling as in PlaceInPalette; the two must agree, or pieces would not line
            // up with the palette's cells.
            tile->transform().SetLocalPosition(GetLocalPosition(col, row) * SCALED_TILE);
            tile->SetSlotPosition(p);
            tile->SetBoardPosition(p);
            tile->SetTileType(TileType::None, 0);
            m_paletteSlots.Add(p, tile);
        }
    }
}

void EditBoard::DestroyPieces() {
    m_solutionGhosts.clear();  // returned with the other pieces
    Board::DestroyPieces();
}

void EditBoard::DestroyTiles() {
    // Both containers hold plain pointers, so they are emptied before the base class disposes of
    // the tiles.
    m_editTiles.clear();
    m_paletteSlots.clear();
    Board::DestroyTiles();
}

void EditBoard::OnMoveToBoard(Piece* piece) {
    // The drop is what a save writes as the piece's tray place.
    if (piece && m_model.SetPivot(piece->Id(), glm::ivec2(piece->Pivot()))) Changed();
}

std::optional<std::vector<int32_t>> EditBoard::GetDeployedTileTypes(int32_t tileType) {
    return m_model.GetDeployedTileTypes(static_cast<TileType>(tileType));
}

void EditBoard::LoadImpl(std::optional<LevelData> levelData) {
    if (!levelData) return;
    m_levelData = std::move(levelData);
    m_levelData->Initialize(LoadLimits());
    m_model.Load(*m_levelData);
    for (int32_t i = 0; i < EditModel::CELL_COUNT; ++i) RefreshTile(EditModel::PositionOf(i));
    LoadPieces(*m_levelData);
    // Taken from the model and not from the file, so whatever the load dropped or mended does not
    // count as an unsaved edit.
    m_savedText = m_model.ToJson();

    // What the file says that the board no longer shows: the faults of the file less those of
    // the level as loaded. Neither check searches; that is the check's own work.
    const std::atomic<bool> noSearch{true};
    LevelChecker::Rules rules = CheckRules();
    // The rules hold the address of a local flag, so this copy must not be used beyond this
    // function.
    rules.stop = &noSearch;
    const std::string name = GetResourcePathName(m_level);
    m_fileFaults = LevelChecker::Check(m_levelData->ToJson(), name, rules);
    for (const std::string& shown : LevelChecker::Check(m_savedText, name, rules)) {
        // Each fault still shown cancels one equal entry, not all of them: a file with A, A, B and
        // a board with A leave A and B.
        const auto it = std::find(m_fileFaults.begin(), m_fileFaults.end(), shown);
        if (it != m_fileFaults.end()) m_fileFaults.erase(it);
    }
    Changed();
}

void EditBoard::LoadPieces(LevelData& levelData) {
    for (const PieceElement& element : levelData.Pieces) {
        Piece* piece = Board::CreatePiece(m_pieceBottomAnchor, element);
        if (!piece) continue;
        piece->SetIsExtra(false);
        PlaceInPalette(piece, element.Pivot());
    }
}

void EditBoard::LoadModel(const EditModel& model) {
    // Ghosts must go first: RemovePiece passes over them, so a ghost at the front of the list
    // would keep the loop below from ending.
    HideSolution();
    while (!m_pieces.empty()) RemovePiece(m_pieces.front()->Id());
    m_model = model;
    // These faults describe a file that this level did not come from. The saved text is left
    // alone, so a level that differs from it shows as unsaved.
    m_fileFaults.clear();
    for (int32_t i = 0; i < EditModel::CELL_COUNT; ++i) RefreshTile(EditModel::PositionOf(i));
    for (const auto& piece : m_model.Pieces()) ShowPiece(piece.id, m_pieceRegionAnchor);
    Changed();
}

bool EditBoard::LoadText(std::string_view text) {
    // Parsing comes before anything on the board is touched, so a text that is refused leaves the
    // present level in place.
    auto level = LevelData::Parse(text, GetResourcePathName(m_level));
    if (!level) return false;
    level->Initialize(LoadLimits());
    EditModel model;
    model.Load(*level);
    LoadModel(model);
    return true;
}

void EditBoard::Changed() {
    HideSolution();
    if (OnChanged) OnChanged();
}

LevelSaver::Result EditBoard::Save() {
    LevelSaver::Result result = LevelSaver::Save(m_model, m_level);
    if (result.ok) {
        m_savedText = m_model.ToJson();
        // Calls the listener directly and not through Changed: a save alters no cell, so a
        // solution on show can stay.
        if (OnChanged) OnChanged();
    }
    return result;
}

LevelChecker::Rules EditBoard::CheckRules() const {
    const LevelData::Limits limits = LoadLimits();
    LevelChecker::Rules rules;
    // A limit that is not set leaves the checker's own default in force.
    if (limits.pieceColours) rules.maxPieces = *limits.pieceColours;
    if (limits.stoneTemplates) rules.stoneTemplates = *limits.stoneTemplates;
    return rules;
}

void EditBoard::StartCheck() {
    HideSolution();
    m_checkedText = LevelText();
    m_check.Start(m_checkedText, GetResourcePathName(m_level), CheckRules());
    // Without a search the report is complete at once; otherwise Update() steps it.
    if (!m_check.Running() && OnCheckDone) OnCheckDone();
}

bool EditBoard::ShowSolution() {
    HideSolution();
    // The order matters: IsCheckCurrent also makes sure that there is a result before Result() is
    // dereferenced. A check of an older text is refused, since its placements may no longer fit
    // the cells.
    if (!IsCheckCurrent() || m_check.Running() || m_check.Result()->solution.empty()) return false;
    for (const LevelSolver::Placement& p : m_check.Result()->solution) {
        std::vector<glm::vec2> cells;
        for (const glm::ivec2 c : p.cells) cells.emplace_back(c);
        if (Piece* ghost = CreateGhostOnCells(m_pieceOnBoardAnchor, cells, p.pieceId)) m_solutionGhosts.push_back(ghost);
    }
    return !m_solutionGhosts.empty();
}

void EditBoard::HideSolution() {
    for (Piece* ghost : m_solutionGhosts) DestroyGhost(ghost);
    m_solutionGhosts.clear();
}

void EditBoard::Generate(uint64_t seed) {
    // Only notes the request. A second call before the next Update replaces the seed, so calls
    // with 5 and then 6 in one frame make one level, from 6.
    m_seed = seed;
    m_generateRequested = true;
}

void EditBoard::Update() {
    if (m_check.Update(rt::Time::UnscaledDeltaTime()) && OnCheckDone) OnCheckDone();
    if (m_check.Running()) rt::Wake::NextFrame();  // the search goes on a slice a frame
    if (!m_generateRequested) return;
    // Cleared before the work, so a listener that calls Generate from OnGenerated has its new
    // request kept for the next Update.
    m_generateRequested = false;
    // A few milliseconds for the largest levels: the generator solves each candidate it makes.
    const auto made = LevelGenerator::Generate(m_level, m_seed);
    // A text that the loader refuses counts as a failure too; the board then keeps its level, and
    // the listener hears false.
    const bool ok = made && LoadText(made->text);
    if (!ok) Log::Error("No level came out of the generator for level " + std::to_string(m_level) + ".");
    if (OnGenerated) OnGenerated(ok);
}

void EditBoard::OnDisable() {
    // Nothing may run on after the editor goes.
    m_check.Cancel();
    m_generateRequested = false;
    Board::OnDisable();
}

void EditBoard::OnClickTile(EditTile* tile) {
    // Piece and Extra paint with the same chosen colour and differ only in the cell's type; stones
    // have a choice of their own.
    switch (m_editMode) {
        case Mode::Piece: ToggleTileType(tile, TileType::Normal, m_pieceType); break;
        case Mode::Stone: ToggleTileType(tile, TileType::Stone, m_stoneType); break;
        case Mode::Extra: ToggleTileType(tile, TileType::Extra, m_pieceType); break;
    }
}

void EditBoard::ToggleTileType(EditTile* tile, TileType tileType, int32_t id) {
    if (!tile) return;
    // Slot positions were set from whole column and row numbers, so nothing is lost in the
    // conversion.
    const glm::ivec2 cell(tile->SlotPosition());
    const std::vector<int32_t> ids = m_model.ToggleTileType(cell, tileType, id);
    // The clicked cell is redrawn on its own because ShowPiece redraws only cells that a piece
    // holds; one just emptied or turned to stone would keep its old look.
    RefreshTile(cell);
    for (const int32_t i : ids) ShowPiece(i, m_pieceRegionAnchor);
    Changed();
}

std::vector<EditTile*> EditBoard::GetPieceCells(int32_t id) const {
    std::vector<EditTile*> tiles;
    for (const glm::ivec2 cell : m_model.GetPieceCells(id))
        if (EditTile* t = EditTileAt(cell)) tiles.push_back(t);
    return tiles;
}

void EditBoard::UpdatePieces(int32_t id) {
    m_model.UpdatePieces(id);
    ShowPiece(id, m_pieceRegionAnchor);
    Changed();
}

EditPiece* EditBoard::CreatePiece(int32_t id, rt::Transform* parent, const std::vector<EditTile*>& cells) {
    std::vector<glm::vec2> positions;
    positions.reserve(cells.size());
    for (const EditTile* t : cells) positions.push_back(t->BoardPosition());
    return CreatePieceAt(id, parent, positions);
}

EditPiece* EditBoard::CreatePieceAt(int32_t id, rt::Transform* parent, const std::vector<glm::vec2>& positions) {
    // The first cell is the origin from which the tiles are laid out, so an empty list has no
    // piece to give.
    if (positions.empty()) return nullptr;
    rt::GameObject* object = m_pieceTemplate ? ObjectPoolManager::InstantiateWithPool(&m_pieceTemplate->gameObject()) : nullptr;
    auto* piece = object ? object->GetComponent<EditPiece>() : nullptr;
    if (!piece) {
        Log::Error("The edit board's piece template has no edit piece.");
        ReturnToPool(object);
        return nullptr;
    }
    piece->Initialize(this, id, parent, positions);
    FillPiece(piece, positions, GetLocalPosition(positions.front()), m_tileNormal);
    return piece;
}

void EditBoard::RefreshTile(glm::ivec2 cell) {
    if (EditTile* t = EditTileAt(cell)) {
        const EditModel::EditCell& c = m_model.At(cell);
        t->SetTileType(c.type, c.id);
    }
}

void EditBoard::ShowPiece(int32_t id, rt::Transform* parent) {
    // The old piece goes even when the model has none with this id, which is how a piece erased
    // from the model leaves the palette.
    RemovePiece(id);
    const EditModel::PieceModel* model = m_model.FindPiece(id);
    if (!model) return;
    std::vector<glm::vec2> positions;
    positions.reserve(model->cells.size());
    for (const glm::ivec2 c : model->cells) positions.emplace_back(c);
    EditPiece* piece = CreatePieceAt(id, parent, positions);
    if (!piece) return;
    // Must use the same first cell that CreatePieceAt laid the tiles out from, or the match
    // positions would be shifted against the tiles.
    piece->m_positionOnBoard = GetMatchPositions(*piece, positions.front());
    piece->SetIsExtra(false);
    // Callers such as UpdatePieces refresh no tile themselves, so the grid is brought into step
    // here for the whole piece.
    for (const glm::ivec2 c : model->cells) RefreshTile(c);
    PlaceInPalette(piece, glm::vec2(model->pivot));
}

// Ghosts with this id are left to HideSolution; returning one here would leave its pointer behind
// in m_solutionGhosts.
void EditBoard::RemovePiece(int32_t id) {
    const auto it = std::find_if(m_pieces.begin(), m_pieces.end(), [&](const Piece* p) {
        return p->Id() == id && std::find(m_solutionGhosts.begin(), m_solutionGhosts.end(), p) == m_solutionGhosts.end();
    });
    if (it != m_pieces.end()) DestroyGhost(*it);  // returns any piece and its tiles, not only ghosts
}

void EditBoard::PlaceInPalette(Piece* piece, glm::vec2 pivot) {
    // The pivot is in palette cells, and the scale applies to the piece and to its position alike:
    // at one half, a cell 100 units out lands at 50.
    piece->SetPivot(pivot);
    piece->transform().SetLocalScale(glm::vec3(SCALED_TILE));
    piece->transform().SetLocalPosition(GetLocalPosition(pivot) * SCALED_TILE);
}

}  // namespace Combyx

RT_REGISTER_TYPE(Combyx::EditBoard, "Combyx.EditBoard") {
    type.Base<Combyx::Board>();
    type.Field("m_editTileTemplate", &Combyx::EditBoard::m_editTileTemplate);
    type.Field("m_paletteTileTemplate", &Combyx::EditBoard::m_paletteTileTemplate);
    type.Field("m_pieceRegionAnchor", &Combyx::EditBoard::m_pieceRegionAnchor);
    type.Field("m_paletteBackgroundAnchor", &Combyx::EditBoard::m_paletteBackgroundAnchor);
}
