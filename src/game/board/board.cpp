/*
 * Creates and tears down the tiles and pieces of a hexagonal board, converts between world and
 * field coordinates, and finds the slots a held piece would fill. Tiles and pieces come from the
 * object pool; m_tileList and m_pieces record them so that Clear can hand them back. Playable
 * pieces and ghosts are both filled by FillPiece, which differs for them in tile template and
 * origin. Load reads a level's text, parses it and keeps the result in m_levelData.
 */
#include "game/board/board.h"

#include <cmath>
#include <filesystem>
#include <limits>

#include "framework/core/log.h"
#include "framework/core/system_configure.h"
#include "framework/fx/object_pool_manager.h"
#include "game/board/board_feedback.h"
#include "game/board/board_palette.h"
#include "game/board/hex_grid.h"
#include "game/board/piece.h"
#include "game/board/piece_element.h"
#include "game/board/tile.h"
#include "game/progress/contents_configure.h"
#include "runtime/core/game_object.h"
#include "runtime/core/paths.h"
#include "runtime/core/resources.h"
#include "runtime/tween/tweens.h"
#include "runtime/ui/rect_transform.h"

namespace Combyx {

using Kestu::Log;
using Kestu::ObjectPoolManager;

void Board::Awake() {}

void Board::OnEnable() { s_instance = this; }

void Board::OnDestroy() {
    // Any board going away clears the instance, as the scene expects.
    s_instance = nullptr;
}

void Board::ReturnToPool(rt::GameObject* object) {
    // Tiles and pieces kill their own tweens as the pool takes them back; guides have none.
    if (object) ObjectPoolManager::DestroyWithPool(object);
}

// Plain transforms have no layout and pass through untouched. Callers settle the layout before
// they write a tile's scale or position.
void Board::SettleLayout(rt::Transform& transform) {
    if (auto* rect = dynamic_cast<rt::RectTransform*>(&transform)) rect->EnsureLayout();
}

float Board::ScaleIn(const rt::Transform* anchor) const {
    if (!anchor || !m_dragRegion) return 1.0f;
    const float a = glm::length(glm::vec3(anchor->LocalToWorld()[0]));
    const float d = glm::length(glm::vec3(m_dragRegion->LocalToWorld()[0]));
    return a > 0.0f && d > 0.0f ? a / d : 1.0f;
}

// The background anchor wins over the field anchor. With neither set this is null, and callers
// fall back to the fixed UNITS_PER_WORLD ratio.
const rt::Transform* Board::CellSpace() const {
    return m_backgroundTilesAnchor ? m_backgroundTilesAnchor : m_fieldAnchor;
}

glm::vec2 Board::WorldToField(const glm::vec3& world) const {
    const rt::Transform* space = CellSpace();
    return space ? glm::vec2(space->InverseTransformPoint(world)) : glm::vec2(world) * UNITS_PER_WORLD;
}

glm::vec3 Board::FieldToWorld(glm::vec2 local) const {
    const rt::Transform* space = CellSpace();
    return space ? space->TransformPoint(glm::vec3(local, 0.0f)) : glm::vec3(local / UNITS_PER_WORLD, 0.0f);
}

// SNAP_RADIUS is in field units; multiplying by the world length of one unit makes it comparable
// with the world distances in CheckMatchImpl.
float Board::SnapRadius() const {
    const rt::Transform* space = CellSpace();
    const float unit = space ? glm::length(glm::vec3(space->LocalToWorld()[0])) : 1.0f / UNITS_PER_WORLD;
    return SNAP_RADIUS * unit;
}

void Board::Prepare() { Clear(); }

void Board::Clear() {
    Log::Trace("Clear board.");
    DestroyTiles();
    DestroyPieces();
    m_slots.clear();
}

void Board::DestroyTiles() {
    Log::Trace("Destroy tiles.");
    // The list also holds the tiles of pieces and ghosts, because FillPiece makes them through
    // CreateTile, so they go back to the pool here as well.
    for (Tile* t : m_tileList) ReturnToPool(&t->gameObject());
    m_tileList.clear();
}

void Board::DestroyPieces() {
    Log::Trace("Destroy pieces.");
    for (Piece* p : m_pieces) {
        p->Release();
        ReturnToPool(&p->gameObject());
    }
    m_pieces.clear();
}

void Board::OnBeginDrag(Piece* piece) {
    Log::Trace("Begin drag.");
    if (m_dragRegion && piece) piece->transform().SetParent(m_dragRegion, true);
}

// Ids are indices into m_stoneSprites; a negative one or one past the end answers an empty name.
std::string Board::GetStoneSprite(int32_t id) const {
    if (id < 0 || static_cast<size_t>(id) >= m_stoneSprites.size()) return {};
    return m_stoneSprites[static_cast<size_t>(id)];
}

glm::vec3 Board::GetLocalPosition(int32_t col, int32_t row) { return HexGrid::GetLocalPosition(col, row); }
glm::vec3 Board::GetLocalPosition(glm::vec2 position) { return HexGrid::GetLocalPosition(position); }

void Board::GetMatchPositions(const Piece& piece, glm::vec2 centerPosition, std::vector<glm::vec2>& results) const {
    const Tile* center = piece.CenterTile();
    // The source column is that of the centre tile's slot; m_center is used when the piece has no
    // centre tile.
    HexGrid::Translate(piece.m_tilePositions, center ? center->SlotPosition().x : piece.m_center.x, centerPosition, results);
}

std::vector<glm::vec2> Board::GetMatchPositions(const Piece& piece, glm::vec2 centerPosition) const {
    std::vector<glm::vec2> results;
    GetMatchPositions(piece, centerPosition, results);
    return results;
}

// Order counts: the same cells listed in another order compare as different.
bool Board::ComparePositions(const std::vector<glm::vec2>& list1, const std::vector<glm::vec2>& list2) {
    return list1 == list2;
}

// Works in two stages: find the free slot nearest to the piece's centre tile, then lay the whole
// shape around that slot and require every cell to exist and be free. On success m_matches holds
// one slot per cell. A failure in the second stage can leave part of the list behind, so m_matches
// means something only after a true result.
bool Board::CheckMatchImpl(const SlotMap& tiles, Piece* piece) {
    piece->m_matches.clear();
    const Tile* center = piece->CenterTile();
    if (!center) return false;
    // The radius grows with the field, so it is the same part of a cell at every size.
    const glm::vec3 at = center->Position();
    const float radius = SnapRadius();
    float best = std::numeric_limits<float>::max();
    Tile* nearest = nullptr;
    for (const auto& [pos, tile] : tiles) {
        // A slot that a flying piece heads for is as taken as a covered one.
        if (tile->IsTaken()) continue;
        const float d = glm::distance(at, tile->Position());
        if (d < best) {
            best = d;
            nearest = tile;
        }
    }
    // `nearest` is null when every slot is taken. A distance equal to the radius does not snap.
    if (!nearest || !(best < radius)) return false;
    GetMatchPositions(*piece, nearest->SlotPosition(), m_scratch);
    for (const glm::vec2& p : m_scratch) {
        Tile* t = tiles.Find(p);
        // Find answers null for cells beyond the field, so a shape hanging over the edge is
        // refused.
        if (!t || t->IsTaken()) return false;
        piece->m_matches.push_back(t);
    }
    return true;
}

Tile* Board::CreateTile(rt::Transform* parent, Tile* tileTemplate, float scale) {
    Tile* tile = ObjectPoolManager::InstantiateWithPool<Tile>(tileTemplate);
    if (!tile) return nullptr;
    tile->Initialize(this);
    tile->transform().SetParent(parent, false);
    SettleLayout(tile->transform());
    tile->transform().SetLocalScale(glm::vec3(scale));
    // This entry is what lets DestroyTiles or DestroyGhost return the tile to the pool later.
    m_tileList.push_back(tile);
    return tile;
}

Piece* Board::CreatePiece(rt::Transform* parent, const PieceElement& element) {
    Piece* piece = ObjectPoolManager::InstantiateWithPool<Piece>(m_pieceTemplate);
    if (!piece) return nullptr;
    piece->Initialize(this, parent, element);
    // Initialize has to run first, as the cells and centre used here are read from the piece.
    // Taking the centre as origin puts that cell at the piece's own zero point.
    FillPiece(piece, piece->m_defaultPositions, GetLocalPosition(piece->m_center), m_tileNormal);
    return piece;
}

void Board::FillPiece(Piece* piece, const std::vector<glm::vec2>& cells, const glm::vec3& origin, Tile* tileTemplate) {
    SettleLayout(piece->transform());
    for (const glm::vec2& p : cells) {
        Tile* tile = CreateTile(&piece->transform(), tileTemplate, 1.0f);
        if (!tile) continue;
        // Tiles sit relative to the origin cell: a cell at (30, 10) with the origin at (20, 10) is
        // placed at (10, 0).
        tile->transform().SetLocalPosition(GetLocalPosition(p) - origin);
        // The casts cut off fractions, so cells are expected to be whole numbers held as floats.
        tile->SetSlotPosition(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y));
        tile->SetPiece(piece);
        tile->SetBoardPosition(p);
        piece->m_tileList.push_back(tile);
    }
    // Both updates wait until the piece's tile list is complete.
    piece->UpdateColor();
    piece->UpdatePiece();
    m_pieces.push_back(piece);
}

Piece* Board::CreateHintPiece(rt::Transform* parent, const std::vector<glm::vec2>& positions, int32_t id) {
    Piece* piece = ObjectPoolManager::InstantiateWithPool<Piece>(m_pieceTemplate);
    if (!piece) return nullptr;
    piece->Initialize(this, id, parent, positions);
    // The first cell serves as origin here, not the piece's centre; CreateGhostOnCells relies on
    // this.
    FillPiece(piece, positions, positions.empty() ? glm::vec3(0.0f) : GetLocalPosition(positions.front()), m_hitTile);
    // Pale pieces would vanish on the pale cells: their ghost takes a deeper shade.
    const glm::vec4 shade = BoardPalette::HintColor(id);
    // Only red, green and blue are replaced; each tile keeps its own alpha.
    for (Tile* t : piece->m_tileList) t->SetColor(glm::vec4(glm::vec3(shade), t->Color().a));
    return piece;
}

Piece* Board::CreateGhostOnCells(rt::Transform* parent, const std::vector<glm::vec2>& positions, int32_t id) {
    Piece* ghost = CreateHintPiece(parent, positions, id);
    if (!ghost) return nullptr;
    ghost->transform().SetLocalScale(glm::vec3(1.0f));
    // Puts back the offset that FillPiece took away: with first cell A, the tile for cell B sits
    // at B - A inside the ghost, and the ghost at A brings it to B. `parent` must therefore use
    // the field's coordinates.
    ghost->transform().SetLocalPosition(positions.empty() ? glm::vec3(0.0f) : GetLocalPosition(positions.front()));
    return ghost;
}

// Removes a single ghost while the rest of the board stays. Both board lists must forget its
// objects, or a later Clear would return them to the pool a second time.
void Board::DestroyGhost(Piece* ghost) {
    if (!ghost) return;
    std::erase(m_pieces, ghost);
    for (Tile* t : ghost->m_tileList) {
        std::erase(m_tileList, t);
        ReturnToPool(&t->gameObject());
    }
    // Released after the loop, which still needs the ghost's tile list.
    ghost->Release();
    ReturnToPool(&ghost->gameObject());
}

std::optional<LevelData> Board::LoadLevel(int32_t level) {
    const std::string path = GetResourcePathName(level);
    const std::optional<std::string> text = rt::Resources::LoadText(path);
    std::optional<LevelData> data;
    // Missing, empty and unparsable text all leave `data` empty and end in the same message.
    if (text && !text->empty()) data = LevelData::Parse(*text, path);
    if (!data) {
        BoardFeedback::ShowMessageBox("warning", "No data at the specified level.");
        return std::nullopt;
    }
    return data;
}

LevelData::Limits Board::LoadLimits() const {
    LevelData::Limits limits;
    limits.pieceColours = BoardPalette::BlockColorCount();
    return limits;
}

void Board::LoadImpl(std::optional<LevelData> levelData) {
    if (!levelData) return;
    m_levelData = std::move(levelData);
    m_levelData->Initialize(LoadLimits());
}

// In debug mode a level counts as available when its resource can be loaded, whatever the
// configured maximum. Otherwise the maximum itself is included: with 50, level 50 is available and
// 51 is not.
bool Board::IsAvailableLevel(int32_t level) {
    using Kestu::Sys::SystemConfigure;
    if (SystemConfigure::IsValidInstance() && SystemConfigure::Instance()->m_isDebugMode)
        return rt::Resources::LoadText(GetResourcePathName(level)).has_value();
    if (!ContentsConfigure::IsValidInstance()) {
        Log::Error("IsAvailableLevel: no contents configuration.");
        return false;
    }
    return level <= ContentsConfigure::Instance()->m_maxLevel;
}

void Board::Load(int32_t level) {
    m_level = level;
    LoadImpl(LoadLevel(level));
}

std::string Board::GetEditFilePath() { return (rt::Paths::DataFolder() / "Brevin/Tarvo/Resources/Levels").string(); }

std::string Board::GetEditFilePathName(int32_t level) {
    if (level < 0) return {};
    // "Levels/level_0007" names the resource; the editor's file is level_0007.json beside it.
    const std::string resource = GetResourcePathName(level);
    // Without a slash, find gives npos, and npos + 1 wraps to 0, so the whole name is kept.
    const std::string name = resource.substr(resource.find('/') + 1) + ".json";
    return (std::filesystem::path(rt::Paths::DataFolder().string() + "/Brevin/Tarvo/Resources/Levels") / name).string();
}

}  // namespace Combyx

RT_REGISTER_TYPE(Combyx::Board, "Combyx.Board") {
    type.Field("m_pieceTemplate", &Combyx::Board::m_pieceTemplate);
    type.Field("m_tileNormal", &Combyx::Board::m_tileNormal);
    type.Field("m_hitTile", &Combyx::Board::m_hitTile);
    type.Field("m_stoneSprites", &Combyx::Board::m_stoneSprites);
    type.Field("m_fieldAnchor", &Combyx::Board::m_fieldAnchor);
    type.Field("m_backgroundTilesAnchor", &Combyx::Board::m_backgroundTilesAnchor);
    type.Field("m_pieceOnBoardAnchor", &Combyx::Board::m_pieceOnBoardAnchor);
    type.Field("m_pieceBottomAnchor", &Combyx::Board::m_pieceBottomAnchor);
    type.Field("m_dragRegion", &Combyx::Board::m_dragRegion);
}
