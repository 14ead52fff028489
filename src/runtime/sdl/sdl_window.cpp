#include "runtime/sdl/sdl_window.h"

#include <SDL.h>

#include "runtime/core/debug_log.h"
#include "runtime/render/color.h"

namespace rt::sdl {

std::unique_ptr<Window> Window::Open(const Options& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        DebugLog::Error(std::string("Cannot open a display: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    Uint32 windowFlags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    auto* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    options.width, options.height, windowFlags);
    if (!window) {
        DebugLog::Error(std::string("Cannot create the window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    auto* renderer = SDL_CreateRenderer(window, -1, flags);
    if (!renderer) {
        DebugLog::Warning(std::string("No accelerated renderer (") + SDL_GetError() + "); drawing in software");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        DebugLog::Error(std::string("Cannot create a renderer: ") + SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    w->m_window = window;
    w->m_renderer = std::make_unique<SdlRenderer>(renderer);
    return w;
}

Window::~Window() {
    m_renderer.reset();
    if (m_window) SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::PointSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    return {w, h};
}

float Window::PixelScale() const {
    glm::ivec2 points = PointSize();
    return points.x > 0 ? float(PixelSize().x) / float(points.x) : 1.0f;
}

float Window::Dpi() const {
    float ddpi = 0;
    int display = SDL_GetWindowDisplayIndex(m_window);
    if (display < 0 || SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) != 0 || ddpi <= 0) return 96.0f * PixelScale();
    return ddpi;
}

void Window::PresentEmpty() {
    m_renderer->BeginFrame(Color::FromHex(0xF4F1EA));
    m_renderer->EndFrame();
}

}  // namespace rt::sdl
