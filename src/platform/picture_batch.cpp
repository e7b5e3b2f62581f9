/*
 * Collects textures, then decodes them and builds their levels, on worker threads when more than
 * one is worthwhile. Workers take pictures by index and queue the finished indices; the calling
 * thread empties that queue and runs the callback. The list of pictures must not change while Run
 * is working, so the callback must not call Add or Clear.
 */
#include "platform/picture_batch.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace tl {

void PictureBatch::Add(const Texture& texture, bool mipmaps) {
  // A texture listed twice could be decoded by two threads at once. A request for mipmaps is never
  // withdrawn by a later Add without them.
  for (Prepared& p : m_pictures)
    if (p.texture == &texture) {
      p.mipmaps = p.mipmaps || mipmaps;
      return;
    }
  Prepared& p = m_pictures.emplace_back();
  p.texture = &texture;
  p.mipmaps = mipmaps;
}

int PictureBatch::ThreadsFor(size_t pictures) {
#ifdef __EMSCRIPTEN__
  (void)pictures;
  return 1;
#else
  // hardware_concurrency may return 0 when the count is unknown.
  const size_t cores = std::max(1u, std::thread::hardware_concurrency());
  return int(std::max<size_t>(1, std::min(pictures, cores)));
#endif
}

void PictureBatch::Prepare(Prepared& p) {
  const Texture& t = *p.texture;
  // Runs on a worker, so the error is kept for the calling thread to log. Decoding comes first
  // because the levels are made from its pixels.
  p.fault = t.DecodeWithoutLog();
  if (t.pixelsOnlyForUpload)
    p.levels.MakeInPlace(t.TakePixels(), t.width(), t.height(), p.mipmaps);
  else
    p.levels.Make(t.pixels().data(), t.width(), t.height(), p.mipmaps);
}

void PictureBatch::Run(const std::function<void(Prepared&)>& ready) {
  // The largest take longest: started first, they end nearer the others.
  std::stable_sort(m_pictures.begin(), m_pictures.end(), [](const Prepared& a, const Prepared& b) {
    // Widened before multiplying, so a large picture cannot overflow int.
    return size_t(a.texture->width()) * size_t(a.texture->height()) >
           size_t(b.texture->width()) * size_t(b.texture->height());
  });
  const int threads = ThreadsFor(m_pictures.size());
  if (threads > 1)
    RunOnThreads(threads, ready);
  else
    RunHere(ready);
  m_pictures.clear();
}

void PictureBatch::RunHere(const std::function<void(Prepared&)>& ready) {
  for (Prepared& p : m_pictures) {
    Prepare(p);
    ready(p);
  }
}

#ifdef __EMSCRIPTEN__
void PictureBatch::RunOnThreads(int, const std::function<void(Prepared&)>& ready) {
  RunHere(ready);
}
#else
void PictureBatch::RunOnThreads(int threads, const std::function<void(Prepared&)>& ready) {
  std::atomic<size_t> next{0};
  std::mutex mutex;
  std::condition_variable doneChanged;
  std::vector<size_t> done;  // prepared and not yet handed back; guarded by mutex
  done.reserve(m_pictures.size());
  auto work = [&] {
    // fetch_add gives each index to one worker, so no two share a picture.
    for (size_t i = next.fetch_add(1); i < m_pictures.size(); i = next.fetch_add(1)) {
      Prepare(m_pictures[i]);
      {
        // The lock also makes the finished picture visible to the thread that takes its index.
        std::lock_guard<std::mutex> lock(mutex);
        done.push_back(i);
      }
      doneChanged.notify_one();
    }
  };
  std::vector<std::thread> pool;
  pool.reserve(size_t(threads));
  try {
    for (int i = 0; i < threads; ++i) pool.emplace_back(work);
  } catch (const std::system_error&) {
    // Fewer threads than asked for (the system has none to spare): those started take
    // every picture, or this one does when none started.
    if (pool.empty()) work();
  }
  for (size_t handed = 0; handed < m_pictures.size(); ++handed) {
    size_t i = 0;
    {
      std::unique_lock<std::mutex> lock(mutex);
      // Checking the list first covers a picture finished before the wait began.
      doneChanged.wait(lock, [&] { return !done.empty(); });
      i = done.back();
      done.pop_back();
    }
    // Called without the lock, so workers can report pictures during an upload. The order is that
    // of finishing, not of the list.
    ready(m_pictures[i]);
  }
  for (std::thread& t : pool) t.join();
}
#endif

}  // namespace tl
