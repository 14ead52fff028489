#pragma once
#include <memory>
#include <vector>

#include "runtime/audio/audio_backend.h"

namespace rt {

class AudioPlayer;
class Engine;

// Owns the output and the clock of every sound. The frame loop steps it with unscaled frame time
// (sound does not slow down with the time scale); playing flags and positions follow that clock
// whatever the backend, so the silent backend behaves exactly like a device.
class AudioEngine {
public:
    explicit AudioEngine(std::unique_ptr<AudioBackend> backend);
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // The engine constructed last and still alive (the one sources attach to by default), or null.
    static AudioEngine* Instance();

    void Step(float seconds);
    // Steps this engine at the start of every frame of `engine` by the frame's unscaled time.
    void FollowFrames(Engine& engine);

    float MasterVolume() const { return m_masterVolume; }
    void SetMasterVolume(float volume);  // clamped to 0..1
    // The application is in the background: output held, clocks stand still.
    bool Paused() const { return m_paused; }
    void SetPaused(bool paused);

    AudioBackend& Backend() { return *m_backend; }
    size_t PlayerCount() const { return m_players.size(); }

private:
    friend class AudioPlayer;
    void Attach(AudioPlayer* player);
    void Detach(AudioPlayer* player);
    VoiceId NextVoiceId() { return ++m_lastVoice; }

    std::unique_ptr<AudioBackend> m_backend;
    std::vector<AudioPlayer*> m_players;
    float m_masterVolume = 1;
    bool m_paused = false;
    VoiceId m_lastVoice = 0;
    Engine* m_followed = nullptr;
    int m_hook = 0;
};

}  // namespace rt
