#pragma once
#include <vector>

#include "runtime/audio/audio_clip.h"
#include "runtime/core/behaviour.h"
#include "runtime/core/ref.h"
#include "runtime/particles/particle_system.h"
#include "runtime/render/color.h"
#include "runtime/template/type_registry.h"

namespace Kestu {

// Plays every particle system of an effect, with its sound, and hands the effect back to the
// pool once its longest system has run.
class ParticleSystemPlayer : public rt::Behaviour {
public:
    RT_COMPONENT(ParticleSystemPlayer);

    // Settings, set on the object.
    bool m_playAtEnable = true;
    std::vector<rt::Ref<rt::ParticleSystem>> m_coloringTargets;
    rt::AssetRef<const rt::AudioClip> m_sfxClip;

    ParticleSystemPlayer() = default;
    ParticleSystemPlayer(const ParticleSystemPlayer&) = delete;
    ParticleSystemPlayer& operator=(const ParticleSystemPlayer&) = delete;

    void Play();
    void PlayWithColor(const rt::Color& color);
    void Stop();

    bool IsPlaying() const { return m_isPlaying; }
    // Seconds left before the effect returns itself.
    float Duration() const { return m_duration; }
    const std::vector<rt::Ref<rt::ParticleSystem>>& Particles() const { return m_particles; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

private:
    void RaiseDuration();

    std::vector<rt::Ref<rt::ParticleSystem>> m_particles;
    float m_duration = 0;
    bool m_isPlaying = false;
    // Playing on enable waits for the first frame: the pool wakes and parks each copy as it makes
    // it, and a copy handed out with a colour is played by the caller instead.
    bool m_playPending = false;
};

}  // namespace Kestu
