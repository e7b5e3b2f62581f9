#pragma once

#include "platform/behaviour.h"
#include "platform/object.h"

namespace tl {

class SceneController;

// The frame-rate overlay: a smoothed frame time shown as "N fps" in the upper left.
class FPSDisplay : public Behaviour {
  TL_BEHAVIOUR(FPSDisplay)

 public:
  float deltaTime = 0;
  Ref<SceneController> sceneController;

  template <class V>
  void VisitFields(V& v) {
    v.state("deltaTime", deltaTime);
    v.state("sceneController", sceneController);
  }

  void Awake() override;
  void Update() override;
  void OnGUI() override;

  const char* text() const { return m_text; }

 private:
  char m_text[32] = {};
};

}  // namespace tl
