/*
 * Exercises the sound player against a headless mixer: which channel a request gets, and how
 * fades, pauses, mutes and volume changes move that channel from frame to frame. Most tests share
 * a fixture whose controller node carries three audio sources, and the player built on that node
 * uses them as its pool. A request acts on its channel immediately, but a fade only progresses
 * when a frame is run, so tests alternate requests with simulated frames and then read the
 * channels directly. The last tests leave the fixture out and cover sources loaded from scene
 * text, copied or destroyed.
 */
#include "audio/sound_player.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_audio.h"
#include "platform/headless/headless_platform.h"
#include "platform/node.h"
#include "platform/scene_loader.h"
#include "platform/time.h"
#include "platform/ui/selectable.h"
#include "support/paths.h"

namespace tl {
namespace {

using Type = SoundPlayer::Type;

// The clip holds one constant value, at 8000 samples a second: 0.5 seconds gives 4000 samples.
// Each call returns a new clip object, so two tones with the same name still count as different
// clips.
AudioClipPtr Tone(const char* name, float seconds, float value = 0.25f) {
  return std::make_shared<AudioClip>(name, 8000, 1,
                                     std::vector<float>(size_t(seconds * 8000), value));
}

class SoundPlayerTest : public ::testing::Test {
 protected:
  // The player is not built here, so a test can still change the controller before the pool is
  // taken from it.
  void SetUp() override {
    Time::Reset();
    m_controller = m_scene.CreateRoot("Controller");
    for (int i = 0; i < 3; ++i) m_sources.push_back(m_controller->AddBehaviour<AudioSource>());
  }
  void TearDown() override { Time::Reset(); }

  // The first call builds the player from the sources the controller has at that moment, so extra
  // pool sources must be added before it. After m_player.reset() another call would build a new
  // player.
  SoundPlayer& Player() {
    if (!m_player) m_player = std::make_unique<SoundPlayer>(m_controller);
    return *m_player;
  }
  // The index is the order in which SetUp added the sources, which is also the order of the
  // player's pool.
  AudioChannel& Channel(int i) { return m_sources[size_t(i)]->channel(); }
  // One frame as the app runs it: the controller advances the fades, then the audio is mixed.
  void Frame(float dt = 0.02f) {
    // The clock must move first: the player's Advance takes no time step of its own, while the
    // mixer is handed the same dt directly.
    Time::Advance(dt);
    Player().Advance();
    m_audio.Advance(dt);
  }
  // The quotient is rounded because float division can land just under a whole number, and
  // truncating would then lose a frame. With the default step, 0.5 seconds runs 25 frames.
  void Frames(float seconds, float dt = 0.02f) {
    for (int i = 0; i < int(std::lround(seconds / dt)); ++i) Frame(dt);
  }
  // Counts only the three sources from SetUp, so a channel owned by another node does not show up
  // here. A paused channel does not count as playing.
  int PlayingCount() {
    int n = 0;
    for (int i = 0; i < 3; ++i) n += Channel(i).isPlaying();
    return n;
  }

  // Members are destroyed in reverse order, so the player goes before the scene that owns its
  // sources, and the mixer outlives both. Keep this order when adding members.
  HeadlessAudio m_audio{48000, 2};
  Scene m_scene;
  Node* m_controller = nullptr;
  std::vector<AudioSource*> m_sources;
  std::unique_ptr<SoundPlayer> m_player;
  AudioClipPtr m_music = Tone("music", 4), m_voice = Tone("voice", 1), m_click = Tone("click", 1);
};

TEST_F(SoundPlayerTest, TakesTheNodesChannelsInOrderWithTheirOwnVolume) {
  // Added before Player() is first called, so it joins the pool as the fourth entry and brings its
  // own volume with it.
  m_controller->AddBehaviour<AudioSource>()->m_volume = 0.7f;
  SoundPlayer& player = Player();
  EXPECT_EQ(SoundPlayer::instance(), &player);
  ASSERT_EQ(player.audioSources().size(), 4u);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(player.audioSources()[size_t(i)].audioSource, m_sources[size_t(i)]);
  EXPECT_EQ(player.audioSources()[0].type, Type::SFX);
  EXPECT_FLOAT_EQ(player.audioSources()[3].audioVolume, 0.7f);
  m_player.reset();
  EXPECT_EQ(SoundPlayer::instance(), nullptr);
}

TEST_F(SoundPlayerTest, OncePlaysAClipOnlyOnce) {
  AudioSource* first = Player().PlayVoice(m_voice, false, true);
  AudioSource* second = Player().PlayVoice(m_voice, false, true);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(PlayingCount(), 1);
  // Without the once flag the same clip may overlap itself, so this request takes a second
  // channel.
  AudioSource* third = Player().PlayVoice(m_voice);
  ASSERT_NE(third, nullptr);
  EXPECT_NE(third, first);
  EXPECT_EQ(PlayingCount(), 2);
  EXPECT_TRUE(Player().IsAnyVoicePlaying());
  EXPECT_FALSE(Player().IsAnyPlaying(Type::Music));
}

TEST_F(SoundPlayerTest, RequestWithEveryChannelBusyIsDropped) {
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Player().PlayMusic(Tone("m", 2), true));
  // Moves the playing positions off zero; otherwise a channel wrongly restarted by the dropped
  // request would look untouched.
  Frame();
  std::vector<float> before;
  for (int i = 0; i < 3; ++i) before.push_back(Channel(i).time());
  EXPECT_EQ(Player().PlaySound(m_click), nullptr);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NE(Channel(i).clip(), m_click);
    EXPECT_EQ(Channel(i).time(), before[size_t(i)]);
    EXPECT_EQ(Player().audioSources()[size_t(i)].type, Type::Music);
  }
}

// The fade's speed comes from the volume it starts at: 0.8 over one second is 0.08 per 0.1 second
// frame. Nine frames leave 0.08 and the channel still playing; the tenth reaches zero, which stops
// it and drops its clip.
TEST_F(SoundPlayerTest, FadeOutLowersAtTheTargetsRateThenStopsAndUnloads) {
  Player().SetMusicVolume(0.8f);
  AudioSource* music = Player().PlayMusic(m_music, true);
  ASSERT_TRUE(music);
  EXPECT_FLOAT_EQ(music->channel().volume(), 0.8f);
  Player().StopMusic(1.0f);
  for (int i = 1; i < 10; ++i) {
    Frame(0.1f);
    EXPECT_NEAR(music->channel().volume(), 0.8f - 0.08f * float(i), 1e-5f) << i;
    EXPECT_TRUE(music->channel().isPlaying());
  }
  Frame(0.1f);
  EXPECT_FALSE(music->channel().isPlaying());
  EXPECT_EQ(music->channel().clip(), nullptr);
  EXPECT_FALSE(Player().IsAnyPlaying(Type::Music));
}

// Stopping by clip ends one matching channel per call, here the first in the pool. The return
// value tells whether a match was found, so it is false for null, for a clip that no channel
// holds, and again once both channels have been unloaded.
TEST_F(SoundPlayerTest, StopAtOnceAndStopByClip) {
  AudioSource* a = Player().PlaySound(m_click, true);
  AudioSource* b = Player().PlaySound(m_click, true);
  EXPECT_FALSE(Player().Stop(nullptr));
  EXPECT_FALSE(Player().Stop(m_voice));
  EXPECT_TRUE(Player().Stop(m_click));
  EXPECT_FALSE(a->channel().isPlaying());
  EXPECT_EQ(a->channel().clip(), nullptr);
  EXPECT_TRUE(b->channel().isPlaying());
  EXPECT_TRUE(Player().Stop(m_click, 0.5f));
  Frames(0.5f);
  EXPECT_FALSE(b->channel().isPlaying());
  EXPECT_FALSE(Player().Stop(m_click));
}

TEST_F(SoundPlayerTest, PauseThenResumeContinuesFromTheSamePosition) {
  AudioSource* music = Player().PlayMusic(m_music, true);
  Frames(0.5f);
  EXPECT_TRUE(Player().Pause(m_music, 0.2f));
  Frames(0.2f);
  ASSERT_TRUE(music->channel().isPaused());
  EXPECT_FALSE(music->channel().isPlaying());
  const float pausedAt = music->channel().time();
  // The music keeps playing while it fades out, so 0.5 plus 0.2 seconds have passed. The tolerance
  // allows for one 0.02 second frame, since the pause takes effect in the player's step, before
  // that frame is mixed.
  EXPECT_NEAR(pausedAt, 0.7f, 0.021f);
  Frames(0.5f);
  EXPECT_EQ(music->channel().time(), pausedAt);
  for (float s : m_audio.lastMix()) EXPECT_EQ(s, 0.0f);

  EXPECT_TRUE(Player().Resume(m_music, 0.4f));
  EXPECT_TRUE(music->channel().isPlaying());
  // Resuming with a fade starts from silence. After 0.1 of 0.4 seconds the volume is 0.25, and
  // three more such frames bring it to 1, where the fade speed returns to zero.
  EXPECT_EQ(music->channel().volume(), 0.0f);
  Frame(0.1f);
  EXPECT_NEAR(music->channel().volume(), 0.25f, 1e-5f);
  EXPECT_NEAR(music->channel().time(), pausedAt + 0.1f, 0.001f);
  Frames(0.3f, 0.1f);
  EXPECT_FLOAT_EQ(music->channel().volume(), 1.0f);
  EXPECT_EQ(Player().audioSources()[0].fadeSpeed, 0.0f);
  EXPECT_FALSE(Player().Pause(m_voice));
  EXPECT_FALSE(Player().Resume(m_voice));
}

TEST_F(SoundPlayerTest, PauseAndResumeAtOnce) {
  AudioSource* music = Player().PlayMusic(m_music, true, false, 1.0f);
  // Leaves the fade-in half done, so the immediate resume below has to bring back the full target
  // volume and not the level at which the pause caught it.
  Frame(0.5f);
  EXPECT_TRUE(Player().Pause(m_music, 0));
  EXPECT_TRUE(music->channel().isPaused());
  EXPECT_TRUE(Player().Resume(m_music, 0));
  EXPECT_TRUE(music->channel().isPlaying());
  EXPECT_FLOAT_EQ(music->channel().volume(), 1.0f);
}

TEST_F(SoundPlayerTest, VolumeChangeDuringAFadeMovesOnlyItsTarget) {
  AudioSource* music = Player().PlayMusic(m_music, true, false, 1.0f);
  AudioSource* click = Player().PlaySound(m_click, true);
  Frame(0.5f);
  EXPECT_NEAR(music->channel().volume(), 0.5f, 1e-5f);
  Player().SetMusicVolume(0.6f);
  EXPECT_NEAR(music->channel().volume(), 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(Player().audioSources()[0].audioVolume, 0.6f);
  EXPECT_FLOAT_EQ(Player().audioSources()[0].fadeSpeed, 1.0f);
  // At a speed of 1 per second this frame would carry the volume from 0.5 to 0.7. It must stop at
  // the new target of 0.6 and end the fade there.
  Frame(0.2f);
  EXPECT_FLOAT_EQ(music->channel().volume(), 0.6f);
  EXPECT_EQ(Player().audioSources()[0].fadeSpeed, 0.0f);
  // Without a fade the volume follows at once; other kinds keep theirs.
  Player().SetMusicVolume(0.3f);
  EXPECT_FLOAT_EQ(music->channel().volume(), 0.3f);
  EXPECT_FLOAT_EQ(click->channel().volume(), 1.0f);
  // Volumes above 1 are clamped to 1.
  Player().SetMusicVolume(7);
  EXPECT_FLOAT_EQ(Player().volume(Type::Music), 1.0f);
}

// With a target of zero the fade has no distance to cover, so the first frame must already treat
// it as finished. Otherwise a silent loop would hold its channel for good.
TEST_F(SoundPlayerTest, FadeInTowardsSilenceStopsOnTheFirstFrame) {
  Player().SetSoundsVolume(0);
  AudioSource* click = Player().PlaySound(m_click, true, false, 1.0f);
  ASSERT_TRUE(click);
  EXPECT_TRUE(click->channel().isPlaying());
  Frame();
  EXPECT_FALSE(click->channel().isPlaying());
  EXPECT_EQ(click->channel().clip(), nullptr);
}

// The mirror case: the volume is zero before the fade-out begins, and the channel must still be
// stopped.
TEST_F(SoundPlayerTest, FadeOutFromSilenceStillEnds) {
  Player().SetMusicVolume(0);
  AudioSource* music = Player().PlayMusic(m_music, true);
  Player().StopMusic(1.0f);
  Frame();
  EXPECT_FALSE(music->channel().isPlaying());
}

TEST_F(SoundPlayerTest, MutingTwiceFadesOnceAndUnmutingRestartsNothing) {
  AudioSource* music = Player().PlayMusic(m_music, true);
  Player().MuteMusic(true);
  // A negative speed marks a fade-out; -2 takes full volume to zero in half a second. After 0.3
  // seconds 0.4 is left, and the remaining 0.2 seconds finish it only if the second mute leaves
  // the running fade alone.
  EXPECT_FLOAT_EQ(Player().audioSources()[0].fadeSpeed, -2.0f);
  Frames(0.3f, 0.1f);
  Player().MuteMusic(true);
  EXPECT_NEAR(music->channel().volume(), 0.4f, 1e-5f);
  Frames(0.2f, 0.1f);
  EXPECT_FALSE(music->channel().isPlaying());
  Player().MuteMusic(false);
  Frames(0.2f);
  EXPECT_FALSE(Player().IsAnyPlaying(Type::Music));
  EXPECT_FALSE(Player().isMuted(Type::Music));
}

TEST_F(SoundPlayerTest, MutedKindPlaysNothing) {
  Player().MuteSounds(true);
  EXPECT_EQ(Player().PlaySound(m_click), nullptr);
  AudioSource* own = m_controller->CreateChild("Own")->AddBehaviour<AudioSource>();
  // The overload that takes a caller's own source obeys the mute as well, although that source is
  // not in the pool.
  Player().PlaySound(own, m_click);
  EXPECT_FALSE(own->channel().isPlaying());
  EXPECT_EQ(PlayingCount(), 0);
  EXPECT_TRUE(Player().PlayMusic(m_music));
}

TEST_F(SoundPlayerTest, ControlsClickOnTheEffectsChannelsSoMutingEffectsMutesClicks) {
  // Builds the player first, because PlayClick is static and without a player it plays nothing.
  Player();
  Selectable::PlayClick(m_click);
  EXPECT_EQ(PlayingCount(), 1);
  // Frees the channel of the first click, so the count below reflects only the click made while
  // muted.
  Player().StopSounds();
  Player().MuteSounds(true);
  Selectable::PlayClick(m_click);
  EXPECT_EQ(PlayingCount(), 0);
  m_player.reset();
  Selectable::PlayClick(m_click);  // with no player, a click is silent and harmless
}

TEST_F(SoundPlayerTest, PausedClipOfAMutedKindStaysPaused) {
  AudioSource* music = Player().PlayMusic(m_music, true);
  Player().Pause(m_music);
  Player().MuteMusic(true);
  EXPECT_FALSE(Player().Resume(m_music));
  EXPECT_TRUE(music->channel().isPaused());
}

TEST_F(SoundPlayerTest, OnceFadesALoopOnItsWayOutBackIn) {
  AudioSource* music = Player().PlayMusic(m_music, true);
  Player().StopMusic(1.0f);
  Frame(0.5f);
  EXPECT_EQ(Player().PlayMusic(m_music, true, true, 0.25f), music);
  // The fade-out had reached 0.5, yet the new speed is the full target over the new time, 1 / 0.25
  // = 4. The way back therefore takes only 0.125 seconds, and the volume is held at 1 for the rest
  // of the frame.
  EXPECT_FLOAT_EQ(Player().audioSources()[0].fadeSpeed, 4.0f);
  Frame(0.25f);
  EXPECT_FLOAT_EQ(music->channel().volume(), 1.0f);
  EXPECT_TRUE(music->channel().isPlaying());
  // A one-shot on its way out is left to end; the clip starts afresh elsewhere.
  AudioSource* voice = Player().PlayVoice(m_voice);
  Player().StopVoices(1.0f);
  AudioSource* again = Player().PlayVoice(m_voice, false, true);
  ASSERT_TRUE(again);
  EXPECT_NE(again, voice);
}

// A channel that already holds the requested clip wins over an earlier empty one. A clip that no
// idle channel holds goes to the first idle channel, here channel 0.
TEST_F(SoundPlayerTest, IdleChannelHoldingTheClipIsPreferred) {
  Player().PlayVoice(m_voice);
  AudioSource* music = Player().PlayMusic(m_music);
  Player().Pause(m_music);
  Player().Stop(m_voice);
  // Channel 0 is idle and empty, channel 1 is paused with the music.
  EXPECT_EQ(Player().PlayMusic(m_music), music);
  EXPECT_EQ(music->channel().time(), 0.0f);
  EXPECT_EQ(Player().PlaySound(m_click), m_sources[0]);
}

TEST_F(SoundPlayerTest, ClipThatEndsFreesItsChannel) {
  // Three overlapping plays of one clip fill the pool, which works because the once flag is not
  // set.
  for (int i = 0; i < 3; ++i) Player().PlayVoice(m_voice);
  EXPECT_EQ(Player().PlaySound(m_click), nullptr);
  Frames(1.0f);
  EXPECT_EQ(PlayingCount(), 0);
  EXPECT_NE(Player().PlaySound(m_click), nullptr);
}

// Destruction has two stages: Destroy takes the source out of use, and ReleaseDestroyed frees it
// later. The player's entry for it must be skipped in both, by requests, by StopAll and by
// Advance. StopAll also frees channel 1, so the last request can land there again.
TEST_F(SoundPlayerTest, DestroyedChannelIsSkipped) {
  Player();
  Node::Destroy(m_sources[0]);
  EXPECT_EQ(Player().PlaySound(m_click), m_sources[1]);
  Player().StopAll(Type::SFX, 0);
  Player().Advance();
  m_scene.ReleaseDestroyed();
  EXPECT_EQ(Player().PlaySound(m_click), m_sources[1]);
}

TEST_F(SoundPlayerTest, OwnedChannelPlaysAtTheEffectsVolumeOutsideThePool) {
  AudioSource* own = m_controller->CreateChild("Own")->AddBehaviour<AudioSource>();
  Player().SetSoundsVolume(0.4f);
  Player().PlaySound(own, m_click, true);
  EXPECT_TRUE(own->channel().isPlaying());
  EXPECT_TRUE(own->channel().loop());
  EXPECT_FLOAT_EQ(own->channel().volume(), 0.4f);
  // Stopping a kind reaches only the pool, so whoever owns this source has to stop it.
  Player().StopSounds(0);
  EXPECT_TRUE(own->channel().isPlaying());
  Player().PlaySound(nullptr, m_click, false);
}

TEST_F(SoundPlayerTest, SoundPlayOnAnOwnedChannel) {
  AudioSource* own = m_controller->CreateChild("Own")->AddBehaviour<AudioSource>();
  AudioChannel& c = own->channel();
  EXPECT_FALSE(Sound::Play(nullptr, m_click));
  EXPECT_TRUE(Sound::Play(own, m_click, true));
  EXPECT_TRUE(c.loop());
  EXPECT_FALSE(Sound::Play(own, m_voice));               // busy, not forced
  EXPECT_FALSE(Sound::Play(own, m_click, false, true));  // forced, same clip
  EXPECT_EQ(c.clip(), m_click);
  EXPECT_TRUE(Sound::Play(own, m_voice, false, true));  // forced, another clip
  EXPECT_EQ(c.clip(), m_voice);
  EXPECT_FALSE(Sound::Play(own, nullptr, true, true));  // looping request without a clip
  EXPECT_TRUE(c.isPlaying());
  // A forced request with neither clip nor loop stops the channel and still returns false, so
  // false does not mean the channel was left as it was.
  EXPECT_FALSE(Sound::Play(own, nullptr, false, true));
  EXPECT_FALSE(c.isPlaying());
}

// Sources read from scene text reach the player with volume, clip, loop and mute already applied
// to their channels and attached to the platform's mixer. A copied node gets a channel of its own
// with the same settings, so the two play independently.
TEST(AudioSourceTest, ChannelsComeConfiguredFromTheSceneFileAndCopies) {
  HeadlessPlatform platform(test::TestDataDir());
  platform.Install();
  HeadlessAudio& audio = platform.headlessAudio();
  Scene scene;
  std::string error;
  ASSERT_TRUE(SceneLoader::LoadText(scene, R"({"roots": [{"name": "Controller", "components": [
      {"type": "AudioSource", "m_volume": 0.5},
      {"type": "AudioSource", "m_clip": "res:audio/tone_22k_mono", "m_loop": true},
      {"type": "AudioSource", "m_mute": true, "m_clip": null}]}]})",
                                    "audio.json", &error))
      << error;
  Node* controller = scene.Find("Controller");
  ASSERT_TRUE(controller);
  SoundPlayer player(controller);
  ASSERT_EQ(player.audioSources().size(), 3u);
  EXPECT_FLOAT_EQ(player.audioSources()[0].audioVolume, 0.5f);
  AudioChannel& second = player.audioSources()[1].audioSource->channel();
  ASSERT_TRUE(second.clip());
  EXPECT_EQ(second.clip()->name(), "tone_22k_mono");
  EXPECT_TRUE(second.loop());
  EXPECT_EQ(second.mixer(), &audio.mixer());
  EXPECT_TRUE(player.audioSources()[2].audioSource->channel().mute());
  EXPECT_FALSE(player.audioSources()[2].audioSource->channel().clip());  // null: none

  Node* copy = Node::Instantiate(controller);
  auto* copied = copy->GetBehaviour<AudioSource>();
  EXPECT_FLOAT_EQ(copied->channel().volume(), 0.5f);
  EXPECT_NE(&copied->channel(), &player.audioSources()[0].audioSource->channel());

  // A missing clip fails the load, naming the resource.
  Scene bad;
  EXPECT_FALSE(SceneLoader::LoadText(bad, R"({"roots": [{"name": "C", "components": [
      {"type": "AudioSource", "m_clip": "res:audio/absent"}]}]})",
                                     "bad.json", &error));
  EXPECT_NE(error.find("res:audio/absent"), std::string::npos) << error;
  Node::Destroy(copy);
  scene.ReleaseDestroyed();
}

TEST(AudioSourceTest, DestroyedSourceFallsSilentAtOnce) {
  HeadlessAudio audio;
  Scene scene;
  auto* source = scene.CreateRoot("Node")->AddBehaviour<AudioSource>();
  source->channel().setClip(Tone("t", 1));
  source->channel().Play();
  Node::Destroy(source->node());
  // The source can still be read here because its memory is only released by ReleaseDestroyed
  // below. Silence must not wait for that release, which is what finally removes the channel from
  // the mixer.
  EXPECT_FALSE(source->channel().isPlaying());
  scene.ReleaseDestroyed();
  EXPECT_EQ(audio.mixer().channelCount(), 0);
}

}  // namespace
}  // namespace tl
