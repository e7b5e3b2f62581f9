/*
 * Runs a board of glyphs from which one is chosen and flown to the exercise screen. Glyphs are
 * made together on entry or one per fixed step, and m_letterIndices maps each grid cell to its
 * place in m_letters, with -1 for a cell not yet filled. Update has three phases: idle, where the
 * board is arranged and touches are read; a delay while exerciseGlyph is set; and the flight while
 * selectedAnim is set. When the flight ends, the glyph leaves the board and passes to the
 * exercise. Hiding the screen clears the board and this state.
 */
#include "screens/glyphset_base_screen.h"

#include <algorithm>
#include <cstdio>

#include "app/scene_controller.h"
#include "audio/sound_player.h"
#include "exercise/exercise_screen.h"
#include "input/touch_input.h"
#include "motion/target_animation.h"
#include "motion/transform_animation.h"
#include "platform/camera.h"
#include "platform/device.h"
#include "platform/node.h"
#include "platform/platform.h"
#include "platform/random.h"
#include "platform/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "render/letter.h"
#include "screens/parental_gate_screen.h"
#include "ui/text_helper.h"

namespace tl {

namespace {

// A whole set, reserved once so the fly-in allocates no list.
constexpr size_t kTypicalSetSize = 64;

// The fallback is static so that its sequence continues from call to call instead of starting
// over.
Random& PlatformRandom() {
  static Random fallback;
  return Platform::Installed() && Platform::Get().random ? *Platform::Get().random : fallback;
}

Vec2 ScreenPixels() {
  if (!Platform::Installed() || !Platform::Get().device) return {};
  return {float(Screen::width()), float(Screen::height())};
}

// Without a camera, pixels serve directly as world units.
Vec2 PixelToWorld(const Camera* view, Vec2 pixel) {
  return view ? view->ScreenToWorldPoint({pixel.x, pixel.y, 0}).xy() : pixel;
}

}  // namespace

// Clearing a vector keeps its capacity, so this reservation also serves later visits to the
// screen.
GlyphsetBaseScreen::GlyphsetBaseScreen() {
  m_letters.reserve(kTypicalSetSize);
  m_letterIndices.reserve(kTypicalSetSize);
}

GlyphsetBaseScreen::~GlyphsetBaseScreen() = default;

Node* GlyphsetBaseScreen::BoardNode() {
  if (!m_board) {
    Node* found = node()->Find("Board");
    m_board = found ? found : node()->CreateChild("Board");
  }
  return m_board.get();
}

// ---- Showing and hiding ----

void GlyphsetBaseScreen::SetActive(bool value) {
  SceneScreen::SetActive(value);
  if (!value) {
    // Must come first: it reads the two references cleared below, and it compares with m_letters.
    // After DestroyLetters a board glyph would look like an outside one and be destroyed twice.
    ReleaseChosenOutsideBoard();
    selectedAnim = nullptr;
    exerciseGlyph = nullptr;
    DestroyLetters();
    return;
  }
  // With the other creation kinds the board starts empty and FixedUpdate fills it.
  if (m_glyphsCreation == GlyphsCreationType::AllTogether) CreateLetters(m_animateToPosition);
  if (const SceneController* c = sceneController(); c && m_fontsScreen && m_fontsButton)
    TextHelper::SetTextValue(m_fontsButton.get(), c->GetSelectedFontName());
  UpdateProgressionCounter();
  interactable = true;
  glyphsStateUpdateTime = 0;
  exerciseGlyph = nullptr;
  exerciseDelay = 0;
  // Recorded here so that the first Update does not take the current size for a turn of the
  // screen.
  m_lastScreenSize = ScreenPixels();
}

void GlyphsetBaseScreen::ReleaseChosenOutsideBoard() {
  Letter* chosen = exerciseGlyph.get();
  // Once the flight has begun exerciseGlyph is null, and the glyph can be reached only through its
  // spring.
  if (!chosen && selectedAnim) chosen = selectedAnim->node()->GetBehaviour<Letter>();
  if (chosen && std::find(m_letters.begin(), m_letters.end(), chosen) == m_letters.end())
    DestroyGlyph(chosen);
}

// ---- Glyph objects ----

Vec2 GlyphsetBaseScreen::StartPosition() const {
  // Pixel (0, 0) gives a corner of the view. With the camera centred on the origin and a corner x
  // of -8, a sign of -1 gives x between 8 and 16, beyond the opposite edge; the other sign gives
  // -8 to -16. The same holds for y, so glyphs start outside the view.
  const Vec2 corner = PixelToWorld(Camera::main(), {0, 0});
  Random& random = PlatformRandom();
  const float sx = random.Range(0, 2) == 0 ? -1.0f : 1.0f;
  const float sy = random.Range(0, 2) == 0 ? -1.0f : 1.0f;
  return {random.Range(sx * corner.x, 2 * sx * corner.x),
          random.Range(sy * corner.y, 2 * sy * corner.y)};
}

void GlyphsetBaseScreen::CreateLetters(bool animate) {
  const SceneController* c = sceneController();
  if (!c) return;
  // Clears the earlier board first, so a repeated call does not leave its glyphs behind.
  DestroyLetters();
  const std::vector<std::string>& set = c->glyphSet();
  for (size_t k = 0; k < set.size(); ++k) {
    m_letterIndices.push_back(int(k));
    // A null glyph is stored too, which keeps cell k and list index k the same.
    m_letters.push_back(CreateGlyph(set[k], StartPosition(), true));
  }
  ArrangeLetters(animate);
}

void GlyphsetBaseScreen::UpdateCreateLetters() {
  const SceneController* c = sceneController();
  if (!c) return;
  const std::vector<std::string>& set = c->glyphSet();
  // An empty list means a new round, so every cell is marked as unfilled.
  if (m_letters.empty()) m_letterIndices.assign(set.size(), -1);
  // The set changed size while the board was filling; the old cell indices no longer fit it, so
  // nothing is added.
  if (m_letterIndices.size() != set.size()) return;
  const int empty = int(std::count(m_letterIndices.begin(), m_letterIndices.end(), -1));
  if (empty == 0) return;
  int n =
      m_glyphsCreation == GlyphsCreationType::RandomOrder ? PlatformRandom().Range(0, empty) : 0;
  // Passes over n empty cells and fills the next one. With cells 0 and 2 filled out of 4 and n =
  // 1, cell 1 uses up n and cell 3 gets the glyph. Filled cells do not lower n, because the first
  // test already skips them.
  for (size_t cell = 0; cell < set.size(); ++cell) {
    if (m_letterIndices[cell] != -1 || n-- > 0) continue;
    m_letterIndices[cell] = int(m_letters.size());
    // A glyph that cannot be made still takes its place, so the cells keep their indices.
    m_letters.push_back(CreateGlyph(set[cell], StartPosition(), true));
    return;
  }
}

void GlyphsetBaseScreen::DestroyLetters() {
  for (const Ref<Letter>& g : m_letters) DestroyGlyph(g.get());
  m_letters.clear();
  m_letterIndices.clear();
}

Letter* GlyphsetBaseScreen::CreateGlyph(const std::string& glyphId, Vec2 pos, bool setMaterials) {
  SceneController* c = sceneController();
  Letter* g = c ? c->CreateGlyph(glyphId, pos, setMaterials) : nullptr;
  if (!g) return nullptr;
  g->node()->SetParent(BoardNode());
  g->node()->setName(glyphId);
  SetSubObjectsVisibility(g);
  return g;
}

void GlyphsetBaseScreen::DestroyGlyph(Letter* glyph) {
  if (!glyph) return;
  HideSubObjects(glyph);
  SceneController::DestroyGlyph(glyph);
  // Back among the roots: a pooled glyph taken by another screen must not hang under this one.
  glyph->node()->SetParent(nullptr);
}

// Puts a fresh glyph of the same id into the same slot, so m_letterIndices stays valid. If none
// can be made the slot becomes null, and the loops over the board skip it.
Letter* GlyphsetBaseScreen::ReplaceGlyph(size_t index) {
  Letter* old = m_letters[index].get();
  if (!old) return nullptr;
  const std::string id = old->m_id;
  const Vec2 at = old->node()->localPosition().xy();
  const Vec3 scale = old->node()->localScale();
  DestroyGlyph(old);
  Letter* g = CreateGlyph(id, at, true);
  if (g) g->node()->setLocalScale(scale);
  m_letters[index] = g;
  return g;
}

// The result may be another glyph than the one passed in, or null after a failed replacement, so a
// caller must go on with the returned pointer. A glyph that is not on the board comes back
// unchanged.
Letter* GlyphsetBaseScreen::UpdateGlyphState(Letter* glyph) {
  const SceneController* c = sceneController();
  if (!glyph || !c) return glyph;
  auto it = std::find(m_letters.begin(), m_letters.end(), glyph);
  if (it == m_letters.end()) return glyph;
  if (c->GetSmallGlyphTemplate(glyph->m_id) != glyph->m_template.get())
    return ReplaceGlyph(size_t(it - m_letters.begin()));
  // One template may serve several levels: the level's look is its material.
  const int level = c->GetLetterProgressionLevel(glyph->m_id);
  // A negative level has no entry in the table and leaves the material alone.
  if (level >= 0) {
    const auto& material = c->letterProgressionLevels[size_t(level)].m_SmallGlyphMaterial;
    if (material && glyph->GetAnimationMaterial(LayerInfo::DrawType::Static) != material)
      glyph->SetAnimationMaterial(LayerInfo::DrawType::Static, material);
  }
  SetSubObjectsVisibility(glyph);
  return glyph;
}

// Does nothing here; it is called when a glyph is made and at each refresh that keeps it.
void GlyphsetBaseScreen::SetSubObjectsVisibility(Letter*) {}
// Does nothing here; it is called before a glyph is destroyed, flies off or passes to the
// exercise.
void GlyphsetBaseScreen::HideSubObjects(Letter*) {}

// ---- Layout ----

RectF GlyphsetBaseScreen::FitArea() const {
  const Camera* view = Camera::main();
  const Vec2 pixels =
      view ? Vec2(float(view->pixelWidth()), float(view->pixelHeight())) : ScreenPixels();
  // The landscape area is used on a wide screen, or on any screen when there is no portrait area.
  // With neither area set, the whole screen is used.
  const RectTransform* area =
      m_landscapeFitArea.get() && (pixels.x > pixels.y || !m_portraitFitArea.get())
          ? m_landscapeFitArea.get()
          : m_portraitFitArea.get();
  RectF px(0, 0, pixels.x, pixels.y);
  if (area) {
    // The area's rectangle depends on the canvas layout, which must be brought up to date before
    // it is read.
    for (Canvas* canvas : Canvas::all()) canvas->LayoutIfStale();
    px = area->screenRect();
  }
  // Both corners are converted, and the size is their difference, so the camera's zoom and
  // position are taken into account.
  const Vec2 low = PixelToWorld(view, {px.x, px.y});
  const Vec2 high = PixelToWorld(view, {px.x + px.width, px.y + px.height});
  return RectF(low.x, low.y, high.x - low.x, high.y - low.y);
}

void GlyphsetBaseScreen::ArrangeLetters(bool animate) {
  const SceneController* c = sceneController();
  if (!c || m_letters.empty()) return;
  const int count = int(c->glyphSet().size());
  // Cells and set must match one to one; after a change of the set the glyphs stay where they are
  // until the board is made anew.
  if (int(m_letterIndices.size()) != count) return;
  const Camera* view = Camera::main();
  const float aspect =
      view ? float(view->pixelWidth()) / float(std::max(1, view->pixelHeight())) : 1.0f;
  m_grid = GlyphGrid::Fit(count, FitArea(), aspect,
                          {m_glyphSize, m_interleavedColumns, m_favorFullMatrices});
  if (m_grid.empty()) return;
  const float s = m_grid.scale();
  for (int k = 0; k < count && k < int(m_letters.size()); ++k) {
    // While the board is filling, a cell may still hold -1, and in random order the list index
    // differs from the cell.
    const int index = m_letterIndices[size_t(k)];
    Letter* g =
        index >= 0 && index < int(m_letters.size()) ? m_letters[size_t(index)].get() : nullptr;
    if (!g) continue;
    const Letter* t = g->m_template.get();
    // Scaling starts from the template, not from the glyph's present scale: this runs every idle
    // frame, and the factor would otherwise multiply up.
    const Vec3 base = t ? t->node()->localScale() : Vec3::one();
    MoveObject(g->node(), Vec3(m_grid.CellCentre(k), 0), {s * base.x, s * base.y, 1}, animate);
  }
}

// With animate set and a spring present, only the spring's goal changes and the glyph glides
// there; otherwise it jumps. The jump keeps the node's own z and ignores the one passed in.
void GlyphsetBaseScreen::MoveObject(Node* node, Vec3 position, bool animate) {
  if (!node) return;
  TransformAnimation* spring = animate ? node->GetBehaviour<TransformAnimation>() : nullptr;
  if (spring)
    spring->setPosition(position.xy());
  else
    node->setLocalPosition({position.x, position.y, node->localPosition().z});
}

void GlyphsetBaseScreen::MoveObject(Node* node, Vec3 position, Vec3 scale, bool animate) {
  if (!node) return;
  MoveObject(node, position, animate);
  // The scale takes effect at once, even when the position is animated.
  node->setLocalScale(scale);
}

// ---- Per frame ----

void GlyphsetBaseScreen::FixedUpdate() {
  if (m_glyphsCreation != GlyphsCreationType::AllTogether) UpdateCreateLetters();
}

void GlyphsetBaseScreen::Update() {
  if (TransformAnimation* flying = selectedAnim.get()) {
    if (!flying->isMoving()) {
      Letter* g = flying->node()->GetBehaviour<Letter>();
      // Cleared before the hand-over: if the screen is hidden during it, ReleaseChosenOutsideBoard
      // would find the glyph through this spring, no longer on the board, and destroy what the
      // exercise now owns.
      selectedAnim = nullptr;
      GoToNextScreen(g ? g->m_id : std::string(), g);
    }
    // The board is not arranged during the flight, or the glyphs sliding away would be pulled back
    // to their cells.
    return;
  }
  const Vec2 screen = ScreenPixels();
  const bool turned = screen != m_lastScreenSize;
  m_lastScreenSize = screen;
  // After a turn of the screen the glyphs glide to their new cells even if they normally jump.
  ArrangeLetters(turned || m_animateToPosition);
  if (exerciseGlyph) {
    exerciseDelay -= Time::deltaTime();
    if (exerciseDelay <= 0) StartFlight();
    // The looks are not refreshed during the delay, so the chosen glyph cannot be replaced by a
    // new object before it flies.
    return;
  }
  MoveLight();
  RefreshLooks();
  HandleTouch();
}

void GlyphsetBaseScreen::StartFlight() {
  Letter* g = exerciseGlyph.get();
  exerciseGlyph = nullptr;
  exerciseDelay = 0;
  if (!g) return;
  HideSubObjects(g);
  TransformAnimation* spring = g->node()->GetBehaviour<TransformAnimation>();
  // From here Update waits for this spring. Without one there is no flight, and the glyph is
  // handed over at once.
  selectedAnim = spring;
  if (!spring) {
    GoToNextScreen(g->m_id, g);
    return;
  }
  SceneController* c = sceneController();
  const Letter* exerciseTemplate = c ? c->GetGlyphTemplate(g->m_id) : nullptr;
  // Set before the fit is computed, so the glyph already has the exercise's segment length when it
  // is measured.
  if (exerciseTemplate) g->m_segmentLength = exerciseTemplate->m_segmentLength;
  Vec2 position, scale(1, 1);
  if (ExerciseScreen* exercise = m_nextScreen.get())
    exercise->m_fit.GlyphAutofit(g, exerciseTemplate, exercise->FitAreas(),
                                 GlyphFitScreen::Current(), position, scale);
  spring->Reset();
  spring->setPosition(position);
  spring->setScale(scale);
  if (SoundPlayer* sound = c ? c->soundPlayer() : nullptr; sound && selectionSound)
    sound->PlaySound(selectionSound, false, true);
  SlideOthersAway(g);
}

void GlyphsetBaseScreen::SlideOthersAway(const Letter* chosen) {
  // Twice the corner's x is one view width for a camera centred on the origin: a corner at -8
  // shifts by -16, so a glyph at 8 ends at the left edge.
  const float shift = 2 * PixelToWorld(Camera::main(), {0, 0}).x;
  for (const Ref<Letter>& r : m_letters) {
    Letter* g = r.get();
    if (!g || g == chosen) continue;
    MoveObject(g->node(), g->node()->position() + Vec3(shift, 0, 0), true);
  }
}

void GlyphsetBaseScreen::MoveLight() {
  TargetAnimation* light = pointLight.get();
  // A new goal is chosen only after the light has come to rest, so it visits one glyph after
  // another.
  if (m_letters.empty() || !light || light->isMoving()) return;
  const Letter* g = m_letters[size_t(PlatformRandom().Range(0, int(m_letters.size())))].get();
  if (!g) return;
  const TransformAnimation* spring = g->node()->GetBehaviour<TransformAnimation>();
  const Vec2 at = spring ? spring->position() : g->node()->localPosition().xy();
  // The light's own z is kept, which holds its distance from the board.
  light->m_target = Vec3(at, light->m_target.z);
}

void GlyphsetBaseScreen::RefreshLooks() {
  glyphsStateUpdateTime -= Time::deltaTime();
  if (glyphsStateUpdateTime > 0) return;
  glyphsStateUpdateTime = stateUpdateTime;
  // A refresh may put a new glyph into a slot but does not change the list's length, so looping by
  // index stays valid.
  for (size_t i = 0; i < m_letters.size(); ++i)
    if (Letter* g = m_letters[i].get()) UpdateGlyphState(g);
}

void GlyphsetBaseScreen::HandleTouch() {
  const TouchInfo touch = TouchInput::GetTouchInfo();
  if (!interactable || !touch.JustReleased(TouchType::OutsideUI)) return;
  if (Letter* g = FindTouchedGlyph(m_letters, touch.position(), 0.5f)) OnGlyphClick(g);
}

// Of the glyphs whose enlarged box holds the point, the one with the nearest centre wins, and the
// earlier one on a tie. The point must be in the same space as the glyphs' local positions.
Letter* GlyphsetBaseScreen::FindTouchedGlyph(const std::vector<Ref<Letter>>& glyphs, Vec2 p,
                                             float weight) {
  Letter* best = nullptr;
  float bestDistance = 0;
  for (const Ref<Letter>& r : glyphs) {
    Letter* g = r.get();
    if (!g) continue;
    const Node* n = g->node();
    const Vec3 s = n->localScale();
    const Vec2 centre =
        n->localPosition().xy() + Vec2(g->m_bounds.center.x * s.x, g->m_bounds.center.y * s.y);
    const float d = (centre - p).sqrMagnitude();
    if (best && d >= bestDistance) continue;
    // The margin is scaled with the glyph: extents of 1, a weight of 0.5 and a scale of 2 give a
    // half size of 3.
    const Vec2 half((g->m_bounds.extents.x + weight) * s.x, (g->m_bounds.extents.y + weight) * s.y);
    const Vec2 low = centre - half, high = centre + half;
    if (p.x >= low.x && p.x < high.x && p.y >= low.y && p.y < high.y) {
      best = g;
      bestDistance = d;
    }
  }
  return best;
}

// ---- Choosing a glyph ----

void GlyphsetBaseScreen::OnGlyphClick(Letter* glyph) {
  GoToNextScreen(glyph, 0);
  // Blocks further taps, the settings and font buttons and going back until the screen is shown
  // again.
  interactable = false;
}

void GlyphsetBaseScreen::GoToNextScreen(Letter* glyph, float delay) {
  if (TargetAnimation* light = pointLight.get()) light->m_target = light->m_origin;
  // Only records the choice; Update counts the delay down and starts the flight, on a later frame
  // even when the delay is 0.
  exerciseGlyph = glyph;
  exerciseDelay = delay;
}

void GlyphsetBaseScreen::GoToNextScreen(const std::string& letterId, Letter* templateGlyph) {
  if (templateGlyph) {
    auto it = std::find(m_letters.begin(), m_letters.end(), templateGlyph);
    // Taken off the list first, or DestroyLetters would destroy it when this screen is hidden.
    if (it != m_letters.end()) m_letters.erase(it);
    HideSubObjects(templateGlyph);
    // The exercise owns it now: it must outlive this board being hidden.
    templateGlyph->node()->SetParent(nullptr);
  }
  ExerciseScreen* exercise = m_nextScreen.get();
  SceneController* c = sceneController();
  if (!exercise || !c) {
    // The glyph has already left the board, so with no exercise to take it, it must be given up
    // here.
    if (templateGlyph) SceneController::DestroyGlyph(templateGlyph);
    return;
  }
  // The exercise gets its glyph and its way back before the switch, so they are in place when it
  // is shown.
  exercise->m_prevScreen = this;
  exercise->m_letterId = letterId;
  exercise->m_templateLetter = templateGlyph;
  c->GoToScreen(exercise);
}

// ---- Counter and buttons ----

int GlyphsetBaseScreen::GetPointsCount() const {
  const SceneController* c = sceneController();
  return c ? c->GetPointsCount() : 0;
}

void GlyphsetBaseScreen::SetProgressionCounter(int counter, const char* preffix) {
  if (!m_progressionCounter) return;
  // A positive size wraps the number in a fixed-width tag: 12 with size 20 gives
  // "<mspace=20>12</mspace>". Text longer than the buffer is cut off, not written past its end.
  if (m_letterFixedSize > 0)
    std::snprintf(m_counterText, sizeof m_counterText, "<mspace=%g>%s%d</mspace>",
                  double(m_letterFixedSize), preffix, counter);
  else
    std::snprintf(m_counterText, sizeof m_counterText, "%s%d", preffix, counter);
  TextHelper::SetTextValue(m_progressionCounter.get(), m_counterText);
}

void GlyphsetBaseScreen::UpdateProgressionCounter() {
  SetProgressionCounter(GetPointsCount(), "");
}

void GlyphsetBaseScreen::On_settings_Selected() {
  SceneController* c = sceneController();
  SceneScreen* settings = m_settingsScreen.get();
  if (!interactable || !c) return;
  // Set before the lock is checked, so the way back leads here whether the settings open directly
  // or through the gate.
  if (settings) settings->m_prevScreen = this;
  if (c->childLocked()) {
    if (ParentalGateScreen* gate = m_parentalGateScreen.get())
      gate->Open(this, settings, "TEXT_ID_P4_TITLE_SETTINGS");
    return;
  }
  c->GoToScreen(settings);
}

void GlyphsetBaseScreen::On_Font_Pressed() {
  SceneController* c = sceneController();
  SceneScreen* fonts = m_fontsScreen.get();
  if (!interactable || !c || !fonts) return;
  fonts->m_prevScreen = this;
  if (c->childLocked()) {
    if (SceneScreen* settings = m_settingsScreen.get()) settings->m_prevScreen = this;
    if (ParentalGateScreen* gate = m_parentalGateScreen.get())
      gate->Open(this, fonts, "TEXT_ID_P14_FONT_SELECTION");
    return;
  }
  c->GoToScreen(fonts);
}

void GlyphsetBaseScreen::On_more_games_Selected() {
  SceneScreen* more = m_moreGamesScreen.get();
  if (more) more->m_prevScreen = this;
  // Goes through the gate whether or not the child lock is on.
  if (ParentalGateScreen* gate = m_parentalGateScreen.get())
    gate->Open(this, more, "TEXT_ID_MORE_GAMES");
}

void GlyphsetBaseScreen::GoBack() {
  // Ignored once a glyph has been chosen, so the screen cannot be left in the middle of the delay
  // or the flight.
  if (interactable) SceneScreen::GoBack();
}

}  // namespace tl
