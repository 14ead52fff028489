#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// Standard Base64 (RFC 4648 alphabet, "=" padding). Decoding is strict: no whitespace, no missing
// padding and no stray bits in the last group, so a decoded text encodes back to itself.
class Base64 {
public:
    static std::string Encode(std::span<const uint8_t> bytes);
    static std::string Encode(std::string_view bytes);
    // nullopt and a reason in `error` when the text is not Base64.
    static std::optional<std::vector<uint8_t>> Decode(std::string_view text, std::string& error);
};

}  // namespace rt
