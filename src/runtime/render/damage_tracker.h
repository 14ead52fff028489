#pragma once
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "runtime/render/rect_int.h"

namespace rt {

class DrawList;

// What changed between one frame's draw list and the next, as disjoint pixel rectangles. Items
// (see DrawList::ItemStarts) are compared by a hash of what they draw (vertices, texture and its
// revision, clip): an item that moved, changed colour or opacity, or came or went marks its old
// and new bounds. Unchanged items are matched in order, so outside the damage both frames draw
// the same items in the same order over the same background, and redrawing only the damage gives
// the same picture as drawing everything.
class DamageTracker {
public:
    // Side of the square cells damage is rounded out to; merging into cells keeps the rectangles
    // few and disjoint.
    static constexpr int kCell = 32;

    // Compares `list` with the list given last and remembers it. `everything` (or a new frame size
    // or background) makes the whole frame damage. Empty when nothing changed.
    const std::vector<RectInt>& Update(const DrawList& list, uint32_t background, bool everything = false);
    // The same for a list that is the one given last changed in place only in the items of
    // `changed` ([first, end) ranges): only those are compared. Falls back to Update when the
    // list is not plainly that (another size, other textures or revisions).
    const std::vector<RectInt>& UpdateChanged(const DrawList& list, uint32_t background,
                                              std::span<const std::pair<size_t, size_t>> changed,
                                              bool everything = false);
    const std::vector<RectInt>& Damage() const { return m_rects; }
    // Whether the last Update covered the whole frame.
    bool Everything() const { return m_everything; }
    // Forgets the last list: the next Update is the whole frame.
    void Reset() { m_valid = false; }

private:
    struct Item {
        uint64_t hash;
        RectInt bounds;
    };
    // The first index at or after `from` (within a look-ahead) of an item with this hash; 0 if none.
    static size_t FindAhead(const std::vector<Item>& items, size_t from, uint64_t hash);
    void Collect(const DrawList& list);
    static Item ItemAt(const DrawList& list, size_t k, const struct DrawCommand& cmd);
    static uint64_t TextureSignature(const DrawList& list);
    void Mark(const RectInt& r);
    void BuildRects();

    std::vector<Item> m_last, m_now;
    glm::ivec2 m_frame{0, 0};
    uint32_t m_background = 0;
    uint64_t m_textures = 0;  // of the list given last: its commands' textures and revisions
    bool m_valid = false;
    bool m_everything = false;
    int m_cols = 0, m_rows = 0;
    std::vector<uint8_t> m_cells;
    std::vector<RectInt> m_rects;
};

}  // namespace rt
