// dravolen-ulvowindow: the whole game, its start-up and its loop, run as the Ulvo variant in the
// real window, on the data folder (the working folder). Only Ulvo's main menu leads to the
// tournament; this build's own variant has no road there.
//   dravolen-ulvowindow [--log-level L] [the game's arguments]
// The game's log (result.txt) holds what the game's own holds (errors, data repairs, the progress
// of the start) unless --log-level names another level, whose lines and those above it are
// written.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/GameMain.h"
#include "foundation/io/Log.h"
#include "shell/GameFlags.h"

namespace {

// The build's words as they are, with Ulvo as their only variant bit.
void MakeUlvo() { g_dwGameFlags = (g_dwGameFlags & ~GAMEFLAG_ANY_VARIANT) | GAMEFLAG_ULVO; }

}  // namespace

int main(int argc, char** argv) {
  g_nLogThreshold = LOG_ERROR;
  std::vector<char*> gameArgs;
  for (int i = 0; i < argc; ++i) {
    if (i > 0 && std::strcmp(argv[i], "--log-level") == 0 && i + 1 < argc) {
      g_nLogThreshold = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
      continue;
    }
    gameArgs.push_back(argv[i]);
  }
  GAME_SetGameFlagsHookForTests(MakeUlvo);
  return GAME_Main(static_cast<int>(gameArgs.size()), gameArgs.data());
}
