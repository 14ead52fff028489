#include "game/board/board_layout.h"

#include <algorithm>

#include <glm/common.hpp>

#include "game/board/hex_grid.h"

namespace Combyx {

glm::vec2 BoardLayout::TrayPadding(float trayTileScale) {
    return glm::vec2(HexGrid::WIDTH, HexGrid::HEIGHT) * (trayTileScale * 0.5f);
}

std::vector<glm::vec2> BoardLayout::TraySpreads(const std::vector<std::vector<glm::ivec2>>& pieces) {
    // Two cells with one free cell between them are at least two column steps apart.
    constexpr float APART = 2.0f * HexGrid::COLUMN_STEP - 0.5f;
    struct Laid {
        glm::vec2 origin;
        std::vector<glm::vec2> offsets;
    };
    std::vector<Laid> laid;
    for (const auto& cells : pieces) {
        if (cells.empty()) continue;
        Laid l{glm::vec2(HexGrid::GetLocalPosition(cells[0].x, cells[0].y)), {}};
        for (const glm::ivec2& c : cells) l.offsets.push_back(glm::vec2(HexGrid::GetLocalPosition(c.x, c.y)) - l.origin);
        laid.push_back(std::move(l));
    }
    const auto apart = [&](glm::vec2 s) {
        for (size_t i = 0; i < laid.size(); ++i)
            for (size_t j = i + 1; j < laid.size(); ++j) {
                const glm::vec2 d = (laid[i].origin - laid[j].origin) * s;
                for (const glm::vec2& a : laid[i].offsets)
                    for (const glm::vec2& b : laid[j].offsets) {
                        const glm::vec2 v = d + a - b;
                        if (v.x * v.x + v.y * v.y < APART * APART) return false;
                    }
            }
        return true;
    };
    constexpr float STEP = 0.05f;
    std::vector<glm::vec2> out;
    for (float sx = 1.0f; sx <= MAX_SPREAD_X + 1e-4f; sx += STEP)
        for (float sy = 1.0f; sy <= MAX_SPREAD_Y + 1e-4f; sy += STEP)
            if (apart({sx, sy})) {
                out.emplace_back(sx, sy);
                // More spread across is only worth trying while it saves some upwards.
                if (sy <= 1.0f + 1e-4f) return out;
                break;
            }
    if (out.empty()) out.emplace_back(1.0f, 1.0f);
    return out;
}

BoardLayout::Result BoardLayout::Compute(const Input& in) {
    Result r;
    const glm::vec2 safe = glm::max(in.safeMax - in.safeMin, glm::vec2(0.0f));
    const float top = in.safeMax.y - std::min(TOP_BAND, safe.y * 0.1f);
    const float bottom = in.safeMin.y + std::min(BOTTOM_BAND, safe.y * 0.1f);
    const float height = std::max(top - bottom, 1.0f);
    const float width = std::max(std::min(safe.x - 2.0f * std::min(MARGIN, safe.x * 0.05f), height * MAX_COLUMN_ASPECT), 1.0f);
    const float midX = (in.safeMin.x + in.safeMax.x) / 2.0f;
    r.columnMin = {midX - width / 2.0f, bottom};
    r.columnMax = {midX + width / 2.0f, top};

    // The tray: its pieces with a free cell round them, as large as the width and its share of the
    // height allow.
    const glm::vec2 content = glm::max(in.trayMax - in.trayMin, glm::vec2(0.0f)) + 2.0f * TrayPadding(in.trayTileScale);
    r.trayContentCenter = (in.trayMin + in.trayMax) / 2.0f;
    // The tray may take up to MAX_TRAY_SHARE of the height, and more (up to MAX_TRAY_GROWTH)
    // only to bring its pieces to MIN_TRAY_TO_CELL of a cell.
    const float widthBound = width / content.x;
    const float trayUsual = std::min(widthBound, MAX_TRAY_SHARE * height / content.y);
    const float trayMost = std::min(widthBound, MAX_TRAY_GROWTH * height / content.y);
    const bool cells = in.plate.x > 0.0f && in.plate.y > 0.0f;
    // The field: what the tray leaves, up to its largest scale.
    const auto fieldFor = [&](float tray) {
        const float room = std::max(height - content.y * tray - GAP, 1.0f);
        return cells ? std::min({in.maxFieldScale, width / in.plate.x, room / in.plate.y}) : in.maxFieldScale;
    };
    // Pieces at rest against a cell grow with the tray, as the field gives it room: the tray
    // scale that brings them to a bound is found by halving, the field's scale following it.
    const auto ratioFor = [&](float tray) { return in.trayTileScale * tray / fieldFor(tray); };
    const auto solve = [&](float lo, float hi, float ratio) {
        for (int i = 0; i < 40; ++i) {
            const float mid = (lo + hi) / 2.0f;
            (ratioFor(mid) < ratio ? lo : hi) = mid;
        }
        return (lo + hi) / 2.0f;
    };
    r.trayScale = trayUsual;
    if (cells) {
        const float ratio = ratioFor(trayUsual);
        // No larger than MAX_TRAY_TO_CELL of a cell: the room goes to the field.
        if (ratio > MAX_TRAY_TO_CELL) r.trayScale = solve(0.0f, trayUsual, MAX_TRAY_TO_CELL);
        // No smaller than MIN_TRAY_TO_CELL: the tray grows while it can.
        else if (ratio < MIN_TRAY_TO_CELL)
            r.trayScale = ratioFor(trayMost) <= MIN_TRAY_TO_CELL ? trayMost : solve(trayUsual, trayMost, MIN_TRAY_TO_CELL);
    }
    float field = fieldFor(r.trayScale);
    r.trayAtWidth = r.trayScale >= widthBound - 1e-5f;
    // Where it cannot grow further (its pieces span the width), the field gives way, so pieces at
    // rest still read as the cells' own shapes beside the board.
    if (cells) field = std::min(field, in.trayTileScale * r.trayScale / MIN_TRAY_TO_CELL);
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
