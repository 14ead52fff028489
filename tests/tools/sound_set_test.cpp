// Listens to the generated sound set by analysis: every file loads, has its documented length and
// level, and neither starts, ends nor loops with a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "runtime/audio/audio_clip.h"
#include "runtime/audio/audio_mixer.h"
#include "runtime/audio/clip_reader.h"
#include "support/log_capture.h"

namespace {

// These are build output, so the sounds must have been generated under the binary directory before
// the tests run.
const std::filesystem::path SOUNDS = std::filesystem::path(COMBYX_BINARY_DIR) / "generated/Resources/Sounds";

// The documented lengths (tools/soundgen/README.md).
struct Expected {
    const char* name;
    double minSeconds, maxSeconds;
};
const Expected EFFECTS[] = {
    {"click", 0.03, 0.1},     {"drop", 0.1, 0.3},      {"pick", 0.06, 0.2},       {"cancel", 0.1, 0.3},        {"clear", 0.4, 0.8},
    {"result", 1.0, 2.0},     {"hint", 0.3, 0.8},      {"prepare", 0.3, 0.8},       {"clap", 1.0, 2.0},
    {"restore", 0.2, 0.6},    {"dialog_open", 0.15, 0.5}, {"dialog_close", 0.15, 0.5}, {"reward", 0.4, 0.8},
};
const char* const MUSIC[] = {"music_lobby", "music_play", "music_tutorial", "music_intro"};

// Full scale (1.0) is 0 dB and 0.5 is about -6 dB. The floor of 1e-9 turns silence into -180 dB
// instead of minus infinity.
double Db(double x) { return 20 * std::log10(std::max(x, 1e-9)); }

// Keeps the order of the PCM data, so a stereo clip stays interleaved: channel c of frame f is at
// 2 * f + c. Dividing by 32768 maps the lowest 16-bit value to exactly -1.
std::vector<float> Samples(const rt::AudioClip& clip) {
    std::vector<float> s;
    for (int16_t v : clip.Pcm()) s.push_back(v / 32768.0f);
    return s;
}

double Peak(const std::vector<float>& s) {
    double p = 0;
    for (float x : s) p = std::max(p, static_cast<double>(std::fabs(x)));
    return p;
}

// Needs at least one sample, since an empty vector would give 0/0, which is NaN.
double Rms(const std::vector<float>& s) {
    double sum = 0;
    for (float x : s) sum += static_cast<double>(x) * x;
    return std::sqrt(sum / static_cast<double>(s.size()));
}

// Takes the loudest sample over the whole music set. A track that does not load is skipped here;
// if none loads the result is 0, or -180 dB, and the level comparison that uses it fails.
double MusicPeak() {
    double peak = 0;
    for (const char* name : MUSIC)
        if (auto clip = rt::AudioClip::LoadFile(SOUNDS / (std::string(name) + ".ogg"))) peak = std::max(peak, Peak(Samples(*clip)));
    return peak;
}

TEST(SoundSet, InterfaceSoundsAreShortSoftAndClickFree) {
    const double musicPeakDb = Db(MusicPeak());
    for (const auto& e : EFFECTS) {
        SCOPED_TRACE(e.name);
        const auto clip = rt::AudioClip::LoadFile(SOUNDS / (std::string(e.name) + ".wav"));
        // A failed ASSERT leaves the whole test, so the effects after a missing one are not
        // checked; the lines below dereference the clip.
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->Format(), rt::AudioFormat::Wav);
        EXPECT_EQ(clip->Channels(), 1);
        EXPECT_TRUE(clip->Frequency() == 22050 || clip->Frequency() == 44100);
        EXPECT_GE(clip->LengthSeconds(), e.minSeconds);
        EXPECT_LE(clip->LengthSeconds(), e.maxSeconds);
        const auto s = Samples(*clip);
        const double peak = Peak(s);
        // Ties the effects to the music rather than to a fixed level: 12 dB down is about a
        // quarter of the amplitude. With music peaking at -3 dB, an effect may peak between -16.5
        // and -13.5 dB.
        EXPECT_NEAR(musicPeakDb - Db(peak), 12.0, 1.5);
        EXPECT_GT(Db(Rms(s)), -40.0);  // audible, not a whisper of a tail
        EXPECT_LT(Db(Rms(s)), -18.0);
        // Ends: silent at the first and last sample, and still quiet a millisecond in.
        EXPECT_LE(std::fabs(s.front()), 2 / 32768.0f);
        EXPECT_LE(std::fabs(s.back()), 2 / 32768.0f);
        // One millisecond in samples, rounded down: 22 at 22050 Hz and 44 at 44100 Hz. The clip is
        // mono, so samples and frames are the same here.
        const size_t ms = static_cast<size_t>(clip->Frequency() / 1000);
        // A fifth of the peak is about 14 dB below it, so the sound has to fade in rather than
        // start at full level.
        EXPECT_LE(Peak({s.begin(), s.begin() + ms}), 0.2 * peak);
        EXPECT_LE(Peak({s.end() - ms, s.end()}), 0.2 * peak);
    }
}

TEST(SoundSet, MusicLoopsAreCalmSeamlessAndStreamed) {
    for (const char* name : MUSIC) {
        SCOPED_TRACE(name);
        const auto path = SOUNDS / (std::string(name) + ".ogg");
        const auto clip = rt::AudioClip::LoadFile(path);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->Format(), rt::AudioFormat::Ogg);
        EXPECT_EQ(clip->Channels(), 2);
        EXPECT_GE(clip->Length(), 30.0f);
        EXPECT_LE(clip->Length(), 60.0f);
        const auto s = Samples(*clip);
        EXPECT_NEAR(Db(Peak(s)), -3.0, 1.0);
        EXPECT_GT(Db(Rms(s)), -24.0);
        EXPECT_LT(Db(Rms(s)), -12.0);

        // Seamless: the jump from the last frame to the first is no bigger than the music's own steps.
        double largestStep = 0;
        // Starts at 2 because the samples are interleaved: s[i] and s[i - 2] are neighbours in the
        // same channel, while s[i - 1] belongs to the other one.
        for (size_t i = 2; i < s.size(); ++i)
            largestStep = std::max(largestStep, static_cast<double>(std::fabs(s[i] - s[i - 2])));
        for (int c = 0; c < 2; ++c) {
            // Compares the last frame with the first, channel by channel. The limit is half of the
            // largest step found anywhere in the track, in either channel.
            const double jump = std::fabs(s[s.size() - 2 + c] - s[c]);
            EXPECT_LE(jump, 0.5 * largestStep) << "wrap " << jump << ", largest step " << largestStep;
        }

        // Streamed from its file, the clip holds none of it (each voice reads it) and decodes to
        // the same frames.
        const auto streamed = rt::AudioClip::LoadFile(path, rt::AudioLoadType::Streaming);
        ASSERT_TRUE(streamed);
        EXPECT_EQ(streamed->Samples(), clip->Samples());
        EXPECT_EQ(streamed->MemoryBytes(), 0u);
        EXPECT_LT(streamed->MemoryBytes() * 10, clip->MemoryBytes());
        auto reader = rt::ClipReader::Open(streamed);
        ASSERT_TRUE(reader);
        // Starting from the middle checks seeking as well as decoding. Seek and Read count frames,
        // so 256 frames fill 512 floats.
        reader->Seek(clip->Samples() / 2);
        std::vector<float> block(2 * 256);
        ASSERT_EQ(reader->Read(block.data(), 256), 256);
        // Halve first, then double, to land on a left sample: 101 frames give frame 50 and index
        // 100, while 101 * 2 / 2 would give 101, a right sample.
        const size_t at = static_cast<size_t>(clip->Samples() / 2) * 2;
        // Allows two 16-bit steps, since the reference samples have been through 16-bit PCM.
        for (size_t i = 0; i < block.size(); ++i) ASSERT_NEAR(block[i], s[at + i], 2.0f / 32768) << i;
    }
}

TEST(SoundSet, StreamedMusicWrapsInTheMixerWithoutAJump) {
    for (const char* name : MUSIC) {
        SCOPED_TRACE(name);
        const auto clip = rt::AudioClip::LoadFile(SOUNDS / (std::string(name) + ".ogg"), rt::AudioLoadType::Streaming);
        ASSERT_TRUE(clip);
        // Runs at the clip's own rate, so that the wrap can be located by counting output frames.
        rt::AudioMixer mixer(clip->Frequency());
        // Starting 0.05 s before the end puts the wrap early in the rendered block, with music on
        // both sides to compare it with.
        mixer.Start(1, {clip, clip->LengthSeconds() - 0.05, true, 1.0f});
        std::vector<float> out(2 * static_cast<size_t>(clip->Frequency() / 5));  // 0.2 s around the wrap
        mixer.Render(out.data(), static_cast<int>(out.size() / 2));
        const size_t wrap = static_cast<size_t>(0.05 * clip->Frequency());
        double largest = 0, atWrap = 0;
        // At 44100 Hz, 400 frames are about 9 ms, well before the wrap at frame 2205.
        for (size_t f = 400; f + 1 < out.size() / 2; ++f) {  // after the 5 ms entry ramp
            for (size_t c = 0; c < 2; ++c) {
                const double step = std::fabs(out[2 * (f + 1) + c] - out[2 * f + c]);
                // The reference picks which maximum to raise. With wrap at 2205, the steps from
                // frames 2204 and 2205 count as the wrap, which leaves room for rounding by a
                // frame; every other step is the yardstick.
                double& slot = f + 1 >= wrap && f <= wrap ? atWrap : largest;
                slot = std::max(slot, step);
            }
        }
        EXPECT_LE(atWrap, largest);
        EXPECT_EQ(mixer.VoiceCount(), 1u);  // still looping
    }
}

}  // namespace

namespace {

// A download cut short: the clip keeps what is complete, or logs why there is none; never a crash.
TEST(SoundSet, CutMusicLoadsWhatIsThere) {
    const auto path = SOUNDS / "music_intro.ogg";
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    const std::vector<uint8_t> whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto full = rt::AudioClip::LoadFile(path);
    ASSERT_TRUE(full);
    // Half a file should exercise a partial clip, while one percent may leave too little to open;
    // both outcomes are accepted below.
    for (const double keep : {0.5, 0.01}) {
        SCOPED_TRACE(keep);
        testing_support::LogCapture log;
        std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<long>(whole.size() * keep));
        for (const auto type : {rt::AudioLoadType::DecompressOnLoad, rt::AudioLoadType::Streaming}) {
            const auto clip = rt::AudioClip::LoadBytes("cut", cut, type);
            if (!clip) {
                // Having no clip is fine only if the log names the clip and says it cannot be
                // loaded.
                EXPECT_TRUE(log.Contains("cannot load 'cut'"));
                continue;
            }
            EXPECT_LT(clip->Samples(), full->Samples());
            EXPECT_GT(clip->Samples(), 0);
            if (type == rt::AudioLoadType::Streaming) {
                auto reader = rt::ClipReader::Open(clip);
                ASSERT_TRUE(reader);
                std::vector<float> block(2 * 4096);
                int64_t total = 0;
                while (const int got = reader->Read(block.data(), 4096)) total += got;
                // Reading runs until Read returns 0. The reader may deliver fewer frames than the
                // clip reports, but not more.
                EXPECT_LE(total, clip->Samples());
            }
        }
    }
}

}  // namespace
