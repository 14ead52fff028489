#pragma once
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

namespace Combyx {

class Tile;

// Board slots keyed by grid position, iterated in the order they were added (the nearest-slot
// tie rule depends on it). Keys compare both float components exactly.
class SlotMap {
public:
    using Entry = std::pair<glm::vec2, Tile*>;

    // Keeps the first tile of a position; answers whether it was added.
    bool Add(glm::vec2 position, Tile* tile);
    Tile* Find(glm::vec2 position) const;
    bool Contains(glm::vec2 position) const { return Find(position) != nullptr; }
    void clear();
    size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    std::vector<Entry>::const_iterator begin() const { return m_entries.begin(); }
    std::vector<Entry>::const_iterator end() const { return m_entries.end(); }

private:
    static uint64_t Key(glm::vec2 p) {
        // +0.0f folds −0 into 0, which compare equal as floats.
        const float x = p.x + 0.0f, y = p.y + 0.0f;
        uint32_t bx, by;
        std::memcpy(&bx, &x, 4);
        std::memcpy(&by, &y, 4);
        return (uint64_t{bx} << 32) | by;
    }
    std::vector<Entry> m_entries;
    std::unordered_map<uint64_t, size_t> m_index;
};

}  // namespace Combyx
