// The squash court in the app's scene: drawn only under its game, with its walls where a ball's
// visible rim is when it bounces, on a phone held upright and on a tablet on its side.
#include <gtest/gtest.h>

#include "app/scene_controller.h"
#include "exercise/exercise_screen.h"
#include "minigames/ball_animation.h"
#include "minigames/field_piece.h"
#include "minigames/mini_game_scene_fixture.h"
#include "minigames/mini_game_screen.h"
#include "minigames/play_field.h"
#include "minigames/squash_mini_game.h"
#include "platform/device.h"
#include "platform/headless/headless_runner.h"
#include "platform/sprite_renderer.h"
#include "platform/texture.h"
#include "util/debug_helper.h"

namespace tl {
namespace {

class SquashCourtTest : public test::MiniGameSceneFixture,
                        public ::testing::WithParamInterface<Vec2> {
 protected:
  void SetUp() override {
    app.platform.headlessDevice().width = int(GetParam().x);
    app.platform.headlessDevice().height = int(GetParam().y);
    ASSERT_NO_FATAL_FAILURE(Start());
    court = Find<PlayField>("MiniGame/SquashCourt");
    ASSERT_TRUE(court);
  }

  HitTheGlyph* OpenAndShow(const std::string& gameName) {
    HitTheGlyph* game = Open(gameName);
    runner->Frames(2);
    return game;
  }
  FieldPiece* Piece(const std::string& name) {
    return app.scene.Find("MiniGame/SquashCourt/" + name)->GetBehaviour<FieldPiece>();
  }
  static const Texture& PictureOf(const Node* n) {
    return *n->GetBehaviour<SpriteRenderer>()->m_sprite->texture;
  }
  // Walking a picture's middle line from `from` by `step` (along x, else down from the top),
  // the first pixel less than half opaque.
  static int FirstClear(const Texture& t, bool alongX, int from, int step) {
    int i = from;
    while (alongX ? t.GetPixel(i, t.height() / 2).a >= 0.5f
                  : t.GetPixel(t.width() / 2, i).a >= 0.5f)
      i += step;
    return i;
  }

  PlayField* court = nullptr;
};

TEST_P(SquashCourtTest, OnlyTheSquashGameIsPlayedOnTheCourt) {
  const Node* floor = app.scene.Find("MiniGame/SquashCourt/Floor");
  for (const char* name : {"Balloons", "Squash", "Hammer", "Balls", "Squash"}) {
    OpenAndShow(name);
    const bool squash = std::string(name) == "Squash";
    EXPECT_EQ(court->shown(), squash) << name;
    EXPECT_EQ(floor->activeInHierarchy(), squash) << name;
  }
  c->GoToScreen(exercise);
  runner->Frames(2);
  EXPECT_FALSE(floor->activeInHierarchy()) << "the court goes with its screen";
}

TEST_P(SquashCourtTest, TheWallsStandWhereABallsRimIsWhenItBounces) {
  auto* game = static_cast<SquashMiniGame*>(OpenAndShow("Squash"));
  const RectF field = PlayField::FieldRect(*game);
  const float scale = GlyphObjectAnimation::PlayAreaScale(game->m_camRect);
  ASSERT_GT(field.height, 5);

  // A ball bounces when its radius reaches a wall; its picture keeps a clear ring around the
  // ball, so the rim it shows is that much further in.
  const auto* ball = app.scene.Find("MiniGameTemplates/Ball")->GetBehaviour<BallAnimation>();
  const SpriteRenderer* body = ball->m_collisionSprite.get();
  const Texture& ballPicture = *body->m_sprite->texture;
  const int rimColumn = FirstClear(ballPicture, true, ballPicture.width() / 2, 1);
  const float clearRing = float(ballPicture.width() - rimColumn) / body->m_sprite->pixelsPerUnit *
                          ball->node()->localScale().x * scale;

  // The walls' faces: where each wall picture's solid top gives way to its shadow.
  const float pixel = 10.0f / GetParam().y;  // one screen pixel in world units
  FieldPiece* left = Piece("LeftWall");
  const Texture& side = PictureOf(left->node());
  const RectF l = left->PieceRect(field, scale);
  const float leftFace =
      l.xMin() + float(FirstClear(side, true, 1, 1)) * l.width / float(side.width());
  EXPECT_NEAR(leftFace, field.xMin() + clearRing, pixel);

  FieldPiece* right = Piece("RightWall");
  ASSERT_TRUE(right->node()->GetBehaviour<SpriteRenderer>()->m_flipX);
  const RectF r = right->PieceRect(field, scale);
  EXPECT_NEAR(r.xMax() - field.xMax(), field.xMin() - l.xMin(), 1e-4f) << "mirrors the left";
  EXPECT_NEAR(r.width, l.width, 1e-4f);

  FieldPiece* front = Piece("FrontWall");
  const Texture& wall = PictureOf(front->node());
  const RectF f = front->PieceRect(field, scale);
  const float frontFace =
      f.yMax() - float(FirstClear(wall, false, 1, 1)) * f.height / float(wall.height());
  EXPECT_NEAR(frontFace, game->m_hudY - clearRing, pixel);

  // The pictures are fitted over those rectangles.
  const Vec3 p = left->node()->localPosition();
  EXPECT_NEAR(p.x, l.center().x, 1e-4f);
  EXPECT_NEAR(p.y, l.center().y, 1e-4f);
  const Vec2 size = left->node()->GetBehaviour<SpriteRenderer>()->m_sprite->worldSize();
  EXPECT_NEAR(left->node()->localScale().y * size.y, l.height, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(PhoneAndTablet, SquashCourtTest,
                         ::testing::Values(Vec2{1080, 1920}, Vec2{2048, 1536}));

}  // namespace
}  // namespace tl
