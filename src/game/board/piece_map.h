#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "game/board/piece_element.h"

namespace Combyx {

// Pieces by id, iterated in the order they were added (the tray and hint order of a level).
class PieceMap {
public:
    using iterator = std::vector<PieceElement>::iterator;
    using const_iterator = std::vector<PieceElement>::const_iterator;

    // Adds a piece unless its id is taken; answers the piece with that id either way.
    PieceElement& Add(PieceElement piece);
    PieceElement* Find(int32_t id);
    const PieceElement* Find(int32_t id) const;
    bool Contains(int32_t id) const { return m_index.count(id) != 0; }
    size_t size() const { return m_pieces.size(); }
    bool empty() const { return m_pieces.empty(); }
    void clear();

    iterator begin() { return m_pieces.begin(); }
    iterator end() { return m_pieces.end(); }
    const_iterator begin() const { return m_pieces.begin(); }
    const_iterator end() const { return m_pieces.end(); }
    const PieceElement& operator[](size_t i) const { return m_pieces[i]; }

private:
    std::vector<PieceElement> m_pieces;
    std::unordered_map<int32_t, size_t> m_index;
};

}  // namespace Combyx
