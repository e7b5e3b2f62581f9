#pragma once

#include <string_view>
#include <vector>

#include "app/difficulty_level.h"
#include "app/letter_progression_level.h"
#include "platform/audio_clip.h"

namespace tl {

class Letter;
class Random;
class SceneController;
class SoundPlayer;

// How an exercise glyph is set up from the child's settings, the glyph's difficulty level and
// its progression level, shared by every screen that runs an exercise.

// The difficulty level's layer modes, tolerance and checkpoints, in a fixed order; the Easy
// preset turns the tracing on, forgives stroke ends, starts at the ideal checkpoint and drops
// the replay, whatever the level says.
void ConfigDifficulty(Letter& glyph, const DifficultyLevel& level, bool easyPreset);

// The looks of the demonstration, tracing and replay layers, one entry of the level's lists
// drawn at random; an empty list keeps the template's look.
void ConfigAutoAnimation(Letter& glyph, const LetterProgressionLevel& level, Random& random);
void ConfigTraceAnimation(Letter& glyph, const LetterProgressionLevel& level, Random& random);
// Mesh and sprite looks are drawn from their own lists; Any draws from both, every entry
// equally likely.
void ConfigRecordAnimation(Letter& glyph, const LetterProgressionLevel& level,
                           DifficultyLevel::RecordAnimDrawType drawType, Random& random);

// A glyph object for the exercise of glyphId, taken from the pool under model: loaded from
// the selected font with the child's settings, configured from its levels, inactive and not
// yet placed. None without a model or a font.
Letter* CreateExerciseGlyph(SceneController& controller, std::string_view glyphId,
                            const Letter* model, SoundPlayer* soundPlayer, int repeatCount,
                            Random& random);

// The glyph's voice clips in the order they are spoken: one per active audio track of its
// set; when tracks are active but none has a clip, the first inactive track that has one.
void GetGlyphVoices(const SceneController& controller, std::string_view glyphId,
                    std::vector<AudioClipPtr>& voices);

}  // namespace tl
