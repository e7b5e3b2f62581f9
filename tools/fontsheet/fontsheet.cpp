// fontsheet: draws every glyph of a glyph font on its guide lines, each stroke numbered at its
// start and arrowed along its direction, so that stroke order and direction can be reviewed at
// a glance. The glyphs are read and built exactly as the app reads and builds them.
//
//   fontsheet FONT [--rule NAME] [--assets DIR] [--columns N] [--scale PX] [--svg FILE]
//             [--only "ID ID ..."] -o PNG
//
// FONT is a font name ("ZB_F": the resource "Fonts/ZB_F" and its table "Localization/ZB_F").
// The sheet is written as SVG and rasterized with rsvg-convert.

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/font_table.h"
#include "geometry/guide_lines.h"
#include "geometry/letter_strokes.h"
#include "geometry/svg.h"
#include "platform/log.h"
#include "platform/platform.h"
#include "platform/resource_store.h"

extern char** environ;

namespace {

using tl::Vec3;

constexpr const char* kGuidePrefix = "GUIDE_LAYER";
constexpr const char* kLowerGuides = "GUIDE_LAYER_abc";
// The stroke weight the app draws glyphs with, in glyph units.
constexpr float kWeight = 0.5f;
// The part of the glyph plane a cell shows: the width of the font's em and a unit of air above
// the top line and below the descender line.
constexpr float kLeft = -5.1f, kRight = 5.1f, kTop = 4.0f, kBottom = -7.0f;
constexpr float kLabel = 1.1f;  // room for the glyph id above each cell

// One colour per stroke position, so the order reads even without the numbers.
const char* const kStrokeColours[] = {"#d62828", "#1d6fd6", "#2a9d3a", "#e07a00",
                                      "#8e44ad", "#00897b", "#c2185b", "#6d4c41"};

struct Options {
  std::string font;
  std::string rule = "STANDARD_RULE";
  std::string assets;
  std::string png;
  std::string svg;
  std::vector<std::string> only;  // glyph ids to draw; all when empty
  int columns = 10;
  float scale = 22;
};

void Usage() {
  std::fprintf(stderr,
               "usage: fontsheet FONT [--rule NAME] [--assets DIR] [--columns N] [--scale PX]\n"
               "                 [--svg FILE] [--only \"ID ID ...\"] -o SHEET.png\n");
}

std::optional<Options> ParseArgs(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    const char* v = nullptr;
    if (a == "--rule" || a == "--assets" || a == "--columns" || a == "--scale" || a == "--svg" ||
        a == "--only" || a == "-o") {
      v = value();
      if (!v) return std::nullopt;
    }
    if (a == "--rule") {
      o.rule = v;
    } else if (a == "--assets") {
      o.assets = v;
    } else if (a == "--columns") {
      o.columns = std::atoi(v);
    } else if (a == "--scale") {
      o.scale = float(std::atof(v));
    } else if (a == "--svg") {
      o.svg = v;
    } else if (a == "--only") {
      std::string_view list = v;
      while (!list.empty()) {
        size_t at = list.find(' ');
        if (at != 0) o.only.emplace_back(list.substr(0, at));
        if (at == std::string_view::npos) break;
        list.remove_prefix(at + 1);
      }
    } else if (a == "-o") {
      o.png = v;
    } else if (!a.empty() && a[0] != '-' && o.font.empty()) {
      o.font = std::string(a);
    } else {
      return std::nullopt;
    }
  }
  if (o.font.empty() || o.png.empty() || o.columns < 1 || o.scale <= 0) return std::nullopt;
  return o;
}

std::string Escape(std::string_view s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Appends printf-formatted text.
void Add(std::string& out, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void Add(std::string& out, const char* fmt, ...) {
  char buf[512];
  va_list args;
  va_start(args, fmt);
  int n = std::vsnprintf(buf, sizeof buf, fmt, args);
  va_end(args);
  if (n > 0) out.append(buf, std::min<size_t>(size_t(n), sizeof buf - 1));
}

// A stroke as a polyline, for drawing and for placing arrows by arc length.
std::vector<Vec3> Polyline(const tl::StrokePath& stroke) {
  std::vector<Vec3> pts;
  for (const auto& curve : stroke.curves()) {
    int steps = curve->kind() == tl::CurveKind::Line ? 1 : 24;
    if (curve->kind() == tl::CurveKind::Point) steps = 0;
    for (int i = pts.empty() ? 0 : 1; i <= steps; ++i)
      pts.push_back(curve->GetPosition(float(i) / float(std::max(steps, 1))));
  }
  return pts;
}

// Glyph-plane coordinates to the pixels of the cell whose top left is (ox, oy).
struct CellMap {
  float ox, oy, s;
  float X(float x) const { return ox + (x - kLeft) * s; }
  float Y(float y) const { return oy + (kLabel + kTop - y) * s; }
};

bool IsLowerCaseLetter(std::string_view id) {
  return id.size() == 4 && id[1] == '_' && id[0] >= 'a' && id[0] <= 'z';
}

struct GuideSet {
  std::vector<std::pair<int, tl::Line>> lines;  // line type, line
};

GuideSet CollectGuides(const tl::SVG& font, std::string_view name) {
  GuideSet set;
  for (const tl::GlyphDef& def : font.m_glyphs) {
    std::optional<int> type = tl::GuideLineType(def.m_id, name);
    if (!type) continue;
    for (tl::Line& line : tl::BuildGuideLines(def, 0, kWeight, font.m_source))
      set.lines.emplace_back(*type, line);
  }
  return set;
}

void DrawGuides(std::string& svg, const CellMap& m, const GuideSet& guides) {
  // Base line strong, mid line dashed, the others light, as on a child's writing paper.
  for (const auto& [type, line] : guides.lines) {
    Vec3 a = line.GetPosition(0), b = line.GetPosition(1);
    float x0 = std::clamp(a.x, kLeft, kRight), x1 = std::clamp(b.x, kLeft, kRight);
    const char* style = type == 0 ? "stroke=\"#3949ab\" stroke-width=\"2\""
                        : type == 1
                            ? "stroke=\"#e57373\" stroke-width=\"1.5\" stroke-dasharray=\"6 5\""
                            : "stroke=\"#90a4ae\" stroke-width=\"1.5\"";
    Add(svg, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" %s/>\n", m.X(x0), m.Y(a.y),
        m.X(x1), m.Y(b.y), style);
  }
}

// Chevrons along the stroke, pointing the way the pen goes.
void DrawArrows(std::string& svg, const CellMap& m, const std::vector<Vec3>& pts,
                const char* colour) {
  std::vector<float> acc(pts.size(), 0);
  for (size_t i = 1; i < pts.size(); ++i) acc[i] = acc[i - 1] + (pts[i] - pts[i - 1]).magnitude();
  float length = acc.empty() ? 0 : acc.back();
  if (length < 0.05f) return;
  int count = std::max(1, int(length / 2.2f));
  for (int k = 0; k < count; ++k) {
    float at = length * (float(k) + 0.6f) / float(count);
    if (count == 1) at = length * 0.6f;
    size_t i = 1;
    while (i + 1 < pts.size() && acc[i] < at) ++i;
    Vec3 a = pts[i - 1], b = pts[i];
    float seg = acc[i] - acc[i - 1];
    float t = seg > 0 ? (at - acc[i - 1]) / seg : 0;
    Vec3 p = a + (b - a) * t;
    // Screen y grows downwards.
    float angle = std::atan2(-(b.y - a.y), b.x - a.x) * 180.0f / 3.14159265f;
    float h = 0.22f * m.s;
    Add(svg,
        "<path d=\"M %.1f %.1f L 0 0 L %.1f %.1f\" transform=\"translate(%.1f %.1f) rotate(%.1f)\" "
        "fill=\"none\" stroke=\"%s\" stroke-width=\"2.5\" stroke-linecap=\"round\" "
        "stroke-linejoin=\"round\"/>\n",
        -h, -h * 0.8f, -h, h * 0.8f, m.X(p.x), m.Y(p.y), angle, colour);
  }
}

void DrawPolyline(std::string& svg, const CellMap& m, const std::vector<Vec3>& pts,
                  const char* attrs) {
  svg += "<polyline points=\"";
  for (const Vec3& p : pts) Add(svg, "%.1f,%.1f ", m.X(p.x), m.Y(p.y));
  svg += "\" fill=\"none\" ";
  svg += attrs;
  svg += "/>\n";
}

int Rasterize(const std::string& svgPath, const std::string& pngPath) {
  std::vector<std::string> args = {"rsvg-convert", "--background-color=white", "-o", pngPath,
                                   svgPath};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawnp(&pid, "rsvg-convert", nullptr, nullptr, argv.data(), environ) != 0) {
    std::fprintf(stderr, "fontsheet: cannot run rsvg-convert (package librsvg2-bin)\n");
    return -1;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<Options> parsed = ParseArgs(argc, argv);
  if (!parsed) {
    Usage();
    return 2;
  }
  const Options& o = *parsed;

  tl::Platform platform;
  auto store = std::make_unique<tl::DirectoryResourceStore>(
      o.assets.empty() ? tl::DirectoryResourceStore::DefaultRoot(argv[0]) : o.assets);
  platform.resources = std::move(store);
  platform.Install();
  tl::LogCapture log(true);

  std::shared_ptr<tl::SVG> font = tl::LoadGlyphFont(o.font);
  if (!font) {
    std::fprintf(stderr, "fontsheet: no glyph font Fonts/%s\n", o.font.c_str());
    return 1;
  }

  GuideSet upper = CollectGuides(*font, kGuidePrefix);
  GuideSet lower = CollectGuides(*font, kLowerGuides);
  if (lower.lines.empty()) lower = upper;

  std::vector<const tl::GlyphDef*> glyphs;
  for (const tl::GlyphDef& def : font->m_glyphs)
    if (def.m_id.rfind(kGuidePrefix, 0) != 0 &&
        (o.only.empty() || std::find(o.only.begin(), o.only.end(), def.m_id) != o.only.end()))
      glyphs.push_back(&def);

  const float s = o.scale;
  const float cellW = (kRight - kLeft) * s, cellH = (kLabel + kTop - kBottom) * s;
  const float header = 1.6f * s;
  const int columns = std::min<int>(o.columns, std::max<size_t>(glyphs.size(), 1));
  const int rows = int((glyphs.size() + size_t(columns) - 1) / size_t(columns));
  const float width = float(columns) * cellW, height = header + float(rows) * cellH;

  std::string svg;
  Add(svg,
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" "
      "viewBox=\"0 0 %.0f %.0f\" font-family=\"sans-serif\">\n",
      width, height, width, height);
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  Add(svg, "<text x=\"%.1f\" y=\"%.1f\" font-size=\"%.1f\" fill=\"#333\">", 0.4f * s, 1.1f * s,
      0.8f * s);
  svg += Escape(o.font) + "  \xE2\x80\x94  " + Escape(o.rule);
  Add(svg, "  \xE2\x80\x94  %zu glyphs</text>\n", glyphs.size());

  bool ruleKnown = false;
  for (const tl::GlyphDef* def : glyphs) ruleKnown = ruleKnown || def->m_rules.count(o.rule);
  if (!ruleKnown)
    std::fprintf(stderr, "fontsheet: no glyph of %s has a rule named %s; path order shown\n",
                 o.font.c_str(), o.rule.c_str());

  int failures = 0;
  for (size_t g = 0; g < glyphs.size(); ++g) {
    const tl::GlyphDef& def = *glyphs[g];
    CellMap m{float(g % size_t(columns)) * cellW, header + float(g / size_t(columns)) * cellH, s};
    Add(svg,
        "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"none\" "
        "stroke=\"#e0e0e0\"/>\n",
        m.ox, m.oy, cellW, cellH);
    Add(svg, "<text x=\"%.1f\" y=\"%.1f\" font-size=\"%.1f\" fill=\"#555\">", m.ox + 0.3f * s,
        m.oy + 0.85f * s, 0.6f * s);
    svg += Escape(def.m_id) + "</text>\n";
    DrawGuides(svg, m, IsLowerCaseLetter(def.m_id) ? lower : upper);

    tl::LetterStrokes letter = tl::LoadLetterStrokes(def, 0, o.rule, font->m_source);
    if (!letter.ok || letter.strokes.empty()) {
      ++failures;
      Add(svg, "<text x=\"%.1f\" y=\"%.1f\" font-size=\"%.1f\" fill=\"#d00\">broken</text>\n",
          m.X(-2), m.Y(0), 0.9f * s);
      continue;
    }
    std::vector<std::vector<Vec3>> lines;
    for (const auto& stroke : letter.strokes) lines.push_back(Polyline(*stroke));
    // The ribbon as the child sees it, then each stroke's path, arrows and start.
    for (size_t i = 0; i < lines.size(); ++i) {
      char attrs[128];
      std::snprintf(attrs, sizeof attrs,
                    "stroke=\"#d5d5d5\" stroke-width=\"%.1f\" stroke-linecap=\"round\" "
                    "stroke-linejoin=\"round\"",
                    kWeight * s);
      if (letter.strokes[i]->IsPoint()) {
        Vec3 p = letter.strokes[i]->GetStartPos();
        Add(svg, "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"%.1f\" fill=\"%s\"/>\n", m.X(p.x), m.Y(p.y),
            kWeight * s * 0.5f, kStrokeColours[i % std::size(kStrokeColours)]);
      } else {
        DrawPolyline(svg, m, lines[i], attrs);
      }
    }
    for (size_t i = 0; i < lines.size(); ++i) {
      const char* colour = kStrokeColours[i % std::size(kStrokeColours)];
      char attrs[96];
      std::snprintf(attrs, sizeof attrs, "stroke=\"%s\" stroke-width=\"1.6\"", colour);
      if (!letter.strokes[i]->IsPoint()) {
        DrawPolyline(svg, m, lines[i], attrs);
        DrawArrows(svg, m, lines[i], colour);
      }
    }
    // Numbers last, so that no later stroke hides them.
    std::vector<Vec3> badges;
    for (size_t i = 0; i < lines.size(); ++i) {
      const char* colour = kStrokeColours[i % std::size(kStrokeColours)];
      Vec3 p = letter.strokes[i]->GetStartPos();
      float r = 0.3f * s;
      // The number stands just before the start, against the way the pen sets off, so that
      // strokes starting at one point (the apex of A) keep their numbers apart. A dot keeps
      // its own place visible; its number sits up and to the right of it.
      Vec3 back = letter.strokes[i]->IsPoint()
                      ? Vec3(-0.7071f, -0.7071f, 0)
                      : letter.strokes[i]->curves().front()->GetTangentSafe(0, 0.01f);
      Vec3 side(-back.y, back.x, 0);
      // Tried in turn until the number is clear of the numbers placed before it.
      const Vec3 offsets[] = {
          back * -0.5f, (back * -0.4f + side * 0.4f), (back * -0.4f - side * 0.4f),
          back * -0.9f, (back * -0.7f + side * 0.7f), (back * -0.7f - side * 0.7f)};
      Vec3 at = p + offsets[0];
      for (const Vec3& off : offsets) {
        at = p + off;
        bool clear = true;
        for (const Vec3& q : badges) clear = clear && (q - at).magnitude() > 0.62f;
        if (clear) break;
      }
      p = at;
      badges.push_back(p);
      Add(svg,
          "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"%.1f\" fill=\"%s\" stroke=\"white\" "
          "stroke-width=\"1\"/>\n<text x=\"%.1f\" y=\"%.1f\" font-size=\"%.1f\" "
          "font-weight=\"bold\" fill=\"white\" text-anchor=\"middle\">%zu</text>\n",
          m.X(p.x), m.Y(p.y), r, colour, m.X(p.x), m.Y(p.y) + r * 0.55f, r * 1.5f, i + 1);
    }
  }
  svg += "</svg>\n";

  std::string svgPath = o.svg.empty() ? o.png + ".svg" : o.svg;
  FILE* f = std::fopen(svgPath.c_str(), "wb");
  if (!f || std::fwrite(svg.data(), 1, svg.size(), f) != svg.size()) {
    std::fprintf(stderr, "fontsheet: cannot write %s\n", svgPath.c_str());
    if (f) std::fclose(f);
    return 1;
  }
  std::fclose(f);
  int rc = Rasterize(svgPath, o.png);
  if (o.svg.empty()) std::remove(svgPath.c_str());
  if (rc != 0) {
    std::fprintf(stderr, "fontsheet: rsvg-convert failed (%d)\n", rc);
    return 1;
  }
  int problems = failures + log.CountOf(tl::LogType::Error) + log.CountOf(tl::LogType::Warning);
  std::printf("%s: %zu glyphs, rule %s -> %s%s\n", o.font.c_str(), glyphs.size(), o.rule.c_str(),
              o.png.c_str(), problems ? " (with problems, see above)" : "");
  return problems ? 1 : 0;
}
