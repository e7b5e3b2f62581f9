#pragma once

#include <string>

#include "platform/locale.h"

namespace tl {

// The user's first preferred locale as SDL reports it; English when it reports none.
class SdlLocale : public Locale {
 public:
  std::string LanguageCode() override { return Query(false); }
  std::string RegionCode() override { return Query(true); }

 private:
  static std::string Query(bool region);
};

}  // namespace tl
