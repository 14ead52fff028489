/*
 * Compares dotted version texts and offers an update when the remote one is higher. Parse turns a
 * text into whole numbers, Compare walks two such lists, and IsNewer reduces the outcome to yes or
 * no. Verify compares with the remote values already active and only then fetches fresh ones, so a
 * newly published version is normally offered at a later check.
 */
#include "game/screens/version_check.h"

#include <charconv>
#include <vector>

#include "framework/core/log.h"
#include "framework/core/system_configure.h"
#include "framework/platform/device.h"
#include "framework/platform/remote_config.h"

namespace Combyx {
namespace {
// Outer blanks, and line ends at the back, are dropped first: " 1.10.0" with a trailing newline
// gives 1, 10, 0.
std::optional<std::vector<long long>> Parse(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n')) text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    std::vector<long long> parts;
    size_t start = 0;
    while (true) {
        const size_t dot = text.find('.', start);
        const std::string_view part = text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        // An empty part refuses "1..2", ".5" and "1." alike. The nine-digit limit keeps each value
        // at 999999999 or less, far inside long long.
        if (part.empty() || part.size() > 9) return std::nullopt;
        long long value = 0;
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        // from_chars stops at the first character that is not a digit, so the end test refuses
        // "2b". It also accepts a minus sign, hence the test for negative values.
        if (ec != std::errc() || end != part.data() + part.size() || value < 0) return std::nullopt;
        parts.push_back(value);
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return parts;
}
}  // namespace

std::optional<int> VersionCheck::Compare(std::string_view a, std::string_view b) {
    const auto pa = Parse(a), pb = Parse(b);
    if (!pa || !pb) return std::nullopt;
    for (size_t i = 0; i < std::max(pa->size(), pb->size()); ++i) {
        // The shorter list is padded with zeros: "1.2" against "1.2.1" compares 0 with 1 at the
        // third part and gives -1.
        const long long x = i < pa->size() ? (*pa)[i] : 0, y = i < pb->size() ? (*pb)[i] : 0;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

bool VersionCheck::IsNewer(std::string_view installed, std::string_view remote) {
    const std::optional<int> order = Compare(installed, remote);
    // An unreadable text on either side counts as not newer, so an empty remote value offers
    // nothing.
    return order && *order < 0;
}

std::string VersionCheck::RemoteKey() {
    return Kestu::Sys::Device::Platform() == Kestu::Sys::RuntimePlatform::IPhonePlayer ? "version_ios" : "version_android";
}

void VersionCheck::Verify(const std::function<void(const std::string&)>& offer) {
    using Kestu::Log;
    using Kestu::Sys::RemoteConfig;
    if (!Kestu::Sys::Device::InternetReachable()) {
        Log::Trace("Networkd not reachable.");
        return;
    }
    auto* config = Kestu::Sys::SystemConfigure::IsValidInstance() ? Kestu::Sys::SystemConfigure::Instance() : nullptr;
    // Returning here skips the fetch as well as the comparison.
    if (!config || !config->IsAnalyticsReady()) {
        Log::Trace("AnalyticsManagecr not initialized.");
        return;
    }
    const std::string installed(Kestu::Sys::Device::Version());
    Log::Trace("Version: " + installed);
    const std::string remote = RemoteConfig::GetString(RemoteKey());
    if (IsNewer(installed, remote)) {
        Log::Info("Update available: " + remote);
        if (offer) offer(remote);
    }
    // Only the activation here: on a device the completion may come from another thread.
    RemoteConfig::Fetch(std::chrono::duration_cast<std::chrono::seconds>(CACHE_AGE), [](bool success) {
        if (success) RemoteConfig::Activate();
    });
}

}  // namespace Combyx
