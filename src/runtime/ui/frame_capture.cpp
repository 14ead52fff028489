/*
 * Queues picture requests in one shared list until Serve reads them from a renderer. Callbacks run
 * inside Serve, in request order, and get the optional as Capture returned it, so they must cope
 * with an empty one. Save stands apart and picks the encoder from the file's extension.
 */
#include "runtime/ui/frame_capture.h"

#include <string>
#include <vector>

#include "runtime/core/debug_log.h"
#include "runtime/render/image_codec.h"
#include "runtime/render/renderer.h"

namespace rt {

namespace {
struct Request {
    std::optional<RectInt> area;
    FrameCapture::Callback done;
};
std::vector<Request>& Requests() {
    static std::vector<Request> list;
    return list;
}
}  // namespace

void FrameCapture::Request(const RectInt& area, Callback done) { Requests().push_back({area, std::move(done)}); }
void FrameCapture::RequestFrame(Callback done) { Requests().push_back({std::nullopt, std::move(done)}); }
bool FrameCapture::Pending() { return !Requests().empty(); }

void FrameCapture::Serve(Renderer& renderer) {
    // The list is emptied before any callback runs, so a callback may request another capture: it
    // waits for the next Serve and cannot disturb this loop.
    auto pending = std::move(Requests());
    Requests().clear();
    const glm::ivec2 size = renderer.OutputSize();
    for (auto& r : pending) {
        auto image = renderer.Capture(r.area.value_or(RectInt{0, 0, size.x, size.y}));
        if (r.done) r.done(std::move(image));
    }
}

bool FrameCapture::Save(const RgbImage& image, const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    // tolower is undefined for negative char values, hence the unsigned cast.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".jpg" || ext == ".jpeg") return ImageCodec::SaveJpeg(image, file);
    if (ext == ".png") return ImageCodec::SavePng(image, file);
    DebugLog::Error("A capture can be written as .png or .jpg, not as " + file.string() + ".");
    return false;
}

}  // namespace rt
