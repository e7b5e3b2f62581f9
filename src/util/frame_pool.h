#pragma once

#include <cstddef>
#include <memory>

#include "platform/time.h"
#include "util/pool.h"

namespace tl {

// One pool per element type of objects that may still be in use until the end of the frame in
// which they were given back: a stroke layer submits a draw piece's meshes for drawing and may
// give the piece back later in the same frame, so a piece given back is not handed out again
// before the frame has been drawn. Objects are held by pointer; Get hands out ownership and
// Add takes it back. Main loop only.
template <class T>
class FramePool {
 public:
  // The oldest object given back in an earlier frame, or a new default-constructed one when
  // there is none.
  static std::unique_ptr<T> Get() {
    FramePool& p = Instance();
    const int frame = Time::frameCount();
    for (size_t i = 0; i < p.m_pool.size(); ++i) {
      if (p.m_releaseFrame[i] == frame) continue;
      p.m_releaseFrame.take(i);
      return p.m_pool.take(i);
    }
    return std::make_unique<T>();
  }
  static void Add(std::unique_ptr<T> t) {
    if (!t) return;
    FramePool& p = Instance();
    p.m_pool.push_back(std::move(t));
    p.m_releaseFrame.push_back(Time::frameCount());
  }

  // Room for n objects, so that giving them back later allocates nothing.
  static void Reserve(size_t n) {
    FramePool& p = Instance();
    p.m_pool.reserve(n);
    p.m_releaseFrame.reserve(n);
  }
  static size_t count() { return Instance().m_pool.size(); }

 private:
  static FramePool& Instance() {
    static FramePool pool;
    return pool;
  }
  PoolQueue<std::unique_ptr<T>> m_pool;
  // Parallel to m_pool: the frame in which each object was given back.
  PoolQueue<int> m_releaseFrame;
};

}  // namespace tl
