#pragma once

#include <optional>
#include <string>

#include "exercise/input_script.h"
#include "platform/touch_feed.h"

namespace tl {

class ExerciseScreen;
class MiniGame;
class Scene;

// What a run does besides showing the app, alike with and without a window: the glyph the
// exercise opens on, a finger played from a script (fed to the runner a sample a frame) and
// the exercise's report written when the run ends.
class ScriptedRun : public TouchFeed {
 public:
  ScriptedRun(std::string glyph, std::string reportPath, std::string screen = {})
      : m_glyph(std::move(glyph)),
        m_reportPath(std::move(reportPath)),
        m_screen(std::move(screen)) {}

  // Reads the script at path (none when it is empty); false with the reason.
  bool LoadScript(const std::string& path, std::string* error);
  // After the scene has loaded and before its first frame: finds the exercise and opens the app
  // on it at the glyph asked for, or on the screen asked for by its name or short name, or on
  // the mini-game of that name hunting the glyph. False with the reason when there is no
  // exercise for the glyph, the glyph is in none of the sets, no screen or game has the name,
  // or a glyph is asked for on a screen other than the exercise or a game.
  bool Attach(Scene& scene, std::string* error);
  // Attach also turns on the exercise's scoring overlay.
  void ShowScoringOverlay() { m_scoringOverlay = true; }
  // The script's next sample, placed on the exercise's glyph as it is now.
  bool NextTouch(TouchSample& sample) override;
  // Writes the report when one was asked for; false with the reason.
  bool WriteReport(std::string* error) const;

  // Why the script stopped early (a tap on a node that could not take it); empty when it
  // did not.
  const std::string& scriptError() const { return m_scriptError; }
  bool hasScript() const { return m_script.has_value(); }
  bool scriptFinished() const { return !m_script || m_script->finished(); }
  // The clock step: the script's own when there is one, else `fixedDt` (0: real time).
  float ClockStep(float fixedDt) const { return m_script ? m_script->script().dt : fixedDt; }
  // Frames to run: those asked for (>= 0), else the script's length, else `otherwise`.
  int FrameCount(int asked, int otherwise) const;

 private:
  bool OpenOnGlyph(std::string* error);
  bool OpenOnScreen(Scene& scene, std::string* error);
  bool OpenOnMiniGame(Scene& scene, MiniGame& game, std::string* error);

  std::string m_glyph, m_reportPath, m_screen;  // empty: not asked for
  std::string m_scriptError;
  bool m_scoringOverlay = false;
  std::optional<InputScriptPlayer> m_script;
  // The scene's exercise, found by Attach; owned by the scene, which outlives the run's frames.
  ExerciseScreen* m_player = nullptr;
};

}  // namespace tl
