#pragma once
#include <memory>
#include <string>
#include <thread>

#include "runtime/audio/audio_backend.h"

namespace rt::sdl {

// Sound on SDL's audio device: the runtime's mixer renders into the device's stream on SDL's
// audio thread; commands from the main thread are handed over under a lock.
class SdlAudioBackend final : public AudioBackend {
public:
    // Null with the reason in the log when the device cannot be opened.
    static std::unique_ptr<SdlAudioBackend> Open();
    // The device if there is one, else the silent backend, with one Warning line saying so.
    static std::unique_ptr<AudioBackend> OpenOrSilent();
    // At once, without waiting for the device: it opens on a thread of its own (finding the
    // devices can take a tenth of a second), and voices started before it is open are mixed from
    // then on. Without a device this stays quiet, with one Warning line at the next sound.
    static std::unique_ptr<SdlAudioBackend> OpenInBackground();
    // Not open yet: voices are mixed once Open() has been called (the first frame is shown first).
    static std::unique_ptr<SdlAudioBackend> Unopened();
    // Opens the device on a thread of its own, as OpenInBackground does; once.
    void OpenLater();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    std::string_view Name() const override { return "sdl"; }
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
    SdlAudioBackend();
    bool OpenDevice(std::string& reason);
    std::unique_ptr<Device> m_device;
    std::thread m_opener;
};

}  // namespace rt::sdl
