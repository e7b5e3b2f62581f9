#pragma once

#include <cstddef>
#include <memory>
#include <ranges>
#include <utility>
#include <vector>

namespace tl {

// A first-in first-out queue on a ring of reused slots. Taking from the front and appending at
// the back never allocate once the ring is large enough, and the ring never shrinks, so a pool
// in steady use allocates nothing.
template <class E>
class PoolQueue {
 public:
  size_t size() const { return m_count; }
  bool empty() const { return m_count == 0; }
  size_t capacity() const { return m_slots.size(); }

  void reserve(size_t n) {
    if (n > m_slots.size()) Regrow(n);
  }
  // Element i counted from the oldest.
  E& operator[](size_t i) { return m_slots[Slot(i)]; }
  const E& operator[](size_t i) const { return m_slots[Slot(i)]; }

  void push_back(E e) {
    if (m_count == m_slots.size()) Regrow(m_slots.empty() ? 8 : m_slots.size() * 2);
    m_slots[Slot(m_count)] = std::move(e);
    ++m_count;
  }
  // Removes element i, keeping the order of the others.
  E take(size_t i) {
    E out = std::move(m_slots[Slot(i)]);
    if (i == 0) {
      m_head = Slot(1);
      --m_count;
    } else {
      for (size_t k = i; k + 1 < m_count; ++k) m_slots[Slot(k)] = std::move(m_slots[Slot(k + 1)]);
      --m_count;
      m_slots[Slot(m_count)] = E();
    }
    return out;
  }
  void clear() {
    for (auto& s : m_slots) s = E();
    m_head = m_count = 0;
  }

 private:
  size_t Slot(size_t i) const {
    size_t s = m_head + i;
    return s >= m_slots.size() ? s - m_slots.size() : s;
  }
  void Regrow(size_t n) {
    std::vector<E> grown(n);
    for (size_t i = 0; i < m_count; ++i) grown[i] = std::move(m_slots[Slot(i)]);
    m_slots = std::move(grown);
    m_head = 0;
  }

  std::vector<E> m_slots;
  size_t m_head = 0;
  size_t m_count = 0;
};

// One pool of plain objects per element type, for the whole program, created empty on first
// use. Objects are held by pointer, so nothing handed out ever moves; Get hands out ownership
// and Add takes it back. The pool neither resets nor hides what it holds: callers clear an
// object before giving it back and set it up after taking it. Main loop only.
template <class T>
class Pool {
 public:
  // The oldest object given back, or a new default-constructed one when the pool is empty.
  static std::unique_ptr<T> Get() {
    Pool& p = Instance();
    if (p.m_pool.empty()) return std::make_unique<T>();
    return p.m_pool.take(0);
  }
  static void Add(std::unique_ptr<T> t) {
    if (t) Instance().m_pool.push_back(std::move(t));
  }
  // Takes every object of the sequence, in order; the sequence is left empty when it can be
  // cleared, otherwise holding nones.
  template <std::ranges::range Range>
  static void Add(Range&& range) {
    Pool& p = Instance();
    for (auto& t : range)
      if (t) p.m_pool.push_back(std::move(t));
    if constexpr (requires { range.clear(); }) range.clear();
  }

  // Room for n objects, so that giving them back later allocates nothing.
  static void Reserve(size_t n) { Instance().m_pool.reserve(n); }
  static size_t count() { return Instance().m_pool.size(); }

 private:
  static Pool& Instance() {
    static Pool pool;
    return pool;
  }
  PoolQueue<std::unique_ptr<T>> m_pool;
};

}  // namespace tl
