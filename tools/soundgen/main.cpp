// Writes the game's sound set: interface sounds as mono WAV, music loops as Ogg Vorbis.
//   soundgen --out DIR
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "effects.h"
#include "instruments.h"
#include "music.h"
#include "ogg_writer.h"
#include "wav_writer.h"

namespace {

// Interface sounds sit 12 dB under the music's peaks, so they read as touches, not events.
constexpr double MUSIC_PEAK_DB = -3.0;
constexpr double EFFECT_PEAK_DB = MUSIC_PEAK_DB - 12.0;
constexpr float MUSIC_QUALITY = 0.2f;  // about 64 kbit/s: soft pads and plucks lose nothing audible

// The floor makes silence print as -180 dB instead of minus infinity.
double Db(double x) { return 20.0 * std::log10(std::max(x, 1e-9)); }
double FromDb(double db) { return std::pow(10.0, db / 20.0); }

}  // namespace

// Returns 2 for a missing output directory argument and 1 when the directory or a sound could not
// be written. A failed sound does not stop the others from being tried.
int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    using namespace soundgen;
    fs::path out;
    // A trailing --out with no value leaves out empty and leads to the usage message. If the
    // option is repeated, the last one wins.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) out = argv[++i];
    if (out.empty()) {
        std::fprintf(stderr, "usage: soundgen --out DIR\n");
        return 2;
    }
    std::error_code ec;
    fs::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "soundgen: cannot create %s: %s\n", out.string().c_str(), ec.message().c_str());
        return 1;
    }

    bool ok = true;
    for (Effect& e : MakeEffects()) {
        const double seconds = static_cast<double>(e.samples.size()) / RATE;
        // Fading comes before scaling because it can lower the peak that the gain is computed
        // from. The fade-out is 15% of the length within limits: 9 ms for a 0.06 s sound, 0.24 s
        // for a 1.6 s one.
        FadeEnds(e.samples, RATE, 0.005, std::clamp(seconds * 0.15, 0.005, 0.25));
        Scale(e.samples, FromDb(EFFECT_PEAK_DB) / Peak(e.samples));
        const fs::path file = out / (e.name + ".wav");
        if (!WriteWav(file, e.samples, 1, RATE)) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", file.string().c_str());
            ok = false;
        }
        std::printf("%-14s %5.2f s  peak %6.1f dBFS  rms %6.1f dBFS\n", e.name.c_str(), seconds, Db(Peak(e.samples)),
                    Db(Rms(e.samples)));
    }
    // The loops are independent and take most of the time: render and encode them side by side.
    std::vector<std::future<std::string>> jobs;
    // Each job copies i, which changes as the loop runs, but refers to out, which is declared
    // earlier and so outlives the futures.
    for (size_t i = 0; i < MusicCount(); ++i)
        jobs.push_back(std::async(std::launch::async, [&out, i] {
            Track t = MakeMusic(i);
            // One gain from the louder side serves both channels, so the stereo balance is kept.
            const double gain = FromDb(MUSIC_PEAK_DB) / std::max(Peak(t.left), Peak(t.right));
            Scale(t.left, gain);
            Scale(t.right, gain);
            const fs::path file = out / (t.name + ".ogg");
            if (!WriteOgg(file, t.left, t.right, RATE, MUSIC_QUALITY)) return "cannot write " + file.string();
            std::error_code size;
            char line[160];
            // The two channels' RMS values are combined as mean power: squared, averaged, then
            // rooted.
            std::snprintf(line, sizeof line, "%-14s %5.2f s  peak %6.1f dBFS  rms %6.1f dBFS  %ju bytes", t.name.c_str(),
                          static_cast<double>(t.left.size()) / RATE, Db(std::max(Peak(t.left), Peak(t.right))),
                          Db(std::sqrt(0.5 * (Rms(t.left) * Rms(t.left) + Rms(t.right) * Rms(t.right)))),
                          static_cast<uintmax_t>(fs::file_size(file, size)));
            return std::string(line);
        }));
    // Results are collected in index order, so the report reads the same whichever job finishes
    // first.
    for (auto& job : jobs) {
        const std::string line = job.get();
        // The prefix is the only failure signal from a job. Successful lines start with the track
        // name, so no track name may begin with "cannot".
        if (line.starts_with("cannot")) {
            std::fprintf(stderr, "soundgen: %s\n", line.c_str());
            ok = false;
        } else {
            std::printf("%s\n", line.c_str());
        }
    }
    return ok ? 0 : 1;
}
