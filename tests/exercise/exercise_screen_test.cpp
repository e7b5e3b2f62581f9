/*
 * Drives the exercise screen from the outside: touches and keys go in through the scripted input,
 * a runner advances the scene in fixed steps, and the tests read back what was drawn, voiced,
 * scored and saved. The fixture loads the main scene afresh for each test and keeps the pieces the
 * helpers share. Trace samples become pixels from the glyph's placement in the current frame, so
 * pushing input and running frames must alternate. The clock and the save hook are static and
 * outlive a test, so SetUp resets the one and the test that installs the other clears it.
 */
#include "exercise/exercise_screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/scene_controller.h"
#include "audio/sound_player.h"
#include "exercise/exercise_glyph_setup.h"
#include "exercise/exercise_report.h"
#include "exercise/input_script.h"
#include "persistence/persistent_data.h"
#include "platform/camera.h"
#include "platform/device.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/headless_runner.h"
#include "platform/headless/recording_renderer.h"
#include "platform/headless/scripted_input.h"
#include "platform/node.h"
#include "platform/scene_loader.h"
#include "platform/time.h"
#include "platform/ui/rect_transform.h"
#include "render/letter.h"
#include "support/paths.h"
#include "util/debug_helper.h"

namespace tl {
namespace {

using DrawType = LayerInfo::DrawType;

// The shipped app, run headless on a screen of the given size.
class ExerciseRunTest : public ::testing::TestWithParam<Vec2> {
 protected:
  void SetUp() override {
    Time::Reset();
    // The size is in place before the platform is installed and the scene loaded, so nothing is
    // set up against another screen size.
    platform.headlessDevice().width = int(GetParam().x);
    platform.headlessDevice().height = int(GetParam().y);
    platform.Install();
    scene.MakeActive();
    std::string error;
    ASSERT_TRUE(SceneLoader::LoadResource(scene, "Scenes/Main", &error)) << error;
    // Relies on player starting out null: the search ends at the first root with an exercise
    // screen beneath it, and a scene without one is caught by the assertion below.
    for (int i = 0; i < scene.rootCount() && !player; ++i)
      player = scene.root(i)->GetBehaviourInChildren<ExerciseScreen>(true);
    ASSERT_NE(player, nullptr);
    controller = SceneController::instance();
    // Opened on the exercise, as --glyph does.
    controller->m_currentScreen = player;
    // With a step of 1/60 s, frame counts in the tests are times: 30 frames are half a second, 300
    // are five.
    runner = std::make_unique<HeadlessRunner>(platform, scene, 1.0f / 60);
  }
  void TearDown() override { DebugHelper::StopCrashReports(); }

  void Frames(int n) { runner->Frames(n); }
  Letter* glyph() const { return player->letter(); }
  int LayerOf(DrawType t) const { return glyph()->GetLayerIndex(t); }
  // Plays a script to its end, each sample placed on the glyph as it is in that frame.
  void Play(InputScriptPlayer& script) {
    // The caller's script player keeps its place, so a second call with the same one would go on
    // from there and not start over. Make a new player for each trace.
    InputScript::Phase phase;
    Vec2 pixel;
    while (script.Next(glyph(), Camera::main(), phase, pixel)) {
      platform.scriptedInput().Push(ScriptedPointerInput::Phase(int(phase)), pixel);
      runner->Frame();
    }
  }
  // Plays at most `frames` samples of a script: a trace begun and not finished.
  void PlayFor(InputScriptPlayer& script, int frames) {
    InputScript::Phase phase;
    Vec2 pixel;
    for (int i = 0; i < frames && script.Next(glyph(), Camera::main(), phase, pixel); ++i) {
      platform.scriptedInput().Push(ScriptedPointerInput::Phase(int(phase)), pixel);
      runner->Frame();
    }
  }
  // Both samples are queued at once, then two frames run, one for the press and one for the
  // release.
  void Tap(Vec2 pixel) {
    platform.scriptedInput().Push(ScriptedPointerInput::Phase::Began, pixel);
    platform.scriptedInput().Push(ScriptedPointerInput::Phase::Ended, pixel);
    Frames(2);
  }

  // A tap at the centre of a control, as a finger does it.
  void TapNode(const char* path) {
    // A failed assertion returns from this helper only. The calling test carries on, and its own
    // checks after the tap then fail as well.
    const Node* n = scene.Find(path);
    ASSERT_NE(n, nullptr) << path;
    const RectTransform* r = n->GetBehaviour<RectTransform>();
    ASSERT_NE(r, nullptr) << path;
    Tap(r->screenRect().center());
  }

  HeadlessPlatform platform;
  Scene scene;
  ExerciseScreen* player = nullptr;
  SceneController* controller = nullptr;
  std::unique_ptr<HeadlessRunner> runner;
};

TEST_P(ExerciseRunTest, TheGlyphIsFittedInsideTheScreenAndDemonstratedWithItsName) {
  Frames(10);
  ASSERT_NE(glyph(), nullptr);
  EXPECT_EQ(glyph()->m_id, "A_41");
  EXPECT_EQ(glyph()->m_strokeList.size(), 3u);
  EXPECT_TRUE(controller->soundPlayer()->IsAnyVoicePlaying()) << "the glyph's name is spoken";

  // The strokes, with the outline's width around them, lie inside the view.
  const Camera* view = Camera::main();
  ASSERT_NE(view, nullptr);
  const Vec2 lo = view->ScreenToWorldPoint({0, 0, 0}).xy();
  const Vec2 hi = view->ScreenToWorldPoint({GetParam().x, GetParam().y, 0}).xy();
  const Node* n = glyph()->node();
  // The bounds cover the strokes' paths without their thickness, so half the outline's weight is
  // added on every side. It is scaled to world units because the corners below are: a weight of 2
  // at scale 0.5 gives a rim of 0.5.
  const float rim = glyph()->m_Layers.front().m_weight / 2 * n->lossyScale().x;
  const Vec3 a = n->TransformPoint(glyph()->m_bounds.min());
  const Vec3 b = n->TransformPoint(glyph()->m_bounds.max());
  EXPECT_GE(a.x - rim, lo.x);
  EXPECT_GE(a.y - rim, lo.y);
  EXPECT_LE(b.x + rim, hi.x);
  EXPECT_LE(b.y + rim, hi.y);
  // Only the horizontal centre is checked; up and down the glyph need only stay inside the view.
  EXPECT_NEAR((a.x + b.x) / 2, (lo.x + hi.x) / 2, 1e-4f) << "centred across";
  // Large on any screen: at least a third of the view's height or its width.
  EXPECT_GT(std::max((b.x - a.x) / (hi.x - lo.x), (b.y - a.y) / (hi.y - lo.y)), 0.33f);

  // With the 10 frames above this makes 90, the 1.5 s named in the message below.
  Frames(80);
  const int demo = LayerOf(DrawType::AutoAnimated);
  ASSERT_GE(demo, 0);
  EXPECT_TRUE(glyph()->AnimationStarted(demo, true));
  EXPECT_FALSE(glyph()->AnimationFinished(demo, true)) << "still demonstrating after 1.5 s";
  const Node* hand = glyph()->FindLayer(DrawType::AutoAnimated)->handPointerInst();
  ASSERT_NE(hand, nullptr);
  EXPECT_TRUE(hand->activeInHierarchy());
  const Vec3 at = hand->position();
  EXPECT_TRUE(at.x > lo.x && at.x < hi.x && at.y > lo.y && at.y < hi.y) << "the hand is seen";
}

TEST_P(ExerciseRunTest, ACleanTraceCompletesIsReplayedAndATapMovesOn) {
  InputScript script;
  std::string error;
  ASSERT_TRUE(InputScript::Load(test::TestDataDir() + "/exercise/trace_A.json", script, &error))
      << error;
  InputScriptPlayer trace(script);
  Play(trace);

  ASSERT_TRUE(player->traceCompleted());
  EXPECT_EQ(glyph()->m_mistakes, 0);
  EXPECT_GT(glyph()->m_drawTime, 0);
  // The replay's ribbons are on the screen in the last frame.
  const Material* replay = glyph()->GetAnimationMaterial(DrawType::DrawingRecordAnimation).get();
  const RecordingRenderer& drawn = platform.recordingRenderer();
  int replayed = 0;
  for (size_t v = 0; v < drawn.lastFrameViewCount(); ++v)
    for (const auto& d : drawn.view(v).draws) replayed += d.material == replay ? d.vertexCount : 0;
  EXPECT_GT(replayed, 100) << "the record is replayed";

  const nlohmann::json report = nlohmann::json::parse(ExerciseReportJson(player));
  EXPECT_EQ(report["glyph"], "A_41");
  EXPECT_EQ(report["strokes"], 3);
  EXPECT_EQ(report["completed"], true);
  EXPECT_EQ(report["mistakes"], 0);
  EXPECT_LT(report["posDeviation"].get<double>(), 0.1);

  Tap(GetParam() * 0.5f);
  EXPECT_EQ(player->m_letterId, "A_41") << "a tap after the trace does not move on by itself";
  EXPECT_TRUE(player->traceCompleted());

  // Goes through touch input and the button's place on the screen and does not call the handler
  // directly, so a covered or misplaced button would fail here.
  TapNode("/Exercise/Canvas/SafeArea/Next");
  EXPECT_EQ(player->m_letterId, "B_42");
  ASSERT_NE(glyph(), nullptr);
  EXPECT_EQ(glyph()->m_id, "B_42");
  EXPECT_FALSE(player->traceCompleted());
  EXPECT_EQ(glyph()->m_mistakes, 0);
}

// Every save of the profile is counted: a completed trace writes exactly one, a replay of its
// record and a trace left unfinished none.
TEST_P(ExerciseRunTest, EachCompletedTraceIsScoredAndSavedOnce) {
  int saves = 0;
  // The count is raised before it is compared, so the hook returns true on every call and only
  // counts.
  PersistentData::SetBeforeReplaceHook([&](const std::string&) { return ++saves > 0; });
  InputScript script;
  std::string error;
  ASSERT_TRUE(InputScript::Load(test::TestDataDir() + "/exercise/trace_A.json", script, &error))
      << error;
  InputScriptPlayer clean(script);
  Play(clean);
  ASSERT_TRUE(player->traceCompleted());
  ASSERT_TRUE(player->scoring().lastScore());
  const Score first = *player->scoring().lastScore();
  EXPECT_EQ(first.stars, 5) << "a clean trace earns every star";
  EXPECT_EQ(first.score, 50);
  EXPECT_EQ(saves, 1);
  // The points total takes all 50 while the glyph's progression stops at 30, so neither number can
  // be worked out from the other.
  EXPECT_EQ(controller->GetPointsCount(), 50);
  EXPECT_EQ(controller->GetProgression("A_41"), 30) << "lands on the start of its new level";

  Frames(300);
  EXPECT_EQ(saves, 1) << "the record replayed is not another trace";

  // Half a trace, then the glyph is set up again: nothing is counted.
  ASSERT_TRUE(player->StartGlyph("A_41"));
  InputScriptPlayer half(script);
  PlayFor(half, int(script.frames.size() / 2));
  ASSERT_FALSE(player->traceCompleted());
  ASSERT_TRUE(player->StartGlyph("A_41"));
  EXPECT_EQ(saves, 1);
  // Setting the glyph up again clears the last score, so the one read after the next trace can
  // only come from that trace.
  EXPECT_FALSE(player->scoring().lastScore());

  InputScriptPlayer again(script);
  Play(again);
  ASSERT_TRUE(player->scoring().lastScore());
  EXPECT_EQ(saves, 2) << "a second trace is a second record";
  // Only the first score is known to be 50; the second is read back and not assumed to match.
  const int total = 50 + player->scoring().lastScore()->score;
  EXPECT_EQ(controller->GetPointsCount(), total);
  // The hook refers to the local counter, so it is removed before that goes out of scope.
  PersistentData::SetBeforeReplaceHook({});

  // Reads the stored data back and does not ask the controller, which shows that the total reached
  // the save and not just memory.
  SaveData6 saved;
  ASSERT_TRUE(PersistentData::Load(saved));
  ASSERT_TRUE(saved.profiles[size_t(saved.selectedProfile)]);
  EXPECT_EQ(saved.profiles[size_t(saved.selectedProfile)]->m_pointsCount, total);
}

// The same strokes drawn with a wobbling finger still complete, but stray from the path and
// earn fewer stars and points.
TEST_P(ExerciseRunTest, ASloppyTraceEarnsFewerStars) {
  InputScript script;
  std::string error;
  ASSERT_TRUE(InputScript::Load(test::TestDataDir() + "/exercise/trace_A.json", script, &error))
      << error;
  // Only the moving samples are shifted, sideways by at most 0.5, so each stroke still begins and
  // ends where it should. Sample 2 moves by 0.5 * sin(1.4), about 0.49, and sample 7 by about
  // -0.49; a full wobble takes about nine samples.
  for (size_t i = 0; i < script.frames.size(); ++i)
    if (script.frames[i].phase == InputScript::Phase::Moved)
      script.frames[i].position += Vec2(0.5f * std::sin(float(i) * 0.7f), 0);
  InputScriptPlayer sloppy(script);
  Play(sloppy);
  ASSERT_TRUE(player->traceCompleted());
  ASSERT_TRUE(player->scoring().lastScore());
  EXPECT_LT(player->scoring().lastScore()->stars, 5);
  EXPECT_GT(player->scoring().lastScore()->stars, 0);
  // Holds only because the points count starts at zero in each test.
  EXPECT_EQ(controller->GetPointsCount(), player->scoring().lastScore()->score);
}

TEST_P(ExerciseRunTest, ATapDuringTheExerciseIsTracingButSpaceMovesOnAtAnyTime) {
  Frames(30);
  Letter* first = glyph();
  Tap(GetParam() * 0.5f);
  EXPECT_EQ(glyph(), first) << "a tap before the glyph is traced does not skip it";

  platform.scriptedInput().PushKeyUp(Key::Space);
  Frames(1);
  EXPECT_EQ(player->m_letterId, "B_42");
  // The same Letter now shows another glyph, so a kept pointer does not tell which glyph is up;
  // m_id does.
  EXPECT_EQ(glyph(), first) << "the glyph object went back to the pool and came out again";
  EXPECT_EQ(glyph()->m_id, "B_42");
  Frames(30);
  EXPECT_TRUE(glyph()->AnimationStarted(LayerOf(DrawType::AutoAnimated), true));
}

TEST_P(ExerciseRunTest, VoicesFollowTheActiveTracksOrFallBackToTheFirstWithAClip) {
  using State = SceneController::GlyphsAudioTrackState;
  const std::string digit = controller->glyphSets[2].front();
  AudioClipPtr name = controller->GetGlyphAudioTrack(digit, 0);
  ASSERT_NE(name, nullptr);
  ASSERT_EQ(controller->GetGlyphAudioTrack(digit, 1), nullptr) << "a digit has no sound clip";
  // A reference into the controller, so each assignment below changes the states GetGlyphVoices
  // reads. The index matches the digit's glyph set above.
  auto& tracks = controller->glyphSetssAudioTracks[2];
  ASSERT_EQ(tracks.size(), 2u);
  std::vector<AudioClipPtr> voices;

  tracks = {State::On, State::On};
  GetGlyphVoices(*controller, digit, voices);
  ASSERT_EQ(voices.size(), 1u);
  EXPECT_EQ(voices[0]->name(), name->name());

  tracks = {State::Off, State::On};
  GetGlyphVoices(*controller, digit, voices);
  ASSERT_EQ(voices.size(), 1u) << "the active track has no clip: the first inactive one that has";
  EXPECT_EQ(voices[0]->name(), name->name());

  // The fallback needs at least one active track. With both off nothing is spoken, and the voice
  // left in the vector by the call before must be gone.
  tracks = {State::Off, State::Off};
  GetGlyphVoices(*controller, digit, voices);
  EXPECT_TRUE(voices.empty());

  // Switching off the digits' tracks leaves the letters' tracks alone.
  GetGlyphVoices(*controller, "A_41", voices);
  EXPECT_EQ(voices.size(), 2u) << "a letter's name and sound";
}

TEST_P(ExerciseRunTest, ASignIsDemonstratedWithItsNameInEveryLanguage) {
  const std::vector<std::string>& languages = controller->text.availableLanguageIds;
  ASSERT_EQ(languages.size(), 6u);
  for (size_t i = 0; i < languages.size(); ++i) {
    SCOPED_TRACE(languages[i]);
    // The language is chosen before the glyph starts, since the name is spoken as it starts.
    controller->setSelectedLanguage(int(i));
    ASSERT_TRUE(player->StartGlyph("?_3F"));
    Frames(10);
    EXPECT_TRUE(controller->soundPlayer()->IsAnyVoicePlaying()) << "the sign's name is spoken";
    std::vector<AudioClipPtr> voices;
    GetGlyphVoices(*controller, "?_3F", voices);
    ASSERT_EQ(voices.size(), 1u);
    // Spoken words, not a click: a clip of speech length that is not silent.
    const AudioClip& name = *voices[0];
    // The expected clip is loaded by path, its last part being the suffix of the glyph's id, and
    // is compared by sample count.
    AudioClipPtr own = AudioClip::LoadResource("Audio/" + languages[i] + "/0/3F");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(name.samples(), own->samples()) << "the clip of the selected language";
    EXPECT_GT(name.length(), 0.4f);
    EXPECT_LT(name.length(), 4.0f);
    // Root mean square of the first channel: a steady sine of amplitude 0.1 gives about 0.071 and
    // passes, one of 0.05 gives about 0.035 and fails. An empty clip divides by 1, yielding 0 and
    // a plain failure.
    double sum = 0;
    for (int k = 0; k < name.samples(); ++k) sum += double(name.Sample(k, 0)) * name.Sample(k, 0);
    EXPECT_GT(std::sqrt(sum / std::max(1, name.samples())), 0.05) << "loud enough to hear";
  }
}

// Every test runs once in portrait and once in landscape.
INSTANTIATE_TEST_SUITE_P(Screens, ExerciseRunTest,
                         ::testing::Values(Vec2(1080, 1920), Vec2(2048, 1536)),
                         [](const auto& info) {
                           // The casts drop the decimals: a float would print as 1080.000000, and
                           // a test name may not contain a dot.
                           return std::to_string(int(info.param.x)) + "x" +
                                  std::to_string(int(info.param.y));
                         });

}  // namespace
}  // namespace tl
