/*
 * Routes the board's requests for sounds, messages and haptics to a function set through the
 * header, or else to the framework's running singletons. With neither in place, sounds and haptics
 * are dropped without error, so the board also runs headless. A message goes to the log first, and
 * a set function only adds to that.
 */
#include "game/board/board_feedback.h"

#include "framework/core/log.h"
#include "framework/core/system_configure.h"
#include "framework/sound/sound_manager.h"

namespace Combyx {

void BoardFeedback::PlayUISound(std::string_view name) {
    if (Sound()) {
        Sound()(name);
        return;
    }
    if (Kestu::Sound::SoundManager::IsValidInstance()) Kestu::Sound::SoundManager::Instance()->PlayUISfx(name);
}

void BoardFeedback::ShowMessageBox(std::string_view title, std::string_view text) {
    Kestu::Log::Warning(std::string(title) + ": " + std::string(text));
    if (Message()) Message()(title, text);
}

void BoardFeedback::TriggerHaptics(Haptic pattern) {
    if (Haptics()) {
        Haptics()(pattern);
        return;
    }
    if (!Kestu::Sys::SystemConfigure::IsValidInstance()) return;
    // Whatever is not LightImpact or MediumImpact becomes HeavyImpact, so a new Haptic value needs
    // its own branch here.
    const Kestu::Sys::HapticTypes type = pattern == Haptic::LightImpact    ? Kestu::Sys::HapticTypes::LightImpact
                                    : pattern == Haptic::MediumImpact ? Kestu::Sys::HapticTypes::MediumImpact
                                                                      : Kestu::Sys::HapticTypes::HeavyImpact;
    Kestu::Sys::SystemConfigure::Instance()->TriggerHaptics(type);
}

}  // namespace Combyx
