// The stored player record comes from outside: the reader must refuse bad streams, never crash.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "game/progress/player_serializer.h"
#include "runtime/serial/nrbf_reader.h"
#include "runtime/serial/nrbf_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    std::string error;
    if (auto graph = rt::NrbfReader::Read(bytes, error)) {
        // What was read must write back and read again.
        auto written = rt::NrbfWriter::Write(*graph, error);
        if (written && !rt::NrbfReader::Read(*written, error)) __builtin_trap();
    }
    // Strict, and as the game loads (a level list out of order mended): what either accepts must
    // write and read back the same (compared as bytes: a time may be NaN).
    std::string repaired;
    for (std::string* repair : {static_cast<std::string*>(nullptr), &repaired}) {
        if (auto player = Combyx::PlayerSerializer::Deserialize(bytes, error, repair)) {
            const auto again = Combyx::PlayerSerializer::Serialize(*player);
            auto reread = Combyx::PlayerSerializer::Deserialize(again, error);
            if (!reread || Combyx::PlayerSerializer::Serialize(*reread) != again) __builtin_trap();
        }
    }
    return 0;
}
