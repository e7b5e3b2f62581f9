#pragma once

#include "platform/behaviour.h"
#include "platform/fields.h"
#include "platform/math.h"

namespace tl {

// Keeps its node (a unit quad) centred on the main view and large enough to cover it,
// cropping rather than stretching, whenever the screen's size changes: a screen's background.
class ViewCover : public Behaviour {
  TL_BEHAVIOUR(ViewCover)

 public:
  template <class V>
  void VisitFields(V& v) {
    v.state("m_coveredSize", m_coveredSize);
  }

  void OnEnable() override;
  void Update() override;

 private:
  void Cover();
  // The view's pixel size last covered; zero before the first cover.
  Vec2 m_coveredSize;
};

}  // namespace tl
