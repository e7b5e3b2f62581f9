/*
 * Runs the display tree: ownership of nodes and behaviours, cached world transforms, activation
 * hooks, cloning and delayed destruction. Activity flows down from the scene's live flag through
 * PropagateActive, which runs Awake once and OnEnable or OnDisable as a node's effective state
 * flips. Transform writes flow down as dirty marks, and localToWorld recomputes on demand through
 * the parents. Destroy runs the closing hooks at once but hands the memory to the scene's
 * graveyards, so a hook that is still running keeps valid pointers until ReleaseDestroyed. A load
 * goes BeginLoading, CreateRoot, then ActivateRoots.
 */
#include "platform/node.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "platform/fields.h"

namespace tl {

// ---- Behaviour ----

Behaviour::~Behaviour() = default;

bool Behaviour::isActiveAndEnabled() const {
  return m_enabled && !isDestroyed() && m_node && m_node->activeInHierarchy();
}

void Behaviour::setEnabled(bool on) {
  if (m_enabled == on) return;
  m_enabled = on;
  // On an inactive or unattached behaviour only the flag is stored; PropagateActive or Attach
  // reads it when the node goes live.
  if (!m_node || !m_node->activeInHierarchy() || isDestroyed()) return;
  if (on && !m_enabledCalled) {
    CallOnEnable();
  } else if (!on && m_enabledCalled) {
    // Cleared before the hook, so a Destroy made inside OnDisable does not run OnDisable again.
    m_enabledCalled = false;
    OnDisable();
  }
}

void Behaviour::CallOnEnable() {
  // Set before the hook, so a behaviour that disables itself inside OnEnable still gets its
  // OnDisable.
  m_enabledCalled = true;
  ++m_node->scene()->m_enableCount;
  OnEnable();
}

namespace {
std::map<std::string, const BehaviourTypeInfo*, std::less<>>& TypeRegistry() {
  // A function-local static is built on first use, so type infos constructed during static
  // initialization find it ready whatever the order of the source files. std::less<> lets Find
  // look up a string_view without building a string.
  static std::map<std::string, const BehaviourTypeInfo*, std::less<>> registry;
  return registry;
}
}  // namespace

BehaviourTypeInfo::BehaviourTypeInfo(const char* name, Factory factory)
    : m_name(name), m_factory(factory) {
  // Stores the pointer, so the info must live as long as lookups are made; a second info with the
  // same name replaces the first.
  TypeRegistry()[name] = this;
}

const BehaviourTypeInfo* BehaviourTypeInfo::Find(std::string_view name) {
  auto& r = TypeRegistry();
  auto it = r.find(name);
  return it == r.end() ? nullptr : it->second;
}

// ---- Node ----

Node::Node(Scene* scene, std::string name) : m_scene(scene), m_name(std::move(name)) {}

Node::~Node() = default;

int Node::siblingIndex() const {
  const auto& list = m_parent ? m_parent->m_children : m_scene->m_roots;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return int(i);
  // Neither the parent nor the scene's roots hold the node, as after Destroy.
  return -1;
}

Node* Node::CreateChild(std::string name) {
  auto child = std::unique_ptr<Node>(new Node(m_scene, std::move(name)));
  child->m_parent = this;
  // The new node has no behaviours yet, so copying the parent's state needs no hooks; Attach runs
  // them later if the node is active.
  child->m_activeInHierarchy = m_activeInHierarchy;
  Node* raw = child.get();
  m_children.push_back(std::move(child));
  return raw;
}

std::unique_ptr<Node> Node::DetachFromOwner() {
  // From the back: a scene and a parent's children are torn down last first, so the node is
  // found at once and erasing it moves nothing.
  auto& list = m_parent ? m_parent->m_children : m_scene->m_roots;
  auto it = std::find_if(list.rbegin(), list.rend(),
                         [this](const std::unique_ptr<Node>& n) { return n.get() == this; });
  if (it == list.rend()) return nullptr;
  std::unique_ptr<Node> owned = std::move(*it);
  // A reverse iterator's base is one element past the one it refers to, so it is advanced first.
  // With the last of three nodes found, base() is the end and next(it).base() is index 2.
  list.erase(std::next(it).base());
  m_parent = nullptr;
  return owned;
}

void Node::SetParent(Node* newParent, bool worldPositionStays) {
  // Moving a node under itself or a descendant would make a cycle of owners. IsChildOf is false
  // for the node itself, hence the separate test.
  if (newParent == m_parent || newParent == this || (newParent && newParent->IsChildOf(this)))
    return;
  // Taken before detaching, because it is computed through the old parent.
  Mat4 world = localToWorld();
  std::unique_ptr<Node> owned = DetachFromOwner();
  if (!owned) return;
  m_parent = newParent;
  if (newParent)
    newParent->m_children.push_back(std::move(owned));
  else
    m_scene->m_roots.push_back(std::move(owned));
  if (worldPositionStays) {
    // Only the position is kept in world space; local rotation and scale stay as they are. With no
    // rotation or scaling, a node at x 5 under a parent at x 10 has world x 15 and becomes a root
    // with local x 15.
    Mat4 local = newParent ? newParent->worldToLocal() * world : world;
    m_localPosition = local.translation();
  }
  ChangeTransform();
  PropagateActive(newParent ? newParent->m_activeInHierarchy : m_scene->m_rootsLive);
}

// Follows the first live child of each name. Empty parts are skipped, so "A//B" equals "A/B", and
// an empty path gives this node itself.
Node* Node::Find(std::string_view path) const {
  const Node* at = this;
  while (!path.empty() && at) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    const Node* next = nullptr;
    for (auto& c : at->m_children)
      if (c->m_name == part && !c->isDestroyed()) {
        next = c.get();
        break;
      }
    at = next;
  }
  return const_cast<Node*>(at);
}

bool Node::IsChildOf(const Node* ancestor) const {
  for (const Node* p = m_parent; p; p = p->m_parent)
    if (p == ancestor) return true;
  return false;
}

std::string Node::path() const {
  std::string p = m_parent ? m_parent->path() : std::string();
  return p + "/" + m_name;
}

void Node::MarkWorldDirty() {
  // localToWorld cleans the parents before the node, so below a dirty node everything is dirty
  // already and the walk can stop.
  if (m_worldDirty) return;
  m_worldDirty = true;
  for (auto& c : m_children) c->MarkWorldDirty();
}

void Node::ChangeTransform() {
  m_hasChanged = true;
  m_worldDirty = false;  // force the walk below to reach every descendant
  MarkWorldDirty();
}

void Node::setLocalPosition(Vec3 p) {
  m_localPosition = p;
  ChangeTransform();
}
void Node::setLocalRotation(Quat r) {
  m_localRotation = r;
  ChangeTransform();
}
void Node::setLocalScale(Vec3 s) {
  m_localScale = s;
  ChangeTransform();
}

const Mat4& Node::localToWorld() const {
  if (m_worldDirty) {
    Mat4 local = Mat4::TRS(m_localPosition, m_localRotation, m_localScale);
    m_world = m_parent ? m_parent->localToWorld() * local : local;
    m_worldDirty = false;
  }
  return m_world;
}

void Node::setPosition(Vec3 world) {
  // The parent's inverse turns the world point into a local one; a root's local space is world
  // space.
  setLocalPosition(m_parent ? m_parent->InverseTransformPoint(world) : world);
}

Quat Node::rotation() const {
  return m_parent ? m_parent->rotation() * m_localRotation : m_localRotation;
}

Vec3 Node::lossyScale() const {
  return m_parent ? Vec3::Scale(m_parent->lossyScale(), m_localScale) : m_localScale;
}

void Node::SetActive(bool active) {
  if (isDestroyed()) return;
  m_activeSelf = active;
  bool parentActive = m_parent ? m_parent->m_activeInHierarchy : m_scene->m_rootsLive;
  PropagateActive(parentActive);
}

// Brings the subtree in line with the parent's state. When this node's effective state does not
// change, nothing below can change either, so the walk ends there: activating a parent leaves a
// child whose own flag is off, and all under it, untouched.
void Node::PropagateActive(bool parentActive) {
  bool now = parentActive && m_activeSelf && !isDestroyed();
  if (now == m_activeInHierarchy) return;
  m_activeInHierarchy = now;
  // Hooks may add, remove or destroy behaviours and children: walk by index and re-check.
  for (size_t i = 0; i < m_behaviours.size(); ++i) {
    Behaviour* b = m_behaviours[i].get();
    if (b->isDestroyed()) continue;
    if (now) {
      // An earlier hook may have switched this node off again; the remaining behaviours then wait
      // for the next activation.
      if (!m_activeInHierarchy) break;
      if (!b->m_awoken) {
        b->m_awoken = true;
        b->Awake();
      }
      if (b->m_enabled && !b->m_enabledCalled && m_activeInHierarchy && !b->isDestroyed())
        b->CallOnEnable();
    } else if (b->m_enabledCalled) {
      b->m_enabledCalled = false;
      b->OnDisable();
    }
  }
  // Passes on the current flag and not the value computed above, since a hook may have changed it.
  for (size_t i = 0; i < m_children.size(); ++i)
    m_children[i]->PropagateActive(m_activeInHierarchy);
}

// On an inactive node the behaviour is only stored, and Awake waits for PropagateActive. The state
// is tested again after Awake, which may deactivate the node or destroy the behaviour.
Behaviour* Node::Attach(std::unique_ptr<Behaviour> behaviour) {
  Behaviour* b = behaviour.get();
  b->m_node = this;
  m_behaviours.push_back(std::move(behaviour));
  if (m_activeInHierarchy) {
    b->m_awoken = true;
    b->Awake();
    if (b->m_enabled && m_activeInHierarchy && !b->isDestroyed()) b->CallOnEnable();
  }
  return b;
}

// Closes a node's own behaviours before its children's. OnDisable runs only after an OnEnable, and
// OnDestroy only after an Awake, so a node that was never active goes without hooks.
void Node::DestroyTree() {
  for (size_t i = 0; i < m_behaviours.size(); ++i) {
    Behaviour* b = m_behaviours[i].get();
    if (b->isDestroyed()) continue;
    if (b->m_enabledCalled) {
      b->m_enabledCalled = false;
      b->OnDisable();
    }
    if (b->m_awoken) b->OnDestroy();
    b->ClearHandle();
  }
  for (size_t i = 0; i < m_children.size(); ++i)
    if (!m_children[i]->isDestroyed()) m_children[i]->DestroyTree();
  m_activeInHierarchy = false;
  ClearHandle();
}

void Node::Destroy(Node* node) {
  if (!node || node->isDestroyed()) return;
  node->DestroyTree();
  // Detaching the top node is enough: it still owns its whole subtree, which moves to the
  // graveyard with it.
  if (auto owned = node->DetachFromOwner()) node->m_scene->m_graveyard.push_back(std::move(owned));
}

void Node::Destroy(Behaviour* behaviour) {
  if (!behaviour || behaviour->isDestroyed()) return;
  Node* n = behaviour->m_node;
  if (behaviour->m_enabledCalled) {
    behaviour->m_enabledCalled = false;
    behaviour->OnDisable();
  }
  if (behaviour->m_awoken) behaviour->OnDestroy();
  behaviour->ClearHandle();
  auto& list = n->m_behaviours;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == behaviour) {
      n->m_scene->m_behaviourGraveyard.push_back(std::move(*it));
      list.erase(it);
      break;
    }
  }
}

Node* Node::Instantiate(const Node* templateNode) {
  if (!templateNode || templateNode->isDestroyed()) return nullptr;
  Scene* scene = templateNode->m_scene;
  std::unordered_map<const Object*, Object*> map;
  std::unique_ptr<Node> copy = CloneTree(templateNode, map);
  // Remapping waits until the whole tree is cloned, since a behaviour may refer to a node or
  // behaviour that is copied after it.
  RemapVisitor remap(map);
  for (auto& [from, to] : map)
    if (auto* b = dynamic_cast<Behaviour*>(to)) b->AcceptFields(remap);
  // Only the top node is forced off; descendants keep their own flags. A later SetActive(true) on
  // the copy starts the hooks.
  copy->m_activeSelf = false;
  copy->m_activeInHierarchy = false;
  Node* raw = copy.get();
  scene->m_roots.push_back(std::move(copy));
  return raw;
}

std::unique_ptr<Node> Node::CloneTree(const Node* src,
                                      std::unordered_map<const Object*, Object*>& map) {
  std::unique_ptr<Node> copy(new Node(src->m_scene, src->name()));
  map[src] = copy.get();
  copy->setLocalPosition(src->localPosition());
  copy->setLocalRotation(src->localRotation());
  copy->setLocalScale(src->localScale());
  // The setters above raised the changed flag; a fresh copy starts without it.
  copy->setHasChanged(false);
  copy->setLayer(src->layer());
  // The copy is not in the tree yet, so attaching runs no hooks.
  for (int i = 0; i < src->behaviourCount(); ++i) {
    const Behaviour* b = src->behaviour(i);
    if (b->isDestroyed()) continue;
    std::unique_ptr<Behaviour> nb = b->typeInfo().Create();
    // dynamic_cast to void gives the start of the complete object, whatever base class the pointer
    // has.
    CopyConfigVisitor copier(dynamic_cast<const void*>(b), dynamic_cast<void*>(nb.get()));
    nb->AcceptFields(copier);
    // The copy has no node yet, so this stores the flag and runs no hook.
    nb->setEnabled(b->enabled());
    map[b] = nb.get();
    copy->Attach(std::move(nb));
  }
  for (int i = 0; i < src->childCount(); ++i) {
    const Node* c = src->child(i);
    if (c->isDestroyed()) continue;
    std::unique_ptr<Node> cc = CloneTree(c, map);
    cc->m_parent = copy.get();
    cc->m_activeSelf = c->activeSelf();
    copy->m_children.push_back(std::move(cc));
  }
  return copy;
}

// Copies the template's whole node with its subtree, not the behaviour alone; the copy is an
// inactive root.
Behaviour* Node::InstantiateBehaviour(const Behaviour* templateBehaviour) {
  if (!templateBehaviour || templateBehaviour->isDestroyed()) return nullptr;
  const Node* src = templateBehaviour->node();
  int index = -1;
  for (int i = 0; i < src->behaviourCount(); ++i)
    if (src->behaviour(i) == templateBehaviour) index = i;
  Node* copy = Instantiate(src);
  return copy && index >= 0 && index < copy->behaviourCount() ? copy->behaviour(index) : nullptr;
}

// ---- Scene ----

Scene::Scene() {
  if (!s_active) s_active = this;
}

Scene::~Scene() {
  // Roots that closing hooks create now stay inactive, and the loop below destroys them too.
  m_rootsLive = false;
  while (!m_roots.empty()) Node::Destroy(m_roots.back().get());
  ReleaseDestroyed();
  if (s_active == this) s_active = nullptr;
}

Node* Scene::CreateRoot(std::string name, bool active) {
  auto node = std::unique_ptr<Node>(new Node(this, std::move(name)));
  node->m_activeSelf = active;
  node->m_activeInHierarchy = active && m_rootsLive;
  Node* raw = node.get();
  m_roots.push_back(std::move(node));
  return raw;
}

Node* Scene::Find(std::string_view path) const {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (auto& r : m_roots) {
    if (r->name() != first || r->isDestroyed()) continue;
    if (slash == std::string_view::npos) return r.get();
    // A root without the rest of the path does not end the search: another root of the same name
    // may have it. For "/Root/Child" the first part is "Root" and the rest "Child".
    if (Node* n = r->Find(path.substr(slash + 1))) return n;
  }
  return nullptr;
}

void Scene::BeginLoading() {
  m_rootsLive = false;
}

void Scene::ActivateRoots() {
  // Set before the walk, so a root created by a hook is active from the start. The walk goes by
  // index because such a root can make the list reallocate.
  m_rootsLive = true;
  for (size_t i = 0; i < m_roots.size(); ++i)
    if (!m_roots[i]->isDestroyed()) m_roots[i]->PropagateActive(true);
}

void Scene::ReleaseDestroyed() {
  // Destructors may not destroy further objects, but keep it safe if one does.
  while (!m_graveyard.empty() || !m_behaviourGraveyard.empty()) {
    // Moved into locals so that anything destroyed by a destructor lands in the emptied members
    // and is taken by the next round. Locals are released in reverse order, behaviours before
    // nodes.
    auto nodes = std::move(m_graveyard);
    auto behaviours = std::move(m_behaviourGraveyard);
    m_graveyard.clear();
    m_behaviourGraveyard.clear();
  }
}

namespace {
void CollectFrom(const Node* n, std::vector<Behaviour*>& out) {
  // Below an inactive node nothing is active, so the whole subtree is skipped.
  if (!n->activeInHierarchy()) return;
  for (int i = 0; i < n->behaviourCount(); ++i) {
    Behaviour* b = n->behaviour(i);
    if (b->enabled() && !b->isDestroyed()) out.push_back(b);
  }
  for (int i = 0; i < n->childCount(); ++i) CollectFrom(n->child(i), out);
}
}  // namespace

void Scene::CollectActiveBehaviours(std::vector<Behaviour*>& out) const {
  out.clear();
  for (auto& r : m_roots) CollectFrom(r.get(), out);
}

namespace {
struct LayerTable {
  std::map<std::string, int, std::less<>> byName{
      {"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4},
      {"UI", 5},      {"LetterImage", 8}};
  int next = 9;
};
LayerTable& Layers() {
  static LayerTable t;
  return t;
}
}  // namespace

int Scene::NameToLayer(std::string_view name) {
  LayerTable& t = Layers();
  auto it = t.byName.find(name);
  if (it != t.byName.end()) return it->second;
  // Layer numbers end at 31. New names take 9 to 31, which is 23 names; after that an unknown name
  // gets 0, the default layer, and is not stored.
  if (t.next > 31) return 0;
  int layer = t.next++;
  t.byName.emplace(std::string(name), layer);
  return layer;
}

std::string Scene::LayerToName(int layer) {
  for (auto& [name, l] : Layers().byName)
    if (l == layer) return name;
  // A number without a name is returned as text, so 3 gives "3" until a name takes it.
  return std::to_string(layer);
}

}  // namespace tl
