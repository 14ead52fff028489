#pragma once
#include <string>
#include <string_view>

namespace Kestu::Sys {

// Lower case for the ASCII letters of ids and keys; other bytes stay as they are.
inline std::string LowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace Kestu::Sys
