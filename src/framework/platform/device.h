#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "framework/core/system_language.h"

namespace Kestu::Sys {

enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer, OSXPlayer };

// Short impact patterns of the haptics library.
enum class HapticTypes { Selection, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact, RigidImpact, SoftImpact };

// Device facts and the small platform calls the framework needs: language and country, internet
// reachability, the build's version and product name, opening a web address, haptics.
// On the desktop the language and country come from the locale environment (LC_ALL, LC_MESSAGES,
// LANG, which is also what SDL reads on Linux), unless the command line overrides them.
class Device {
public:
    static RuntimePlatform Platform();
    static std::string_view PlatformName(RuntimePlatform platform);
    static SystemLanguage Language();
    // The country part of the locale as written ("de", "KR"); empty when the locale has none.
    static std::string CountryCode();
    static bool InternetReachable();
    static std::string_view Version();      // "1.0.0"
    static std::string_view ProductName();  // "Combyx"
    static std::string_view Identifier();   // "com.kestu.combyx"

    // Opens the address in the system's browser. Empty addresses are refused without a word.
    static void OpenURL(std::string_view url);

    static void ActivateHaptics();
    static void ReleaseHaptics();
    static bool HapticsActive();
    static void PlayHaptic(HapticTypes type);
    // Patterns played since start (the desktop has no motor; tests and the debug overlay read this).
    static int32_t HapticsPlayed();

    // Overrides: the command line, and tests. nullopt goes back to the device's own answer.
    static void SetPlatform(RuntimePlatform platform);
    static void SetLanguageOverride(std::optional<std::string> locale);
    static void SetCountryOverride(std::optional<std::string> country);
    static void SetReachableOverride(std::optional<bool> reachable);
    // Replaces the browser launcher (tests record the address instead).
    static void SetUrlOpener(std::function<void(std::string_view)> opener);
    // Back to the device's own answers, haptics released and counted from zero.
    static void ResetOverrides();

    // The culture name for formatting, from the language and country ("ko-KR", "de", "en-US").
    static std::string CultureName();
};

}  // namespace Kestu::Sys
