/*
 * Decodes an Ogg Vorbis stream held in memory into interleaved floats through vorbisfile. Open
 * connects the library to a MemoryStream by callbacks, checks the stream's layout and hands the
 * state to the new decoder, whose Read and Seek then count in frames. The bytes are not copied, so
 * the caller must keep them alive as long as the decoder.
 */
#include "runtime/audio/vorbis_decoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace rt {

namespace {

struct MemoryStream {
    std::span<const uint8_t> bytes;
    size_t position = 0;
};

// Follows fread and counts whole items: with 10 bytes left, a request for 5 items of 4 bytes
// copies 8 bytes and returns 2. At the end it returns 0.
size_t ReadBytes(void* dst, size_t size, size_t count, void* source) {
    auto* s = static_cast<MemoryStream*>(source);
    if (size == 0) return 0;
    const size_t n = std::min(count, (s->bytes.size() - s->position) / size);
    std::memcpy(dst, s->bytes.data() + s->position, n * size);
    s->position += n * size;
    return n;
}

// Follows fseek. The end itself is a valid target; anything outside the bytes returns -1 and
// leaves the position as it was.
int SeekBytes(void* source, ogg_int64_t offset, int whence) {
    auto* s = static_cast<MemoryStream*>(source);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(s->position);
    else if (whence == SEEK_END) base = static_cast<ogg_int64_t>(s->bytes.size());
    const ogg_int64_t target = base + offset;
    if (target < 0 || target > static_cast<ogg_int64_t>(s->bytes.size())) return -1;
    s->position = static_cast<size_t>(target);
    return 0;
}

long TellBytes(void* source) { return static_cast<long>(static_cast<MemoryStream*>(source)->position); }

}  // namespace

// The library keeps a pointer to stream, so a State must stay at one address; only the unique_ptr
// to it is moved.
struct VorbisDecoder::State {
    MemoryStream stream;
    OggVorbis_File file{};
    bool open = false;
    ~State() {
        // ov_clear is meant for a file that opened, hence the flag. It also covers the error
        // returns in Open after that point.
        if (open) ov_clear(&file);
    }
};

std::unique_ptr<VorbisDecoder> VorbisDecoder::Open(std::span<const uint8_t> bytes, std::string& error) {
    auto state = std::make_unique<State>();
    state->stream.bytes = bytes;
    // No close callback, as the bytes belong to the caller.
    const ov_callbacks callbacks{ReadBytes, SeekBytes, nullptr, TellBytes};
    if (ov_open_callbacks(&state->stream, &state->file, nullptr, 0, callbacks) != 0) {
        error = "not an Ogg Vorbis stream";
        return nullptr;
    }
    state->open = true;
    const vorbis_info* vi = ov_info(&state->file, -1);
    const ogg_int64_t total = ov_pcm_total(&state->file, -1);
    if (!vi || vi->channels < 1 || vi->rate < 1000 || total <= 0) {
        error = "Ogg Vorbis stream has no usable length or layout";
        return nullptr;
    }
    if (ov_streams(&state->file) != 1) {
        // Chained streams could change rate or layout mid-way; our mixer assumes one layout.
        error = "chained Ogg streams are not supported";
        return nullptr;
    }
    std::unique_ptr<VorbisDecoder> d(new VorbisDecoder());
    d->m_channels = vi->channels;
    d->m_sampleRate = static_cast<int>(vi->rate);
    d->m_frames = total;
    d->m_state = std::move(state);
    return d;
}

VorbisDecoder::~VorbisDecoder() = default;

int VorbisDecoder::Read(float* interleaved, int frames) {
    int done = 0;
    int holes = 0;
    // ov_read_float may return fewer frames than asked for, so it is called until the request is
    // filled or the stream ends.
    while (done < frames) {
        float** pcm = nullptr;
        int section = 0;
        const long got = ov_read_float(&m_state->file, &pcm, frames - done, &section);
        // Up to 63 gaps are skipped per call; the 64th falls through to the break, so a badly
        // damaged stream cannot hold up the caller.
        if (got == OV_HOLE && ++holes < 64) continue;  // a gap in the stream: skip it
        if (got <= 0) break;
        // The library returns one array per channel. Decoded peaks can go beyond full scale, hence
        // the clamp.
        for (long f = 0; f < got; ++f)
            for (int c = 0; c < m_channels; ++c)
                interleaved[(done + f) * m_channels + c] = std::clamp(pcm[c][f], -1.0f, 1.0f);
        done += static_cast<int>(got);
    }
    return done;
}

bool VorbisDecoder::Seek(int64_t frame) {
    return ov_pcm_seek(&m_state->file, std::clamp<int64_t>(frame, 0, m_frames)) == 0;
}

}  // namespace rt
