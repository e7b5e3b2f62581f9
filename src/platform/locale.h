/*
 * Lets callers ask for language and region through one interface, with an implementation that
 * answers from two public strings, which may be changed between calls.
 */
#pragma once

#include <string>

namespace tl {

// The device's language and region codes ("fr", "CA").
class Locale {
 public:
  virtual ~Locale() = default;
  virtual std::string LanguageCode() = 0;
  virtual std::string RegionCode() = 0;
};

class FixedLocale : public Locale {
 public:
  FixedLocale(std::string language = "en", std::string region = "US")
      : language(std::move(language)), region(std::move(region)) {}
  std::string LanguageCode() override { return language; }
  std::string RegionCode() override { return region; }
  std::string language, region;
};

}  // namespace tl
