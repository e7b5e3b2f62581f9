#pragma once

#include <string>

#include "screens/choose_screen.h"

namespace tl {

// The difficulty list: automatic, then each configured level.
class ChooseDifficultyLevelScreen : public ChooseScreen {
  TL_BEHAVIOUR(ChooseDifficultyLevelScreen)

 public:
  int GetControlIdsCount() const override;
  int GetSelectedControlIndex() const override;
  void SetSelectedControlIndex(int index) override;
  std::string GetControlId(int index) const override;
};

}  // namespace tl
