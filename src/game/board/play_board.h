#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "game/board/board.h"
#include "game/board/board_layout.h"
#include "runtime/render/rect.h"
#include "runtime/core/routine.h"
#include "runtime/tween/sequence.h"
#include "runtime/tween/tween.h"

namespace rt {
class CanvasGroup;
class GameObject;
class UiImage;
}  // namespace rt

namespace Kestu::Tween {
class AlphaTweener;
}

namespace Combyx {

class PlayPiece;

// The board a level is played on: the flying-in background, the tray, drag guides, landing and
// drop counting, completion, reset, the completion wave, hints and tutorial guidance.
class PlayBoard : public Board {
public:
    RT_COMPONENT(PlayBoard);

    // The play board object with its anchors and templates, by resource path.
    static constexpr const char* TEMPLATE = "Board/PlayBoard";
    // A copy of the template under `parent`; null (with an Error line) when it cannot be loaded.
    static PlayBoard* Instantiate(rt::Transform* parent = nullptr);

    // Scene content.
    rt::Transform* m_hintPiecesAnchor = nullptr;
    rt::Transform* m_paletteAnchor = nullptr;
    std::vector<Tile*> m_stoneTemplates;
    Tile* m_backgroundTemplate = nullptr;
    Tile* m_outlineTemplate = nullptr;
    Tile* m_trayBackdropTemplate = nullptr;
    // Optional: one soft shadow tile per piece tile, shown under a held piece.
    Tile* m_shadowTemplate = nullptr;
    rt::GameObject* m_tutorialGroup = nullptr;
    std::vector<rt::GameObject*> m_tutorialGuides;
    rt::UiImage* m_guideFinger = nullptr;
    rt::Transform* m_guideLayerAnchor = nullptr;
    rt::GameObject* m_dragGuideTemplate = nullptr;
    // Optional plate drawn behind the cells, sized to them at every load (under the background
    // anchor's parent, so it does not fly in).
    rt::UiImage* m_fieldBackdrop = nullptr;
    static constexpr float FIELD_PADDING = 22.0f;
    // The landing's squash (scale factors across and up) and how long it takes to settle.
    static constexpr float LAND_SQUASH_X = 1.07f;
    static constexpr float LAND_SQUASH_Y = 0.9f;
    static constexpr float LAND_SETTLE_TIME = 0.22f;
    // Drag guides: the hint shade of the piece's colour at this opacity; the held piece's opacity
    // while it would fit.
    static constexpr float GUIDE_ALPHA = 0.85f;
    static constexpr float HELD_OVER_FIT_ALPHA = 0.78f;
    // The field is scaled so the level's cells (and plate) fill the rectangle of the field
    // anchor's parent, but never beyond this, so a level of three cells stays a calm size.
    float m_maxFieldScale = 2.0f;
    // Optional: the tray (scaled to fit its pieces), the origin of its layout (the parent of the
    // tray and backdrop anchors) and its panel. With them the board lays itself out on the screen's
    // safe area (BoardLayout) at every load and whenever the screen changes.
    rt::Transform* m_trayAnchor = nullptr;
    rt::Transform* m_trayOrigin = nullptr;
    rt::Transform* m_trayPanel = nullptr;

    int32_t MaxBlock() const { return m_maxBlock; }
    void SetMaxBlock(int32_t n) { m_maxBlock = n; }
    bool IsTutorialMode() const { return m_isTutorialMode; }
    void SetIsTutorialMode(bool on) { m_isTutorialMode = on; }
    int32_t MovingCount() const { return m_movingCount; }
    const std::vector<Piece*>& OnBoardPieces() const { return m_onBoardPieces; }
    const std::vector<Piece*>& HintPieces() const { return m_hintPieces; }
    const std::vector<rt::GameObject*>& GuideList() const { return m_guideList; }
    Piece* CurPiece() const { return m_curPiece; }
    Piece* HintPiece() const { return m_hintPiece; }
    bool IsFingerRunning() const { return m_fingerSequence.has_value(); }
    // Set when every slot is covered; the board takes no drags until the next Prepare or Reset.
    bool IsComplete() const { return m_isComplete; }

    void Prepare() override;
    void Clear() override;
    void DestroyPieces() override;
    void Reset() override;
    bool CheckMatchImpl(const SlotMap& tiles, Piece* piece) override;
    bool CheckMatch(Piece* piece) override { return CheckMatchImpl(m_slots, piece); }
    void OnBeginDrag(Piece* piece) override;
    void OnMoveToBoard(Piece* piece) override;
    Piece* TouchTarget(Piece* hit, glm::vec2 world) override;
    void LoadPieces(LevelData& levelData) override;
    void LoadImpl(std::optional<LevelData> levelData) override;

    Piece* RegisterPiece(rt::Transform* parent, const PieceElement& element);
    void PrepareBackground(rt::Transform* parent, const std::vector<Cell>& cells);
    void ActiveDragGuides(const std::vector<Tile*>& tiles);
    void ClearDragGuides();
    void OnMoveToBottom(Piece* piece);
    void ClearCovers(Piece* piece);
    void CheckGameComplete();
    std::vector<Tile*> GetTileOnBoard() const;
    void ClearBoard();
    // Fits the field and tray to the screen's safe area now (also run at each load and when the
    // screen's size or safe area changes).
    void ApplyLayout();
    const BoardLayout::Result& Layout() const { return m_layout; }
    // How far apart the tray's places are drawn (across, up), as the last layout chose.
    glm::vec2 TraySpread() const { return m_traySpread; }

    // Hints and tutorial guidance.
    bool ShowHint();
    bool ShowHint(Piece* piece);
    std::vector<Piece*> FindPiecesWithSample(Piece* sample) const;
    void ClearHints();
    void ActivateFinger();
    void InactivateFinger();
    void SetTutorialMode(int32_t step);

    // Terms of the hint search.
    bool IsPlaceTaken(glm::vec2 place, const std::vector<Piece*>& group) const;
    bool IsCorrectlyPlaced(Piece* piece) const;
    bool IsHinted(const Piece* piece) const;

protected:
    void Awake() override;
    LevelData::Limits LoadLimits() const override;

private:
    rt::Routine DropRoutine(Piece* piece);
    rt::Routine WaveRoutine(std::vector<Tile*> tiles);
    void SetHintLayerActive(bool active);
    void LateUpdate() override;
    // Places the field anchor for the present scale: the plate's centre on the field area's.
    void PlaceField();
    // The field's scale for a plate of this size (local units) in the field anchor's parent.
    float FitScale(glm::vec2 plate) const;

    rt::CanvasGroup* m_hintCanvasGroup = nullptr;
    // Fades the hint layer in (authored on it, disabled until a hint shows).
    Kestu::Tween::AlphaTweener* m_hintTweener = nullptr;
    std::vector<Piece*> m_onBoardPieces;
    int32_t m_movingCount = 0;
    int32_t m_maxBlock = 0;
    bool m_isTutorialMode = false;
    bool m_isComplete = false;
    glm::vec4 m_guideColor{1.0f};
    int32_t m_guidePattern = -1;  // the held piece's colour, for the guides' pattern
    glm::vec2 m_plate{0.0f};                  // the cells' plate at field scale 1
    glm::vec2 m_trayMin{0.0f}, m_trayMax{0.0f};  // the tray's backdrops, in tray units
    // Each piece's place in the tray as the level lays it out (tray units at scale 1, before the
    // SCALED_TILE of the tray), so the layout can draw the places apart; and the spreads that
    // leave a free cell between them.
    struct TrayPlace {
        Piece* piece = nullptr;
        glm::vec2 origin{0.0f};
        std::vector<std::pair<Tile*, glm::vec2>> backdrops;
    };
    std::vector<TrayPlace> m_trayPlaces;
    std::vector<glm::vec2> m_traySpreads{{1.0f, 1.0f}};
    glm::vec2 m_traySpread{1.0f};
    // The tray's extent with the places drawn `spread` apart, and drawing them so.
    void TrayBox(glm::vec2 spread, glm::vec2& lo, glm::vec2& hi) const;
    void PlaceTray(glm::vec2 spread);
    BoardLayout::Result m_layout;
    glm::ivec2 m_layoutScreen{0};             // the screen the layout was made for
    rt::Rect m_layoutSafeArea;
    std::vector<rt::GameObject*> m_guideList;
    std::vector<Tile*> m_guideTargets;  // the cells the guides stand on
    std::vector<Piece*> m_hintPieces;
    std::optional<rt::Sequence> m_fingerSequence;
    Piece* m_curPiece = nullptr;
    Piece* m_hintPiece = nullptr;
};

}  // namespace Combyx
