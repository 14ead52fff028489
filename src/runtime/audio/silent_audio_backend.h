#pragma once
#include <map>
#include <memory>
#include <optional>

#include "runtime/audio/audio_backend.h"

namespace rt {

// Plays nothing. Used by tests, the headless game and machines without a sound device; it keeps the
// voices it was told about so tests can see what a real device would have been asked to play.
class SilentAudioBackend final : public AudioBackend {
public:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        bool loop = false;
        float gain = 0;
    };

    std::string_view Name() const override { return "silent"; }
    void Start(VoiceId id, const VoiceStart& start) override;
    void SetGain(VoiceId id, float gain) override;
    void SetLoop(VoiceId id, bool loop) override;
    void Seek(VoiceId, double) override {}
    void Stop(VoiceId id) override { m_voices.erase(id); }
    void Release(VoiceId id) override { m_voices.erase(id); }
    void SetPaused(bool paused) override { m_paused = paused; }

    size_t VoiceCount() const { return m_voices.size(); }
    std::optional<Voice> Find(VoiceId id) const;
    bool Paused() const { return m_paused; }

private:
    std::map<VoiceId, Voice> m_voices;
    bool m_paused = false;
};

}  // namespace rt
