/*
 * Turns files, byte buffers or raw samples into immutable shared clips. LoadFile and LoadBytes
 * both end in Load, which judges the format by the leading bytes, not by the file extension. WAV
 * becomes 16-bit samples at once; Ogg is either decoded in full or left compressed for streaming.
 * A streamed clip keeps its path, for ReadStream to read again, or else the bytes themselves.
 * Failures log an error and give null.
 */
#include "runtime/audio/audio_clip.h"

#include <cmath>
#include <cstring>
#include <fstream>

#include "runtime/audio/vorbis_decoder.h"
#include "runtime/audio/wav_reader.h"
#include "runtime/core/debug_log.h"

namespace rt {
namespace {

void Fail(const std::string& name, const std::string& reason) {
    DebugLog::Error("AudioClip: cannot load '" + name + "': " + reason + ".");
}

// Null when the whole file is in bytes, else why not.
const char* ReadWhole(const std::filesystem::path& path, std::vector<uint8_t>& bytes) {
    // The error_code form reports a failed lookup as false instead of throwing. A directory is
    // refused here too.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return "file not found";
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return "file not found";
    // The stream was opened at its end, so this position is the file's size.
    const std::streamoff size = in.tellg();
    if (size < 0) return "read error";
    bytes.resize(size_t(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size))) return "read error";
    return nullptr;
}

bool StartsWith(const std::vector<uint8_t>& bytes, const char* tag, size_t at = 0) {
    const size_t n = std::strlen(tag);
    // The size test comes first, so a buffer shorter than the tag is never read past its end.
    return bytes.size() >= at + n && std::memcmp(bytes.data() + at, tag, n) == 0;
}

}  // namespace

std::shared_ptr<const AudioClip> AudioClip::LoadFile(const std::filesystem::path& path, AudioLoadType loadType) {
    std::vector<uint8_t> bytes;
    if (const char* error = ReadWhole(path, bytes)) {
        Fail(path.string(), error);
        return nullptr;
    }
    // The clip is named by the file's stem, "drop" for Sounds/drop.wav. Passing the path lets a
    // streamed clip read the file again instead of keeping its bytes.
    return Load(path.stem().string(), std::move(bytes), loadType, &path);
}

std::shared_ptr<const AudioClip> AudioClip::LoadBytes(std::string name, std::vector<uint8_t> bytes,
                                                      AudioLoadType loadType) {
    return Load(std::move(name), std::move(bytes), loadType, nullptr);
}

std::vector<uint8_t> AudioClip::ReadStream() const {
    std::vector<uint8_t> bytes;
    if (m_file.empty()) return bytes;
    if (const char* error = ReadWhole(m_file, bytes)) {
        DebugLog::Error("AudioClip: cannot stream '" + m_name + "' from " + m_file.string() + ": " + error + ".");
        // ReadWhole may have sized the buffer before it failed; clearing it makes empty the one
        // sign of failure for the caller.
        bytes.clear();
    }
    return bytes;
}

std::shared_ptr<const AudioClip> AudioClip::Load(std::string name, std::vector<uint8_t> bytes, AudioLoadType loadType,
                                                 const std::filesystem::path* file) {
    // The constructor is private, so make_shared cannot reach it.
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->m_name = std::move(name);
    clip->m_loadType = loadType;
    std::string error;
    // The four bytes between the two tags hold a size, which is why the second tag is looked for
    // at byte 8.
    if (StartsWith(bytes, "RIFF") && StartsWith(bytes, "WAVE", 8)) {
        const auto info = WavReader::Parse(bytes, error);
        if (!info) {
            Fail(clip->m_name, error);
            return nullptr;
        }
        clip->m_format = AudioFormat::Wav;
        clip->m_sampleRate = info->sampleRate;
        clip->m_channels = info->channels;
        clip->m_frames = info->frames;
        clip->m_pcm = WavReader::DecodePcm16(bytes, *info);
        return clip;
    }
    if (StartsWith(bytes, "OggS")) {
        // Opened even for streaming: this refuses an unusable file at load time and supplies the
        // rate, channels and length that the clip reports.
        auto decoder = VorbisDecoder::Open(bytes, error);
        if (!decoder) {
            Fail(clip->m_name, error);
            return nullptr;
        }
        clip->m_format = AudioFormat::Ogg;
        clip->m_sampleRate = decoder->SampleRate();
        clip->m_channels = decoder->Channels();
        clip->m_frames = decoder->Frames();
        if (loadType == AudioLoadType::Streaming) {
            decoder.reset();  // it points into bytes, which move into the clip or are read again
            if (file)
                clip->m_file = *file;
            else
                clip->m_encoded = std::move(bytes);
            return clip;
        }
        // Frames times channels: two seconds of stereo at 44100 Hz are 88200 frames and 176400
        // samples.
        const size_t count = static_cast<size_t>(clip->m_frames) * static_cast<size_t>(clip->m_channels);
        clip->m_pcm.resize(count);
        std::vector<float> block(static_cast<size_t>(4096 * clip->m_channels));
        size_t at = 0;
        while (at < count) {
            // Read counts in frames, so a full stereo block of 4096 frames fills 8192 floats.
            const int got = decoder->Read(block.data(), 4096);
            if (got <= 0) break;
            // Capped at the room left, so a stream longer than its stated length cannot write past
            // m_pcm.
            const size_t n = std::min(count - at, static_cast<size_t>(got * clip->m_channels));
            for (size_t i = 0; i < n; ++i)
                clip->m_pcm[at + i] = static_cast<int16_t>(std::lround(block[i] * 32767.0f));
            at += n;
        }
        if (at < count) {
            // The stream ended before its stated length: keep what decoded.
            DebugLog::Warning("AudioClip: '" + clip->m_name + "' is shorter than its header says.");
            // Frames and samples are cut together so that length and data agree: 9000 stereo
            // samples leave 4500 frames.
            clip->m_frames = static_cast<int64_t>(at) / clip->m_channels;
            clip->m_pcm.resize(at - at % static_cast<size_t>(clip->m_channels));
            if (clip->m_frames == 0) {
                Fail(clip->m_name, "no samples decode");
                return nullptr;
            }
        }
        return clip;
    }
    Fail(clip->m_name, bytes.empty() ? "the file is empty" : "neither WAV nor Ogg Vorbis");
    return nullptr;
}

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name, int sampleRate, int channels,
                                                        std::vector<int16_t> samples) {
    // The channel count is checked before it divides, so zero never reaches the remainder. Only
    // whole frames pass: five samples in stereo are refused.
    if (sampleRate < 1000 || channels < 1 || channels > WavReader::MAX_CHANNELS || samples.empty() ||
        samples.size() % static_cast<size_t>(channels) != 0) {
        Fail(name, "unusable sample layout");
        return nullptr;
    }
    // Format and load type keep their defaults, Samples and DecompressOnLoad, so the clip does not
    // count as streamed.
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->m_name = std::move(name);
    clip->m_sampleRate = sampleRate;
    clip->m_channels = channels;
    clip->m_frames = static_cast<int64_t>(samples.size()) / channels;
    clip->m_pcm = std::move(samples);
    return clip;
}

}  // namespace rt
