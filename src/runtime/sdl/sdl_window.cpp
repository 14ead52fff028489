#include "runtime/sdl/sdl_window.h"

#include <SDL.h>

#include "runtime/core/debug_log.h"

namespace rt::sdl {

std::unique_ptr<Window> Window::Open(const Options& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        DebugLog::Error(std::string("Cannot open a display: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    auto* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    options.width, options.height,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
    if (!window) {
        DebugLog::Error(std::string("Cannot create the window: ") + SDL_GetError());
        return nullptr;
    }
    Uint32 flags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    auto* renderer = SDL_CreateRenderer(window, -1, flags);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    std::unique_ptr<Window> w(new Window());
    w->m_window = window;
    w->m_renderer = renderer;
    return w;
}

Window::~Window() {
    if (m_renderer) SDL_DestroyRenderer(static_cast<SDL_Renderer*>(m_renderer));
    if (m_window) SDL_DestroyWindow(static_cast<SDL_Window*>(m_window));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::PresentEmpty() {
    auto* r = static_cast<SDL_Renderer*>(m_renderer);
    if (!r) return;
    SDL_SetRenderDrawColor(r, 0xF4, 0xEF, 0xE6, 0xFF);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
}

}  // namespace rt::sdl
