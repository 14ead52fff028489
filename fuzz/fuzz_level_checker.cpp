// The level tool's checker reads files from anyone's editor: it must report faults as lines,
// never crash or hang, whatever the file holds. The search is kept short by a node budget.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/board/level_checker.h"
#include "quiet_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuietLog();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Combyx::LevelChecker::Rules rules;
    rules.nodeBudget = 20'000;
    const auto faults = Combyx::LevelChecker::Check(text, "fuzz", rules);
    for (const auto& f : faults)
        if (f.empty()) __builtin_trap();  // every fault says something
    return 0;
}
