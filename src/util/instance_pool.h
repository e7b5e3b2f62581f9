#pragma once

#include <algorithm>
#include <memory>
#include <ranges>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/node.h"
#include "platform/object.h"

namespace tl {

// One pool per element type of display-tree objects copied from templates (glyph objects,
// animated stars, pictures, mini-game objects), with one list per template. T is a node or a
// behaviour; the pool holds weak references, so an element destroyed by other code is simply
// skipped. A template is known by its identity: a new object that happens to reuse a
// destroyed template's memory never finds the old list. Main loop only.
template <class T>
class InstancePool {
  static_assert(std::is_base_of_v<Node, T> || std::is_base_of_v<Behaviour, T>,
                "instance pools hold nodes or behaviours");

 public:
  using List = std::vector<Ref<T>>;

  // The list for key, created empty on first request; none when key is none.
  static List* GetPool(const T* key) {
    if (!key || key->isDestroyed()) return nullptr;
    InstancePool& p = Instance();
    const std::shared_ptr<ObjectHandle>& h = key->handle();
    auto it = p.m_pools.find(h.get());
    if (it == p.m_pools.end()) it = p.m_pools.emplace(h.get(), Entry{h, {}}).first;
    return &it->second.list;
  }

  // The oldest element given back under key, or a fresh inactive, parentless copy of key when
  // there is none; none when key is none.
  static T* Get(const T* key) {
    List* list = GetPool(key);
    if (!list) return nullptr;
    while (!list->empty()) {
      T* t = list->front().get();
      list->erase(list->begin());
      if (t) return t;
    }
    return Node::Instantiate(key);
  }

  // Gives t back under key; an element already held there is moved to the end, never held twice.
  static void Add(const T* key, T* t) {
    List* list = GetPool(key);
    if (!list || !t || t->isDestroyed()) return;
    auto it = std::find(list->begin(), list->end(), t);
    if (it != list->end()) list->erase(it);
    list->push_back(Ref<T>(t));
  }
  // Gives back every element of a sequence in order, without looking for elements already held.
  template <std::ranges::range Range>
  static void Add(const T* key, const Range& range) {
    List* list = GetPool(key);
    if (!list) return;
    for (const auto& e : range) {
      Ref<T> r(e);
      if (r) list->push_back(std::move(r));
    }
  }

  // Destroys every element (for a behaviour, the whole node that carries it) and forgets every
  // list.
  static void Clear() {
    InstancePool& p = Instance();
    // Destruction hooks may give objects back; they must not see the lists being walked.
    auto pools = std::move(p.m_pools);
    p.m_pools.clear();
    for (auto& [handle, entry] : pools)
      for (Ref<T>& r : entry.list)
        if (T* t = r.get()) Destroy(t);
    p.m_pools.clear();
  }

 private:
  struct Entry {
    // Keeps the template's handle, and so its address, reserved while the list exists.
    std::shared_ptr<ObjectHandle> key;
    List list;
  };
  static void Destroy(T* t) {
    if constexpr (std::is_base_of_v<Node, T>)
      Node::Destroy(t);
    else
      Node::Destroy(t->node());
  }
  static InstancePool& Instance() {
    static InstancePool pool;
    return pool;
  }
  std::unordered_map<const ObjectHandle*, Entry> m_pools;
};

}  // namespace tl
