/*
 * Ties sound and rumble to an engine's lifetime: the constructor installs a draw hook and a
 * haptics player that both capture this object, and the destructor takes them out again.
 */
#include "app/desktop_devices.h"

#include "runtime/core/engine.h"
#include "runtime/core/haptics.h"

namespace app {

DesktopDevices::DesktopDevices(rt::Engine& engine) : DesktopDevices(engine, rt::sdl::SdlAudioBackend::Unopened()) {}

// m_sound is declared before m_audio, so the raw pointer is taken before the backend moves into
// m_audio, which then owns it.
DesktopDevices::DesktopDevices(rt::Engine& engine, std::unique_ptr<rt::sdl::SdlAudioBackend> sound)
    : m_engine(engine), m_sound(sound.get()), m_audio(std::move(sound)) {
    m_audio.FollowFrames(engine);
    // Draw hooks run in every frame; by the second one the first has been presented.
    m_hook = engine.AddHook(rt::EnginePhase::Draw, [this, frames = 0]() mutable {
        if (++frames == 2) m_sound->OpenLater();
    });
    rt::Haptics::SetPlayer([this](const rt::Haptics::Pulse& p) { m_rumble.Play(p); });
}

void DesktopDevices::Idle() {
    if (m_prepared) return;
    m_prepared = true;
    m_rumble.Prepare();
}

DesktopDevices::~DesktopDevices() {
    // The hook is removed only while this engine is still the current one.
    if (m_hook && rt::Engine::Current() == &m_engine) m_engine.RemoveHook(m_hook);
    rt::Haptics::SetPlayer(nullptr);
}

}  // namespace app
