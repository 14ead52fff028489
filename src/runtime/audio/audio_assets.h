#pragma once
#include <memory>
#include <string_view>

namespace rt {

class AudioClip;

// Clips by resource path ("Sounds/drop"): a .wav is decoded (effects), an .ogg streamed (music).
// Loaded clips are shared while anything holds them.
class AudioAssets {
public:
    // Null with one Error line when no clip has that path.
    static std::shared_ptr<const AudioClip> Load(std::string_view path);
    // Lets templates name clips by resource path (AssetRef<const AudioClip> fields).
    static void Install();
};

}  // namespace rt
