#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace Kestu::Generic {

// Small helpers over standard containers.
class GenericExt {
public:
    // As many random swaps as the list has elements, each of two uniformly drawn indices.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        const std::size_t n = list.size();
        if (n < 2) return;
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t a = RandomIndex(n);
            const std::size_t b = RandomIndex(n);
            if (a != b) std::swap(list[a], list[b]);
        }
    }

    // The shuffle draws from the runtime's shared random source; tests seed it to repeat a sequence.
    static void Seed(uint32_t seed);
    // Uniform in [0, count); count must be positive.
    static std::size_t RandomIndex(std::size_t count);
};

}  // namespace Kestu::Generic
