// The controller's kept traces: the best and latest trace of each glyph per profile.
#include "app/scene_controller.h"
#include "persistence/trace_file.h"

namespace tl {

TraceBook& SceneController::traceBook() {
  if (!m_traceBook) m_traceBook = std::make_unique<TraceBook>(TraceFile::Load(TraceFile::Path()));
  return *m_traceBook;
}

void SceneController::KeepTrace(std::string_view glyphId, KeptTrace trace) {
  if (traceBook().Offer(m_selectedProfile, glyphId, std::move(trace)))
    TraceFile::Save(TraceFile::Path(), *m_traceBook);
}

}  // namespace tl
