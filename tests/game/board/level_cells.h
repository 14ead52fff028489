#pragma once
#include <string>
#include <utility>
#include <vector>

#include "game/board/level_data.h"

namespace test {

// An initialized level from its cell entries ("id,type,col,row"), without tray places.
inline Combyx::LevelData LevelFromCells(std::vector<std::string> cells) {
    Combyx::LevelData d;
    d.cellData = std::move(cells);
    d.pivotData.emplace();
    d.Initialize();
    return d;
}

}  // namespace test
