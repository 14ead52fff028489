#pragma once

namespace app {

struct AppOptions;

// --script FILE: 0 when every expectation held, 1 naming each failing line, 2 with the line of
// a parse error (nothing runs then).
int RunScript(const AppOptions& options);

}  // namespace app
