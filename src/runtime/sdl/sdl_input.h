#pragma once

union SDL_Event;

namespace rt::sdl {

class Window;

// Hands one SDL event to rt::Input: mouse buttons and motion, fingers, and keys. Window points
// become frame pixels (a high-DPI window has more of them). False for events it does not take.
bool FeedInput(const SDL_Event& event, const Window& window);

}  // namespace rt::sdl
