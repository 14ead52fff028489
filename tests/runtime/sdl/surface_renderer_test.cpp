// The window's renderer draws into the window's own surface: what it shows and what it captures
// must equal a full redraw of the same list, through damage, a resize and a capture mid-frame.
#include "runtime/sdl/sdl_surface_renderer.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "runtime/render/damage_tracker.h"
#include "runtime/render/draw_list.h"
#include "runtime/render/software_renderer.h"

namespace {

using namespace rt;

// SDL's dummy video driver gives windows a surface in memory (0xXXRRGGBB words): no display.
struct SdlVideo {
    SdlVideo() {
        // The driver is chosen when the video subsystem starts, so the hint has to be set first.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    ~SdlVideo() {
        // Only a start that succeeded is paired with a quit.
        if (ok) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    bool ok = false;
};

// The third rectangle is the one that moves and fades, with fractional edges. The last one stays
// clear of it in each step, so a partial redraw has to leave its pixels as they were.
void Scene(DrawList& list, glm::ivec2 size, glm::vec2 moved, float alpha) {
    list.Clear(size);
    list.AddRect({0, 0, float(size.x), float(size.y)}, Color::FromHex(0x2C3550));
    list.AddRect({5, 5, 30, 20}, Color{0.9f, 0.3f, 0.1f, 1});
    list.AddRect({moved.x, moved.y, 17.5f, 11.25f}, Color{0.1f, 0.8f, 0.4f, alpha});  // over the others
    list.AddRect({140, 130, 12, 9}, Color{0.2f, 0.4f, 1.0f, 0.5f});
}

// The surface's pixels as RGB bytes, as Capture gives them.
std::vector<uint8_t> Shown(SDL_Window* window) {
    // Asked for on each call, because a resize makes the earlier surface invalid.
    SDL_Surface* s = SDL_GetWindowSurface(window);
    std::vector<uint8_t> rgb;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            Uint8 r, g, b;
            // Rows are pitch bytes apart, which may be more than 4 × w, so the row offset is added
            // in bytes before the cast to 32-bit words.
            SDL_GetRGB(reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch)[x],
                       s->format, &r, &g, &b);
            rgb.insert(rgb.end(), {r, g, b});
        }
    return rgb;
}

TEST(SurfaceRenderer, DrawsIntoTheWindowSurfaceLikeAFullRedraw) {
    SdlVideo video;
    if (!video.ok) GTEST_SKIP() << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, 320, 240, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        // The inner scope ends the renderer before its window is destroyed.
        sdl::SurfaceRenderer renderer(window);
        DamageTracker tracker;
        DrawList list;
        const Color clear = Color::FromHex(0x101626);
        uint64_t stamp = 0;
        int partial = 0;
        struct Step {
            const char* what;
            glm::vec2 moved;
            float alpha;
            glm::ivec2 resize{0, 0};
        };
        // Each step changes one thing where it can: "faded" keeps the place and changes alpha,
        // "resized" keeps the rectangle and changes only the window. The last step moves far away,
        // so both the old and the new place need redrawing.
        const Step steps[] = {
            {"first frame", {10, 10}, 1},       {"moved", {22.5f, 14.25f}, 1},  {"faded", {22.5f, 14.25f}, 0.4f},
            {"moved over", {35.3f, 26.6f}, 0.4f}, {"resized", {35.3f, 26.6f}, 0.4f, {400, 200}},
            {"moved after resize", {250, 4}, 1},
        };
        for (const Step& step : steps) {
            if (step.resize.x) SDL_SetWindowSize(window, step.resize.x, step.resize.y);
            // Read after the resize, so the scene and the reference below have the new size.
            const glm::ivec2 size = renderer.OutputSize();
            Scene(list, size, step.moved, step.alpha);
            // A stamp that differs from the one kept after the last EndFrame tells the tracker
            // that the earlier pixels can't be built upon.
            const auto& damage = tracker.Update(list, PackPremultiplied(clear), renderer.FrameStamp() != stamp);
            if (!tracker.Everything()) {
                renderer.SetDamage(damage);
                ++partial;
            }
            renderer.BeginFrame(clear);
            renderer.Submit(list);
            ASSERT_TRUE(renderer.DrawsIntoSurface()) << step.what;
            // A new renderer for each step has no earlier frame to reuse, which makes it a true
            // full redraw.
            SoftwareRenderer full(size, 1);
            full.BeginFrame(clear);
            full.Submit(list);
            const RectInt all{0, 0, size.x, size.y};
            const auto want = full.Capture(all);
            const auto got = renderer.Capture(all);  // mid-frame: part drawn now, part shown before
            ASSERT_TRUE(want && got);
            EXPECT_EQ(got->pixels, want->pixels) << step.what << ": captured";
            // A part away from the origin also checks the capture's offsets: at 320 × 240 it
            // starts at 300, 230.
            const auto corner = renderer.Capture({size.x - 20, size.y - 10, 20, 10});
            EXPECT_EQ(corner->pixels, full.Capture({size.x - 20, size.y - 10, 20, 10})->pixels) << step.what;
            renderer.EndFrame();
            stamp = renderer.FrameStamp();
            EXPECT_EQ(Shown(window), want->pixels) << step.what << ": shown";
            EXPECT_EQ(renderer.Capture(all)->pixels, want->pixels) << step.what << ": captured after the frame";
        }
        // Six steps less the first and the resize leave four that may be partial.
        EXPECT_GE(partial, 3) << "frames after the first, but for the resize, should draw only their damage";
    }
    SDL_DestroyWindow(window);
}

}  // namespace
