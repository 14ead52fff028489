// Cost of mixing one device buffer, and the memory the whole sound set takes while playing.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/audio/audio_clip.h"
#include "runtime/audio/audio_mixer.h"

namespace {

// Built from the running binary's own path, so the folder is found whatever directory the bench is
// started from. canonical() throws if the path can't be resolved.
std::filesystem::path Sounds() {
    // The bench runs from the build folder, beside the generated resources.
    return std::filesystem::canonical("/proc/self/exe").parent_path() / "generated/Resources/Sounds";
}

// Takes the first word of each status line as the key and drops the rest of the line, up to 4096
// characters, until the resident-size line turns up. The kernel gives that number in kB. Returns 0
// if the file can't be opened or has no such line.
long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == "VmRSS:") {
            status >> value;
            return value;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

// 50 effects at once over streamed music: the worst a busy board asks of the mixer.
void BM_MixFiftyEffectsOverMusic(benchmark::State& state) {
    const auto drop = rt::AudioClip::LoadFile(Sounds() / "drop.wav");
    const auto music = rt::AudioClip::LoadFile(Sounds() / "music_play.ogg", rt::AudioLoadType::Streaming);
    if (!drop || !music) {
        state.SkipWithError("sound set not generated");
        return;
    }
    rt::AudioMixer mixer(44100);
    // Two floats for each of the 1024 frames that Render is asked for, about 23 ms of sound at
    // 44100 Hz.
    std::vector<float> out(2 * 1024);
    mixer.Start(1, {music, 0, true, 0.8f});
    rt::VoiceId next = 2;
    // The top-up to 51 voices, the music plus 50 drops, is part of the timed work. Ids only count
    // up from 2, so a new drop never takes the id of an earlier one.
    for (auto _ : state) {
        while (mixer.VoiceCount() < 51) mixer.Start(next++, {drop, 0, false, 0.5f});
        mixer.Render(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["voices"] = static_cast<double>(mixer.VoiceCount());
}
BENCHMARK(BM_MixFiftyEffectsOverMusic)->Unit(benchmark::kMicrosecond);

void BM_SoundSetMemory(benchmark::State& state) {
    for (auto _ : state) {
        // Read before anything is loaded, so the growth covers the clips, the mixer and the output
        // buffer.
        const long before = ResidentKb();
        std::vector<std::shared_ptr<const rt::AudioClip>> clips;
        size_t bytes = 0;
        for (const auto& entry : std::filesystem::directory_iterator(Sounds())) {
            const bool music = entry.path().extension() == ".ogg";
            auto clip = rt::AudioClip::LoadFile(entry.path(), music ? rt::AudioLoadType::Streaming
                                                                   : rt::AudioLoadType::DecompressOnLoad);
            if (clip) bytes += clip->MemoryBytes();
            clips.push_back(std::move(clip));
        }
        // One music voice streaming, as in the game.
        rt::AudioMixer mixer(44100);
        mixer.Start(1, {rt::AudioClip::LoadFile(Sounds() / "music_lobby.ogg", rt::AudioLoadType::Streaming), 0, true, 1});
        std::vector<float> out(2 * 1024);
        // 100 buffers of 1024 frames are about 2.3 s of sound, so the streaming voice has really
        // been decoding when memory is read.
        for (int i = 0; i < 100; ++i) mixer.Render(out.data(), 1024);
        state.counters["clip_kb"] = static_cast<double>(bytes) / 1024.0;
        // Must be read inside the loop body, while the clips and the mixer are still alive.
        state.counters["resident_growth_kb"] = static_cast<double>(ResidentKb() - before);
    }
}
// One pass only: a second would start with pages the first had already made resident, and its
// growth would come out too small.
BENCHMARK(BM_SoundSetMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
