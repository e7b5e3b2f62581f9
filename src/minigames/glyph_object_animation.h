#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "app/mini_game.h"
#include "platform/behaviour.h"
#include "platform/fields.h"
#include "platform/math.h"
#include "platform/node.h"
#include "platform/object.h"
#include "platform/sprite_renderer.h"

namespace tl {

// An object of a hit-the-glyph game: pictures (one of them, "Glyph", shows a glyph), and up to
// four effect children, each with a particle effect and a sound: "Spawn FX", "Unspawn FX",
// "Success FX" and "Fail FX". It plays its effects, counts down its lifetime, moves (in the
// subclasses), keeps to the play area and tells the game through m_onFinished when it is done.
class GlyphObjectAnimation : public Behaviour {
  TL_BEHAVIOUR(GlyphObjectAnimation)

 public:
  using OnFinished = std::function<void(GlyphObjectAnimation*)>;

  // Gives the object's size; none: the first picture renderer of the node or its descendants.
  Ref<SpriteRenderer> m_collisionSprite;
  // Negative: no lifetime.
  float m_timeToUnspawn = -1;
  // Set by the game at every spawn; the callback may deactivate the object and return it to
  // its pool (it must capture only what outlives the object's play).
  std::string m_id;
  Ref<GlyphObjectAnimation> m_template;
  Ref<MiniGame> m_miniGame;
  OnFinished m_onFinished;

  template <class V>
  void VisitFields(V& v) {
    v.config("m_collisionSprite", m_collisionSprite);
    v.config("m_timeToUnspawn", m_timeToUnspawn);
    v.state("m_id", m_id);
    v.state("m_template", m_template);
    v.state("m_miniGame", m_miniGame);
    v.state("m_scale", m_scale);
    v.state("m_fx", m_fx);
    v.state("m_hidden", m_hidden);
  }

  void OnEnable() override { OnActivated(); }
  void OnDisable() override { OnDeactivated(); }
  // The object's own step and bounds, every frame while it is active.
  void Update() override;

  virtual void OnActivated();
  virtual void OnDeactivated();
  virtual void UpdateScale(RectF camRect);
  virtual void CheckBounds(RectF /*objRect*/, RectF /*camRect*/, float /*hudY*/) {}
  virtual void OnTouched(bool success);
  virtual void OnStep(float dt);

  // Half width and height in world units; zero without a picture.
  Vec3 GetExtents() const;
  RectF GetRect() const;
  Node* FindObject(std::string_view name) const { return FindObject(node(), name); }
  // The direct child of that name, else the first grandchild of that name.
  static Node* FindObject(const Node* parent, std::string_view name);
  // Switches every picture renderer of the node and its descendants.
  void Show(bool show);
  bool hidden() const { return m_hidden; }
  void setHidden(bool value);
  bool isActiveAndVisible() const;
  float scale() const { return m_scale; }
  // Size and speed factor of a play area: width / height when it is wider than high, else 1.
  static float PlayAreaScale(const RectF& camRect);

  bool StartFX(bool start);
  bool FinishedSounds() const;
  bool FinishedParticles() const;
  bool FinishedFX() const { return FinishedSounds() && FinishedParticles(); }

 protected:
  bool GameFinished() const;
  void Finish();

  // Size and speed factor of the play area's shape: width / height when landscape, else 1.
  float m_scale = 1;
  // The effect in charge: none, or one of the four effect children.
  Ref<Node> m_fx;

 private:
  void StepLifetime();
  bool m_hidden = false;
};

}  // namespace tl
