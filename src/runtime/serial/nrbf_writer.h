#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/serial/nrbf_graph.h"

namespace rt {

// Writes a graph the way the standard .NET binary serializer does: root first, then the objects
// it refers to in the order they were first referred to; ids from a shared counter (libraries get
// theirs when first needed); a class's metadata once, later objects of that class by reference;
// strings inline where first met; runs of null array elements folded.
class NrbfWriter {
public:
    // nullopt and `error` when the graph is not one the format can hold (a dangling reference,
    // a value that does not fit its declared type).
    static std::optional<std::vector<uint8_t>> Write(const NrbfGraph& graph, std::string& error);

    // The length of the standard growable memory stream's buffer after `length` bytes were
    // written to it in small pieces: 256 at first, doubling after that.
    static size_t StreamBufferLength(size_t length);
};

}  // namespace rt
