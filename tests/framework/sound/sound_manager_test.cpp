/*
 * Tests the sound manager on a silent audio backend that moves on with the harness frames, so
 * playback positions and fades can be checked by stepping time. Effects take sources from a pool
 * and are grouped by clip name until they finish; music runs on one source that fades out, changes
 * clip and fades in; interface sounds use a source of their own and are found by name. Most tests
 * share a fixture that builds the manager in code. The last two build it from templates, one from
 * the resource folders and one written inline.
 */
#include "framework/sound/sound_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/audio/audio_assets.h"
#include "runtime/audio/audio_clip.h"
#include "runtime/audio/audio_engine.h"
#include "runtime/audio/silent_audio_backend.h"
#include "runtime/core/paths.h"
#include "runtime/core/time.h"
#include "runtime/template/template_builder.h"
#include "runtime/template/template_document.h"
#include "runtime/template/templates.h"
#include "support/harness.h"
#include "support/log_capture.h"

using Kestu::Sound::Sfx;
using Kestu::Sound::SoundManager;
using Kestu::Sound::UISfx;
using testing_support::Harness;
using testing_support::LogCapture;

namespace {

using Clip = std::shared_ptr<const rt::AudioClip>;

// Makes a mono clip of constant samples, seconds * rate of them: 0.5 seconds gives 4000. Every
// call returns a new object, so two clips can share a name without being the same clip.
Clip Tone(const std::string& name, float seconds) {
    const int rate = 8000;
    return rt::AudioClip::FromSamples(name, rate, 1, std::vector<int16_t>(static_cast<size_t>(seconds * rate), 200));
}

UISfx Named(const std::string& name, Clip clip, float volume = 1) {
    UISfx s;
    s.m_name = name;
    // The clip reference takes a pointer to non-const, hence the cast; the clips are passed around
    // as const everywhere else here.
    s.m_clip.Set("Sounds/" + name, std::const_pointer_cast<rt::AudioClip>(clip));
    s.m_volume = volume;
    return s;
}

struct SoundManagerTest : ::testing::Test {
    Harness h;
    // Declared after the harness, so it is destroyed before the engine whose frames it follows.
    rt::AudioEngine audio{std::make_unique<rt::SilentAudioBackend>()};
    SoundManager* sound = nullptr;
    Clip drop = Tone("drop", 0.5f);
    Clip intro = Tone("intro", 30);
    Clip lobby = Tone("lobby", 30);
    Clip play = Tone("play", 30);

    SoundManagerTest() {
        audio.FollowFrames(h.Engine());
        sound = rt::GameObject::Create("SoundManager")->AddComponent<SoundManager>();
        // Set before Initialize, so the names are already there when the manager prepares its
        // sounds.
        sound->m_uiSfx = {Named("Drop", drop, 0.5f), Named("clear", Tone("clear", 0.5f))};
        sound->Initialize(nullptr);
    }

    rt::AudioSource& Bgm() { return *sound->m_bgmAudioSource; }
    // No group means nothing is playing: a clip's group disappears once its last source has
    // finished or been stopped.
    size_t Playing(const std::string& clip) {
        const SoundManager::FxGroup* g = sound->FindGroup(clip);
        return g ? g->m_list.size() : 0;
    }
};

}  // namespace

TEST_F(SoundManagerTest, PoolIsMadeUpFrontAndNamedWithTwoDigits) {
    EXPECT_EQ(sound->PoolCount(), 50);
    EXPECT_EQ(sound->IdleCount(), 50u);
    rt::Transform* root = &sound->m_fxGroupRoot->transform();
    ASSERT_EQ(root->ChildCount(), 50);
    EXPECT_EQ(root->GetChild(0)->gameObject().Name(), "Fx Clip - 00");
    EXPECT_EQ(root->GetChild(7)->gameObject().Name(), "Fx Clip - 07");
    EXPECT_FALSE(root->GetChild(0)->gameObject().ActiveSelf());
}

TEST_F(SoundManagerTest, PlayModesSkipRestartOrStack) {
    struct Case {
        Sfx::PlayMode mode;
        float gap;  // seconds between the two plays
        size_t sources;
        bool restarted;
    };
    // The overlap time passed below is 0.1 seconds, so a gap of 0.05 falls inside it and 0.2
    // outside. The clip lasts 0.5 seconds, so the first voice is still on at the second play in
    // each case.
    const Case cases[] = {
        {Sfx::PlayMode::None, 0.05f, 2, false},
        {Sfx::PlayMode::Ignore, 0.05f, 1, false},
        {Sfx::PlayMode::Ignore, 0.2f, 2, false},  // past the overlap time: a second voice
        {Sfx::PlayMode::Replay, 0.05f, 1, true},
    };
    for (const Case& c : cases) {
        // Clears the voices of the case before, which would otherwise be counted in this one.
        sound->StopAll();
        sound->PlayFx(drop, 0.8f, c.mode, 0.1f);
        h.StepSeconds(c.gap);
        sound->PlayFx(drop, 0.8f, c.mode, 0.1f);
        ASSERT_EQ(Playing("drop"), c.sources) << static_cast<int>(c.mode) << " gap " << c.gap;
        const rt::AudioSource* first = sound->FindGroup("drop")->m_list.front().Get();
        // Only a restart puts the first source back at exactly zero; in the other cases it has
        // moved on by the gap.
        EXPECT_EQ(first->Time() == 0.0f, c.restarted);
        EXPECT_EQ(first->Volume(), 0.8f);
    }
}

TEST_F(SoundManagerTest, FiftyFirstEffectMakesSourceFiftyAndAllComeBack) {
    // The pool starts with 50 sources, so the last of these 51 plays finds it empty and a new
    // source is made. Numbering goes on from the pool, which gives that source the number 50.
    for (int i = 0; i < 51; ++i) sound->PlayFx(drop, 1, Sfx::PlayMode::None, 0);
    EXPECT_EQ(Playing("drop"), 51u);
    EXPECT_EQ(sound->PoolCount(), 51);
    EXPECT_EQ(sound->IdleCount(), 0u);
    EXPECT_EQ(sound->FindGroup("drop")->m_list.back()->gameObject().Name(), "Fx Clip - 50");
    // Longer than the 0.5 second clip, so all voices have ended. The extra source joins the pool
    // too, instead of being destroyed, which makes 51 idle.
    h.StepSeconds(0.6f);
    EXPECT_EQ(sound->FindGroup("drop"), nullptr);
    EXPECT_EQ(sound->IdleCount(), 51u);
    // The pool is last in, first out.
    sound->PlayFx(drop, 1, Sfx::PlayMode::None, 0);
    EXPECT_TRUE(sound->FindGroup("drop")->m_list.front()->gameObject().ActiveSelf());
}

TEST_F(SoundManagerTest, StopAllReturnsEverySource) {
    sound->PlayFx(drop, 1, Sfx::PlayMode::None, 0);
    sound->PlayFx(Tone("hint", 1), 1, Sfx::PlayMode::None, 0);
    sound->StopAll();
    EXPECT_EQ(sound->FindGroup("drop"), nullptr);
    EXPECT_EQ(sound->IdleCount(), 50u);
}

TEST_F(SoundManagerTest, MusicFadesOutThenInAndTheSameMusicIsNotRestarted) {
    sound->PlayMusic(intro, 1);
    // With no music on there is nothing to fade out, so the clip starts within the call, silent,
    // and the fade raises it from zero.
    EXPECT_EQ(Bgm().Volume(), 0.0f);
    EXPECT_TRUE(Bgm().IsPlaying());
    h.StepSeconds(0.5f);
    EXPECT_NEAR(Bgm().Volume(), 0.5f, 0.02f);
    h.StepSeconds(0.6f);
    EXPECT_EQ(Bgm().Volume(), 1.0f);
    const float at = Bgm().Time();
    // Music is compared by name, not by object, so this request leaves the playing clip alone and
    // its position keeps growing.
    sound->PlayMusic(Tone("intro", 30), 1);  // another clip of the same name
    h.Step();
    EXPECT_GT(Bgm().Time(), at);

    sound->PlayMusic(lobby, 1);
    // Halfway through the one-second fade-out the old clip is still on, at about half volume.
    h.StepSeconds(0.5f);
    EXPECT_EQ(Bgm().Clip(), intro);
    EXPECT_NEAR(Bgm().Volume(), 0.5f, 0.02f);
    // Now 1.02 seconds after the request: the fade-out is over, the clip has been changed, and the
    // fade-in has run only about 0.02 seconds. That is why the volume must be under 0.05.
    h.StepSeconds(0.52f);
    EXPECT_EQ(Bgm().Clip(), lobby);
    EXPECT_EQ(sound->CurrentMusic(), lobby);
    EXPECT_LT(Bgm().Volume(), 0.05f);
    // Fade-out and fade-in take a second each, so the whole switch is done at 2.02 seconds.
    h.StepSeconds(1.0f);
    EXPECT_EQ(Bgm().Volume(), 1.0f);
    EXPECT_FALSE(sound->IsSwitchingMusic());

    sound->StopMusic(0);
    h.Step();
    EXPECT_FALSE(Bgm().IsPlaying());
    EXPECT_EQ(sound->CurrentMusic(), nullptr);
}

TEST_F(SoundManagerTest, FadesStandStillWhileTimeStands) {
    sound->PlayMusic(intro, 1);
    h.StepSeconds(0.3f);
    const float v = Bgm().Volume();
    // Fades run on scaled time, so a full second of stepping at scale 0 must leave the volume as
    // it was. The 0.3 seconds before and 0.8 after add up to 1.1, enough to finish the one-second
    // fade.
    rt::Time::SetTimeScale(0);
    h.StepSeconds(1);
    EXPECT_EQ(Bgm().Volume(), v);
    rt::Time::SetTimeScale(1);
    h.StepSeconds(0.8f);
    EXPECT_EQ(Bgm().Volume(), 1.0f);
}

TEST_F(SoundManagerTest, QuickSwitchesNeverFightOverTheVolume) {
    sound->PlayMusic(intro, 0);
    h.Step();
    sound->PlayMusic(lobby, 1);
    h.StepSeconds(0.3f);
    // The newest request replaces the waiting one: lobby must never reach the source, and the
    // fade-out of intro must simply carry on.
    sound->PlayMusic(play, 1);  // before the lobby music ever started
    float last = Bgm().Volume();
    bool lobbyHeard = false, rose = false;
    for (int i = 0; i < 60; ++i) {
        h.Step();
        lobbyHeard |= Bgm().Clip() == lobby;
        // A rise while intro is still on would mean that a second fade is writing the volume
        // against the fade-out. The small margin absorbs rounding.
        if (Bgm().Clip() == intro) rose |= Bgm().Volume() > last + 1e-6f;
        last = Bgm().Volume();
    }
    EXPECT_FALSE(lobbyHeard);
    EXPECT_FALSE(rose);
    h.StepSeconds(1.1f);
    EXPECT_EQ(Bgm().Clip(), play);
    EXPECT_EQ(Bgm().Volume(), 1.0f);

    // Back to the music still on while it fades away: it comes back up without a restart.
    sound->PlayMusic(intro, 1);
    // Stops partway through the one-second fade-out, so play is still the clip on the source when
    // it is asked for again.
    h.StepSeconds(0.4f);
    const float at = Bgm().Time();
    sound->PlayMusic(play, 1);
    h.StepSeconds(1.1f);
    EXPECT_EQ(Bgm().Clip(), play);
    // By then play had been on for at least about 1.4 seconds, one for its fade-in and 0.4 since.
    // A restart would show 1.1 at most, so a larger position proves it went on.
    EXPECT_GT(Bgm().Time(), at);
    EXPECT_EQ(Bgm().Volume(), 1.0f);
}

TEST_F(SoundManagerTest, MuteSilencesMusicAndEverythingNew) {
    sound->PlayMusic(intro, 0);
    sound->PlayFx(drop, 1, Sfx::PlayMode::None, 0);
    sound->Mute(true);
    EXPECT_TRUE(sound->IsMuted());
    EXPECT_TRUE(Bgm().Mute());
    EXPECT_EQ(Playing("drop"), 1u);  // what plays finishes
    sound->PlayFx(drop, 1, Sfx::PlayMode::None, 0);
    sound->PlayUISfx("drop");
    EXPECT_EQ(Playing("drop"), 1u);
    EXPECT_FALSE(sound->m_uiAudioSource->IsPlaying());

    sound->PlayMusic(lobby, 0);
    // Even with no fade, the change of clip is given frames to happen. Muting doesn't hold it
    // back: the new music runs on the muted source and is heard once the mute is lifted.
    h.Step(2);
    EXPECT_EQ(Bgm().Clip(), lobby);
    EXPECT_TRUE(Bgm().Mute());
    sound->Mute(false);
    EXPECT_FALSE(Bgm().Mute());
}

TEST_F(SoundManagerTest, InterfaceSoundsByNameWithoutRegardToCase) {
    sound->PlayUISfx("DROP");
    EXPECT_TRUE(sound->m_uiAudioSource->IsPlaying());
    for (const char* silent : {"", "nothing"}) {
        // Stopped first, so that a sound left over from an earlier call can't pass for one started
        // by this name.
        sound->m_uiAudioSource->Stop();
        sound->PlayUISfx(silent);
        EXPECT_FALSE(sound->m_uiAudioSource->IsPlaying()) << silent;
    }
}

TEST_F(SoundManagerTest, NamesDifferingOnlyInCaseKeepTheFirst) {
    LogCapture log;
    sound->m_uiSfx = {Named("Drop", drop, 0.5f), Named("DROP", drop, 0.9f), Named("clap", Tone("clap", 1))};
    // PrepareSfx runs a second time here, after the fixture's Initialize. With a buffer of zero it
    // adds no sources, and the pool keeps its 50.
    sound->m_maxFxBuffer = 0;
    sound->PrepareSfx();
    EXPECT_EQ(log.Count("DROP"), 1u);
    ASSERT_NE(sound->FindUISfx("drop"), nullptr);
    // The volumes tell the entries apart: 0.5 is the first one, 0.9 would be the duplicate that
    // was refused.
    EXPECT_EQ(sound->FindUISfx("drop")->m_volume, 0.5f);
    EXPECT_NE(sound->FindUISfx("Clap"), nullptr);  // the ones after still count
    EXPECT_EQ(sound->PoolCount(), 50);
}

TEST_F(SoundManagerTest, SfxDescriptionsPickFromTheirRandomClips) {
    Sfx sfx;
    sfx.m_volume = 0.4f;
    sfx.m_audipClip.Set("Sounds/drop", std::const_pointer_cast<rt::AudioClip>(drop));
    sfx.m_randomAudipClip.resize(2);
    sfx.m_randomAudipClip[0].Set("a", std::const_pointer_cast<rt::AudioClip>(Tone("a", 1)));
    sfx.m_randomAudipClip[1].Set("b", std::const_pointer_cast<rt::AudioClip>(Tone("b", 1)));
    for (int i = 0; i < 8; ++i) sound->PlayFx(sfx);
    EXPECT_EQ(Playing("drop"), 0u);
    // The split between the two clips is random, so only the sum is checked. All eight plays must
    // sound, and none may fall to the main clip.
    EXPECT_EQ(Playing("a") + Playing("b"), 8u);
    sfx.m_randomAudipClip.resize(1);  // one is not a choice: the main clip plays
    sound->PlayFx(sfx);
    EXPECT_EQ(Playing("drop"), 1u);
}

TEST(SoundManagerTemplate, NamesEveryInterfaceSoundOfTheGeneratedSet) {
    Harness h;
    rt::AudioEngine audio{std::make_unique<rt::SilentAudioBackend>()};
    audio.FollowFrames(h.Engine());
    // Both roots and the clip loader must be in place before the template is instantiated, since
    // its clips are loaded through them.
    rt::Paths::SetResourceRoot(std::string(COMBYX_SOURCE_DIR) + "/assets/Brevin/Tarvo/Resources");
    rt::Paths::SetGeneratedResourceRoot(std::string(COMBYX_BINARY_DIR) + "/generated/Resources");
    rt::AudioAssets::Install();
    LogCapture log;
    rt::GameObject* go = rt::Templates::Instantiate("Managers/SoundManager");
    ASSERT_NE(go, nullptr);
    auto* sound = go->GetComponent<SoundManager>();
    ASSERT_NE(sound, nullptr);
    sound->Initialize(nullptr);
    for (const char* name : {"prepare", "result", "drop", "hint", "clear", "cancel", "clap", "restore", "dialog_open",
                             "dialog_close", "click", "reward"}) {
        const UISfx* sfx = sound->FindUISfx(name);
        ASSERT_NE(sfx, nullptr) << name;
        EXPECT_TRUE(sfx->m_clip) << name;
    }
    EXPECT_EQ(sound->m_fxGroupRoot->Name(), "FX");
    EXPECT_EQ(sound->m_fxGroupRoot->transform().ChildCount(), 50);
    sound->PlayUISfx("Drop");
    EXPECT_TRUE(sound->m_uiAudioSource->IsPlaying());
    // The music is streamed, the effects decoded.
    auto music = rt::AudioAssets::Load("Sounds/music_lobby");
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->IsStreamed());
    EXPECT_FALSE(sound->FindUISfx("drop")->m_clip->IsStreamed());
    // Loading the same path again must hand out the very clip the manager holds, not a second
    // decoded copy.
    EXPECT_EQ(rt::AudioAssets::Load("Sounds/drop").get(), sound->FindUISfx("drop")->m_clip.Get());
    // A line on any other channel, such as a warning about a sound that can't be loaded, fails the
    // test and shows its text.
    for (const auto& line : log.Lines()) EXPECT_EQ(line.channel, rt::LogChannel::Info) << line.text;
    // The loader is registered for the whole process, so it is taken out again to leave later
    // tests without it.
    rt::TypeRegistry::SetAssetLoader(typeid(rt::AudioClip), nullptr);
}

TEST(SoundManagerTemplate, UsesTheSourcesItsTemplateSetsAndMakesTheRest) {
    Harness h;
    rt::AudioEngine audio{std::make_unique<rt::SilentAudioBackend>()};
    audio.FollowFrames(h.Engine());
    LogCapture log;
    // Music source authored (quieter, looping, not starting by itself); interface source left to the manager.
    const char* text = R"({"name": "Sound", "components": [{"type": "Kestu.Sound.SoundManager",
        "fields": {"m_bgmAudioSource": "Music", "m_maxFxBuffer": 2}}],
        "children": [{"name": "Music", "components": [{"type": "rt.AudioSource",
            "fields": {"m_volume": 0.5, "m_loop": true, "m_playOnAwake": false}}]}]})";
    auto roots = rt::TemplateBuilder(*rt::TemplateDocument::Parse(text, "Test/Sound")).Build(nullptr);
    ASSERT_EQ(roots.size(), 1u);
    auto* sound = roots[0]->GetComponent<SoundManager>();
    ASSERT_NE(sound, nullptr);
    sound->Initialize(nullptr);
    rt::Transform& root = roots[0]->transform();
    // The template names its child as the music source, so the manager must use that one and not
    // make its own BGM object beside it.
    EXPECT_EQ(&sound->m_bgmAudioSource->gameObject(), &root.Find("Music")->gameObject());
    EXPECT_EQ(root.Find("BGM"), nullptr) << "no second music source";
    ASSERT_NE(sound->m_uiAudioSource.Get(), nullptr);
    EXPECT_EQ(sound->m_uiAudioSource->gameObject().Name(), "UI");
    // The buffer size written in the template replaces the 50 that the fixture's manager gets
    // without setting it.
    EXPECT_EQ(sound->PoolCount(), 2);

    const Clip theme = Tone("theme", 30);
    sound->PlayMusic(theme, 0);
    h.Step();
    EXPECT_TRUE(sound->m_bgmAudioSource->IsPlaying());
    EXPECT_TRUE(sound->m_bgmAudioSource->Loop());
    EXPECT_EQ(sound->m_bgmAudioSource->Clip(), theme);
    for (const auto& line : log.Lines()) EXPECT_EQ(line.channel, rt::LogChannel::Info) << line.text;
}
