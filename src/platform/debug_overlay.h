#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace tl {

enum class TextAnchor {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8
};

// The immediate-mode debug pass (frame rate, locale and scoring overlays). Rectangles are in
// screen pixels with y downwards. Calls are valid only inside OnGUI.
class DebugOverlay {
 public:
  virtual ~DebugOverlay() = default;
  virtual void BeginFrame() = 0;
  virtual void Label(const RectF& rect, std::string_view text, int fontSize, Rgba color,
                     TextAnchor anchor) = 0;
  // Changes whenever this frame's labels differ from the last frame's.
  uint64_t contentHash() const { return m_hash; }

 protected:
  void HashLabel(const RectF& rect, std::string_view text, int fontSize, Rgba color,
                 TextAnchor anchor);
  void ResetHash() { m_hash = 1469598103934665603ull; }

 private:
  uint64_t m_hash = 1469598103934665603ull;
};

// Keeps the labels of the last overlay pass, reusing its storage from frame to frame.
class RecordingDebugOverlay : public DebugOverlay {
 public:
  struct Entry {
    RectF rect;
    std::string text;
    int fontSize = 0;
    Rgba color;
    TextAnchor anchor = TextAnchor::UpperLeft;
  };
  void BeginFrame() override {
    m_count = 0;
    ResetHash();
  }
  void Label(const RectF& rect, std::string_view text, int fontSize, Rgba color,
             TextAnchor anchor) override {
    HashLabel(rect, text, fontSize, color, anchor);
    if (m_count == m_entries.size()) m_entries.emplace_back();
    Entry& e = m_entries[m_count++];
    e.rect = rect;
    e.text.assign(text);
    e.fontSize = fontSize;
    e.color = color;
    e.anchor = anchor;
  }
  size_t count() const { return m_count; }
  const Entry& entry(size_t i) const { return m_entries[i]; }

 private:
  std::vector<Entry> m_entries;
  size_t m_count = 0;
};

}  // namespace tl
