#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/progress/level.h"

namespace Combyx {

// The player's level results, growing like the standard generic list: the allocated capacity and
// the change counter are part of the stored record, so they follow the same rules (an empty list
// has capacity 0, the first add makes it 4, a full list doubles; every add counts one change).
class LevelList {
public:
    LevelList() = default;
    // As read from a stored record; capacity is at least the number of entries.
    LevelList(std::vector<Level> entries, int32_t capacity, int32_t version);

    void Add(const Level& level);

    int32_t Count() const { return static_cast<int32_t>(m_entries.size()); }
    bool Empty() const { return m_entries.empty(); }
    Level& operator[](int32_t index) { return m_entries[static_cast<size_t>(index)]; }
    const Level& operator[](int32_t index) const { return m_entries[static_cast<size_t>(index)]; }
    const Level& Back() const { return m_entries.back(); }
    const std::vector<Level>& Entries() const { return m_entries; }

    int32_t Capacity() const { return m_capacity; }
    int32_t Version() const { return m_version; }

    bool operator==(const LevelList&) const = default;

private:
    std::vector<Level> m_entries;
    int32_t m_capacity = 0;
    int32_t m_version = 0;
};

}  // namespace Combyx
