/*
 * Finds clips by resource path and shares them through a map of weak references. The map keeps no
 * clip alive: once the last holder lets go, the next request loads the file again. Templates reach
 * the same Load through the loader set by Install.
 */
#include "runtime/audio/audio_assets.h"

#include <string>
#include <unordered_map>

#include "runtime/audio/audio_clip.h"
#include "runtime/core/debug_log.h"
#include "runtime/core/resources.h"
#include "runtime/template/type_registry.h"

namespace rt {

std::shared_ptr<const AudioClip> AudioAssets::Load(std::string_view path) {
    static std::unordered_map<std::string, std::weak_ptr<const AudioClip>> cache;
    const std::string key(path);
    if (auto it = cache.find(key); it != cache.end())
        if (auto clip = it->second.lock()) return clip;
    // The empty suffix lets a path name its own extension.
    auto file = Resources::Resolve(path, {".wav", ".ogg", ""});
    if (!file) {
        DebugLog::Error("Sound " + key + " not found.");
        return nullptr;
    }
    const AudioLoadType type = file->extension() == ".ogg" ? AudioLoadType::Streaming : AudioLoadType::DecompressOnLoad;
    auto clip = AudioClip::LoadFile(*file, type);
    // A failed load is not remembered, so the next request tries again.
    if (clip) cache[key] = clip;
    return clip;
}

void AudioAssets::Install() {
    // Clips are immutable and shared; the registry stores assets untyped.
    TypeRegistry::SetAssetLoader(typeid(AudioClip), [](const std::string& path) -> std::shared_ptr<void> {
        return std::const_pointer_cast<AudioClip>(Load(path));
    });
}

}  // namespace rt
