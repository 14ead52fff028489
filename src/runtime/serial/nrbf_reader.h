#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "runtime/serial/nrbf_graph.h"

namespace rt {

// Reads an MS-NRBF stream up to its end record; whatever follows (the zero fill of a stream
// buffer) is ignored. Every length, count and id is checked against the input; anything this
// reader does not understand is refused with a message instead of guessed at.
class NrbfReader {
public:
    static std::optional<NrbfGraph> Read(std::span<const uint8_t> bytes, std::string& error);

    // Arrays longer than this are refused rather than allocated.
    static constexpr int32_t MAX_ARRAY_LENGTH = 1 << 20;
    // A few bytes can ask for many values (a run of a million nulls takes five): the values of a
    // whole stream (array slots and members) may number at most this many per input byte, plus
    // a fixed allowance; a stream that asks for more is refused before anything is allocated.
    static constexpr size_t VALUES_PER_BYTE = 16;
    static constexpr size_t VALUES_ALLOWANCE = 1 << 16;
};

}  // namespace rt
