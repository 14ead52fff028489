/*
 * Writes a level to disk and answers with a result that carries the path and, on failure, a
 * reason. Save turns a level number into a path, SaveTo turns the model into JSON, and both end in
 * WriteText, which refuses installed content, creates the parent folders and passes the text to
 * the writer. Each attempt that reaches WriteText is logged, whether it worked or not.
 */
#include "game/editor/level_saver.h"

#include <algorithm>
#include <system_error>

#include "framework/core/log.h"
#include "game/board/board.h"
#include "game/editor/edit_model.h"
#include "runtime/core/atomic_file.h"
#include "runtime/core/paths.h"

namespace Combyx {
namespace {

namespace fs = std::filesystem;

// The one writer shared by all saves, built on first use; while it is empty, WriteText uses the
// atomic writer.
LevelSaver::Writer& CurrentWriter() {
    static LevelSaver::Writer writer;
    return writer;
}

// An installed copy's content is shared by every user and replaced by the next update (root may
// still write there, so permissions alone do not say it).
bool InsideInstalledContent(const fs::path& file) {
    if (!rt::Paths::ContentIsInstalled()) return false;
    std::error_code ec;
    const fs::path dir = fs::weakly_canonical(file, ec).parent_path();
    const fs::path content = fs::weakly_canonical(rt::Paths::DataFolder(), ec);
    // Compares whole path components, not characters: with content in /a/data, a file in
    // /a/data/levels is inside, but one in /a/database is not.
    const auto [end, rest] = std::mismatch(content.begin(), content.end(), dir.begin(), dir.end());
    return end == content.end();
}

}  // namespace

void LevelSaver::SetWriter(Writer writer) { CurrentWriter() = std::move(writer); }

LevelSaver::Result LevelSaver::Save(const EditModel& model, int32_t level) {
    if (level < 0) {
        Kestu::Log::Warning("Level " + std::to_string(level) + " cannot be saved: level numbers start at 0.");
        return Result{false, {}, "Level numbers start at 0."};
    }
    return SaveTo(model, Board::GetEditFilePathName(level));
}

LevelSaver::Result LevelSaver::SaveTo(const EditModel& model, const fs::path& file) {
    return WriteText(model.ToJson(), file);
}

LevelSaver::Result LevelSaver::WriteText(std::string_view text, const fs::path& file) {
    Result result;
    result.path = file.string();
    std::error_code ec;
    if (InsideInstalledContent(file))
        ec = std::make_error_code(std::errc::read_only_file_system);
    else if (!file.parent_path().empty())
        fs::create_directories(file.parent_path(), ec);
    // Reached from the check above and also when create_directories itself meets a read-only file
    // system, so both give the player the same advice.
    if (ec == std::errc::read_only_file_system) {
        result.error = "The installed game's levels are read-only; Upload writes the level to the exchange folder.";
    } else if (ec) {
        result.error = ec.message();
    } else {
        const Writer& writer = CurrentWriter();
        if (writer) {
            result.ok = writer(file, text, result.error);
        } else {
            const auto written = rt::AtomicFile::Write(file, text);
            result.ok = written.ok;
            result.error = written.error;
        }
    }
    if (result.ok)
        Kestu::Log::Info("Saved " + result.path + ".");
    else
        Kestu::Log::Error("Could not save " + result.path + ": " + result.error);
    return result;
}

}  // namespace Combyx
