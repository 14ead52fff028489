/*
 * Runs the playing board of a level: it builds the field's cells and the tray's pieces, fits both
 * to the screen, follows drags and landings, notices a filled field and shows hints. Prepare
 * empties the board; LoadImpl then lays the cells, registers the pieces and runs ApplyLayout,
 * which LateUpdate repeats when the screen or safe area changes. m_onBoardPieces holds the
 * registered pieces wherever they are, so methods tell tray from field by m_status. m_curPiece and
 * m_hintPiece are the two ends of the finger's path and are read by ActivateFinger.
 */
#include "game/board/play_board.h"
#include "game/board/tile_pattern.h"

#include <algorithm>
#include <limits>

#include "framework/core/log.h"
#include "framework/fx/object_pool_manager.h"
#include "framework/tween/alpha_tweener.h"
#include "game/board/board_feedback.h"
#include "game/board/board_layout.h"
#include "game/board/board_palette.h"
#include "game/board/piece_element.h"
#include "game/board/play_piece.h"
#include "game/board/tile.h"
#include "game/board/tile_comparer.h"
#include "game/flow/event_defines.h"
#include "runtime/core/game_object.h"
#include "runtime/core/messenger.h"
#include "runtime/core/random.h"
#include "runtime/input/screen.h"
#include "runtime/ui/scene_camera.h"
#include "runtime/template/templates.h"
#include "runtime/tween/tweens.h"
#include "runtime/ui/canvas_group.h"
#include "runtime/ui/rect_transform.h"
#include "runtime/ui/ui_image.h"

namespace Combyx {

using Kestu::ObjectPoolManager;

// A missing root and a root without the component both end in the same logged error and a null
// answer, so the caller has to check the result.
PlayBoard* PlayBoard::Instantiate(rt::Transform* parent) {
    rt::GameObject* root = rt::Templates::Instantiate(TEMPLATE, parent);
    PlayBoard* board = root ? root->GetComponent<PlayBoard>() : nullptr;
    // Laid out now, so the board's own moves (the field, the finger) stick from the start.
    if (auto* rect = root ? dynamic_cast<rt::RectTransform*>(&root->transform()) : nullptr) rect->UpdateLayoutTree();
    if (!board) Kestu::Log::Error(std::string("The play board template ") + TEMPLATE + " has no play board.");
    return board;
}

void PlayBoard::Awake() {
    Board::Awake();
    m_hintCanvasGroup = m_hintPiecesAnchor ? m_hintPiecesAnchor->gameObject().GetComponent<rt::CanvasGroup>() : nullptr;
    if (!m_hintCanvasGroup) return;
    // Alpha zero with the tweener off is the hidden state that SetHintLayerActive looks for before
    // it plays the fade.
    m_hintCanvasGroup->SetAlpha(0.0f);
    m_hintTweener = m_hintCanvasGroup->GetComponent<Kestu::Tween::AlphaTweener>();
    if (m_hintTweener) m_hintTweener->SetEnabled(false);
}

LevelData::Limits PlayBoard::LoadLimits() const {
    LevelData::Limits limits = Board::LoadLimits();
    // With three templates the limit is 3, matching PrepareBackground, which takes stone ids 0 to
    // 2.
    limits.stoneTemplates = static_cast<int32_t>(m_stoneTemplates.size());
    return limits;
}

void PlayBoard::Prepare() {
    // A drop count or wave still pending from the last level must not land on the next one.
    StopAllRoutines();
    InactivateFinger();
    Clear();
    // Until a level loads there is nothing to stand on: no plate, no tray panel.
    if (m_fieldBackdrop) m_fieldBackdrop->gameObject().SetActive(false);
    if (m_trayPanel) m_trayPanel->gameObject().SetActive(false);
    if (m_tutorialGroup) m_tutorialGroup->SetActive(false);
    m_isTutorialMode = false;
    m_isComplete = false;
    // Both point into pooled objects that the next level hands out again.
    m_curPiece = nullptr;
    m_hintPiece = nullptr;
}

void PlayBoard::Clear() {
    // The ghosts go through DestroyGhost here, while m_hintPieces still lists them; DestroyPieces
    // below empties that list.
    ClearHints();
    ClearDragGuides();
    Board::Clear();
}

void PlayBoard::DestroyPieces() {
    Board::DestroyPieces();
    // These lists hold plain pointers, so they are emptied with the pieces; a later layout or hint
    // search would otherwise follow them.
    m_onBoardPieces.clear();
    m_trayPlaces.clear();
    m_hintPieces.clear();
}

void PlayBoard::LoadImpl(std::optional<LevelData> levelData) {
    if (!levelData) return;
    Board::LoadImpl(std::move(levelData));
    // The argument was moved into the base call, so from here on the level is read from
    // m_levelData.
    PrepareBackground(m_backgroundTilesAnchor, m_levelData->Grids);
    LoadPieces(*m_levelData);
    if (m_trayPanel) m_trayPanel->gameObject().SetActive(true);
    // Comes last because it needs the plate size from PrepareBackground and the tray places and
    // spreads from LoadPieces.
    if (m_trayAnchor) ApplyLayout();
}

void PlayBoard::PrepareBackground(rt::Transform* parent, const std::vector<Cell>& cells) {
    // The bounds start inverted and stay so when no tile is made, which is what the lo.x > hi.x
    // test after the loop detects.
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    rt::Random& random = rt::Random::Shared();
    for (const Cell& cell : cells) {
        if (cell.IsExtra()) continue;
        const glm::vec3 p = GetLocalPosition(cell.col, cell.row);
        Tile* tmpl = m_backgroundTemplate;
        if (cell.IsStone()) {
            // The sign is tested before the cast, since a negative id would turn into a huge
            // index. A stone without a template is left out and does not widen the bounds.
            if (cell.id < 0 || static_cast<size_t>(cell.id) >= m_stoneTemplates.size()) continue;
            tmpl = m_stoneTemplates[static_cast<size_t>(cell.id)];
        }
        Tile* tile = CreateTile(parent, tmpl, 1.0f);
        if (!tile) continue;
        tile->transform().SetLocalPosition(p);
        tile->SetSlotPosition(cell.col, cell.row);
        tile->Alpha(0.0f);
        tile->FadeTo(1.0f, 1.5f);
        if (!cell.IsStone()) {
            // Cells other than stones start up to about 500 units away on each axis and fly home
            // within a second, while stones appear in place.
            const float a = static_cast<float>(random.Range(-500, 500));
            const float b = random.Range(-500.0f, 500.0f);
            tile->transform().SetLocalPosition(p + glm::vec3(a, b, 0.0f));
            rt::Tweens::LocalMove(tile->transform(), p, 1.0f).SetEase(rt::Ease::OutQuad);
        }
        tile->transform().SetLocalScale(glm::vec3(3.0f));
        rt::Tweens::Scale(tile->transform(), 1.0f, 1.0f).SetEase(rt::Ease::OutBack);
        // Only normal cells become slots, so stones are neither offered for matching through
        // m_slots nor waited for by CheckGameComplete.
        if (cell.IsNormal()) m_slots.Add(cell.Position(), tile);
        // Measured from the final place p, not from the scattered starting position, so the random
        // offsets never change the field's size.
        lo = glm::min(lo, glm::vec2(p));
        hi = glm::max(hi, glm::vec2(p));
    }
    if (lo.x > hi.x) {
        m_fieldSize = glm::vec2(0.0f);
    } else {
        // The margin before the first cell is counted twice, once for each side. If lo.x lies 10
        // beyond EDGE_SIZE, the width is the span plus one tile plus 20.
        m_fieldSize = {hi.x - lo.x + Tile::WIDTH + 2.0f * (lo.x - Tile::EDGE_SIZE),
                       hi.y - lo.y + Tile::HEIGHT + 2.0f * (lo.y - HexGrid::HALF_HEIGHT)};
    }
    const bool any = lo.x <= hi.x;
    // lo and hi are tile centres, so one whole tile is added to cover the outer halves, then the
    // padding on both sides. An empty field gets a zero plate, for which FitScale answers 1.
    const glm::vec2 plate = any ? hi - lo + glm::vec2(Tile::WIDTH, Tile::HEIGHT) + glm::vec2(2.0f * FIELD_PADDING) : glm::vec2(0.0f);
    m_plate = plate;
    // A first value from the current layout. ApplyLayout replaces it when it finds its rects; a
    // board without a tray anchor keeps this one.
    m_fieldScale = FitScale(plate);
    if (m_fieldBackdrop) {
        // A calm plate just around the cells, not the whole field with its margins.
        m_fieldBackdrop->gameObject().SetActive(any);
        if (any) {
            // By its anchored position: a board never laid out yet (one that starts inactive in
            // a scene) would drop a bare local move at its first layout.
            m_fieldBackdrop->rectTransform().SetAnchoredPosition((lo + hi) / 2.0f);
            m_fieldBackdrop->rectTransform().SetSizeDelta(plate);
        }
    }
    PlaceField();
    // The delay lets the cells finish their one-second flight before the whole background gives
    // its small punch.
    if (parent) rt::Tweens::PunchScale(*parent, glm::vec3(0.005f), 0.25f, 10, 1.0f).SetDelay(1.0f);
}

void PlayBoard::PlaceField() {
    // The field's pivot is its centre: the board sits centred on its anchor, whatever its size.
    if (!m_fieldAnchor) return;
    // Rounded corners keep their size on screen whatever the field's scale.
    if (m_fieldBackdrop) m_fieldBackdrop->SetPixelsPerUnitMultiplier(m_fieldScale);
    m_fieldAnchor->SetLocalScale(glm::vec3(m_fieldScale));
    // A field of 600 by 400 at scale 0.5 is put at (-150, -100), half its scaled size back from
    // the origin.
    m_fieldAnchor->SetLocalPosition(glm::vec3(-m_fieldSize / 2.0f * m_fieldScale, 0.0f));
}

void PlayBoard::LateUpdate() {
    if (!m_trayAnchor) return;
    // Compares with the values ApplyLayout recorded last, so an unchanged screen costs only this
    // test.
    if (rt::Screen::Size() != m_layoutScreen || !(rt::Screen::SafeArea() == m_layoutSafeArea)) ApplyLayout();
}

void PlayBoard::ApplyLayout() {
    // Recorded before the early return below, so a board lacking one of the rects does not try
    // again every frame.
    m_layoutScreen = rt::Screen::Size();
    m_layoutSafeArea = rt::Screen::SafeArea();
    auto* fieldArea = m_fieldAnchor ? dynamic_cast<rt::RectTransform*>(m_fieldAnchor->Parent()) : nullptr;
    auto* tray = dynamic_cast<rt::RectTransform*>(m_trayAnchor);
    if (!fieldArea || !tray) return;
    // The safe area from the screen's pixels (y up) into the board's own units.
    const rt::Camera camera = rt::SceneCamera::MainCamera(m_layoutScreen);
    const auto local = [&](glm::vec2 pixel) {
        // ScreenToWorld is given y counted from the top: on a screen 2000 pixels high, a safe-area
        // y of 100 is passed as 1900.
        const glm::vec2 world = camera.ScreenToWorld({pixel.x, static_cast<float>(m_layoutScreen.y) - pixel.y});
        return glm::vec2(transform().InverseTransformPoint(glm::vec3(world, 0.0f)));
    };
    const glm::vec2 a = local(m_layoutSafeArea.Min()), b = local(m_layoutSafeArea.Max());
    BoardLayout::Input in;
    // The corners are sorted again because the conversion may swap which of them is lower on an
    // axis.
    in.safeMin = glm::min(a, b);
    in.safeMax = glm::max(a, b);
    in.plate = m_plate;
    in.maxFieldScale = std::max(m_maxFieldScale, 0.01f);
    in.trayTileScale = SCALED_TILE;
    // Of the spreads that keep a free cell between the tray's pieces, the one that lets them be
    // drawn largest on this screen (a tall phone has room upwards, a tablet across); of equals,
    // the most compact.
    glm::vec2 best = m_traySpreads.front();
    // Starting below zero lets the first trial win with any scale from zero up.
    float bestPiece = -1.0f, bestArea = 0.0f;
    for (const glm::vec2& spread : m_traySpreads) {
        TrayBox(spread, in.trayMin, in.trayMax);
        const BoardLayout::Result trial = BoardLayout::Compute(in);
        const glm::vec2 box = in.trayMax - in.trayMin;
        const float area = box.x * box.y;
        // Scales within 0.0001 count as equal, so rounding does not decide. With 0.8 as the best
        // so far, a trial of 0.80004 wins only if its box is smaller.
        if (trial.trayScale > bestPiece + 1e-4f || (trial.trayScale > bestPiece - 1e-4f && area < bestArea)) {
            bestPiece = trial.trayScale;
            bestArea = area;
            best = spread;
        }
    }
    // The trials only measured; this call moves the pieces and backdrops to the chosen spread.
    PlaceTray(best);
    // The input still holds the box of the last spread tried, so the chosen one is copied in
    // before the final computation.
    in.trayMin = m_trayMin;
    in.trayMax = m_trayMax;
    m_layout = BoardLayout::Compute(in);
    const BoardLayout::Result& r = m_layout;

    fieldArea->SetAnchoredPosition(r.fieldCenter);
    fieldArea->SetSizeDelta(r.fieldRoom);
    m_fieldScale = r.fieldScale;
    // PlaceField reads m_fieldScale, so it has to follow the assignment.
    PlaceField();
    tray->SetAnchoredPosition(r.trayCenter);
    tray->SetLocalScale(glm::vec3(r.trayScale, r.trayScale, 1.0f));
    if (auto* origin = dynamic_cast<rt::RectTransform*>(m_trayOrigin)) origin->SetAnchoredPosition(-r.trayContentCenter);
    if (auto* panel = dynamic_cast<rt::RectTransform*>(m_trayPanel)) {
        panel->SetAnchoredPosition(r.trayContentCenter);
        panel->SetSizeDelta(r.panelSize);
    }
    // The tree is laid out before the loop below reads world positions from the deploy anchors;
    // those PlaceTray took earlier belong to the previous layout.
    if (auto* rect = dynamic_cast<rt::RectTransform*>(&transform())) rect->UpdateLayoutTree();
    // Pieces resting in the tray moved with it; the places they fly back to move too.
    for (Piece* p : m_onBoardPieces)
        if (p->DeployAnchor()) p->SetDeployPosition(p->DeployAnchor()->Position());
}

// Answers the largest scale at which the plate fits its area both ways, capped by m_maxFieldScale.
// A plate of 1000 by 500 in a room of 800 by 600 allows 0.8 and 1.2, so with a cap of 1 the answer
// is 0.8. Without an area, or with an empty plate or room, it is 1.
float PlayBoard::FitScale(glm::vec2 plate) const {
    const auto* area = m_fieldAnchor ? dynamic_cast<const rt::RectTransform*>(m_fieldAnchor->Parent()) : nullptr;
    if (!area || plate.x <= 0.0f || plate.y <= 0.0f) return 1.0f;
    const glm::vec2 room = area->Size();
    if (room.x <= 0.0f || room.y <= 0.0f) return 1.0f;
    return std::min({room.x / plate.x, room.y / plate.y, std::max(m_maxFieldScale, 0.01f)});
}

Piece* PlayBoard::RegisterPiece(rt::Transform* parent, const PieceElement& element) {
    Piece* piece = CreatePiece(parent, element);
    if (!piece) return nullptr;
    // Listed before the shadows are made, because a piece that gets none is still a full member of
    // the board.
    m_onBoardPieces.push_back(piece);
    auto* play = dynamic_cast<PlayPiece*>(piece);
    if (!play || !m_shadowTemplate) return piece;
    const glm::vec3 origin = GetLocalPosition(piece->m_center);
    const glm::vec3 offset(PlayPiece::SHADOW_OFFSET_X, PlayPiece::SHADOW_OFFSET_Y, 0.0f);
    for (const glm::vec2& p : piece->m_defaultPositions) {
        Tile* shadow = CreateTile(&piece->transform(), m_shadowTemplate, 1.0f);
        if (!shadow) continue;
        // Taken relative to the piece's centre cell: that cell's shadow sits at the bare offset,
        // and the others keep their distance from it.
        shadow->transform().SetLocalPosition(GetLocalPosition(p) - origin + offset);
        // Drawn before the piece's own tiles, so it lies under them.
        shadow->transform().SetAsFirstSibling();
        shadow->gameObject().SetActive(false);
        play->AddShadow(shadow);
    }
    return piece;
}

void PlayBoard::LoadPieces(LevelData& levelData) {
    m_trayPlaces.clear();
    std::vector<std::vector<glm::ivec2>> footprints;
    for (const PieceElement& element : levelData.Pieces) {
        Piece* piece = RegisterPiece(m_pieceBottomAnchor, element);
        // A piece that could not be made gets neither a footprint nor a tray place, which keeps
        // both lists in step.
        if (!piece) continue;
        piece->SetPivot(element.Pivot());
        piece->transform().SetLocalScale(glm::vec3(SCALED_TILE));
        // The place keeps unscaled grid positions; PlaceTray and TrayBox apply the spread and
        // SCALED_TILE, so a new layout always starts from the same numbers.
        TrayPlace place{piece, glm::vec2(GetLocalPosition(element.Pivot())), {}};
        bool first = true;
        for (const glm::vec2& q : GetMatchPositions(*piece, element.Pivot())) {
            Tile* backdrop = CreateTile(m_paletteAnchor, m_trayBackdropTemplate, SCALED_TILE);
            if (!backdrop) continue;
            backdrop->SetSlotPosition(q);
            place.backdrops.emplace_back(backdrop, glm::vec2(GetLocalPosition(q)));
            if (first) {
                // The first backdrop made marks the spot the piece flies back to;
                // SetDeployPosition later takes its world position.
                piece->SetDeployAnchor(backdrop);
                first = false;
            }
        }
        footprints.push_back(element.TrayFootprint());
        m_trayPlaces.push_back(std::move(place));
    }
    // Pieces whose tray places touch may be drawn further apart, shapes kept; the layout picks how.
    m_traySpreads = BoardLayout::TraySpreads(footprints);
    // A spread of 1 adds no shift, so the tray is usable even when no ApplyLayout follows.
    PlaceTray(glm::vec2(1.0f));
    // DropRoutine counts m_movingCount down, while m_maxBlock keeps the full number for Reset.
    m_movingCount = m_maxBlock = static_cast<int32_t>(levelData.Pieces.size());
}

void PlayBoard::TrayBox(glm::vec2 spread, glm::vec2& lo, glm::vec2& hi) const {
    const glm::vec2 half = glm::vec2(Tile::WIDTH, Tile::HEIGHT) * (SCALED_TILE / 2.0f);
    lo = glm::vec2(std::numeric_limits<float>::max());
    hi = glm::vec2(std::numeric_limits<float>::lowest());
    for (const TrayPlace& place : m_trayPlaces)
        for (const auto& [tile, at] : place.backdrops) {
            // The shift depends on the piece's origin alone, so its shape is kept. With an origin
            // at x 200, a backdrop at 260 and a spread of 1.5, the shift is 100: the backdrop goes
            // to 360 and the origin to 300, still 60 apart, before SCALED_TILE.
            const glm::vec2 p = (at + place.origin * (spread - 1.0f)) * SCALED_TILE;
            lo = glm::min(lo, p - half);
            hi = glm::max(hi, p + half);
        }
    // Without backdrops the bounds are still inverted; a zero box keeps the layout from computing
    // with extreme values.
    if (lo.x > hi.x) lo = hi = glm::vec2(0.0f);
}

void PlayBoard::PlaceTray(glm::vec2 spread) {
    m_traySpread = spread;
    for (const TrayPlace& place : m_trayPlaces) {
        const glm::vec2 shift = place.origin * (spread - 1.0f);
        // Only a piece resting in the tray sits at its place; one on the board, held or flying
        // keeps its own position (a new size lays the tray out again mid-level).
        if (place.piece && place.piece->m_status == Piece::Status::OnBottom)
            place.piece->transform().SetLocalPosition(glm::vec3((place.origin + shift) * SCALED_TILE, 0.0f));
        for (const auto& [tile, at] : place.backdrops) tile->transform().SetLocalPosition(glm::vec3((at + shift) * SCALED_TILE, 0.0f));
    }
    // Measured with the same formula that placed the backdrops, so m_trayMin and m_trayMax agree
    // with what is drawn.
    TrayBox(spread, m_trayMin, m_trayMax);
    // Runs after the backdrops have moved, since a deploy position is read from the anchor's
    // current place.
    for (const TrayPlace& place : m_trayPlaces)
        if (place.piece && place.piece->DeployAnchor()) place.piece->SetDeployPosition(place.piece->DeployAnchor()->Position());
}

bool PlayBoard::CheckMatchImpl(const SlotMap& tiles, Piece* piece) {
    // The base test runs first because the guides below are built from the piece's m_matches.
    const bool matched = Board::CheckMatchImpl(tiles, piece);
    // Cleared on every test, fit or not, so no guide stays behind on cells the piece has left.
    ClearDragGuides();
    // Colour and pattern are stored first, as ActiveDragGuides reads them from the members and not
    // from the piece.
    m_guideColor = BoardPalette::HintColor(piece->Id());
    m_guidePattern = piece->Id();
    if (matched) ActiveDragGuides(piece->m_matches);
    // Over a fit the held piece turns a little see-through, so the target cells read under it.
    if (piece->m_status == Piece::Status::Dragging) piece->Alpha(matched ? HELD_OVER_FIT_ALPHA : 1.0f);
    return matched;
}

void PlayBoard::ActiveDragGuides(const std::vector<Tile*>& tiles) {
    for (Tile* t : tiles) {
        rt::GameObject* guide = ObjectPoolManager::InstantiateWithPool(m_dragGuideTemplate);
        if (!guide) continue;
        guide->transform().SetParent(m_guideLayerAnchor, false);
        SettleLayout(guide->transform());
        // Set on each use because the guide comes from a pool and may carry another scale.
        guide->transform().SetLocalScale(glm::vec3(1.0f));
        // On the cell's place on the grid, not where a settling tile happens to be.
        guide->transform().SetPosition(GridToWorld(HexGrid::ToCell(t->SlotPosition())));
        if (auto* image = guide->GetComponent<rt::UiImage>()) {
            image->SetColor(rt::Color{m_guideColor.r, m_guideColor.g, m_guideColor.b, GUIDE_ALPHA});
            TilePattern::Apply(image, m_guidePattern);
        }
        m_guideList.push_back(guide);
    }
}

void PlayBoard::ClearDragGuides() {
    for (rt::GameObject* g : m_guideList) ReturnToPool(g);
    m_guideList.clear();
}

void PlayBoard::OnBeginDrag(Piece* piece) {
    Board::OnBeginDrag(piece);
    InactivateFinger();
}

Piece* PlayBoard::TouchTarget(Piece* hit, glm::vec2 world) {
    // Only touches on resting pieces are reconsidered; a null hit or a piece on the board is
    // answered unchanged.
    if (!hit || hit->m_status != Piece::Status::OnBottom) return hit;
    // The tray tile whose hexagon holds the point, if any (its inner circle is enough).
    Piece* best = hit;
    float bestD = std::numeric_limits<float>::max();
    for (Piece* p : m_onBoardPieces) {
        if (p->m_status != Piece::Status::OnBottom) continue;
        for (const Tile* t : p->m_tileList) {
            // The length of the matrix's first column is the tile's world scale along x, so a tile
            // drawn at half size gets half the radius.
            const float inner = HexGrid::HALF_HEIGHT * glm::length(glm::vec3(t->transform().LocalToWorld()[0]));
            const float d = glm::distance(glm::vec2(t->Position()), world);
            // Should circles of neighbouring tiles overlap, the nearest centre wins and not the
            // first piece in the list.
            if (d < inner && d < bestD) {
                bestD = d;
                best = p;
            }
        }
    }
    return best;
}

void PlayBoard::OnMoveToBoard(Piece* piece) {
    // The landing's scale tween ends in this frame too; end it before the piece changes frames,
    // or it would write the drag region's scale into the field's.
    rt::Tweens::KillAll(&piece->gameObject(), false);
    piece->transform().SetLocalScale(glm::vec3(FieldScale()));
    if (m_pieceOnBoardAnchor) piece->transform().SetParent(m_pieceOnBoardAnchor, true);
    // Started after KillAll, which would otherwise stop the squash's settling tween as well.
    StartRoutine(DropRoutine(piece));
    if (!m_isTutorialMode) return;
    // When the hinted piece lands, the next hint follows. When another one lands, the finger that
    // OnBeginDrag switched off starts again for the same hint.
    if (piece == m_curPiece) {
        m_curPiece = nullptr;
        m_hintPiece = nullptr;
        InactivateFinger();
        ShowHint();
    } else if (m_curPiece) {
        ActivateFinger();
    }
}

rt::Routine PlayBoard::DropRoutine(Piece* piece) {
    // A short squash as it meets the board, settling back to the cells' size.
    const float size = piece->transform().LocalScale().x;
    piece->transform().SetLocalScale(glm::vec3(size * LAND_SQUASH_X, size * LAND_SQUASH_Y, size));
    rt::Tweens::Scale(piece->transform(), size, LAND_SETTLE_TIME).SetEase(rt::Ease::OutBack);
    BoardFeedback::PlayUISound("drop");
    BoardFeedback::TriggerHaptics(BoardFeedback::Haptic::LightImpact);
    // Stopping the routines during this pause also cancels the count, which Prepare and Reset rely
    // on.
    co_await rt::Seconds{0.1f};
    // The new count is what listeners receive: in a level of five pieces the first landing sends
    // 4.
    m_movingCount -= 1;
    rt::Messenger::Broadcast<int32_t>(EventDefines::UPDATE_DROP_COUNT, m_movingCount, rt::Messenger::Mode::Optional);
}

void PlayBoard::OnMoveToBottom(Piece* piece) {
    // As on the board: the flight's scale tween ends now, in the drag region's frame.
    rt::Tweens::KillAll(&piece->gameObject(), false);
    piece->transform().SetLocalScale(glm::vec3(SCALED_TILE * TrayScale()));
    if (m_pieceBottomAnchor) piece->transform().SetParent(m_pieceBottomAnchor, true);
    if (m_isTutorialMode && m_curPiece) ActivateFinger();
}

void PlayBoard::ClearCovers(Piece* piece) {
    // Works from the positions the piece still records, so it must run before they are emptied.
    // Positions without a slot are skipped.
    for (const glm::vec2& p : piece->m_positionOnBoard)
        if (Tile* t = m_slots.Find(p)) t->SetIsCovered(false);
}

void PlayBoard::CheckGameComplete() {
    // Stays true unless an uncovered slot turns up, so a field without slots counts as complete.
    bool complete = true;
    for (const auto& [pos, tile] : m_slots)
        if (!tile->IsCovered()) {
            complete = false;
            break;
        }
    // Done before the early return, so the guides vanish after a landing that does not finish the
    // level too.
    ClearDragGuides();
    // Announced once: a level that is already complete stays so until it is prepared or reset.
    if (!complete || m_isComplete) return;
    // Set before the broadcast, so a listener that leads back here does not announce the level
    // twice.
    m_isComplete = true;
    ClearHints();
    if (m_tutorialGroup) m_tutorialGroup->SetActive(false);
    rt::Messenger::Broadcast(EventDefines::COMPLETE_LEVEL);
}

void PlayBoard::Reset() {
    BoardFeedback::PlayUISound("restore");
    if (m_isComplete) {
        // A finished level starts over: the wave and the last drop counts stop, every piece gets
        // its own colour and size back, and the count and the lock start again.
        StopAllRoutines();
        for (Piece* p : m_onBoardPieces) {
            for (Tile* t : p->m_tileList) {
                // The wave's colour and punch tweens are stopped first, or they would overwrite
                // the scale and colour restored here.
                rt::Tweens::KillAll(&t->gameObject(), false);
                t->transform().SetLocalScale(glm::vec3(1.0f));
            }
            p->UpdateColor();
        }
        m_isComplete = false;
        m_movingCount = m_maxBlock;
        rt::Messenger::Broadcast<int32_t>(EventDefines::UPDATE_DROP_COUNT, m_movingCount, rt::Messenger::Mode::Optional);
    }
    // Runs for finished and unfinished levels alike; the block above only adds what a completed
    // one needs.
    for (Piece* p : m_onBoardPieces)
        if (auto* play = dynamic_cast<PlayPiece*>(p)) play->Restore();
}

std::vector<Tile*> PlayBoard::GetTileOnBoard() const {
    std::vector<Tile*> out;
    for (const Piece* p : m_onBoardPieces)
        if (p->m_status == Piece::Status::OnBoard) out.insert(out.end(), p->m_tileList.begin(), p->m_tileList.end());
    return out;
}

void PlayBoard::ClearBoard() {
    BoardFeedback::PlayUISound("clear");
    std::vector<Tile*> tiles = GetTileOnBoard();
    // Tiles the comparer ranks higher come first, and the stable sort leaves equal ones in piece
    // order, so the wave runs the same way each time.
    std::stable_sort(tiles.begin(), tiles.end(),
                     [](const Tile* a, const Tile* b) { return TileComparer::Compare(*a, *b) > 0; });
    StartRoutine(WaveRoutine(std::move(tiles)));
    m_hintPieces.clear();
}

// The list is taken by value because the routine outlives ClearBoard's call; a reference would
// dangle after the first wait.
rt::Routine PlayBoard::WaveRoutine(std::vector<Tile*> tiles) {
    const glm::vec4 main = BoardPalette::ThemeMainColor();
    for (Tile* tile : tiles) {
        // The tween is tied to the tile's game object, which is how Reset's KillAll finds it.
        rt::Tweens::To<glm::vec4>(
            &tile->gameObject(), [tile] { return tile->Color(); }, [tile](const glm::vec4& c) { tile->SetColor(c); },
            main, 1.0f);
        rt::Tweens::PunchScale(tile->transform(), glm::vec3(0.075f), 1.0f, 10, 1.0f);
        // Staggers the starts: with 50 tiles the last one begins at least 0.49 seconds after the
        // first, while earlier tweens are still running.
        co_await rt::Seconds{0.01f};
    }
}

// ---- Hints -------------------------------------------------------------------------------

std::vector<Piece*> PlayBoard::FindPiecesWithSample(Piece* sample) const {
    // The sample leads its own group, so the result is never empty and its own place is considered
    // first.
    std::vector<Piece*> group{sample};
    for (Piece* q : m_onBoardPieces) {
        if (q == sample) continue;
        // Puts q's shape on the sample's centre and compares the cells. Equal cells mean the two
        // pieces can stand in for each other.
        if (ComparePositions(GetMatchPositions(*q, sample->m_center), sample->m_defaultPositions)) group.push_back(q);
    }
    return group;
}

bool PlayBoard::IsPlaceTaken(glm::vec2 place, const std::vector<Piece*>& group) const {
    for (const Piece* p : group)
        if (p->m_status == Piece::Status::OnBoard && !p->m_positionOnBoard.empty() && p->m_positionOnBoard.front() == place)
            return true;
    return false;
}

bool PlayBoard::IsCorrectlyPlaced(Piece* piece) const {
    if (piece->m_status != Piece::Status::OnBoard || piece->m_positionOnBoard.empty()) return false;
    // The home of any piece of the same shape counts. If A belongs at (1, 1) and its twin B at (4,
    // 2), A is also right at (4, 2).
    for (const Piece* s : FindPiecesWithSample(piece))
        if (piece->m_positionOnBoard.front() == s->m_center) return true;
    return false;
}

bool PlayBoard::IsHinted(const Piece* piece) const {
    for (const Piece* g : m_hintPieces)
        if (g->Id() == piece->Id()) return true;
    return false;
}

bool PlayBoard::ShowHint(Piece* piece) {
    const std::vector<Piece*> group = FindPiecesWithSample(piece);
    for (Piece* s : group) {
        // Takes the first free home in the group, which may be a twin's, so a piece whose own
        // place is occupied can still get a hint.
        if (s->IsExtra() || IsPlaceTaken(s->m_center, group)) continue;
        Piece* ghost = CreateGhostOnCells(m_hintPiecesAnchor, s->m_defaultPositions, piece->Id());
        if (!ghost) return false;
        ghost->Alpha(0.0f);
        ghost->FadeTo(1.0f, 0.5f);
        if (m_guideFinger) {
            // Both ends must be set before ActivateFinger, which shows nothing if either is null.
            m_curPiece = piece;
            m_hintPiece = ghost;
            ActivateFinger();
        }
        // Enlarged only after ActivateFinger has read the ghost's middle as its target; at triple
        // size the tiles' positions, and with them that middle, could be shifted.
        ghost->transform().SetLocalScale(glm::vec3(3.0f));
        rt::Tweens::Scale(ghost->transform(), 1.0f, 0.5f).SetEase(rt::Ease::OutBack);
        m_hintPieces.push_back(ghost);
        SetHintLayerActive(true);
        BoardFeedback::PlayUISound("hint");
        return true;
    }
    return false;
}

bool PlayBoard::ShowHint() {
    // Misplaced pieces first. When none of them can be shown, the tray still gets its turn.
    for (Piece* p : m_onBoardPieces) {
        // Pieces with a ghost are passed over, so repeated calls move on to others until nothing
        // is left and the answer is false.
        if (p->IsExtra() || p->m_status != Piece::Status::OnBoard || IsHinted(p) || IsCorrectlyPlaced(p)) continue;
        if (ShowHint(p)) return true;
    }
    for (Piece* p : m_onBoardPieces) {
        if (p->IsExtra() || p->m_status != Piece::Status::OnBottom || IsHinted(p)) continue;
        if (ShowHint(p)) return true;
    }
    return false;
}

void PlayBoard::SetHintLayerActive(bool active) {
    if (!m_hintCanvasGroup) return;
    if (!active) {
        m_hintCanvasGroup->SetAlpha(0.0f);
        if (m_hintTweener) m_hintTweener->SetEnabled(false);
        return;
    }
    // Without a tweener the layer simply appears at full opacity.
    if (!m_hintTweener) {
        m_hintCanvasGroup->SetAlpha(1.0f);
        return;
    }
    // A layer that was cleared fades in from the start again; one already shown (its fade
    // over and the tweener off) stays as it is.
    if (!m_hintTweener->Enabled() && m_hintCanvasGroup->Alpha() <= 0.0f) m_hintTweener->PlayForward();
}

void PlayBoard::ClearHints() {
    // The finger points from a piece to a ghost; with the ghosts gone it has nothing to show.
    InactivateFinger();
    m_curPiece = nullptr;
    m_hintPiece = nullptr;
    SetHintLayerActive(false);
    for (Piece* ghost : m_hintPieces) DestroyGhost(ghost);
    m_hintPieces.clear();
}

void PlayBoard::ActivateFinger() {
    // Ends any earlier loop first, so two sequences never move the same finger.
    InactivateFinger();
    if (!m_guideFinger || !m_curPiece || !m_hintPiece) return;
    rt::UiImage* finger = m_guideFinger;
    rt::GameObject& go = finger->gameObject();
    go.SetActive(true);
    Piece* from = m_curPiece;
    Piece* to = m_hintPiece;
    go.transform().SetPosition(from->CenterPosition());
    finger->SetAlpha(0.0f);
    // The finger is captured by value, as the tweens go on after this function has returned.
    const auto fade = [finger](float end, float duration) {
        return rt::Tweens::To<float>(
            &finger->gameObject(), [finger] { return finger->Alpha(); }, [finger](float a) { finger->SetAlpha(a); }, end,
            duration);
    };
    rt::Sequence seq = rt::Tweens::NewSequence(&go);
    // Every round starts again at the piece, wherever the last one ended.
    seq.AppendCallback([finger, from] { finger->transform().SetPosition(from->CenterPosition()); });
    seq.Append(fade(1.0f, 0.3f));
    seq.AppendInterval(0.5f);
    // The target is read once, now, whereas the start is read again each round. One round lasts
    // 0.3 + 0.5 + 1.0 + 0.3 + 0.5 = 2.6 seconds.
    seq.Append(rt::Tweens::Move(go.transform(), to->CenterPosition(), 1.0f).SetEase(rt::Ease::OutQuad));
    seq.Append(fade(0.0f, 0.3f));
    seq.AppendInterval(0.5f);
    seq.SetLoops(rt::Tween::ENDLESS, rt::LoopType::Restart);
    // Kept so that InactivateFinger can end the loop, which has no end of its own.
    m_fingerSequence = seq;
}

void PlayBoard::InactivateFinger() {
    if (m_fingerSequence) {
        // The loop count drops from ENDLESS to one before the kill, so the sequence has a last
        // round to end on.
        m_fingerSequence->SetLoops(1);
        m_fingerSequence->Kill(true);
        m_fingerSequence.reset();
    }
    if (m_guideFinger) {
        // Comes after the kill, so whatever opacity the sequence left behind is overwritten.
        m_guideFinger->SetColor(rt::Color::White().WithAlpha(0.0f));
        m_guideFinger->gameObject().SetActive(false);
    }
}

void PlayBoard::SetTutorialMode(int32_t step) {
    m_isTutorialMode = true;
    if (m_tutorialGroup) m_tutorialGroup->SetActive(true);
    if (m_guideFinger) m_guideFinger->gameObject().SetActive(false);
    for (size_t i = 0; i < m_tutorialGuides.size(); ++i)
        if (m_tutorialGuides[i]) m_tutorialGuides[i]->SetActive(static_cast<int32_t>(i) == step);
}

}  // namespace Combyx

RT_REGISTER_TYPE(Combyx::PlayBoard, "Combyx.PlayBoard") {
    type.Base<Combyx::Board>();
    type.Field("m_hintPiecesAnchor", &Combyx::PlayBoard::m_hintPiecesAnchor);
    type.Field("m_paletteAnchor", &Combyx::PlayBoard::m_paletteAnchor);
    type.Field("m_stoneTemplates", &Combyx::PlayBoard::m_stoneTemplates);
    type.Field("m_backgroundTemplate", &Combyx::PlayBoard::m_backgroundTemplate);
    type.Field("m_outlineTemplate", &Combyx::PlayBoard::m_outlineTemplate);
    type.Field("m_trayBackdropTemplate", &Combyx::PlayBoard::m_trayBackdropTemplate);
    type.Field("m_shadowTemplate", &Combyx::PlayBoard::m_shadowTemplate);
    type.Field("m_tutorialGroup", &Combyx::PlayBoard::m_tutorialGroup);
    type.Field("m_tutorialGuides", &Combyx::PlayBoard::m_tutorialGuides);
    type.Field("m_guideFinger", &Combyx::PlayBoard::m_guideFinger);
    type.Field("m_guideLayerAnchor", &Combyx::PlayBoard::m_guideLayerAnchor);
    type.Field("m_dragGuideTemplate", &Combyx::PlayBoard::m_dragGuideTemplate);
    type.Field("m_fieldBackdrop", &Combyx::PlayBoard::m_fieldBackdrop);
    type.Field("m_maxFieldScale", &Combyx::PlayBoard::m_maxFieldScale);
    type.Field("m_trayAnchor", &Combyx::PlayBoard::m_trayAnchor);
    type.Field("m_trayOrigin", &Combyx::PlayBoard::m_trayOrigin);
    type.Field("m_trayPanel", &Combyx::PlayBoard::m_trayPanel);
    // ShowHint is overloaded; the cast picks the version without arguments, as the bare name would
    // be ambiguous here.
    type.Operation("ShowHint", static_cast<bool (Combyx::PlayBoard::*)()>(&Combyx::PlayBoard::ShowHint));
    type.Operation("Reset", &Combyx::PlayBoard::Reset);
}
