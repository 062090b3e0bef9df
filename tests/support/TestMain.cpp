// The entry of every test program.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine2d/image/DecodedPictureMemo.h"
#include "engine2d/render/TextureLevelMemo.h"
#include "platform/Window.h"
#include "sampledata/PictureMemo.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // The drivers ctest gives every test, for a program run by hand from a desktop's shell too: on
  // a real X display the full-screen tests ask for a display mode the server may not have, and
  // the sound tests would play aloud. A driver named in the environment still wins.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // Many tests write the same sample pictures into folders of their own, and many enter the
  // campaign map, whose background takes most of a second to decode (several under the
  // sanitizers): each picture is drawn, and each unchanged picture file decoded, once a process.
  sampledata::CPictureMemo::SetEnabled(true);
  CDecodedPictureMemo::SetEnabled(true);
  // Many tests start the battle mode, which builds and compresses the same billboard textures
  // each time: each texture's levels are made once a process.
  CTextureLevelMemo::SetEnabled(true);
  const int rc = RUN_ALL_TESTS();
  // The GL driver's worker threads end only when the video system closes. Closed here, they are
  // gone before the leak checker stops the process's threads to walk them at exit; left running,
  // the checker has failed on them.
  plat::QuitVideo();
  return rc;
}
