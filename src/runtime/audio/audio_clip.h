#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace rt {

enum class AudioFormat { Wav, Ogg, Samples };

// How a clip keeps its sound in memory. Streaming decodes while playing (music) from the
// compressed bytes, which a clip loaded from a file reads again for each voice rather than keep
// every track in memory; decompressing keeps 16-bit samples (short effects). WAV data is already
// samples, so a WAV clip is decoded either way.
enum class AudioLoadType { DecompressOnLoad, Streaming };

// A sound: its layout, its length, and its samples or compressed bytes. Immutable once loaded and
// shared between the sources playing it.
class AudioClip {
public:
    // Null with one Error line naming the clip when the file is missing or not a usable WAV/OGG.
    static std::shared_ptr<const AudioClip> LoadFile(const std::filesystem::path& path,
                                                     AudioLoadType loadType = AudioLoadType::DecompressOnLoad);
    static std::shared_ptr<const AudioClip> LoadBytes(std::string name, std::vector<uint8_t> bytes,
                                                      AudioLoadType loadType = AudioLoadType::DecompressOnLoad);
    // A clip made in code from interleaved samples (tones, tests). Null when the layout is unusable.
    static std::shared_ptr<const AudioClip> FromSamples(std::string name, int sampleRate, int channels,
                                                        std::vector<int16_t> samples);

    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return m_name; }
    AudioFormat Format() const { return m_format; }
    AudioLoadType LoadType() const { return m_loadType; }
    int Frequency() const { return m_sampleRate; }
    int Channels() const { return m_channels; }
    int64_t Samples() const { return m_frames; }  // frames: one sample per channel
    double LengthSeconds() const { return static_cast<double>(m_frames) / m_sampleRate; }
    float Length() const { return static_cast<float>(LengthSeconds()); }

    bool IsStreamed() const { return !m_encoded.empty() || !m_file.empty(); }
    std::span<const int16_t> Pcm() const { return m_pcm; }          // decoded clips
    std::span<const uint8_t> Encoded() const { return m_encoded; }  // streamed clips loaded from bytes
    // A streamed clip's compressed bytes read from its file again; empty with an Error line when
    // the file can no longer be read, or for a clip that keeps them (Encoded).
    std::vector<uint8_t> ReadStream() const;
    size_t MemoryBytes() const { return m_pcm.size() * sizeof(int16_t) + m_encoded.size(); }

private:
    AudioClip() = default;
    static std::shared_ptr<const AudioClip> Load(std::string name, std::vector<uint8_t> bytes, AudioLoadType loadType,
                                                 const std::filesystem::path* file);
    std::string m_name;
    AudioFormat m_format = AudioFormat::Samples;
    AudioLoadType m_loadType = AudioLoadType::DecompressOnLoad;
    int m_sampleRate = 0;
    int m_channels = 0;
    int64_t m_frames = 0;
    std::vector<int16_t> m_pcm;
    std::vector<uint8_t> m_encoded;
    std::filesystem::path m_file;  // a streamed clip's, when its bytes are not kept
};

}  // namespace rt
