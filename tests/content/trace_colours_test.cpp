// The colours of the child's trace, read from the shipped scene: at every level the live trace
// and the replay of the correct part stand out from the background and from the outline under
// them, none is a correcting red, and the parts that strayed stay visible in a colour of their
// own.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/scene_controller.h"
#include "platform/headless/headless_platform.h"
#include "platform/material.h"
#include "platform/resource_store.h"
#include "platform/scene_loader.h"
#include "support/main_scene.h"
#include "support/paths.h"

namespace tl {
namespace {

// WCAG relative luminance and contrast ratio, of sRGB colours.
float Luminance(Rgba c) {
  auto lin = [](float v) {
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
  };
  return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}

float Contrast(Rgba a, Rgba b) {
  const float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// Red is what a teacher corrects with: red well above both green and blue.
bool Reddish(Rgba c) {
  return c.r > c.g + 0.25f && c.r > c.b + 0.25f;
}

// The colour stops of the background picture, "#rrggbb".
std::vector<Rgba> BackgroundStops() {
  std::vector<Rgba> stops;
  const std::optional<std::string> svg =
      ReadFileText(test::SourceDir() + "/assets/Art/background.svg");
  if (!svg) return stops;
  const std::string key = "stop-color=\"#";
  for (size_t at = svg->find(key); at != std::string::npos; at = svg->find(key, at + 1)) {
    const unsigned v = unsigned(std::stoul(svg->substr(at + key.size(), 6), nullptr, 16));
    stops.push_back(
        Rgba(float(v >> 16 & 255) / 255, float(v >> 8 & 255) / 255, float(v & 255) / 255, 1));
  }
  return stops;
}

TEST(TraceColours, EveryLevelTracesInAFriendlyColourThatStandsOutAndStraysStayVisible) {
  test::HeadlessMainScene app;
  ASSERT_TRUE(app.Load()) << app.error;
  HeadlessPlatform& platform = app.platform;
  const SceneController* c = SceneController::instance();
  ASSERT_NE(c, nullptr);
  std::shared_ptr<Material> outline = Material::LoadResource("Materials/Outline");
  ASSERT_NE(outline, nullptr);
  std::vector<Rgba> under = BackgroundStops();
  ASSERT_GE(under.size(), 2u) << "the background's gradient";
  under.push_back(outline->color);

  ASSERT_FALSE(c->letterProgressionLevels.empty());
  for (const LetterProgressionLevel& level : c->letterProgressionLevels) {
    SCOPED_TRACE(level.m_id);
    std::vector<Rgba> good;
    for (const auto& t : level.m_traceAnimations)
      if (t.m_material) good.push_back(t.m_material->color);
    std::vector<Rgba> strayed;
    for (const auto& r : level.m_meshRecordAnimations) {
      good.push_back(r.m_goodColor);
      strayed.push_back(r.m_failColor);
    }
    for (const auto& r : level.m_spriteRecordAnimations) {
      good.push_back(r.m_goodColor);
      strayed.push_back(r.m_failColor);
    }
    ASSERT_FALSE(good.empty());
    for (Rgba g : good) {
      EXPECT_FALSE(Reddish(g)) << g.r << " " << g.g << " " << g.b;
      // 3:1 on the page, as for any graphic a reader must see; 2:1 over the pale outline.
      for (size_t i = 0; i < under.size(); ++i)
        EXPECT_GE(Contrast(g, under[i]), i + 1 < under.size() ? 3.0f : 2.0f) << i;
      for (Rgba s : strayed)
        EXPECT_GT(std::fabs(g.r - s.r) + std::fabs(g.g - s.g) + std::fabs(g.b - s.b), 0.3f)
            << "a stray looks different from a correct trace";
    }
    for (Rgba s : strayed)
      for (size_t i = 0; i + 1 < under.size(); ++i) EXPECT_GE(Contrast(s, under[i]), 3.0f) << i;
  }
  platform.Uninstall();
}

}  // namespace
}  // namespace tl
