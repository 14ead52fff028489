#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

#include "game/flow/subscene.h"

namespace Combyx {

class Board;

// A sub-scene that owns a board: the board is shown while the sub-scene is active, and the
// in-level display's reset button returns its pieces to the tray.
class FieldSubscene : public Subscene {
public:
    RT_COMPONENT(FieldSubscene);

    Board* m_blockBoard = nullptr;

    int32_t Level() const { return m_level; }
    void SetLevel(int32_t level) { m_level = level; }

    void OnActive(const Args& args) override;
    void OnInactive() override;
    void OnResetPieces();

    static constexpr const char* STATE_PREPARE = "prepare";
    static constexpr const char* STATE_READY = "ready";
    static constexpr const char* STATE_START = "start";
    static constexpr const char* STATE_PLAY = "play";
    static constexpr const char* STATE_END = "end";
    static constexpr const char* STATE_WAIT = "wait";

protected:
    // What a level's states do beyond their fixed timing: prepare 0.2 s, ready 0.5 s, start
    // 0.1 s, play until completion, end until its update moves on, then wait.
    struct LevelStates {
        std::function<void()> enterPrepare, enterReady, enterPlay, enterEnd;
        std::function<void()> updatePlay;
        std::function<void(double elapsed)> updateEnd;
    };
    // Registers the six states, in their order.
    void AddLevelStates(LevelStates states);
    static void PlayUISound(std::string_view name);

    int32_t m_level = 0;
};

}  // namespace Combyx
