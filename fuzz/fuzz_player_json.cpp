// The record tool's JSON form of the player record comes from whoever edits it: the reader must
// refuse what it cannot store (deep nesting included), and what it accepts must store and read back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/progress/player_json.h"
#include "game/progress/player_serializer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto player = Combyx::PlayerJson::FromJson(text, error);
    if (!player) return 0;
    const std::string base64 = Combyx::PlayerSerializer::ToBase64(*player);
    // Compared as stored text: a time may be NaN, which never equals itself.
    auto stored = Combyx::PlayerSerializer::FromBase64(base64, error);
    if (!stored || Combyx::PlayerSerializer::ToBase64(*stored) != base64) __builtin_trap();
    auto again = Combyx::PlayerJson::FromJson(Combyx::PlayerJson::ToJson(*stored), error);
    if (!again || Combyx::PlayerSerializer::ToBase64(*again) != base64) __builtin_trap();
    return 0;
}
