// The controller's glyph objects: templates by progression level, creation and return through
// the instance pool, and pictures of glyphs rendered off screen.
#include <algorithm>

#include "app/scene_controller.h"
#include "geometry/svg.h"
#include "platform/camera.h"
#include "platform/graphics.h"
#include "platform/node.h"
#include "platform/platform.h"
#include "platform/renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "render/letter.h"
#include "util/instance_pool.h"

namespace tl {

namespace {
// Picks a letter template by the glyph's progression level, fills instances from a shared pool and
// hands them back for reuse. CreateGlyph and DestroyGlyph are the two ends of a visible glyph's
// life, and m_template ties an instance to its place in the pool. RenderGlyph borrows an instance
// for a single call, draws it through its own camera on a separate layer and copies the pixels
// into a picture. The Image form wraps that and reports whether anything new was drawn.
void SetLayerRecursively(Node* n, int layer) {
  n->setLayer(layer);
  for (int i = 0; i < n->childCount(); ++i) SetLayerRecursively(n->child(i), layer);
}
}  // namespace

std::shared_ptr<SVG> SceneController::GlyphFont(std::string_view glyphId) const {
  return isARewardGlyph(glyphId) ? levelRewardFont : selectedFontSVG;
}

// A negative level means the glyph has none, and the null returned here makes the template lookups
// give null as well.
const LetterProgressionLevel* SceneController::LevelOf(std::string_view glyphId) const {
  int level = GetLetterProgressionLevel(glyphId);
  return level < 0 ? nullptr : &letterProgressionLevels[size_t(level)];
}

Letter* SceneController::GetGlyphTemplate(std::string_view glyphId) const {
  const LetterProgressionLevel* l = LevelOf(glyphId);
  return l ? l->m_ExerciseGlyph.get() : nullptr;
}

Letter* SceneController::GetSmallGlyphTemplate(std::string_view glyphId) const {
  const LetterProgressionLevel* l = LevelOf(glyphId);
  if (!l) return nullptr;
  return isARewardGlyph(glyphId) ? l->m_SmallRewardGlyph.get() : l->m_SmallGlyph.get();
}

Letter* SceneController::CreateGlyph(std::string_view glyphId, Vec2 position, bool setMaterials) {
  Letter* t = GetSmallGlyphTemplate(glyphId);
  if (!t) return nullptr;
  // The caller chooses x and y, while the depth stays that of the template.
  return CreateGlyph(glyphId, t, Vec3(position, t->node()->localPosition().z), setMaterials);
}

Letter* SceneController::CreateGlyph(std::string_view glyphId, const Letter* glyphTemplate,
                                     Vec3 position, bool setMaterials) {
  if (!glyphTemplate) return nullptr;
  Letter* g = InstancePool<Letter>::Get(glyphTemplate);
  if (!g) return nullptr;
  // DestroyGlyph returns the instance to the pool under this template, so it must be the one used
  // for Get.
  g->m_template = const_cast<Letter*>(glyphTemplate);
  g->m_id = std::string(glyphId);
  g->m_fontSVG = GlyphFont(glyphId);
  g->m_zOffset = GetGlyphZOffset(glyphId);
  g->m_soundPlayer = nullptr;
  Node* n = g->node();
  const Node* tn = glyphTemplate->node();
  // A pooled instance may still carry the transform of its last use, such as the scale set by
  // RenderGlyph, so it is put back to the template's.
  n->setLocalRotation(tn->localRotation());
  n->setLocalScale(tn->localScale());
  n->setLocalPosition(position);
  if (setMaterials)
    if (const LetterProgressionLevel* l = LevelOf(glyphId))
      g->SetAnimationMaterial(LayerInfo::DrawType::Static, l->m_SmallGlyphMaterial);
  // Activation runs the glyph's set-up (loading its strokes) exactly once.
  if (!n->activeSelf()) n->SetActive(true);
  return g;
}

// Takes glyphs made by CreateGlyph, whose m_template names the pool entry. After this the instance
// may be handed out again, so the caller must drop its pointer.
void SceneController::DestroyGlyph(Letter* glyph) {
  if (!glyph) return;
  glyph->Clear();
  glyph->node()->SetActive(false);
  InstancePool<Letter>::Add(glyph->m_template.get(), glyph);
}

// Draws the glyph and returns the picture holding it. When drawing isn't possible, destination
// comes back untouched, which may be null.
std::shared_ptr<Picture> SceneController::RenderGlyph(std::string_view glyphId,
                                                      std::shared_ptr<Picture> destination,
                                                      int level, float fitHeight) {
  Letter* t = GetSmallGlyphTemplate(glyphId);
  Camera* camera = m_glyphRenderCamera.get();
  if (camera) camera->EnsureTargetTexture();
  // Without a renderer yet (a scene still loading beside the window) the picture waits.
  if (!t || !camera || !camera->targetTexture || !Platform::Get().renderer) return destination;
  Node* camNode = camera->node();
  camNode->SetActive(true);

  Letter* g = InstancePool<Letter>::Get(t);
  if (!g) return destination;
  g->m_template = t;
  g->m_id = std::string(glyphId);
  g->m_fontSVG = GlyphFont(glyphId);
  g->m_soundPlayer = nullptr;
  Node* n = g->node();
  n->setLocalRotation(Quat::identity());
  n->setLocalPosition({});
  n->setLocalScale(Vec3::one());

  // Level -1 means the glyph's own level, and anything lower keeps the material as it is. Higher
  // values are capped, so 9 with 5 levels uses index 4. A glyph without a level falls back to
  // index 0.
  if (level >= -1 && !letterProgressionLevels.empty()) {
    int l = level == -1 ? GetLetterProgressionLevel(glyphId)
                        : std::min(level, int(letterProgressionLevels.size()) - 1);
    g->SetAnimationMaterial(LayerInfo::DrawType::Static,
                            letterProgressionLevels[size_t(std::max(l, 0))].m_SmallGlyphMaterial);
  }

  int oldLayer = n->layer();
  // The layer is set before activation and drawing, and the old one is kept for the way back to
  // the pool.
  SetLayerRecursively(n, Scene::NameToLayer("LetterImage"));
  if (!n->activeSelf()) n->SetActive(true);

  // The bounds are read after activation, which loads the strokes. Moving by minus their centre
  // puts the glyph's middle at the origin.
  n->setLocalPosition(g->m_Layers.empty() ? Vec3() : -g->m_bounds.center);
  float factor = 1;
  float height = g->m_bounds.size().y;
  // Only whether fitHeight is positive matters here, not its size. A glyph 10 high gets factor 0.7
  // and one 5 high stays as it is. With its centre at 4, the offset -4 becomes -2.8, matching the
  // scaled centre.
  if (fitHeight > 0 && height > 7) factor = 7 / height;
  n->setLocalScale(n->localScale() * factor);
  // The centring moved with the scale: keep the glyph's middle on the camera.
  n->setLocalPosition(n->localPosition() * factor);

  // Remembers where the list ends, so that only what this glyph's Update submits is drawn into the
  // picture.
  size_t first = Graphics::submissions().size();
  g->Update();
  Graphics::RenderSubmissionsSince(*camera, first);

  // CreateGlyph doesn't set a layer, so an instance pooled without this would turn up later on the
  // off-screen one.
  SetLayerRecursively(n, oldLayer);
  g->Clear();
  n->SetActive(false);
  InstancePool<Letter>::Add(t, g);

  Texture& target = *camera->targetTexture;
  Platform::Get().renderer->ReadPixels(target);
  std::shared_ptr<Picture> picture = destination;
  // A picture with a name is not drawn over. It is replaced by a new one, as is a null
  // destination, while an unnamed picture is reused.
  if (!picture || !picture->name.empty()) {
    picture = std::make_shared<Picture>();
    picture->texture = std::make_shared<Texture>(target.width(), target.height());
    picture->rect = RectF(0, 0, float(target.width()), float(target.height()));
    picture->pivot = {0.5f, 0.5f};
  }
  Texture& out = *picture->texture;
  if (out.width() != target.width() || out.height() != target.height())
    out.Resize(target.width(), target.height());
  // The pixels are copied because the camera's target is shared by all glyph pictures and the next
  // call draws over it.
  out.pixels() = target.pixels();
  out.MarkChanged();
  camNode->SetActive(false);
  return picture;
}

namespace {

// The rectangle's height in world units of the main view (pixels without one).
float FitHeightOf(const RectTransform& rect) {
  const RectF& r = rect.screenRect();
  const Camera* view = Camera::main();
  if (!view) return r.height;
  return view->ScreenToWorldPoint({r.xMax(), r.yMax(), 0}).y -
         view->ScreenToWorldPoint({r.xMin(), r.yMin(), 0}).y;
}

}  // namespace

// Returns true only if the image now shows something newly drawn.
bool SceneController::RenderGlyph(std::string_view glyphId, Image& image, int level) {
  const RectTransform* rect = image.node()->GetBehaviour<RectTransform>();
  const float fitHeight = rect ? FitHeightOf(*rect) : 0;
  std::shared_ptr<Picture> shown = image.m_sprite;
  // The picture may be redrawn in place, leaving the pointer the same, so the texture's version is
  // noted before drawing to tell the two cases apart.
  const uint64_t drawn = shown && shown->texture ? shown->texture->version() : 0;
  std::shared_ptr<Picture> picture = RenderGlyph(glyphId, shown, level, fitHeight);
  if (picture == shown && (!shown || !shown->texture || shown->texture->version() == drawn))
    return false;
  if (picture != shown) image.setSprite(std::move(picture));
  image.SetDirty();
  return true;
}

}  // namespace tl
