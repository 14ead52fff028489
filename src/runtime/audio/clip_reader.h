#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace rt {

class AudioClip;
class VorbisDecoder;

// Reads a clip's frames as floats from its samples or, for a streamed clip, from its own decoder,
// so any number of voices can play one clip at different positions.
class ClipReader {
public:
    // Null with an Error line when a streamed clip's decoder cannot be opened.
    static std::unique_ptr<ClipReader> Open(std::shared_ptr<const AudioClip> clip);
    ~ClipReader();
    ClipReader(const ClipReader&) = delete;
    ClipReader& operator=(const ClipReader&) = delete;

    const AudioClip& Clip() const { return *m_clip; }
    int64_t Position() const { return m_position; }
    // Reads up to frames interleaved frames; fewer at the end of the clip, 0 past it.
    int Read(float* interleaved, int frames);
    void Seek(int64_t frame);

private:
    ClipReader() = default;
    std::shared_ptr<const AudioClip> m_clip;
    std::vector<uint8_t> m_bytes;  // a streamed clip's, read from its file for this voice
    std::unique_ptr<VorbisDecoder> m_decoder;  // reads from the clip's bytes or m_bytes
    int64_t m_position = 0;
};

}  // namespace rt
