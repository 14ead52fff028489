#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Combyx {

class Board;
class Tile;

// Delivers one pointer to a board's tiles the way the event system will: the down goes to the
// top-most touchable piece tile under the point, and every move and the release go to that same
// tile wherever the pointer is by then. Display-only art (ghosts, guides, the finger) is never
// hit. Points are world positions; the screen position is passed along unchanged.
class BoardPointer {
public:
    explicit BoardPointer(Board& board) : m_board(&board) {}

    // The piece tile a press at this point would reach, if any.
    Tile* Pick(const glm::vec3& world) const;
    static bool Hits(const Tile& tile, const glm::vec3& world);

    // Answers whether the press reached a tile.
    bool Down(const glm::vec3& world, glm::vec2 screen = glm::vec2(0.0f));
    void Move(const glm::vec3& world, glm::vec2 screen = glm::vec2(0.0f));
    void Up(const glm::vec3& world, glm::vec2 screen = glm::vec2(0.0f));
    bool IsPressed() const { return m_pressed != nullptr; }

private:
    Board* m_board;
    Tile* m_pressed = nullptr;
};

}  // namespace Combyx
