#pragma once
#include <memory>
#include <string>

#include "runtime/audio/audio_backend.h"

namespace rt::sdl {

// Sound through SDL_mixer: the runtime's mixer renders into the device's stream on SDL's audio
// thread; commands from the main thread are handed over under a lock.
class SdlAudioBackend final : public AudioBackend {
public:
    // Null with the reason in the log when the device cannot be opened.
    static std::unique_ptr<SdlAudioBackend> Open();
    // The device if there is one, else the silent backend, with one Warning line saying so.
    static std::unique_ptr<AudioBackend> OpenOrSilent();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    std::string_view Name() const override { return "sdl_mixer"; }
    void Start(VoiceId id, const VoiceStart& start) override;
    void SetGain(VoiceId id, float gain) override;
    void SetLoop(VoiceId id, bool loop) override;
    void Seek(VoiceId id, double seconds) override;
    void Stop(VoiceId id) override;
    void Release(VoiceId id) override;
    void SetPaused(bool paused) override;

    int OutputRate() const;

private:
    struct Device;
    static std::unique_ptr<SdlAudioBackend> TryOpen(std::string& reason);
    explicit SdlAudioBackend(std::unique_ptr<Device> device);
    std::unique_ptr<Device> m_device;
};

}  // namespace rt::sdl
