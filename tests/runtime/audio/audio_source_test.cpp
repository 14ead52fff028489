#include "runtime/audio/audio_source.h"

#include <gtest/gtest.h>

#include <vector>

#include "runtime/audio/audio_clip.h"
#include "runtime/audio/audio_engine.h"
#include "runtime/audio/silent_audio_backend.h"
#include "runtime/core/game_object.h"
#include "runtime/core/time.h"
#include "support/harness.h"
#include "support/log_capture.h"

namespace {

class AudioSourceTest : public testing::Test {
protected:
    AudioSourceTest() { audio.FollowFrames(harness.Engine()); }
    testing_support::Harness harness;
    rt::AudioEngine audio{std::make_unique<rt::SilentAudioBackend>()};
    std::shared_ptr<const rt::AudioClip> clip =
        rt::AudioClip::FromSamples("tone", 22050, 1, std::vector<int16_t>(22050, 100));  // 1 s
};

TEST_F(AudioSourceTest, AdvancesWithUnscaledFramesEvenWhenTimeStands) {
    auto* source = rt::GameObject::Create("music")->AddComponent<rt::AudioSource>();
    source->SetClip(clip);
    source->Play();
    rt::Time::SetTimeScale(0);
    harness.Step(30, 0.01f);
    rt::Time::SetTimeScale(1);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.3f, 1e-4f);
    harness.StepSeconds(0.71f, 0.01f);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, SwitchingOffStopsAndSwitchingOnPlaysOnAwake) {
    auto* object = rt::GameObject::Create("fx");
    auto* source = object->AddComponent<rt::AudioSource>();
    source->SetClip(clip);
    source->SetLoop(true);
    source->Play();
    harness.Step(6, 0.05f);
    object->SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    {
        testing_support::LogCapture log;
        source->Play();
        EXPECT_FALSE(source->IsPlaying());
        EXPECT_TRUE(log.Contains("disabled"));
    }
    object->SetActive(true);  // PlayOnAwake is on by default
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 0.0f);
    source->SetEnabled(false);
    source->SetPlayOnAwake(false);
    source->SetEnabled(true);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, SettingsMadeBeforePlayingApplyAndDestroyingStops) {
    auto* object = rt::GameObject::Create("ui");
    auto* source = object->AddComponent<rt::AudioSource>();
    source->SetVolume(0.5f);
    source->SetMute(true);
    source->PlayOneShot(clip, 0.5f);
    auto& backend = static_cast<rt::SilentAudioBackend&>(audio.Backend());
    ASSERT_EQ(backend.VoiceCount(), 1u);
    source->SetMute(false);
    EXPECT_FLOAT_EQ(backend.Find(1)->gain, 0.25f);
    rt::Object::DestroyImmediate(object);
    EXPECT_EQ(backend.VoiceCount(), 0u);
}

}  // namespace
