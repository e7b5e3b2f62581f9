#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/svg.h"
#include "platform/graphics.h"
#include "platform/material.h"
#include "platform/node.h"
#include "platform/time.h"
#include "render/letter.h"
#include "render/stroke_layer.h"
#include "support/layers.h"
#include "support/paths.h"

namespace tl::test {

// Font coordinates map to glyph units through a float multiply: compare to a few ulps.
inline ::testing::AssertionResult Near(Vec3 a, Vec3 b, float eps = 1e-5f) {
  if ((a - b).magnitude() <= eps) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                       << b.x << ", " << b.y << ", " << b.z << ")";
}

inline std::shared_ptr<SVG> LoadDemoFont() {
  const std::string path = TestDataDir() + "/render/demo_font.svg";
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return SVG::Parse(text.str(), path);
}

// A glyph on its own node, stepped frame by frame without the engine.
class GlyphTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    m_scene.MakeActive();
    m_font = LoadDemoFont();
    ASSERT_TRUE(m_font);
  }
  void TearDown() override { Graphics::ClearSubmissions(); }

  // An inactive glyph with these layers; Activate() loads and starts it.
  Letter* MakeGlyph(const std::string& id, std::vector<LayerInfo> layers) {
    Node* node = m_scene.CreateRoot("Glyph_" + id, false);
    Letter* letter = node->AddBehaviour<Letter>();
    letter->m_id = id;
    letter->m_fontSVG = m_font;
    letter->m_Layers = std::move(layers);
    return letter;
  }
  Letter* Activate(Letter* letter) {
    letter->node()->SetActive(true);
    return letter;
  }
  // An active glyph of exact polylines (one point: a dot) with these layers, playing its sounds
  // on `sound` (none: silent).
  Letter* Polylines(std::vector<std::vector<Vec3>> strokes, std::vector<LayerInfo> layers,
                    SoundPlayer* sound = nullptr) {
    Letter* l = MakeGlyph("", std::move(layers));
    l->m_fontSVG = nullptr;
    for (const auto& pts : strokes) {
      auto s = std::make_unique<Stroke>();
      if (pts.size() == 1) {
        s->AddPoint(pts[0]);
      } else {
        s->MoveTo(pts[0]);
        for (size_t i = 1; i < pts.size(); ++i) s->AddLine(pts[i]);
      }
      l->m_strokeList.push_back(std::move(s));
    }
    l->m_soundPlayer = sound;
    return Activate(l);
  }
  // One frame as the engine runs it: the clock, the glyph's update, the end of the frame.
  void Frame(Letter* letter, float dt) {
    Graphics::ClearSubmissions();
    Time::Advance(dt);
    letter->Update();
    Time::EndFrame();
  }
  // Frames until pred holds (at most limit); the number of frames run.
  template <class Pred>
  int FramesUntil(Letter* letter, float dt, Pred pred, int limit = 1000) {
    int n = 0;
    while (!pred() && n < limit) {
      Frame(letter, dt);
      ++n;
    }
    return n;
  }

  Scene m_scene;
  std::shared_ptr<SVG> m_font;
};

}  // namespace tl::test
