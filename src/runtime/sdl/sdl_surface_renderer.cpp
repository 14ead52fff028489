#include "runtime/sdl/sdl_surface_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/core/debug_log.h"

namespace rt::sdl {
namespace {
// The frame is RGBA in memory (R in the low byte); most X11 and Wayland surfaces are 0xAARRGGBB
// words, so red and blue trade places.
void CopyToArgb(const Image& frame, const RectInt& r, uint8_t* pixels, int pitch) {
    for (int y = r.y; y < r.YMax(); ++y) {
        const uint32_t* s = frame.Row(y) + r.x;
        auto* d = reinterpret_cast<uint32_t*>(pixels + size_t(y) * size_t(pitch)) + r.x;
        for (int x = 0; x < r.width; ++x) {
            const uint32_t p = s[x];
            d[x] = (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
        }
    }
}
}  // namespace

SurfaceRenderer::SurfaceRenderer(SDL_Window* window) : m_window(window), m_software(glm::ivec2{1, 1}) {
    m_software.Resize(OutputSize());
}

glm::ivec2 SurfaceRenderer::OutputSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(m_window, &w, &h);
    return {std::max(1, w), std::max(1, h)};
}

void SurfaceRenderer::BeginFrame(const Color& clear) {
    m_software.Resize(OutputSize());
    m_software.BeginFrame(clear);
}

void SurfaceRenderer::EndFrame() {
    m_software.EndFrame();
    SDL_Surface* surface = SDL_GetWindowSurface(m_window);
    if (!surface) {
        if (!m_warned) DebugLog::Error(std::string("The window has no surface to draw on: ") + SDL_GetError());
        m_warned = true;
        return;
    }
    const Image& frame = m_software.Frame();
    const RectInt whole = RectInt{0, 0, frame.Width(), frame.Height()}.Intersect({0, 0, surface->w, surface->h});
    // A new surface (first frame, resized window) holds nothing of ours yet.
    std::vector<RectInt> regions;
    if (surface != m_surface || surface->w != frame.Width() || surface->h != frame.Height()) regions.push_back(whole);
    else
        for (const RectInt& r : m_software.DrawnRegions())
            if (RectInt c = r.Intersect(whole); !c.Empty()) regions.push_back(c);
    m_surface = surface;
    if (regions.empty()) return;
    const Uint32 format = surface->format->format;
    const bool argb = format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    auto* pixels = static_cast<uint8_t*>(surface->pixels);
    for (const RectInt& r : regions) {
        if (argb) {
            CopyToArgb(frame, r, pixels, surface->pitch);
            continue;
        }
        uint8_t* dst = pixels + size_t(r.y) * size_t(surface->pitch) + size_t(r.x) * surface->format->BytesPerPixel;
        SDL_ConvertPixels(r.width, r.height, SDL_PIXELFORMAT_RGBA32, frame.Row(r.y) + r.x, frame.Width() * 4, format,
                          dst, surface->pitch);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    std::vector<SDL_Rect> rects;
    rects.reserve(regions.size());
    for (const RectInt& r : regions) rects.push_back({r.x, r.y, r.width, r.height});
    SDL_UpdateWindowSurfaceRects(m_window, rects.data(), int(rects.size()));
}

}  // namespace rt::sdl
