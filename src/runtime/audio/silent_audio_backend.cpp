/*
 * Records the started voices in a map by id and drops them on Stop or Release. Setters ignore an
 * id that is not there, so a late call cannot bring a voice back.
 */
#include "runtime/audio/silent_audio_backend.h"

namespace rt {

void SilentAudioBackend::Start(VoiceId id, const VoiceStart& start) {
    m_voices[id] = Voice{start.clip, start.loop, start.gain};
}

void SilentAudioBackend::SetGain(VoiceId id, float gain) {
    if (auto it = m_voices.find(id); it != m_voices.end()) it->second.gain = gain;
}

void SilentAudioBackend::SetLoop(VoiceId id, bool loop) {
    if (auto it = m_voices.find(id); it != m_voices.end()) it->second.loop = loop;
}

std::optional<SilentAudioBackend::Voice> SilentAudioBackend::Find(VoiceId id) const {
    if (auto it = m_voices.find(id); it != m_voices.end()) return it->second;
    return std::nullopt;
}

}  // namespace rt
