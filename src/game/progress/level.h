#pragma once
#include <cstdint>

namespace Combyx {

// One level's best result.
class Level {
public:
    explicit Level(int32_t level) : m_level(level) {}

    int32_t m_level = 0;      // from 1
    float m_playTime = 0.0f;  // best time in seconds; 0: none recorded
    int32_t m_rating = 0;     // best rating, 0 to 2

    bool operator==(const Level&) const = default;
};

}  // namespace Combyx
