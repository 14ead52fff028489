#pragma once
#include <fstream>
#include <iterator>
#include <string>

namespace progress_test {

// Base64 texts written by the standard .NET serializer (whole stream buffer), one per file.
inline std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(COMBYX_SOURCE_DIR) + "/tests/game/progress/fixtures/" + name + ".b64");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

}  // namespace progress_test
