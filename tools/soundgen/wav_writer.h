#pragma once
#include <filesystem>
#include <vector>

namespace soundgen {

// Writes 16-bit PCM WAV, mono or interleaved stereo, with triangular dither.
bool WriteWav(const std::filesystem::path& path, const std::vector<double>& interleaved, int channels, int rate);

}  // namespace soundgen
