#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/audio_clip.h"
#include "platform/behaviour.h"
#include "platform/fields.h"
#include "platform/ui/pointer_events.h"

namespace tl {

class Graphic;

enum class SelectionState { Normal = 0, Pressed = 1, Disabled = 2 };
TL_ENUM_NAMES(SelectionState, Normal, Pressed, Disabled)

// The tints of a control's states, multiplied into its target graphic's own colour.
struct ColorBlock {
  Rgba m_normalColor = Rgba::white();
  Rgba m_pressedColor{0.82f, 0.82f, 0.82f, 1};
  Rgba m_disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  template <class V>
  void VisitFields(V& v) {
    v.config("m_normalColor", m_normalColor);
    v.config("m_pressedColor", m_pressedColor);
    v.config("m_disabledColor", m_disabledColor);
  }
};

// The base of every control: its state (normal, pressed while the finger is down on it,
// disabled when not interactable) shown as a tint of the target graphic, a short springy scale
// bounce on press, and the click sound as the press lands.
class Selectable : public Behaviour, public PointerDownHandler, public PointerUpHandler {
 public:
  bool m_interactable = true;
  Ref<Graphic> m_targetGraphic;
  ColorBlock m_colors;
  // The scale a press squeezes the control to; 1 turns the bounce off.
  float m_pressScale = 0.9f;
  // None: the app's click (Audio/Effects/click).
  AudioClipPtr m_clickSound;

  template <class V>
  void VisitFields(V& v) {
    v.config("m_interactable", m_interactable);
    v.config("m_targetGraphic", m_targetGraphic);
    v.config("m_colors", m_colors);
    v.config("m_pressScale", m_pressScale);
    v.config("m_clickSound", m_clickSound);
  }

  bool interactable() const { return m_interactable; }
  void setInteractable(bool on) { m_interactable = on; }
  SelectionState currentState() const { return m_state; }
  // A short word for reports: "normal", "pressed", "disabled" (controls add their value).
  virtual std::string stateText() const;
  // The control's kind for reports ("Button").
  virtual const char* kind() const { return typeInfo().name(); }
  // The text the control shows, for reports; empty when none.
  virtual std::string displayText() const { return {}; }

  ~Selectable() override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;

  // Plays clicks: the sound player installs itself, so muting effects mutes clicks too.
  using ClickPlayer = std::function<void(const AudioClipPtr&)>;
  static void SetClickPlayer(ClickPlayer player);
  static void PlayClick(const AudioClipPtr& clip);

  // The enabled controls, in the order they were enabled.
  static const std::vector<Selectable*>& all();

 protected:
  SelectionState ComputeState() const;
  void ApplyState();

 private:
  void Bounce();

  SelectionState m_state = SelectionState::Normal;
  // The target graphic's own colour, before tints.
  Rgba m_baseColor = Rgba::white();
  bool m_baseKnown = false;
  // The bounce: a spring on the node's scale towards 1 or the press scale.
  float m_scale = 1, m_scaleVelocity = 0;
  bool m_bouncing = false;
};

}  // namespace tl
