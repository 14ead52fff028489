/*
 * Translates SDL events into calls on rt::Input, one event at a time and with no state of its own.
 * Mouse positions arrive in window points and finger positions as fractions of the window; both
 * leave as frame pixels. The result tells the caller whether the event was taken, which is not
 * quite the same as whether something was fed: key repeats are taken and dropped.
 */
#include "runtime/sdl/sdl_input.h"

#include <SDL.h>

#include <optional>

#include "runtime/input/input.h"
#include "runtime/sdl/sdl_window.h"

namespace rt::sdl {

namespace {
// Works only while KeyCode keeps its letters, digits and function keys in unbroken ascending runs,
// as SDL does.
KeyCode Offset(KeyCode first, int by) { return static_cast<KeyCode>(static_cast<int>(first) + by); }

std::optional<KeyCode> KeyOf(SDL_Keycode k) {
    // SDLK_c minus SDLK_a is 2, which gives the KeyCode two after A.
    if (k >= SDLK_a && k <= SDLK_z) return Offset(KeyCode::A, k - SDLK_a);
    if (k >= SDLK_0 && k <= SDLK_9) return Offset(KeyCode::Alpha0, k - SDLK_0);
    if (k >= SDLK_F1 && k <= SDLK_F12) return Offset(KeyCode::F1, k - SDLK_F1);
    switch (k) {
        case SDLK_ESCAPE:
        // The Android back button arrives as this key and so acts as Escape.
        case SDLK_AC_BACK: return KeyCode::Escape;
        case SDLK_RETURN: return KeyCode::Return;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_LEFT: return KeyCode::Left;
        case SDLK_RIGHT: return KeyCode::Right;
        case SDLK_UP: return KeyCode::Up;
        case SDLK_DOWN: return KeyCode::Down;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        case SDLK_PAGEUP: return KeyCode::PageUp;
        case SDLK_PAGEDOWN: return KeyCode::PageDown;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LALT: return KeyCode::LeftAlt;
        case SDLK_RALT: return KeyCode::RightAlt;
        case SDLK_LGUI: return KeyCode::LeftCommand;
        case SDLK_RGUI: return KeyCode::RightCommand;
        default: return std::nullopt;
    }
}
}  // namespace

bool FeedInput(const SDL_Event& e, const Window& window) {
    const float scale = window.PixelScale();
    const glm::vec2 frame(window.PixelSize());
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches also arrive as synthetic mouse events; the finger events below carry them.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            // The mouse is pointer -1. Finger ids are masked to 30 bits below, so they are zero or
            // more and cannot collide with it.
            const glm::vec2 p(e.button.x * scale, e.button.y * scale);
            if (e.type == SDL_MOUSEBUTTONDOWN) Input::FeedPointerDown(-1, p);
            else Input::FeedPointerUp(-1, p);
            return true;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            // Motion is fed whether or not a button is held.
            Input::FeedPointerMove(-1, {e.motion.x * scale, e.motion.y * scale});
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const int id = static_cast<int>(e.tfinger.fingerId & 0x3FFFFFFF);
            // SDL gives finger positions from 0 to 1 across the window, so they are multiplied by
            // the frame size and not by scale: 0.5 on a frame 1080 wide is 540.
            const glm::vec2 p(e.tfinger.x * frame.x, e.tfinger.y * frame.y);
            if (e.type == SDL_FINGERDOWN) Input::FeedPointerDown(id, p);
            else if (e.type == SDL_FINGERUP) Input::FeedPointerUp(id, p);
            else Input::FeedPointerMove(id, p);
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Checked before the lookup, so a held key gives one press, and repeats count as taken
            // even for keys KeyOf does not know.
            if (e.key.repeat) return true;
            auto key = KeyOf(e.key.keysym.sym);
            if (!key) return false;
            Input::FeedKey(*key, e.type == SDL_KEYDOWN);
            return true;
        }
        default: return false;
    }
}

}  // namespace rt::sdl
