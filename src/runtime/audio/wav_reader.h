#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace rt {

enum class WavSampleFormat { Pcm, Float };

// Where the samples of a WAV file are and how they are stored.
struct WavInfo {
    WavSampleFormat format = WavSampleFormat::Pcm;
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    int64_t frames = 0;
    size_t dataOffset = 0;
    size_t dataSize = 0;  // whole frames only
};

// Reads RIFF/WAVE files: PCM 8/16/24/32-bit, IEEE float 32/64-bit, plain or extensible headers.
// Everything is bounds-checked, since clips come from outside.
class WavReader {
public:
    static constexpr int MAX_CHANNELS = 8;

    // Nullopt with the reason in error when the bytes are not a usable WAV file.
    static std::optional<WavInfo> Parse(std::span<const uint8_t> bytes, std::string& error);
    // The samples as interleaved 16-bit PCM. The info must come from Parse on the same bytes.
    static std::vector<int16_t> DecodePcm16(std::span<const uint8_t> bytes, const WavInfo& info);
    // One sample of the data as a float in [-1, 1]; index counts samples, not frames.
    static float SampleAt(std::span<const uint8_t> bytes, const WavInfo& info, size_t index);
};

}  // namespace rt
