// The game as its own program runs it, in the data folder given first, until its first drawn
// frame: the logo mode asks the loop to quit once it has drawn that frame. Prints one line at its
// end: the frame's moment (monotonic ms, before the frame is presented) and the processor time
// spent by then (every thread).
#include <time.h>
#include <unistd.h>

#include <cstdio>

#include "app/GameMain.h"
#include "app/ModeFactory.h"
#include "foundation/io/Log.h"
#include "menus/DDModeStartScreens.h"
#include "platform/Messages.h"
#include "shell/InterModeData.h"
#include "shell/ModeIds.h"

namespace {

double Now(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double g_dFrame = 0, g_dCpu = 0;

class CFirstFrameLogo : public CDDModeLogo {
 public:
  using CDDModeLogo::CDDModeLogo;
  void DrawScene() override {
    CDDModeLogo::DrawScene();
    if (g_dFrame > 0) return;
    g_dFrame = Now(CLOCK_MONOTONIC);
    g_dCpu = Now(CLOCK_PROCESS_CPUTIME_ID);
    plat::PostQuitMessage(0);
  }
};

CDDMode* CreateLogo(int nModeId, const char*, CDDInterModeData* pRecord) {
  if (nModeId != MODE_LOGO) return nullptr;
  CDDInterModeDataObj* pData = pRecord ? pRecord->DetachData() : nullptr;
  delete pRecord;
  return new CFirstFrameLogo(pData);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || chdir(argv[1]) != 0) return 2;
  g_nLogThreshold = LOG_ERROR;  // as the game's own program logs
  GAME_SetModeCreatorForTests(&CreateLogo);
  char arg0[] = "dravolen", arg1[] = "-win";
  char* gameArgv[] = {arg0, arg1, nullptr};
  const int rc = GAME_Main(2, gameArgv);
  std::printf("%.3f %.3f\n", g_dFrame, g_dCpu);
  return rc;
}
