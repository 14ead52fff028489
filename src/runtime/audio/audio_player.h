#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "runtime/audio/audio_backend.h"

namespace rt {

class AudioClip;
class AudioEngine;

// A sound source: one clip played (and optionally looped) under its volume and mute, plus any
// number of overlapping one-shots. The AudioSource component wraps one of these.
class AudioPlayer {
public:
    explicit AudioPlayer(AudioEngine& engine);
    ~AudioPlayer();
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    const std::shared_ptr<const AudioClip>& Clip() const { return m_clip; }
    // A different clip stops what the source was playing, as it no longer matches the clip.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    float Volume() const { return m_volume; }
    void SetVolume(float volume);  // clamped to 0..1
    // Muted sounds go on playing (and advancing) unheard.
    bool Mute() const { return m_mute; }
    void SetMute(bool mute);
    bool Loop() const { return m_loop; }
    void SetLoop(bool loop);

    // Plays the clip from the start (restarting it if it plays). Nothing without a clip.
    void Play();
    // Plays clip once over whatever plays, at volume times volumeScale; the source's clip is untouched.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1);
    // Stops the clip and every one-shot.
    void Stop();
    // True while the clip or a one-shot plays.
    bool IsPlaying() const { return m_main.has_value() || !m_oneShots.empty(); }
    // Seconds into the clip: 0 when it does not play. Setting it while it plays seeks.
    float Time() const;
    void SetTime(float seconds);

    bool Attached() const { return m_engine != nullptr; }

private:
    friend class AudioEngine;
    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<const AudioClip> clip;
        double position = 0;
        float scale = 1;
    };
    void Advance(double seconds);
    void Detach();
    void ApplyGains();
    float GainOf(const Voice& voice) const;
    void StopVoice(const Voice& voice);

    AudioEngine* m_engine;
    std::shared_ptr<const AudioClip> m_clip;
    float m_volume = 1;
    bool m_mute = false;
    bool m_loop = false;
    std::optional<Voice> m_main;
    std::vector<Voice> m_oneShots;
};

}  // namespace rt
