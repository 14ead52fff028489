/*
 * Expands a 32-bit seed into four state words and steps them to draw numbers. Value() and both
 * ranges draw through NextUInt(), so the same seed and order of calls repeat the same results.
 */
#include "runtime/core/random.h"

namespace rt {
namespace {
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
uint32_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>(z ^ (z >> 31));
}
}  // namespace

void Random::InitState(uint32_t seed) {
    uint64_t x = seed;
    // SplitMix moves x on at each call, so even seed 0 gives a nonzero state; an all-zero one
    // would stay zero.
    for (auto& s : m_s) s = SplitMix(x);
}

uint32_t Random::NextUInt() {
    const uint32_t result = Rotl(m_s[1] * 5, 7) * 9;
    const uint32_t t = m_s[1] << 9;
    m_s[2] ^= m_s[0];
    m_s[3] ^= m_s[1];
    m_s[1] ^= m_s[2];
    m_s[0] ^= m_s[3];
    m_s[2] ^= t;
    m_s[3] = Rotl(m_s[3], 11);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty or reversed range uses up no draw.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Range(3, 7) has span 4, so a draw of 0x80000000 gives r = 2 and the result 5.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Lemire's multiply-shift: unbiased enough for game use without a division.
    const uint64_t r = (static_cast<uint64_t>(NextUInt()) * span) >> 32;
    return static_cast<int>(minInclusive + static_cast<int64_t>(r));
}

float Random::Value() { return static_cast<float>(NextUInt() >> 8) / static_cast<float>((1u << 24) - 1); }

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

Random& Random::Shared() {
    static Random r;
    return r;
}

}  // namespace rt
