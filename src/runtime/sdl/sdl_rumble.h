#pragma once
#include "runtime/core/haptics.h"

namespace rt::sdl {

// Haptic pulses as the rumble of the first connected game controller. The controller subsystem is
// opened on the first pulse, so start-up does not pay for scanning input devices.
class Rumble {
public:
    Rumble() = default;
    ~Rumble();
    Rumble(const Rumble&) = delete;
    Rumble& operator=(const Rumble&) = delete;

    void Play(const Haptics::Pulse& pulse);
    // Starts the controller subsystem ahead of the first pulse (it takes milliseconds); false
    // when it cannot start.
    bool Prepare();

private:
    bool m_initialized = false;
    void* m_controller = nullptr;
};

}  // namespace rt::sdl
