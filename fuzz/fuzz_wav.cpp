// Outside bytes through the WAV reader and the clip loader: any input gives a clip or a log line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/audio/audio_clip.h"
#include "runtime/audio/wav_reader.h"
#include "runtime/core/debug_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        rt::DebugLog::SetSink([](rt::LogChannel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    std::vector<uint8_t> bytes(data, data + size);
    std::string error;
    if (auto info = rt::WavReader::Parse(bytes, error)) {
        const auto pcm = rt::WavReader::DecodePcm16(bytes, *info);
        if (pcm.size() != static_cast<size_t>(info->frames) * static_cast<size_t>(info->channels)) __builtin_trap();
    }
    if (auto clip = rt::AudioClip::LoadBytes("fuzz", std::move(bytes))) {
        if (clip->Samples() <= 0 || clip->Frequency() <= 0) __builtin_trap();
    }
    return 0;
}
