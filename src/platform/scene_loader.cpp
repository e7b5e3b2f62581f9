/*
 * Turns scene JSON into nodes and behaviours of a Scene, or leaves no new roots behind and reports
 * one error. LoadFile and LoadResource fetch the text and hand it to LoadText, which checks
 * nesting depth, parses and drives a Builder. The Builder walks the document through a JsonSource,
 * whose stack of frames supplies the current value, the path for errors and the record of keys
 * read. References and checks are queued during the walk and run once all nodes exist, and
 * activation comes last. A failure inside the walk is an exception that LoadText turns into a
 * rollback.
 */
#include "platform/scene_loader.h"

#include <cmath>
#include <functional>
#include <list>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "platform/fields.h"
#include "platform/json_depth.h"
#include "platform/node.h"
#include "platform/platform.h"
#include "platform/resource_store.h"

namespace tl {

using Json = nlohmann::json;

namespace {

// Carries a finished message, path included. It unwinds the whole recursion to LoadText, which
// catches it as a std::exception and puts the file name in front.
struct SceneError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A reference met while reading. It may name a node further down the file, so it waits here until
// the tree is complete.
struct PendingReference {
  // Taken when the value is read, because the source's stack has moved on by the time the
  // reference is resolved.
  std::string jsonPath;
  std::string text;
  std::string expected;
  bool wantNode;
  // Stores the found object in the field; false means the object does not fit the field's type.
  std::function<bool(Object*)> resolve;
};

// Walks the JSON of one scene file, keeping the path of the current value for error messages.
class JsonSource : public SceneValueSource {
 public:
  explicit JsonSource(std::vector<PendingReference>& pending) : m_pending(pending) {}

  // The frame keeps a bare pointer, so the document must stay alive and unmoved until the matching
  // Pop.
  void Push(const Json* value, std::string segment) {
    m_stack.push_back({value, std::move(segment), {}, {}});
  }
  void Pop() { m_stack.pop_back(); }
  const Json& current() const { return *m_stack.back().value; }
  // Where the current value is: its JSON path, behind the chain of includes that led to its
  // file ("$.roots[3] include \"Scenes/Board\" -> Scenes/Board.json: $.roots[0].name").
  std::string path() const {
    // Frames before the last included document are skipped, since its prefix already tells how it
    // was reached. With no include, frames "", ".roots", "[0]" and ".name" give "$.roots[0].name".
    size_t from = 0;
    for (size_t i = 0; i < m_stack.size(); ++i)
      if (!m_stack[i].filePrefix.empty()) from = i;
    std::string p = m_stack[from].filePrefix + "$";
    for (size_t i = from + 1; i < m_stack.size(); ++i) p += m_stack[i].segment;
    return p;
  }
  // Starts an included file's document: paths inside it are told after its prefix.
  void PushFile(const Json* doc, std::string prefix) {
    m_stack.push_back({doc, "", {}, std::move(prefix)});
  }
  // For a key that was looked up directly instead of through EnterMember, so that CheckAllUsed
  // accepts it.
  void MarkUsed(const std::string& key) { m_stack.back().used.insert(key); }

  // False for a missing key, and also for a value that is no object, as find then gives end(). No
  // frame is pushed in that case, so callers call Leave only after true.
  bool EnterMember(const char* name) override {
    const Json& obj = current();
    auto it = obj.find(name);
    if (it == obj.end()) return false;
    // Must come before Push: the key belongs to the parent's frame, which is no longer the back
    // afterwards.
    m_stack.back().used.insert(name);
    Push(&*it, std::string(".") + name);
    return true;
  }
  void Leave() override { Pop(); }
  size_t ArraySize() override {
    if (!current().is_array()) Fail("an array");
    return current().size();
  }
  // Needs i below ArraySize(), as the constant operator[] does not check it.
  void EnterElement(size_t i) override { Push(&current()[i], "[" + std::to_string(i) + "]"); }
  void BeginObject() override {
    if (!current().is_object()) Fail("an object");
  }
  void EndObject() override { CheckAllUsed(); }
  // Makes a misspelt field an error instead of a silently ignored one. It has to run after the
  // object's last read, with that object's frame on top.
  void CheckAllUsed() {
    const Frame& f = m_stack.back();
    for (auto& [key, value] : f.value->items())
      if (!f.used.count(key)) {
        // Entered just so that the error's path ends in the unknown key. No Pop is needed, as Fail
        // throws.
        Push(&value, "." + key);
        Fail("a known field (\"" + key + "\" is not one)");
      }
  }
  bool ReadBool() override {
    if (!current().is_boolean()) Fail("true or false");
    return current().get<bool>();
  }
  double ReadNumber(bool integer) override {
    const Json& v = current();
    if (!v.is_number()) Fail(integer ? "an integer" : "a number");
    double d = v.get<double>();
    // Whole values written as fractions pass: 3.0 is taken as 3, while 3.5 fails. The range is
    // symmetric, so -2147483648 is refused too.
    if (integer && (std::floor(d) != d || std::fabs(d) > 2147483647.0)) Fail("an integer");
    return d;
  }
  std::string ReadString() override {
    if (!current().is_string()) Fail("a string");
    return current().get<std::string>();
  }
  void ReadFloats(float* out, int count) override {
    const Json& v = current();
    if (count == 1) {
      if (!v.is_number()) Fail("a number");
      out[0] = v.get<float>();
      return;
    }
    // The length must match exactly: a position of two numbers is an error, not one with a default
    // z.
    if (!v.is_array() || int(v.size()) != count)
      Fail("an array of " + std::to_string(count) + " numbers");
    for (int i = 0; i < count; ++i) {
      if (!v[size_t(i)].is_number()) Fail("an array of " + std::to_string(count) + " numbers");
      out[i] = v[size_t(i)].get<float>();
    }
  }
  // A string must equal one of the names and gives the value at the same index. An integer is
  // returned as it stands, without a look into values. The options gathered on the way serve the
  // error message.
  int64_t ReadEnum(const char* const* names, const int64_t* values, size_t count) override {
    const Json& v = current();
    std::string options;
    for (size_t i = 0; i < count; ++i) {
      if (v.is_string() && v.get<std::string>() == names[i]) return values[i];
      options += (i ? ", " : "") + std::string(names[i]);
    }
    if (v.is_number_integer()) return v.get<int64_t>();
    Fail("one of " + options);
  }
  void ReadReference(const char* expected, std::function<bool(Object*)> resolve,
                     bool wantNode) override {
    const Json& v = current();
    // Nothing is queued, so resolve is never called and the field keeps what it had.
    if (v.is_null()) return;  // explicitly none
    if (!v.is_string() || v.get<std::string>().rfind("@/", 0) != 0) Fail(expected);
    m_pending.push_back({path(), v.get<std::string>(), expected, wantNode, std::move(resolve)});
  }
  std::string ReadResourcePath() override {
    const Json& v = current();
    if (v.is_null()) return {};
    if (!v.is_string() || v.get<std::string>().rfind("res:", 0) != 0)
      Fail("a resource \"res:Folder/Name\"");
    // Drops the four characters of "res:", so "res:Fonts/A" gives "Fonts/A". A null gives an empty
    // path.
    return v.get<std::string>().substr(4);
  }
  void ReadArgument(HandlerArg& out) override {
    const Json& v = current();
    out = HandlerArg();
    if (v.is_null()) return;
    if (v.is_string()) {
      out.kind = HandlerArg::Kind::String;
      out.stringValue = v.get<std::string>();
      return;
    }
    // Whatever is neither null nor a string must be a whole number; ReadNumber refuses booleans,
    // arrays and objects.
    out.kind = HandlerArg::Kind::Int;
    out.intValue = int(ReadNumber(true));
  }
  // The check returns an empty string when all is well, else the words to follow "expected". The
  // path is saved now, as the stack is empty by the time checks run.
  void CheckAfterResolve(std::function<std::string()> check) override {
    m_checks.push_back({path(), std::move(check)});
  }
  // The deferred checks, in file order; throws at the first that fails.
  void RunChecks() {
    for (auto& [where, check] : m_checks)
      if (std::string problem = check(); !problem.empty())
        throw SceneError(where + ": expected " + problem);
  }
  [[noreturn]] void Fail(const std::string& expected) override {
    throw SceneError(path() + ": expected " + expected);
  }

 private:
  struct Frame {
    const Json* value;
    std::string segment;
    // The keys read so far, kept per object so that equal names in nested objects do not mix.
    std::set<std::string> used;
    std::string filePrefix;  // set on an included file's document only
  };
  std::vector<Frame> m_stack;
  std::vector<PendingReference>& m_pending;
  std::vector<std::pair<std::string, std::function<std::string()>>> m_checks;
};

// Serves a single load. It records the roots it creates even when it throws, so that LoadText can
// destroy them.
class Builder {
 public:
  explicit Builder(Scene& scene) : m_scene(scene), m_source(m_pending) {}

  void BuildFile(const Json& doc, const std::string& fileName) {
    // Stays in the chain for the whole build, so an include at any depth is compared with the
    // outermost file too.
    m_includeChain.push_back(fileName);
    m_source.Push(&doc, "");
    BuildRoots(doc);
    m_source.Pop();
  }

  // Runs after BuildFile. "@/A/B#Type[1]" splits into node path "/A/B", type "Type" and index 1,
  // meaning the second behaviour of that type on the node. Without "[i]" the index is 0; without
  // "#" the target is the node itself.
  void ResolveReferences() {
    for (auto& ref : m_pending) {
      std::string text = ref.text.substr(1);  // drop "@"
      std::string nodePath = text, typeName;
      int index = 0;
      if (size_t hash = text.find('#'); hash != std::string::npos) {
        nodePath = text.substr(0, hash);
        typeName = text.substr(hash + 1);
        if (size_t br = typeName.find('['); br != std::string::npos) {
          if (typeName.back() != ']') Fail(ref, "a reference \"@/path#Type[i]\"");
          // Leaves out both brackets: for "Type[1]", br is 4 and the size 7, so one character is
          // taken from position 5.
          std::string digits = typeName.substr(br + 1, typeName.size() - br - 2);
          if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
            Fail(ref, "an index in \"[i]\"");
          index = std::stoi(digits);
          typeName = typeName.substr(0, br);
        }
      }
      Node* node = m_scene.Find(nodePath);
      if (!node) Fail(ref, "an existing node (\"" + nodePath + "\" was not found)");
      Object* target = node;
      if (!typeName.empty()) {
        target = nullptr;
        int seen = 0;
        // The && matters: seen grows only on a name match, so index counts behaviours of this type
        // and not all of the node's. The name must match exactly.
        for (int i = 0; i < node->behaviourCount(); ++i)
          if (std::string_view(node->behaviour(i)->typeInfo().name()) == typeName &&
              seen++ == index)
            target = node->behaviour(i);
        if (!target) Fail(ref, "a behaviour " + typeName + " on " + nodePath);
      }
      if (!ref.resolve(target)) Fail(ref, ref.expected + " of the field's type");
    }
  }

  std::vector<Node*>& roots() { return m_roots; }
  JsonSource& source() { return m_source; }

 private:
  [[noreturn]] void Fail(const PendingReference& ref, const std::string& expected) {
    throw SceneError(ref.jsonPath + ": expected " + expected + " (got \"" + ref.text + "\")");
  }

  // Nested includes deeper than this load nothing: a chain that long is a mistake.
  static constexpr size_t kMaxIncludeDepth = 8;

  // The current document's "roots": nodes, or {"include": "Scenes/Name"} entries whose file's
  // roots stand in their place.
  void BuildRoots(const Json& doc) {
    if (!doc.is_object()) m_source.Fail("an object with \"roots\"");
    auto it = doc.find("roots");
    m_source.MarkUsed("roots");
    if (it == doc.end()) m_source.Fail("a \"roots\" array");
    // Done before any entry is built, so an unknown key beside "roots" fails before a node exists.
    m_source.CheckAllUsed();
    m_source.Push(&*it, ".roots");
    if (!it->is_array()) m_source.Fail("an array of nodes");
    for (size_t i = 0; i < it->size(); ++i) {
      m_source.Push(&(*it)[i], "[" + std::to_string(i) + "]");
      const Json& entry = (*it)[i];
      if (entry.is_object() && entry.contains("include"))
        BuildInclude();
      else
        BuildNode(nullptr);
      m_source.Pop();
    }
    m_source.Pop();
  }

  void BuildInclude() {
    JsonSource& s = m_source;
    // The result needs no test, as BuildRoots calls this only for an entry that contains the key.
    s.EnterMember("include");
    std::string name = s.ReadString();
    std::string where = s.path();
    // The outermost name may end in ".json" while included names are stored as written, hence two
    // comparisons.
    for (const std::string& open : m_includeChain)
      if (open == name || open == name + ".json")
        s.Fail("an include of another file (\"" + name + "\" includes itself)");
    // The chain counts the outermost file, so eight nested includes pass and the ninth fails.
    if (m_includeChain.size() > kMaxIncludeDepth)
      s.Fail("includes nested at most " + std::to_string(kMaxIncludeDepth) + " deep");
    auto text = Platform::Get().resources->LoadText(name);
    if (!text) s.Fail("an include of an existing scene (\"" + name + "\" was not found)");
    // Back on the entry itself, which may hold no key besides "include".
    s.Leave();
    s.CheckAllUsed();
    std::string prefix = where + " include \"" + name + "\" -> " + name + ".json: ";
    if (auto tooDeep = JsonDepth::Check(*text)) throw SceneError(prefix + *tooDeep);
    // A list never moves its elements, so the outer documents' frames stay valid while nested
    // includes add more.
    Json& doc = m_includedDocs.emplace_back();
    try {
      doc = Json::parse(text->begin(), text->end(), nullptr, true, /*ignore_comments=*/true);
    } catch (const Json::exception& e) {
      throw SceneError(prefix + e.what());
    }
    m_includeChain.push_back(name);
    s.PushFile(&doc, prefix);
    // The included roots go through BuildNode without a parent, so they join the same root list in
    // file order.
    BuildRoots(doc);
    s.Pop();
    m_includeChain.pop_back();
  }

  void BuildNode(Node* parent) {
    JsonSource& s = m_source;
    const Json& j = s.current();
    if (!j.is_object()) s.Fail("a node object");
    std::string name;
    if (s.EnterMember("name")) {
      name = s.ReadString();
      s.Leave();
    } else {
      s.Fail("a node with a \"name\"");
    }
    Node* node = parent ? parent->CreateChild(name) : m_scene.CreateRoot(name, true);
    // Recorded before the other fields are read, so a root that fails halfway is still destroyed.
    // Children are not recorded.
    if (!parent) m_roots.push_back(node);
    bool active = true;
    if (s.EnterMember("active")) {
      active = s.ReadBool();
      s.Leave();
    }
    // Only the flag: activation runs once the whole file is resolved.
    if (!active) node->SetActive(false);
    if (s.EnterMember("layer")) {
      if (s.current().is_string())
        node->setLayer(Scene::NameToLayer(s.ReadString()));
      else
        node->setLayer(int(s.ReadNumber(true)));
      s.Leave();
    }
    Vec3 v;
    if (s.EnterMember("position")) {
      // Writes three floats starting at x, so Vec3 must hold x, y and z next to each other.
      s.ReadFloats(&v.x, 3);
      node->setLocalPosition(v);
      s.Leave();
    }
    if (s.EnterMember("rotation")) {
      float deg;
      s.ReadFloats(&deg, 1);
      node->setLocalAngleZ(deg);
      s.Leave();
    }
    if (s.EnterMember("scale")) {
      s.ReadFloats(&v.x, 3);
      node->setLocalScale(v);
      s.Leave();
    }
    // Follows the three setters above, so the flag starts out false whatever they did to it.
    node->setHasChanged(false);
    if (s.EnterMember("rect")) {
      BuildRect(node);
      s.Leave();
    }
    if (s.EnterMember("components")) {
      size_t n = s.ArraySize();
      for (size_t i = 0; i < n; ++i) {
        s.EnterElement(i);
        BuildComponent(node);
        s.Leave();
      }
      s.Leave();
    }
    if (s.EnterMember("children")) {
      size_t n = s.ArraySize();
      for (size_t i = 0; i < n; ++i) {
        s.EnterElement(i);
        BuildNode(node);
        s.Leave();
      }
      s.Leave();
    }
    s.CheckAllUsed();
  }

  // A UI node's rectangle: the fields of its RectTransform, which comes before its components.
  void BuildRect(Node* node) {
    JsonSource& s = m_source;
    const BehaviourTypeInfo* info = BehaviourTypeInfo::Find("RectTransform");
    if (!info) s.Fail("no \"rect\" (this build has no UI)");
    s.BeginObject();
    std::unique_ptr<Behaviour> b = info->Create();
    SceneReadVisitor reader(s);
    b->AcceptFields(reader);
    s.EndObject();
    // Attached only once its fields are read; on an earlier failure the unique_ptr frees it.
    node->Attach(std::move(b));
  }

  void BuildComponent(Node* node) {
    JsonSource& s = m_source;
    s.BeginObject();
    // "type" and "enabled" share the object with the behaviour's own fields. Entering them marks
    // them as used, so EndObject does not take them for unknown ones.
    if (!s.EnterMember("type")) s.Fail("a component with a \"type\"");
    std::string type = s.ReadString();
    const BehaviourTypeInfo* info = BehaviourTypeInfo::Find(type);
    if (!info) s.Fail("a known behaviour type (\"" + type + "\" is not one)");
    // Left only after the type lookup, so an unknown type is reported at ".type".
    s.Leave();
    std::unique_ptr<Behaviour> b = info->Create();
    if (s.EnterMember("enabled")) {
      b->setEnabled(s.ReadBool());
      s.Leave();
    }
    SceneReadVisitor reader(s);
    b->AcceptFields(reader);
    s.EndObject();
    node->Attach(std::move(b));
  }

  Scene& m_scene;
  std::vector<PendingReference> m_pending;
  JsonSource m_source;
  std::vector<Node*> m_roots;
  // Included files' documents: the source's frames point into them while they are read.
  std::list<Json> m_includedDocs;
  // The files being read, outermost first, to refuse an include of one of them.
  std::vector<std::string> m_includeChain;
};

}  // namespace

bool SceneLoader::LoadText(Scene& scene, std::string_view text, const std::string& fileName,
                           std::string* error, std::vector<Node*>* roots) {
  // Nodes are built by recursion over the file's nesting, so its depth is bounded first.
  if (auto tooDeep = JsonDepth::Check(text)) {
    if (error) *error = fileName + ": " + *tooDeep;
    return false;
  }
  Json doc;
  try {
    doc = Json::parse(text.begin(), text.end(), nullptr, true, /*ignore_comments=*/true);
  } catch (const Json::exception& e) {
    if (error) *error = fileName + ": " + e.what();
    return false;
  }
  // Depth and parse errors have returned by now with the scene untouched. From here on, both ways
  // out go through ActivateRoots.
  scene.BeginLoading();
  Builder builder(scene);
  try {
    builder.BuildFile(doc, fileName);
    // The order matters: references need all nodes, the checks need resolved references, and
    // activation needs both done.
    builder.ResolveReferences();
    builder.source().RunChecks();
  } catch (const std::exception& e) {
    if (error) *error = fileName + ": " + e.what();
    // Last first, so each root is found at the end of the scene's list.
    for (auto r = builder.roots().rbegin(); r != builder.roots().rend(); ++r) Node::Destroy(*r);
    scene.ReleaseDestroyed();
    scene.ActivateRoots();
    return false;
  }
  // Replaces the caller's list, included files' roots among them; on failure the list is left as
  // it was.
  if (roots) *roots = builder.roots();
  scene.ActivateRoots();
  return true;
}

bool SceneLoader::LoadFile(Scene& scene, const std::string& path, std::string* error,
                           std::vector<Node*>* roots) {
  auto text = ReadFileText(path);
  if (!text) {
    if (error) *error = path + ": cannot be read";
    return false;
  }
  return LoadText(scene, *text, path, error, roots);
}

bool SceneLoader::LoadResource(Scene& scene, std::string_view path, std::string* error,
                               std::vector<Node*>* roots) {
  auto text = Platform::Get().resources->LoadText(path);
  if (!text) {
    if (error) *error = std::string(path) + ": no such scene";
    return false;
  }
  // The ".json" name serves the error messages and also lets BuildInclude recognise an include of
  // this very scene.
  return LoadText(scene, *text, std::string(path) + ".json", error, roots);
}

}  // namespace tl
