#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/object.h"

namespace tl {

class Scene;

// A node of the display tree: name, parent, ordered children, local transform, active flag,
// display layer and behaviours. A node owns its children and behaviours.
class Node : public Object {
 public:
  ~Node() override;

  const std::string& name() const { return m_name; }
  void setName(std::string name) { m_name = std::move(name); }
  Scene* scene() const { return m_scene; }

  // Tree.
  Node* parent() const { return m_parent; }
  int childCount() const { return int(m_children.size()); }
  Node* child(int i) const { return m_children[size_t(i)].get(); }
  int siblingIndex() const;
  // A new active child at the end of the children.
  Node* CreateChild(std::string name);
  // Moves this node under newParent (none: a root of the scene). Keeps the local transform
  // unless worldPositionStays. Activation follows the new parent's state.
  void SetParent(Node* newParent, bool worldPositionStays = false);
  // A child by name, or a path of names separated by "/"; none when absent.
  Node* Find(std::string_view path) const;
  bool IsChildOf(const Node* ancestor) const;
  // "/Root/Child/Grandchild".
  std::string path() const;

  // Local transform; every write sets the changed flag.
  Vec3 localPosition() const { return m_localPosition; }
  Quat localRotation() const { return m_localRotation; }
  Vec3 localScale() const { return m_localScale; }
  void setLocalPosition(Vec3 p);
  void setLocalRotation(Quat r);
  void setLocalScale(Vec3 s);
  float localAngleZ() const { return m_localRotation.zDegrees(); }
  void setLocalAngleZ(float degrees) { setLocalRotation(Quat::AboutZ(degrees)); }
  bool hasChanged() const { return m_hasChanged; }
  void setHasChanged(bool changed) { m_hasChanged = changed; }

  // World transform, cached until a local transform up the tree changes.
  const Mat4& localToWorld() const;
  Mat4 worldToLocal() const { return localToWorld().Inverse(); }
  Vec3 position() const { return localToWorld().translation(); }
  void setPosition(Vec3 world);
  Vec3 lossyScale() const;
  Quat rotation() const;
  Vec3 TransformPoint(Vec3 p) const { return localToWorld().MultiplyPoint(p); }
  Vec3 InverseTransformPoint(Vec3 p) const { return worldToLocal().MultiplyPoint(p); }

  // Activation.
  bool activeSelf() const { return m_activeSelf; }
  bool activeInHierarchy() const { return m_activeInHierarchy; }
  void SetActive(bool active);

  int layer() const { return m_layer; }
  void setLayer(int layer) { m_layer = layer; }

  // Behaviours, in attachment order.
  template <class T, class... Args>
  T* AddBehaviour(Args&&... args) {
    auto b = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = b.get();
    Attach(std::move(b));
    return raw;
  }
  Behaviour* Attach(std::unique_ptr<Behaviour> behaviour);
  int behaviourCount() const { return int(m_behaviours.size()); }
  Behaviour* behaviour(int i) const { return m_behaviours[size_t(i)].get(); }
  template <class T>
  T* GetBehaviour() const {
    for (auto& b : m_behaviours)
      if (auto* t = dynamic_cast<T*>(b.get()); t && !t->isDestroyed()) return t;
    return nullptr;
  }
  template <class T>
  void GetBehaviours(std::vector<T*>& out) const {
    for (auto& b : m_behaviours)
      if (auto* t = dynamic_cast<T*>(b.get()); t && !t->isDestroyed()) out.push_back(t);
  }
  // This node first, then its descendants in tree order.
  template <class T>
  T* GetBehaviourInChildren(bool includeInactive = false) const {
    if (!includeInactive && !m_activeInHierarchy) return nullptr;
    if (T* t = GetBehaviour<T>()) return t;
    for (auto& c : m_children)
      if (T* t = c->GetBehaviourInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetBehavioursInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !m_activeInHierarchy) return;
    GetBehaviours(out);
    for (auto& c : m_children) c->GetBehavioursInChildren(out, includeInactive);
  }

  // Destruction: references read as none at once; the memory goes at the end of the frame.
  static void Destroy(Node* node);
  static void Destroy(Behaviour* behaviour);

  // A deep copy of the template with all its children and behaviours, inactive and without a
  // parent. References inside the template point into the copy; others are kept.
  static Node* Instantiate(const Node* templateNode);
  // The behaviour in a fresh copy of its node that corresponds to templateBehaviour.
  template <class T>
  static T* Instantiate(const T* templateBehaviour) {
    return static_cast<T*>(InstantiateBehaviour(templateBehaviour));
  }
  static Behaviour* InstantiateBehaviour(const Behaviour* templateBehaviour);

 private:
  friend class Scene;
  Node(Scene* scene, std::string name);
  void MarkWorldDirty();
  void ChangeTransform();
  // Runs Awake/OnEnable or OnDisable on the subtree whose active-in-hierarchy state changes.
  void PropagateActive(bool parentActive);
  void DestroyTree();
  std::unique_ptr<Node> DetachFromOwner();
  static std::unique_ptr<Node> CloneTree(const Node* src,
                                         std::unordered_map<const Object*, Object*>& map);

  Scene* m_scene;
  std::string m_name;
  Node* m_parent = nullptr;
  std::vector<std::unique_ptr<Node>> m_children;
  std::vector<std::unique_ptr<Behaviour>> m_behaviours;
  Vec3 m_localPosition;
  Quat m_localRotation;
  Vec3 m_localScale{1, 1, 1};
  mutable Mat4 m_world;
  mutable bool m_worldDirty = true;
  bool m_hasChanged = false;
  bool m_activeSelf = true;
  bool m_activeInHierarchy = false;
  int m_layer = 0;
};

// The roots of the display tree and the objects awaiting release at the end of the frame.
class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // The scene new nodes go to; the engine's scene while it runs.
  static Scene* Active() { return s_active; }
  void MakeActive() { s_active = this; }

  // A new root node, active unless told otherwise. Roots of a scene being loaded start inactive
  // and are activated by ActivateRoots.
  Node* CreateRoot(std::string name, bool active = true);
  int rootCount() const { return int(m_roots.size()); }
  Node* root(int i) const { return m_roots[size_t(i)].get(); }
  // A node by path "/Root/Child" or "Root/Child"; none when absent.
  Node* Find(std::string_view path) const;

  // While a scene file loads, roots stay inactive so no hook runs before every reference is
  // resolved; ActivateRoots then activates every root whose own flag is set, running Awake and
  // OnEnable in tree order.
  void BeginLoading();
  void ActivateRoots();

  // Frees the memory of everything destroyed since the last call.
  void ReleaseDestroyed();
  size_t pendingReleaseCount() const { return m_graveyard.size() + m_behaviourGraveyard.size(); }

  // Behaviours active and enabled, in tree order, into a reused list.
  void CollectActiveBehaviours(std::vector<Behaviour*>& out) const;
  // OnEnable calls so far: a change tells the frame loop that behaviours were switched on.
  uint64_t enableCount() const { return m_enableCount; }

  // Display layers by name ("Default" is 0, "UI" 5, "LetterImage" 8); unknown names get the
  // next free number.
  static int NameToLayer(std::string_view name);
  static std::string LayerToName(int layer);

 private:
  friend class Node;
  friend class Behaviour;
  std::vector<std::unique_ptr<Node>> m_roots;
  std::vector<std::unique_ptr<Node>> m_graveyard;
  std::vector<std::unique_ptr<Behaviour>> m_behaviourGraveyard;
  bool m_rootsLive = true;
  // Only grows, by one per OnEnable call.
  uint64_t m_enableCount = 0;
  static inline Scene* s_active = nullptr;
};

}  // namespace tl
