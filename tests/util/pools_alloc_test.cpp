/*
 * Checks that the pools stop allocating once they are warm. Each test first runs the cycle
 * uncounted so the pool can fill, then repeats it a hundred times between the counter's Begin and
 * End and expects zero.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/fields.h"
#include "platform/node.h"
#include "platform/time.h"
#include "support/alloc_counter.h"
#include "util/frame_pool.h"
#include "util/instance_pool.h"
#include "util/pool.h"

namespace tl {
namespace {

// Holds a plain array and no heap memory of its own, so counted allocations would come from the
// pooling.
struct Line {
  float points[8] = {};
};
struct Piece {
  float vertices[16] = {};
};

class AllocStar : public Behaviour {
  TL_BEHAVIOUR(AllocStar)
 public:
  template <class V>
  void VisitFields(V&) {}
};
TL_REGISTER_BEHAVIOUR(AllocStar);

TEST(PoolsAllocTest, GetAndAddCyclesOfAWarmPoolAllocateNothing) {
  Pool<Line>::Add(Pool<Line>::Get());
  test::AllocCounter::Begin();
  for (int i = 0; i < 100; ++i) {
    std::unique_ptr<Line> a = Pool<Line>::Get();
    Pool<Line>::Add(std::move(a));
  }
  EXPECT_EQ(test::AllocCounter::End(), 0u);
}

TEST(PoolsAllocTest, FramePoolInSteadyUseAcrossFramesAllocatesNothing) {
  // A stroke layer's pattern: every frame it takes its pieces and gives the last frame's back.
  constexpr int kPieces = 12;
  std::unique_ptr<Piece> held[kPieces];
  // Within one frame twelve pieces are handed back and twelve are taken, so there is room for both
  // sets.
  FramePool<Piece>::Reserve(2 * kPieces);
  auto frame = [&] {
    // In the first round the array is still empty, so Add is given null pointers.
    for (auto& p : held) FramePool<Piece>::Add(std::move(p));
    for (auto& p : held) p = FramePool<Piece>::Get();
    Time::EndFrame();
  };
  for (int i = 0; i < 3; ++i) frame();
  test::AllocCounter::Begin();
  for (int i = 0; i < 100; ++i) frame();
  EXPECT_EQ(test::AllocCounter::End(), 0u);
  Time::Reset();
}

TEST(PoolsAllocTest, RecyclingInstancesOfATemplateAllocatesNothing) {
  Scene scene;
  AllocStar* star = scene.CreateRoot("Templates", false)->AddBehaviour<AllocStar>();
  InstancePool<AllocStar>::Add(star, InstancePool<AllocStar>::Get(star));
  test::AllocCounter::Begin();
  for (int i = 0; i < 100; ++i) {
    AllocStar* s = InstancePool<AllocStar>::Get(star);
    InstancePool<AllocStar>::Add(star, s);
  }
  EXPECT_EQ(test::AllocCounter::End(), 0u);
  // The pool outlives the test, so it is emptied while the scene still exists.
  InstancePool<AllocStar>::Clear();
}

}  // namespace
}  // namespace tl
