/*
 * Decides once a frame whether the leading opaque draws can be replaced by a blit of saved pixels.
 * Begin describes the backdrop in m_current, then compares it with the copy held and with the last
 * frame's description. Store files its copy under that same m_current, so it must follow the Begin
 * that asked for it, once the backdrop is drawn and before anything else is.
 */
#include "platform/sdl/gl_backdrop_cache.h"

#include <GLES3/gl3.h>

#include <cstring>
#include <functional>

#include "platform/log.h"

namespace tl {

GlBackdropCache::~GlBackdropCache() {
  Clear();
}

size_t GlBackdropCache::BackdropLength(const RenderView& view,
                                       std::span<const DrawCommand* const> draws) {
  if (view.target || !view.clear) return 0;
  size_t n = 0;
  // Opaque, null, opaque, transparent, opaque gives 3: counting stops at the transparent draw, and
  // the opaque one after it is not reached.
  for (const DrawCommand* c : draws) {
    // A null draw draws nothing and may stay in the backdrop; any other stops it unless it
    // overwrites what is under it with what its entry describes in full.
    if (c && (!c->mesh || !c->material || c->material->transparent ||
              !c->material->floats().empty()))
      break;
    ++n;
  }
  return n;
}

bool GlBackdropCache::Entry::operator==(const Entry& o) const {
  return mesh == o.mesh && meshVersion == o.meshVersion && material == o.material &&
         shader == o.shader && texture == o.texture && textureVersion == o.textureVersion &&
         repeat == o.repeat && color == o.color &&
         std::memcmp(matrix.m, o.matrix.m, sizeof matrix.m) == 0;
}

bool GlBackdropCache::Key::operator==(const Key& o) const {
  return width == o.width && height == o.height && clear == o.clear &&
         std::memcmp(viewProjection.m, o.viewProjection.m, sizeof viewProjection.m) == 0 &&
         entries == o.entries;
}

void GlBackdropCache::Describe(const RenderView& view,
                               std::span<const DrawCommand* const> backdrop, int w, int h) {
  Key& k = m_current;
  k.width = w;
  k.height = h;
  k.clear = view.clearColor;
  k.viewProjection = view.viewProjection;
  k.entries.clear();
  for (const DrawCommand* c : backdrop) {
    if (!c) continue;
    // Safe to dereference, as is the mesh: BackdropLength stops at a command lacking either, so
    // only null commands need skipping.
    const Material& m = *c->material;
    const Texture* t = m.texture.get();
    k.entries.push_back({c->mesh, c->mesh->version(), &m, std::hash<std::string>()(m.shader), t,
                         t ? t->version() : 0, t ? t->repeat : false, m.color, c->matrix});
  }
}

GlBackdropCache::Outcome GlBackdropCache::Begin(const RenderView& view,
                                                std::span<const DrawCommand* const> backdrop,
                                                int w, int h) {
  std::swap(m_previous, m_current);
  Describe(view, backdrop, w, h);
  // The held copy is tried first and outlives a change. Backdrops A, A, A, B, A give Draw,
  // DrawAndStore, Restored, Draw, Restored.
  if (m_holding && m_current == m_held) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return Outcome::Restored;
  }
  return m_current == m_previous ? Outcome::DrawAndStore : Outcome::Draw;
}

void GlBackdropCache::Store() {
  // Dropped before anything can fail, so m_held never vouches for pixels that were lost or half
  // replaced.
  m_holding = false;
  if (m_unavailable || !Allocate(m_current.width, m_current.height)) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_framebuffer);
  const int w = m_current.width, h = m_current.height;
  glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  m_held = m_current;
  // An error left unread by earlier calls also rejects the copy; the next unchanged frame then
  // stores again.
  m_holding = glGetError() == GL_NO_ERROR;
}

bool GlBackdropCache::Allocate(int w, int h) {
  if (m_colorBuffer && m_width == w && m_height == h) return true;
  if (!m_framebuffer) {
    glGenFramebuffers(1, &m_framebuffer);
    glGenRenderbuffers(1, &m_colorBuffer);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, m_colorBuffer);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  // Allocate leaves the screen bound on both of its paths from here, so Store binds its
  // framebuffers only afterwards.
  glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colorBuffer);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    Log::Warning("The backdrop copy %dx%d cannot be made; the backdrop is drawn every frame", w,
                 h);
    Clear();
    // Clear does not reset this, so one failure ends the copying for the life of the object, at
    // every size.
    m_unavailable = true;
    return false;
  }
  m_width = w;
  m_height = h;
  return true;
}

void GlBackdropCache::Clear() {
  m_holding = false;
  if (m_framebuffer) glDeleteFramebuffers(1, &m_framebuffer);
  if (m_colorBuffer) glDeleteRenderbuffers(1, &m_colorBuffer);
  // Zeroed names make a second Clear harmless, such as the destructor's after the renderer has
  // already called it.
  m_framebuffer = m_colorBuffer = 0;
  m_width = m_height = 0;
}

}  // namespace tl
