/*
 * Finds the sample data in a WAV byte buffer and turns it into floats or 16-bit integers. Parse
 * walks the chunks, rejects layouts the decoder can't handle and fills a WavInfo. DecodePcm16 and
 * SampleAt then index the buffer from that info alone, without checking it again, so they need the
 * same bytes that were parsed. No state is kept between calls.
 */
#include "runtime/audio/wav_reader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace rt {
namespace {

constexpr uint16_t FORMAT_PCM = 1;
constexpr uint16_t FORMAT_FLOAT = 3;
// With this tag the real encoding sits in the sub-format field, which Parse reads before choosing
// a format.
constexpr uint16_t FORMAT_EXTENSIBLE = 0xFFFE;

// Assembling the value byte by byte gives little-endian order on any host and needs no alignment.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
// Reads four bytes unconditionally, so callers check the length first.
bool Tag(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

}  // namespace

std::optional<WavInfo> WavReader::Parse(std::span<const uint8_t> bytes, std::string& error) {
    if (bytes.size() < 12 || !Tag(bytes.data(), "RIFF") || !Tag(bytes.data() + 8, "WAVE")) {
        error = "not a RIFF/WAVE file";
        return std::nullopt;
    }
    // The RIFF size is often wrong in files written by streaming recorders; trust the buffer.
    const size_t end = bytes.size();
    size_t pos = 12;
    bool haveFormat = false;
    WavInfo info;
    uint16_t tag = 0;
    int blockAlign = 0;
    // A chunk needs its 8-byte header; a shorter tail is ignored.
    while (pos + 8 <= end) {
        const uint8_t* chunk = bytes.data() + pos;
        const size_t size = U32(chunk + 4);
        const size_t body = pos + 8;
        // Sizes are compared with what is left rather than added to the position, so a huge
        // declared size can't overflow the check.
        const size_t available = end - body;
        if (Tag(chunk, "fmt ")) {
            // The fields are read right here, before the general size check further down, so this
            // chunk checks its own bounds.
            if (size < 16 || size > available) {
                error = "format chunk is too short";
                return std::nullopt;
            }
            const uint8_t* f = bytes.data() + body;
            tag = U16(f);
            info.channels = U16(f + 2);
            // Capped so that a huge rate doesn't turn negative as an int; the range check below
            // then rejects it.
            info.sampleRate = static_cast<int>(std::min<uint32_t>(U32(f + 4), 0x7fffffff));
            blockAlign = U16(f + 12);
            info.bitsPerSample = U16(f + 14);
            if (tag == FORMAT_EXTENSIBLE) {
                if (size < 40) {
                    error = "extensible format chunk is too short";
                    return std::nullopt;
                }
                tag = U16(f + 24);  // first two bytes of the sub-format GUID
            }
            haveFormat = true;
        } else if (Tag(chunk, "data")) {
            if (!haveFormat) {
                error = "data chunk comes before the format chunk";
                return std::nullopt;
            }
            // At least 12 bytes of file header precede any chunk, so an offset of 0 can later
            // stand for "no data chunk".
            info.dataOffset = body;
            // A size past the end (or 0xFFFFFFFF from an unfinished recording) means "to the end".
            info.dataSize = std::min(size, available);
            break;
        }
        if (size > available) {
            error = "chunk runs past the end of the file";
            return std::nullopt;
        }
        // Chunks are padded to an even length: a 5-byte body moves the position on by 8 + 5 + 1 =
        // 14 bytes.
        pos = body + size + (size & 1);
    }
    if (!haveFormat) {
        error = "no format chunk";
        return std::nullopt;
    }
    if (info.dataOffset == 0) {
        error = "no data chunk";
        return std::nullopt;
    }
    if (tag == FORMAT_PCM) {
        info.format = WavSampleFormat::Pcm;
        if (info.bitsPerSample != 8 && info.bitsPerSample != 16 && info.bitsPerSample != 24 &&
            info.bitsPerSample != 32) {
            error = "unsupported PCM sample size " + std::to_string(info.bitsPerSample);
            return std::nullopt;
        }
    } else if (tag == FORMAT_FLOAT) {
        info.format = WavSampleFormat::Float;
        if (info.bitsPerSample != 32 && info.bitsPerSample != 64) {
            error = "unsupported float sample size " + std::to_string(info.bitsPerSample);
            return std::nullopt;
        }
    } else {
        error = "unsupported encoding " + std::to_string(tag) + " (only PCM and float)";
        return std::nullopt;
    }
    if (info.channels < 1 || info.channels > MAX_CHANNELS) {
        error = "unsupported channel count " + std::to_string(info.channels);
        return std::nullopt;
    }
    if (info.sampleRate < 1000 || info.sampleRate > 384000) {
        error = "unsupported sample rate " + std::to_string(info.sampleRate);
        return std::nullopt;
    }
    const int frameBytes = info.channels * info.bitsPerSample / 8;
    // Samples must be tightly packed. Stereo 24-bit needs 2 * 24 / 8 = 6 bytes a frame, so a file
    // that pads each sample to 4 bytes declares 8 and is refused.
    if (blockAlign != frameBytes) {
        error = "block size " + std::to_string(blockAlign) + " does not match the sample layout";
        return std::nullopt;
    }
    // The checks above leave frameBytes at 1 or more. A partial last frame is cut off: 10 bytes of
    // 4-byte frames give 2 frames and a dataSize of 8.
    info.frames = static_cast<int64_t>(info.dataSize / static_cast<size_t>(frameBytes));
    info.dataSize = static_cast<size_t>(info.frames) * static_cast<size_t>(frameBytes);
    if (info.frames == 0) {
        error = "no samples";
        return std::nullopt;
    }
    return info;
}

// The index isn't checked; it must be below frames * channels.
float WavReader::SampleAt(std::span<const uint8_t> bytes, const WavInfo& info, size_t index) {
    const size_t width = static_cast<size_t>(info.bitsPerSample / 8);
    const uint8_t* p = bytes.data() + info.dataOffset + index * width;
    if (info.format == WavSampleFormat::Float) {
        if (info.bitsPerSample == 32) {
            float f;
            uint32_t u = U32(p);
            std::memcpy(&f, &u, 4);
            // NaN and infinity become silence, as clamp would let a NaN through.
            return std::isfinite(f) ? std::clamp(f, -1.0f, 1.0f) : 0.0f;
        }
        uint64_t u = static_cast<uint64_t>(U32(p)) | (static_cast<uint64_t>(U32(p + 4)) << 32);
        double d;
        std::memcpy(&d, &u, 8);
        return std::isfinite(d) ? static_cast<float>(std::clamp(d, -1.0, 1.0)) : 0.0f;
    }
    switch (info.bitsPerSample) {
    // 8-bit samples are unsigned with silence at 128: 0 gives -1, 128 gives 0 and 255 gives about
    // 0.992.
    case 8: return (static_cast<int>(p[0]) - 128) / 128.0f;
    case 16: return static_cast<int16_t>(U16(p)) / 32768.0f;
    case 24: {
        // Shift the three bytes to the top of a 32-bit word and back to sign-extend them.
        const int32_t v = static_cast<int32_t>((static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                  (static_cast<uint32_t>(p[2]) << 16)) << 8) >> 8;
        return static_cast<float>(v) / 8388608.0f;
    }
    default: return static_cast<float>(static_cast<int32_t>(U32(p))) / 2147483648.0f;
    }
}

std::vector<int16_t> WavReader::DecodePcm16(std::span<const uint8_t> bytes, const WavInfo& info) {
    const size_t count = static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels);
    std::vector<int16_t> out(count);
    // 16-bit PCM is copied as it stands, with no trip through float.
    if (info.format == WavSampleFormat::Pcm && info.bitsPerSample == 16) {
        const uint8_t* p = bytes.data() + info.dataOffset;
        for (size_t i = 0; i < count; ++i) out[i] = static_cast<int16_t>(U16(p + 2 * i));
        return out;
    }
    for (size_t i = 0; i < count; ++i) {
        const float s = SampleAt(bytes, info, i);
        // Full scale 1.0 scales to 32768, one more than int16_t holds, so it is clamped to 32767
        // before the cast; -1.0 fits exactly as -32768.
        out[i] = static_cast<int16_t>(std::lround(std::clamp(s * 32768.0f, -32768.0f, 32767.0f)));
    }
    return out;
}

}  // namespace rt
