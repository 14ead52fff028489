// The framework's process-wide state, for the test guard (support/global_state.h).
#include "framework/platform/device.h"
#include "framework/core/log.h"
#include "framework/platform/remote_config.h"
#include "framework/platform/social_service.h"
#include "framework/core/system_configure.h"
#include "framework/tables/text_table.h"
#include "support/global_state.h"

namespace testing_support {
namespace {

// Reads the level, the debug flag and the table pointer when the guard is made, and carries them
// by value in the closure that writes them back.
std::function<void()> FrameworkSnapshot() {
    const Kestu::Log::Level level = Kestu::Log::GetLevel();
    const bool debug = Kestu::Sys::SystemConfigure::DebugRequested();
    // Only the pointer is kept, so edits made inside the table itself are not undone.
    Kestu::Table::TextTable* texts = Kestu::Table::TextTable::Instance();
    return [=] {
        Kestu::Log::SetLevel(level);
        Kestu::Sys::SystemConfigure::SetDebugRequested(debug);
        Kestu::Table::TextTable::SetInstance(texts);
        // Nothing was captured for these three, so they return to their defaults.
        Kestu::Sys::Device::ResetOverrides();
        Kestu::Sys::RemoteConfig::Reset();
        Kestu::Sys::SocialService::Reset();
    };
}

// Order 1 is taken after the runtime's 0.
const bool g_framework = GlobalState::AddLayer(1, FrameworkSnapshot);

}  // namespace
}  // namespace testing_support
