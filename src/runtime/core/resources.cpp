/*
 * Turns a resource path into a file under one of the resource roots and reads it whole. LoadText()
 * resolves first and then reads, and a refused path, a missing file or a failed open all come back
 * as nullopt.
 */
#include "runtime/core/resources.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "runtime/core/debug_log.h"
#include "runtime/core/paths.h"

namespace rt {
namespace fs = std::filesystem;

bool Resources::IsSafePath(std::string_view path) {
    // Normalising first leaves any climb at the front: "a/../../x" becomes "../x", while "a/../b"
    // becomes "b" and passes.
    const fs::path rel = fs::path(path).lexically_normal();
    return !path.empty() && !rel.is_absolute() && !rel.has_root_name() && !(!rel.empty() && *rel.begin() == "..");
}

std::optional<fs::path> Resources::Resolve(std::string_view path, std::initializer_list<std::string_view> extensions) {
    if (!IsSafePath(path)) {
        DebugLog::Warning("Resource path refused: " + std::string(path));
        return std::nullopt;
    }
    const fs::path rel = fs::path(path).lexically_normal();
    std::error_code ec;
    for (const fs::path& root : Paths::ResourceRoots()) {
        // Every extension is tried in one root before the next root, so an earlier root wins
        // whatever its extension.
        for (std::string_view ext : extensions) {
            fs::path candidate = root / rel;
            if (!ext.empty()) candidate += std::string(ext);
            if (fs::is_regular_file(candidate, ec)) return candidate;
        }
    }
    return std::nullopt;
}

std::optional<std::string> Resources::ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    // An empty file adds nothing here and yields an empty string, not nullopt.
    ss << in.rdbuf();
    return std::move(ss).str();
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    auto file = Resolve(path, {".json", ".txt", ".bytes", ""});
    if (!file) return std::nullopt;
    return ReadFile(*file);
}

}  // namespace rt
