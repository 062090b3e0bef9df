// The entry of every test program.
#include <gtest/gtest.h>

#include "engine2d/image/DecodedPictureMemo.h"
#include "engine2d/render/TextureLevelMemo.h"
#include "platform/Window.h"
#include "sampledata/PictureMemo.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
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
