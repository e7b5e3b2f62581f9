#pragma once

#include <string>
#include <vector>

#include "ui/color_key.h"
#include "ui/text_id.h"

namespace tl {

// A localized label that cycles through colours, each shown for its own time.
class BlinkingTextId : public TextId {
  TL_BEHAVIOUR(BlinkingTextId)

 public:
  std::vector<ColorKey> colors{ColorKey{}, ColorKey{}};

  template <class V>
  void VisitFields(V& v) {
    TextId::VisitFields(v);
    v.config("colors", colors);
  }

  // The localized text inside the rich-text colour tag of the current key.
  std::string GetText() const override;
  int key() const { return m_key; }
  float timeLeft() const { return m_time; }

  void Start() override;
  void Update() override;
  // Runs the colour cycle on by dt seconds: a key whose time runs out gives way to the next
  // (after the last comes the first), which starts with its time less the overrun, never below
  // 0, so one long frame advances one key.
  void Blink(float dt);

 protected:
  void Refresh() override;

 private:
  Rgba currentColor() const;  // white while colors is empty
  // Writes the current key's colour around the text of the last refresh on the label; a change
  // of key allocates nothing once the text has been shown.
  void ShowCurrentKey();

  std::string m_localized;  // the key's text in the language of the last refresh
  std::string m_shown;      // what the label was last given, kept for its capacity
  int m_key = 0;     // index into colors; 0 while colors is empty
  float m_time = 0;  // seconds left on the current key, >= 0 between frames
};

}  // namespace tl
