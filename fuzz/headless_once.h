#pragma once

#include "platform/headless/headless_platform.h"

namespace tl::fuzz {

// Readers that look things up (resources, behaviours waking) need a platform; one headless
// platform serves every input of the run.
inline void InstallHeadlessPlatformOnce() {
  static HeadlessPlatform* platform = [] {
    auto* p = new HeadlessPlatform();
    p->Install();
    return p;
  }();
  (void)platform;
}

}  // namespace tl::fuzz
