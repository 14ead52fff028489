/*
 * Plays the mixer's output through an SDL device whose callback pulls sound on SDL's own thread.
 * Voice commands and the callback meet at one mutex in Device, which guards the mixer, the pause
 * flag and the failure text. The mixer exists from construction, so voices can be started before
 * the device is open, or without one. Opening happens either in the caller or on m_opener; in the
 * second case a failure is left in Device and the next Start logs it.
 */
#include "runtime/sdl/sdl_audio_backend.h"

#include <SDL.h>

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
    SDL_AudioDeviceID id = 0;
    bool initialized = false;
    std::string failure;  // why the device did not open on the opener thread; logged on the main thread

    // SDL calls this on its audio thread whenever it wants more sound. A frame is two 16-bit
    // samples, 4 bytes, so a request of 4096 bytes is 1024 frames and 2048 samples.
    static void Fill(void* self, Uint8* stream, int bytes) {
        auto* d = static_cast<Device*>(self);
        auto* out = reinterpret_cast<Sint16*>(stream);
        const int frames = bytes / static_cast<int>(2 * sizeof(Sint16));
        std::lock_guard guard(d->lock);
        // The stream has to be written even when paused, since SDL plays whatever is left in it.
        // Returning before Render keeps the mixer from advancing, so voices go on from the same
        // place.
        if (d->paused) {
            std::fill(out, out + 2 * frames, Sint16{0});
            return;
        }
        d->scratch.resize(static_cast<size_t>(2 * frames));
        d->mixer.Render(d->scratch.data(), frames);
        // 1.0 becomes 32767 and -1.0 becomes -32767. Nothing is clamped here, so the loop counts
        // on the mixer to stay within that range.
        for (int i = 0; i < 2 * frames; ++i)
            out[i] = static_cast<Sint16>(std::lround(d->scratch[static_cast<size_t>(i)] * 32767.0f));
    }
};

SdlAudioBackend::SdlAudioBackend() : m_device(std::make_unique<Device>(OUTPUT_RATE)) {}

// Shared by the blocking and the background ways of opening. It takes no lock and logs nothing;
// the reason goes back to the caller, which may be the opener thread.
bool SdlAudioBackend::OpenDevice(std::string& reason) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reason = SDL_GetError();
        return false;
    }
    // Tells the destructor that there is a subsystem to shut down; the failure path below clears
    // it again so that it is not shut down twice.
    m_device->initialized = true;
    // No allowed changes: SDL converts to the device, so the mixer always renders 44.1 kHz stereo.
    SDL_AudioSpec want{};
    want.freq = OUTPUT_RATE;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = CHUNK_FRAMES;
    want.callback = &Device::Fill;
    want.userdata = m_device.get();
    m_device->id = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (m_device->id == 0) {
        reason = SDL_GetError();
        // Left up, the subsystem looks for new devices every second for as long as the game runs.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_device->initialized = false;
        return false;
    }
    // SDL opens a device paused, and Fill is not called until this line.
    SDL_PauseAudioDevice(m_device->id, 0);
    return true;
}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open() {
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    std::string reason;
    if (backend->OpenDevice(reason)) return backend;
    DebugLog::Warning("Audio: no sound device (" + reason + ").");
    return nullptr;
}

std::unique_ptr<AudioBackend> SdlAudioBackend::OpenOrSilent() {
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    std::string reason;
    if (backend->OpenDevice(reason)) return backend;
    DebugLog::Warning("Audio: no sound device (" + reason + "); sound is off.");
    return std::make_unique<SilentAudioBackend>();
}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::OpenInBackground() {
    auto backend = Unopened();
    backend->OpenLater();
    return backend;
}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Unopened() {
    return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend());
}

void SdlAudioBackend::OpenLater() {
    // A finished thread stays joinable until it is joined, so once m_opener has been started
    // another call does nothing.
    if (m_opener.joinable()) return;
    auto open = [this] {
        std::string reason;
        // Runs outside the lock, so that voice commands do not wait while devices are being
        // searched for.
        const bool opened = OpenDevice(reason);
        std::lock_guard guard(m_device->lock);
        // An empty failure means "nothing to report" to Start, so a missing reason needs some
        // text.
        if (!opened) m_device->failure = reason.empty() ? "unknown" : reason;
    };
#ifdef __EMSCRIPTEN__
    open();  // no threads in the browser; opening the page's audio does not block
#else
    m_opener = std::thread(open);
#endif
}

SdlAudioBackend::~SdlAudioBackend() {
    // The join comes first because the opener writes id and initialized. Closing the device then
    // ends the callbacks before the mixer they use is destroyed with m_device.
    if (m_opener.joinable()) m_opener.join();
    if (m_device->id) SDL_CloseAudioDevice(m_device->id);
    if (m_device->initialized) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudioBackend::OutputRate() const { return m_device->mixer.OutputRate(); }

void SdlAudioBackend::Start(VoiceId id, const VoiceStart& start) {
    // Opening a stream reads its headers: do it before taking the lock the audio thread waits on.
    auto reader = AudioMixer::Prepare(start);
    std::string failure;
    {
        std::lock_guard guard(m_device->lock);
        m_device->mixer.Start(id, start, std::move(reader));
        // Swapping with an empty string takes the message out, so it is logged once, and the
        // logging happens after the lock is released.
        std::swap(failure, m_device->failure);
    }
    if (!failure.empty()) DebugLog::Warning("Audio: no sound device (" + failure + "); sound is off.");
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
