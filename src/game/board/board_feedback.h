#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace Combyx {

// What the board asks of the rest of the game: interface sounds (the sound manager's, when one
// runs), message boxes (logged; shown by whoever sets a function) and haptics (the system
// configuration's). A function set here replaces each; tests set them to record what the board
// asked for.
class BoardFeedback {
public:
    enum class Haptic { LightImpact, MediumImpact, HeavyImpact };

    using SoundFn = std::function<void(std::string_view name)>;
    using HapticFn = std::function<void(Haptic pattern)>;
    using MessageFn = std::function<void(std::string_view title, std::string_view text)>;

    static void SetSoundPlayer(SoundFn fn) { Sound() = std::move(fn); }
    static void SetHaptics(HapticFn fn) { Haptics() = std::move(fn); }
    static void SetMessageBox(MessageFn fn) { Message() = std::move(fn); }
    // Back to silence.
    static void ResetAll() {
        Sound() = nullptr;
        Haptics() = nullptr;
        Message() = nullptr;
    }

    // An interface sound by name ("drop", "cancel", ...).
    static void PlayUISound(std::string_view name);
    // The system configuration's haptics when nothing else is set.
    static void TriggerHaptics(Haptic pattern);
    // Logged as well, so a headless run still tells why nothing was loaded.
    static void ShowMessageBox(std::string_view title, std::string_view text);

private:
    static SoundFn& Sound() {
        static SoundFn fn;
        return fn;
    }
    static HapticFn& Haptics() {
        static HapticFn fn;
        return fn;
    }
    static MessageFn& Message() {
        static MessageFn fn;
        return fn;
    }
};

}  // namespace Combyx
