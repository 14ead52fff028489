#pragma once
#include <vector>

#include "runtime/audio/audio_clip.h"
#include "runtime/template/type_registry.h"

namespace Kestu::Sound {

// An effect description, set on objects that play effects.
struct Sfx {
    enum class PlayMode {
        None = 0,    // always a new source
        Ignore = 1,  // skip when the same clip has just started
        Replay = 2,  // restart the source that has just started the same clip
    };

    float m_volume = 1;
    PlayMode m_playMode = PlayMode::None;
    float m_overrapTime = 0.1f;
    rt::AssetRef<const rt::AudioClip> m_audipClip;
    std::vector<rt::AssetRef<const rt::AudioClip>> m_randomAudipClip;
    RT_REFLECT(Sfx);
};

}  // namespace Kestu::Sound
