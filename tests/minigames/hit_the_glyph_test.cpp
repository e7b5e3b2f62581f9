// The hit-the-glyph game: its glyph list, the clock, spawning, touches, scoring and icons.
#include "minigames/hit_the_glyph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <set>

#include "minigames/mini_game_world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace tl {
namespace {

// Places each object where the test says, so touches and overlaps are exact.
class PlacedGame : public HitTheGlyph {
  TL_BEHAVIOUR(PlacedGame)

 public:
  std::vector<Ref<GlyphObjectAnimation>> m_templates;
  std::deque<Vec3> m_places;
  template <class V>
  void VisitFields(V& v) {
    HitTheGlyph::VisitFields(v);
  }
  std::span<const Ref<GlyphObjectAnimation>> GetObjectTemplates() override { return m_templates; }
  Vec3 ChooseSpawnPos(Vec3) override {
    if (m_places.empty()) return {0, 0, 0};
    const Vec3 p = m_places.front();
    m_places.pop_front();
    return p;
  }
};
TL_REGISTER_BEHAVIOUR(PlacedGame);

class HitTheGlyphTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game = world.scene.CreateRoot("Game", false)->AddBehaviour<PlacedGame>();
    game->m_templates.push_back(world.Template<GlyphObjectAnimation>("Object"));
    game->m_glyphId = "T";
  }
  // Begins with pictures ready for `others` other glyphs, so the clock runs at once.
  void BeginWithPictures(int others) {
    game->Begin();
    game->m_glyphIds.resize(1);
    for (int i = 0; i < others; ++i) game->m_glyphIds.push_back("O" + std::to_string(i));
    game->m_glyphSprites.assign(game->m_glyphIds.size(), test::UnitPicture());
  }
  GlyphObjectAnimation* Spawned(int i) { return game->m_spawnedGlyphs[size_t(i)].get(); }

  test::MiniGameWorld world;
  PlacedGame* game = nullptr;
};

TEST_F(HitTheGlyphTest, GlyphListPutsTheTargetFirstAndKeepsAtMostSixteen) {
  struct Case {
    std::vector<std::string> set;
    std::string target;
    size_t size;
    bool targetTwice;
  };
  const Case cases[] = {
      {test::GlyphIds(30), "G12", 16, false},  // the target and 15 others at random
      {test::GlyphIds(5), "G3", 5, false},     // moved to the front
      {test::GlyphIds(5), "G0", 6, true},      // already first: listed at 0 and 1
      {{"T"}, "T", 2, true},                   // alone: every object shows it
      {test::GlyphIds(3), "X", 4, false},      // not in the set: added in front
  };
  for (const Case& c : cases) {
    game->m_sceneController = world.Controller(c.set);
    game->m_glyphId = c.target;
    game->Begin();
    const auto& ids = game->m_glyphIds;
    ASSERT_EQ(ids.size(), c.size) << c.target;
    EXPECT_EQ(ids[0], c.target);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), c.target), c.targetTwice ? 2 : 1) << c.target;
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), c.size - c.targetTwice);
    game->Stop();
  }
}

TEST_F(HitTheGlyphTest, PicturesComeOneAFrameBeforeTheClockRuns) {
  game->Begin();  // no controller: the target alone, drawn without a picture
  game->m_glyphIds = {"T", "A", "B"};
  game->m_glyphSprites = {test::UnitPicture()};
  game->m_places = {{0, 0, 0}};
  world.Frame(game);  // the target's sibling "A" cannot be drawn here: it is dropped
  world.Frame(game);  // so is "B"
  EXPECT_EQ(game->m_playTime, 0);
  EXPECT_TRUE(game->m_spawnedGlyphs.empty());
  EXPECT_EQ(game->m_glyphIds, std::vector<std::string>{"T"});
  world.Frame(game);  // first play frame: the first spawn
  EXPECT_GT(game->m_playTime, 0);
  EXPECT_EQ(game->m_spawnedGlyphs.size(), 1u);
}

TEST_F(HitTheGlyphTest, TargetComesAfterTheConfiguredNumberOfOthers) {
  game->m_minSpawnTime = game->m_maxSpawnTime = 0;
  for (int seed = 1; seed <= 20; ++seed) {
    world.platform.random->Seed(uint64_t(seed));
    for (int i = 0; i < 12; ++i)
      game->m_places.push_back({float(i % 3) * 1.5f - 1.5f, float(i / 3) * 1.5f - 3, 0});
    BeginWithPictures(4);
    world.Frames(12, game);
    std::vector<int> gaps{0};
    for (const auto& o : game->m_spawnedGlyphs)
      if (o->m_id == "T")
        gaps.push_back(0);
      else
        ++gaps.back();
    gaps.pop_back();  // the run after the last target is unfinished
    ASSERT_FALSE(gaps.empty());
    for (int g : gaps) EXPECT_LE(g, 4) << "seed " << seed;
    game->Stop();
    game->m_places.clear();
  }
  game->m_oneGoodAfterMin = game->m_oneGoodAfterMax = 0;
  for (int i = 0; i < 6; ++i) game->m_places.push_back({float(i) - 2.5f, 0, 0});
  BeginWithPictures(4);
  world.Frames(6, game);
  ASSERT_EQ(game->m_spawnedGlyphs.size(), 6u);
  for (const auto& o : game->m_spawnedGlyphs) EXPECT_EQ(o->m_id, "T");
}

TEST_F(HitTheGlyphTest, ASpawnOverlappingAnObjectInPlayWaitsForTheNextFrame) {
  game->m_minSpawnTime = game->m_maxSpawnTime = 0;
  // The unit object at 0; the next at 0.5 overlaps it; at 1 it only shares an edge.
  game->m_places = {{0, 0, 0}, {0.5f, 0, 0}, {1, 0, 0}};
  BeginWithPictures(2);
  world.Frame(game);
  world.Frame(game);
  EXPECT_EQ(game->m_spawnedGlyphs.size(), 1u);
  EXPECT_LE(game->m_spawnTime, 0) << "a failed spawn is tried again";
  world.Frame(game);
  ASSERT_EQ(game->m_spawnedGlyphs.size(), 2u);
  EXPECT_EQ(Spawned(1)->node()->localPosition().x, 1);
}

TEST_F(HitTheGlyphTest, TheRoundRobinOfTemplatesGoesOnFromOnePlayToTheNext) {
  game->m_templates.push_back(world.Template<GlyphObjectAnimation>("Other"));
  game->m_minSpawnTime = game->m_maxSpawnTime = 0;
  game->m_places = {{-2, 0, 0}, {0, 0, 0}, {2, 0, 0}};
  BeginWithPictures(1);
  world.Frames(3, game);
  ASSERT_EQ(game->m_spawnedGlyphs.size(), 3u);
  EXPECT_EQ(Spawned(0)->m_template.get(), game->m_templates[1].get());
  EXPECT_EQ(Spawned(1)->m_template.get(), game->m_templates[0].get());
  game->Stop();
  game->m_places = {{0, 0, 0}};
  BeginWithPictures(1);
  world.Frame(game);
  EXPECT_EQ(Spawned(0)->m_template.get(), game->m_templates[0].get());
}

TEST_F(HitTheGlyphTest, TheNearestObjectUnderTheFingerIsHitAndTiesGoToTheNewest) {
  game->m_minSpawnTime = game->m_maxSpawnTime = 0;
  game->m_oneGoodAfterMin = game->m_oneGoodAfterMax = 0;
  // Two unit objects side by side, shown in spawn order; the third far away.
  game->m_places = {{0, 0, 0}, {1, 0, 0}};
  BeginWithPictures(1);
  world.Frames(2, game);
  ASSERT_EQ(game->m_spawnedGlyphs.size(), 2u);
  // Make them overlap (the game never spawns them so, but moving objects do).
  Spawned(1)->node()->setLocalPosition({0.6f, 0, 0});
  struct Case {
    float x;
    int expected;
  };
  for (const Case c : {Case{0.2f, 0}, Case{0.3f, 1}, Case{0.4f, 1}}) {
    GlyphObjectAnimation* expected = Spawned(c.expected);
    bool touched = false;
    auto old = expected->m_onFinished;
    expected->m_onFinished = [&](GlyphObjectAnimation*) { touched = true; };
    world.Touch(*game, {c.x, 0});
    EXPECT_TRUE(touched) << c.x;
    expected->m_onFinished = old;
  }
}

TEST_F(HitTheGlyphTest, RightAndWrongTouchesMoveTheScoreAndTheLitIcons) {
  // A score display with icons of 20 units in a 200-unit row.
  Node* canvas = world.scene.CreateRoot("Canvas");
  canvas->AddBehaviour<RectTransform>();
  canvas->AddBehaviour<Canvas>();
  Node* panel = canvas->CreateChild("Panel");
  panel->AddBehaviour<RectTransform>();
  Node* display = panel->CreateChild("Display");
  display->AddBehaviour<RectTransform>()->m_sizeDelta = {200, 20};
  game->m_scoreDisplay = display->AddBehaviour<Image>();
  for (Ref<Image>* icon : {&game->m_unlitTemplate, &game->m_litTemplate}) {
    Node* n = world.templates->CreateChild("Icon");
    n->AddBehaviour<RectTransform>()->m_sizeDelta = {20, 20};
    *icon = n->AddBehaviour<Image>();
  }
  game->m_winScore = 5;
  game->m_minSpawnTime = game->m_maxSpawnTime = 0;
  game->m_oneGoodAfterMin = game->m_oneGoodAfterMax = 0;
  for (int i = 0; i < 6; ++i) game->m_places.push_back({float(i) * 1.2f - 2.5f, 0, 0});
  BeginWithPictures(1);
  ASSERT_EQ(game->m_unlitRewards.size(), 5u);
  EXPECT_FLOAT_EQ(game->m_startDisplayScore, -90);  // left edge -100 plus half an icon
  EXPECT_FLOAT_EQ(game->m_deltaDisplayScore, 45);   // the last icon ends at the right edge
  world.Frames(6, game);
  ASSERT_EQ(game->m_spawnedGlyphs.size(), 6u);
  game->m_spawnTime = 100;  // no more objects
  // A wrong touch at 0 stays at 0 and counts one mistake.
  Spawned(0)->m_id = "O0";
  world.Touch(*game, {-2.5f, 0});
  EXPECT_EQ(game->m_score, 0);
  EXPECT_EQ(game->m_mistakes, 1);
  for (int i = 1; i <= 3; ++i) world.Touch(*game, {float(i) * 1.2f - 2.5f, 0});
  ASSERT_EQ(game->m_litRewards.size(), 3u);
  EXPECT_FLOAT_EQ(
      game->m_litRewards[2]->node()->GetBehaviour<RectTransform>()->m_anchoredPosition.x, 0);
  // With 3 points and a penalty of 1, a wrong touch leaves 2 lit icons.
  Spawned(game->m_spawnedGlyphs.size() - 1)->m_id = "O0";
  world.Touch(*game, {5 * 1.2f - 2.5f, 0});
  EXPECT_EQ(game->m_score, 2);
  EXPECT_EQ(game->m_litRewards.size(), 2u);
  EXPECT_EQ(game->m_mistakes, 2);
  game->Stop();
  EXPECT_TRUE(game->m_litRewards.empty());
  EXPECT_TRUE(game->m_unlitRewards.empty());
}

TEST_F(HitTheGlyphTest, WinScoresOfOneAndZero) {
  Node* canvas = world.scene.CreateRoot("Canvas");
  canvas->AddBehaviour<RectTransform>();
  canvas->AddBehaviour<Canvas>();
  Node* display = canvas->CreateChild("Display");
  auto* r = display->AddBehaviour<RectTransform>();
  r->m_sizeDelta = {200, 20};
  r->m_pivot = {0, 0.5f};  // edges at 0 and 200 from the pivot
  game->m_scoreDisplay = display->AddBehaviour<Image>();
  Node* icon = world.templates->CreateChild("Icon");
  icon->AddBehaviour<RectTransform>()->m_sizeDelta = {20, 20};
  game->m_unlitTemplate = icon->AddBehaviour<Image>();
  game->m_winScore = 1;
  game->Begin();
  ASSERT_EQ(game->m_unlitRewards.size(), 1u);
  EXPECT_FLOAT_EQ(game->m_startDisplayScore, 100);
  EXPECT_FALSE(game->Finished());
  game->Stop();
  game->m_winScore = 0;
  game->Begin();
  EXPECT_TRUE(game->Won());
  EXPECT_TRUE(game->Finished());
  EXPECT_TRUE(game->m_unlitRewards.empty());
  game->m_places = {{0, 0, 0}};
  world.Frames(3, game);
  EXPECT_TRUE(game->m_spawnedGlyphs.empty()) << "finished before any spawn";
}

TEST_F(HitTheGlyphTest, ATouchOnAControlHitsNothingAndThePlayTimeEndsTheGame) {
  game->m_maxPlayTime = 0.5f;
  game->m_minSpawnTime = game->m_maxSpawnTime = 10;
  game->m_oneGoodAfterMin = game->m_oneGoodAfterMax = 0;
  game->m_places = {{0, 0, 0}};
  BeginWithPictures(1);
  world.Frame(game);
  ASSERT_EQ(game->m_spawnedGlyphs.size(), 1u);
  world.Touch(*game, {0, 0}, /*overUi=*/true);
  EXPECT_EQ(game->m_score, 0);
  world.Frames(27, game);
  EXPECT_FALSE(game->Finished()) << game->m_playTime;
  world.Frames(2, game);  // 31 frames of 1/60 s: the play time passes 0.5
  EXPECT_TRUE(game->Finished());
  EXPECT_FALSE(game->Won());
  world.Touch(*game, {0, 0});
  EXPECT_EQ(game->m_score, 0) << "no touches once finished";
}

}  // namespace
}  // namespace tl
