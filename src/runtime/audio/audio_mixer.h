#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "runtime/audio/audio_backend.h"

namespace rt {

class ClipReader;

// Mixes voices into interleaved stereo floats at the output rate: resamples each clip, ramps gain
// changes so fades and stops do not click, and wraps loops seamlessly. Not thread-safe; a backend
// that renders on an audio thread guards it.
class AudioMixer {
public:
    explicit AudioMixer(int outputRate);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    int OutputRate() const { return m_outputRate; }
    size_t VoiceCount() const { return m_voices.size(); }

    void Start(VoiceId id, const VoiceStart& start);
    // The same in two halves, so a backend can open and seek a stream outside its audio lock.
    static std::unique_ptr<ClipReader> Prepare(const VoiceStart& start);
    void Start(VoiceId id, const VoiceStart& start, std::unique_ptr<ClipReader> reader);
    void SetGain(VoiceId id, float gain);
    void SetLoop(VoiceId id, bool loop);
    void Seek(VoiceId id, double seconds);
    void Stop(VoiceId id);
    void Release(VoiceId id);
    void StopAll();

    // Overwrites frames stereo frames (2 * frames floats).
    void Render(float* stereo, int frames);

private:
    struct Voice;
    Voice* Find(VoiceId id);
    int m_outputRate;
    float m_rampPerFrame;
    std::vector<std::unique_ptr<Voice>> m_voices;
};

}  // namespace rt
