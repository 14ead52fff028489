/*
 * Renders short synthetic clips through the mixer and checks the samples that come out. Voices are
 * started under an id with a clip, a start time in seconds, a loop flag and a gain, and that id
 * later serves to change the gain, release or stop them. Output is interleaved stereo, so frame i
 * has its left sample at 2 * i and its right one at 2 * i + 1.
 */
#include "runtime/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "runtime/audio/audio_clip.h"

namespace {

// Each frame has its own value, so an output sample reveals which frame it came from: 100, 200,
// 300 and so on, negated on the right. Above 327 frames the values would no longer fit 16 bits.
std::shared_ptr<const rt::AudioClip> Ramp(int frames, int rate, int channels = 1) {
    std::vector<int16_t> s(static_cast<size_t>(frames * channels));
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            s[static_cast<size_t>(i * channels + c)] = static_cast<int16_t>((c ? -100 : 100) * (i + 1));
    return rt::AudioClip::FromSamples("ramp", rate, channels, std::move(s));
}

std::vector<float> Render(rt::AudioMixer& mixer, int frames) {
    std::vector<float> out(static_cast<size_t>(2 * frames));
    mixer.Render(out.data(), frames);
    return out;
}

// The ramp's first sample as a float, with 16-bit full scale at 32768.
constexpr float UNIT = 100.0f / 32768.0f;

TEST(AudioMixer, MonoReachesBothSidesAtItsGainAndEnds) {
    rt::AudioMixer mixer(22050);
    mixer.Start(1, {Ramp(4, 22050), 0, false, 0.5f});
    const auto out = Render(mixer, 6);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(out[2 * i], 0.5f * UNIT * (i + 1), 1e-6f);
        EXPECT_EQ(out[2 * i], out[2 * i + 1]);
    }
    // Index 8 is the left side of frame 4, the first one after the four-frame clip.
    EXPECT_EQ(out[8], 0.0f);
    EXPECT_EQ(mixer.VoiceCount(), 0u);
}

TEST(AudioMixer, StereoKeepsItsSidesAndLowRatesAreInterpolated) {
    rt::AudioMixer mixer(44100);
    mixer.Start(1, {Ramp(4, 22050, 2), 0, false, 1.0f});
    const auto out = Render(mixer, 10);
    // Twice as many output frames; every other one lies halfway between two clip frames.
    for (int i = 0; i < 6; ++i) {
        // Each output frame advances half a clip frame, so frame 1 expects 1.5 units, midway
        // between 1 and 2.
        EXPECT_NEAR(out[2 * i], UNIT * (1 + i * 0.5f), 1e-6f) << i;
        EXPECT_NEAR(out[2 * i + 1], -UNIT * (1 + i * 0.5f), 1e-6f) << i;
    }
    EXPECT_EQ(mixer.VoiceCount(), 0u);
}

TEST(AudioMixer, LoopsRepeatExactlyUntilReleased) {
    rt::AudioMixer mixer(22050);
    mixer.Start(7, {Ramp(50, 22050), 0, true, 1.0f});
    const auto out = Render(mixer, 400);
    // The loop is 50 frames long, so frames 50 apart must match exactly, including across the
    // seam.
    for (int i = 0; i + 50 < 400; ++i) ASSERT_EQ(out[2 * i], out[2 * (i + 50)]) << i;
    mixer.Release(7);  // the pass under way plays to its end
    Render(mixer, 60);
    EXPECT_EQ(mixer.VoiceCount(), 0u);
}

TEST(AudioMixer, StopAndGainChangesRampInsteadOfJumping) {
    const int rate = 44100;
    // A constant 0.5 (16384 / 32768), so any slope in the output comes from the gain alone.
    std::vector<int16_t> loud(static_cast<size_t>(rate), 16384);
    rt::AudioMixer mixer(rate);
    mixer.Start(1, {rt::AudioClip::FromSamples("dc", rate, 1, loud), 0, false, 1.0f});
    auto out = Render(mixer, 64);
    EXPECT_NEAR(out[126], 0.5f, 1e-6f);
    mixer.SetGain(1, 0.0f);
    out = Render(mixer, 512);
    // A full fade takes 5 ms, or 220.5 frames at this rate, so one frame may change by about
    // 0.0023.
    const float maxStep = 0.5f / (0.005f * rate) + 1e-6f;
    float previous = 0.5f;
    for (int i = 0; i < 512; ++i) {
        EXPECT_LE(std::fabs(out[2 * i] - previous), maxStep) << i;
        previous = out[2 * i];
    }
    EXPECT_EQ(previous, 0.0f);  // 5 ms in, the fade is done
    mixer.SetGain(1, 1.0f);
    Render(mixer, 512);
    mixer.Stop(1);
    out = Render(mixer, 512);
    // The first frame after the stop is still almost at full level: stopping fades and does not
    // cut.
    EXPECT_GT(out[0], 0.49f);
    EXPECT_EQ(out[2 * 511], 0.0f);
    EXPECT_EQ(mixer.VoiceCount(), 0u);
}

TEST(AudioMixer, EnteringPartWayFadesInAndSumsAreClamped) {
    const int rate = 22050;
    std::vector<int16_t> loud(static_cast<size_t>(rate), 30000);
    const auto clip = rt::AudioClip::FromSamples("loud", rate, 1, loud);
    rt::AudioMixer mixer(rate);
    // This voice starts half a second into its clip and has to fade in. The second gives 30000 /
    // 32768, about 0.92, from its first frame. Once both are at full gain the sum, about 1.83, is
    // clamped to 1.
    mixer.Start(1, {clip, 0.5, false, 1.0f});
    mixer.Start(2, {clip, 0, false, 1.0f});
    const auto out = Render(mixer, 400);
    EXPECT_LT(out[0], 0.95f);  // only the voice from the start is heard at once
    EXPECT_EQ(out[2 * 399], 1.0f);
}

}  // namespace
