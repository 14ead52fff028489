#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

namespace rt {

class AudioClip;

using VoiceId = uint32_t;

struct VoiceStart {
    std::shared_ptr<const AudioClip> clip;
    double startSeconds = 0;
    bool loop = false;
    float gain = 1;  // everything applied: master, source volume and mute, one-shot scale
};

// Where the engine's voices are heard. The engine keeps the observable state (playing, position)
// itself, stepped by frame time, so every backend shows the same state; a backend only renders.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual std::string_view Name() const = 0;

    virtual void Start(VoiceId id, const VoiceStart& start) = 0;
    virtual void SetGain(VoiceId id, float gain) = 0;
    virtual void SetLoop(VoiceId id, bool loop) = 0;
    virtual void Seek(VoiceId id, double seconds) = 0;
    // Cuts the voice now (a backend that renders ramps it down so it does not click).
    virtual void Stop(VoiceId id) = 0;
    // The voice has reached its end by the engine's clock; the backend may let its tail finish.
    virtual void Release(VoiceId id) = 0;
    // The application went to the background: hold the output.
    virtual void SetPaused(bool paused) = 0;
};

}  // namespace rt
