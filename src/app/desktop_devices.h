#pragma once
#include "runtime/audio/audio_engine.h"
#include "runtime/sdl/sdl_audio_backend.h"
#include "runtime/sdl/sdl_rumble.h"

namespace rt {
class Engine;
}

namespace app {

// The desktop's sound device and haptics for one windowed run: sound follows the engine's frames
// (silent without a device), haptic pulses become a game controller's rumble. The sound device
// opens once the first frame is out, on a thread of its own: nothing on screen waits for it.
class DesktopDevices {
public:
    explicit DesktopDevices(rt::Engine& engine);
    ~DesktopDevices();
    DesktopDevices(const DesktopDevices&) = delete;
    DesktopDevices& operator=(const DesktopDevices&) = delete;

    rt::AudioEngine& Audio() { return m_audio; }
    // Called when the loop is about to wait with nothing moving: what can start ahead of its first
    // use starts then, not in the frame that needs it (the controller for the first haptic pulse).
    void Idle();

private:
    DesktopDevices(rt::Engine& engine, std::unique_ptr<rt::sdl::SdlAudioBackend> sound);

    rt::Engine& m_engine;
    rt::sdl::SdlAudioBackend* m_sound;
    int m_hook = 0;
    rt::AudioEngine m_audio;
    rt::sdl::Rumble m_rumble;
    bool m_prepared = false;
};

}  // namespace app
