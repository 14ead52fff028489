#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "runtime/render/camera.h"

namespace rt {
class DrawList;
}

namespace Combyx {

class BoardPainter;
class BoardPointer;
class PlayBoard;

// A play board on its own, for trying levels by hand: the pointer plays, H shows a hint, R puts
// the pieces back, N goes on to the next level; a finished level plays its wave and the next
// one follows on N. Runs inside a current engine; the caller feeds input and draws.
class BoardSandbox {
public:
    explicit BoardSandbox(glm::ivec2 viewportPixels);
    ~BoardSandbox();
    BoardSandbox(const BoardSandbox&) = delete;
    BoardSandbox& operator=(const BoardSandbox&) = delete;

    void StartLevel(int32_t level);
    int32_t Level() const { return m_level; }
    PlayBoard& Board() { return *m_board; }
    const rt::Camera& Camera() const { return m_camera; }
    void SetViewport(glm::ivec2 viewportPixels);

    // Screen pixels, y down.
    void PointerDown(glm::vec2 screen);
    void PointerMove(glm::vec2 screen);
    void PointerUp(glm::vec2 screen);
    // 'h', 'r', 'n'; answers whether the key did something.
    bool Key(char key);

    // Drags the first `count` board pieces onto their solution places with the pointer, as a
    // player would; each drag is released at once, the flights land on later frames.
    void PlacePieces(int32_t count);
    // Holds the first tray piece lifted above the board, as while dragging.
    void HoldPiece();

    void Draw(rt::DrawList& list);

private:
    PlayBoard* m_board = nullptr;
    std::unique_ptr<BoardPainter> m_painter;
    std::unique_ptr<BoardPointer> m_pointer;
    rt::Camera m_camera;
    int32_t m_level = 1;
    int32_t m_drops = 0;
    bool m_complete = false;
};

}  // namespace Combyx
