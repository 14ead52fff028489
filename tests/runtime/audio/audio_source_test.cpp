/*
 * Tests the component that plays a clip from a game object. The harness supplies frames, the
 * engine follows them, and a silent backend stands in for the device, so playing time depends only
 * on the frames stepped. The tests cover how playback reacts to switching, settings and
 * destruction, and how a source is built from a template, copied and saved again.
 */
#include "runtime/audio/audio_source.h"

#include <gtest/gtest.h>

#include <vector>

#include "runtime/audio/audio_clip.h"
#include "runtime/audio/audio_engine.h"
#include "runtime/audio/silent_audio_backend.h"
#include "runtime/core/game_object.h"
#include "runtime/core/time.h"
#include "runtime/template/template_builder.h"
#include "runtime/template/template_document.h"
#include "runtime/template/templates.h"
#include "runtime/template/type_registry.h"
#include "support/harness.h"
#include "support/log_capture.h"

namespace {

class AudioSourceTest : public testing::Test {
protected:
    // Without this link, stepping the harness would not move the audio time. Members are built in
    // order of declaration, so both objects exist here, and the engine is destroyed before the
    // harness it follows.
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
    // With the scale at 0, game time stands still while the source must go on: 30 frames of 0.01 s
    // bring it to 0.3 s.
    rt::Time::SetTimeScale(0);
    harness.Step(30, 0.01f);
    // The scale is global, so it is put back before the test goes on.
    rt::Time::SetTimeScale(1);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.3f, 1e-4f);
    // 0.3 s plus 0.71 s passes the end of the one-second clip.
    harness.StepSeconds(0.71f, 0.01f);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, SwitchingOffStopsAndSwitchingOnPlaysOnAwake) {
    auto* object = rt::GameObject::Create("fx");
    auto* source = object->AddComponent<rt::AudioSource>();
    source->SetClip(clip);
    source->SetLoop(true);
    source->Play();
    // Moves the source to 0.3 s, so a fresh start at 0 can be told from resuming.
    harness.Step(6, 0.05f);
    object->SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    {
        testing_support::LogCapture log;
        // On an inactive object Play starts nothing and logs a message; the request is not kept
        // for later.
        source->Play();
        EXPECT_FALSE(source->IsPlaying());
        EXPECT_TRUE(log.Contains("disabled"));
    }
    object->SetActive(true);  // PlayOnAwake is on by default
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 0.0f);
    source->SetEnabled(false);
    // Cleared while the source is disabled, so enabling it again finds nothing to start.
    source->SetPlayOnAwake(false);
    source->SetEnabled(true);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, SettingsMadeBeforePlayingApplyAndDestroyingStops) {
    auto* object = rt::GameObject::Create("ui");
    auto* source = object->AddComponent<rt::AudioSource>();
    source->SetVolume(0.5f);
    source->SetMute(true);
    // A muted source still starts a voice, and unmuting then only has to change its gain.
    source->PlayOneShot(clip, 0.5f);
    // The cast holds because the fixture builds its engine with this backend.
    auto& backend = static_cast<rt::SilentAudioBackend&>(audio.Backend());
    ASSERT_EQ(backend.VoiceCount(), 1u);
    source->SetMute(false);
    // The first voice gets id 1. Its gain is the source volume times the one-shot volume, 0.5 *
    // 0.5.
    EXPECT_FLOAT_EQ(backend.Find(1)->gain, 0.25f);
    rt::Object::DestroyImmediate(object);
    // The voice is gone without a frame being stepped, so it does not depend on the next update.
    EXPECT_EQ(backend.VoiceCount(), 0u);
}

}  // namespace

TEST_F(AudioSourceTest, TemplatesSetEveryFieldAndNameTheClipByPath) {
    // The loader returns a non-const pointer, hence the cast. It hands out the fixture's own clip,
    // so later checks can compare pointers, and returns null for other paths.
    rt::TypeRegistry::SetAssetLoader<rt::AudioClip>([this](const std::string& path) -> std::shared_ptr<rt::AudioClip> {
        return path == "Sounds/tone" ? std::const_pointer_cast<rt::AudioClip>(clip) : nullptr;
    });
    rt::Templates::Install(harness.Engine());
    testing_support::LogCapture log;
    const char* text = R"({"name": "Music", "children": [
        {"name": "Loop", "components": [{"type": "rt.AudioSource", "fields": {
            "m_clip": "Sounds/tone", "m_volume": 0.4, "m_mute": true, "m_loop": true, "m_playOnAwake": true}}]},
        {"name": "Quiet", "components": [{"type": "rt.AudioSource", "fields": {
            "m_clip": "Sounds/tone", "m_volume": 3, "m_playOnAwake": false}}]}]})";
    auto roots = rt::TemplateBuilder(*rt::TemplateDocument::Parse(text, "Test/Music")).Build(nullptr);
    ASSERT_EQ(roots.size(), 1u);
    auto* loop = roots[0]->transform().Find("Loop")->gameObject().GetComponent<rt::AudioSource>();
    auto* quiet = roots[0]->transform().Find("Quiet")->gameObject().GetComponent<rt::AudioSource>();
    ASSERT_TRUE(loop && quiet);
    EXPECT_EQ(loop->Clip(), clip);
    EXPECT_EQ(loop->ClipPath(), "Sounds/tone");
    EXPECT_FLOAT_EQ(loop->Volume(), 0.4f);
    EXPECT_TRUE(loop->Mute());
    EXPECT_TRUE(loop->Loop());
    // Play on awake starts the looping one when the tree switches on; the other waits.
    EXPECT_TRUE(loop->IsPlaying());
    EXPECT_FALSE(quiet->IsPlaying());
    // Longer than the one-second clip, so a source that did not loop would have ended.
    harness.StepSeconds(1.5f);
    EXPECT_TRUE(loop->IsPlaying()) << "it loops";
    quiet->Play();
    EXPECT_FLOAT_EQ(quiet->Volume(), 1.0f) << "an authored volume beyond 1 is clamped";

    // A copy keeps the settings and the clip; a saved template names the clip by its path.
    rt::GameObject* copy = rt::GameObject::Instantiate(*roots[0]);
    auto* copied = copy->transform().Find("Loop")->gameObject().GetComponent<rt::AudioSource>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->Clip(), clip);
    EXPECT_EQ(copied->ClipPath(), "Sounds/tone");
    EXPECT_TRUE(copied->Loop());
    // Looks for the path with its quotes, so it has to appear as a complete JSON string.
    EXPECT_NE(rt::Templates::Save(*roots[0]).find("\"Sounds/tone\""), std::string::npos);
    // Capturing began before the build, so a warning or error from building, copying or saving
    // fails here.
    for (const auto& line : log.Lines()) EXPECT_EQ(line.channel, rt::LogChannel::Info) << line.text;
    // The loader captures this fixture and is registered globally, so it has to be removed before
    // the fixture goes away.
    rt::TypeRegistry::SetAssetLoader<rt::AudioClip>(nullptr);
}
