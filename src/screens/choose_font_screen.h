#pragma once

#include <string>

#include "screens/choose_screen.h"

namespace tl {

// The glyph font's list: one button per school font of the data table.
class ChooseFontScreen : public ChooseScreen {
  TL_BEHAVIOUR(ChooseFontScreen)

 public:
  int GetControlIdsCount() const override;
  int GetSelectedControlIndex() const override;
  void SetSelectedControlIndex(int index) override;
  std::string GetControlId(int index) const override;
};

}  // namespace tl
