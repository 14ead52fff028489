// Composite formats and numeric/date formats from untrusted text (translated tables).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "runtime/text/composite_format.h"
#include "runtime/text/culture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 10) return 0;
    // First bytes choose the culture and the argument values; the rest is the format.
    static const char* const CULTURES[] = {"", "en-US", "de-DE", "fr-FR", "ko-KR", "ru-RU", "ja-JP", "hi-IN"};
    const rt::Culture& culture = *rt::Culture::Find(CULTURES[data[0] % 8]);
    double d = 0;
    std::memcpy(&d, data + 1, sizeof d);
    // Wrapping on purpose: computed unsigned, so the mix of bits is defined.
    const auto i = static_cast<int32_t>(static_cast<uint32_t>(data[9]) * 16777619u - 1000000u);
    const rt::FormatArg args[] = {
        i, d, static_cast<float>(d), int64_t{i} * 1000003, uint64_t{0} - static_cast<uint64_t>(i), "text",
        true, rt::DateTime(static_cast<int64_t>(static_cast<uint32_t>(i)) * 1'000'000'000 % (rt::DateTime::TICKS_PER_DAY * 3'650'000)),
    };
    const std::string_view format(reinterpret_cast<const char*>(data + 10), size - 10);
    std::string out;
    std::string error;
    const size_t before = out.size();
    if (!rt::FormatTo(out, culture, format, args, &error) && (out.size() != before || error.empty())) __builtin_trap();
    return 0;
}
