#pragma once
#include <cstdint>
#include <string_view>

namespace Kestu {

// The player's stored switches. Every access reads or writes the settings store; nothing is
// cached, so two screens never disagree about a switch.
class Options {
public:
    static constexpr int32_t DEFAULT_THEME = 5;

    static constexpr std::string_view SOUND_KEY = "dururavevuz.options.sound";
    static constexpr std::string_view VIBRATION_KEY = "dururavevuz.options.vibration";
    static constexpr std::string_view NOTIFICATION_KEY = "dururavevuz.options.notification";
    static constexpr std::string_view AUTO_SIGNIN_KEY = "dururavevuz.options.auto_signin";
    static constexpr std::string_view LIGHT_KEY = "dururavevuz.options.light";
    static constexpr std::string_view TERMS_KEY = "dururavevuz.options.terms";
    static constexpr std::string_view PATTERNS_KEY = "dururavevuz.options.patterns";

    static bool SoundOn() { return Read(SOUND_KEY, true); }
    static void SetSoundOn(bool on) { Write(SOUND_KEY, on); }
    static bool Vibration() { return Read(VIBRATION_KEY, true); }
    static void SetVibration(bool on) { Write(VIBRATION_KEY, on); }
    static bool AllowNotification() { return Read(NOTIFICATION_KEY, true); }
    static void SetAllowNotification(bool on) { Write(NOTIFICATION_KEY, on); }
    static bool AudoSignIn() { return Read(AUTO_SIGNIN_KEY, true); }
    static void SetAudoSignIn(bool on) { Write(AUTO_SIGNIN_KEY, on); }
    static bool IsDaylight() { return Read(LIGHT_KEY, true); }
    static void SetIsDaylight(bool on) { Write(LIGHT_KEY, on); }
    static bool TermsAndPrivacyAgreed() { return Read(TERMS_KEY, false); }
    static void SetTermsAndPrivacyAgreed(bool on) { Write(TERMS_KEY, on); }
    // Colour-blind mode: every piece colour also shows its own pattern. Saved at once, unlike the
    // other switches: it is changed rarely and a lost change would be noticed at once.
    static bool Patterns() { return Read(PATTERNS_KEY, false); }
    static void SetPatterns(bool on);

private:
    // Any positive integer is on, so values written by older builds (2, 3, ...) still read as on.
    static bool Read(std::string_view key, bool defaultOn);
    // Not saved to disk here: the player record's save writes the whole store.
    static void Write(std::string_view key, bool on);
};

}  // namespace Kestu
