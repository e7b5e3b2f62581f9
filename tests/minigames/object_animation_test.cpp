// The objects of the games: lifetimes, touches, collisions, bounces, scaling and the end.
#include <gtest/gtest.h>

#include "audio/sound_player.h"
#include "platform/audio_source.h"

#include "minigames/ball_animation.h"
#include "minigames/balloon_animation.h"
#include "minigames/fixed_target_animation.h"
#include "minigames/hammer_mini_game.h"
#include "minigames/mini_game_world.h"

namespace tl {
namespace {

// Checks single objects in a small world, without a whole game running. Spawn takes a copy from
// the pool, ties its end to the `finished` counter and activates it; Ball builds on that with a
// template for each radius and a shared list through which balls find each other. Tests of one
// calculation call OnStep, CheckBounds or UpdateScale directly, while tests of timing let the
// world's runner step frames. The counter only grows within a test, so each expected value is the
// total so far.
class ObjectAnimationTest : public ::testing::Test {
 protected:
  // An active copy of a template at `position`, counting its finishes (each deactivates it).
  template <class T>
  T* Spawn(T* tmpl, Vec3 position) {
    // The pool deals in the base type; the cast holds because the copy is made from a T template.
    auto* o = static_cast<T*>(InstancePool<GlyphObjectAnimation>::Get(tmpl));
    o->m_template = tmpl;
    o->m_onFinished = [this](GlyphObjectAnimation* g) {
      ++finished;
      g->node()->SetActive(false);  // as the game does, handing it back
    };
    o->node()->setLocalPosition(position);
    // Activated last, so that the object already has its template, callback and position when it
    // comes alive.
    o->node()->SetActive(true);
    return o;
  }
  // A ball of the given radius (its picture is 2r wide), at x with speed vx.
  BallAnimation* Ball(float radius, float x, float vx) {
    auto* t = world.Template<BallAnimation>("Ball" + std::to_string(balls.size()));
    // The template's picture is 1x1, so the scale is the width itself: radius 0.5 gives scale 1.
    t->node()->setLocalScale({2 * radius, 2 * radius, 1});
    BallAnimation* b = Spawn(t, {x, 0, 0});
    b->m_velocity = {vx, 0, 0};
    // Points at the vector itself, not at its elements, so balls added later are seen too and
    // growth of the list does no harm.
    b->m_spawnedBalls = &balls;
    balls.push_back(b);
    return b;
  }

  // Declared before `balls` and so destroyed after it: the references go while the scene still
  // exists.
  test::MiniGameWorld world;
  std::vector<Ref<GlyphObjectAnimation>> balls;
  int finished = 0;
};

TEST_F(ObjectAnimationTest, BallsCollideElasticallyWithMassesByTheirRadiusSquared) {
  struct Case {
    float r1, v1, r2, v2;
    float after1, after2;
  };
  // In the second row the masses are 4 and 1, so the heavy ball keeps (4 - 1) / 5 = 0.6 of its
  // speed and the light one leaves at 2 * 4 / 5 = 1.6.
  const Case cases[] = {
      {1, 1, 1, -1, -1, 1},      // equal balls head-on swap speeds
      {2, 1, 1, 0, 0.6f, 1.6f},  // four times the mass into one at rest
      {1, -1, 1, 1, -1, 1},      // moving apart while overlapping: not deflected
  };
  for (const Case& c : cases) {
    // Balls of the previous row must not take part in this collision.
    balls.clear();
    BallAnimation* a = Ball(c.r1, 0, c.v1);
    // Placed 0.5 closer than the sum of the radii, so the pair overlaps from the start: radii 2
    // and 1 touch at 3 and stand 2.5 apart.
    BallAnimation* b = Ball(c.r2, c.r1 + c.r2 - 0.5f, c.v2);
    // The later ball of the list handles the pair, on a frame short enough not to move them
    // apart first.
    a->m_velocity = {c.v1, 0, 0};
    // Only `b` is stepped, yet both velocities are checked: one ball settles the collision for the
    // pair.
    b->OnStep(0.0001f);
    EXPECT_NEAR(a->m_velocity.x, c.after1, 1e-3f) << c.r1 << " " << c.v1;
    EXPECT_NEAR(b->m_velocity.x, c.after2, 1e-3f) << c.r2 << " " << c.v2;
    EXPECT_FLOAT_EQ(a->m_velocity.y, 0);
    a->node()->SetActive(false);
    b->node()->SetActive(false);
  }
}

TEST_F(ObjectAnimationTest, ABallStopsBouncingAfterItsLimitWithCornersCountingTwice) {
  const RectF field{-3, -5, 6, 10};
  const float hud = 4;
  BallAnimation* b = Ball(0.5f, 2.8f, 1);
  b->m_spawnedBalls = nullptr;
  b->m_maxBoundsCollisions = 2;
  b->m_rollSpeed = 30;
  // In the top right corner, flying into it: both bounces at once.
  b->node()->setLocalPosition({2.8f, 3.8f, 0});
  b->m_velocity = {1, 1, 0};
  // The ball reaches 3.3 against the right edge at 3, and 4.3 against the head-up line at 4, so
  // one call turns both speeds and uses up the limit of 2.
  b->CheckBounds(b->GetRect(), field, hud);
  EXPECT_EQ(b->boundsCollisions(), 2);
  EXPECT_EQ(b->m_velocity.x, -1);
  EXPECT_EQ(b->m_velocity.y, -1);
  // At the left edge heading out: no more bounces, so it leaves there.
  b->node()->setLocalPosition({-2.8f, 0, 0});
  // The ball still flies left from the first bounce and reaches -3.3, past the edge at -3. With
  // the limit spent its speed stays -1, and it is not finished while part of it is inside.
  b->CheckBounds(b->GetRect(), field, hud);
  EXPECT_EQ(b->m_velocity.x, -1);
  EXPECT_EQ(finished, 0);
  // Now its right side is at -3.1, wholly outside the field, and only then does it finish.
  b->node()->setLocalPosition({-3.6f, 0, 0});
  b->CheckBounds(b->GetRect(), field, hud);
  EXPECT_EQ(finished, 1);
}

TEST_F(ObjectAnimationTest, ABallWithoutLimitBouncesOffTheHudLineAndTheSidesButNotTheBottom) {
  const RectF field{-3, -5, 6, 10};
  BallAnimation* b = Ball(0.5f, 0, 0);
  b->m_spawnedBalls = nullptr;
  struct Case {
    Vec3 position, velocity, after;
  };
  // Each row has the ball 0.3 over an edge, so only the edge and the direction decide. The last
  // row matters for a ball that has just been turned: it still overlaps the line on the next frame
  // and must not be turned back.
  const Case cases[] = {
      {{0, 3.8f, 0}, {0, 1, 0}, {0, -1, 0}},    // the head-up line
      {{2.8f, 0, 0}, {1, 0, 0}, {-1, 0, 0}},    // the right side
      {{-2.8f, 0, 0}, {-1, 0, 0}, {1, 0, 0}},   // the left side
      {{0, -4.8f, 0}, {0, -1, 0}, {0, -1, 0}},  // no floor
      {{0, 3.8f, 0}, {0, -1, 0}, {0, -1, 0}},   // moving away from the line
  };
  for (const Case& c : cases) {
    b->node()->setLocalPosition(c.position);
    b->m_velocity = c.velocity;
    b->CheckBounds(b->GetRect(), field, 4);
    EXPECT_EQ(b->m_velocity.x, c.after.x) << c.position.x << "," << c.position.y;
    EXPECT_EQ(b->m_velocity.y, c.after.y) << c.position.x << "," << c.position.y;
  }
}

TEST_F(ObjectAnimationTest, TheLifetimeCountsFixedStepsWhateverTheFrameRate) {
  // Each runner frame takes one fixed step of 0.02 s off the lifetime whatever dt is, so 49 frames
  // leave 0.02 s of the second at all three rates.
  for (float dt : {1.0f / 60, 1.0f / 30, 0.1f}) {
    test::MiniGameWorld w(dt);
    auto* t = w.Template<GlyphObjectAnimation>("Object");
    int done = 0;
    auto* o = static_cast<GlyphObjectAnimation*>(InstancePool<GlyphObjectAnimation>::Get(t));
    o->m_onFinished = [&](GlyphObjectAnimation* g) {
      ++done;
      g->node()->SetActive(false);
    };
    o->m_timeToUnspawn = 1;
    o->node()->SetActive(true);
    w.runner.Frames(49);
    EXPECT_EQ(done, 0) << dt;
    w.runner.Frame();
    EXPECT_EQ(done, 1) << "1 s at steps of 0.02 s ends on the 50th frame, dt " << dt;
  }
}

TEST_F(ObjectAnimationTest, TheLifetimeWaitsForTheSpawnEffect) {
  auto* t = world.Template<GlyphObjectAnimation>("Object", {"Spawn FX"});
  auto* o = Spawn(t, {0, 0, 0});
  // A single fixed step, so without the wait the object would be gone long before the first check.
  // The burst's particles live 0.5 s: 10 frames are about 0.17 s, 70 are over 1.1 s.
  o->m_timeToUnspawn = 0.02f;
  world.runner.Frames(10);
  EXPECT_EQ(finished, 0) << "the spawn burst is still alive";
  world.runner.Frames(60);
  EXPECT_EQ(finished, 1);
}

TEST_F(ObjectAnimationTest, ATouchedBalloonRisesWhileHiddenAndATouchedBallWaits) {
  // Each object gets the effect for the touch it will receive, success or fail; without it the
  // object would finish inside OnTouched and there would be nothing to watch.
  auto* balloon = Spawn(world.Template<BalloonAnimation>("Balloon", {"Success FX"}), {0, 0, 0});
  balloon->m_velocity = {0, 1, 0};
  auto* ball = Spawn(world.Template<BallAnimation>("Ball", {"Fail FX"}), {1.5f, 0, 0});
  ball->m_velocity = {0, 1, 0};
  balloon->OnTouched(true);
  ball->OnTouched(false);
  EXPECT_TRUE(balloon->hidden());
  EXPECT_TRUE(ball->hidden());
  world.runner.Frames(10);
  // Ten frames at speed 1 are about 0.17 units. The ball has the same speed but must not move at
  // all.
  EXPECT_GT(balloon->node()->localPosition().y, 0.1f);
  EXPECT_EQ(ball->node()->localPosition().y, 0);
  EXPECT_EQ(finished, 0);
  world.runner.Frames(60);  // the effects end
  EXPECT_EQ(finished, 2);
}

TEST_F(ObjectAnimationTest, AnObjectWithoutAReactionEffectGoesAtOnceWhenTouched) {
  auto* o = Spawn(world.Template<GlyphObjectAnimation>("Plain"), {0, 0, 0});
  o->OnTouched(true);
  // No frame has run since the touch, so the finish came from within OnTouched itself.
  EXPECT_EQ(finished, 1);
}

TEST_F(ObjectAnimationTest, ALandscapeFieldScalesSizeAndSpeed) {
  struct Case {
    RectF field;
    float scale;
  };
  // The 20 by 10 field doubles everything, while the 6 by 10 one leaves the scale at 1 and does
  // not shrink it.
  for (const Case& c : {Case{{-10, -5, 20, 10}, 2}, Case{{-3, -5, 6, 10}, 1}}) {
    auto* t = world.Template<BalloonAnimation>("Balloon");
    t->node()->setLocalScale({0.5f, 0.5f, 1});
    auto* b = Spawn(t, {0, 0, 0});
    b->m_velocity = {0, 1, 0};
    b->UpdateScale(c.field);
    EXPECT_FLOAT_EQ(b->node()->localScale().x, 0.5f * c.scale);
    // Extents are half the size: a 0.5 picture gives 0.25, and 0.5 on the wide field.
    EXPECT_FLOAT_EQ(b->GetExtents().x, 0.25f * c.scale);
    // Half a second at speed 1 covers 0.5 units, or 1 on the wide field, so a larger object keeps
    // its pace relative to its size.
    b->OnStep(0.5f);
    EXPECT_FLOAT_EQ(b->node()->localPosition().y, 0.5f * c.scale);
  }
}

TEST_F(ObjectAnimationTest, TargetsLeaveShortlyAfterTheEndOfTheGame) {
  auto* game = world.scene.CreateRoot("Game", false)->AddBehaviour<HammerMiniGame>();
  game->m_winScore = 0;  // over from the start
  auto* t = Spawn(world.Template<FixedTargetAnimation>("Target"), {0, 0, 0});
  t->m_timeToUnspawn = 3;
  t->m_miniGame = game;
  world.runner.Frame();
  // One frame is enough to cut the 3 s down; at its own pace the target would stay for 150 steps.
  EXPECT_LE(t->m_timeToUnspawn, 0.25f);
  world.runner.Frames(13);  // 0.25 s in fixed steps of 0.02 s
  EXPECT_EQ(finished, 1);
}

TEST_F(ObjectAnimationTest, AtTheEndBalloonsRiseBallsFallLongLifetimesShortenSilently) {
  auto* game = world.scene.CreateRoot("Game", false)->AddBehaviour<HammerMiniGame>();
  game->m_camRect = {-10, -10, 20, 20};  // far from every edge
  game->m_hudY = 10;
  SoundPlayer sound(std::vector<AudioSource*>{});
  // 24000 samples at 48000 a second last half a second, so the beep is still sounding in the frame
  // where it is looked for.
  const auto beep =
      std::make_shared<const AudioClip>("beep", 48000, 1, std::vector<float>(24000, 0.1f));
  const float dt = 1.0f / 60;
  struct Case {
    bool over, balloon;
    float lifetime;
    float vy;    // the upward speed after one frame, from 1
    bool heard;  // the unspawn effect's sound
  };
  // With the game over, objects of negative lifetime are sped out of the field: in one frame a
  // balloon goes from 1 to about 1.163 and a ball to about 0.837. Those with a lifetime keep their
  // speed and have 3 s cut to at most 1 s. The last two rows are the running game, where nothing
  // is cut and the effect is heard.
  for (const Case& k :
       {Case{true, true, -1, 1 + 9.8f * dt, false}, Case{true, false, -1, 1 - 9.8f * dt, false},
        Case{true, true, 3, 1, false}, Case{true, false, 3, 1, false},
        Case{false, true, 0.5f, 1, true}, Case{false, false, 0.5f, 1, true}}) {
    SCOPED_TRACE(testing::Message() << k.over << k.balloon << k.lifetime);
    // The score stays at 0, so a winning score of 0 makes the game over and 5 keeps it running.
    game->m_winScore = k.over ? 0 : 5;
    const std::string name = "O" + std::to_string(finished) + std::to_string(k.balloon);
    GlyphObjectAnimation* t = k.balloon
                                  ? static_cast<GlyphObjectAnimation*>(
                                        world.Template<BalloonAnimation>(name, {"Unspawn FX"}))
                                  : world.Template<BallAnimation>(name, {"Unspawn FX"});
    // Added to the template before Spawn, so that the copy carries the sound; the check further
    // down therefore asks the copy for its own source.
    AudioSource* fxSound = t->FindObject("Unspawn FX")->AddBehaviour<AudioSource>();
    fxSound->m_clip = beep;
    GlyphObjectAnimation* o = Spawn(t, {0, 0, 0});
    o->m_miniGame = game;
    o->m_timeToUnspawn = k.lifetime;
    world.runner.Frame();
    const Vec3 v = k.balloon ? static_cast<BalloonAnimation*>(o)->m_velocity
                             : static_cast<BallAnimation*>(o)->m_velocity;
    EXPECT_NEAR(v.y, k.vy, 1e-4f);
    // A negative lifetime never runs out, so these rows have no unspawn effect to listen for.
    if (k.lifetime < 0) continue;
    EXPECT_LE(o->m_timeToUnspawn, k.over ? 1.0f : 0.5f);
    AudioSource* heard = o->FindObject("Unspawn FX")->GetBehaviour<AudioSource>();
    bool unspawning = false;
    // Sixty steps of 0.02 s are 1.2 s, enough for the longest lifetime left. The loop stops in the
    // frame the lifetime runs out, so the sound is judged as the effect begins.
    for (int i = 0; i < 60 && !unspawning; ++i) {
      world.runner.Frame();
      unspawning = o->m_timeToUnspawn <= 0;
    }
    ASSERT_TRUE(unspawning);
    EXPECT_EQ(heard->channel().isPlaying(), k.heard);
  }
}

}  // namespace
}  // namespace tl
