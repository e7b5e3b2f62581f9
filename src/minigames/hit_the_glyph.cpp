/*
 * Plays a touch game in which pooled objects appear one at a time, showing the target glyph or
 * another one. Begin lays out the reward row and gathers the glyph ids; OnUpdate then draws one
 * picture per call and starts the clock and the spawning only when the pictures are done.
 * OnUpdateInput scores touches, and objects leave play through m_onFinished or Stop. m_glyphIds
 * and m_glyphSprites are parallel lists, so a change to one has to keep the other in step.
 */
#include "minigames/hit_the_glyph.h"

#include <algorithm>

#include "app/scene_controller.h"
#include "input/touch_input.h"
#include "platform/platform.h"
#include "platform/random.h"
#include "platform/sprite_renderer.h"
#include "platform/texture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "util/instance_pool.h"

namespace tl {

namespace {

Random& Rng() {
  return *Platform::Get().random;
}

// Both ends included.
int RangeInclusive(int min, int max) {
  return Rng().Range(min, max + 1);
}

// Open rectangles: a shared edge is no overlap.
bool Overlaps(const RectF& a, const RectF& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

// Horizontal offsets of a UI rectangle's left and right edges from its anchor point.
Vec2 EdgeOffsets(const RectTransform& r) {
  return {r.m_anchoredPosition.x - r.m_sizeDelta.x * r.m_pivot.x,
          r.m_anchoredPosition.x + r.m_sizeDelta.x * (1 - r.m_pivot.x)};
}

}  // namespace

void HitTheGlyph::Begin() {
  m_score = m_mistakes = 0;
  m_playTime = m_spawnTime = 0;
  m_spawnGood = RangeInclusive(m_oneGoodAfterMin, m_oneGoodAfterMax);
  if (m_scoreDisplay && m_unlitTemplate) {
    PlaceRewardRow();
    for (int i = 0; i < m_winScore; ++i) SpawnReward(m_unlitTemplate.get(), m_unlitRewards);
  }
  CollectGlyphIds();
  // Reserved once a play, so spawning and touching allocate nothing.
  m_glyphSprites.reserve(m_glyphIds.size());
  m_spawnedGlyphs.reserve(64);
  // Without the max a negative m_winScore would become a huge size_t.
  m_litRewards.reserve(size_t(std::max(0, m_winScore)) + 1);
}

void HitTheGlyph::PlaceRewardRow() {
  // The display's own rectangle, pivot at the origin, as of a fresh layout pass; the icons are
  // anchored at that pivot so their anchored position is their place in the row.
  Canvas::ForceUpdateCanvases();
  const auto* display = m_scoreDisplay->node()->GetBehaviour<RectTransform>();
  const auto* icon = m_unlitTemplate->node()->GetBehaviour<RectTransform>();
  if (!display || !icon) return;
  const float L = display->rect().xMin(), R = display->rect().xMax();
  const Vec2 lr = EdgeOffsets(*icon);
  if (m_winScore >= 2) {
    // The first icon's left edge meets L and the last one's right edge meets R. With L = -100, R =
    // 100, offsets {-20, 20} and five icons the row starts at -80 and steps by 40, ending at 80.
    m_startDisplayScore = L - lr.x;
    m_deltaDisplayScore = ((R - lr.y) - (L - lr.x)) / float(m_winScore - 1);
  } else {
    // A single icon sits in the middle, as the step above would divide by zero.
    m_startDisplayScore = (L + R) / 2;
    m_deltaDisplayScore = 0;
  }
}

void HitTheGlyph::CollectGlyphIds() {
  m_glyphIds.clear();
  const std::string target = m_glyphId;
  if (const SceneController* c = m_sceneController.get()) {
    const auto& set = c->isARewardGlyph(target) ? c->levelRewardGlyphSet() : c->glyphSet();
    m_glyphIds.assign(set.begin(), set.end());
  }
  // The target stands first; when it already did, it stands at 0 and 1, so a set of the target
  // alone still has "other" glyphs to show.
  auto it = std::find(m_glyphIds.begin(), m_glyphIds.end(), target);
  if (it != m_glyphIds.end() && it != m_glyphIds.begin()) m_glyphIds.erase(it);
  m_glyphIds.insert(m_glyphIds.begin(), target);
  // Index 0 is left out of the draw, so the target is never dropped.
  while (int(m_glyphIds.size()) > kMaxGlyphIds)
    m_glyphIds.erase(m_glyphIds.begin() + Rng().Range(1, int(m_glyphIds.size())));
}

void HitTheGlyph::SpawnReward(const Image* iconTemplate, std::vector<Ref<Image>>& list) {
  Image* display = m_scoreDisplay.get();
  Image* icon = InstancePool<Image>::Get(iconTemplate);
  if (!display || !icon) return;
  // Last child of the display, so it draws over the icons before it.
  icon->node()->SetParent(nullptr);
  icon->node()->SetParent(display->node());
  if (auto* r = icon->node()->GetBehaviour<RectTransform>()) {
    const Vec2 pivot = display->node()->GetBehaviour<RectTransform>()
                           ? display->node()->GetBehaviour<RectTransform>()->m_pivot
                           : Vec2{0.5f, 0.5f};
    r->SetAnchors(pivot, pivot);
    // The list's size before the push is the new icon's slot: the third icon lands at start + 2 *
    // delta. The lit and unlit lists count separately, so their slots coincide.
    r->m_anchoredPosition = {m_startDisplayScore + m_deltaDisplayScore * float(list.size()), 0};
  }
  icon->node()->SetActive(true);
  list.push_back(icon);
}

// Takes the last icon, so the filled slots stay without gaps. iconTemplate has to be the one the
// list was filled with, because the icon goes back to the pool under it.
void HitTheGlyph::UnspawnReward(const Image* iconTemplate, std::vector<Ref<Image>>& list) {
  if (list.empty()) return;
  Image* icon = list.back().get();
  list.pop_back();
  if (!icon) return;
  icon->node()->SetActive(false);
  InstancePool<Image>::Add(iconTemplate, icon);
}

// Returns true as long as there was a glyph to handle. Each such call either adds a picture or
// removes an id, so the work ends. With ids {a, b, c} and no picture for b, the list becomes {a,
// c} and the next call draws c at index 1.
bool HitTheGlyph::AddGlyphSprite() {
  if (m_glyphSprites.size() >= m_glyphIds.size()) return false;
  SceneController* c = m_sceneController.get();
  const size_t i = m_glyphSprites.size();
  const int level = m_glyphLevel >= 0 ? m_glyphLevel
                    : c               ? c->GetLetterProgressionLevel(m_glyphId)
                                      : 0;
  std::shared_ptr<Picture> picture = c ? c->RenderGlyph(m_glyphIds[i], nullptr, level, 0) : nullptr;
  if (picture || i == 0) {
    // The target plays even without a picture; another glyph that cannot be drawn is dropped.
    m_glyphSprites.push_back(std::move(picture));
  } else {
    m_glyphIds.erase(m_glyphIds.begin() + long(i));
  }
  return true;
}

void HitTheGlyph::OnUpdate(float dt) {
  if (AddGlyphSprite()) return;  // the clock waits for the pictures
  m_playTime += dt;
  m_spawnTime -= dt;
  // A failed spawn leaves m_spawnTime at or below 0, so the next update tries again; only a
  // success draws a new wait.
  if (m_spawnTime <= 0 && SpawnObject(GetObjectTemplates()))
    m_spawnTime = Rng().Range(m_minSpawnTime, m_maxSpawnTime);
}

bool HitTheGlyph::SpawnObject(std::span<const Ref<GlyphObjectAnimation>> templates) {
  if (templates.empty()) return false;
  // Advances even when the spawn then fails, so a template without room doesn't hold up the
  // others. From 0 with three templates the order is 1, 2, 0.
  m_templateIndex = (m_templateIndex + 1) % int(templates.size());
  GlyphObjectAnimation* tmpl = templates[size_t(m_templateIndex)].get();
  if (!tmpl) return false;
  const Vec3 e = tmpl->GetExtents();
  const Vec3 p = ChooseSpawnPos(e);
  // The extents are half sizes: p = (1, 2) and e = (0.5, 0.5) give a unit square from (0.5, 1.5).
  // The test precedes ChooseShownIndex, so a blocked place uses up none of m_spawnGood.
  if (OverlapsObjectInPlay({p.x - e.x, p.y - e.y, 2 * e.x, 2 * e.y})) return false;
  const int shown = ChooseShownIndex();
  GlyphObjectAnimation* obj = InstancePool<GlyphObjectAnimation>::Get(tmpl);
  if (!obj) return false;
  if (size_t(shown) < m_glyphSprites.size()) SetGlyphPicture(*obj, m_glyphSprites[size_t(shown)]);
  obj->node()->setLocalPosition(p);
  obj->node()->setLocalRotation(Quat());
  obj->m_timeToUnspawn = m_timeToUnspawn;
  obj->m_onFinished = [this](GlyphObjectAnimation* o) { OnObjectFinished(o); };
  obj->m_template = tmpl;
  obj->m_id = m_glyphIds[size_t(shown)];
  obj->m_miniGame = this;
  // The hook gets a placed and filled-in object that is not yet in m_spawnedGlyphs.
  OnObjectSpawned(obj);
  if (!obj->node()->activeSelf()) obj->node()->SetActive(true);
  m_spawnedGlyphs.push_back(obj);
  return true;
}

// m_spawnGood counts the other glyphs still due before the target. At 2, the next two calls return
// others, if there are any, and the third returns 0 and draws a new count.
int HitTheGlyph::ChooseShownIndex() {
  if (m_spawnGood <= 0) {
    m_spawnGood = RangeInclusive(m_oneGoodAfterMin, m_oneGoodAfterMax);
    return 0;
  }
  --m_spawnGood;
  // A list of the target alone has no other glyph to show.
  const int count = int(std::min(m_glyphSprites.size(), m_glyphIds.size()));
  return count >= 2 ? Rng().Range(1, count) : 0;
}

bool HitTheGlyph::OverlapsObjectInPlay(const RectF& candidate) const {
  for (const auto& ref : m_spawnedGlyphs)
    if (const GlyphObjectAnimation* o = ref.get(); o && Overlaps(candidate, o->GetRect()))
      return true;
  return false;
}

void HitTheGlyph::SetGlyphPicture(GlyphObjectAnimation& obj, std::shared_ptr<Picture> picture) {
  Node* glyph = obj.FindObject("Glyph");
  if (auto* r = glyph ? glyph->GetBehaviour<SpriteRenderer>() : nullptr)
    r->m_sprite = std::move(picture);
}

// Erases the entry before the null check, so a reference to a vanished object is removed as well.
// Later entries move down by one, which is why Stop walks backwards.
void HitTheGlyph::UnspawnObject(int index) {
  if (index < 0 || index >= int(m_spawnedGlyphs.size())) return;
  GlyphObjectAnimation* obj = m_spawnedGlyphs[size_t(index)].get();
  m_spawnedGlyphs.erase(m_spawnedGlyphs.begin() + index);
  if (!obj) return;
  // Drops the object's share in the picture, so the pooled object doesn't keep it alive.
  SetGlyphPicture(*obj, nullptr);
  obj->node()->SetActive(false);
  InstancePool<GlyphObjectAnimation>::Add(obj->m_template.get(), obj);
}

void HitTheGlyph::OnObjectFinished(GlyphObjectAnimation* obj) {
  for (int i = 0; i < int(m_spawnedGlyphs.size()); ++i)
    if (m_spawnedGlyphs[size_t(i)].get() == obj) return UnspawnObject(i);
}

GlyphObjectAnimation* HitTheGlyph::ObjectUnder(Vec2 point) const {
  GlyphObjectAnimation* best = nullptr;
  float bestDistance = 0;
  // From the newest: a later visit wins only when strictly nearer, so ties go to the newest.
  for (size_t i = m_spawnedGlyphs.size(); i-- > 0;) {
    GlyphObjectAnimation* o = m_spawnedGlyphs[i].get();
    if (!o || !o->node()->activeInHierarchy()) continue;
    const RectF r = o->GetRect();
    if (!r.Contains(point)) continue;
    const float d = (r.center() - point).sqrMagnitude();
    if (!best || d < bestDistance) best = o, bestDistance = d;
  }
  return best;
}

void HitTheGlyph::OnUpdateInput() {
  const TouchInfo touch = TouchInput::GetTouchInfo();
  if (!touch.JustTouched(TouchType::OutsideUI)) return;
  GlyphObjectAnimation* hit = ObjectUnder(touch.position());
  if (!hit) return;
  // Ids are compared, not indices, so the target's second entry in a set of one counts as a hit
  // too.
  const bool success = hit->m_id == m_glyphId;
  hit->OnTouched(success);
  if (success) {
    ++m_score;
    if (m_scoreDisplay && m_litTemplate) SpawnReward(m_litTemplate.get(), m_litRewards);
    return;
  }
  // The score stops at 0. With a score of 3 and a penalty of 2 it falls to 1, and the loop below
  // takes away two lit icons.
  m_score = std::max(0, m_score - m_mistakePenalty);
  ++m_mistakes;
  while (int(m_litRewards.size()) > m_score) UnspawnReward(m_litTemplate.get(), m_litRewards);
}

void HitTheGlyph::OnScreenResized() {
  MiniGame::OnScreenResized();
  for (size_t i = m_spawnedGlyphs.size(); i-- > 0;)
    if (GlyphObjectAnimation* o = m_spawnedGlyphs[i].get()) o->UpdateScale(m_camRect);
}

void HitTheGlyph::Stop() {
  for (int i = int(m_spawnedGlyphs.size()); i-- > 0;) UnspawnObject(i);
  while (!m_litRewards.empty()) UnspawnReward(m_litTemplate.get(), m_litRewards);
  while (!m_unlitRewards.empty()) UnspawnReward(m_unlitTemplate.get(), m_unlitRewards);
  m_glyphSprites.clear();
  m_glyphIds.clear();
  // Comes after UnspawnObject has put the objects back, so they are in the pool when it is
  // emptied. The icons' pool is left as it is.
  InstancePool<GlyphObjectAnimation>::Clear();
}

}  // namespace tl
