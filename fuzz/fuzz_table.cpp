// Tables are authored text (translations come from outside the team): the loader must refuse or
// read any of it, never crash, and a refused text leaves the table as it was.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "framework/tables/product_table.h"
#include "framework/tables/text_table.h"
#include "quiet_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuietLog();
    if (size == 0) return 0;
    // The first byte picks the table class; the rest is the asset, with its "table" name set to
    // match so the rows are read.
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] & 1) {
        Kestu::Table::TextTable t;
        const int before = t.Count();
        if (!t.LoadJson(text, "fuzz") && t.Count() != before) __builtin_trap();
        for (int i = 0; i < t.Count() && i < 64; ++i) (void)t.IndexOf(i);
    } else {
        Kestu::Table::ProductTable t;
        const int before = t.Count();
        if (!t.LoadJson(text, "fuzz") && t.Count() != before) __builtin_trap();
    }
    return 0;
}
