#pragma once
#include <string>

#include "runtime/audio/audio_clip.h"
#include "runtime/template/type_registry.h"

namespace Kestu::Sound {

// One named interface sound.
struct UISfx {
    std::string m_name;
    rt::AssetRef<const rt::AudioClip> m_clip;
    float m_volume = 1;
    RT_REFLECT(UISfx);
};

}  // namespace Kestu::Sound
