#pragma once
#include <filesystem>
#include <functional>
#include <optional>

#include "runtime/render/rect_int.h"
#include "runtime/render/rgb_image.h"

namespace rt {

class Renderer;

// Pictures of the frame, taken at the end of the frame once everything is drawn (the result
// screen's shared picture, screenshots). Works with any renderer: the window's and the software
// one give the same pixels.
class FrameCapture {
public:
    using Callback = std::function<void(std::optional<RgbImage>)>;
    // A rectangle of frame pixels (origin top left, y down), clipped to the frame.
    static void Request(const RectInt& area, Callback done);
    // The whole frame.
    static void RequestFrame(Callback done);
    // Writes a JPEG or PNG by the file's extension; false (with a log line) on failure.
    static bool Save(const RgbImage& image, const std::filesystem::path& file);

    // Serves the pending requests from the renderer's finished frame (before it presents).
    static void Serve(Renderer& renderer);
    static bool Pending();
};

}  // namespace rt
