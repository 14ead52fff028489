/*
 * Holds a source's settings and passes them to an AudioPlayer made at the first play. The setters
 * store a value and forward it if a player exists, and Player copies the stored values into a new
 * one, so settings may come before or after it. Play and PlayOneShot go through Player; Stop,
 * SetTime and the queries use the existing player and never make one.
 */
#include "runtime/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "runtime/audio/audio_clip.h"
#include "runtime/audio/audio_engine.h"
#include "runtime/audio/audio_player.h"
#include "runtime/core/debug_log.h"
#include "runtime/core/game_object.h"

namespace rt {

AudioSource::AudioSource() = default;
AudioSource::~AudioSource() = default;

// Returns a player that is attached and carries the current clip, or null when the source is
// disabled or no engine exists, so callers must check the result.
AudioPlayer* AudioSource::Player(const char* operation) {
    if (!IsActiveAndEnabled()) {
        DebugLog::Warning(std::string("AudioSource.") + operation + " on '" + gameObject().Name() +
                          "': the source is disabled and plays nothing.");
        return nullptr;
    }
    // The engine may have been replaced (a test, a device change) since the player was made.
    if (m_player && !m_player->Attached()) m_player.reset();
    if (!m_player) {
        AudioEngine* engine = AudioEngine::Instance();
        if (!engine) {
            // Shared by all sources, so a game without an engine logs this once rather than at
            // every play.
            static bool warned = false;
            if (!warned) DebugLog::Warning("AudioSource: there is no audio engine; sources play nothing.");
            warned = true;
            return nullptr;
        }
        // m_player is still null here, so this only brings the stored field into 0..1.
        SetVolume(m_volume);  // a template writes the field as authored
        m_player = std::make_unique<AudioPlayer>(*engine);
        m_player->SetVolume(m_volume);
        m_player->SetMute(m_mute);
        m_player->SetLoop(m_loop);
    }
    // Picks up a clip that was set before the player existed or written straight into the field.
    // An unchanged clip goes on playing.
    m_player->SetClip(m_clip.Shared());
    return m_player.get();
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip, std::string path) {
    m_clip.Set(std::move(path), std::move(clip));
    if (m_player) m_player->SetClip(m_clip.Shared());
}

void AudioSource::SetVolume(float volume) {
    m_volume = std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f);
    if (m_player) m_player->SetVolume(m_volume);
}

void AudioSource::SetMute(bool mute) {
    m_mute = mute;
    if (m_player) m_player->SetMute(mute);
}

void AudioSource::SetLoop(bool loop) {
    m_loop = loop;
    if (m_player) m_player->SetLoop(loop);
}

void AudioSource::Play() {
    if (auto* p = Player("Play")) p->Play();
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    // Checked before Player, so a null clip neither logs a warning nor creates a player.
    if (!clip) return;
    if (auto* p = Player("PlayOneShot")) p->PlayOneShot(std::move(clip), volumeScale);
}

void AudioSource::Stop() {
    // Does not ask whether the source is enabled, since OnDisable relies on it to silence the
    // sound.
    if (m_player) m_player->Stop();
}

bool AudioSource::IsPlaying() const { return m_player && m_player->IsPlaying(); }

float AudioSource::Time() const { return m_player ? m_player->Time() : 0.0f; }

void AudioSource::SetTime(float seconds) {
    if (m_player) m_player->SetTime(seconds);
}

void AudioSource::OnEnable() {
    if (m_playOnAwake && m_clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

// The player is left out on purpose: the copy shares the clip and settings but starts silent and
// makes its own player when it plays.
std::unique_ptr<Component> AudioSource::Clone() const {
    auto copy = std::make_unique<AudioSource>();
    copy->m_clip = m_clip;
    copy->m_volume = m_volume;
    copy->m_mute = m_mute;
    copy->m_loop = m_loop;
    copy->m_playOnAwake = m_playOnAwake;
    return copy;
}

}  // namespace rt

// Fields are registered by member pointer, so values written this way bypass the setters and their
// clamping.
RT_REGISTER_TYPE(rt::AudioSource, "rt.AudioSource") {
    type.Field("m_clip", &rt::AudioSource::m_clip);
    type.Field("m_volume", &rt::AudioSource::m_volume);
    type.Field("m_mute", &rt::AudioSource::m_mute);
    type.Field("m_loop", &rt::AudioSource::m_loop);
    type.Field("m_playOnAwake", &rt::AudioSource::m_playOnAwake);
}
