/*
 * Replaces a file by writing a temporary sibling and renaming it over the target. The order
 * matters: the data is synced before the rename, so the name can't come to point at unwritten
 * contents, and the folder is synced last. Errors before the rename finishes go through one
 * cleanup path that removes the temporary file.
 */
#include "runtime/core/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace rt {
namespace fs = std::filesystem;
namespace {

// Takes the error code as an argument because later calls may overwrite errno.
std::string Describe(const std::string& what, const fs::path& p, int err) {
    return what + " " + p.string() + ": " + std::strerror(err);
}

// Writes everything, going on after short writes and interruptions.
bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

AtomicFile::Result AtomicFile::Write(const fs::path& file, std::string_view data) {
    static std::atomic<unsigned> s_counter{0};
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    struct stat existing {};
    const bool keepMode = ::stat(file.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);

    // A name of our own beside the target, so the rename stays on one file system.
    fs::path temp;
    int fd = -1;
    // Each attempt takes a new counter value, and O_EXCL refuses a name that already exists, such
    // as a leftover from a process with the same id.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = file;
        temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(s_counter++);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return {false, Describe("Cannot create", temp, errno)};
    }
    if (fd < 0) return {false, Describe("Cannot create", temp, EEXIST)};

    auto fail = [&](const std::string& what, const fs::path& p) {
        // Saved first, since close and unlink can change errno.
        const int err = errno;
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        return Result{false, Describe(what, p, err)};
    };
    // The mode given to open is reduced by the umask, so the old permissions are set explicitly.
    if (keepMode && ::fchmod(fd, existing.st_mode & 07777) != 0) return fail("Cannot set the mode of", temp);
    if (!WriteAll(fd, data)) return fail("Cannot write", temp);
    if (::fsync(fd) != 0) return fail("Cannot sync", temp);
    const int closed = ::close(fd);
    // Keeps fail from closing the descriptor a second time.
    fd = -1;
    if (closed != 0) return fail("Cannot close", temp);
    if (::rename(temp.c_str(), file.c_str()) != 0) return fail("Cannot replace", file);

    // The rename lives in the folder's entry: sync the folder too.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // From here on a failed result still means the target holds the new contents.
    if (dir < 0) return {false, Describe("Written, but cannot open the folder to sync", folder, errno)};
    const int synced = ::fsync(dir);
    const int err = errno;
    ::close(dir);
    // EINVAL is tolerated: some file systems can't sync a folder.
    if (synced != 0 && err != EINVAL) return {false, Describe("Written, but cannot sync the folder", folder, err)};
    return {true, {}};
}

}  // namespace rt
