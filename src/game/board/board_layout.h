#pragma once
#include <cmath>
#include <vector>

#include <glm/vec2.hpp>

#include "game/board/hex_grid.h"

namespace Combyx {

// Where the play board puts its field and its tray on a screen of any shape: both fit inside the
// safe area, clear of the head-up display's bands at the top and bottom, in a column as wide as the screen in portrait and centred in landscape.
// The tray is sized to its pieces and uses the column's width; the field takes the room that is
// left, up to its largest scale. The tray grows (past its usual share of the height if need be)
// until its pieces at rest are MIN_TRAY_TO_CELL of a board cell and stops at MAX_TRAY_TO_CELL;
// where its pieces already span the width, the field is drawn smaller instead. All lengths are in the board's own units (its canvas).
class BoardLayout {
public:
    static constexpr float MARGIN = 28.0f;         // from the safe area's sides
    static constexpr float TOP_BAND = 150.0f;      // kept free at the top for the head-up display
    static constexpr float BOTTOM_BAND = 180.0f;   // and at the bottom for its corner buttons
    static constexpr float GAP = 40.0f;            // between the field's plate and the tray panel
    static constexpr float MAX_COLUMN_ASPECT = 0.75f;  // widest column: 3 : 4 of its height
    static constexpr float MAX_TRAY_SHARE = 0.4f;      // of the column's height, as a rule
    static constexpr float MAX_TRAY_GROWTH = 0.5f;     // and at most, to reach MIN_TRAY_TO_CELL
    static constexpr float MIN_TRAY_TO_CELL = 0.55f;   // pieces at rest against a board cell
    static constexpr float MAX_TRAY_TO_CELL = 0.8f;    // and no larger: they grow when lifted

    struct Input {
        glm::vec2 safeMin{0.0f}, safeMax{0.0f};  // the safe area
        glm::vec2 plate{0.0f};                   // the field's plate at scale 1 (0: no cells)
        glm::vec2 trayMin{0.0f}, trayMax{0.0f};  // the tray's pieces and backdrops at tray scale 1
        float maxFieldScale = 2.0f;
        float trayTileScale = HexGrid::SCALED_TILE;  // the scale the tray's layout is drawn at
    };
    struct Result {
        glm::vec2 columnMin{0.0f}, columnMax{0.0f};
        glm::vec2 fieldCenter{0.0f};
        glm::vec2 fieldRoom{0.0f};  // the rectangle the field may fill
        float fieldScale = 1.0f;
        glm::vec2 trayCenter{0.0f};  // the middle of the tray panel
        float trayScale = 1.0f;
        glm::vec2 panelSize{0.0f};   // in tray units: the column's width and the pieces' height with room
        glm::vec2 trayContentCenter{0.0f};  // in tray units, put at trayCenter
        bool trayAtWidth = false;           // the tray's pieces span the column: it cannot grow
    };

    // How far apart the pieces' places in the tray may be drawn (factors across and up on each
    // piece's pivot position, its shape kept) so that a free cell lies between any two pieces: the
    // least spread upwards for each spread across, from none. Just (1, 1) when the level's tray
    // layout already leaves a free cell, or when nothing up to MAX_SPREAD does. `pieces` holds each
    // piece's tray cells, the pivot cell first.
    static constexpr float MAX_SPREAD_X = 2.0f, MAX_SPREAD_Y = 3.0f;
    static std::vector<glm::vec2> TraySpreads(const std::vector<std::vector<glm::ivec2>>& pieces);

    // The room round the tray's pieces: half a cell at tray scale on every side, so two trays'
    // worth of edge make one free cell.
    static glm::vec2 TrayPadding(float trayTileScale);
    static Result Compute(const Input& in);
};

}  // namespace Combyx
