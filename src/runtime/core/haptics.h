#pragma once
#include <functional>

namespace rt {

// Short vibration pulses. The platform installs the player: on a phone the device's haptics, on the
// desktop the rumble of a connected game controller; with none installed a pulse does nothing.
class Haptics {
public:
    struct Pulse {
        float strength;  // 0..1
        int milliseconds;
    };
    using Player = std::function<void(const Pulse&)>;

    static void Play(const Pulse& pulse) {
        ++s_played;
        if (s_player) s_player(pulse);
    }
    static void SetPlayer(Player player) { s_player = std::move(player); }
    static const Player& GetPlayer() { return s_player; }
    static int PlayedCount() { return s_played; }

private:
    static inline Player s_player;
    static inline int s_played = 0;
};

}  // namespace rt
