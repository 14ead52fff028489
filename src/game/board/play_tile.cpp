/*
 * Registers PlayTile with Tile as its base, adding no behaviour.
 */
#include "game/board/play_tile.h"

RT_REGISTER_TYPE(Combyx::PlayTile, "Combyx.PlayTile") { type.Base<Combyx::Tile>(); }
