#include "runtime/sdl/sdl_audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>
#include <vector>

#include "runtime/audio/audio_mixer.h"
#include "runtime/audio/clip_reader.h"
#include "runtime/audio/silent_audio_backend.h"
#include "runtime/core/debug_log.h"

namespace rt::sdl {
namespace {
constexpr int OUTPUT_RATE = 44100;
constexpr int CHUNK_FRAMES = 1024;  // about 23 ms: low enough for taps to feel immediate
}  // namespace

struct SdlAudioBackend::Device {
    explicit Device(int rate) : mixer(rate) {}
    std::mutex lock;
    AudioMixer mixer;
    std::vector<float> scratch;
    bool paused = false;

    static void Fill(void* self, Uint8* stream, int bytes) {
        auto* d = static_cast<Device*>(self);
        auto* out = reinterpret_cast<Sint16*>(stream);
        const int frames = bytes / static_cast<int>(2 * sizeof(Sint16));
        std::lock_guard guard(d->lock);
        if (d->paused) {
            std::fill(out, out + 2 * frames, Sint16{0});
            return;
        }
        d->scratch.resize(static_cast<size_t>(2 * frames));
        d->mixer.Render(d->scratch.data(), frames);
        for (int i = 0; i < 2 * frames; ++i)
            out[i] = static_cast<Sint16>(std::lround(d->scratch[static_cast<size_t>(i)] * 32767.0f));
    }
};

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::TryOpen(std::string& reason) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reason = SDL_GetError();
        return nullptr;
    }
    // No allowed changes: SDL converts to the device, so the mixer always renders 44.1 kHz stereo.
    if (Mix_OpenAudioDevice(OUTPUT_RATE, AUDIO_S16SYS, 2, CHUNK_FRAMES, nullptr, 0) != 0) {
        reason = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    auto device = std::make_unique<Device>(OUTPUT_RATE);
    Mix_HookMusic(&Device::Fill, device.get());
    return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(std::move(device)));
}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open() {
    std::string reason;
    auto backend = TryOpen(reason);
    if (!backend) DebugLog::Warning("Audio: no sound device (" + reason + ").");
    return backend;
}

std::unique_ptr<AudioBackend> SdlAudioBackend::OpenOrSilent() {
    std::string reason;
    if (auto backend = TryOpen(reason)) return backend;
    DebugLog::Warning("Audio: no sound device (" + reason + "); sound is off.");
    return std::make_unique<SilentAudioBackend>();
}

SdlAudioBackend::SdlAudioBackend(std::unique_ptr<Device> device) : m_device(std::move(device)) {}

SdlAudioBackend::~SdlAudioBackend() {
    Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudioBackend::OutputRate() const { return m_device->mixer.OutputRate(); }

void SdlAudioBackend::Start(VoiceId id, const VoiceStart& start) {
    // Opening a stream reads its headers: do it before taking the lock the audio thread waits on.
    auto reader = AudioMixer::Prepare(start);
    std::lock_guard guard(m_device->lock);
    m_device->mixer.Start(id, start, std::move(reader));
}

void SdlAudioBackend::SetGain(VoiceId id, float gain) {
    std::lock_guard guard(m_device->lock);
    m_device->mixer.SetGain(id, gain);
}

void SdlAudioBackend::SetLoop(VoiceId id, bool loop) {
    std::lock_guard guard(m_device->lock);
    m_device->mixer.SetLoop(id, loop);
}

void SdlAudioBackend::Seek(VoiceId id, double seconds) {
    std::lock_guard guard(m_device->lock);
    m_device->mixer.Seek(id, seconds);
}

void SdlAudioBackend::Stop(VoiceId id) {
    std::lock_guard guard(m_device->lock);
    m_device->mixer.Stop(id);
}

void SdlAudioBackend::Release(VoiceId id) {
    std::lock_guard guard(m_device->lock);
    m_device->mixer.Release(id);
}

void SdlAudioBackend::SetPaused(bool paused) {
    std::lock_guard guard(m_device->lock);
    m_device->paused = paused;
}

}  // namespace rt::sdl
