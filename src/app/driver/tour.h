#pragma once

namespace app {

struct AppOptions;

// --tour OUT: drives a new player through the game and opens the remaining screens by name,
// writing OUT/LANG/SCREEN.png by day and OUT/LANG/night/SCREEN.png at night, and OUT/index.html
// with every language found in OUT side by side. 1 when a picture is blank or could not be
// written, or a label lacks a glyph or overflows its box (each named).
int RunTour(const AppOptions& options);

}  // namespace app
