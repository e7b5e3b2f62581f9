#pragma once

namespace tl::web {

// The main thread's work in the last frame, in seconds, for the page's figures.
void PublishFrameWork(double seconds);

}  // namespace tl::web
