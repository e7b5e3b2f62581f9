#pragma once

#include <string>

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace tl {

class Label;

enum class ContentType { Standard = 0, DigitsOnly = 1 };
TL_ENUM_NAMES(ContentType, Standard, DigitsOnly)

// A one-line text field: tapped, it takes the typed text (the system's text input, with the
// on-screen keyboard on devices that have one) until something else is tapped or Return is
// pressed. The text keeps to the length limit (characters; 0 for none) and, digits-only, to
// the digits 0 to 9, whether typed or set by code.
class InputField : public Selectable, public PointerClickHandler, public TextInputHandler {
  TL_BEHAVIOUR(InputField)

 public:
  std::string m_text;
  int m_characterLimit = 0;
  ContentType m_contentType = ContentType::Standard;
  Ref<Label> m_textComponent;
  // Shown while the field is empty and not being edited.
  Ref<Graphic> m_placeholder;
  UiEvent<std::string> m_onValueChanged;
  UiEvent<std::string> m_onEndEdit;

  template <class V>
  void VisitFields(V& v) {
    Selectable::VisitFields(v);
    v.config("m_text", m_text);
    v.config("m_characterLimit", m_characterLimit);
    v.config("m_contentType", m_contentType);
    v.config("m_textComponent", m_textComponent);
    v.config("m_placeholder", m_placeholder);
    v.config("m_onValueChanged", m_onValueChanged);
    v.config("m_onEndEdit", m_onEndEdit);
  }

  const std::string& text() const { return m_text; }
  // Keeps what fits the limits; listeners hear of a change.
  void setText(std::string_view text);
  bool isFocused() const { return m_focused; }

  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnPointerClick(const PointerEventData& e) override;
  void OnSelect() override;
  void OnDeselect() override;
  void OnTextInput(std::string_view text) override;
  void OnEditKey(int key) override;
  std::string stateText() const override;
  std::string displayText() const override { return m_text; }

 private:
  // Appends what of `text` the limits allow; true when anything was added.
  bool Append(std::string_view text);
  void Show();

  bool m_focused = false;
  float m_caretTime = 0;
  bool m_caretShown = false;
  std::string m_shown;  // the label's text: the field's, and the caret while editing
};

}  // namespace tl
