#pragma once
#include <cstdint>
#include <string>

#include <glm/vec2.hpp>

namespace rt {
class Engine;
class GameObject;
class Text;
}  // namespace rt

namespace Combyx {

class PlayBoard;

// A play board on its own, for trying levels by hand: the pointer plays through the event
// system, H shows a hint, R puts the pieces back, N goes on to the next level (level 1 after
// the last); a finished level plays its wave and the next one follows on N. Builds its camera, event system, backdrop and
// board in the current engine, under the start-up scene's managers (themes) when none are
// there yet; the caller feeds input and the UI system draws. The board follows the theme and the
// day/night option.
class BoardSandbox {
public:
    explicit BoardSandbox(rt::Engine& engine);
    ~BoardSandbox();
    BoardSandbox(const BoardSandbox&) = delete;
    BoardSandbox& operator=(const BoardSandbox&) = delete;

    // False when the board template could not be loaded.
    bool Valid() const { return m_board != nullptr; }
    // A missing level leaves the board empty with a line on the screen saying so.
    void StartLevel(int32_t level);
    int32_t Level() const { return m_level; }
    // Whether the last StartLevel found its level.
    bool LevelLoaded() const { return m_loaded; }
    // The level N goes to: the next one, or level 1 after the last.
    static int32_t NextLevel(int32_t level);
    // The on-screen line (empty while a level is shown).
    std::string Message() const;
    PlayBoard& Board() { return *m_board; }

    // 'h', 'r', 'n'; answers whether the key did something.
    bool Key(char key);

    // Drags the first `count` tray pieces onto their solution places with the pointer, as a
    // player would, one frame a step; the flights land on later frames.
    void PlacePieces(int32_t count);
    // Holds the first tray piece lifted above the board, as while dragging.
    void HoldPiece();

private:
    glm::vec2 ScreenOf(glm::vec2 world) const;

    rt::Engine* m_engine;
    PlayBoard* m_board = nullptr;
    int32_t m_level = 1;
    int32_t m_drops = 0;
    bool m_complete = false;
    bool m_loaded = false;
    rt::Text* m_message = nullptr;
};

}  // namespace Combyx
