/*
 * Stores each switch as an integer, 1 or 0, in the current settings store.
 */
#include "framework/core/options.h"

#include "runtime/storage/settings_store.h"

namespace Kestu {

bool Options::Read(std::string_view key, bool defaultOn) {
    return rt::SettingsStore::Current().GetInt(key, defaultOn ? 1 : 0) > 0;
}

void Options::Write(std::string_view key, bool on) { rt::SettingsStore::Current().SetInt(key, on ? 1 : 0); }

void Options::SetPatterns(bool on) {
    // An unset key already reads as off, so switching it off writes nothing.
    if (Patterns() == on) return;
    Write(PATTERNS_KEY, on);
    rt::SettingsStore::Current().Save();
}

}  // namespace Kestu
