/*
 * Plays music through one source, interface sounds through another and effects through a pool of
 * sources. Waking makes the sources left unset, and Initialize fills the name table and the pool,
 * so it must run before interface sounds can be found by name. PlayFx moves a source from the idle
 * list into the group of its clip, and LateUpdate moves it back once it has stopped. Music changes
 * run as one routine at a time, spread over frames.
 */
#include "framework/sound/sound_manager.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include <glm/common.hpp>

#include "framework/core/log.h"
#include "runtime/audio/audio_clip.h"
#include "runtime/core/game_object.h"
#include "runtime/core/random.h"
#include "runtime/core/time.h"

namespace Kestu::Sound {

namespace {
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Clips count as the same by name, not by pointer; a null clip matches nothing, not even another
// null.
bool SameName(const SoundManager::Clip& a, const SoundManager::Clip& b) { return a && b && a->Name() == b->Name(); }

rt::AudioSource* MakeSource(const char* name, rt::Transform& parent) {
    auto* source = rt::GameObject::Create(name, &parent)->AddComponent<rt::AudioSource>();
    source->SetPlayOnAwake(false);
    return source;
}
}  // namespace

void SoundManager::OnAwakeSingleton() {
    SystemBehaviour::OnAwakeSingleton();
    // Sources set on the object are kept as they are; looping is switched on only for the music
    // source made here.
    if (!m_bgmAudioSource) {
        m_bgmAudioSource = MakeSource("BGM", transform());
        m_bgmAudioSource->SetLoop(true);
    }
    if (!m_uiAudioSource) m_uiAudioSource = MakeSource("UI", transform());
    if (!m_fxGroupRoot) m_fxGroupRoot = rt::GameObject::Create("FX", &transform());
}

void SoundManager::Initialize(std::function<void(bool)>) { PrepareSfx(); }

void SoundManager::PrepareSfx() {
    m_uiSfxTable.clear();
    for (const UISfx& sfx : m_uiSfx) {
        std::string key = Lower(sfx.m_name);
        if (!m_uiSfxTable.emplace(key, sfx).second)
            Log::Error("Interface sound names must differ in more than case; kept the first - " + sfx.m_name);
    }
    for (int32_t i = 0; i < m_maxFxBuffer; ++i) {
        rt::AudioSource* source = CreateFxSource();
        if (!source) break;
        m_poolList.emplace_back(source);
        source->gameObject().SetActive(false);
    }
}

rt::AudioSource* SoundManager::CreateFxSource() {
    rt::GameObject* root = m_fxGroupRoot.Get();
    rt::Transform& parent = root ? root->transform() : transform();
    char name[32];
    std::snprintf(name, sizeof name, "Fx Clip - %02d", static_cast<int>(m_poolCount));
    auto* go = rt::GameObject::Create(name, &parent);
    go->transform().SetLocalPosition(glm::vec3(0.0f));
    go->transform().SetLocalScale(glm::vec3(1.0f));
    go->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    auto* source = go->AddComponent<rt::AudioSource>();
    source->SetPlayOnAwake(false);
    // Counts the sources made, idle or playing, and numbers their names from 0: the eighth is "Fx
    // Clip - 07".
    ++m_poolCount;
    return source;
}

// Music goes on silently and can come back, while new effects and interface sounds are refused at
// their start; those already playing are left to finish.
void SoundManager::Mute(bool mute) {
    m_isMuted = mute;
    if (rt::AudioSource* bgm = m_bgmAudioSource.Get()) bgm->SetMute(mute);
}

void SoundManager::PlayMusic(Clip audioClip, float fadeTime) {
    const bool switching = m_musicSwitch.IsRunning();
    // During a switch even the current clip must get through, since that is how a fade-out is
    // called back.
    if (!switching && SameName(audioClip, m_bgmCurrent)) return;
    // Two switches at once would fight over the volume; the newer one takes over from where
    // the older left it.
    if (switching) StopRoutine(m_musicSwitch);
    m_musicSwitch = StartRoutine(MusicSwitch(std::move(audioClip), fadeTime));
}

// Fades the old clip out, swaps, then fades the new one in. The clip is taken by value because the
// routine outlives the call. m_bgmCurrent changes only once the old clip is out, which is what
// lets resume recognise an interrupted fade-out. A null clip, as sent by StopMusic, ends the
// routine after the swap.
rt::Routine SoundManager::MusicSwitch(Clip audioClip, float fadeTime) {
    rt::Ref<rt::AudioSource> ref = m_bgmAudioSource;
    if (!ref) co_return;
    // Asked for the music that is still on (a switch away from it was cut short): bring it
    // back up instead of restarting it.
    const bool resume = SameName(audioClip, m_bgmCurrent) && SameName(ref->Clip(), audioClip) && ref->IsPlaying();
    if (m_bgmCurrent && !resume) {
        if (fadeTime > 0) {
            // Starts at the present volume, not at m_bgmVolume, as a fade cut short may have left
            // it anywhere in between.
            const float from = ref->Volume();
            for (float t = 0; t < fadeTime;) {
                co_await rt::NextFrame{};
                // The source may have been destroyed while the routine waited for the frame.
                if (!ref) co_return;
                t += rt::Time::DeltaTime();
                ref->SetVolume(glm::mix(from, 0.0f, std::clamp(t / fadeTime, 0.0f, 1.0f)));
            }
        }
        ref->SetVolume(0);
        ref->Stop();
        ref->SetClip(nullptr);
    }
    m_bgmCurrent = audioClip;
    if (!resume) ref->SetClip(audioClip);
    if (!audioClip) co_return;
    ref->SetMute(m_isMuted);
    if (fadeTime > 0) {
        // A fade-out from 1 over 2 seconds, cut after 0.5, leaves 0.75, and the resumed clip moves
        // from there to m_bgmVolume. The clamp below makes the last step land on that volume even
        // when a long frame takes t past fadeTime.
        const float from = resume ? ref->Volume() : 0.0f;
        if (!resume) {
            ref->SetVolume(0);
            ref->Play();
        }
        for (float t = 0; t < fadeTime;) {
            co_await rt::NextFrame{};
            if (!ref) co_return;
            t += rt::Time::DeltaTime();
            ref->SetVolume(glm::mix(from, m_bgmVolume, std::clamp(t / fadeTime, 0.0f, 1.0f)));
        }
    } else {
        ref->SetVolume(m_bgmVolume);
        if (!resume) ref->Play();
    }
}

const UISfx* SoundManager::FindUISfx(std::string_view name) const {
    auto it = m_uiSfxTable.find(Lower(name));
    return it == m_uiSfxTable.end() ? nullptr : &it->second;
}

void SoundManager::PlayUISfx(std::string_view sfxName) {
    if (sfxName.empty() || m_isMuted) return;
    if (const UISfx* sfx = FindUISfx(sfxName)) PlayOneShot(sfx->m_clip.Shared(), sfx->m_volume);
}

void SoundManager::PlayOneShot(const Clip& clip, float volume) {
    if (!clip || m_isMuted) return;
    if (rt::AudioSource* ui = m_uiAudioSource.Get()) ui->PlayOneShot(clip, volume);
}

void SoundManager::PlayEffect(rt::AudioSource* source, const Clip& clip) {
    if (!source || !clip || m_isMuted) return;
    source->PlayOneShot(clip);
}

void SoundManager::PlayFx(const Clip& clip, float volume, Sfx::PlayMode playMode, float overrapTime,
                          const glm::vec3&) {
    PlayFx(clip, volume, playMode, overrapTime);
}

void SoundManager::PlayFx(const Sfx& sfx) {
    Clip clip = sfx.m_audipClip.Shared();
    // The random list counts only from two entries on; with fewer, m_audipClip plays. The index
    // relies on Range leaving out its upper bound, so three entries give 0 to 2.
    if (sfx.m_randomAudipClip.size() >= 2) {
        const int i = rt::Random::Shared().Range(0, static_cast<int>(sfx.m_randomAudipClip.size()));
        clip = sfx.m_randomAudipClip[static_cast<size_t>(i)].Shared();
    }
    PlayFx(clip, sfx.m_volume, sfx.m_playMode, sfx.m_overrapTime);
}

void SoundManager::PlayFx(const Clip& clip, float volume, Sfx::PlayMode playMode, float overrapTime) {
    if (!clip || m_isMuted) return;
    FxGroup& group = m_groupTable[clip->Name()];
    group.m_name = clip->Name();

    rt::AudioSource* source = nullptr;
    // Looks from the newest source back for one that has stopped or is at most overrapTime into
    // the clip. With 0.1, a source at 0.05 seconds matches, so Ignore plays nothing and Replay
    // restarts it; one still playing at 0.3 does not match, and another source is used.
    if (playMode != Sfx::PlayMode::None) {
        for (auto it = group.m_list.rbegin(); it != group.m_list.rend(); ++it) {
            rt::AudioSource* s = it->Get();
            if (s && (!s->IsPlaying() || s->Time() <= overrapTime)) {
                source = s;
                break;
            }
        }
    }
    if (source && playMode == Sfx::PlayMode::Ignore) return;
    if (!source) {
        while (!m_poolList.empty() && !m_poolList.back()) m_poolList.pop_back();
        if (!m_poolList.empty()) {
            source = m_poolList.back().Get();
            m_poolList.pop_back();
            source->gameObject().SetActive(true);
        } else {
            // An empty pool is no limit: the extra source joins the pool when it finishes, so the
            // total can pass m_maxFxBuffer.
            source = CreateFxSource();
        }
        group.m_list.emplace_back(source);
    }
    // Set each time, since a pooled source may still carry the values of its last use.
    source->SetVolume(volume);
    source->SetClip(clip);
    source->Play();
}

void SoundManager::LateUpdate() {
    m_invalidGroupList.clear();
    for (auto& [name, group] : m_groupTable) {
        // Runs backwards so that erasing an entry does not shift those still to be visited; the
        // rest keep their oldest-first order.
        for (size_t i = group.m_list.size(); i-- > 0;) {
            rt::AudioSource* s = group.m_list[i].Get();
            if (s && s->IsPlaying()) continue;
            if (s) {
                s->gameObject().SetActive(false);
                m_poolList.emplace_back(s);
            }
            group.m_list.erase(group.m_list.begin() + static_cast<std::ptrdiff_t>(i));
        }
        // Erasing from the map inside its own range-for would break the iteration, so the names
        // are collected here and erased afterwards.
        if (group.m_list.empty()) m_invalidGroupList.push_back(name);
    }
    for (const std::string& name : m_invalidGroupList) m_groupTable.erase(name);
}

// Stops the grouped effects only; music and interface sounds go on. Sources return to the pool
// here instead of waiting for LateUpdate.
void SoundManager::StopAll() {
    for (auto& [name, group] : m_groupTable) {
        for (auto& ref : group.m_list) {
            if (rt::AudioSource* s = ref.Get()) {
                s->Stop();
                s->gameObject().SetActive(false);
                m_poolList.emplace_back(s);
            }
        }
        group.m_list.clear();
    }
    m_groupTable.clear();
}

const SoundManager::FxGroup* SoundManager::FindGroup(const std::string& clipName) const {
    auto it = m_groupTable.find(clipName);
    return it == m_groupTable.end() ? nullptr : &it->second;
}

}  // namespace Kestu::Sound

RT_REGISTER_ENUM(Kestu::Sound::Sfx::PlayMode, "Kestu.Sound.Sfx.PlayMode") {
    type.Value("None", Kestu::Sound::Sfx::PlayMode::None)
        .Value("Ignore", Kestu::Sound::Sfx::PlayMode::Ignore)
        .Value("Replay", Kestu::Sound::Sfx::PlayMode::Replay);
}

RT_REGISTER_TYPE(Kestu::Sound::UISfx, "Kestu.Sound.UISfx") {
    type.Field("m_name", &Kestu::Sound::UISfx::m_name);
    type.Field("m_clip", &Kestu::Sound::UISfx::m_clip);
    type.Field("m_volume", &Kestu::Sound::UISfx::m_volume);
}

RT_REGISTER_TYPE(Kestu::Sound::Sfx, "Kestu.Sound.Sfx") {
    type.Field("m_volume", &Kestu::Sound::Sfx::m_volume);
    type.Field("m_playMode", &Kestu::Sound::Sfx::m_playMode);
    type.Field("m_overrapTime", &Kestu::Sound::Sfx::m_overrapTime);
    type.Field("m_audipClip", &Kestu::Sound::Sfx::m_audipClip);
    type.Field("m_randomAudipClip", &Kestu::Sound::Sfx::m_randomAudipClip);
}

// Settings only; the pool, the groups and the music state are built at run time.
RT_REGISTER_TYPE(Kestu::Sound::SoundManager, "Kestu.Sound.SoundManager") {
    using S = Kestu::Sound::SoundManager;
    type.Field("m_bgmVolume", &S::m_bgmVolume);
    type.Field("m_fxVolume", &S::m_fxVolume);
    type.Field("m_fxGroupRoot", &S::m_fxGroupRoot);
    type.Field("m_bgmAudioSource", &S::m_bgmAudioSource);
    type.Field("m_uiAudioSource", &S::m_uiAudioSource);
    type.Field("m_uiSfx", &S::m_uiSfx);
    type.Field("m_maxFxBuffer", &S::m_maxFxBuffer);
    type.Field("m_toleranceTime", &S::m_toleranceTime);
}
