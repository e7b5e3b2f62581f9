#pragma once

namespace tl {

// The background of the screen the app opens on: the largest picture of the first frame,
// whose decoding would be the longest of those the frame decodes together. Decoding it ahead,
// on the thread that loads the scene while the window opens, takes it off the first frame.
class FirstBackdrop {
 public:
  // Decodes the pictures of the opening screen's background that are still compressed, on
  // this thread, logging any that cannot be; how many. The scene must be loaded and the
  // opening screen chosen (ScriptedRun::Attach), and nothing else may touch the scene meanwhile.
  static int Decode();
};

}  // namespace tl
