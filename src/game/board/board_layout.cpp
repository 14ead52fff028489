#include "game/board/board_layout.h"

#include <algorithm>

#include <glm/common.hpp>

#include "game/board/hex_grid.h"

namespace Combyx {

glm::vec2 BoardLayout::TrayPadding(float trayTileScale) {
    return glm::vec2(HexGrid::WIDTH, HexGrid::HEIGHT) * (trayTileScale * 0.5f);
}

BoardLayout::Result BoardLayout::Compute(const Input& in) {
    Result r;
    const glm::vec2 safe = glm::max(in.safeMax - in.safeMin, glm::vec2(0.0f));
    const float top = in.safeMax.y - std::min(TOP_BAND, safe.y * 0.1f);
    const float bottom = in.safeMin.y + std::min(MARGIN, safe.y * 0.05f);
    const float height = std::max(top - bottom, 1.0f);
    const float width = std::max(std::min(safe.x - 2.0f * std::min(MARGIN, safe.x * 0.05f), height * MAX_COLUMN_ASPECT), 1.0f);
    const float midX = (in.safeMin.x + in.safeMax.x) / 2.0f;
    r.columnMin = {midX - width / 2.0f, bottom};
    r.columnMax = {midX + width / 2.0f, top};

    // The tray: its pieces with a free cell round them, as large as the width and its share of the
    // height allow.
    const glm::vec2 content = glm::max(in.trayMax - in.trayMin, glm::vec2(0.0f)) + 2.0f * TrayPadding(in.trayTileScale);
    r.trayContentCenter = (in.trayMin + in.trayMax) / 2.0f;
    const float trayRoom = std::min(width / content.x, MAX_TRAY_SHARE * height / content.y);
    const bool cells = in.plate.x > 0.0f && in.plate.y > 0.0f;
    // The field: what the tray leaves, up to its largest scale.
    const auto fieldFor = [&](float tray) {
        const float room = std::max(height - content.y * tray - GAP, 1.0f);
        return cells ? std::min({in.maxFieldScale, width / in.plate.x, room / in.plate.y}) : in.maxFieldScale;
    };
    r.trayScale = trayRoom;
    float field = fieldFor(r.trayScale);
    // Pieces at rest no larger than MAX_TRAY_TO_CELL of a cell: a tray that could grow further
    // gives its room back to the field.
    if (cells && in.trayTileScale * r.trayScale > MAX_TRAY_TO_CELL * field) {
        for (int i = 0; i < 4; ++i) {
            r.trayScale = std::min(trayRoom, MAX_TRAY_TO_CELL * field / in.trayTileScale);
            field = fieldFor(r.trayScale);
        }
    }
    // And no smaller than MIN_TRAY_TO_CELL: where the tray cannot grow, the field gives way.
    field = std::min(field, in.trayTileScale * r.trayScale / MIN_TRAY_TO_CELL);
    r.fieldScale = std::max(field, 0.01f);
    const float trayHeight = content.y * r.trayScale;
    r.fieldRoom = {width, std::max(height - trayHeight - GAP, 1.0f)};

    // The two stacked, the field above, a little below the column's middle (nearer the thumb).
    const float fieldHeight = in.plate.y > 0.0f ? in.plate.y * r.fieldScale : 0.0f;
    const float stack = fieldHeight + GAP + trayHeight;
    const float base = bottom + std::max(height - stack, 0.0f) * 0.4f;
    r.trayCenter = {midX, base + trayHeight / 2.0f};
    r.fieldCenter = {midX, base + trayHeight + GAP + fieldHeight / 2.0f};
    r.panelSize = {width / r.trayScale, content.y};
    return r;
}

}  // namespace Combyx
