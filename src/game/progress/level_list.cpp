#include "game/progress/level_list.h"

namespace Combyx {

LevelList::LevelList(std::vector<Level> entries, int32_t capacity, int32_t version)
    : m_entries(std::move(entries)), m_capacity(capacity), m_version(version) {
    if (m_capacity < Count()) m_capacity = Count();
}

void LevelList::Add(const Level& level) {
    if (Count() == m_capacity) m_capacity = m_capacity == 0 ? 4 : m_capacity * 2;
    m_entries.push_back(level);
    // The counter wraps like the unchecked integer it mirrors.
    m_version = static_cast<int32_t>(static_cast<uint32_t>(m_version) + 1u);
}

}  // namespace Combyx
