/*
 * Starts an effect's particle systems and sound together, counts down the longest duration and
 * then returns the whole object to the pool. Enabling only marks a pending play, which Update
 * carries out unless a direct Play has cleared it. LateUpdate and Stop are the two ways back to
 * the pool.
 */
#include "framework/fx/particle_system_player.h"

#include "framework/fx/object_pool_manager.h"
#include "framework/sound/sound_manager.h"
#include "runtime/core/game_object.h"
#include "runtime/core/time.h"

namespace Kestu {

void ParticleSystemPlayer::Awake() {
    for (rt::ParticleSystem* ps : gameObject().GetComponentsInChildren<rt::ParticleSystem>(true))
        m_particles.emplace_back(ps);
}

void ParticleSystemPlayer::OnEnable() { m_playPending = m_playAtEnable; }

void ParticleSystemPlayer::OnDisable() { m_playPending = false; }

void ParticleSystemPlayer::Update() {
    if (m_playPending) Play();
}

void ParticleSystemPlayer::RaiseDuration() {
    for (auto& ref : m_particles)
        if (rt::ParticleSystem* ps = ref.Get(); ps && ps->Duration() > m_duration) m_duration = ps->Duration();
}

void ParticleSystemPlayer::Play() {
    m_playPending = false;
    RaiseDuration();
    for (auto& ref : m_particles)
        if (rt::ParticleSystem* ps = ref.Get()) ps->Play();
    if (m_sfxClip && Sound::SoundManager::IsValidInstance())
        Sound::SoundManager::Instance()->PlayFx(m_sfxClip.Shared(), 1.0f, Sound::Sfx::PlayMode::None, 0.0f);
    m_isPlaying = true;
}

void ParticleSystemPlayer::PlayWithColor(const rt::Color& color) {
    // Colours are set before Play so that the first particles have them. They stay on the copy,
    // and a later plain Play does not reset them.
    for (auto& ref : m_coloringTargets)
        if (rt::ParticleSystem* ps = ref.Get()) ps->SetStartColor(color);
    Play();
}

void ParticleSystemPlayer::Stop() {
    // A copy already parked in the pool is inactive, so a repeated Stop does not return it twice.
    if (!IsActiveAndEnabled()) return;
    RaiseDuration();
    for (auto& ref : m_particles)
        if (rt::ParticleSystem* ps = ref.Get()) ps->Stop();
    m_isPlaying = false;
    ObjectPoolManager::DestroyWithPool(&gameObject());
}

void ParticleSystemPlayer::LateUpdate() {
    // An effect without a positive duration never times out here and stays until Stop or another
    // caller returns it.
    if (!m_isPlaying || m_duration <= 0) return;
    m_duration -= rt::Time::DeltaTime();
    if (m_duration <= 0) {
        m_isPlaying = false;
        ObjectPoolManager::DestroyWithPool(&gameObject());
    }
}

}  // namespace Kestu

RT_REGISTER_TYPE(Kestu::ParticleSystemPlayer, "Kestu.ParticleSystemPlayer") {
    type.Field("m_playAtEnable", &Kestu::ParticleSystemPlayer::m_playAtEnable);
    type.Field("m_coloringTargets", &Kestu::ParticleSystemPlayer::m_coloringTargets);
    type.Field("m_sfxClip", &Kestu::ParticleSystemPlayer::m_sfxClip);
    type.Operation("Play", &Kestu::ParticleSystemPlayer::Play);
    type.Operation("Stop", &Kestu::ParticleSystemPlayer::Stop);
}
