#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/sound_player.h"
#include "input/touch_input.h"
#include "platform/audio_source.h"
#include "platform/headless/headless_platform.h"
#include "render_fixture.h"
#include "support/trace_synth.h"

namespace tl::test {

using Phase = ScriptedPointerInput::Phase;

// A glyph traced by a finger whose samples are fed to touch input frame by frame; the glyph's
// node sits at the origin, so glyph units are world units.
class TracingTest : public GlyphTest {
 protected:
  void SetUp() override {
    m_platform.Install();
    GlyphTest::SetUp();
    TouchInput::touchInfo = TouchInfo();
    Node* audio = m_scene.CreateRoot("Audio");
    for (int i = 0; i < 6; ++i) m_sources.push_back(audio->AddBehaviour<AudioSource>());
    m_player = std::make_unique<SoundPlayer>(audio);
  }
  void TearDown() override {
    TouchInput::touchInfo = TouchInfo();
    GlyphTest::TearDown();
  }

  // A glyph of exact polylines (one point: a dot) that plays its sounds on the test's player.
  Letter* Polylines(std::vector<std::vector<Vec3>> strokes, std::vector<LayerInfo> layers) {
    return GlyphTest::Polylines(std::move(strokes), std::move(layers), m_player.get());
  }
  // The tracing layer with sounds on every event.
  LayerInfo Tracing() {
    LayerInfo t = MakeLayer(LayerInfo::DrawType::InputAnimated);
    auto& p = t.m_inputAnimatedParams;
    p.m_DrawingSound = Clip("drawing");
    p.m_StrokeEndSound = Clip("strokeEnd");
    p.m_FinishSound = Clip("finish");
    p.m_FailSound = Clip("fail");
    p.m_OffSound = Clip("off");
    p.m_DrawingFadeIn = p.m_DrawingFadeOut = 0;
    return t;
  }
  AudioClipPtr Clip(const std::string& name) {
    auto& c = m_clips[name];
    if (!c) c = std::make_shared<AudioClip>(name, 8000, 1, std::vector<float>(800, 0.1f));
    return c;
  }
  bool Playing(const std::string& name) const {
    auto it = m_clips.find(name);
    if (it == m_clips.end()) return false;
    for (AudioSource* s : m_sources)
      if (s->channel().clip() == it->second && s->channel().isPlaying()) return true;
    return false;
  }
  // Stops every effect, so the next play of a clip can be told apart.
  void Silence() { m_player->StopSounds(); }

  // One frame with the finger at a glyph-local position.
  void Touch(Letter* l, Phase phase, Vec2 pos, float dt = 1.0f / 60) {
    TouchInput::touchInfo = TouchFor(phase, ToWorld(*l->node(), pos), TouchInput::touchInfo);
    Frame(l, dt);
  }
  // Plays synthesised frames; after each one calls each(i) if given.
  template <class F>
  void Play(Letter* l, const std::vector<TraceFrame>& frames, float dt, F each) {
    for (size_t i = 0; i < frames.size(); ++i) {
      Touch(l, frames[i].phase, frames[i].position, dt);
      each(i);
    }
  }
  void Play(Letter* l, const std::vector<TraceFrame>& frames, float dt) {
    Play(l, frames, dt, [](size_t) {});
  }

  static StrokeLayer* Layer(Letter* l, size_t stroke, LayerInfo::DrawType type) {
    return l->m_strokeList[stroke]->GetLayerStroke(type);
  }
  static StrokeLayer* Traced(Letter* l, size_t stroke) {
    return Layer(l, stroke, LayerInfo::DrawType::InputAnimated);
  }

  HeadlessPlatform m_platform;
  std::vector<AudioSource*> m_sources;
  std::unique_ptr<SoundPlayer> m_player;
  std::map<std::string, AudioClipPtr> m_clips;
};

}  // namespace tl::test
