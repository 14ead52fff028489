// Game scripts from outside: any text parses to commands or to one error line, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/driver/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const app::ScriptParse parsed = app::Script::Parse(text);
    if (parsed.errorLine < 0 || (parsed.errorLine > 0 && (!parsed.commands.empty() || parsed.error.empty())))
        __builtin_trap();
    int last = 0;
    for (const app::ScriptCommand& c : parsed.commands) {
        // Lines in order, a screenshot name never a path, numbers within their bounds.
        if (c.line <= last) __builtin_trap();
        last = c.line;
        if (c.kind == app::ScriptCommand::Kind::Screenshot && !app::Script::IsPlainName(c.name)) __builtin_trap();
        if (c.seconds < 0 || c.seconds > app::Script::MAX_SECONDS || c.frames < 0 || c.frames > app::Script::MAX_FRAMES)
            __builtin_trap();
    }
    return 0;
}
