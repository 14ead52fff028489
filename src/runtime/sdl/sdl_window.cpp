/*
 * Creates the SDL window together with the renderer that draws into it, and answers questions
 * about its place, size and density. Open tries in turn the window's surface if asked for, an
 * accelerated renderer, and SDL's software renderer, undoing its earlier steps when it fails.
 * Sizes come in two units: points for the window and pixels for the frame, with PixelScale as the
 * ratio between them.
 */
#include "runtime/sdl/sdl_window.h"

#include <SDL.h>

#include "runtime/core/debug_log.h"
#include "runtime/render/color.h"
#include "runtime/sdl/sdl_surface_renderer.h"

namespace rt::sdl {

std::unique_ptr<Window> Window::Open(const Options& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        DebugLog::Error(std::string("Cannot open a display: ") + SDL_GetError());
        return nullptr;
    }
    // Hints are read when the window and its surface are created, so they are set before that.
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    // The surface is the window's own memory, not a renderer's texture.
    if (options.surface) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    Uint32 windowFlags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    const int x = options.position ? options.position->x : int(SDL_WINDOWPOS_CENTERED);
    const int y = options.position ? options.position->y : int(SDL_WINDOWPOS_CENTERED);
    auto* window = SDL_CreateWindow(options.title.c_str(), x, y, options.width, options.height, windowFlags);
    if (!window) {
        // Logged before the clean-up, since later SDL calls can overwrite the error text.
        DebugLog::Error(std::string("Cannot create the window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // Returns before a renderer is created, because SDL does not allow a window surface and a
    // renderer on the same window.
    if (options.surface) {
        std::unique_ptr<Window> w(new Window());
        w->m_window = window;
        w->m_renderer = std::make_unique<SurfaceRenderer>(window);
        return w;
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
    // SdlRenderer now owns the SDL renderer, and the Window owns both it and the SDL window.
    w->m_renderer = std::make_unique<SdlRenderer>(renderer);
    return w;
}

Window::~Window() {
    // The renderer goes first, since it still refers to the window. The last call balances the
    // SDL_InitSubSystem in Open.
    m_renderer.reset();
    if (m_window) SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

RectInt Window::Placement() const {
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(m_window, &x, &y);
    SDL_GetWindowSize(m_window, &w, &h);
    return {x, y, w, h};
}

std::optional<RectInt> Window::UsableArea(std::optional<glm::ivec2> near) {
    // Can be called before a window is open, because it starts the video subsystem itself if
    // needed.
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::nullopt;
    // Display 0 is used when no point is given or when the point lies on none of the displays.
    int display = 0;
    if (near) {
        for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
            SDL_Rect b{};
            SDL_Point p{near->x, near->y};
            // The point is matched against the full bounds, so one under a taskbar still counts.
            // Where displays overlap, the last match wins.
            if (SDL_GetDisplayBounds(i, &b) == 0 && SDL_PointInRect(&p, &b)) display = i;
        }
    }
    SDL_Rect r{};
    if (SDL_GetDisplayUsableBounds(display, &r) != 0 || r.w <= 0 || r.h <= 0) return std::nullopt;
    return RectInt{r.x, r.y, r.w, r.h};
}

glm::ivec2 Window::PointSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    return {w, h};
}

float Window::PixelScale() const {
    glm::ivec2 points = PointSize();
    // A window 1280 points wide with 2560 pixels gives 2.0. A width of 0 gives 1.0 and avoids the
    // division.
    return points.x > 0 ? float(PixelSize().x) / float(points.x) : 1.0f;
}

float Window::Dpi() const {
    float ddpi = 0;
    int display = SDL_GetWindowDisplayIndex(m_window);
    // Without a usable reading from the display, 96 dots per inch is assumed at scale 1, so a
    // scale of 2.0 gives 192.
    if (display < 0 || SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) != 0 || ddpi <= 0) return 96.0f * PixelScale();
    return ddpi;
}

// Runs a complete frame with nothing submitted, so the window shows a plain colour.
void Window::PresentEmpty() {
    m_renderer->BeginFrame(Color::FromHex(0xF4F1EA));
    m_renderer->EndFrame();
}

}  // namespace rt::sdl
