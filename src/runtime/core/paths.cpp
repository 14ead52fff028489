#include "runtime/core/paths.h"

#include <cstdlib>
#include <optional>
#include <system_error>

namespace rt {
namespace fs = std::filesystem;
namespace {
struct State {
    Paths::Overrides set;
    fs::path exeDir;
};
State& S() {
    static State s;
    return s;
}

fs::path FindDataFolder() {
    if (const char* env = std::getenv("COMBYX_DATA_DIR"); env && *env) return env;
    std::error_code ec;
    // build/combyx → ../assets; an installed copy keeps assets beside the binary.
    for (const fs::path& candidate : {S().exeDir / ".." / "assets", S().exeDir / "assets"})
        if (!S().exeDir.empty() && fs::is_directory(candidate, ec)) return fs::weakly_canonical(candidate, ec);
#ifdef COMBYX_SOURCE_ASSETS
    return COMBYX_SOURCE_ASSETS;
#else
    return fs::current_path(ec) / "assets";
#endif
}

fs::path DefaultPersistentFolder() {
    // The same folder SDL's preference path gives on this desktop.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "Kestu" / "Combyx";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "Kestu" / "Combyx";
    return fs::temp_directory_path() / "Kestu" / "Combyx";
}
}  // namespace

const fs::path& Paths::DataFolder() {
    if (!S().set.data) S().set.data = FindDataFolder();
    return *S().set.data;
}

const fs::path& Paths::ResourceRoot() {
    if (!S().set.resources) S().set.resources = DataFolder() / "Brevin" / "Tarvo" / "Resources";
    return *S().set.resources;
}

const fs::path& Paths::GeneratedResourceRoot() {
    if (!S().set.generated) {
#ifdef COMBYX_GENERATED_RESOURCES
        fs::path p = COMBYX_GENERATED_RESOURCES;
#else
        fs::path p;
#endif
        std::error_code ec;
        const fs::path besideBinary = S().exeDir / "generated" / "Resources";
        if (!S().exeDir.empty() && fs::is_directory(besideBinary, ec)) p = besideBinary;
        S().set.generated = p;
    }
    return *S().set.generated;
}

const fs::path& Paths::PersistentDataFolder() {
    if (!S().set.persistent) S().set.persistent = DefaultPersistentFolder();
    std::error_code ec;
    fs::create_directories(*S().set.persistent, ec);
    return *S().set.persistent;
}

void Paths::SetDataFolder(fs::path p) {
    S().set.data = std::move(p);
    S().set.resources.reset();
}
void Paths::SetResourceRoot(fs::path p) { S().set.resources = std::move(p); }
void Paths::SetGeneratedResourceRoot(fs::path p) { S().set.generated = std::move(p); }
void Paths::SetPersistentDataFolder(fs::path p) { S().set.persistent = std::move(p); }

Paths::Overrides Paths::CurrentOverrides() { return S().set; }
void Paths::RestoreOverrides(Overrides overrides) { S().set = std::move(overrides); }
void Paths::ResetToDefaults() { S().set = {}; }

std::vector<fs::path> Paths::ResourceRoots() {
    std::vector<fs::path> roots{ResourceRoot()};
    if (!GeneratedResourceRoot().empty()) roots.push_back(GeneratedResourceRoot());
    return roots;
}

void Paths::SetExecutablePath(const fs::path& argv0) {
    std::error_code ec;
    fs::path p = fs::weakly_canonical(argv0, ec);
    if (ec) p = argv0;
    S().exeDir = p.parent_path();
}

}  // namespace rt
