/*
 * Writes the sample start-screen files into a temporary work directory, then opens them through
 * the paths the game functions return. Films, background images and sounds are checked in turn.
 * The build's game flags are set between the writing and the lookups, so the path functions run
 * under those flags.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine2d/image/MyImage.h"
#include "platform/FileSystem.h"
#include "platform/MoviePlayer.h"
#include "sampledata/StartScreenFiles.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "support/ScopedGlobals.h"
#include "support/TempWorkDir.h"

namespace {

class StartScreenSampleDataTest : public WorkDirTest {
 protected:
  ScopedGameFlags m_flags;
};

TEST_F(StartScreenSampleDataTest, WritesPlayableFilmsBackgroundsAndSoundsOfTheBuild) {
  std::string error;
  // A fatal check, because everything below reads the files written here.
  ASSERT_TRUE(sampledata::WriteStartScreenFiles(m_dir.Path(), &error)) << error;
  EXPECT_EQ(g_dwGameFlags, 0u) << "the flags are put back";
  GAME_SetBuildGameFlags();

  for (int32_t id : {0, 1, 3, 4, 10154}) {
    plat::MoviePlayer movie;
    EXPECT_EQ(movie.Open(FILE_GetFileName(id).c_str()), S_OK) << id << ": " << movie.GetError();
    EXPECT_GT(movie.GetDuration(), 0u);
  }
  // Each path comes from a static buffer of its function: copy before the next call.
  for (const std::string& path :
       {std::string(FILE_GetFileName(221)), std::string(FILE_GetFileName(223)),
        std::string(FILE_GetFileName(247)),
        std::string(FILE_AddVariantFolder("images\\intro\\intro_bkgnd.bmp"))}) {
    if (path.empty()) continue;  // the build's table has no such screen (dual, small menu)
    CMyImage img;
    ASSERT_EQ(img.Load(path.c_str(), false), S_OK) << path;
    EXPECT_EQ(img.m_nWidth, 1024);
    EXPECT_EQ(img.m_nHeight, 768);
  }
  for (const std::string& path : {sampledata::ExitSoundPath(), sampledata::CreditsSoundPath(),
                                  sampledata::IntroMusicPath()}) {
    std::ifstream in(plat::ResolvePath(path.c_str()), std::ios::binary);
    // Zero-filled because a failed or short read leaves bytes untouched: a missing file then
    // compares as zeros and fails. The explicit length 4 below is needed since the array has no
    // terminator.
    char head[4] = {};
    in.read(head, 4);
    EXPECT_EQ(std::string(head, 4), "RIFF") << path;
  }
}

}  // namespace
