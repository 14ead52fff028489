#include "runtime/core/paths.h"

#include <cstdlib>
#include <optional>
#include <string_view>
#include <system_error>

namespace rt {
namespace fs = std::filesystem;
namespace {
struct State {
    Paths::Overrides set;
    fs::path exeDir;
    bool installed = false;  // the data folder is an installed copy's (read-only by design)
};
State& S() {
    static State s;
    return s;
}

// An installed copy: bin/combyx and share/combyx beside each other under one prefix.
fs::path InstalledDataFolder() { return S().exeDir / ".." / "share" / "combyx"; }

// A packaging build, or COMBYX_NO_CHECKOUT=1 (the install test), looks only where an installed
// copy keeps its content, so a missing file there cannot be hidden by the checkout.
#ifdef COMBYX_SOURCE_ASSETS
bool CheckoutLookups() {
    const char* off = std::getenv("COMBYX_NO_CHECKOUT");
    return !(off && *off && std::string_view(off) != "0");
}
#endif

fs::path FindDataFolder() {
    S().installed = false;
    if (const char* env = std::getenv("COMBYX_DATA_DIR"); env && *env) return env;
    std::error_code ec;
    if (!S().exeDir.empty() && fs::is_directory(InstalledDataFolder(), ec)) {
        S().installed = true;
        return fs::weakly_canonical(InstalledDataFolder(), ec);
    }
#ifdef COMBYX_SOURCE_ASSETS
    if (CheckoutLookups()) {
        // build/combyx → ../assets of the checkout.
        if (!S().exeDir.empty() && fs::is_directory(S().exeDir / ".." / "assets", ec))
            return fs::weakly_canonical(S().exeDir / ".." / "assets", ec);
        return COMBYX_SOURCE_ASSETS;
    }
#endif
    // Nothing found: name the place an installed copy would have it, so errors point there.
    S().installed = true;
    return S().exeDir.empty() ? fs::current_path(ec) / "share" / "combyx" : InstalledDataFolder();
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
        // An installed copy keeps the generated sounds and fonts inside its resource root.
        fs::path p;
#ifdef COMBYX_GENERATED_RESOURCES
        if (CheckoutLookups() && !ContentIsInstalled()) {
            p = COMBYX_GENERATED_RESOURCES;
            std::error_code ec;
            const fs::path besideBinary = S().exeDir / "generated" / "Resources";
            if (!S().exeDir.empty() && fs::is_directory(besideBinary, ec)) p = besideBinary;
        }
#endif
        S().set.generated = p;
    }
    return *S().set.generated;
}

bool Paths::ContentIsInstalled() {
    DataFolder();
    return S().installed && !S().set.resources;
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
    S().installed = false;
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
    fs::path p;
    if (argv0.empty()) {  // forgets it: content is looked for as if nothing were beside the binary
        S().exeDir.clear();
        return;
    }
    if (argv0.has_parent_path() && fs::is_regular_file(argv0, ec)) p = fs::weakly_canonical(argv0, ec);
    // A bare name was found on PATH: the kernel knows the real file.
    if (p.empty()) p = fs::read_symlink("/proc/self/exe", ec);
    if (p.empty()) p = argv0;
    S().exeDir = p.parent_path();
}

const fs::path& Paths::ExecutableFolder() { return S().exeDir; }

}  // namespace rt
