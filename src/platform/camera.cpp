/*
 * Tracks the enabled cameras and converts between world units and pixels for an orthographic view.
 * Enabling and disabling keep a shared list up to date, from which the main screen camera is
 * picked. Pixel sizes come from the target texture when there is one and otherwise from the
 * screen, and both point conversions build on them.
 */
#include "platform/camera.h"

#include <algorithm>

#include "platform/device.h"
#include "platform/fields.h"
#include "platform/graphics.h"
#include "platform/node.h"
#include "platform/platform.h"

namespace tl {

TL_REGISTER_BEHAVIOUR(Camera);

namespace {
std::vector<Camera*>& Cameras() {
  static std::vector<Camera*> list;
  return list;
}
}  // namespace

const std::vector<Camera*>& Camera::all() {
  return Cameras();
}

void Camera::EnsureTargetTexture() {
  // Each side is capped on its own, so a request for 8192 x 2048 becomes 4096 x 2048 and changes
  // the aspect.
  if (targetTexture || m_targetWidth <= 0 || m_targetHeight <= 0) return;
  targetTexture =
      std::make_shared<Texture>(std::min(m_targetWidth, 4096), std::min(m_targetHeight, 4096));
}

void Camera::OnEnable() {
  Cameras().push_back(this);
}

void Camera::OnDisable() {
  auto& l = Cameras();
  l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

// Cameras with a target are passed over even when marked main. Ties go to the one enabled
// earliest; m_depth plays no part.
Camera* Camera::main() {
  Camera* first = nullptr;
  for (Camera* c : Cameras()) {
    if (c->targetTexture) continue;
    if (c->m_isMain) return c;
    if (!first) first = c;
  }
  return first;
}

void Camera::SetCullingLayers(std::initializer_list<int> layers) {
  // Layers 0 and 3 give the mask 1 | 8 = 9; an empty list draws nothing.
  m_cullingMask = 0;
  for (int l : layers) m_cullingMask |= 1 << l;
}

int Camera::pixelWidth() const {
  if (targetTexture) return targetTexture->width();
  return Platform::Installed() && Platform::Get().device ? Screen::width() : 1;
}

int Camera::pixelHeight() const {
  if (targetTexture) return targetTexture->height();
  return Platform::Installed() && Platform::Get().device ? Screen::height() : 1;
}

Mat4 Camera::viewProjection() const {
  // The node's position goes into the bounds themselves, so no separate view matrix is needed.
  float hh = m_orthographicSize, hw = hh * aspect();
  Vec3 p = node()->position();
  // Looking down +z: smaller z is nearer, so depth grows with z.
  Mat4 proj =
      Mat4::Ortho(p.x - hw, p.x + hw, p.y - hh, p.y + hh, p.z + m_nearClip, p.z + m_farClip);
  // Ortho maps -near..-far; flip z so that larger z is farther.
  Mat4 flip;
  flip.at(2, 2) = -1;
  return proj * flip;
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  float w = float(pixelWidth()), h = float(std::max(1, pixelHeight()));
  float hh = m_orthographicSize;
  Vec3 p = node()->position();
  // Both axes scale by half the height because pixels are square. With size 5, an 800 x 600 view
  // and the camera at the origin, x = 700 gives (700 - 400) / 300 * 5 = 5.
  return {p.x + (screen.x - w / 2) / (h / 2) * hh, p.y + (screen.y - h / 2) / (h / 2) * hh,
          p.z + screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  float w = float(pixelWidth()), h = float(std::max(1, pixelHeight()));
  float hh = m_orthographicSize;
  Vec3 p = node()->position();
  return {(world.x - p.x) / hh * (h / 2) + w / 2, (world.y - p.y) / hh * (h / 2) + h / 2,
          world.z - p.z};
}

void Camera::Render() {
  Graphics::RenderCamera(*this);
}

}  // namespace tl
