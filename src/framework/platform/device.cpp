/*
 * Answers questions about the device from one shared state: an override wins when one is set,
 * otherwise the locale variables, the network interfaces or, in a web build, the browser supply
 * the answer. CultureName builds on Language and CountryCode, so it follows the same overrides. An
 * address goes to the installed opener or else to the system's browser, and a haptic call is
 * counted and then turned into one pulse for the runtime. ResetOverrides puts the whole state back
 * to its starting values.
 */
#include "framework/platform/device.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <cstdlib>

#include "framework/core/log.h"
#include "runtime/core/haptics.h"

// POSIX leaves this declaration to the program. SpawnBrowser passes it on so that the started
// process gets the same environment.
extern char** environ;

#ifndef COMBYX_VERSION
#define COMBYX_VERSION "1.0.0"
#endif

namespace Kestu::Sys {
namespace {
struct State {
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    std::optional<std::string> language;
    std::optional<std::string> country;
    std::optional<bool> reachable;
    std::function<void(std::string_view)> opener;
    bool hapticsActive = false;
    int32_t hapticsPlayed = 0;
};
// Built at the first call, so it is ready even for a caller that runs during static
// initialization.
State& S() {
    static State s;
    return s;
}

// The locale the user reads messages in, as the C library picks it.
std::string EnvironmentLocale() {
    // An unset, empty, C or POSIX value does not end the search: LC_ALL=C with LANG=de_DE.UTF-8
    // gives "de_DE.UTF-8".
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        const std::string_view s = v ? v : "";
        if (!s.empty() && s != "C" && s.substr(0, 2) != "C." && s != "POSIX") return std::string(s);
    }
    return {};
}

// "de_DE.UTF-8" -> "DE"; "ko-KR" -> "KR"; "en" -> "".
std::string CountryOf(std::string_view locale) {
    // Encoding and modifier go first, so "de_DE@euro" leaves "de_DE".
    locale = locale.substr(0, locale.find_first_of(".@"));
    const size_t sep = locale.find_first_of("_-");
    if (sep == std::string_view::npos) return {};
    std::string_view rest = locale.substr(sep + 1);
    // Drops what follows the region: "ca_ES-valencia" gives "ES".
    rest = rest.substr(0, rest.find_first_of(".@_-"));
    // A script subtag ("zh-Hant-TW") is four letters; a region two letters or three digits.
    if (rest.size() == 4) return CountryOf(locale.substr(sep + 1));
    return std::string(rest);
}

#ifdef __EMSCRIPTEN__
// In a page the browser opens the address in a new tab, and is online when it says so.
EM_JS(void, OpenInBrowser, (const char* url), { window.open(UTF8ToString(url), "_blank", "noopener"); });
EM_JS(int, BrowserOnline, (), { return navigator.onLine ? 1 : 0; });

void SpawnBrowser(std::string_view url) { OpenInBrowser(std::string(url).c_str()); }

bool AnyInterfaceUp() { return BrowserOnline() != 0; }
#else
void SpawnBrowser(std::string_view url) {
    // The copy gives argv a writable, null-terminated string, which a string_view does not
    // promise. The address is one argument and no shell reads it, so "&" and "?" need no quoting.
    std::string arg(url);
    char program[] = "xdg-open";
    char* argv[] = {program, arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) {
        Log::Warning("No browser could be started for " + arg);
        return;
    }
    // xdg-open hands the address on and returns at once.
    int status = 0;
    // Collects the child so that it does not stay behind as a zombie; the caller waits here until
    // xdg-open ends.
    waitpid(pid, &status, 0);
}

// One suitable interface is enough. This shows a network link, not that a server answers, and a
// failed query counts as offline.
bool AnyInterfaceUp() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    // ifa_addr is null for an interface without an address, and such an entry does not count.
    for (ifaddrs* a = list; a && !up; a = a->ifa_next)
        up = a->ifa_addr && (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING) && !(a->ifa_flags & IFF_LOOPBACK);
    freeifaddrs(list);
    return up;
}
#endif
}  // namespace

std::string_view Device::PlatformName(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::LinuxPlayer: return "LinuxPlayer";
        case RuntimePlatform::Android: return "Android";
        case RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
        case RuntimePlatform::OSXPlayer: return "OSXPlayer";
    }
    return "Unknown";
}

RuntimePlatform Device::Platform() { return S().platform; }

SystemLanguage Device::Language() {
    if (S().language) return SystemLanguageFromLocale(*S().language);
    const std::string env = EnvironmentLocale();
    // No usable locale means English, not Unknown.
    return env.empty() ? SystemLanguage::English : SystemLanguageFromLocale(env);
}

std::string Device::CountryCode() {
    if (S().country) return *S().country;
    return CountryOf(EnvironmentLocale());
}

bool Device::InternetReachable() { return S().reachable ? *S().reachable : AnyInterfaceUp(); }

std::string_view Device::Version() { return COMBYX_VERSION; }
std::string_view Device::ProductName() { return "Combyx"; }
std::string_view Device::Identifier() { return "com.kestu.combyx"; }

void Device::OpenURL(std::string_view url) {
    if (url.empty()) return;
    if (S().opener) S().opener(url);
    else SpawnBrowser(url);
}

void Device::ActivateHaptics() { S().hapticsActive = true; }
void Device::ReleaseHaptics() { S().hapticsActive = false; }
bool Device::HapticsActive() { return S().hapticsActive; }
void Device::PlayHaptic(HapticTypes type) {
    ++S().hapticsPlayed;
    // The impact patterns of a phone's haptics as pulses of strength and length.
    rt::Haptics::Pulse pulse{0.5f, 30};
    // Each enumerator has a case, so the pulse set above stays only for a value outside the enum.
    switch (type) {
        case HapticTypes::Selection: pulse = {0.2f, 10}; break;
        case HapticTypes::LightImpact:
        case HapticTypes::SoftImpact: pulse = {0.3f, 20}; break;
        case HapticTypes::MediumImpact: pulse = {0.6f, 30}; break;
        case HapticTypes::HeavyImpact:
        case HapticTypes::RigidImpact: pulse = {1.0f, 40}; break;
        case HapticTypes::Success: pulse = {0.5f, 60}; break;
        case HapticTypes::Warning: pulse = {0.7f, 80}; break;
        case HapticTypes::Failure: pulse = {1.0f, 120}; break;
    }
    rt::Haptics::Play(pulse);
}
int32_t Device::HapticsPlayed() { return S().hapticsPlayed; }

void Device::SetPlatform(RuntimePlatform platform) { S().platform = platform; }
void Device::SetLanguageOverride(std::optional<std::string> locale) { S().language = std::move(locale); }
void Device::SetCountryOverride(std::optional<std::string> country) { S().country = std::move(country); }
void Device::SetReachableOverride(std::optional<bool> reachable) { S().reachable = reachable; }
void Device::SetUrlOpener(std::function<void(std::string_view)> opener) { S().opener = std::move(opener); }
// Assigning a fresh State also returns the platform to LinuxPlayer and drops the URL opener; a
// field added to State is reset with no change here.
void Device::ResetOverrides() { S() = State{}; }

// From "ko_KR.UTF-8" in the environment the language part is cut to "ko", CountryCode gives "KR"
// and the result is "ko-KR". With no locale and no overrides it is "en".
std::string Device::CultureName() {
    std::string name;
    const SystemLanguage language = Language();
    if (S().language) {
        name = *S().language;
    } else {
        name = EnvironmentLocale();
    }
    name = name.substr(0, name.find_first_of("_-.@"));
    // Two or three characters pass as a language code. Anything else becomes "en" when the
    // language is Unknown, or is emptied so that the switch below picks the code.
    if (name.size() != 2 && name.size() != 3) name = language == SystemLanguage::Unknown ? "en" : "";
    if (name.empty()) {
        // A language given by name on the command line ("korean").
        switch (language) {
            case SystemLanguage::Korean: name = "ko"; break;
            case SystemLanguage::German: name = "de"; break;
            case SystemLanguage::French: name = "fr"; break;
            case SystemLanguage::Spanish: name = "es"; break;
            case SystemLanguage::Italian: name = "it"; break;
            case SystemLanguage::Russian: name = "ru"; break;
            case SystemLanguage::Portuguese: name = "pt"; break;
            default: name = "en"; break;
        }
    }
    // ASCII arithmetic, so the C locale in force cannot change the result.
    for (char& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    std::string country = CountryCode();
    for (char& c : country) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    // A numeric region is left out: "es_419" gives "es".
    if (country.size() == 2) name += "-" + country;
    return name;
}

}  // namespace Kestu::Sys
