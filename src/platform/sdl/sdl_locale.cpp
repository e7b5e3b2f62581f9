/*
 * Reads the language and region from the first entry of SDL's preferred locales, live or as Hold
 * stored them.
 */
#include "platform/sdl/sdl_locale.h"

#include <SDL.h>

namespace tl {

void SdlLocale::Hold() {
  m_language = Query(false);
  m_region = Query(true);
  m_held = true;
}

std::string SdlLocale::Query(bool region) {
  std::string out;
  if (SDL_Locale* list = SDL_GetPreferredLocales()) {
    if (list[0].language) {
      if (!region)
        out = list[0].language;
      else if (list[0].country)
        out = list[0].country;
    }
    SDL_free(list);
  }
  // A missing region stays empty; only the language has a default.
  if (out.empty() && !region) out = "en";
  return out;
}

}  // namespace tl
