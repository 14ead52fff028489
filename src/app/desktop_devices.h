#pragma once
#include "runtime/audio/audio_engine.h"
#include "runtime/sdl/sdl_rumble.h"

namespace rt {
class Engine;
}

namespace app {

// The desktop's sound device and haptics for one windowed run: sound follows the engine's frames
// (silent without a device), haptic pulses become a game controller's rumble.
class DesktopDevices {
public:
    explicit DesktopDevices(rt::Engine& engine);
    ~DesktopDevices();
    DesktopDevices(const DesktopDevices&) = delete;
    DesktopDevices& operator=(const DesktopDevices&) = delete;

    rt::AudioEngine& Audio() { return m_audio; }

private:
    rt::AudioEngine m_audio;
    rt::sdl::Rumble m_rumble;
};

}  // namespace app
