#pragma once
#include <filesystem>
#include <vector>

namespace soundgen {

// Encodes stereo to Ogg Vorbis at a variable bit rate (quality -0.1 .. 1).
bool WriteOgg(const std::filesystem::path& path, const std::vector<double>& left, const std::vector<double>& right,
              int rate, float quality);

}  // namespace soundgen
