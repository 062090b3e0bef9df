// dravolen-battlewindow: the game's own shell with the 3D battle as its first mode, fought from a
// battle set-up record of the data folder (the working folder). Before the road to the battle
// exists it lets the battle screen run in the real window.
//   dravolen-battlewindow [-win] [--setup FILE] [--seed S] [--dump FILE]
// FILE defaults to the sample battle in which army 0 is the player's. --seed fixes the battle's
// seed (else the calendar time seeds it, as in the game); --dump names the debug dump the battle
// writes its digest into every 100 frames.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/GameMain.h"
#include "battle/DDModeBattle3D.h"
#include "battlefield/BattleInfo.h"
#include "foundation/io/DebugDump.h"
#include "foundation/io/FileStream.h"
#include "sampledata/BattleSetupFile.h"
#include "shell/InterModeData.h"
#include "shell/ModeIds.h"

int main(int argc, char** argv) {
  const char* pszSetup = sampledata::kSamplePlayerSetupFile;
  // The game sees every argument but the set-up's.
  std::vector<char*> gameArgs;
  for (int i = 0; i < argc; ++i) {
    if (i > 0 && std::strcmp(argv[i], "--setup") == 0 && i + 1 < argc) {
      pszSetup = argv[++i];
      continue;
    }
    if (i > 0 && std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc) {
      CDDModeBattle3D::SetSeedForTests(std::strtoll(argv[++i], nullptr, 10) & 0xFFFFFFFFLL);
      continue;
    }
    if (i > 0 && std::strcmp(argv[i], "--dump") == 0 && i + 1 < argc) {
      SetDumpFileName(argv[++i]);
      continue;
    }
    gameArgs.push_back(argv[i]);
  }
  auto* pInfo = new CBattleInfo;
  {
    CFileStream fs;
    if (!fs.Open(pszSetup, "rb") || !pInfo->Read(fs)) {
      std::fprintf(stderr, "dravolen-battlewindow: cannot read the set-up record %s\n", pszSetup);
      delete pInfo;
      return 1;
    }
  }
  auto* pRecord = new CDDInterModeData;
  pRecord->SetData(pInfo);
  return GAME_Main(static_cast<int>(gameArgs.size()), gameArgs.data(), pRecord, MODE_BTTL3D);
}
