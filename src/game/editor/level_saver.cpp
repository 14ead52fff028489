#include "game/editor/level_saver.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "framework/core/log.h"
#include "game/board/board.h"
#include "game/editor/edit_model.h"

namespace Combyx {
namespace {

namespace fs = std::filesystem;

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        text.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// A temporary file beside the target, flushed to disk, renamed over it, then the folder synced
// so the rename itself survives a power cut.
bool AtomicWrite(const fs::path& file, std::string_view text, std::string& error) {
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    std::string temp = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    if (!ok) error = std::strerror(errno);
    ::fchmod(fd, 0644);
    if (::close(fd) != 0 && ok) {
        error = std::strerror(errno);
        ok = false;
    }
    if (ok && ::rename(temp.c_str(), file.c_str()) != 0) {
        error = std::strerror(errno);
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

LevelSaver::Writer& CurrentWriter() {
    static LevelSaver::Writer writer;
    return writer;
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
    if (!file.parent_path().empty()) fs::create_directories(file.parent_path(), ec);
    if (ec) {
        result.error = ec.message();
    } else {
        const Writer& writer = CurrentWriter();
        result.ok = writer ? writer(file, text, result.error) : AtomicWrite(file, text, result.error);
    }
    if (result.ok)
        Kestu::Log::Info("Saved " + result.path + ".");
    else
        Kestu::Log::Error("Could not save " + result.path + ": " + result.error);
    return result;
}

}  // namespace Combyx
