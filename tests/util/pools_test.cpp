/*
 * Checks three kinds of object pool: one that hands objects back in the order they were added, one
 * that also withholds an object until a later frame than the one it was released in, and one that
 * keeps a list of scene copies per template. The first two own what they hold through unique_ptr,
 * so the tests note raw addresses before giving an object away and compare them afterwards. The
 * third deals in raw pointers to scene nodes and behaviours. Pools and frame clock are static
 * state, so tests that set the clock reset it and the fixture clears its pools.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/fields.h"
#include "platform/node.h"
#include "platform/time.h"
#include "util/frame_pool.h"
#include "util/instance_pool.h"
#include "util/pool.h"

namespace tl {
namespace {

// Every pool is a singleton per element type, so each test uses element types of its own.
struct Line {
  int id = 0;
};
struct RangeLine {
  int id = 0;
};
struct Piece {
  int id = 0;
};
struct Piece2 {
  int id = 0;
};

class PoolStar : public Behaviour {
  TL_BEHAVIOUR(PoolStar)
 public:
  int m_points = 0;
  template <class V>
  void VisitFields(V& v) {
    v.config("m_points", m_points);
  }
};
TL_REGISTER_BEHAVIOUR(PoolStar);

TEST(PoolTest, GetMakesANewObjectWhenEmptyAndOtherwiseHandsBackTheOldestFirst) {
  std::unique_ptr<Line> fresh = Pool<Line>::Get();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(Pool<Line>::count(), 0u);

  auto a = std::make_unique<Line>(Line{1});
  auto b = std::make_unique<Line>(Line{2});
  // The raw addresses are noted first, because a and b are null once they have been moved into the
  // pool.
  Line* rawA = a.get();
  Line* rawB = b.get();
  Pool<Line>::Add(std::move(a));
  Pool<Line>::Add(std::move(b));
  Pool<Line>::Add(nullptr);
  EXPECT_EQ(Pool<Line>::count(), 2u) << "a none is not kept";
  EXPECT_EQ(Pool<Line>::Get().get(), rawA);  // the pointer is unchanged: nothing moved
  // Held in a variable because id is read afterwards; a bare Get() result is destroyed at the end
  // of its statement.
  std::unique_ptr<Line> second = Pool<Line>::Get();
  EXPECT_EQ(second.get(), rawB);
  EXPECT_EQ(second->id, 2) << "handed back as given, not reset";
}

TEST(PoolTest, AddingASequenceTakesEveryObjectInOrder) {
  std::vector<std::unique_ptr<RangeLine>> lines;
  std::vector<RangeLine*> raw;
  for (int i = 0; i < 20; ++i) {  // more than the ring's first size, so it grows while holding
    lines.push_back(std::make_unique<RangeLine>(RangeLine{i}));
    raw.push_back(lines.back().get());
  }
  // The pool is empty here, so Get makes an object, Add stores it and the next Get takes it out
  // again. The count is back to zero before the 20 are added.
  Pool<RangeLine>::Add(std::unique_ptr<RangeLine>(Pool<RangeLine>::Get()));
  Pool<RangeLine>::Get();  // the ring's head is no longer at its first slot
  Pool<RangeLine>::Add(lines);
  EXPECT_TRUE(lines.empty());
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Pool<RangeLine>::Get().get(), raw[size_t(i)]) << i;
  EXPECT_EQ(Pool<RangeLine>::count(), 0u);
}

TEST(FramePoolTest, AnObjectGivenBackIsNotHandedOutAgainInTheSameFrame) {
  Time::SetFrameCount(7);
  auto p = std::make_unique<Piece>();
  Piece* raw = p.get();
  FramePool<Piece>::Add(std::move(p));
  std::unique_ptr<Piece> sameFrame = FramePool<Piece>::Get();
  EXPECT_NE(sameFrame.get(), raw) << "a new one is made in frame 7";
  EXPECT_EQ(FramePool<Piece>::count(), 1u);
  // The object was released in frame 7, so frame 8 is the first in which it may come back.
  Time::SetFrameCount(8);
  EXPECT_EQ(FramePool<Piece>::Get().get(), raw);
  EXPECT_EQ(FramePool<Piece>::count(), 0u);
  Time::Reset();
}

TEST(FramePoolTest, GetTakesTheOldestObjectReleasedInAnEarlierFrame) {
  Piece2* released[3];
  // The clock stays at 9 after the loop: the object from frame 5 is available, while the two from
  // frame 9 are held back until frame 10.
  const int frames[3] = {5, 9, 9};
  for (int i = 0; i < 3; ++i) {
    Time::SetFrameCount(frames[i]);
    auto p = std::make_unique<Piece2>(Piece2{frames[i]});
    released[i] = p.get();
    FramePool<Piece2>::Add(std::move(p));
  }
  EXPECT_EQ(FramePool<Piece2>::Get().get(), released[0]);
  std::unique_ptr<Piece2> fresh = FramePool<Piece2>::Get();
  EXPECT_NE(fresh.get(), released[1]);
  EXPECT_NE(fresh.get(), released[2]);
  Time::SetFrameCount(10);
  EXPECT_EQ(FramePool<Piece2>::Get().get(), released[1]);
  EXPECT_EQ(FramePool<Piece2>::Get().get(), released[2]);
  Time::Reset();
}

class InstancePoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    templates = scene.CreateRoot("Templates", false);
    Node* starNode = templates->CreateChild("Star");
    starNode->CreateChild("Sparkle");
    star = starNode->AddBehaviour<PoolStar>();
    star->m_points = 3;
  }
  // The lists are static but scene is a member that dies after TearDown, so the pools are emptied
  // while their nodes still exist.
  void TearDown() override {
    InstancePool<PoolStar>::Clear();
    InstancePool<Node>::Clear();
  }
  Scene scene;
  Node* templates = nullptr;
  PoolStar* star = nullptr;
};

TEST_F(InstancePoolTest, AMissingKeyGivesNone) {
  EXPECT_EQ(InstancePool<PoolStar>::Get(nullptr), nullptr);
  EXPECT_EQ(InstancePool<PoolStar>::GetPool(nullptr), nullptr);
  // A template that has been destroyed counts as missing too, so no copy is made from it.
  Ref<PoolStar> destroyed(templates->CreateChild("Gone")->AddBehaviour<PoolStar>());
  Node::Destroy(destroyed->node());
  EXPECT_EQ(InstancePool<PoolStar>::Get(destroyed.get()), nullptr);
}

TEST_F(InstancePoolTest, AnEmptyListGivesAFreshInactiveCopyOfTheTemplate) {
  auto* list = InstancePool<PoolStar>::GetPool(star);
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->empty());
  EXPECT_EQ(InstancePool<PoolStar>::GetPool(star), list) << "stored on first request";

  PoolStar* copy = InstancePool<PoolStar>::Get(star);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, star);
  EXPECT_EQ(copy->m_points, 3);
  EXPECT_FALSE(copy->node()->activeSelf());
  EXPECT_EQ(copy->node()->parent(), nullptr);
  EXPECT_NE(copy->node()->Find("Sparkle"), nullptr) << "children are copied";

  Node* nodeTemplate = templates->CreateChild("Balloon");
  Node* nodeCopy = InstancePool<Node>::Get(nodeTemplate);
  ASSERT_NE(nodeCopy, nullptr);
  EXPECT_EQ(nodeCopy->name(), "Balloon");
  EXPECT_NE(nodeCopy, nodeTemplate);
}

TEST_F(InstancePoolTest, AddingTheSameElementTwiceKeepsOneEntryAtTheEnd) {
  PoolStar* a = InstancePool<PoolStar>::Get(star);
  PoolStar* b = InstancePool<PoolStar>::Get(star);
  InstancePool<PoolStar>::Add(star, a);
  InstancePool<PoolStar>::Add(star, b);
  // The list is a, b at this point; adding a again moves it behind b, so b comes out first.
  InstancePool<PoolStar>::Add(star, a);
  auto* list = InstancePool<PoolStar>::GetPool(star);
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ(InstancePool<PoolStar>::Get(star), b);
  EXPECT_EQ(InstancePool<PoolStar>::Get(star), a);
  // Both entries are out, so this Get has to make a third copy.
  PoolStar* third = InstancePool<PoolStar>::Get(star);
  EXPECT_NE(third, a);
  EXPECT_NE(third, b);

  // The sequence form appends without that check.
  std::vector<PoolStar*> again{a, a};
  InstancePool<PoolStar>::Add(star, again);
  EXPECT_EQ(list->size(), 2u);
}

TEST_F(InstancePoolTest, ListsAreKeptPerTemplateAndDestroyedElementsAreSkipped) {
  Node* otherNode = templates->CreateChild("BigStar");
  PoolStar* other = otherNode->AddBehaviour<PoolStar>();
  PoolStar* a = InstancePool<PoolStar>::Get(star);
  PoolStar* b = InstancePool<PoolStar>::Get(star);
  InstancePool<PoolStar>::Add(star, a);
  InstancePool<PoolStar>::Add(star, b);
  EXPECT_NE(InstancePool<PoolStar>::Get(other), a) << "another template has its own list";

  Node::Destroy(a->node());  // by other code, while pooled
  // The entry for a is at the front, but its node is gone: Get drops it and returns b, which
  // leaves the list empty.
  EXPECT_EQ(InstancePool<PoolStar>::Get(star), b);
  EXPECT_TRUE(InstancePool<PoolStar>::GetPool(star)->empty());
}

TEST_F(InstancePoolTest, ClearDestroysTheWholeNodeOfEveryElementAndForgetsTheLists) {
  PoolStar* a = InstancePool<PoolStar>::Get(star);
  PoolStar* b = InstancePool<PoolStar>::Get(star);
  // Refs turn false when their target is destroyed, which raw pointers cannot show. Sparkle is a
  // child of b's node, so its loss proves that more than the behaviour was removed.
  Ref<Node> nodeA(a->node());
  Ref<Node> sparkleB(b->node()->Find("Sparkle"));
  InstancePool<PoolStar>::Add(star, std::vector<PoolStar*>{a, b});
  InstancePool<PoolStar>::Clear();
  EXPECT_FALSE(nodeA);
  EXPECT_FALSE(sparkleB);
  EXPECT_FALSE(star->isDestroyed()) << "templates are not elements";
  EXPECT_TRUE(InstancePool<PoolStar>::GetPool(star)->empty());
}

}  // namespace
}  // namespace tl
