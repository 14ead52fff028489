/*
 * Has SoftwareRenderer draw each frame, either directly into the window surface or into its own
 * image, which EndFrame converts. BeginFrame picks the way anew for each frame from the surface's
 * pixel layout, and EndFrame sends the drawn regions to the display. Drawing is in RGBA order, so
 * on a Bgra surface EndFrame swaps red and blue in those regions just before they are shown.
 * Between frames such a surface therefore holds swapped pixels, which Capture has to allow for.
 */
#include "runtime/sdl/sdl_surface_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "runtime/core/debug_log.h"

namespace rt::sdl {
namespace {
// Frames are RGBA words (R in the low byte); most X11 and Wayland surfaces are 0xAARRGGBB words,
// so red and blue trade places on the way.
uint32_t SwapRedBlue(uint32_t p) { return (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu); }

// Works in place and is its own inverse: a pixel covered by two regions of one frame would end up
// unswapped.
void SwapRedBlue(const ImageView& pixels, const RectInt& r) {
    for (int y = r.y; y < r.YMax(); ++y) {
        uint32_t* row = pixels.Row(y) + r.x;
        for (int x = 0; x < r.width; ++x) row[x] = SwapRedBlue(row[x]);
    }
}

// The stride is in pixels, not bytes: a pitch of 7680 gives 1920. This holds for 4-byte pixels
// with a pitch divisible by 4, which BeginFrame checks before choosing a direct layout.
ImageView SurfacePixels(SDL_Surface* s) {
    return {static_cast<uint32_t*>(s->pixels), s->w, s->h, size_t(s->pitch / 4)};
}

bool Inside(const RectInt& r, int x, int y) { return x >= r.x && x < r.XMax() && y >= r.y && y < r.YMax(); }
}  // namespace

SurfaceRenderer::SurfaceRenderer(SDL_Window* window) : m_window(window), m_software(glm::ivec2{1, 1}) {}

glm::ivec2 SurfaceRenderer::OutputSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(m_window, &w, &h);
    // At least 1x1, so a window without any area still gives a frame that can be drawn.
    return {std::max(1, w), std::max(1, h)};
}

void SurfaceRenderer::BeginFrame(const Color& clear) {
    SDL_Surface* surface = SDL_GetWindowSurface(m_window);
    if (!surface && !m_warned) {
        DebugLog::Error(std::string("The window has no surface to draw on: ") + SDL_GetError());
        m_warned = true;
    }
    m_layout = Layout::Other;
    // Surfaces that need locking are ruled out, because direct drawing writes to the pixels
    // throughout the frame without a lock.
    if (surface && surface->format->BytesPerPixel == 4 && surface->pitch % 4 == 0 && !SDL_MUSTLOCK(surface)) {
        const SDL_PixelFormat& f = *surface->format;
        if (f.Rmask == 0xFFu && f.Gmask == 0xFF00u && f.Bmask == 0xFF0000u) m_layout = Layout::Rgba;
        if (f.Rmask == 0xFF0000u && f.Gmask == 0xFF00u && f.Bmask == 0xFFu) m_layout = Layout::Bgra;
    }
    m_direct = m_layout != Layout::Other;
    if (m_direct) {  // a new surface (first frame, resized window) holds nothing of ours
        m_software.DrawInto(SurfacePixels(surface), surface == m_surface);
        m_surface = surface;
    } else {
        m_software.Resize(OutputSize());
    }
    m_software.BeginFrame(clear);
    m_inFrame = true;
}

std::optional<RgbImage> SurfaceRenderer::Capture(const RectInt& area) {
    auto out = m_software.Capture(area);
    if (!out || m_layout != Layout::Bgra) return out;
    // In the surface, what this frame has drawn so far is still RGBA; the rest was presented.
    const RectInt r = area.Intersect({0, 0, m_software.OutputSize().x, m_software.OutputSize().y});
    // Outside a frame the list is empty, so none_of holds for each pixel and the whole image is
    // swapped back.
    const std::span<const RectInt> drawn = m_inFrame ? m_software.Regions() : std::span<const RectInt>{};
    uint8_t* d = out->pixels.data();
    for (int y = r.y; y < r.YMax(); ++y)
        for (int x = r.x; x < r.XMax(); ++x, d += 3)
            if (std::none_of(drawn.begin(), drawn.end(), [&](const RectInt& c) { return Inside(c, x, y); }))
                std::swap(d[0], d[2]);
    return out;
}

void SurfaceRenderer::EndFrame() {
    m_software.EndFrame();
    m_inFrame = false;
    // Asked for again because a resize during the frame can replace the surface.
    SDL_Surface* surface = SDL_GetWindowSurface(m_window);
    if (!surface) return;
    if (m_direct && surface != m_surface) return;  // drawn into a surface gone since: the next frame is whole
    const RectInt whole{0, 0, surface->w, surface->h};
    std::vector<RectInt> regions;
    // A surface that has not been presented to yet needs the whole frame; otherwise the drawn
    // regions, clipped to the surface, are enough.
    if (!m_direct && surface != m_surface)
        regions.push_back(whole);
    else
        for (const RectInt& r : m_software.DrawnRegions())
            if (RectInt c = r.Intersect(whole); !c.Empty()) regions.push_back(c);
    m_surface = surface;
    // Bgra is set only for direct frames, so the surface is known to have the layout SurfacePixels
    // needs.
    if (m_layout == Layout::Bgra)
        for (const RectInt& r : regions) SwapRedBlue(SurfacePixels(surface), r);
    if (!m_direct) {
        const Image& frame = m_software.Frame();
        // The frame can be smaller than the surface if the window grew since BeginFrame, so
        // regions are clipped to it as well and rows are not read past their end.
        std::erase_if(regions, [&](RectInt& r) { return (r = r.Intersect({0, 0, frame.Width(), frame.Height()})).Empty(); });
        if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
        auto* pixels = static_cast<uint8_t*>(surface->pixels);
        for (const RectInt& r : regions) {
            // Rows are stepped in bytes: on a 16-bit surface with a pitch of 3840, the pixel at x
            // 10, y 2 starts at 2 * 3840 + 10 * 2 = 7700.
            uint8_t* dst = pixels + size_t(r.y) * size_t(surface->pitch) + size_t(r.x) * surface->format->BytesPerPixel;
            SDL_ConvertPixels(r.width, r.height, SDL_PIXELFORMAT_RGBA32, frame.Row(r.y) + r.x, frame.Width() * 4,
                              surface->format->format, dst, surface->pitch);
        }
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    }
    if (regions.empty()) return;
    std::vector<SDL_Rect> rects;
    rects.reserve(regions.size());
    for (const RectInt& r : regions) rects.push_back({r.x, r.y, r.width, r.height});
    SDL_UpdateWindowSurfaceRects(m_window, rects.data(), int(rects.size()));
}

}  // namespace rt::sdl
