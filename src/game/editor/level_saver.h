#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace Combyx {

class EditModel;

// Writes what the editor shows as a level file, atomically: a reader (or a crash) sees the old
// file or the new one, never a part. Nothing is thrown; a failure is answered with its reason and
// the edits stay where they were.
class LevelSaver {
public:
    struct Result {
        bool ok = false;
        std::string path;   // the file written, or meant to be
        std::string error;  // why not, for the player
    };
    // Writes `text` to `file`; answers false with the reason in `error`.
    using Writer = std::function<bool(const std::filesystem::path& file, std::string_view text, std::string& error)>;

    // The editor's file of the level (Board::GetEditFilePathName); negative levels are refused.
    static Result Save(const EditModel& model, int32_t level);
    static Result SaveTo(const EditModel& model, const std::filesystem::path& file);
    static Result WriteText(std::string_view text, const std::filesystem::path& file);

    // Lets tests make writing fail (the tests run as root, who may write anywhere); none restores
    // the atomic writer.
    static void SetWriter(Writer writer);
};

}  // namespace Combyx
