#include "app/desktop_services.h"

#include "app/app_options.h"
#include "framework/platform/desktop_services.h"
#include "framework/ui/ui_service_sheet.h"
#include "runtime/core/debug_log.h"
#include "runtime/core/resources.h"

namespace app {

DesktopServices::DesktopServices(rt::Engine& engine, const AppOptions& options, bool windowed) {
    Kestu::Sys::ServiceScript script;
    script.interactive = windowed;
    // Without a script of the player's, the shipped one (the desktop store's prices).
    const std::optional<std::string> text =
        options.services.empty() ? rt::Resources::LoadText("Desktop/Services") : rt::Resources::ReadFile(options.services);
    if (text) {
        const bool interactiveKey = text->find("\"interactive\"") != std::string::npos;
        script = Kestu::Sys::ServiceScript::Parse(*text);
        // Parse replaced the whole script, including the value set above, so a text that never
        // mentions the key gets the windowed setting again; one that does keeps what Parse gave.
        if (!interactiveKey) script.interactive = windowed;
    } else if (!options.services.empty()) {
        rt::DebugLog::Error("The services script " + options.services + " cannot be read; the defaults answer.");
    }
    Kestu::Sys::InstallDesktopServices(engine, std::move(script));
    if (windowed) Kestu::UI::UIServiceSheet::InstallDesktopSheets();
}

DesktopServices::~DesktopServices() {
    // The sheets are cleared in every run, windowed or not.
    Kestu::Sys::DesktopSheets::Current() = {};
    Kestu::Sys::UninstallDesktopServices();
}

}  // namespace app
