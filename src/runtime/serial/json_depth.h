#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace rt {

// How deep arrays and objects nest in a JSON text, found in one pass without parsing (so a text
// nested 100,000 deep costs nothing but the scan). Every JSON reader asks this before parsing:
// the parsed tree would be walked, dumped and freed recursively, and a hostile file could
// overflow the stack.
class JsonDepth {
public:
    // Deeper than anything this program writes (templates nest objects about a dozen deep).
    static constexpr size_t LIMIT = 64;

    // The deepest nesting; strings (with their escapes) are skipped. Text that is not JSON is
    // measured as far as it goes; the parser says what is wrong with it.
    static size_t Of(std::string_view text);
    // Empty when `text` nests at most `limit` deep; otherwise the message for the log line.
    static std::string Check(std::string_view text, size_t limit = LIMIT);
};

}  // namespace rt
