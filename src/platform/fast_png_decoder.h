#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tl {

// Decodes the kind of PNG file the app's art is (8 bits a channel, RGB or RGBA, not
// interlaced, no transparent colour key) into RGBA pixels, rows from the top: the rows are
// inflated by the general decoder's inflater and unfiltered here a row at a time, where the
// general decoder spends most of its time. Any other kind of file, and any file with something
// amiss, is left to the general decoder, so that what it accepts and the reasons it gives for
// refusing stay its own.
class FastPngDecoder {
 public:
  // True with the picture when the file is of that kind and sound; false (nothing written)
  // otherwise. The caller has walked the chunks already: each lies inside the file.
  static bool Decode(const std::vector<uint8_t>& file, int maxSide, int* width, int* height,
                     std::vector<uint8_t>* pixels);

  // The filtered rows (each a filter byte, then stride bytes) made plain in place, with
  // `channels` bytes a pixel; false when a row names an unknown filter.
  static bool Unfilter(uint8_t* rows, int height, size_t stride, int channels);
  // Of the left (a), upper (b) and upper-left (c) bytes, the one nearest to a + b - c, in that
  // order on ties (where SSE2 is missing; otherwise the same choice is made four lanes at once).
  static int PaethPredictor(int a, int b, int c);
};

}  // namespace tl
