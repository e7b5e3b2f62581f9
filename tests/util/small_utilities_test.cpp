/*
 * Tests a timer driven by the frame clock, assertion checks that report their outcome as a bool,
 * and a field copier. The clock is shared static state, so the timer test resets it on entry and
 * exit. The copier tests use small types that list their fields in VisitFields, and cover plain
 * structs, null pointers and behaviours whose static and run-time types differ.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/fields.h"
#include "platform/node.h"
#include "platform/time.h"
#include "util/app_assert.h"
#include "util/obj_copy_helper.h"
#include "util/timer.h"

namespace tl {
namespace {

TEST(TimerTest, ElapsesOnceThePeriodHasPassedOnTheFrameClock) {
  Time::Reset();
  Timer timer;
  EXPECT_FALSE(timer.Elapsed()) << "before Start";
  // Starting at time 1 rather than 0 shows that endTime is absolute: 1 + 0.5 = 1.5. The two
  // quarter steps reach 1.25, still running, then exactly 1.5, which already counts as elapsed.
  Time::Advance(1);
  timer.Start(0.5f);
  EXPECT_FLOAT_EQ(timer.endTime, 1.5f);
  Time::Advance(0.25f);
  EXPECT_FALSE(timer.Elapsed());
  Time::Advance(0.25f);
  EXPECT_TRUE(timer.Elapsed());
  timer.Stop();
  EXPECT_FALSE(timer.Elapsed()) << "after Stop";
  EXPECT_EQ(timer.endTime, 0);
  Time::Reset();
}

TEST(AppAssertTest, ChecksTellWhetherTheyHeldAndStopNothing) {
  Scene scene;
  Node* a = scene.CreateRoot("a");
  Node* b = scene.CreateRoot("b");
  EXPECT_TRUE(AppAssert::assertsEnabled());
  EXPECT_TRUE(AppAssert::AreEqual(a, a));
  EXPECT_FALSE(AppAssert::AreEqual(a, b, "different nodes"));
  EXPECT_TRUE(AppAssert::AreNotEqual(Ref<Node>(a), Ref<Node>(b)));
  EXPECT_TRUE(AppAssert::AreEqual(2, 2));
  EXPECT_FALSE(AppAssert::AreNotEqual(2, 2));
  // A caller's comparison replaces exact equality: 1.0 and 1.001 differ by 0.001, under the 0.01
  // limit, so they count as equal in both checks.
  auto closeEnough = [](float x, float y) { return std::abs(x - y) < 0.01f; };
  EXPECT_TRUE(AppAssert::AreEqual(1.0f, 1.001f, "", closeEnough));
  EXPECT_FALSE(AppAssert::AreNotEqual(1.0f, 1.001f, "", closeEnough));
  EXPECT_TRUE(AppAssert::IsTrue(true));
  EXPECT_FALSE(AppAssert::IsFalse(true));

  Ref<Node> gone(b);
  EXPECT_TRUE(AppAssert::IsNotNull(gone));
  Node::Destroy(b);
  EXPECT_TRUE(AppAssert::IsNull(gone)) << "a reference to a destroyed node is none";
  EXPECT_TRUE(AppAssert::IsNull(std::shared_ptr<int>()));
  EXPECT_FALSE(AppAssert::IsNull(a));
}

struct Weights {
  float weight = 0;
  std::vector<int> steps;
  template <class V>
  void VisitFields(V& v) {
    v.config("weight", weight);
    v.config("steps", steps);
  }
};
struct Empty {
  template <class V>
  void VisitFields(V&) {}
};

class CopyBase : public Behaviour {
  TL_BEHAVIOUR(CopyBase)
 public:
  int m_count = 0;
  template <class V>
  void VisitFields(V& v) {
    v.config("m_count", m_count);
  }
};
TL_REGISTER_BEHAVIOUR(CopyBase);

class CopyDerived : public CopyBase {
  TL_BEHAVIOUR(CopyDerived)
 public:
  float m_extra = 0;
  template <class V>
  void VisitFields(V& v) {
    // Without this call m_count would not be visited, since this VisitFields hides the base one.
    CopyBase::VisitFields(v);
    v.config("m_extra", m_extra);
  }
};
TL_REGISTER_BEHAVIOUR(CopyDerived);

TEST(ObjCopyHelperTest, NoneAndTypeRules) {
  Weights src{2, {1, 2}}, dst{0, {0, 0}};
  Weights* d = &dst;
  EXPECT_TRUE(ObjCopyHelper::DeepCopy(d, &src));
  EXPECT_EQ(d, &dst) << "the copy is in place";
  EXPECT_EQ(dst.weight, 2);

  Weights* none = nullptr;
  const Weights* noSource = nullptr;
  EXPECT_TRUE(ObjCopyHelper::DoCopy(none, noSource)) << "both none";
  EXPECT_TRUE(ObjCopyHelper::DoCopy(d, noSource));
  EXPECT_EQ(d, nullptr) << "a none source makes the destination none";
  // DoCopy has just nulled d itself, not the object behind it, so it is pointed at dst again for
  // the DeepCopy case.
  d = &dst;
  EXPECT_TRUE(ObjCopyHelper::DeepCopy(d, noSource));
  EXPECT_EQ(d, &dst) << "but DeepCopy keeps referring to the same object";

  EXPECT_FALSE(ObjCopyHelper::DoCopy(none, static_cast<const Weights*>(&src)))
      << "nothing can be copied into none";
  Empty empty;
  Empty* noEmpty = nullptr;
  EXPECT_TRUE(ObjCopyHelper::DoCopy(noEmpty, static_cast<const Empty*>(&empty)))
      << "unless there is nothing to copy";
}

TEST(ObjCopyHelperTest, BehavioursCopyByTheirRunTimeType) {
  Scene scene;
  Node* n = scene.CreateRoot("n");
  CopyDerived* src = n->AddBehaviour<CopyDerived>();
  CopyDerived* dst = n->AddBehaviour<CopyDerived>();
  CopyBase* plain = n->AddBehaviour<CopyBase>();
  src->m_count = 4;
  src->m_extra = 1.5f;

  // The pointer is declared as CopyBase but refers to a CopyDerived, so copying by declared type
  // would miss m_extra.
  CopyBase* to = dst;
  EXPECT_TRUE(ObjCopyHelper::DeepCopy(to, static_cast<const CopyBase*>(src)));
  EXPECT_EQ(dst->m_count, 4);
  EXPECT_EQ(dst->m_extra, 1.5f) << "the derived type's fields are copied too";

  // The source is a CopyDerived and the destination a plain CopyBase; even the shared m_count is
  // not copied.
  to = plain;
  EXPECT_FALSE(ObjCopyHelper::DeepCopy(to, static_cast<const CopyBase*>(src)));
  EXPECT_EQ(plain->m_count, 0) << "another run-time type: nothing is copied";
}

}  // namespace
}  // namespace tl
