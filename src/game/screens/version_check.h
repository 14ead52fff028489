#pragma once
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Combyx {

// The check for a newer published version, for the intro screen.
class VersionCheck {
public:
    // Cached remote values up to this old are good enough for the next opening.
    static constexpr std::chrono::hours CACHE_AGE{3};

    // Dot-separated whole numbers compared part by part, missing parts being 0 ("1.9.0" before
    // "1.10.0", "1.2" equal to "1.2.0"): negative, zero or positive; nullopt when either text is
    // not such a version (empty, letters, "1..2").
    static std::optional<int> Compare(std::string_view a, std::string_view b);
    // True only when both parse and remote is the higher.
    static bool IsNewer(std::string_view installed, std::string_view remote);
    // "version_ios" on iOS, "version_android" everywhere else.
    static std::string RemoteKey();

    // The check the intro runs when it opens: nothing without a network or before the analytics
    // and remote-configuration service has started; otherwise the Info line and `offer(remote)` when the active
    // remote version is newer than the installed one, then a fetch (cache age CACHE_AGE) whose
    // values are activated for the next opening.
    static void Verify(const std::function<void(const std::string& remote)>& offer);
};

}  // namespace Combyx
