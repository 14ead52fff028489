#pragma once
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

// Content by resource path ("Levels/level_0001", without extension) under the resource roots.
class Resources {
public:
    // The file a resource path names, trying the extensions in order (an empty one means the path
    // as given). Paths that climb out of the roots are refused.
    // False for an empty path, an absolute one, or one that climbs out ("../x", "a/../../x").
    static bool IsSafePath(std::string_view path);
    static std::optional<std::filesystem::path> Resolve(std::string_view path,
                                                        std::initializer_list<std::string_view> extensions);
    // A text asset (.json, .txt or .bytes).
    static std::optional<std::string> LoadText(std::string_view path);
    static std::optional<std::string> ReadFile(const std::filesystem::path& file);
};

}  // namespace rt
