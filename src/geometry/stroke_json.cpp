/*
 * Builds the JSON text by appending to one string in three nested loops: strokes, their segments,
 * and the control points of each. A separator goes in front of every item but the first, so an
 * empty list comes out as []. The id goes through the JSON library for escaping, while kind names
 * are written as they are and so must stay plain text.
 */
#include "geometry/stroke_json.h"

#include <nlohmann/json.hpp>

#include "platform/shortest_number.h"

namespace tl {

namespace {
void AppendFloat(std::string& out, float v) {
  char buffer[32];
  out.append(buffer, WriteShortest(buffer, buffer + sizeof buffer, v));
}
}  // namespace

std::string StrokesToJson(std::string_view id,
                          const std::vector<std::unique_ptr<StrokePath>>& strokes) {
  // Ids come from fonts: escape them, and never fail on bytes that are not UTF-8.
  std::string out =
      "{\"id\": " + nlohmann::json(std::string(id))
                        .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  out += ", \"strokes\": [";
  for (size_t s = 0; s < strokes.size(); ++s) {
    out += s ? ", [" : "[";
    const auto& curves = strokes[s]->curves();
    for (size_t c = 0; c < curves.size(); ++c) {
      if (c) out += ", ";
      out += "{\"kind\": \"";
      out += CurveKindName(curves[c]->kind());
      out += "\", \"points\": [";
      // Four slots hold a cubic's points, the longest kind built here; n tells how many were
      // filled.
      Vec3 points[4];
      int n = curves[c]->GetControlPoints(points);
      for (int p = 0; p < n; ++p) {
        out += p ? ", [" : "[";
        AppendFloat(out, points[p].x);
        out += ", ";
        AppendFloat(out, points[p].y);
        out += ", ";
        AppendFloat(out, points[p].z);
        out += "]";
      }
      out += "]}";
    }
    out += "]";
  }
  out += "]}";
  return out;
}

}  // namespace tl
