#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace rt {

// Where the program finds its content and keeps the player's data. Each folder can be overridden
// (the command line's --data-dir, tests' temporary folders).
class Paths {
public:
    // ../share/combyx beside the binary (an installed copy), else the checkout's assets/ (left out
    // of a packaging build).
    static const std::filesystem::path& DataFolder();
    // DataFolder()/Brevin/Tarvo/Resources: levels, templates, tables, art.
    static const std::filesystem::path& ResourceRoot();
    // Content made by the build (sounds, font subsets), searched after the resource root.
    static const std::filesystem::path& GeneratedResourceRoot();
    // The per-user folder for settings, the shared picture and analytics logs. Created on demand.
    static const std::filesystem::path& PersistentDataFolder();

    // True when the content is an installed copy's (its folder is not for writing) and no test or
    // option moved the resource root.
    static bool ContentIsInstalled();

    static void SetDataFolder(std::filesystem::path p);
    static void SetResourceRoot(std::filesystem::path p);
    static void SetGeneratedResourceRoot(std::filesystem::path p);
    static void SetPersistentDataFolder(std::filesystem::path p);

    // The folders set through the calls above (none: the default is found on first use).
    struct Overrides {
        std::optional<std::filesystem::path> data, resources, generated, persistent;
    };
    static Overrides CurrentOverrides();
    // Puts back what CurrentOverrides() answered, defaults included.
    static void RestoreOverrides(Overrides overrides);
    // Forgets every override: each folder is found again as at start-up.
    static void ResetToDefaults();

    // The resource roots in search order.
    static std::vector<std::filesystem::path> ResourceRoots();
    // Remembers where the program was started from (argv[0]; a bare name is looked up through
    // /proc/self/exe; empty forgets it) so content beside it is found.
    static void SetExecutablePath(const std::filesystem::path& argv0);
    static const std::filesystem::path& ExecutableFolder();
};

}  // namespace rt
