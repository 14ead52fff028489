// Base64 text comes from the settings store and the save tool: decode must refuse, never overrun.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/text/base64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (auto bytes = rt::Base64::Decode(text, error)) {
        // Strict decoding means a decoded text is the canonical encoding of its bytes.
        if (rt::Base64::Encode(*bytes) != text) __builtin_trap();
    }
    return 0;
}
