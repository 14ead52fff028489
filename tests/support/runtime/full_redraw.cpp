/*
 * Draws the UI's current draw list whole in a second renderer and compares the result with the
 * given frame pixel by pixel. It also works out what share of the frame was last drawn.
 */
#include "support/full_redraw.h"

#include "runtime/render/color.h"
#include "runtime/render/draw_list.h"
#include "runtime/render/software_renderer.h"
#include "runtime/ui/scene_camera.h"
#include "runtime/ui/ui_system.h"

namespace testing_support {

RedrawDifference DifferenceFromFullRedraw(const rt::SoftwareRenderer& renderer) {
    const glm::ivec2 size = renderer.OutputSize();
    rt::DrawList list;
    rt::UiSystem::BuildFrame(list, size);
    const rt::SceneCamera* camera = rt::SceneCamera::Main();
    rt::SoftwareRenderer full(size, 1);
    full.BeginFrame(camera ? camera->BackgroundColor() : rt::Color::FromHex(0xF4F1EA));
    full.Submit(list);
    full.EndFrame();
    const rt::Image& a = renderer.Frame();
    const rt::Image& b = full.Frame();
    RedrawDifference out;
    // Frames of unequal size count as wholly different, which also keeps the loop below inside
    // both images.
    if (a.Width() != b.Width() || a.Height() != b.Height()) return {a.Width() * a.Height(), {0, 0}};
    // The count is still 0 only at the first mismatch, so `first` is the topmost one, leftmost in
    // its row.
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.At(x, y) != b.At(x, y) && out.pixels++ == 0) out.first = {x, y};
    return out;
}

double DrawnShare(const rt::SoftwareRenderer& renderer) {
    const glm::ivec2 size = renderer.OutputSize();
    long long area = 0;
    // One 540x960 region of a 1080x1920 frame gives 0.25.
    for (const rt::RectInt& r : renderer.DrawnRegions()) area += static_cast<long long>(r.width) * r.height;
    return static_cast<double>(area) / (static_cast<double>(size.x) * size.y);
}

}  // namespace testing_support
