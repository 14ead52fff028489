/*
 * Tests the player and the engine without sound: the silent backend keeps the voices, their gains
 * and their times, and the tests read these back. Time moves only through the engine's Step, which
 * makes the end of a clip exact and repeatable. A player has one clip with a position plus any
 * number of one-shots, each of which is a voice of its own in the backend. Voice ids count up from
 * 1 in order of starting, and the tests use them to look voices up.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "runtime/audio/audio_clip.h"
#include "runtime/audio/audio_engine.h"
#include "runtime/audio/audio_player.h"
#include "runtime/audio/silent_audio_backend.h"

namespace {

// Makes a clip of a given length: 0.1 s at 22050 Hz becomes 2205 samples. The sample value does
// not matter, as the tests read only times, gains and voice counts.
std::shared_ptr<const rt::AudioClip> Clip(const char* name, double seconds, int rate = 22050) {
    return rt::AudioClip::FromSamples(name, rate, 1,
                                      std::vector<int16_t>(static_cast<size_t>(seconds * rate), 1000));
}

class SilentAudio : public testing::Test {
protected:
    SilentAudio() : engine(std::make_unique<rt::SilentAudioBackend>()), player(engine) {}
    rt::SilentAudioBackend& Backend() { return static_cast<rt::SilentAudioBackend&>(engine.Backend()); }
    void StepFrames(int frames, float dt) {
        for (int i = 0; i < frames; ++i) engine.Step(dt);
    }
    // Declared before the player, which is built on it and so is destroyed first.
    rt::AudioEngine engine;
    rt::AudioPlayer player;
    std::shared_ptr<const rt::AudioClip> second = Clip("second", 1.0);
};

TEST_F(SilentAudio, PlayAdvancesWithStepsAndEndsAfterTheClip) {
    player.SetClip(second);
    EXPECT_FALSE(player.IsPlaying());
    player.Play();
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_EQ(Backend().VoiceCount(), 1u);
    StepFrames(30, 0.02f);
    EXPECT_NEAR(player.Time(), 0.6f, 1e-4f);
    // 49 steps of 0.02 s reach 0.98 s, still inside the clip; the 0.021 s below takes it to 1.001
    // s and ends it.
    StepFrames(19, 0.02f);
    EXPECT_TRUE(player.IsPlaying());
    engine.Step(0.021f);
    EXPECT_FALSE(player.IsPlaying());
    // After the end the position goes back to zero and the voice is removed, but the clip stays
    // set for another Play.
    EXPECT_EQ(player.Time(), 0.0f);
    EXPECT_EQ(Backend().VoiceCount(), 0u);
    EXPECT_EQ(player.Clip(), second);
}

TEST_F(SilentAudio, LoopWrapsAndPlayRestarts) {
    player.SetClip(second);
    player.SetLoop(true);
    player.Play();
    // One step longer than two passes must wrap by the remainder: 2.25 s lands at 0.25 s.
    engine.Step(2.25f);
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_NEAR(player.Time(), 0.25f, 1e-5f);
    player.Play();
    EXPECT_EQ(player.Time(), 0.0f);
    EXPECT_EQ(Backend().VoiceCount(), 1u);  // the restart replaced the voice
    // Loop off while playing: this pass is the last.
    engine.Step(0.5f);
    player.SetLoop(false);
    // Play restarted at 0, so 0.5 s plus 0.6 s passes the end, and with the loop off the voice
    // stops there.
    engine.Step(0.6f);
    EXPECT_FALSE(player.IsPlaying());
}

TEST_F(SilentAudio, OneShotsOverlapEndOnTheirOwnAndLeaveTheClip) {
    const auto tap = Clip("tap", 0.1);
    player.SetClip(second);
    player.SetVolume(0.5f);
    player.PlayOneShot(tap, 0.4f);
    engine.Step(0.05f);
    player.PlayOneShot(tap);
    // One-shots count as playing even though the player's own clip has not been started.
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_EQ(player.Time(), 0.0f);  // the time is the clip's, which does not play
    EXPECT_EQ(Backend().VoiceCount(), 2u);
    // The one-shot volume scales the player's: 0.5 * 0.4 = 0.2. Without an argument it counts as
    // 1, giving 0.5.
    EXPECT_FLOAT_EQ(Backend().Find(1)->gain, 0.2f);
    EXPECT_FLOAT_EQ(Backend().Find(2)->gain, 0.5f);
    // The first tap is now at 0.11 s and over, while the second, started 0.05 s later, is at 0.06
    // s and still sounds.
    engine.Step(0.06f);
    EXPECT_EQ(Backend().VoiceCount(), 1u);
    EXPECT_TRUE(player.IsPlaying());
    engine.Step(0.05f);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(player.Clip(), second);
}

TEST_F(SilentAudio, StopEndsTheClipAndEveryOneShot) {
    player.SetClip(second);
    player.Play();
    player.PlayOneShot(Clip("tap", 0.1));
    engine.Step(0.05f);
    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(player.Time(), 0.0f);
    EXPECT_EQ(Backend().VoiceCount(), 0u);
    engine.Step(0.05f);  // nothing to advance, nothing revived
    EXPECT_FALSE(player.IsPlaying());
}

TEST_F(SilentAudio, MuteSilencesButTimeGoesOn) {
    player.SetClip(second);
    player.SetVolume(0.8f);
    player.SetMute(true);
    player.Play();
    // Muting gives the voice zero gain instead of holding it back, so the time can run on and
    // unmuting picks up where the clip has got to.
    EXPECT_EQ(Backend().Find(1)->gain, 0.0f);
    engine.Step(0.5f);
    EXPECT_NEAR(player.Time(), 0.5f, 1e-6f);
    player.SetMute(false);
    EXPECT_FLOAT_EQ(Backend().Find(1)->gain, 0.8f);
    engine.Step(0.6f);
    EXPECT_FALSE(player.IsPlaying());
}

TEST_F(SilentAudio, VolumeAndMasterVolumeReachPlayingVoices) {
    player.SetClip(second);
    player.Play();
    player.SetVolume(1.7f);
    EXPECT_EQ(player.Volume(), 1.0f);
    player.SetVolume(-1.0f);
    EXPECT_EQ(player.Volume(), 0.0f);
    player.SetVolume(0.5f);
    engine.SetMasterVolume(0.5f);
    // The master volume multiplies the player's and reaches voices that are already playing: 0.5 *
    // 0.5.
    EXPECT_FLOAT_EQ(Backend().Find(1)->gain, 0.25f);
    // The one-shot volume is not limited to 1: 0.5 * 0.5 * 2 gives 0.5, where a limit would give
    // 0.25.
    player.PlayOneShot(Clip("tap", 0.1), 2.0f);
    EXPECT_FLOAT_EQ(Backend().Find(2)->gain, 0.5f);
}

TEST_F(SilentAudio, SeekingClampsInsideTheClip) {
    player.SetClip(second);
    player.SetTime(0.5f);  // not playing: nothing to seek
    EXPECT_EQ(player.Time(), 0.0f);
    player.Play();
    player.SetTime(0.75f);
    engine.Step(0.1f);
    EXPECT_NEAR(player.Time(), 0.85f, 1e-6f);
    // A position past the end is pulled back to just inside the clip, so seeking does not end it;
    // the next small step does.
    player.SetTime(5.0f);
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_LT(player.Time(), 1.0f);
    engine.Step(0.001f);
    EXPECT_FALSE(player.IsPlaying());
}

TEST_F(SilentAudio, ChangingTheClipStopsItAndNoClipPlaysNothing) {
    // Without a clip, Play does nothing and raises no error, and so does a null one-shot.
    player.Play();
    EXPECT_FALSE(player.IsPlaying());
    player.PlayOneShot(nullptr);
    EXPECT_FALSE(player.IsPlaying());
    player.SetClip(second);
    player.Play();
    player.SetClip(second);  // the same clip keeps playing
    EXPECT_TRUE(player.IsPlaying());
    player.SetClip(Clip("other", 2.0));
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(Backend().VoiceCount(), 0u);
}

TEST_F(SilentAudio, PausedEngineStandsStill) {
    player.SetClip(second);
    player.Play();
    engine.SetPaused(true);
    EXPECT_TRUE(Backend().Paused());
    // Time stepped during a pause is dropped, not saved up: after resuming, the position is 0.25 s
    // and not 5.25 s.
    engine.Step(5.0f);
    EXPECT_EQ(player.Time(), 0.0f);
    engine.SetPaused(false);
    engine.Step(0.25f);
    EXPECT_NEAR(player.Time(), 0.25f, 1e-6f);
}

TEST(AudioEngine, PlayersOutlivingTheirEngineGoQuiet) {
    // Held by pointer so that the engine can be destroyed while the player still exists.
    auto engine = std::make_unique<rt::AudioEngine>(std::make_unique<rt::SilentAudioBackend>());
    EXPECT_EQ(rt::AudioEngine::Instance(), engine.get());
    rt::AudioPlayer player(*engine);
    player.SetClip(Clip("c", 1.0));
    player.Play();
    engine.reset();
    EXPECT_EQ(rt::AudioEngine::Instance(), nullptr);
    EXPECT_FALSE(player.Attached());
    EXPECT_FALSE(player.IsPlaying());
    // Calls on a detached player are allowed and start nothing.
    player.Play();
    player.SetVolume(0.3f);
    EXPECT_FALSE(player.IsPlaying());
}

}  // namespace
