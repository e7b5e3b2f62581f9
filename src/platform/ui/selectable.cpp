/*
 * Drives a control's press feedback. Update derives the state from the event system, tints the
 * target graphic and steps a spring on the node's draw scale; pointer events set state and tint at
 * once, ahead of the next Update. The registry, the click player and the default click are shared
 * by all controls and built on first use.
 */
#include "platform/ui/selectable.h"

#include <algorithm>
#include <cmath>

#include "platform/node.h"
#include "platform/time.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace tl {

namespace {
Selectable::ClickPlayer& Player() {
  static Selectable::ClickPlayer player;
  return player;
}
AudioClipPtr& DefaultClick() {
  static AudioClipPtr clip;
  return clip;
}
std::vector<Selectable*>& Registry() {
  static std::vector<Selectable*> list;
  return list;
}
Rgba Multiply(Rgba a, Rgba b) {
  return Rgba(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a);
}
}  // namespace

void Selectable::SetClickPlayer(ClickPlayer player) {
  Player() = std::move(player);
}

void Selectable::PlayClick(const AudioClipPtr& clip) {
  if (!Player()) return;
  if (clip) {
    Player()(clip);
    return;
  }
  // Loaded on first need and kept; if loading gives nothing, the next click without its own clip
  // tries again.
  if (!DefaultClick()) DefaultClick() = AudioClip::LoadResource("Audio/Effects/click");
  if (DefaultClick()) Player()(DefaultClick());
}

const std::vector<Selectable*>& Selectable::all() {
  return Registry();
}

Selectable::~Selectable() {
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

void Selectable::Awake() {
  if (!m_targetGraphic) m_targetGraphic = node()->GetBehaviour<Graphic>();
}

void Selectable::OnEnable() {
  Registry().push_back(this);
}

void Selectable::OnDisable() {
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
  m_state = ComputeState();
  if (m_bouncing || m_scale != 1) {
    m_scale = 1;
    m_scaleVelocity = 0;
    m_bouncing = false;
    if (auto* rt = node()->GetBehaviour<RectTransform>()) rt->setDrawScale(1);
  }
  ApplyState();
}

std::string Selectable::stateText() const {
  switch (m_state) {
    case SelectionState::Pressed:
      return "pressed";
    case SelectionState::Disabled:
      return "disabled";
    default:
      return "normal";
  }
}

SelectionState Selectable::ComputeState() const {
  if (!m_interactable) return SelectionState::Disabled;
  // Sliding off the pressed control shows it as normal, and sliding back presses it again, while
  // it stays the event system's pressed node.
  if (EventSystem::pressedNode() == node() && EventSystem::IsPointerOver(node()))
    return SelectionState::Pressed;
  return SelectionState::Normal;
}

void Selectable::ApplyState() {
  Graphic* g = m_targetGraphic.get();
  if (!g) return;
  // The base colour is taken once, before the first tint: reading it back later would multiply
  // tint onto tint, 0.82 becoming 0.67.
  if (!m_baseKnown) {
    m_baseColor = g->color();
    m_baseKnown = true;
  }
  const Rgba tint = m_state == SelectionState::Pressed    ? m_colors.m_pressedColor
                    : m_state == SelectionState::Disabled ? m_colors.m_disabledColor
                                                          : m_colors.m_normalColor;
  g->setColor(Multiply(m_baseColor, tint));
}

void Selectable::Update() {
  m_state = ComputeState();
  ApplyState();
  Bounce();
}

// An under-damped spring: the press squeezes quickly, the release overshoots a little and
// settles within about a quarter of a second.
void Selectable::Bounce() {
  const float target = m_state == SelectionState::Pressed ? m_pressScale : 1.0f;
  if (!m_bouncing && m_scale == target) return;
  m_bouncing = true;
  // Steps above roughly 0.047 s would make this spring swing ever wider, so a long frame counts as
  // 1/30 s. From rest, a press to 0.9 at 1/60 s gives speed -1.5 and scale 0.975.
  const float dt = std::min(Time::deltaTime(), 1.0f / 30.0f);
  constexpr float kStiffness = 900, kDamping = 22;
  m_scaleVelocity += ((target - m_scale) * kStiffness - m_scaleVelocity * kDamping) * dt;
  m_scale += m_scaleVelocity * dt;
  // Both tests are needed: the scale crosses the target at full speed, and is slow at the far end
  // of a swing.
  if (std::fabs(target - m_scale) < 0.001f && std::fabs(m_scaleVelocity) < 0.01f) {
    m_scale = target;
    m_scaleVelocity = 0;
    m_bouncing = false;
  }
  if (auto* rt = node()->GetBehaviour<RectTransform>()) rt->setDrawScale(m_scale);
}

void Selectable::OnPointerDown(const PointerEventData&) {
  if (!m_interactable) return;
  PlayClick(m_clickSound);
  m_state = SelectionState::Pressed;
  ApplyState();
}

void Selectable::OnPointerUp(const PointerEventData&) {
  m_state = ComputeState();
  // The event system may still name this node as pressed during the release.
  if (m_state == SelectionState::Pressed) m_state = SelectionState::Normal;
  ApplyState();
}

}  // namespace tl
