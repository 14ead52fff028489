#include "app/app_options.h"
#include "app/main_loop.h"
#include "runtime/core/paths.h"

int main(int argc, char** argv) {
    const app::AppOptions options = app::ParseOptions(argc, argv);
    rt::Paths::SetExecutablePath(argc > 0 ? argv[0] : "combyx");
    if (!options.dataDir.empty()) rt::Paths::SetPersistentDataFolder(options.dataDir);
    return options.headless ? app::RunHeadless(options) : app::RunWindowed(options);
}
