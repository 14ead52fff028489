#pragma once

namespace app {

struct AppOptions;

// --autoplay: plays through the real screens, placing each piece where the solver says with the
// scripted pointer. One line per level; 0 when every level ended with rating 2.
int RunAutoplay(const AppOptions& options);

}  // namespace app
