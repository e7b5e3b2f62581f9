#pragma once

#include <string>

#include "screens/choose_screen.h"

namespace tl {

// The language list: each language is named in its own words, whatever the language in use.
class ChooseLanguageScreen : public ChooseScreen {
  TL_BEHAVIOUR(ChooseLanguageScreen)

 public:
  int GetControlIdsCount() const override;
  int GetSelectedControlIndex() const override;
  void SetSelectedControlIndex(int index) override;
  std::string GetControlId(int index) const override;
  // The language's own name.
  std::string GetControlText(int index) const override;
};

}  // namespace tl
