#include "app/desktop_services.h"

#include "app/app_options.h"
#include "framework/platform/desktop_services.h"
#include "runtime/core/debug_log.h"
#include "runtime/core/resources.h"

namespace app {

DesktopServices::DesktopServices(rt::Engine& engine, const AppOptions& options, bool windowed) {
    Kestu::Sys::ServiceScript script;
    script.interactive = windowed;
    if (!options.services.empty()) {
        if (const auto text = rt::Resources::ReadFile(options.services)) {
            const bool interactiveKey = text->find("\"interactive\"") != std::string::npos;
            script = Kestu::Sys::ServiceScript::Parse(*text);
            if (!interactiveKey) script.interactive = windowed;
        } else {
            rt::DebugLog::Error("The services script " + options.services + " cannot be read; the defaults answer.");
        }
    }
    Kestu::Sys::InstallDesktopServices(engine, std::move(script));
}

DesktopServices::~DesktopServices() { Kestu::Sys::UninstallDesktopServices(); }

}  // namespace app
