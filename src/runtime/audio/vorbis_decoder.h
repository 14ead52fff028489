#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace rt {

// Decodes an Ogg Vorbis stream held in memory. The bytes must outlive the decoder.
class VorbisDecoder {
public:
    // Null with the reason in error when the bytes are not a playable Vorbis stream.
    static std::unique_ptr<VorbisDecoder> Open(std::span<const uint8_t> bytes, std::string& error);
    ~VorbisDecoder();
    VorbisDecoder(const VorbisDecoder&) = delete;
    VorbisDecoder& operator=(const VorbisDecoder&) = delete;

    int Channels() const { return m_channels; }
    int SampleRate() const { return m_sampleRate; }
    int64_t Frames() const { return m_frames; }

    // Reads up to frames interleaved frames; fewer at the end of the stream, 0 after it (or on a
    // corrupt page, which ends the stream early rather than failing playback).
    int Read(float* interleaved, int frames);
    bool Seek(int64_t frame);

private:
    struct State;
    VorbisDecoder() = default;
    std::unique_ptr<State> m_state;
    int m_channels = 0;
    int m_sampleRate = 0;
    int64_t m_frames = 0;
};

}  // namespace rt
