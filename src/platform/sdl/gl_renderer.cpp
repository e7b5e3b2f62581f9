#include "platform/sdl/gl_renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/log.h"
#include "platform/texel_scale.h"
#include "platform/texture_levels.h"

namespace tl {

namespace {

// Resources made under a renderer that has since gone are not deleted: their context is gone
// with it.
int g_liveGeneration = 0;
int g_nextGeneration = 1;

struct GlMesh : GpuResource {
  GLuint vao = 0, buffers[4] = {};  // positions, texture coordinates, colours, indices
  GLsizei indexCount = 0;
  int generation = g_liveGeneration;
  ~GlMesh() override {
    if (generation != g_liveGeneration || generation == 0) return;
    glDeleteBuffers(4, buffers);
    glDeleteVertexArrays(1, &vao);
  }
};

struct GlTexture : GpuResource {
  GLuint texture = 0;
  // Render targets only: the framebuffer and its colour buffer, which is what is read back;
  // with multisampling, views draw into the multisampled pair and are resolved into it.
  GLuint framebuffer = 0, colorBuffer = 0;
  GLuint msFramebuffer = 0, msColorBuffer = 0;
  int targetWidth = 0, targetHeight = 0;
  // Levels uploaded: 1 while the texture has been drawn no smaller than its size (it is
  // measured on each draw until it is), else every level down to one texel.
  int levels = 0;
  int generation = g_liveGeneration;
  ~GlTexture() override {
    if (generation != g_liveGeneration || generation == 0) return;
    if (texture) glDeleteTextures(1, &texture);
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
    if (colorBuffer) glDeleteRenderbuffers(1, &colorBuffer);
    if (msFramebuffer) glDeleteFramebuffers(1, &msFramebuffer);
    if (msColorBuffer) glDeleteRenderbuffers(1, &msColorBuffer);
  }
};

GlTexture& TextureSlot(const Texture& t) {
  if (!t.gpu) t.gpu = std::make_unique<GlTexture>();
  return static_cast<GlTexture&>(*t.gpu);
}

const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_mvp;
// 0: no edge smoothing; 1: a ribbon of vertex pairs, right edge even, left odd; 2: a fan, its
// centre first.
uniform highp int u_edge;
out vec2 v_uv;
out vec4 v_color;
// Across a ribbon -1 (right edge) to 1 (left edge); in a fan 0 at the centre to 1 on the rim.
out highp float v_cross;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  if (u_edge == 1)
    v_cross = float(gl_VertexID % 2) * 2.0 - 1.0;
  else
    v_cross = gl_VertexID == 0 ? 0.0 : 1.0;
  gl_Position = u_mvp * vec4(a_position, 1.0);
}
)";

// Every fragment shader writes premultiplied colour; textures are premultiplied on upload.
// Each body defines shade(); the pixel's share of a smoothed edge scales it.
const char* kFragmentHeader = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
in highp float v_cross;
uniform sampler2D u_texture;
uniform vec4 u_color;
uniform highp int u_edge;
out vec4 o_color;
vec4 premultiply(vec4 c) { return vec4(c.rgb * c.a, c.a); }
vec4 shade();
// The outline fades out over the last pixel inside it: the distance to it in pixels is how far
// the cross coordinate has to go over how fast it changes from one pixel to the next.
float edgeCoverage() {
  if (u_edge == 0) return 1.0;
  highp float inside = 1.0 - abs(v_cross);
  highp float perPixel = length(vec2(dFdx(v_cross), dFdy(v_cross)));
  return clamp(inside / max(perPixel, 1e-6), 0.0, 1.0);
}
void main() { o_color = shade() * edgeCoverage(); }
)";

const char* kVertexColorTexture = R"(
vec4 shade() { return texture(u_texture, v_uv) * premultiply(v_color * u_color); }
)";

// The atlas holds coverage in alpha; the colour comes from the vertices (markup) and material.
const char* kText = R"(
vec4 shade() { return premultiply(v_color * u_color) * texture(u_texture, v_uv).a; }
)";

// A soft round light added to the quad's colour. Texture coordinates are stretched with the
// quad, so the height is scaled by the quad's aspect to keep the light round.
const char* kLitQuad = R"(
uniform float u_uvRatio;
uniform float u_lightU;
uniform float u_lightV;
uniform float u_lightR;
uniform float u_lightI;
vec4 shade() {
  vec4 base = texture(u_texture, v_uv) * premultiply(v_color * u_color);
  vec2 d = v_uv - vec2(u_lightU, u_lightV);
  d.y *= u_uvRatio;
  float r = max(u_lightR, 0.0001);
  float glow = u_lightI * (1.0 - smoothstep(0.0, r, length(d)));
  return vec4(min(base.rgb + glow * base.a, vec3(base.a)), base.a);
}
)";

struct ShaderSource {
  const char* name;
  const char* body;
};
// "sprite" and "ui" draw like the default: texture times vertex colour times tint.
const ShaderSource kSources[] = {{"vertex_color_texture", kVertexColorTexture},
                                 {"sprite", kVertexColorTexture},
                                 {"ui", kVertexColorTexture},
                                 {"text", kText},
                                 {"lit_quad", kLitQuad}};

GLuint Compile(GLenum kind, const char* header, const char* body, std::string* error) {
  GLuint s = glCreateShader(kind);
  const char* parts[2] = {header, body};
  glShaderSource(s, body ? 2 : 1, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    if (error) *error = std::string("shader does not compile: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

double Seconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

struct GlRenderer::Program {
  std::string name;            // the first shader name it was built for
  const char* body = nullptr;  // its fragment shader's body: names that share a body share it
  GLuint id = 0;
  GLint mvp = -1, color = -1, texture = -1, edge = -1;
  GLint uvRatio = -1, lightU = -1, lightV = -1, lightR = -1, lightI = -1;
  ~Program() {
    if (id) glDeleteProgram(id);
  }
};

GlRenderer::GlRenderer() {
  g_liveGeneration = g_nextGeneration++;
  m_staging.reserve(kStagingKept);
}

GlRenderer::~GlRenderer() {
#ifndef __EMSCRIPTEN__
  if (m_frameFence) glDeleteSync(static_cast<GLsync>(m_frameFence));
#endif
  m_backdrop.Clear();
  m_programs.clear();
  if (m_vertexShader) glDeleteShader(m_vertexShader);
  if (m_white) glDeleteTextures(1, &m_white);
  g_liveGeneration = 0;
}

bool GlRenderer::Init(std::string* error) {
  const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  m_rendererName = std::string(name ? name : "?") + ", " + (version ? version : "?");
  GLint maxSamples = 1, screenSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glGetIntegerv(GL_SAMPLE_BUFFERS, &screenSamples);
  m_screenMultisampled = screenSamples > 0;
  m_maxSamples = std::max(1, int(maxSamples));
  setTargetSamples(m_targetSamples);

  m_vertexShader = Compile(GL_VERTEX_SHADER, kVertexShader, nullptr, error);
  if (!m_vertexShader) return false;
  // The default program draws whatever names a shader that cannot be built; the others are
  // built when first drawn, and the rest once the first frame is shown.
  m_fallback = Build(kSources[0].name, kSources[0].body, error);
  if (!m_fallback) return false;

  // Materials without a texture sample this one white texel.
  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &m_white);
  glBindTexture(GL_TEXTURE_2D, m_white);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  if (GLenum e = glGetError(); e != GL_NO_ERROR) {
    if (error) *error = "GL error " + std::to_string(e) + " while setting up";
    return false;
  }
  return true;
}

void GlRenderer::setTargetSamples(int samples) {
  m_targetSamples = std::clamp(samples, 1, std::min(m_maxSamples, 16));
}

GlRenderer::Program* GlRenderer::ProgramFor(const std::string& shader) {
  const ShaderSource* source = nullptr;
  for (const ShaderSource& src : kSources)
    if (shader == src.name) source = &src;
  if (!source) return m_fallback;
  // Names that draw alike share one program, so a software driver builds its pipeline
  // variants once for all of them.
  for (auto& p : m_programs)
    if (p->body == source->body) return p->id ? p.get() : m_fallback;
  std::string error;
  if (Program* p = Build(source->name, source->body, &error)) return p;
  Log::Error("%s; drawing with the default shader", error.c_str());
  return m_fallback;
}

GlRenderer::Program* GlRenderer::Build(const char* name, const char* body, std::string* error) {
  auto p = std::make_unique<Program>();
  p->name = name;
  p->body = body;
  Program* built = p.get();
  // A program that fails stays in the list without an id, so it is not tried again.
  m_programs.push_back(std::move(p));
  GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragmentHeader, body, error);
  if (!fs) return nullptr;
  GLuint id = glCreateProgram();
  glAttachShader(id, m_vertexShader);
  glAttachShader(id, fs);
  glLinkProgram(id);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(id, sizeof log, nullptr, log);
    if (error) *error = std::string("shader \"") + name + "\" does not link: " + log;
    glDeleteProgram(id);
    return nullptr;
  }
  built->id = id;
  built->mvp = glGetUniformLocation(id, "u_mvp");
  built->color = glGetUniformLocation(id, "u_color");
  built->texture = glGetUniformLocation(id, "u_texture");
  built->edge = glGetUniformLocation(id, "u_edge");
  built->uvRatio = glGetUniformLocation(id, "u_uvRatio");
  built->lightU = glGetUniformLocation(id, "u_lightU");
  built->lightV = glGetUniformLocation(id, "u_lightV");
  built->lightR = glGetUniformLocation(id, "u_lightR");
  built->lightI = glGetUniformLocation(id, "u_lightI");
  return built;
}

void GlRenderer::BuildRemainingPrograms() {
  m_remainingBuilt = true;
  for (const ShaderSource& src : kSources) ProgramFor(src.name);
}

void GlRenderer::UploadMesh(const Mesh& mesh) {
  if (!mesh.gpu) mesh.gpu = std::make_unique<GlMesh>();
  auto& g = static_cast<GlMesh&>(*mesh.gpu);
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(4, g.buffers);
  }
  if (mesh.gpuVersion == mesh.version()) return;
  mesh.gpuVersion = mesh.version();
  ++m_frame.meshUploads;
  const size_t n = mesh.vertices.size();
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.buffers[0]);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(n * sizeof(Vec3)), mesh.vertices.data(),
               GL_DYNAMIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
  // Missing or short arrays fall back to constant attributes: uv (0, 0), colour white.
  if (mesh.uv.size() >= n && n > 0) {
    glBindBuffer(GL_ARRAY_BUFFER, g.buffers[1]);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(n * sizeof(Vec2)), mesh.uv.data(), GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vec2), nullptr);
  } else {
    glDisableVertexAttribArray(1);
  }
  if (mesh.colors.size() >= n && n > 0) {
    glBindBuffer(GL_ARRAY_BUFFER, g.buffers[2]);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(n * sizeof(Rgba)), mesh.colors.data(),
                 GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Rgba), nullptr);
  } else {
    glDisableVertexAttribArray(2);
  }
  // Indices past the vertex array would read outside the buffers: such a mesh draws nothing.
  bool valid = true;
  for (uint32_t i : mesh.indices)
    if (i >= n) {
      valid = false;
      break;
    }
  g.indexCount = valid ? GLsizei(mesh.indices.size()) : 0;
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.buffers[3]);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(uint32_t)),
               mesh.indices.data(), GL_DYNAMIC_DRAW);
  glBindVertexArray(0);
}

void GlRenderer::DropStale(const Texture& t) {
  if (t.gpu && static_cast<GlTexture&>(*t.gpu).generation != g_liveGeneration) {
    // Made under a renderer that has gone: its name means nothing in this context.
    t.gpu.reset();
    t.gpuVersion = ~0ull;
  }
}

bool GlRenderer::Uploadable(const Texture& t) {
  DropStale(t);
  const bool uploaded =
      t.gpu && static_cast<GlTexture&>(*t.gpu).texture && t.gpuVersion == t.version();
  return t.width() > 0 && t.height() > 0 &&
         (uploaded || t.pixels().size() >= size_t(t.width()) * size_t(t.height()) * 4);
}

bool GlRenderer::NeedsLevels(const Texture& t, const Mesh& mesh, const Mat4& mvp) const {
  return TexelScale::Largest(mesh, mvp, m_viewWidth, m_viewHeight, t.width(), t.height()) >
         TexelScale::kNoLevelsBelow;
}

namespace {

// Set before the levels are given, so that the driver allocates one level where there is one.
void SetLevelFilters(int levels) {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  levels > 1 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
}

void UploadLevel(int level, int w, int h, const uint8_t* px) {
  glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
}

}  // namespace

void GlRenderer::UploadLevels(const Texture& t, bool mipmaps) {
  const int w = t.width(), h = t.height();
  SetLevelFilters(mipmaps ? TextureLevels::CountFor(w, h) : 1);
  // The mipmaps are made here rather than by glGenerateMipmap: a software driver compiles a
  // blit shader for that on its first use, which would be most of the first frame.
  if (t.pixelsOnlyForUpload) {
    // Given up, the pixels become level 0 in their own bytes, as a batch makes them, rather
    // than being copied into the staging buffer.
    TextureLevelChain levels;
    levels.MakeInPlace(t.TakePixels(), w, h, mipmaps);
    levels.ForEach(UploadLevel);
  } else if (mipmaps) {
    TextureLevels::Make(t.pixels().data(), w, h, m_staging, UploadLevel);
  } else {
    m_staging.resize(size_t(w) * size_t(h) * 4);
    TextureLevels::FlipPremultiplied(t.pixels().data(), w, h, m_staging.data());
    UploadLevel(0, w, h, m_staging.data());
  }
}

void GlRenderer::Uploaded(const Texture& t, int levels) {
  TextureSlot(t).levels = levels;
  t.gpuVersion = t.version();
  ++m_frame.textureUploads;
  if (t.pixelsOnlyForUpload) t.ReleasePixels();
}

void GlRenderer::AddLevels(const Texture& t) {
  const int w = t.width(), h = t.height(), count = TextureLevels::CountFor(w, h);
  GlTexture& g = TextureSlot(t);
  g.levels = count;
  if (t.pixels().size() >= size_t(w) * size_t(h) * 4) {
    UploadLevels(t, true);
    return;
  }
  // The pixels went with the upload: level 0 comes back from the texture as it was given,
  // and the levels below are made from it as they would have been then.
  GLint readBefore = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readBefore);
  GLuint read = 0;
  glGenFramebuffers(1, &read);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, read);
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.texture, 0);
  const bool readable = glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (readable) {
    m_staging.resize(size_t(w) * size_t(h) * 4);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, m_staging.data());
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(readBefore));
  glDeleteFramebuffers(1, &read);
  SetLevelFilters(count);
  if (readable)
    TextureLevels::MakeBelow(m_staging.data(), w, h, UploadLevel);
  else
    glGenerateMipmap(GL_TEXTURE_2D);
}

void GlRenderer::UploadChain(const Texture& t, const TextureLevelChain& levels) {
  if (levels.levelCount() == 0) return;
  GlTexture& g = TextureSlot(t);
  if (!g.texture) glGenTextures(1, &g.texture);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, g.texture);
  SetLevelFilters(levels.levelCount());
  levels.ForEach(UploadLevel);
  Uploaded(t, levels.levelCount());
}

void GlRenderer::UploadWaitingPictures(const Mat4& viewProjection,
                                       std::span<const DrawCommand* const> draws) {
  for (const DrawCommand* c : draws) {
    if (!c || !c->mesh || !c->material) continue;
    const Texture* t = c->material->texture.get();
    if (!t || !t->decodePending()) continue;
    m_batch.Add(*t, NeedsLevels(*t, *c->mesh, viewProjection * c->matrix));
  }
  // A single picture is decoded where it is bound, as it would be here.
  if (m_batch.size() < 2) {
    m_batch.Clear();
    return;
  }
  m_batch.Run([this](PictureBatch::Prepared& p) {
    if (!p.fault.empty()) Log::Error("%s", p.fault.c_str());
    DropStale(*p.texture);
    UploadChain(*p.texture, p.levels);
    p.levels = TextureLevelChain();  // the driver has its copy
  });
}

void GlRenderer::BindTexture(const Texture* t, const Mesh& mesh, const Mat4& mvp) {
  glActiveTexture(GL_TEXTURE0);
  if (!t || !Uploadable(*t)) {
    glBindTexture(GL_TEXTURE_2D, m_white);
    return;
  }
  GlTexture& g = TextureSlot(*t);
  if (!g.texture) glGenTextures(1, &g.texture);
  glBindTexture(GL_TEXTURE_2D, g.texture);
  if (t->gpuVersion != t->version()) {
    const bool mipmaps = NeedsLevels(*t, mesh, mvp);
    UploadLevels(*t, mipmaps);
    Uploaded(*t, mipmaps ? TextureLevels::CountFor(t->width(), t->height()) : 1);
  } else if (g.levels == 1 && NeedsLevels(*t, mesh, mvp)) {
    AddLevels(*t);
  }
  GLint wrap = t->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

void GlRenderer::Draw(const DrawCommand& c, const Mat4& viewProjection) {
  if (!c.mesh || !c.material || c.mesh->indices.empty() || c.mesh->vertices.empty()) return;
  UploadMesh(*c.mesh);
  auto& g = static_cast<GlMesh&>(*c.mesh->gpu);
  if (g.indexCount == 0) return;
  const Material& m = *c.material;
  Program* p = ProgramFor(m.shader);
  glUseProgram(p->id);
  Mat4 mvp = viewProjection * c.matrix;
  glUniformMatrix4fv(p->mvp, 1, GL_FALSE, mvp.m);
  glUniform4f(p->color, m.color.r, m.color.g, m.color.b, m.color.a);
  glUniform1i(p->texture, 0);
  // Blending carries the faded edge; an opaque draw keeps its hard edge.
  const bool smooth = edgeSmoothing && m.transparent;
  glUniform1i(p->edge, smooth ? int(c.mesh->edges) : 0);
  if (p->uvRatio >= 0) {
    glUniform1f(p->uvRatio, m.GetFloat("_UVRatio"));
    glUniform1f(p->lightU, m.GetFloat("_LightU"));
    glUniform1f(p->lightV, m.GetFloat("_LightV"));
    glUniform1f(p->lightR, m.GetFloat("_LightR"));
    glUniform1f(p->lightI, m.GetFloat("_LightI"));
  }
  BindTexture(m.texture.get(), *c.mesh, mvp);
  if (m.transparent) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    glDisable(GL_BLEND);
  }
  glBindVertexArray(g.vao);
  glVertexAttrib2f(1, 0, 0);
  glVertexAttrib4f(2, 1, 1, 1, 1);
  glDrawElements(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
  ++m_frame.drawCalls;
}

void GlRenderer::RenderView(const tl::RenderView& view, std::span<const DrawCommand* const> draws) {
  int w = view.width, h = view.height;
  if (view.target) {
    Texture& t = *view.target;
    w = t.width();
    h = t.height();
    if (w <= 0 || h <= 0) return;
    GlTexture& g = TextureSlot(t);
    if (!g.framebuffer || g.targetWidth != w || g.targetHeight != h) {
      if (!g.framebuffer) {
        glGenFramebuffers(1, &g.framebuffer);
        glGenRenderbuffers(1, &g.colorBuffer);
      }
      glBindRenderbuffer(GL_RENDERBUFFER, g.colorBuffer);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
      glBindFramebuffer(GL_FRAMEBUFFER, g.framebuffer);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                g.colorBuffer);
      bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
      if (complete && m_targetSamples > 1) {
        if (!g.msFramebuffer) {
          glGenFramebuffers(1, &g.msFramebuffer);
          glGenRenderbuffers(1, &g.msColorBuffer);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, g.msColorBuffer);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, m_targetSamples, GL_RGBA8, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, g.msFramebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  g.msColorBuffer);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
          // Without multisampling the edges are hard but the picture is still right.
          Log::Warning("Render target %dx%d cannot be multisampled; drawing without", w, h);
          glDeleteFramebuffers(1, &g.msFramebuffer);
          glDeleteRenderbuffers(1, &g.msColorBuffer);
          g.msFramebuffer = g.msColorBuffer = 0;
        }
      }
      glBindRenderbuffer(GL_RENDERBUFFER, 0);
      if (!complete) {
        Log::Error("Render target %dx%d is not complete", w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
      }
      g.targetWidth = w;
      g.targetHeight = h;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, g.msFramebuffer ? g.msFramebuffer : g.framebuffer);
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (w <= 0) w = screenWidth;
    if (h <= 0) h = screenHeight;
    m_screenDrawn = true;
  }
  ++m_frame.views;
  glViewport(0, 0, w, h);
  m_viewWidth = w;
  m_viewHeight = h;
  UploadWaitingPictures(view.viewProjection, draws);
  const size_t drawn = DrawBackdrop(view, draws, w, h);
  for (const DrawCommand* c : draws.subspan(drawn))
    if (c) Draw(*c, view.viewProjection);
  if (view.target) {
    auto& g = static_cast<GlTexture&>(*view.target->gpu);
    if (g.msFramebuffer) {
      // Resolve the samples into the buffer that is read back.
      glBindFramebuffer(GL_READ_FRAMEBUFFER, g.msFramebuffer);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, g.framebuffer);
      glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

#ifdef __EMSCRIPTEN__
// In the browser (WebGL 2, Chromium) the copy blitted back onto the canvas comes out black, and
// the backdrop is drawn by the browser's GPU process rather than on this thread: no copy there.
constexpr bool kCanCopyBackdrop = false;
#else
constexpr bool kCanCopyBackdrop = true;
#endif

size_t GlRenderer::DrawBackdrop(const tl::RenderView& view,
                                std::span<const DrawCommand* const> draws, int w, int h) {
  const size_t n = !kCanCopyBackdrop || !copyBackdrop || m_screenMultisampled || m_backdropDone
                       ? 0
                       : GlBackdropCache::BackdropLength(view, draws);
  const auto backdrop = draws.first(n);
  auto outcome = GlBackdropCache::Outcome::Draw;
  if (n > 0) {
    m_backdropDone = true;
    outcome = m_backdrop.Begin(view, backdrop, w, h);
    if (outcome == GlBackdropCache::Outcome::Restored) return n;
  }
  if (view.clear) {
    const Rgba& c = view.clearColor;
    glClearColor(c.r * c.a, c.g * c.a, c.b * c.a, c.a);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  for (const DrawCommand* c : backdrop)
    if (c) Draw(*c, view.viewProjection);
  if (outcome == GlBackdropCache::Outcome::DrawAndStore) m_backdrop.Store();
  return n;
}

namespace {
// Rows from the top, straight alpha: what a texture in memory holds.
void ReadInto(std::vector<uint8_t>& pixels, std::vector<uint8_t>& staging, int w, int h) {
  const size_t row = size_t(w) * 4;
  staging.resize(row * size_t(h));
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, staging.data());
  pixels.resize(row * size_t(h));
  for (int y = 0; y < h; ++y) {
    const uint8_t* s = staging.data() + size_t(h - 1 - y) * row;
    uint8_t* d = pixels.data() + size_t(y) * row;
    for (size_t x = 0; x < row; x += 4) {
      unsigned a = s[x + 3];
      if (a == 255 || a == 0) {
        std::memcpy(d + x, s + x, 4);
      } else {
        for (int k = 0; k < 3; ++k)
          d[x + k] = uint8_t(std::min(255u, (s[x + k] * 255u + a / 2) / a));
        d[x + 3] = uint8_t(a);
      }
    }
  }
}
}  // namespace

bool GlRenderer::ReadPixels(Texture& target) {
  if (!target.gpu) return false;
  auto& g = static_cast<GlTexture&>(*target.gpu);
  if (!g.framebuffer || g.targetWidth != target.width() || g.targetHeight != target.height())
    return false;
  glBindFramebuffer(GL_FRAMEBUFFER, g.framebuffer);
  ReadInto(target.pixels(), m_staging, target.width(), target.height());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // The read-back pixels are what a later draw with this texture samples.
  target.MarkChanged();
  return true;
}

bool GlRenderer::ReadScreen(Texture& out, int width, int height) {
  if (width <= 0 || height <= 0) return false;
  if (out.width() != width || out.height() != height) out.Resize(width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  ReadInto(out.pixels(), m_staging, width, height);
  // The screen is opaque whatever a camera cleared its alpha to.
  auto& px = out.pixels();
  for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
  out.MarkChanged();
  return true;
}

void GlRenderer::DrawScreenPixels(const Mesh& mesh, const Material& material, int width,
                                  int height) {
  if (width <= 0 || height <= 0) return;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  m_viewWidth = width;
  m_viewHeight = height;
  Mat4 pixels = Mat4::Ortho(0, float(width), float(height), 0, -1, 1);
  DrawCommand c;
  c.mesh = &mesh;
  c.material = &material;
  Draw(c, pixels);
}

void GlRenderer::Present() {
  if (!m_screenDrawn) {
    // No camera drew the screen this frame: show black rather than stale buffers.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screenWidth, screenHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  if (afterScene) afterScene();
  if (measureGpu) {
    double t0 = Seconds();
    glFinish();
    lastGpuWaitSeconds = Seconds() - t0;
  }
  if (captureNextFrame) {
    ReadScreen(*captureNextFrame, screenWidth, screenHeight);
    captureNextFrame = nullptr;
  }
  if (swap) {
    double t0 = Seconds();
    swap();
    lastSwapSeconds = Seconds() - t0;
  }
  if (!measureGpu) WaitForFrameBefore();
  // The first frame is on the screen: what later screens draw with can wait no longer.
  if (!m_remainingBuilt) BuildRemainingPrograms();
  // The staging buffer lives as long as the uploads and read-backs of a frame; a large one
  // (a full-screen picture's) is not kept for the frames after.
  if (m_staging.capacity() > kStagingKept) {
    std::vector<uint8_t>().swap(m_staging);
    m_staging.reserve(kStagingKept);
  }
  m_lastFrame = m_frame;
  m_frame = FrameStats();
  m_screenDrawn = false;
  m_backdropDone = false;
}

void GlRenderer::WaitForFrameBefore() {
#ifndef __EMSCRIPTEN__
  // Nothing else waits for the driver: a software one (on an offscreen surface above all) would
  // take frame after frame into its queue, each holding its own buffers, and memory would
  // climb. One frame may be in flight while the next is made, no more.
  if (m_frameFence) {
    GLsync before = static_cast<GLsync>(m_frameFence);
    glClientWaitSync(before, GL_SYNC_FLUSH_COMMANDS_BIT, kFrameWaitNs);
    glDeleteSync(before);
  }
  m_frameFence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
#endif
}

}  // namespace tl
