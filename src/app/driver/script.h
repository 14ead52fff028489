#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/vec2.hpp>

namespace app {

// One command of a game script, one a line (see docs/scripting.md).
struct ScriptCommand {
    enum class Kind { Wait, Frames, Tap, Drag, KeyBack, Screenshot, Hold, ExpectScreen, ExpectText, Quit };
    Kind kind = Kind::Quit;
    int line = 0;
    float seconds = 0;        // wait, hold; drag (its length)
    int frames = 0;           // frames
    glm::vec2 from{0}, to{0};  // tap (from), drag: reference 1080 x 1920 pixels, y down
    std::string path;         // tap PATH, expect text PATH
    std::string name;         // screenshot, expect screen
    std::string text;         // expect text
};

struct ScriptParse {
    std::vector<ScriptCommand> commands;
    int errorLine = 0;  // 0: no error
    std::string error;
};

class Script {
public:
    static constexpr float DEFAULT_DRAG_SECONDS = 0.25f;
    static constexpr float MAX_SECONDS = 3600.0f;
    static constexpr float MAX_HOLD_SECONDS = 60.0f;
    static constexpr int MAX_FRAMES = 216000;  // an hour of frames
    // Parses a whole script; stops at the first faulty line.
    static ScriptParse Parse(std::string_view text);
    // A screenshot name is a plain file name: letters, digits, '-', '_' and '.', not leading.
    static bool IsPlainName(std::string_view name);
};

}  // namespace app
