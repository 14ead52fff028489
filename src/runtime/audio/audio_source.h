#pragma once
#include <memory>
#include <string>

#include "runtime/core/behaviour.h"
#include "runtime/template/asset_ref.h"
#include "runtime/template/type_registry.h"

namespace rt {

class AudioClip;
class AudioPlayer;

// The sound source of a scene object. It plays through the current audio engine (created on first
// use, so a source may be made before the engine); switching the source or its object off stops it,
// and switching it on plays the clip again when PlayOnAwake is set.
class AudioSource : public Behaviour {
public:
    RT_COMPONENT(AudioSource);

    AudioSource();
    ~AudioSource() override;

    const std::shared_ptr<const AudioClip>& Clip() const { return m_clip.Shared(); }
    // The clip's resource path, when it was given one (templates name clips by path).
    const std::string& ClipPath() const { return m_clip.Path(); }
    void SetClip(std::shared_ptr<const AudioClip> clip, std::string path = {});
    float Volume() const { return m_volume; }
    void SetVolume(float volume);  // clamped to 0..1
    bool Mute() const { return m_mute; }
    void SetMute(bool mute);
    bool Loop() const { return m_loop; }
    void SetLoop(bool loop);
    bool PlayOnAwake() const { return m_playOnAwake; }
    void SetPlayOnAwake(bool play) { m_playOnAwake = play; }

    void Play();
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1);
    void Stop();
    bool IsPlaying() const;
    float Time() const;
    void SetTime(float seconds);

    std::unique_ptr<Component> Clone() const override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    AudioPlayer* Player(const char* operation);

    std::unique_ptr<AudioPlayer> m_player;
    AssetRef<const AudioClip> m_clip;
    float m_volume = 1;
    bool m_mute = false;
    bool m_loop = false;
    bool m_playOnAwake = true;
};

}  // namespace rt
