#pragma once

#include <string>

namespace tl {

class ExerciseScreen;

// What a scripted run of an exercise ended with, as one JSON object: the glyph, its strokes,
// whether the trace was completed, the tracing metrics the scoring reads, the stars and points
// the completed trace earned and the glyph's progression level; then the screen
// in front and every control shown ("ui": path, kind, text, state, screen rectangle).
std::string ExerciseReportJson(const ExerciseScreen* player);
// The report into a file; false with the reason in *error.
bool WriteExerciseReport(const ExerciseScreen* player, const std::string& path, std::string* error);

}  // namespace tl
