/*
 * Writes a complete WAV in one forward pass: the header sizes come from the sample count, so
 * nothing is patched afterwards, and each sample then becomes one 16-bit little-endian word.
 */
#include "wav_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

#include "dsp.h"

namespace soundgen {
namespace {
void Put(std::ofstream& f, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) f.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}
}  // namespace

bool WriteWav(const std::filesystem::path& path, const std::vector<double>& samples, int channels, int rate) {
    std::ofstream f(path, std::ios::binary);
    if (!f) return false;
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    f.write("RIFF", 4);
    Put(f, 36 + dataBytes, 4);
    f.write("WAVEfmt ", 8);
    Put(f, 16, 4);
    Put(f, 1, 2);
    Put(f, static_cast<uint32_t>(channels), 2);
    Put(f, static_cast<uint32_t>(rate), 4);
    Put(f, static_cast<uint32_t>(rate * channels * 2), 4);
    Put(f, static_cast<uint32_t>(channels * 2), 2);
    Put(f, 16, 2);
    f.write("data", 4);
    Put(f, dataBytes, 4);
    // The fixed seed makes the same samples give the same bytes on every run.
    Random dither(7);
    for (double x : samples) {
        // Dither only where there is sound, so faded ends stay exactly silent.
        const double d = std::fabs(x) > 1e-4 ? (dither.Uniform() - dither.Uniform()) : 0.0;
        // Clamping follows rounding and dither, so full scale cannot wrap: 1.0 with d = 0.6 rounds
        // to 32768 and is held at 32767.
        const double v = std::clamp(std::round(x * 32767.0 + d), -32768.0, 32767.0);
        Put(f, static_cast<uint32_t>(static_cast<int16_t>(v)) & 0xFFFF, 2);
    }
    return static_cast<bool>(f);
}

}  // namespace soundgen
