#pragma once
#include <cstdint>

namespace Combyx {

// What a level cell is; the values are those of the level file.
enum class TileType : int32_t { None = 0, Normal = 1, Stone = 2, Extra = 3 };

}  // namespace Combyx
