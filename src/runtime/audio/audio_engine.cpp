/*
 * Runs the clock for a set of players and gives them their backend. Players attach in their
 * constructor and leave in their destructor; Step advances those attached, and FollowFrames has a
 * frame hook call Step. Live engines share one list whose last entry is what Instance returns, so
 * destroying the newest makes the one before it current again.
 */
#include "runtime/audio/audio_engine.h"

#include <algorithm>

#include "runtime/audio/audio_player.h"
#include "runtime/core/engine.h"
#include "runtime/core/time.h"

namespace rt {
namespace {
std::vector<AudioEngine*>& LiveEngines() {
    static std::vector<AudioEngine*> engines;
    return engines;
}
}  // namespace

AudioEngine::AudioEngine(std::unique_ptr<AudioBackend> backend) : m_backend(std::move(backend)) {
    LiveEngines().push_back(this);
}

AudioEngine::~AudioEngine() {
    // The hook's lambda holds this engine's pointer. m_followed is dereferenced only while it is
    // still the current engine.
    if (m_followed && Engine::Current() == m_followed) m_followed->RemoveHook(m_hook);
    // Players may outlive the engine (a scene torn down late); they go quiet instead of dangling.
    for (AudioPlayer* p : m_players) p->Detach();
    std::erase(LiveEngines(), this);
}

AudioEngine* AudioEngine::Instance() { return LiveEngines().empty() ? nullptr : LiveEngines().back(); }

void AudioEngine::Step(float seconds) {
    // Written as a negated comparison so that NaN is refused along with zero and negative steps.
    if (m_paused || !(seconds > 0)) return;
    for (AudioPlayer* p : m_players) p->Advance(seconds);
}

void AudioEngine::FollowFrames(Engine& engine) {
    if (m_followed && Engine::Current() == m_followed) m_followed->RemoveHook(m_hook);
    m_followed = &engine;
    m_hook = engine.AddHook(EnginePhase::Input, [this] { Step(Time::UnscaledDeltaTime()); });
}

void AudioEngine::SetMasterVolume(float volume) {
    m_masterVolume = std::clamp(volume, 0.0f, 1.0f);
    for (AudioPlayer* p : m_players) p->ApplyGains();
}

void AudioEngine::SetPaused(bool paused) {
    if (paused == m_paused) return;
    m_paused = paused;
    m_backend->SetPaused(paused);
}

void AudioEngine::Attach(AudioPlayer* player) { m_players.push_back(player); }

void AudioEngine::Detach(AudioPlayer* player) { std::erase(m_players, player); }

}  // namespace rt
