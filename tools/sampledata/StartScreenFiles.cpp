/*
 * Writes the films, background pictures and tones of the start screens below a given folder. Game
 * paths depend on the global game flags, so WriteStartScreenFiles switches those to the build's
 * own variant, runs the writer for the running variant and puts them back. That writer goes
 * through films, pictures and sounds in order and stops at the first failure, leaving the files
 * already written in place.
 */
#include "sampledata/StartScreenFiles.h"

#include <cstdint>

#include "sampledata/InterfaceArt.h"
#include "sampledata/Paint.h"
#include "sampledata/SampleData.h"
#include "sampledata/SampleImages.h"
#include "sampledata/TitleFilm.h"
#include "sampledata/ToneWave.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

namespace sampledata {

namespace {

// Lets a caller record the path and return false in one statement; a null `error` is allowed.
bool Fail(const std::string& path, std::string* error) {
  if (error) *error = path;
  return false;
}

// Films of the Brask table (it has no logo film, id 2): the drawn title sequence, the one shown
// at start-up at 320 x 240 for three seconds, the others small.
struct MovieFile {
  int32_t nFileId;
  int width;
  int height;
  int seconds;
};
const MovieFile kMovies[] = {
    {0, 160, 120, 3}, {1, 160, 120, 3}, {3, 320, 240, 3}, {4, 160, 120, 3}, {10154, 160, 120, 3},
};

// Only the Irda table names the dual-screen and small-menu pictures (ids 223 and 247).
struct Background {
  int32_t nFileId;  // -1: the intro's own path
  ScreenScene scene;
  bool bIrdaOnly;
};
const Background kBackgrounds[] = {
    {-1, ScreenScene::Intro, false},
    {221, ScreenScene::Credits, false},
    {223, ScreenScene::Menu, true},
    {247, ScreenScene::Menu, true},
};

}  // namespace

bool WriteStartScreenPictures(const std::string& dir, std::string* error) {
  for (const Background& b : kBackgrounds) {
    // Tested before the name lookup, so ids 223 and 247 are asked for only where the table has
    // them.
    if (b.bIrdaOnly && !GAME_IsIrda()) continue;
    const std::string rel =
        b.nFileId < 0 ? std::string(FILE_AddVariantFolder("images\\intro\\intro_bkgnd.bmp"))
                      : std::string(FILE_GetFileName(b.nFileId));
    if (rel.empty()) continue;
    const std::string path = PrepareSamplePath(dir, rel);
    CMyImage img;
    if (!MakeCanvas(img, 1024, 768)) return Fail(path, error);
    CPaint paint(img);
    // The seed comes from the relative name, not the full path, so the choice of `dir` doesn't
    // affect it.
    PaintScreen(paint, b.scene, SeedOfName(rel));
    if (FAILED(img.Save(path.c_str()))) return Fail(path, error);
  }
  return true;
}

bool WriteStartScreenFilesOfRunningVariant(const std::string& dir, std::string* error) {
  for (const MovieFile& m : kMovies) {
    const std::string rel = FILE_GetFileName(m.nFileId);
    if (rel.empty()) continue;  // the variant has no such film
    TitleFilm film;
    film.width = m.width;
    film.height = m.height;
    film.seconds = m.seconds;
    const std::string path = PrepareSamplePath(dir, rel);
    if (!WriteTitleFilm(path, film)) return Fail(path, error);
  }
  // No Fail here: the call has already stored the failing picture's path in `error`.
  if (!WriteStartScreenPictures(dir, error)) return false;
  struct Tone {
    std::string rel;
    double frequency;
    uint32_t milliseconds;
  };
  // Built anew on each call because the paths follow the running variant; a static table would
  // keep those of the first call.
  const Tone tones[] = {
      {ExitSoundPath(), 330.0, 300},
      {CreditsSoundPath(), 523.0, 300},
      {IntroMusicPath(), 392.0, 2000},
  };
  for (const Tone& t : tones) {
    ToneSpec tone;
    tone.frequency = t.frequency;
    tone.milliseconds = t.milliseconds;
    const std::string path = PrepareSamplePath(dir, t.rel);
    if (!WriteToneWave(path, tone)) return Fail(path, error);
  }
  return true;
}

std::string ExitSoundPath() {
  return FILE_AddVariantFolder("sound\\cmn\\effects\\cmnl_sfx_ExitGame.wav");
}
std::string CreditsSoundPath() {
  return FILE_AddVariantFolder("sound\\cmn\\effects\\cmnl_sfx_Credit.wav");
}
std::string IntroMusicPath() { return FILE_AddVariantFolder("Sound\\intro\\music\\track1.wav"); }

bool WriteStartScreenFiles(const std::string& dir, std::string* error) {
  const uint32_t flags = g_dwGameFlags;
  const uint32_t flags2 = g_dwGameFlags2;
  // Both words are cleared first so that no bit of the previous variant remains when the build's
  // flags are set.
  g_dwGameFlags = 0;
  g_dwGameFlags2 = 0;
  GAME_SetBuildGameFlags();
  // The result is held rather than returned at once, so the flags are restored after a failed
  // write too.
  const bool ok = WriteStartScreenFilesOfRunningVariant(dir, error);
  g_dwGameFlags = flags;
  g_dwGameFlags2 = flags2;
  return ok;
}

}  // namespace sampledata
