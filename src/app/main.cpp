// Program entry: "dravolen -win" plays in a window, "dravolen" full screen.
#include "app/GameMain.h"
#include "foundation/io/Log.h"

int main(int argc, char** argv) {
  // The game's log keeps what a player may need to report: errors, data repairs and the progress
  // of the start, each line on disk as soon as it is written. Traces and details stay out.
  g_nLogThreshold = LOG_ERROR;
  return GAME_Main(argc, argv);
}
