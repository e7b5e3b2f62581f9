#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/texture.h"
#include "platform/texture_level_chain.h"

namespace tl {

// Pictures about to be uploaded whose files are still compressed: decoded and given their
// levels on several threads at once, each handed back on the calling thread (the one that
// owns the GL context and the log) as soon as it is ready, so that one is uploaded while the
// others are still being made.
class PictureBatch {
 public:
  struct Prepared {
    const Texture* texture = nullptr;  // alive and not touched elsewhere until Run returns
    bool mipmaps = false;
    TextureLevelChain levels;
    std::string fault;  // the decoding error for the log, or ""
  };

  // Adds a picture once; added again with mipmaps, it gets them.
  void Add(const Texture& texture, bool mipmaps);
  size_t size() const { return m_pictures.size(); }
  void Clear() { m_pictures.clear(); }

  // Decodes each picture and makes its levels, and calls ready(picture) on this thread for
  // each as it is done; then the batch is empty. Pictures given up for upload
  // (pixelsOnlyForUpload) hand their pixels to their levels and are released.
  void Run(const std::function<void(Prepared&)>& ready);

  // How many threads decode `pictures` pictures: one a picture, at most one a core, and one
  // (this thread alone) in a build without threads.
  static int ThreadsFor(size_t pictures);

 private:
  static void Prepare(Prepared& picture);
  void RunHere(const std::function<void(Prepared&)>& ready);
  void RunOnThreads(int threads, const std::function<void(Prepared&)>& ready);

  std::vector<Prepared> m_pictures;  // each texture once, the largest first once Run starts
};

}  // namespace tl
