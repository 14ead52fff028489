#pragma once
#include <cstdint>

namespace rt {

// A seedable random source (xoshiro128**). Integer ranges exclude their maximum; float ranges
// include it.
class Random {
public:
    explicit Random(uint32_t seed = 0x2545F491u) { InitState(seed); }
    void InitState(uint32_t seed);

    uint32_t NextUInt();
    int Range(int minInclusive, int maxExclusive);
    float Range(float minInclusive, float maxInclusive);
    float Value();  // 0..1, both ends included

    // The process-wide source the game draws from.
    static Random& Shared();

private:
    uint32_t m_s[4];
};

}  // namespace rt
