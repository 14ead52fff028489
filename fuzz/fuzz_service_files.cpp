// Feeds arbitrary text to the readers of what the desktop services and the purchase queue keep on
// disk, and to the services script: each must read junk as empty or default and write back what it
// read so that it reads the same again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "framework/platform/desktop_services.h"
#include "framework/services/iap_manager.h"
#include "runtime/core/debug_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        rt::DebugLog::SetSink([](rt::LogChannel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    using Kestu::Sys::DesktopGameService;
    using Kestu::Sys::DesktopStore;

    const auto store = DesktopStore::ParseStored(text);
    const auto storeAgain = DesktopStore::ParseStored(DesktopStore::WriteStored(store));
    if (storeAgain.owned != store.owned || storeAgain.pending != store.pending || storeAgain.next != store.next) std::abort();

    const auto game = DesktopGameService::ParseStored(text);
    const auto gameAgain = DesktopGameService::ParseStored(DesktopGameService::WriteStored(game));
    if (gameAgain.signedIn != game.signedIn || gameAgain.scores != game.scores) std::abort();

    const auto queue = Kestu::IAPManager::ParseDelayed(text);
    if (Kestu::IAPManager::ParseDelayed(Kestu::IAPManager::WriteDelayed(queue)) != queue) std::abort();

    (void)Kestu::Sys::ServiceScript::Parse(text);
    return 0;
}
