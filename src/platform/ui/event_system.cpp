/*
 * Turns the first touch, or the mouse when there is none, into press, drag, click, scroll and text
 * calls on UI behaviours. ProcessFrame lays the canvases out, takes one sample and passes it
 * through Press, Move and Release, which share one static State holding the handlers found at
 * press time. Queries such as pressedNode and IsPointerOver read the same State. TapPoint hit
 * tests a node's centre and says in words why a tap there would not reach it.
 */
#include "platform/ui/event_system.h"

#include <algorithm>

#include "platform/camera.h"
#include "platform/device.h"
#include "platform/node.h"
#include "platform/platform.h"
#include "platform/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace tl {

namespace {

struct PointerSample {
  bool down = false, held = false, up = false;
  Vec2 position;
};

// The state of the one pointer the UI follows. Handler references are empty while the pointer
// is up.
struct State {
  int processedFrame = -1;
  bool pointerDown = false;
  bool dragging = false;
  // A release over the pressed object clicks it; a drag of something else ends that.
  bool eligibleForClick = false;
  // Where the pointer was in the previous processed frame: the base of delta, and the place of
  // release when the pointer vanishes.
  Vec2 lastPosition;
  Vec2 hoverPosition;
  PointerEventData data;
  Ref<Behaviour> downHandler, clickHandler, dragHandler;
  Ref<Behaviour> selected;
};
State& S() {
  static State s;
  return s;
}

// The nearest match wins, starting at the node itself and going up, so a hit on a button's label
// reaches the button. A null node gives null.
template <class Handler>
Behaviour* FindHandler(Node* n) {
  for (; n; n = n->parent())
    for (int i = 0; i < n->behaviourCount(); ++i) {
      Behaviour* b = n->behaviour(i);
      if (!b->isDestroyed() && b->isActiveAndEnabled() && dynamic_cast<Handler*>(b)) return b;
    }
  return nullptr;
}

// Checked anew before each call, since a behaviour may be disabled between press and release; it
// gets no calls while it is.
template <class Handler>
Handler* As(const Ref<Behaviour>& r) {
  Behaviour* b = r.get();
  return b && b->isActiveAndEnabled() ? dynamic_cast<Handler*>(b) : nullptr;
}

PointerSample Sample() {
  PointerSample p;
  PointerInput* in = Platform::Installed() ? Platform::Get().input.get() : nullptr;
  if (!in) return p;
  // A touch takes precedence over the mouse, and only the first is followed. In its last frame up
  // is set and held is not.
  if (in->touchCount() > 0) {
    const Touch t = in->GetTouch(0);
    p.position = t.position;
    p.down = t.phase == TouchPhase::Began;
    p.up = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    p.held = !p.up;
  } else if (in->mousePresent()) {
    p.position = in->mousePosition();
    p.down = in->GetMouseButtonDown(0);
    p.up = in->GetMouseButtonUp(0);
    p.held = in->GetMouseButton(0);
  }
  return p;
}

void Press(State& s, Vec2 pos) {
  Node* hit = EventSystem::NodeAt(pos);
  s.pointerDown = true;
  s.dragging = false;
  s.eligibleForClick = true;
  s.data = PointerEventData();
  s.data.position = s.data.pressPosition = pos;
  s.downHandler = FindHandler<PointerDownHandler>(hit);
  s.clickHandler = FindHandler<PointerClickHandler>(hit);
  s.dragHandler = FindHandler<DragHandler>(hit);
  Behaviour* press = s.downHandler ? s.downHandler.get() : s.clickHandler.get();
  s.data.pressed = press ? press->node() : nullptr;
  // Pressing anything but the selected field ends its editing.
  Behaviour* sel = s.selected.get();
  if (sel && (!hit || !(hit == sel->node() || hit->IsChildOf(sel->node()))))
    EventSystem::SetSelected(nullptr);
  if (auto* h = As<PointerDownHandler>(s.downHandler)) h->OnPointerDown(s.data);
}

void Move(State& s, Vec2 pos) {
  s.data.delta = pos - s.lastPosition;
  s.data.position = pos;
  auto* drag = As<DragHandler>(s.dragHandler);
  if (!drag) return;
  // Measured from the press point, not from the last frame, so slow moves add up: with a threshold
  // of 10.8 pixels, four steps of 3 pixels begin a drag.
  if (!s.dragging && Vec2::Distance(pos, s.data.pressPosition) >= EventSystem::dragThreshold()) {
    s.dragging = true;
    drag->OnBeginDrag(s.data);
    // The press belonged to something else (a button in a list): it is over, without a click.
    Behaviour* press = s.downHandler ? s.downHandler.get() : s.clickHandler.get();
    if (press && press != s.dragHandler.get() && press->node() != s.dragHandler->node()) {
      s.eligibleForClick = false;
      if (auto* up = As<PointerUpHandler>(s.downHandler)) up->OnPointerUp(s.data);
      s.downHandler.reset();
      s.clickHandler.reset();
      s.data.pressed = nullptr;
    }
  }
  if (s.dragging) {
    // Cast again because OnBeginDrag may have disabled the handler. The first OnDrag comes in the
    // same frame as OnBeginDrag.
    if (auto* d = As<DragHandler>(s.dragHandler)) d->OnDrag(s.data);
  }
}

void Release(State& s, Vec2 pos) {
  s.data.position = pos;
  // Found before any handler runs, so what OnPointerUp hides does not change which node was hit.
  Node* hit = EventSystem::NodeAt(pos);
  if (auto* up = As<PointerUpHandler>(s.downHandler)) up->OnPointerUp(s.data);
  if (s.eligibleForClick) {
    Behaviour* click = s.clickHandler.get();
    if (click && hit && (hit == click->node() || hit->IsChildOf(click->node())))
      if (auto* c = As<PointerClickHandler>(s.clickHandler)) c->OnPointerClick(s.data);
  }
  if (s.dragging)
    if (auto* d = As<DragHandler>(s.dragHandler)) d->OnEndDrag(s.data);
  s.pointerDown = s.dragging = s.eligibleForClick = false;
  s.downHandler.reset();
  s.clickHandler.reset();
  s.dragHandler.reset();
  s.data.pressed = nullptr;
}

void Scroll(Vec2 pos) {
  PointerInput* in = Platform::Get().input.get();
  const Vec2 wheel = in->scrollDelta();
  if (wheel.x == 0 && wheel.y == 0) return;
  // The wheel goes to what is under the pointer, whatever is pressed or selected.
  Behaviour* b = FindHandler<ScrollHandler>(EventSystem::NodeAt(pos));
  if (!b) return;
  PointerEventData e;
  e.position = pos;
  e.scrollDelta = wheel;
  dynamic_cast<ScrollHandler*>(b)->OnScroll(e);
}

void Typing() {
  PointerInput* in = Platform::Get().input.get();
  auto* h = As<TextInputHandler>(S().selected);
  if (!h) return;
  std::string_view typed = in->typedText();
  if (!typed.empty()) h->OnTextInput(typed);
  // The handler may drop the selection as it handles a key.
  if (in->GetKeyUp(Key::Backspace))
    if (auto* t = As<TextInputHandler>(S().selected)) t->OnEditKey(int(Key::Backspace));
  if (in->GetKeyUp(Key::Return))
    if (auto* t = As<TextInputHandler>(S().selected)) t->OnEditKey(int(Key::Return));
}

}  // namespace

void EventSystem::ProcessFrame() {
  State& s = S();
  if (s.processedFrame == Time::frameCount()) return;
  // Marked before any handler runs, so a second call in the same frame, even from a handler, does
  // nothing.
  s.processedFrame = Time::frameCount();
  if (!Platform::Installed() || !Platform::Get().input) return;
  for (Canvas* c : Canvas::all()) c->LayoutIfStale();
  const PointerSample p = Sample();
  s.hoverPosition = p.position;
  if (p.down && !s.pointerDown) Press(s, p.position);
  // Skipped in the frame of the press but run in the frame of the release: the last movement may
  // still begin a drag, and so take the click away before Release looks at it.
  if (s.pointerDown && (p.held || p.up) && !p.down) Move(s, p.position);
  if (s.pointerDown && p.up) Release(s, p.position);
  // A pointer that vanished without a release (the mouse left, the finger was cancelled).
  if (s.pointerDown && !p.held && !p.up && !p.down) Release(s, s.lastPosition);
  s.lastPosition = p.position;
  Scroll(p.position);
  Typing();
}

Node* EventSystem::NodeAt(Vec2 p) {
  Graphic* g = Canvas::RaycastAll(p);
  return g ? g->node() : nullptr;
}

bool EventSystem::IsPointerOverUI(Vec2 p) {
  return NodeAt(p) != nullptr;
}

Node* EventSystem::pressedNode() {
  return S().pointerDown ? S().data.pressed.get() : nullptr;
}

bool EventSystem::IsPointerOver(const Node* node) {
  // Answers only during a press: a mouse merely hovering gives false.
  if (!node || !S().pointerDown) return false;
  Node* hit = NodeAt(S().hoverPosition);
  return hit && (hit == node || hit->IsChildOf(node));
}

bool EventSystem::dragging() {
  return S().dragging;
}

Behaviour* EventSystem::selected() {
  return S().selected.get();
}

void EventSystem::SetSelected(Behaviour* b) {
  State& s = S();
  if (s.selected.get() == b) return;
  TextInputHandler* old = As<TextInputHandler>(s.selected);
  // Changed before OnDeselect runs, so a handler that asks for selected() there gets the new one,
  // and clearing the selection again while it is being cleared returns at once.
  s.selected = b;
  if (old) old->OnDeselect();
  if (auto* h = b ? dynamic_cast<TextInputHandler*>(b) : nullptr) h->OnSelect();
}

// False for a null node or one without a RectTransform, leaving out unwritten; TapPoint then
// treats the node as a world object.
bool EventSystem::ScreenCentre(const Node* node, Vec2* out) {
  RectTransform* rt = node ? node->GetBehaviour<RectTransform>() : nullptr;
  if (!rt) return false;
  for (Canvas* c : Canvas::all()) c->LayoutIfStale();
  *out = rt->screenRect().center();
  return true;
}

std::string EventSystem::WhyNotTappable(const Node* node) {
  Vec2 centre;
  return TapPoint(node, &centre);
}

// An empty result means the tap gets through; otherwise the first failing check gives the reason.
// For a node with a rectangle centre is written even when a reason is returned.
std::string EventSystem::TapPoint(const Node* node, Vec2* centre) {
  if (!node) return "no such node";
  if (!node->activeInHierarchy()) return "hidden (inactive)";
  Vec2& c = *centre;
  if (!ScreenCentre(node, &c)) return WorldTapPoint(node, centre);
  const Device* d = Platform::Get().device.get();
  if (d && !RectF(0, 0, float(d->screenWidth()), float(d->screenHeight())).Contains(c))
    return "off the screen";
  for (Canvas* canvas : Canvas::all())
    for (const Canvas::DrawnGraphic& d : canvas->drawnGraphics())
      if (d.graphic->node() == node && d.clipped && !d.clip.Contains(c))
        return "scrolled out of view";
  Node* hit = NodeAt(c);
  if (!hit) return "not a control (nothing takes touches at its centre)";
  if (hit == node || hit->IsChildOf(node)) return {};
  // A part of a control without a target of its own (a button's label) taps the control.
  bool ownTarget = false;
  for (int i = 0; i < node->behaviourCount(); ++i)
    if (auto* g = dynamic_cast<Graphic*>(node->behaviour(i)); g && g->m_raycastTarget)
      ownTarget = true;
  if (node->IsChildOf(hit) && !ownTarget) return {};
  return "covered by " + hit->path();
}

std::string EventSystem::WorldTapPoint(const Node* node, Vec2* centre) {
  const Camera* view = Camera::main();
  if (!view) return "not a UI node (no rectangle) and no main view";
  Vec2& c = *centre;
  c = view->WorldToScreenPoint(node->position()).xy();
  const Device* d = Platform::Get().device.get();
  if (d && !RectF(0, 0, float(d->screenWidth()), float(d->screenHeight())).Contains(c))
    return "off the screen";
  // A world object is touched only where no control takes the touch first.
  if (Node* hit = NodeAt(c)) return "covered by " + hit->path();
  return {};
}

// A press in progress is dropped without OnPointerUp or OnEndDrag; only a selected text handler is
// told. processedFrame goes back to -1, so the current frame can be processed again.
void EventSystem::Reset() {
  State& s = S();
  if (auto* h = As<TextInputHandler>(s.selected)) h->OnDeselect();
  s = State();
}

float EventSystem::dragThreshold() {
  // One percent of the shorter side, but at least 10 pixels: 1440 x 2560 gives 14.4, 720 x 1280
  // gives 10. Without a device the side counts as 1000, which also gives 10.
  const Device* d = Platform::Installed() ? Platform::Get().device.get() : nullptr;
  const int side = d ? std::min(d->screenWidth(), d->screenHeight()) : 1000;
  return std::max(10.0f, float(side) * 0.01f);
}

}  // namespace tl
