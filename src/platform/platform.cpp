/*
 * Keeps the installed platforms as a chain: Install remembers the current one and takes its place,
 * Uninstall or destruction puts the remembered one back. Nested installs are undone last first.
 * Get ends the process when none is installed, so it never returns null.
 */
#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>

#include "platform/analytics.h"
#include "platform/audio.h"
#include "platform/debug_overlay.h"
#include "platform/device.h"
#include "platform/files.h"
#include "platform/glyph_source.h"
#include "platform/input.h"
#include "platform/locale.h"
#include "platform/random.h"
#include "platform/renderer.h"
#include "platform/resource_store.h"

namespace tl {

Platform::Platform() = default;

Platform::~Platform() {
  if (s_current == this) Uninstall();
}

Platform& Platform::Get() {
  if (!s_current) {
    std::fprintf(stderr, "No platform installed\n");
    std::abort();
  }
  return *s_current;
}

void Platform::Install() {
  m_previous = s_current;
  s_current = this;
}

void Platform::Uninstall() {
  if (s_current == this) s_current = m_previous;
  m_previous = nullptr;
}

}  // namespace tl
