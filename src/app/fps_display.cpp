/*
 * Keeps a running average of the frame time and draws its inverse as a frame rate. Update feeds
 * the average each frame and OnGUI only reads it, so drawing never affects the measurement.
 */
#include "app/fps_display.h"

#include <cmath>
#include <cstdio>

#include "app/scene_controller.h"
#include "platform/debug_overlay.h"
#include "platform/device.h"
#include "platform/fields.h"
#include "platform/node.h"
#include "platform/platform.h"
#include "platform/time.h"

namespace tl {

TL_REGISTER_BEHAVIOUR(FPSDisplay);

void FPSDisplay::Awake() {
  deltaTime = 0;
  sceneController = node()->GetBehaviour<SceneController>();
}

void FPSDisplay::Update() {
  float elapsed = Time::deltaTime();
  // Zero means no sample yet, so the first frame time is taken whole. After that a fifth of the
  // difference is added: 0.020 followed by 0.030 gives 0.022, shown as 45 fps.
  if (deltaTime == 0)
    deltaTime = elapsed;
  else
    deltaTime += (elapsed - deltaTime) * 0.2f;
}

void FPSDisplay::OnGUI() {
  SceneController* c = sceneController.get();
  // Without a controller the label is still drawn; only an existing one can turn it off.
  if (c && !c->m_displayFps) return;
  Platform& p = Platform::Get();
  if (!p.overlay || !p.device || deltaTime <= 0) return;
  int w = p.device->screenWidth();
  int h = p.device->screenHeight() / 30;
  // Whole frames per second, halves rounded away from zero.
  std::snprintf(m_text, sizeof m_text, "%lld fps",
                static_cast<long long>(std::llround(1.0 / deltaTime)));
  p.overlay->Label(RectF(30, 0, float(w), float(h)), m_text, h, Rgba::white(),
                   TextAnchor::UpperLeft);
}

}  // namespace tl
