/*
 * Stores pieces in a vector for order, with an index from id to vector position.
 */
#include "game/board/piece_map.h"

namespace Combyx {

PieceElement& PieceMap::Add(PieceElement piece) {
    // The size before the push is the new piece's position. A duplicate id keeps the old entry and
    // drops the argument.
    const auto [it, added] = m_index.emplace(piece.Id(), m_pieces.size());
    if (added) m_pieces.push_back(std::move(piece));
    return m_pieces[it->second];
}

PieceElement* PieceMap::Find(int32_t id) {
    const auto it = m_index.find(id);
    return it == m_index.end() ? nullptr : &m_pieces[it->second];
}

const PieceElement* PieceMap::Find(int32_t id) const {
    const auto it = m_index.find(id);
    return it == m_index.end() ? nullptr : &m_pieces[it->second];
}

void PieceMap::clear() {
    m_pieces.clear();
    m_index.clear();
}

}  // namespace Combyx
