#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "runtime/render/image.h"
#include "runtime/render/renderer.h"
#include "runtime/render/texel_extents.h"

namespace rt {

class RenderWorkers;

// Draws frames into memory; a frame of the size of a phone screen is a few milliseconds (see
// bench/render_bench.cpp). Big draw lists are drawn in horizontal bands on a few threads, each
// band drawing every triangle clipped to its rows, so the picture is the same on any number of
// threads.
class SoftwareRenderer final : public Renderer {
public:
    // threads: how many draw a frame; 0 picks from the machine's cores (at most 4).
    explicit SoftwareRenderer(glm::ivec2 size, int threads = 0);
    ~SoftwareRenderer() override;
    SoftwareRenderer(const SoftwareRenderer&) = delete;
    SoftwareRenderer& operator=(const SoftwareRenderer&) = delete;

    int Threads() const { return m_threads; }

    // Draws into a frame of its own of this size (again, after DrawInto).
    void Resize(glm::ivec2 size);
    // Draws into memory someone else owns and keeps alive, such as a window's surface, instead of
    // a frame of its own (which is given back). Unless `kept` (the memory still holds the picture
    // drawn last), or with other memory or another size, the next frame is drawn whole.
    void DrawInto(ImageView target, bool kept = true);
    // The frame of its own; empty while drawing into other memory.
    const Image& Frame() const;

    glm::ivec2 OutputSize() const override { return {m_target.Width(), m_target.Height()}; }
    void BeginFrame(const Color& clear) override;
    void Submit(const DrawList& list) override;
    std::optional<RgbImage> Capture(const RectInt& area) override;
    void EndFrame() override;
    void SetDamage(std::span<const RectInt> rects) override;
    uint64_t FrameStamp() const override { return m_stamp; }

    // What the frame presented last redrew: its damage, or the whole frame.
    std::span<const RectInt> DrawnRegions() const { return m_drawn; }
    // What the frame begun last redraws (disjoint): its damage, or the whole frame.
    std::span<const RectInt> Regions() const { return m_regions; }

private:
    void DrawBand(const DrawList& list, const RectInt& band);
    void FlushClear() const;
    void ClearRect(const RectInt& r, uint32_t color) const;
    void CutTasks();
    void MakePendingTextures(const DrawList& list);
    const TexelExtents* ExtentsFor(const std::shared_ptr<const Texture>& texture);

    struct CachedExtents {
        std::weak_ptr<const Texture> texture;
        uint32_t revision;
        TexelExtents extents;
    };
    std::unordered_map<uint64_t, CachedExtents> m_extents;  // by texture id
    std::vector<const TexelExtents*> m_commandExtents;      // for the list being drawn
    uint32_t m_frames = 0;

    // A clear not yet written: the first Submit writes it band by band, Frame() all at once.
    mutable Image m_frame;
    ImageView m_target;  // m_frame, or the memory given to DrawInto
    bool m_borrowed = false;
    mutable std::optional<uint32_t> m_clear;
    // This frame's regions (the damage, or the whole frame), cut into bands that are drawn as tasks.
    std::vector<RectInt> m_regions, m_tasks, m_drawn;
    bool m_partial = false;
    uint64_t m_stamp = 0;
    int m_threads = 1;
    std::unique_ptr<RenderWorkers> m_workers;  // started by the first list big enough to share
};

}  // namespace rt
