/*
 * Keeps an ordered entry list and a hash of indices into it, which must change together.
 */
#include "game/board/slot_map.h"

namespace Combyx {

bool SlotMap::Add(glm::vec2 position, Tile* tile) {
    // The size before the push is the new entry's index.
    if (!m_index.emplace(Key(position), m_entries.size()).second) return false;
    m_entries.emplace_back(position, tile);
    return true;
}

Tile* SlotMap::Find(glm::vec2 position) const {
    const auto it = m_index.find(Key(position));
    return it == m_index.end() ? nullptr : m_entries[it->second].second;
}

void SlotMap::clear() {
    m_entries.clear();
    m_index.clear();
}

}  // namespace Combyx
