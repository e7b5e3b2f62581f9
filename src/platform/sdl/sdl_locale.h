#pragma once

#include <string>

#include "platform/locale.h"

namespace tl {

// The user's first preferred locale as SDL reports it; English when it reports none.
class SdlLocale : public Locale {
 public:
  std::string LanguageCode() override { return m_held ? m_language : Query(false); }
  std::string RegionCode() override { return m_held ? m_region : Query(true); }

  // Answers what SDL reports now, without asking it again, until Release: a scene that loads
  // on another thread while SDL starts its video must not call into SDL.
  void Hold();
  void Release() { m_held = false; }

 private:
  static std::string Query(bool region);

  bool m_held = false;  // while set, the codes below answer
  std::string m_language, m_region;
};

}  // namespace tl
