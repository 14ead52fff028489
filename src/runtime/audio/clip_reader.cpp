/*
 * Reads a clip from one of two sources, 16-bit samples in memory or a Vorbis decoder of its own,
 * and tracks the position in frames. Read and Seek keep that position between 0 and the clip's
 * length. A decoder failure moves it to the end, so further reads return 0 until a seek succeeds.
 */
#include "runtime/audio/clip_reader.h"

#include <algorithm>
#include <string>

#include "runtime/audio/audio_clip.h"
#include "runtime/audio/vorbis_decoder.h"
#include "runtime/core/debug_log.h"

namespace rt {

std::unique_ptr<ClipReader> ClipReader::Open(std::shared_ptr<const AudioClip> clip) {
    if (!clip) return nullptr;
    std::unique_ptr<ClipReader> reader(new ClipReader());
    if (clip->IsStreamed()) {
        std::span<const uint8_t> bytes = clip->Encoded();
        if (bytes.empty()) {
            // The decoder reads from these bytes for as long as it lives, so the reader has to own
            // them.
            reader->m_bytes = clip->ReadStream();
            if (reader->m_bytes.empty()) return nullptr;  // logged
            bytes = reader->m_bytes;
        }
        std::string error;
        reader->m_decoder = VorbisDecoder::Open(bytes, error);
        if (!reader->m_decoder) {
            DebugLog::Error("AudioClip: cannot stream '" + clip->Name() + "': " + error + ".");
            return nullptr;
        }
    }
    reader->m_clip = std::move(clip);
    return reader;
}

ClipReader::~ClipReader() = default;

int ClipReader::Read(float* out, int frames) {
    const int channels = m_clip->Channels();
    const int64_t left = m_clip->Samples() - m_position;
    // With 30 frames left, a request for 512 becomes 30.
    const int want = static_cast<int>(std::min<int64_t>(frames, std::max<int64_t>(left, 0)));
    if (want == 0) return 0;
    int got = 0;
    if (m_decoder) {
        got = m_decoder->Read(out, want);
    } else {
        const int16_t* pcm = m_clip->Pcm().data() + m_position * channels;
        // Maps -32768 to exactly -1 and 32767 to just under 1.
        for (int i = 0; i < want * channels; ++i) out[i] = pcm[i] * (1.0f / 32768.0f);
        got = want;
    }
    m_position += got;
    // A stream that stops short of its stated length counts as ended.
    if (got < want) m_position = m_clip->Samples();
    return got;
}

void ClipReader::Seek(int64_t frame) {
    m_position = std::clamp<int64_t>(frame, 0, m_clip->Samples());
    if (m_decoder && !m_decoder->Seek(m_position)) m_position = m_clip->Samples();
}

}  // namespace rt
