#pragma once

#include <string>

#include "platform/behaviour.h"
#include "platform/fields.h"
#include "platform/math.h"
#include "platform/object.h"

namespace tl {

class Image;
class SceneController;

// A short reward game played between two exercises. It is configuration, not a screen: it sits
// on a node of its own (so progression levels can list it by reference) and has no per-frame
// hook; the mini-game screen hands it the target glyph and the score display, calls Begin, Tick
// once a frame until Finished, and Stop when it is left. It stands beside the controller because
// the progression levels the controller is configured with name the games that follow them.
class MiniGame : public Behaviour {
 public:
  // White leaves the app's background as it is.
  Rgba m_backgroundColor = Rgba::white();
  // Set by the mini-game screen before Begin.
  Ref<SceneController> m_sceneController;
  std::string m_glyphId;
  // None: no reward icons are shown.
  Ref<Image> m_scoreDisplay;
  // The world rectangle the main camera shows, recomputed every frame.
  RectF m_camRect;
  // World y of the lower edge of the head-up panel: moving objects take it as the field's top.
  float m_hudY = 0;

  template <class V>
  void VisitFields(V& v) {
    v.config("m_backgroundColor", m_backgroundColor);
    v.state("m_sceneController", m_sceneController);
    v.state("m_glyphId", m_glyphId);
    v.state("m_scoreDisplay", m_scoreDisplay);
    v.state("m_camRect", m_camRect);
    v.state("m_hudY", m_hudY);
  }

  virtual bool Finished() { return true; }
  virtual bool Won() { return false; }
  virtual int Mistakes() { return 0; }
  virtual void Begin() {}
  virtual void Stop() {}
  virtual void OnUpdate(float /*dt*/) {}
  virtual void OnUpdateInput() {}
  virtual void OnScreenResized() { UpdateCameraRect(); }

  // One frame of play; nothing once finished.
  void Tick();
  void UpdateCameraRect();
};

}  // namespace tl
