/*
 * Tracks bracket depth with two flags for string state, and turns a depth over the limit into a
 * message.
 */
#include "runtime/serial/json_depth.h"

namespace rt {

size_t JsonDepth::Of(std::string_view text) {
    size_t depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (const char c : text) {
        if (inString) {
            // In "a\"[" the escaped quote does not end the string, so the bracket is not counted.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        switch (c) {
            case '"': inString = true; break;
            case '[':
            case '{':
                if (++depth > deepest) deepest = depth;
                break;
            case ']':
            case '}':
                // A stray closer is ignored, since the unsigned depth would wrap below zero.
                if (depth > 0) --depth;
                break;
            default: break;
        }
    }
    return deepest;
}

std::string JsonDepth::Check(std::string_view text, size_t limit) {
    const size_t depth = Of(text);
    if (depth <= limit) return {};
    return "nested " + std::to_string(depth) + " deep, more than the " + std::to_string(limit) + " allowed";
}

}  // namespace rt
