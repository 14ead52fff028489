#pragma once
#include <glm/vec2.hpp>

namespace rt {

class DrawList;
class Engine;
class Renderer;

// Joins the toolkit to an engine's frame: input at the start of the frame, pointer events in
// their phase, and drawing every canvas and world sprite into the renderer (when there is one)
// in the draw phase, then serving frame captures.
class UiSystem {
public:
    // Installs the hooks on `engine`; `renderer` may be null (nothing is drawn). Replaces an
    // earlier installation on the same engine.
    static void Install(Engine& engine, Renderer* renderer);
    // Draws into the installed renderer only when a frame capture waits or `DrawFrame` is called,
    // not every frame (a headless run that looks at its picture now and then). Off at Install.
    static void SetDrawOnDemand(bool onDemand);
    // Draws into `renderer` from the next frame on, the hooks staying where Install put them: a
    // game built before its window exists is installed without one and given it here.
    static void SetRenderer(Renderer* renderer);
    static void Uninstall();
    static Renderer* CurrentRenderer();
    // The next frame is drawn even if it equals the last one (the window was exposed or resized).
    static void RequestRedraw();

    // Builds the whole frame's draw list: canvases and sprites by sorting order. With `previous`
    // (the list the frame before was built into, untouched since), canvases hand on from it what
    // did not change.
    static void BuildFrame(DrawList& list, glm::ivec2 framePixels, const DrawList* previous = nullptr);
    // Draws one frame into the renderer now.
    static void DrawFrame(Renderer& renderer);
    // Seconds the last DrawFrame spent building its draw list and damage, before the renderer
    // drew (the rest of the draw phase is the renderer's: on a window surface, rasterising).
    static double LastBuildSeconds();
    // Whether the last DrawFrame brought the frame before up to date in place (only graphics
    // moved, see Canvas::Patch) rather than building a new list.
    static bool LastFrameInPlace();
};

}  // namespace rt
