/*
 * Fills the platform's service slots with deterministic or recording implementations and hands
 * them back by concrete type, so tests can script input and read what was recorded. The
 * constructor settles both folders first because the resource store and the files service are
 * built on them. The accessors cast without checking, so a service may only be replaced by one of
 * the type its accessor returns.
 */
#include "platform/headless/headless_platform.h"

#include <cstdlib>
#include <filesystem>

#include "platform/analytics.h"
#include "platform/audio.h"
#include "platform/debug_overlay.h"
#include "platform/device.h"
#include "platform/files.h"
#include "platform/headless/block_glyph_source.h"
#include "platform/headless/headless_audio.h"
#include "platform/headless/recording_renderer.h"
#include "platform/headless/scripted_input.h"
#include "platform/locale.h"
#include "platform/random.h"
#include "platform/resource_store.h"
#include "platform/ui/canvas_hit_test.h"

namespace tl {

std::string MakeTempFolder(const char* prefix) {
  // mkdtemp creates the folder and writes a unique ending over the six X's in place, so pattern
  // then holds the real path. On failure the result is empty.
  std::string pattern = (std::filesystem::temp_directory_path() / prefix).string() + "-XXXXXX";
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

HeadlessPlatform::HeadlessPlatform(std::string assetsRoot, std::string dataFolder) {
  if (assetsRoot.empty()) assetsRoot = DirectoryResourceStore::DefaultRoot(nullptr);
  if (dataFolder.empty()) {
    dataFolder = MakeTempFolder("traceling-data");
    // Only a folder made here is deleted at the end; one passed in stays the caller's.
    m_ownsDataFolder = true;
  }
  m_dataFolder = dataFolder;
  resources = std::make_unique<DirectoryResourceStore>(assetsRoot);
  files = std::make_unique<DirectoryFiles>(dataFolder);
  analytics = std::make_unique<RecordingAnalytics>();
  // The fixed seed gives each run the same starting state.
  random = std::make_unique<Random>(12345);
  locale = std::make_unique<FixedLocale>("en", "US");
  device = std::make_unique<HeadlessDevice>();
  input = std::make_unique<ScriptedPointerInput>();
  uiHitTest = std::make_unique<CanvasHitTest>();
  renderer = std::make_unique<RecordingRenderer>();
  font = std::make_unique<BlockGlyphSource>();
  overlay = std::make_unique<RecordingDebugOverlay>();
  audio = std::make_unique<HeadlessAudio>();
}

HeadlessPlatform::~HeadlessPlatform() {
  // Channels still attached to nodes outlive the platform in some tests; they find no mixer.
  audio.reset();
  // The path is empty when no temporary folder could be made.
  if (m_ownsDataFolder && !m_dataFolder.empty()) {
    // With an error code, a failed removal is not thrown out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_dataFolder, ec);
  }
}

RecordingAnalytics& HeadlessPlatform::recordedAnalytics() {
  return static_cast<RecordingAnalytics&>(*analytics);
}

FixedLocale& HeadlessPlatform::fixedLocale() {
  return static_cast<FixedLocale&>(*locale);
}
HeadlessDevice& HeadlessPlatform::headlessDevice() {
  return static_cast<HeadlessDevice&>(*device);
}
ScriptedPointerInput& HeadlessPlatform::scriptedInput() {
  return static_cast<ScriptedPointerInput&>(*input);
}
RectUiHitTest& HeadlessPlatform::uiRects() {
  return static_cast<RectUiHitTest&>(*uiHitTest);
}
RecordingRenderer& HeadlessPlatform::recordingRenderer() {
  return static_cast<RecordingRenderer&>(*renderer);
}
HeadlessAudio& HeadlessPlatform::headlessAudio() {
  return static_cast<HeadlessAudio&>(*audio);
}
RecordingDebugOverlay& HeadlessPlatform::recordedOverlay() {
  return static_cast<RecordingDebugOverlay&>(*overlay);
}

}  // namespace tl
