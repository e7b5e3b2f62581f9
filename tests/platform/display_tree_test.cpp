/*
 * Builds small node trees by hand or from JSON and checks what the engine, the field visitors and
 * the scene loader do with them. Test behaviours append each hook call to one shared log, and most
 * tests compare that log with an exact sequence, so both the order and the absence of calls count.
 * Adding a behaviour to an active node logs at once, which is why tests often clear the log
 * between setup and the step under test. The later parts load scenes from text and files, with
 * good and bad input, and check the references, the error text and that a failed load adds no
 * roots.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/headless/headless_platform.h"
#include "platform/node.h"
#include "platform/resource_store.h"
#include "platform/scene_loader.h"
#include "platform/time.h"
#include "support/paths.h"
#include "util/debug_helper.h"

namespace tl {
namespace {

// Shared by every Probe in every scene, so a test must clear it before the steps it measures. An
// entry is the hook's name, a space and the label; an unlabelled probe therefore logs "Awake "
// with the space at its end.
std::vector<std::string> g_calls;

// The values leave a gap, so Busy's place in the name list (1) differs from its value (3). Code
// that mixed up the two would fail the check on the loaded scene.
enum class Mood { Calm = 0, Busy = 3 };
TL_ENUM_NAMES(Mood, Calm, Busy)

struct Params {
  // A plain value, a reference and an array in one nested record, since copying treats each of the
  // three differently.
  float speed = 1;
  Ref<Node> anchor;
  std::vector<int> steps;
  template <class V>
  void VisitFields(V& v) {
    v.config("speed", speed);
    v.config("anchor", anchor);
    v.config("steps", steps);
  }
};

class Probe : public Behaviour {
  TL_BEHAVIOUR(Probe)
 public:
  std::string m_label;
  int m_count = 0;
  Mood m_mood = Mood::Calm;
  Vec3 m_offset;
  Ref<Node> m_target;
  Ref<Probe> m_peer;
  Params m_params;
  std::vector<Params> m_list;
  // Visited as state, not config: Instantiate leaves it at its default in the copy, while
  // DeepCopyFields carries it over.
  int m_runtime = 0;
  // What Awake saw, to prove references are resolved before any hook.
  std::string m_targetSeenInAwake;

  // The order of the visits matters. DeepCopyFields stops at an array that is too short in the
  // destination, so with m_list visited last but one, m_count is copied before the stop and
  // m_runtime is not.
  template <class V>
  void VisitFields(V& v) {
    v.config("m_label", m_label);
    v.config("m_count", m_count);
    v.config("m_mood", m_mood);
    v.config("m_offset", m_offset);
    v.config("m_target", m_target);
    v.config("m_peer", m_peer);
    v.config("m_params", m_params);
    v.config("m_list", m_list);
    v.state("m_runtime", m_runtime);
  }

  void Awake() override {
    // The label is read when the hook runs. AddBehaviour on an active node calls Awake before the
    // caller can set m_label, so such probes log an empty label here, whereas loaded or
    // instantiated ones already have theirs.
    g_calls.push_back("Awake " + m_label);
    if (m_target) m_targetSeenInAwake = m_target->name();
  }
  void OnEnable() override { g_calls.push_back("OnEnable " + m_label); }
  void OnDisable() override { g_calls.push_back("OnDisable " + m_label); }
  void Start() override { g_calls.push_back("Start " + m_label); }
  void FixedUpdate() override { g_calls.push_back("FixedUpdate " + m_label); }
  void Update() override { g_calls.push_back("Update " + m_label); }
  void OnDestroy() override { g_calls.push_back("OnDestroy " + m_label); }
};
TL_REGISTER_BEHAVIOUR(Probe);

class Killer : public Behaviour {
  TL_BEHAVIOUR(Killer)
 public:
  Ref<Node> victim;
  template <class V>
  void VisitFields(V& v) {
    v.config("victim", victim);
  }
  // Until a test sets the victim, and again after it is gone, this passes null to Destroy on every
  // frame.
  void Update() override { Node::Destroy(victim.get()); }
};
TL_REGISTER_BEHAVIOUR(Killer);

// Wakes a sleeping node and toggles a peer that has already updated this frame.
class Waker : public Behaviour {
  TL_BEHAVIOUR(Waker)
 public:
  Ref<Node> sleeper;
  Ref<Probe> peer;
  template <class V>
  void VisitFields(V& v) {
    v.config("sleeper", sleeper);
    v.config("peer", peer);
  }
  void Update() override {
    // Activation runs Awake and OnEnable inside this call, so the sleeper's entries come before
    // those of the peer toggled below.
    if (sleeper) sleeper->SetActive(true);
    if (peer) {
      peer->setEnabled(false);
      peer->setEnabled(true);
    }
  }
};
TL_REGISTER_BEHAVIOUR(Waker);

// Each one adds a child that does the same, an endless chain of newcomers.
class Spawner : public Behaviour {
  TL_BEHAVIOUR(Spawner)
 public:
  // One count for all instances; it is never reset here, so the test zeroes it before each frame
  // it measures.
  static inline int s_updates = 0;
  bool m_spawned = false;
  template <class V>
  void VisitFields(V&) {}
  void Update() override {
    ++s_updates;
    // Limits each spawner to one child for its whole life. Without it, every older spawner would
    // add another child each frame and the chain would become a growing tree.
    if (m_spawned) return;
    m_spawned = true;
    node()->CreateChild("next")->AddBehaviour<Spawner>();
  }
};
TL_REGISTER_BEHAVIOUR(Spawner);

class DisplayTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_calls.clear();
    // Time is shared between tests, and one of them expects frameCount to be exactly 1 after its
    // first frame.
    Time::Reset();
  }
  Scene scene;
};

TEST_F(DisplayTreeTest, ReferencesReadNoneAtOnceButMemoryLastsToTheEndOfTheFrame) {
  Node* root = scene.CreateRoot("root");
  Node* child = root->CreateChild("child");
  Probe* probe = child->AddBehaviour<Probe>();
  Ref<Node> nodeRef(child);
  Ref<Probe> probeRef(probe);
  ASSERT_EQ(nodeRef.get(), child);

  // Destroy runs the closing hooks and empties the references before it returns, but the memory
  // stays with the scene. One pending release stands for the node together with its probe.
  Node::Destroy(child);
  EXPECT_FALSE(nodeRef);
  EXPECT_FALSE(probeRef);
  EXPECT_EQ(root->childCount(), 0);
  EXPECT_EQ(scene.pendingReleaseCount(), 1u);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"Awake ", "OnEnable ", "OnDisable ", "OnDestroy "}));

  Engine engine(scene);
  // A single frame is enough to release what was pending.
  engine.Frame(0.016f);
  EXPECT_EQ(scene.pendingReleaseCount(), 0u);
}

// Whichever sibling goes, the others keep their order; a scene tears its roots down last first.
TEST_F(DisplayTreeTest, DestroyingAnySiblingKeepsTheOthersInOrder) {
  // Joins the names in index order, so one string comparison checks both who is left and in which
  // order.
  auto names = [](int count, auto at) {
    std::string all;
    for (int i = 0; i < count; ++i) all += at(i)->name();
    return all;
  };
  Node* parent = scene.CreateRoot("p");
  std::vector<Node*> children;
  for (const char* n : {"a", "b", "c", "d", "e"}) children.push_back(parent->CreateChild(n));
  // Takes a middle, a first and a last sibling in turn: c from abcde, a from abde, e from bde.
  for (Node* gone : {children[2], children[0], children[4]}) Node::Destroy(gone);
  EXPECT_EQ(names(parent->childCount(), [&](int i) { return parent->child(i); }), "bd");
  EXPECT_EQ(children[3]->siblingIndex(), 1);

  {
    Scene owned;
    // The label is set after Awake and OnEnable have run, so it shows only in the closing hooks.
    for (const char* n : {"x", "y", "z"}) owned.CreateRoot(n)->AddBehaviour<Probe>()->m_label = n;
    Node::Destroy(owned.root(1));
    EXPECT_EQ(names(owned.rootCount(), [&](int i) { return owned.root(i); }), "xz");
    // Drops the setup entries and those of the destroyed y. The scene ends at the brace below, so
    // the log then holds its teardown alone.
    g_calls.clear();
  }
  EXPECT_EQ(g_calls,
            (std::vector<std::string>{"OnDisable z", "OnDestroy z", "OnDisable x", "OnDestroy x"}));
}

TEST_F(DisplayTreeTest, FrameRunsStartThenFixedStepsThenUpdateAndCapsTheFrameTime) {
  Node* root = scene.CreateRoot("root");
  root->AddBehaviour<Probe>()->m_label = "a";
  g_calls.clear();
  Engine engine(scene);

  // 0.045 s holds two steps of 0.02 s and leaves 0.005 s over. Start comes before the first fixed
  // step, not just before Update.
  engine.Frame(0.045f);  // two fixed steps of 0.02 due
  EXPECT_EQ(g_calls,
            (std::vector<std::string>{"Start a", "FixedUpdate a", "FixedUpdate a", "Update a"}));
  EXPECT_EQ(Time::frameCount(), 1);

  // Uncapped, 600 s would be 30000 fixed steps. The cap leaves 16 or 17, the exact number
  // depending on the time carried over and on rounding.
  engine.Frame(600.0f);  // a resumed app
  EXPECT_FLOAT_EQ(Time::deltaTime(), Time::kMaxDeltaTime);
  EXPECT_LE(engine.fixedStepsLastFrame(), 17);
  EXPECT_GE(engine.fixedStepsLastFrame(), 16);
}

TEST_F(DisplayTreeTest, ObjectsDestroyedOrDeactivatedDuringTheWalkAreSkipped) {
  Node* root = scene.CreateRoot("root");
  Killer* killer = root->AddBehaviour<Killer>();
  Node* victim = root->CreateChild("victim");
  victim->AddBehaviour<Probe>()->m_label = "v";
  Node* sleeper = root->CreateChild("sleeper");
  sleeper->AddBehaviour<Probe>()->m_label = "s";
  Engine engine(scene);
  // Spends the Start calls while no victim is set. Both frames together last 0.011 s, less than a
  // fixed step, so no FixedUpdate enters the log.
  engine.Frame(0.01f);
  g_calls.clear();
  killer->victim = victim;
  engine.Frame(0.001f);
  // The killer sits on the root and runs before the children are reached, so v gets its closing
  // hooks but no Update, and the walk still goes on to s.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"OnDisable v", "OnDestroy v", "Update s"}));
}

TEST_F(DisplayTreeTest, BehavioursSwitchedOnDuringUpdateStartAndUpdateInTheSameFrameOnce) {
  Node* root = scene.CreateRoot("root");
  // Added before the Waker on the same node, so a has already updated when the Waker toggles it.
  Probe* a = root->AddBehaviour<Probe>();
  a->m_label = "a";
  Waker* waker = root->AddBehaviour<Waker>();
  Node* sleeper = root->CreateChild("sleeper");
  // Switched off before the probe is added, so b's Awake waits until the Waker activates the node.
  sleeper->SetActive(false);
  sleeper->AddBehaviour<Probe>()->m_label = "b";
  Engine engine(scene);
  engine.Frame(0.01f);
  g_calls.clear();

  waker->sleeper = sleeper;
  waker->peer = a;
  engine.Frame(0.001f);
  // Toggling a logs OnDisable and OnEnable but earns it neither a second Start nor a second
  // Update. The newly woken b gets both in this same frame.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"Update a", "Awake b", "OnEnable b", "OnDisable a",
                                               "OnEnable a", "Start b", "Update b"}));
  g_calls.clear();
  // The sleeper stays set, so the Waker activates an already active node in the next frame, which
  // logs nothing.
  waker->peer = nullptr;
  engine.Frame(0.001f);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"Update a", "Update b"}));
}

TEST_F(DisplayTreeTest, AChainOfNewcomersIsCaughtUpForABoundedNumberOfRoundsPerFrame) {
  scene.CreateRoot("root")->AddBehaviour<Spawner>();
  Spawner::s_updates = 0;
  Engine engine(scene);
  engine.Frame(0.001f);
  // The walk updates the root's spawner, then each catch-up round updates the one child added by
  // the round before it.
  EXPECT_EQ(Spawner::s_updates, 1 + Engine::kCatchUpRounds);
  Spawner::s_updates = 0;
  engine.Frame(0.001f);
  // With R rounds, the first frame leaves R + 2 spawners, the last of them not yet updated. The
  // walk now updates all of these and the rounds add R more, which makes 2R + 2.
  EXPECT_EQ(Spawner::s_updates, 2 * (1 + Engine::kCatchUpRounds));
}

TEST_F(DisplayTreeTest, InstantiateGivesAnInactiveCopyWithInnerReferencesRemapped) {
  Node* outside = scene.CreateRoot("outside");
  // Created inactive, so adding probes to it and its child logs nothing and the log can later
  // prove that copying runs no hook.
  Node* tmpl = scene.CreateRoot("template", false);
  Node* part = tmpl->CreateChild("part");
  Probe* p = tmpl->AddBehaviour<Probe>();
  p->m_label = "t";
  p->m_count = 7;
  p->m_target = part;
  p->m_peer = part->AddBehaviour<Probe>();
  p->m_params.anchor = outside;
  // Puts a reference inside a record inside an array, to check that remapping reaches nested
  // fields as well.
  p->m_list = {Params{2, part, {1}}};
  p->m_runtime = 99;

  Node* copy = Node::Instantiate(tmpl);
  ASSERT_NE(copy, tmpl);
  EXPECT_FALSE(copy->activeSelf());
  EXPECT_EQ(copy->parent(), nullptr);
  Probe* c = copy->GetBehaviour<Probe>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->m_count, 7);
  EXPECT_EQ(c->m_runtime, 0) << "run-time state is not duplicated";
  EXPECT_EQ(c->m_target.get(), copy->Find("part"));
  EXPECT_EQ(c->m_peer.get(), copy->Find("part")->GetBehaviour<Probe>());
  EXPECT_EQ(c->m_params.anchor.get(), outside) << "references outside the template are kept";
  EXPECT_EQ(c->m_list[0].anchor.get(), copy->Find("part"));
  EXPECT_TRUE(g_calls.empty()) << "no hook runs before the copy is activated";

  copy->SetParent(outside);
  copy->SetActive(true);
  // The parent's behaviour wakes and is enabled before the child's is woken. The empty label
  // belongs to the probe on "part", which was never given one.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"Awake t", "OnEnable t", "Awake ", "OnEnable "}));
  copy->SetActive(false);
  copy->SetActive(true);
  EXPECT_EQ(g_calls.back(), "OnEnable ") << "Awake runs on the first activation only";
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "Awake t"), 1);
}

TEST_F(DisplayTreeTest, DeepCopyCopiesValuesAndRecordsButKeepsTheDestinationsReferences) {
  Node* a = scene.CreateRoot("a");
  Node* b = scene.CreateRoot("b");
  // These probes belong to no node, so only the field copy is at work and no hook runs.
  Probe src, dst;
  src.m_count = 3;
  src.m_label = "src";
  src.m_target = a;
  src.m_params.speed = 4;
  src.m_params.anchor = a;
  src.m_params.steps = {5, 6};
  src.m_runtime = 8;
  dst.m_target = b;
  dst.m_params.anchor = b;
  dst.m_params.steps = {0, 0, 9};

  // Arrays are copied element by element: {5, 6} over {0, 0, 9} gives {5, 6, 9}. Unlike
  // Instantiate, this copy neither remaps nor takes over references.
  EXPECT_TRUE(DeepCopyFields(dst, src));
  EXPECT_EQ(dst.m_count, 3);
  EXPECT_EQ(dst.m_runtime, 8) << "run-time state is copied too";
  EXPECT_EQ(dst.m_target.get(), b);
  EXPECT_EQ(dst.m_params.anchor.get(), b);
  EXPECT_FLOAT_EQ(dst.m_params.speed, 4);
  EXPECT_EQ(dst.m_params.steps, (std::vector<int>{5, 6, 9})) << "extra elements stay";

  // A destination array shorter than the source's stops the copy there.
  Probe shortDst;
  // Two source records against one in the destination make the copy return false, with the fields
  // visited earlier already changed. It is not undone.
  src.m_list = {Params{}, Params{}};
  shortDst.m_list = {Params{}};
  EXPECT_FALSE(DeepCopyFields(shortDst, src));
  EXPECT_EQ(shortDst.m_count, 3) << "fields before the array stay copied";
  EXPECT_EQ(shortDst.m_runtime, 0) << "fields after the array are not copied";
}

TEST_F(DisplayTreeTest, LoadedSceneResolvesEveryReferenceBeforeAwake) {
  std::string error;
  ASSERT_TRUE(
      SceneLoader::LoadFile(scene, test::TestDataDir() + "/platform/small_scene.json", &error))
      << error;
  Node* controller = scene.Find("/Controller");
  ASSERT_NE(controller, nullptr);
  Probe* p = controller->GetBehaviour<Probe>();
  ASSERT_NE(p, nullptr);
  // Recorded inside Awake, so it proves the target was resolved by then and not merely by the end
  // of the load.
  EXPECT_EQ(p->m_targetSeenInAwake, "Glyph");
  EXPECT_EQ(p->m_mood, Mood::Busy);
  EXPECT_EQ(p->m_offset, Vec3(1, 2, 3));
  EXPECT_EQ(p->m_params.steps, (std::vector<int>{1, 2, 3}));
  Node* glyph = scene.Find("/Templates/Glyph");
  ASSERT_NE(glyph, nullptr);
  EXPECT_FALSE(glyph->activeInHierarchy());
  EXPECT_EQ(p->m_peer.get(), glyph->GetBehaviour<Probe>()) << "#Probe[0]";
  EXPECT_EQ(glyph->layer(), Scene::NameToLayer("LetterImage"));
  EXPECT_NEAR(glyph->localAngleZ(), 30, 1e-4);
  // The label is present in the very first entry, so the loader fills in the fields before it runs
  // Awake.
  EXPECT_EQ(g_calls.front(), "Awake controller");
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "Awake glyph"), 0)
      << "inactive templates are not awoken";
}

TEST_F(DisplayTreeTest, SceneErrorsNameTheFileAndThePath) {
  struct Case {
    const char* json;
    const char* fragment;
  };
  // Each fragment is searched for within the message, so a case pins down the part that matters,
  // such as the path or the list of allowed names. The last text is cut off, which makes the JSON
  // parser itself fail, and no path into the document is given.
  const Case cases[] = {
      {R"({"roots": [{"name": "a", "components": [{"type": "Nope"}]}]})",
       "bad.json: $.roots[0].components[0].type: expected a known behaviour type"},
      {R"({"roots": [{"name": "a", "components": [{"type": "Probe", "m_cuont": 1}]}]})",
       "$.roots[0].components[0].m_cuont: expected a known field"},
      {R"({"roots": [{"name": "a", "components": [{"type": "Probe", "m_count": "x"}]}]})",
       "$.roots[0].components[0].m_count: expected an integer"},
      {R"({"roots": [{"name": "a", "components": [{"type": "Probe", "m_mood": "Sad"}]}]})",
       "m_mood: expected one of Calm, Busy"},
      {R"({"roots": [{"name": "a", "components": [{"type": "Probe", "m_target": "@/b"}]}]})",
       "$.roots[0].components[0].m_target: expected an existing node"},
      {R"({"roots": [{"name": "a", "components": [{"type": "Probe", "m_peer": "@/a"}]}]})",
       "m_peer: expected a behaviour reference"},
      {R"({"roots": [{"name": "a", "children": [{"nam": "b"}]}]})",
       "$.roots[0].children[0]: expected a node with a \"name\""},
      {R"({"roots": [{"name": "a", "position": [1, 2]}]})",
       "$.roots[0].position: expected an array of 3 numbers"},
      {R"({"roots": [{"name": "a", "components": [{"type": "Probe", "m_params": {"speed": 1, "x": 2}}]}]})",
       "$.roots[0].components[0].m_params.x: expected a known field"},
      {R"({"roots": [)", "bad.json: [json.exception.parse_error"},
  };
  for (const Case& c : cases) {
    // A new scene for each case, so the root count below speaks for this load alone.
    Scene s;
    std::string error;
    EXPECT_FALSE(SceneLoader::LoadText(s, c.json, "bad.json", &error)) << c.json;
    EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    EXPECT_EQ(s.rootCount(), 0) << "a failed load leaves nothing behind";
  }
}

}  // namespace
}  // namespace tl

namespace tl {
namespace {

// The complete example of the scene-file documentation loads as it stands.
TEST(SceneFormatDocTest, TheDocumentedExampleLoads) {
  auto doc = ReadFileText(test::SourceDir() + "/docs/scene-format.md");
  ASSERT_TRUE(doc);
  size_t at = doc->find("## A complete example");
  ASSERT_NE(at, std::string::npos);
  size_t begin = doc->find("```json\n", at);
  // The opening fence with its newline is 8 characters long. Searching from behind it finds the
  // closing fence instead of the opening one again.
  size_t end = doc->find("```", begin + 8);
  ASSERT_NE(begin, std::string::npos);
  std::string example = doc->substr(begin + 8, end - begin - 8);
  // Declared before the scene, so it is destroyed after it and outlives the loaded nodes.
  HeadlessPlatform platform;
  platform.Install();
  Scene scene;
  std::string error;
  EXPECT_TRUE(SceneLoader::LoadText(scene, example, "scene-format.md", &error)) << error;
  DebugHelper::StopCrashReports();
}

}  // namespace
}  // namespace tl

namespace tl {
namespace {

// A scene's files in a scratch assets folder, read through a headless platform.
class SceneIncludeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_calls.clear();
    m_root = test::MakeTempDir("scene-include");
    std::filesystem::create_directories(m_root + "/Scenes");
    m_platform = std::make_unique<HeadlessPlatform>(m_root, m_root);
    m_platform->Install();
  }
  void TearDown() override { m_platform->Uninstall(); }
  // Takes the name without folder or extension: Write("Screen", ...) makes the file that an
  // include of "Scenes/Screen" loads.
  void Write(const std::string& name, const std::string& json) {
    // The temporary stream closes at the end of this statement, so the text is on disk before a
    // load reads it.
    std::ofstream(m_root + "/Scenes/" + name + ".json") << json;
  }

  std::string m_root;
  std::unique_ptr<HeadlessPlatform> m_platform;
  Scene scene;
};

TEST_F(SceneIncludeTest, AnIncludedFilesRootsStandInPlaceAndReferencesCrossFilesBothWays) {
  Write("Screen", R"({"roots": [
    {"name": "screen", "components": [{"type": "Probe", "m_label": "screen", "m_target": "@/top"}]}
  ]})");
  std::string error;
  // "top" refers to a node that only the included file defines, and that file refers back to
  // "top". References can therefore be resolved only once the roots of both files exist.
  ASSERT_TRUE(SceneLoader::LoadText(scene, R"({"roots": [
    {"name": "top", "components": [{"type": "Probe", "m_label": "top", "m_target": "@/screen"}]},
    {"include": "Scenes/Screen"},
    {"name": "last"}
  ]})",
                                    "main.json", &error))
      << error;
  ASSERT_EQ(scene.rootCount(), 3);
  EXPECT_EQ(scene.root(1)->name(), "screen") << "included roots keep their place";
  EXPECT_EQ(scene.Find("/top")->GetBehaviour<Probe>()->m_targetSeenInAwake, "screen");
  EXPECT_EQ(scene.Find("/screen")->GetBehaviour<Probe>()->m_targetSeenInAwake, "top");
}

TEST_F(SceneIncludeTest, BadIncludesLoadNothingAndSayWhichFileAndWhere) {
  Write("Broken", R"({"roots": [{"name": "x", "components": [{"type": "Nope"}]}]})");
  Write("Self", R"({"roots": [{"include": "Scenes/Self"}]})");
  // A cycle through two files. The error names Ping, the first file to be met a second time.
  Write("Ping", R"({"roots": [{"include": "Scenes/Pong"}]})");
  Write("Pong", R"({"roots": [{"include": "Scenes/Ping"}]})");
  for (int i = 0; i < 10; ++i)
    Write("Deep" + std::to_string(i),
          R"({"roots": [{"include": "Scenes/Deep)" + std::to_string(i + 1) + R"("}]})");
  // The chain ends in a valid scene and repeats no file, so only the limit on nesting can make
  // Deep0 fail.
  Write("Deep10", R"({"roots": [{"name": "bottom"}]})");
  struct Case {
    const char* include;
    const char* fragment;
  };
  const Case cases[] = {
      {"Scenes/Broken",
       "main.json: $.roots[1].include include \"Scenes/Broken\" -> Scenes/Broken.json: "
       "$.roots[0].components[0].type: expected a known behaviour type"},
      {"Scenes/Missing", "$.roots[1].include: expected an include of an existing scene"},
      {"Scenes/Self", "(\"Scenes/Self\" includes itself)"},
      {"Scenes/Ping", "(\"Scenes/Ping\" includes itself)"},
      {"Scenes/Deep0", "expected includes nested at most 8 deep"},
  };
  for (const Case& c : cases) {
    Scene s;
    std::string error;
    // The include comes second, hence $.roots[1] in the expected paths. The good root ahead of it
    // makes the zero root count below meaningful.
    std::string json =
        std::string(R"({"roots": [{"name": "top"}, {"include": ")") + c.include + R"("}]})";
    EXPECT_FALSE(SceneLoader::LoadText(s, json, "main.json", &error)) << c.include;
    EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    EXPECT_EQ(s.rootCount(), 0) << "a failed include leaves nothing behind";
  }
}

}  // namespace
}  // namespace tl
