/*
 * Plays haptic pulses on a game controller, which is looked for when a pulse needs one and kept
 * open for the next.
 */
#include "runtime/sdl/sdl_rumble.h"

#include <SDL.h>

#include <algorithm>

namespace rt::sdl {

Rumble::~Rumble() {
    if (m_controller) SDL_GameControllerClose(static_cast<SDL_GameController*>(m_controller));
    if (m_initialized) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool Rumble::Prepare() {
    if (!m_initialized && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) m_initialized = true;
    return m_initialized;
}

void Rumble::Play(const Haptics::Pulse& pulse) {
    if (!Prepare()) return;
    auto* controller = static_cast<SDL_GameController*>(m_controller);
    // An unplugged controller is closed and forgotten, so the loop below looks for another one
    // within the same pulse.
    if (controller && !SDL_GameControllerGetAttached(controller)) {
        SDL_GameControllerClose(controller);
        controller = nullptr;
    }
    for (int i = 0; !controller && i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i)) controller = SDL_GameControllerOpen(i);
    m_controller = controller;
    if (!controller) return;
    // Strength is clamped before scaling to 16 bits: 0.5 gives 32767, and 2.0 gives 65535 instead
    // of overflowing.
    const auto level = static_cast<Uint16>(std::clamp(pulse.strength, 0.0f, 1.0f) * 0xFFFF);
    SDL_GameControllerRumble(controller, level, level, static_cast<Uint32>(std::max(0, pulse.milliseconds)));
}

}  // namespace rt::sdl
