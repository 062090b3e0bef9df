// dravolen-battlewindow: the game's own shell with the 3D battle as its first mode, fought from a
// battle set-up record of the data folder (the working folder). Before the road to the battle
// exists it lets the battle screen run in the real window.
//   dravolen-battlewindow [-win] [--setup FILE] [--seed S] [--dump FILE] [--frame-ms N]
//                         [--log-level L] [--record NAME]
// FILE defaults to the sample battle in which army 0 is the player's. --seed fixes the battle's
// seed (else the calendar time seeds it, as in the game); --dump names the debug dump the battle
// writes its digest into every 100 frames; --frame-ms sets the game speed of the options for this
// run (milliseconds per battle frame, 0: as fast as the frames are drawn); --log-level writes the
// log lines of that level and above into the game's log file (result.txt); --record records the
// battle as the replay NAME, written when the battle leaves for another mode.
// The battle's end leaves for another mode: the program prints "mode change: N" and quits there,
// since the modes after the battle need the campaign.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/GameMain.h"
#include "app/ModeFactory.h"
#include "battle/DDModeBattle3D.h"
#include "battlefield/BattleInfo.h"
#include "foundation/io/DebugDump.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "platform/Messages.h"
#include "sampledata/BattleSetupFile.h"
#include "shell/DDMode.h"
#include "shell/InterModeData.h"
#include "shell/ModeIds.h"
#include "shell/OptionsInfo.h"

namespace {

int s_nFrameMs = -1;

// Stands for the mode the battle leaves for: it ends the program.
class CQuitMode : public CDDMode {
 public:
  HRESULT Init() override {
    plat::PostQuitMessage(0);
    return 0;
  }
  void Release() override {}
};

CDDMode* CreateMode(int nModeId, const char*, CDDInterModeData* pRecord) {
  if (nModeId == MODE_BTTL3D) {
    // The battle copies the game speed from the options when it is made.
    if (s_nFrameMs >= 0 && g_pOptions) g_pOptions->m_nGameSpeed = s_nFrameMs;
    // The window is watched from the battle's first frame: no first-battle help over the field.
    if (g_pOptions) g_pOptions->m_abHelpShown[BATTLE_HELP_SHOWN_INDEX] = true;
    CDDInterModeDataObj* pData = pRecord ? pRecord->DetachData() : nullptr;
    delete pRecord;
    return new CDDModeBattle3D(pData);
  }
  std::printf("mode change: %d\n", nModeId);
  std::fflush(stdout);
  delete pRecord;
  return new CQuitMode;
}

}  // namespace

int main(int argc, char** argv) {
  const char* pszSetup = sampledata::kSamplePlayerSetupFile;
  const char* pszRecord = nullptr;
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
    if (i > 0 && std::strcmp(argv[i], "--frame-ms") == 0 && i + 1 < argc) {
      s_nFrameMs = std::atoi(argv[++i]);
      continue;
    }
    if (i > 0 && std::strcmp(argv[i], "--log-level") == 0 && i + 1 < argc) {
      g_nLogThreshold = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
      continue;
    }
    if (i > 0 && std::strcmp(argv[i], "--record") == 0 && i + 1 < argc) {
      pszRecord = argv[++i];
      continue;
    }
    if (i > 0 && std::strcmp(argv[i], "--dump") == 0 && i + 1 < argc) {
      SetDumpEnabled(true);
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
  if (pszRecord) {
    pInfo->m_bRecordReplay = true;
    std::strncpy(pInfo->m_szReplayName, pszRecord, sizeof pInfo->m_szReplayName - 1);
  }
  auto* pRecord = new CDDInterModeData;
  pRecord->SetData(pInfo);
  GAME_SetModeCreatorForTests(CreateMode);
  return GAME_Main(static_cast<int>(gameArgs.size()), gameArgs.data(), pRecord, MODE_BTTL3D);
}
