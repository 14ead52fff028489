#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

#include "runtime/render/camera.h"
#include "runtime/render/color.h"
#include "runtime/render/draw_command.h"
#include "runtime/render/rect.h"
#include "runtime/render/sprite.h"
#include "runtime/render/vertex.h"

namespace rt {

class TextLayout;

// What an item draws, apart from its texture and clip: a hash of its vertices in index order
// and their bounds in frame pixels (empty bounds are +inf/-inf).
struct ItemShape {
    uint64_t hash = 0;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// What one frame draws, in submission order: later triangles cover earlier ones. Positions given
// to Add… are local units; the current transform takes them to the world and the camera to frame
// pixels, so a renderer only sees pixels. Triangles that share a texture and a clip rectangle are
// batched into one command. Colours are straight alpha here and premultiplied (with the current
// opacity) in the list.
class DrawList {
public:
    explicit DrawList(glm::ivec2 framePixels = {1, 1});
    DrawList(const DrawList&) = delete;
    DrawList& operator=(const DrawList&) = delete;
    DrawList(DrawList&&) noexcept = default;
    DrawList& operator=(DrawList&&) noexcept = default;

    // Empties the list, keeping its memory; resets camera, transform, clips and opacity.
    void Clear(glm::ivec2 framePixels);
    // Resets camera, transform, clips and opacity as Clear does, keeping the items.
    void ResetState();
    glm::ivec2 FramePixels() const { return m_frame; }
    // A number no other list's contents between two Clears share: whoever notes where its items
    // are in this list can tell later that they are still there.
    uint64_t Generation() const { return m_generation.value; }

    void SetCamera(const Camera& camera);
    const Camera& GetCamera() const { return m_camera; }
    // Local to world, for rotated or scaled graphics. Identity by default.
    void SetTransform(const glm::mat3& localToWorld);
    glm::vec2 ToPixels(glm::vec2 local) const;
    // Frame pixels one local unit covers along each local axis.
    glm::vec2 PixelScale() const;
    // Whether local axes run along the frame's (no rotation or shear), so a rectangle stays one.
    bool AxisAligned() const;

    // Clip rectangles nest: each push intersects with the one before. World units.
    void PushClip(const Rect& world);
    void PushClipPixels(const RectInt& pixels);
    void PopClip();
    RectInt CurrentClip() const { return m_clips.back(); }

    // Opacities nest by multiplying (canvas groups).
    void PushOpacity(float opacity);
    void PopOpacity();
    float Opacity() const { return m_opacities.back(); }

    // Triangles with premultiplied vertex colours; positions local, indices into `vertices`.
    void AddMesh(const std::shared_ptr<const Texture>& texture, std::span<const Vertex> vertices,
                 std::span<const uint32_t> indices);
    // A quad by its corners (local, counter-clockwise from bottom left) and a uv rectangle whose
    // y grows downwards over the texture (uv.x, uv.y is the top-left texel corner).
    void AddQuad(const std::shared_ptr<const Texture>& texture, const glm::vec2 (&corners)[4], const Rect& uv,
                 const Color& color);
    void AddRect(const Rect& local, const Color& color);
    void AddSprite(const Sprite& sprite, const Rect& local, const Color& color);
    // Nine quads: borders keep their size (border pixels × borderScale local units, shrunk when
    // the rectangle is too small), the centre and edges stretch.
    void AddSlicedSprite(const Sprite& sprite, const Rect& local, const Color& color, float borderScale = 1);
    // Glyph quads of a laid-out text; its origin is snapped to whole pixels so glyphs stay sharp.
    void AddText(const TextLayout& text, const Color& color);

    std::span<const Vertex> Vertices() const { return m_vertices; }
    std::span<const uint32_t> Indices() const { return m_indices; }
    std::span<const DrawCommand> Commands() const { return m_commands; }
    // Where each drawn item (a quad, a glyph, a mesh) starts in Indices(), in order; an item ends
    // where the next begins. What changed between two lists is found item by item (DamageTracker).
    std::span<const uint32_t> ItemStarts() const { return m_itemStarts; }
    std::span<const ItemShape> ItemShapes() const { return m_itemShapes; }
    size_t ItemCount() const { return m_itemStarts.size(); }
    // Appends items [first, end) of `from` as they were drawn there (pixels, colours, texture
    // and clip), batched as if they had been added here: a canvas that did not change hands on
    // what it drew last time instead of drawing it again.
    void AppendItems(const DrawList& from, size_t first, size_t end);
    // Overwrites items [first, end) with every item of `with` where they have the same shape of
    // batch: as many items, each with as many vertices, the same indices among them, the same
    // texture and clip. Then only vertices and item hashes change, in place; false (and nothing
    // changed) otherwise.
    bool ReplaceItems(size_t first, size_t end, const DrawList& with);

private:
    void UpdateMatrix();
    DrawCommand& CommandFor(const std::shared_ptr<const Texture>& texture);
    void BeginItem(uint32_t firstVertex);
    void EndItem();
    void QuadPixels(const std::shared_ptr<const Texture>& texture, const glm::vec2 (&pixels)[4], const Rect& uv,
                    uint32_t color);

    // Moved from, a list takes a new number: what was noted of it went with its contents.
    struct Stamp {
        static uint64_t Next();
        uint64_t value = Next();
        Stamp() = default;
        Stamp(Stamp&& o) noexcept : value(o.value) { o.value = Next(); }
        Stamp& operator=(Stamp&& o) noexcept {
            value = o.value;
            o.value = Next();
            return *this;
        }
    };
    glm::ivec2 m_frame;
    Stamp m_generation;
    Camera m_camera;
    glm::mat3 m_transform{1.0f};
    glm::mat3 m_toPixels{1.0f};
    std::vector<RectInt> m_clips;
    std::vector<float> m_opacities;
    std::vector<Vertex> m_vertices;
    std::vector<uint32_t> m_indices;
    std::vector<DrawCommand> m_commands;
    std::vector<uint32_t> m_itemStarts;
    std::vector<uint32_t> m_itemVertices;  // each item's first vertex; its vertices run to the next's
    std::vector<ItemShape> m_itemShapes;
};

}  // namespace rt
