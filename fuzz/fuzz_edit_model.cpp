// Level text → reader → the editor's model → saved text → model again. Nothing may crash, a second
// save must give the first one's text, and a reload must show the same cells and the same tray
// places for what was saved.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/board/level_data.h"
#include "game/editor/edit_model.h"
#include "runtime/core/debug_log.h"

namespace {

Combyx::EditModel Load(std::string_view text) {
    Combyx::EditModel model;
    auto level = Combyx::LevelData::Parse(text, "fuzz");
    if (!level) return model;
    // As the edit board loads: piece ids need a colour.
    level->Initialize(Combyx::LevelData::Limits{12, std::nullopt});
    model.Load(*level);
    return model;
}

bool Exact(glm::ivec2 p) {
    constexpr int32_t FLOAT_EXACT = 1 << 24;
    return p.x > -FLOAT_EXACT && p.x < FLOAT_EXACT && p.y > -FLOAT_EXACT && p.y < FLOAT_EXACT;
}

void Require(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        rt::DebugLog::SetSink([](rt::LogChannel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    const Combyx::EditModel first = Load(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string saved = first.ToJson();
    const Combyx::EditModel second = Load(saved);
    Require(second.ToJson() == saved);
    Require(second.Cells() == first.Cells());
    for (const auto& piece : second.Pieces()) {
        const auto* before = first.FindPiece(piece.id);
        Require(before != nullptr);
        const auto was = before->TrayFootprint();
        const auto now = piece.TrayFootprint();
        for (size_t i = 0; i < piece.cells.size(); ++i) {
            const auto it = std::find(before->cells.begin(), before->cells.end(), piece.cells[i]);
            Require(it != before->cells.end());
            // Files keep tray places as floats: far beyond the tray they are not exact.
            const auto place = was[static_cast<size_t>(it - before->cells.begin())];
            if (Exact(place) && Exact(now[i])) Require(now[i] == place);
        }
    }
    return 0;
}
