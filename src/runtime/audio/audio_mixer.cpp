/*
 * Turns the voices into one stereo block. Each voice pulls clip frames through its ClipReader in
 * blocks, interpolates linearly between two neighbouring frames, scales the result by a ramped
 * gain and adds it to the output. The control calls set a voice's targets and flags; Render
 * carries them out frame by frame and then drops the voices that have finished.
 */
#include "runtime/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "runtime/audio/audio_clip.h"
#include "runtime/audio/clip_reader.h"

namespace rt {
namespace {
constexpr int BLOCK_FRAMES = 512;
constexpr float RAMP_SECONDS = 0.005f;  // a full-scale gain change takes 5 ms: no zipper, no click
}  // namespace

struct AudioMixer::Voice {
    VoiceId id = 0;
    std::unique_ptr<ClipReader> reader;
    int channels = 1;
    double step = 1;  // clip frames per output frame
    bool loop = false;
    bool stopping = false;
    // Set once Next has no more clip frames; the voice then ends when the read position leaves the
    // current pair.
    bool drained = false;
    bool finished = false;
    float gain = 0;
    float target = 0;
    std::vector<float> block;
    int blockFrames = 0;
    int blockPos = 0;
    float a[2] = {0, 0};  // the clip frames either side of the read position
    float b[2] = {0, 0};
    double frac = 0;

    // Hands out one clip frame as stereo, with mono copied to both sides, and refills the block
    // when it is used up. At the end a looping voice rewinds and reads on. Otherwise out is zeroed
    // and false returned, so the last real frame is interpolated down to silence.
    bool Next(float out[2]) {
        if (blockPos == blockFrames) {
            // Never read across the end, so a loop switched off mid-pass stops at this pass's end.
            blockFrames = reader->Read(block.data(), BLOCK_FRAMES);
            if (blockFrames == 0 && loop && reader->Clip().Samples() > 0) {
                reader->Seek(0);
                blockFrames = reader->Read(block.data(), BLOCK_FRAMES);
            }
            blockPos = 0;
            if (blockFrames == 0) {
                out[0] = out[1] = 0;
                return false;
            }
        }
        const float* f = block.data() + blockPos * channels;
        out[0] = f[0];
        out[1] = channels > 1 ? f[1] : f[0];
        ++blockPos;
        return true;
    }
    // Reads the pair of frames that interpolation needs. Call it whenever the reader has moved,
    // since it discards what was left in the block.
    void Prime() {
        blockFrames = blockPos = 0;
        drained = !Next(a);
        drained = drained || !Next(b);
        frac = 0;
    }
};

// At 48000 Hz the ramp lasts 240 frames, so gain moves by 1/240 per frame. The floor of 1000 keeps
// a zero or negative rate out of the divisions.
AudioMixer::AudioMixer(int outputRate)
    : m_outputRate(std::max(outputRate, 1000)), m_rampPerFrame(1.0f / (RAMP_SECONDS * m_outputRate)) {}

AudioMixer::~AudioMixer() = default;

AudioMixer::Voice* AudioMixer::Find(VoiceId id) {
    for (auto& v : m_voices)
        if (v->id == id) return v.get();
    return nullptr;
}

std::unique_ptr<ClipReader> AudioMixer::Prepare(const VoiceStart& start) {
    auto reader = ClipReader::Open(start.clip);
    if (!reader) return nullptr;
    const auto frame = static_cast<int64_t>(start.startSeconds * start.clip->Frequency());
    if (frame > 0) reader->Seek(frame);
    return reader;
}

void AudioMixer::Start(VoiceId id, const VoiceStart& start) { Start(id, start, Prepare(start)); }

void AudioMixer::Start(VoiceId id, const VoiceStart& start, std::unique_ptr<ClipReader> reader) {
    Stop(id);
    if (!reader) return;
    auto v = std::make_unique<Voice>();
    v->id = id;
    v->channels = start.clip->Channels();
    // A 22050 Hz clip on a 44100 Hz output gives 0.5: each clip frame spans two output frames.
    v->step = static_cast<double>(start.clip->Frequency()) / m_outputRate;
    v->loop = start.loop;
    v->target = std::max(start.gain, 0.0f);
    v->block.resize(static_cast<size_t>(BLOCK_FRAMES * v->channels));
    v->reader = std::move(reader);
    // Entering a sound part-way would click; a clip's own start is already faded.
    v->gain = v->reader->Position() > 0 ? 0.0f : v->target;
    v->Prime();
    m_voices.push_back(std::move(v));
}

void AudioMixer::SetGain(VoiceId id, float gain) {
    // A stopping voice keeps its target of 0; a volume change must not bring it back.
    if (auto* v = Find(id); v && !v->stopping) v->target = std::max(gain, 0.0f);
}

void AudioMixer::SetLoop(VoiceId id, bool loop) {
    if (auto* v = Find(id)) v->loop = loop;
}

void AudioMixer::Seek(VoiceId id, double seconds) {
    if (auto* v = Find(id)) {
        v->reader->Seek(static_cast<int64_t>(seconds * v->reader->Clip().Frequency()));
        // The new position fades in from silence. A voice that was already stopping ends at the
        // next Render.
        v->gain = 0;
        v->Prime();
    }
}

void AudioMixer::Stop(VoiceId id) {
    if (auto* v = Find(id)) {
        v->stopping = true;
        v->target = 0;
    }
}

// Unlike Stop, this does not fade: with looping off the voice plays its current pass out and
// finishes by itself.
void AudioMixer::Release(VoiceId id) {
    if (auto* v = Find(id)) v->loop = false;
}

void AudioMixer::StopAll() {
    for (auto& v : m_voices) {
        v->stopping = true;
        v->target = 0;
    }
}

void AudioMixer::Render(float* out, int frames) {
    std::fill(out, out + 2 * frames, 0.0f);
    for (auto& vp : m_voices) {
        Voice& v = *vp;
        for (int i = 0; i < frames && !v.finished; ++i) {
            if (v.gain < v.target) v.gain = std::min(v.gain + m_rampPerFrame, v.target);
            else if (v.gain > v.target) v.gain = std::max(v.gain - m_rampPerFrame, v.target);
            // A stopped voice is dropped only when its ramp has reached 0, which is what keeps the
            // stop from clicking.
            if (v.stopping && v.gain <= 0) {
                v.finished = true;
                break;
            }
            const float t = static_cast<float>(v.frac);
            out[2 * i] += (v.a[0] + (v.b[0] - v.a[0]) * t) * v.gain;
            out[2 * i + 1] += (v.a[1] + (v.b[1] - v.a[1]) * t) * v.gain;
            v.frac += v.step;
            // With frac 0.5 and step 2.5 the sum is 3.0, so three clip frames are pulled and frac
            // returns to 0.
            while (v.frac >= 1.0) {
                v.frac -= 1.0;
                if (v.drained) {
                    v.finished = true;
                    break;
                }
                v.a[0] = v.b[0];
                v.a[1] = v.b[1];
                v.drained = !v.Next(v.b);
            }
        }
    }
    std::erase_if(m_voices, [](const std::unique_ptr<Voice>& v) { return v->finished; });
    // Clamped after summing, as several voices together can exceed full scale.
    for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace rt
