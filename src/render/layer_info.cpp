/*
 * Translates drawing modes into a layer's switches and manages the nodes a layer shows. Each Apply
 * overload passes its mode and its preset table to ApplyRow, which writes the fields the row sets
 * and leaves the rest as they were. Hand and checkpoint nodes are made on first acquisition, only
 * hidden on release and destroyed by Clear. The tables are indexed by enumeration value, so their
 * rows must stay in the order of the enumerations.
 */
#include "render/layer_info.h"

#include <cstdint>

#include "platform/node.h"

namespace tl {

namespace {

// One row of a drawing-mode table: each field is set, or left alone where the row says Keep.
constexpr int8_t Keep = -1;
constexpr int8_t No = 0;
constexpr int8_t Yes = 1;
// Must stay outside the values of DrawType: 0 is Static there and None is 5, so neither could mean
// "leave alone".
constexpr int8_t KeepType = -1;

constexpr int8_t Type(LayerInfo::DrawType t) {
  return int8_t(t);
}
constexpr int8_t kNone = Type(LayerInfo::DrawType::None);
constexpr int8_t kInput = Type(LayerInfo::DrawType::InputAnimated);
constexpr int8_t kAuto = Type(LayerInfo::DrawType::AutoAnimated);

// A default row changes nothing, so a builder needs to fill in only the fields its mode decides.
struct PresetRow {
  int8_t active = Keep;
  int8_t hidden = Keep;
  int8_t inactiveOnReplay = Keep;
  int8_t drawWithFaultOpacity = Keep;
  int8_t hideWhileDrawing = Keep;
  int8_t showWhileDrawFault = Keep;
  int8_t waitFor = KeepType;
  int8_t hideAfter = KeepType;
  bool fadeOut = false;   // m_hideFadeOutTime = the setter's fade-out time
  bool fadeIn = false;    // m_hideFadeInTime = the setter's fade-in time
  bool idleTime = false;  // m_showWhileInputIdle = the setter's idle time
};

// Leaves hideWhileDrawing and showWhileDrawFault at Keep; of the builders only GuideRow sets them.
constexpr PresetRow Row(int8_t active, int8_t hidden, int8_t inactiveOnReplay, int8_t faultOpacity,
                        int8_t waitFor, int8_t hideAfter, bool fadeOut) {
  PresetRow r;
  r.active = active;
  r.hidden = hidden;
  r.inactiveOnReplay = inactiveOnReplay;
  r.drawWithFaultOpacity = faultOpacity;
  r.waitFor = waitFor;
  r.hideAfter = hideAfter;
  r.fadeOut = fadeOut;
  return r;
}

// Indexed by the enumeration's value.
constexpr PresetRow kStaticPresets[] = {
    Row(No, No, No, No, kNone, kNone, false),    // Off
    Row(Yes, No, No, No, kNone, kNone, false),   // On
    Row(Yes, No, No, No, kInput, kNone, false),  // AtTheEnd
    Row(Yes, No, No, No, kNone, kInput, true),   // UntilDrawFinished
    Row(Yes, No, No, Yes, kNone, kNone, true),   // WithFaultOpacity
};

// waitFor is kept in every row, so the configured m_waitForLayerFinished survives a mode change.
// FirstTimeOnly differs from UntilFinished just in inactiveOnReplay, which makes
// LayerInfo::Active(true) false once the glyph is repeated.
constexpr PresetRow kAutoPresets[] = {
    Row(No, No, Keep, Keep, KeepType, kNone, false),  // Off
    Row(Yes, No, No, Keep, KeepType, kNone, false),   // On
    Row(Yes, No, No, Keep, KeepType, kAuto, true),    // UntilFinished
    Row(Yes, No, Yes, Keep, KeepType, kAuto, true),   // FirstTimeOnly
};

// The tracing layer judges the tracing, so it stays active; Off only hides it.
constexpr PresetRow kTracingPresets[] = {
    Row(Yes, Yes, Keep, Keep, KeepType, kNone, false),  // Off
    Row(Yes, No, Keep, Keep, KeepType, kNone, false),   // On
    Row(Yes, No, Keep, Keep, KeepType, kInput, true),   // UntilFinished
};

// Derives the two remaining flags from the visibility switches. OnDrawFault passes Yes for
// showWhileDrawFault and so takes both the fade-in and the idle time; WhileNotDrawing passes Yes
// for hideWhileDrawing and takes the fade-in time alone.
constexpr PresetRow GuideRow(int8_t active, int8_t hideAfter, int8_t hideWhileDrawing,
                             int8_t showWhileDrawFault, bool fadeOut) {
  PresetRow r = Row(active, No, Keep, Keep, KeepType, hideAfter, fadeOut);
  r.hideWhileDrawing = hideWhileDrawing;
  r.showWhileDrawFault = showWhileDrawFault;
  r.fadeIn = hideWhileDrawing == Yes || showWhileDrawFault == Yes;
  r.idleTime = showWhileDrawFault == Yes;
  return r;
}

constexpr PresetRow kGuidePresets[] = {
    GuideRow(No, kNone, Keep, Keep, false),    // Off
    GuideRow(Yes, kNone, Keep, Keep, false),   // On
    GuideRow(Yes, kInput, Keep, Keep, true),   // UntilDrawFinished
    GuideRow(Yes, KeepType, Yes, Keep, true),  // WhileNotDrawing
    GuideRow(Yes, KeepType, Keep, Yes, true),  // OnDrawFault
};

// m_hidden and m_hideAfterLayerFinished are kept, so these modes decide only whether the replay
// runs and whether it waits for the tracing.
constexpr PresetRow kRecordPresets[] = {
    Row(No, Keep, Keep, Keep, kNone, KeepType, false),  // None
    Row(Yes, Keep, Keep, Keep, kInput, KeepType,
        false),                                          // Delayed: after the whole glyph is traced
    Row(Yes, Keep, Keep, Keep, kNone, KeepType, false),  // RealTime
};

void SetFlag(bool& field, int8_t value) {
  if (value != Keep) field = value == Yes;
}

void SetType(LayerInfo::DrawType& field, int8_t value) {
  if (value != KeepType) field = LayerInfo::DrawType(value);
}

// N is deduced from the table, so the range check follows when a row is added.
template <class E, size_t N>
void ApplyRow(LayerInfo& info, const PresetRow (&table)[N], E mode, float fadeOut, float fadeIn,
              float idle) {
  const int index = int(mode);
  // The negative test comes before the cast to size_t, where -1 would turn into a huge index. With
  // the three rows of kRecordPresets, mode 3 returns here and no field is touched.
  if (index < 0 || size_t(index) >= N) return;
  const PresetRow& row = table[index];
  SetFlag(info.m_active, row.active);
  SetFlag(info.m_hidden, row.hidden);
  SetFlag(info.m_inactiveOnReplay, row.inactiveOnReplay);
  SetFlag(info.m_drawWithFaultOpacity, row.drawWithFaultOpacity);
  SetFlag(info.m_hideWhileDrawing, row.hideWhileDrawing);
  SetFlag(info.m_showWhileDrawFault, row.showWhileDrawFault);
  SetType(info.m_waitForLayerFinished, row.waitFor);
  SetType(info.m_hideAfterLayerFinished, row.hideAfter);
  // Times are copied only where the row asks for them. Callers without a fade-in or idle time pass
  // 0, and none of their rows has those flags set, so the 0 is not stored.
  if (row.fadeOut) info.m_hideFadeOutTime = fadeOut;
  if (row.fadeIn) info.m_hideFadeInTime = fadeIn;
  if (row.idleTime) info.m_showWhileInputIdle = idle;
}

// An unset reference or a node that is already hidden is left alone.
void Hide(const Ref<Node>& node) {
  if (Node* n = node.get(); n && n->activeSelf()) n->SetActive(false);
}

// The instance is made lazily, at the origin and unrotated; it is shown on every acquisition.
Node* Acquire(const Ref<Node>& templ, Ref<Node>& instance) {
  // Without a template an instance made earlier is still used; with neither, the result is null.
  if (templ && !instance) {
    Node* made = Node::Instantiate(templ.get());
    if (!made) return nullptr;
    made->setLocalPosition({});
    made->setLocalRotation(Quat::identity());
    instance = made;
  }
  Node* n = instance.get();
  // Stands outside the creation branch, because a reused instance was hidden by its last release.
  if (n && !n->activeSelf()) n->SetActive(true);
  return n;
}

// Dropping the reference is what lets the next Acquire make a new instance.
void DestroyInstance(Ref<Node>& instance) {
  if (Node* n = instance.get()) Node::Destroy(n);
  instance.reset();
}

// Guards the casts to size_t that index the two-element checkpoint arrays.
bool ValidCheckPoint(int i) {
  return i == 0 || i == 1;
}

}  // namespace

void LayerInfo::Reset() {
  Hide(m_handPointer);
  for (const Ref<Node>& c : m_checkPointInst) Hide(c);
}

void LayerInfo::Clear() {
  Reset();
  DestroyInstance(m_handPointerInst);
  for (Ref<Node>& c : m_checkPointInst) DestroyInstance(c);
  // These values repeat the member initialisers in the class, such as 0.3 for both fades, so the
  // two places must change together.
  m_hideWhileDrawing = false;
  m_showWhileDrawFault = false;
  m_onAnimationFinished = nullptr;
  m_active = true;
  m_hidden = false;
  m_showWhileInputIdle = 0;
  m_hideFadeInTime = 0.3f;
  m_hideFadeOutTime = 0.3f;
  m_waitForLayerFinished = DrawType::None;
  m_hideAfterLayerFinished = DrawType::None;
  m_weightMultiplier = 1;
}

Node* LayerInfo::AcquireHand() {
  return Acquire(m_handPointer, m_handPointerInst);
}

void LayerInfo::ReleaseHand() {
  // The instance is kept, so the next AcquireHand shows the same node again.
  Hide(m_handPointerInst);
}

Node* LayerInfo::AcquireCheckPoint(int i) {
  if (!ValidCheckPoint(i)) return nullptr;
  return Acquire(m_checkPoints[size_t(i)], m_checkPointInst[size_t(i)]);
}

void LayerInfo::ReleaseCheckPoint(int i) {
  if (ValidCheckPoint(i)) Hide(m_checkPointInst[size_t(i)]);
}

Node* LayerInfo::GetCheckPoint(int i) const {
  if (!ValidCheckPoint(i)) return nullptr;
  Node* n = m_checkPointInst[size_t(i)].get();
  // A released checkpoint still has its instance, but being hidden it counts as none.
  return n && n->activeSelf() ? n : nullptr;
}

void LayerInfo::Apply(DrawingStaticAnimation mode, float fadeOutTime) {
  ApplyRow(*this, kStaticPresets, mode, fadeOutTime, 0, 0);
}

void LayerInfo::Apply(DrawingAutoAnimation mode, float fadeOutTime) {
  ApplyRow(*this, kAutoPresets, mode, fadeOutTime, 0, 0);
}

void LayerInfo::Apply(DrawingTracingAnimation mode, float fadeOutTime) {
  ApplyRow(*this, kTracingPresets, mode, fadeOutTime, 0, 0);
}

void LayerInfo::Apply(DrawingGuideAnimation mode, float fadeOutTime, float fadeInTime,
                      float idleTime) {
  ApplyRow(*this, kGuidePresets, mode, fadeOutTime, fadeInTime, idleTime);
}

void LayerInfo::Apply(DrawingRecordAnimation mode) {
  ApplyRow(*this, kRecordPresets, mode, 0, 0, 0);
}

}  // namespace tl
