/*
 * Keeps its own record of what is playing and tells the backend about each change. Positions move
 * by the engine's steps, not by what the backend has rendered, and a voice ends here when its
 * position reaches the clip's length. The engine supplies the voice ids that link the two sides;
 * after it detaches the player, m_engine is null and nothing more can be played.
 */
#include "runtime/audio/audio_player.h"

#include <algorithm>
#include <cmath>

#include "runtime/audio/audio_clip.h"
#include "runtime/audio/audio_engine.h"

namespace rt {

AudioPlayer::AudioPlayer(AudioEngine& engine) : m_engine(&engine) { engine.Attach(this); }

AudioPlayer::~AudioPlayer() {
    if (!m_engine) return;
    Stop();
    m_engine->Detach(this);
}

// The engine's destructor calls this while walking its player list, so it must not call the
// engine's Detach, which erases from that list.
void AudioPlayer::Detach() {
    m_engine = nullptr;
    m_main.reset();
    m_oneShots.clear();
}

// Master 0.5, volume 0.8 and scale 0.5 give 0.2. Mute only forces the gain to 0; the voice itself
// goes on.
float AudioPlayer::GainOf(const Voice& voice) const {
    if (m_mute || !m_engine) return 0;
    return m_engine->MasterVolume() * m_volume * voice.scale;
}

void AudioPlayer::ApplyGains() {
    if (!m_engine) return;
    if (m_main) m_engine->Backend().SetGain(m_main->id, GainOf(*m_main));
    for (auto& v : m_oneShots) m_engine->Backend().SetGain(v.id, GainOf(v));
}

void AudioPlayer::StopVoice(const Voice& voice) {
    if (m_engine) m_engine->Backend().Stop(voice.id);
}

void AudioPlayer::SetClip(std::shared_ptr<const AudioClip> clip) {
    // Setting the same clip again must not interrupt it: AudioSource passes its clip before every
    // play, one-shots included.
    if (clip == m_clip) return;
    if (m_main) {
        StopVoice(*m_main);
        m_main.reset();
    }
    m_clip = std::move(clip);
}

void AudioPlayer::SetVolume(float volume) {
    // std::clamp lets NaN through, so a volume that is not finite becomes 0 first.
    m_volume = std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f);
    ApplyGains();
}

void AudioPlayer::SetMute(bool mute) {
    m_mute = mute;
    ApplyGains();
}

void AudioPlayer::SetLoop(bool loop) {
    m_loop = loop;
    if (m_main && m_engine) m_engine->Backend().SetLoop(m_main->id, loop);
}

void AudioPlayer::Play() {
    if (!m_engine || !m_clip) return;
    if (m_main) StopVoice(*m_main);
    // A restart takes a fresh id, so the old voice can fade out while the new one starts.
    m_main = Voice{m_engine->NextVoiceId(), m_clip, 0, 1};
    m_engine->Backend().Start(m_main->id, VoiceStart{m_clip, 0, m_loop, GainOf(*m_main)});
}

void AudioPlayer::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!m_engine || !clip) return;
    // There is no upper limit here: a scale above 1 makes the one-shot louder than the source's
    // volume.
    const float scale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 0.0f;
    Voice v{m_engine->NextVoiceId(), std::move(clip), 0, scale};
    m_engine->Backend().Start(v.id, VoiceStart{v.clip, 0, false, GainOf(v)});
    m_oneShots.push_back(std::move(v));
}

void AudioPlayer::Stop() {
    if (m_main) StopVoice(*m_main);
    for (auto& v : m_oneShots) StopVoice(v);
    m_main.reset();
    m_oneShots.clear();
}

float AudioPlayer::Time() const { return m_main ? static_cast<float>(m_main->position) : 0.0f; }

void AudioPlayer::SetTime(float seconds) {
    if (!m_main || !m_engine) return;
    const double length = m_main->clip->LengthSeconds();
    const double s = std::isfinite(seconds) ? static_cast<double>(seconds) : 0.0;
    // A position at or past the end would end the clip at once; keep it on the last sample.
    const double last = length - 1.0 / m_main->clip->Frequency();
    // The inner max keeps the upper bound from dropping below 0, which std::clamp does not allow.
    m_main->position = std::clamp(s, 0.0, std::max(last, 0.0));
    m_engine->Backend().Seek(m_main->id, m_main->position);
}

// Called by the engine on its attached players, so m_engine is not null here.
void AudioPlayer::Advance(double seconds) {
    if (m_main) {
        const double length = m_main->clip->LengthSeconds();
        m_main->position += seconds;
        if (m_main->position >= length) {
            if (m_loop) {
                // The overshoot is carried into the next pass: 2.1 s in a 2 s clip becomes 0.1 s.
                // A step longer than the clip wraps correctly too.
                m_main->position = std::fmod(m_main->position, length);
            } else {
                // Release rather than Stop, because the output may lag behind this clock and a
                // stop would cut off the clip's tail.
                m_engine->Backend().Release(m_main->id);
                m_main.reset();
            }
        }
    }
    std::erase_if(m_oneShots, [&](Voice& v) {
        v.position += seconds;
        if (v.position < v.clip->LengthSeconds()) return false;
        m_engine->Backend().Release(v.id);
        return true;
    });
}

}  // namespace rt
