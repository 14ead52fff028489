#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/board/cell.h"
#include "game/board/piece_map.h"

namespace Combyx {

// A level: the stored record (two lists of strings) and its parsed form.
class LevelData {
public:
    // What the board can show; a cell beyond these is dropped when set.
    struct Limits {
        std::optional<int32_t> pieceColours;    // piece ids 0 … pieceColours − 1
        std::optional<int32_t> stoneTemplates;  // stone ids 0 … stoneTemplates − 1
    };

    // Stored members; absent (none) when the file has no such array.
    std::optional<std::vector<std::string>> cellData;
    std::optional<std::vector<std::string>> pivotData;

    // Parsed by Initialize().
    std::vector<Cell> Grids;
    PieceMap Pieces;

    // Names the level in log lines (e.g. "Levels/level_0007"); not stored.
    std::string Name;

    // Builds Grids and Pieces from the stored lists, replacing what was there. Bad entries are
    // logged and skipped; nothing here fails.
    void Initialize();
    void Initialize(const Limits& limits);

    // Reads a level file's text. Answers none for an empty text or one that is not a JSON
    // object (the caller tells the player); Grids and Pieces are left for Initialize().
    static std::optional<LevelData> Parse(std::string_view text, std::string_view name = {});
    // The file form, one entry per line.
    std::string ToJson() const;

    // "Levels/level_{0:0000}": the resource the game loads for a level number.
    static std::string GetResourcePathName(int32_t level);
};

}  // namespace Combyx
