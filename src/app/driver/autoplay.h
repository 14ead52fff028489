#pragma once
#include <string>

namespace app {

struct AppOptions;
class GameDriver;

// Solves the level on the play board and drags each piece onto its place, from the tray with
// the scripted pointer; false when there is no board, level or solution.
bool PlacePieces(GameDriver& game);
// The current sub-scene's state ("prepare", "play", "wait", ...); empty without one.
std::string SubsceneState();

// --autoplay: plays through the real screens, placing each piece where the solver says with the
// scripted pointer. One line per level; 0 when every level ended with rating 2.
int RunAutoplay(const AppOptions& options);

}  // namespace app
