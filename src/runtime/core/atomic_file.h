#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace rt {

// Replaces a file's contents so that, whatever happens (a crash, a kill, a full disk, a power
// cut after it returned), the file holds either its old contents or the whole new ones: the data
// goes to a temporary file in the same folder, is flushed and synced, renamed over the target,
// and the folder is synced so the rename itself is kept.
class AtomicFile {
public:
    struct Result {
        bool ok = false;
        std::string error;  // what failed, for a log line or a message box; empty when ok
        explicit operator bool() const { return ok; }
    };

    // The folder must exist. A new file gets the usual permissions (0666 less the umask); an
    // existing one keeps its own.
    static Result Write(const std::filesystem::path& file, std::string_view data);
};

}  // namespace rt
