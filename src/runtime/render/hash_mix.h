#pragma once
#include <bit>
#include <cstdint>

namespace rt {

// A running 64-bit hash of words, for telling drawn items apart (damage tracking).
struct HashMix {
    uint64_t h = 0x9E3779B97F4A7C15ull;
    void Add(uint64_t v) {
        h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        h *= 0xFF51AFD7ED558CCDull;
    }
    void Add(float f) { Add(uint64_t(std::bit_cast<uint32_t>(f))); }
};

}  // namespace rt
