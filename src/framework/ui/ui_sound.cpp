/*
 * Passes a sound name to an optional listener and then to the sound manager, if one exists.
 */
#include "framework/ui/ui_sound.h"

#include "framework/sound/sound_manager.h"

namespace Kestu::UI {
namespace {
UISound::Listener& CurrentListener() {
    static UISound::Listener listener;
    return listener;
}
}  // namespace

void UISound::Play(std::string_view name) {
    if (name.empty()) return;
    if (const Listener& l = CurrentListener()) l(name);
    if (Sound::SoundManager::IsValidInstance()) Sound::SoundManager::Instance()->PlayUISfx(name);
}

UISound::Listener UISound::SetListener(Listener listener) {
    // The old listener is moved out before the new one takes its place, so the caller can restore
    // it later.
    Listener previous = std::move(CurrentListener());
    CurrentListener() = std::move(listener);
    return previous;
}

}  // namespace Kestu::UI
