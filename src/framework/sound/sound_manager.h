#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "framework/generic/system_behaviour.h"
#include "framework/sound/sfx.h"
#include "framework/sound/ui_sfx.h"
#include "runtime/audio/audio_source.h"
#include "runtime/core/ref.h"
#include "runtime/core/routine.h"

namespace Kestu::Sound {

// Plays all audio: one music track with fades, interface sounds by name, and effects on a pool
// of reusable sources grouped by clip, so one effect started twice in quick succession can be
// skipped or restarted instead of stacking.
class SoundManager : public Generic::SystemBehaviour<SoundManager> {
public:
    RT_COMPONENT(SoundManager);
    static constexpr std::string_view ClassName() { return "Kestu.Sound.SoundManager"; }
    static constexpr int32_t MAX_AUDIO_EFFECT_BUFFER = 100;

    enum class FadeType { NONE = 0, FADE_IN = 1, FADE_OUT = 2 };
    using Clip = std::shared_ptr<const rt::AudioClip>;

    // The sources playing one clip, oldest first.
    struct FxGroup {
        std::string m_name;
        std::vector<rt::Ref<rt::AudioSource>> m_list;
    };

    // Settings, set on the object. Sources left unset are made when the manager wakes.
    float m_bgmVolume = 1;
    float m_fxVolume = 1;
    rt::Ref<rt::GameObject> m_fxGroupRoot;
    rt::Ref<rt::AudioSource> m_bgmAudioSource;
    rt::Ref<rt::AudioSource> m_uiAudioSource;
    std::vector<UISfx> m_uiSfx;
    int32_t m_maxFxBuffer = 50;
    float m_toleranceTime = 0.1f;

    SoundManager() = default;
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // Prepares the tables and the pool; the callback is not called.
    void Initialize(std::function<void(bool)> callback) override;
    void PrepareSfx();

    bool IsMuted() const { return m_isMuted; }
    void SetIsMuted(bool muted) { m_isMuted = muted; }
    void Mute(bool mute);

    void PlayMusic(Clip audioClip, float fadeTime);
    void StopMusic(float fadeTime) { PlayMusic(nullptr, fadeTime); }
    const Clip& CurrentMusic() const { return m_bgmCurrent; }
    bool IsSwitchingMusic() const { return m_musicSwitch.IsRunning(); }

    void PlayUISfx(std::string_view sfxName);
    void PlayUISfx(const Clip& clip, float volume) { PlayOneShot(clip, volume); }
    void PlayOneShot(const Clip& clip, float volume);
    void PlayEffect(rt::AudioSource* source, const Clip& clip);
    void PlayFx(const Clip& clip, float volume, Sfx::PlayMode playMode, float overrapTime);
    // The position is accepted for callers that have one; effects are not positional.
    void PlayFx(const Clip& clip, float volume, Sfx::PlayMode playMode, float overrapTime, const glm::vec3& position);
    void PlayFx(const Sfx& sfx);
    void StopAll();

    // What the pool holds now.
    int32_t PoolCount() const { return m_poolCount; }
    size_t IdleCount() const { return m_poolList.size(); }
    const FxGroup* FindGroup(const std::string& clipName) const;
    const UISfx* FindUISfx(std::string_view name) const;

protected:
    void OnAwakeSingleton() override;
    void LateUpdate() override;

private:
    rt::AudioSource* CreateFxSource();
    rt::Routine MusicSwitch(Clip audioClip, float fadeTime);

    bool m_isMuted = false;
    Clip m_bgmCurrent;
    std::unordered_map<std::string, UISfx> m_uiSfxTable;
    int32_t m_poolCount = 0;
    std::vector<rt::Ref<rt::AudioSource>> m_poolList;
    std::unordered_map<std::string, FxGroup> m_groupTable;
    std::vector<std::string> m_invalidGroupList;
    rt::RoutineHandle m_musicSwitch;
};

}  // namespace Kestu::Sound
