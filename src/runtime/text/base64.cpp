/*
 * Turns bytes into Base64 text and back. Encoding writes into a string sized up front, while
 * decoding looks each character up in a 256-entry table built at compile time from the same
 * alphabet. The decoder checks the length first, then sets the padding aside, gathers four
 * characters at a time, and treats a short last group separately. Failures come back as nullopt
 * with a message, never as partial output.
 */
#include "runtime/text/base64.h"

#include <array>

namespace rt {
namespace {

constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int8_t INVALID = -1;

constexpr std::array<int8_t, 256> MakeTable() {
    std::array<int8_t, 256> table{};
    for (auto& v : table) v = INVALID;
    for (int i = 0; i < 64; ++i) table[static_cast<uint8_t>(ALPHABET[i])] = static_cast<int8_t>(i);
    return table;
}
constexpr std::array<int8_t, 256> DECODE = MakeTable();

}  // namespace

std::string Base64::Encode(std::span<const uint8_t> bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.resize((bytes.size() + 2) / 3 * 4);
    size_t o = 0;
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t v = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        out[o++] = ALPHABET[(v >> 18) & 63];
        out[o++] = ALPHABET[(v >> 12) & 63];
        out[o++] = ALPHABET[(v >> 6) & 63];
        out[o++] = ALPHABET[v & 63];
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        // Missing bytes count as zero bits: the single byte 0x4D gives "TQ==".
        uint32_t v = uint32_t{bytes[i]} << 16;
        if (rest == 2) v |= uint32_t{bytes[i + 1]} << 8;
        out[o++] = ALPHABET[(v >> 18) & 63];
        out[o++] = ALPHABET[(v >> 12) & 63];
        out[o++] = rest == 2 ? ALPHABET[(v >> 6) & 63] : '=';
        out[o++] = '=';
    }
    return out;
}

std::string Base64::Encode(std::string_view bytes) {
    return Encode(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

std::optional<std::vector<uint8_t>> Base64::Decode(std::string_view text, std::string& error) {
    if (text.size() % 4 != 0) {
        error = "Base64 text length " + std::to_string(text.size()) + " is not a multiple of 4";
        return std::nullopt;
    }
    size_t padding = 0;
    // The length is a multiple of 4, so non-empty text has a second-to-last character to read.
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    const size_t dataChars = text.size() - padding;
    uint32_t acc = 0;
    for (size_t i = 0; i < dataChars; ++i) {
        // The cast keeps bytes of 0x80 and above from becoming negative indexes where char is
        // signed. '=' inside the data is also INVALID, so misplaced padding fails here.
        const int8_t d = DECODE[static_cast<uint8_t>(text[i])];
        if (d == INVALID) {
            error = "invalid Base64 character at offset " + std::to_string(i);
            return std::nullopt;
        }
        acc = (acc << 6) | static_cast<uint32_t>(d);
        if (i % 4 == 3) {
            out.push_back(static_cast<uint8_t>(acc >> 16));
            out.push_back(static_cast<uint8_t>(acc >> 8));
            out.push_back(static_cast<uint8_t>(acc));
            acc = 0;
        }
    }
    if (padding == 2) {
        // Two characters carry 12 bits: one byte and four bits that must be zero.
        if (acc & 0xF) {
            error = "Base64 text has non-zero bits before its padding";
            return std::nullopt;
        }
        // For "TQ==" acc is 0x4D0, and dropping the low four bits leaves 0x4D.
        out.push_back(static_cast<uint8_t>(acc >> 4));
    } else if (padding == 1) {
        if (acc & 0x3) {
            error = "Base64 text has non-zero bits before its padding";
            return std::nullopt;
        }
        out.push_back(static_cast<uint8_t>(acc >> 10));
        out.push_back(static_cast<uint8_t>(acc >> 2));
    }
    return out;
}

}  // namespace rt
