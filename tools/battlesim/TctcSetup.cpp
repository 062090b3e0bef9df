/*
 * Builds a battle set-up by handing a deployment record to a deployment mode, which places every
 * army after the random stream has been seeded.
 */
#include "battlesim/TctcSetup.h"

#include "battlefield/BattleInfo.h"
#include "battlefield/TctcInfo.h"
#include "deployment/DDModeTctcBrask.h"
#include "foundation/io/FileStream.h"
#include "foundation/math/RandStream.h"
#include "shell/DDMode.h"

namespace battlesim {

bool BuildSetupFromTctc(const std::string& strFile, uint32_t dwSeed, CBattleInfo& info, std::string* pError) {
  auto* pTctc = new CTctcInfo;
  {
    // This first pass only proves that the file opens and holds an integer; it is opened again
    // below so that Read starts at the first byte.
    CFileStream fs;
    int32_t nVersion = 0;
    if (!fs.Open(strFile.c_str(), "rb") || !fs.ReadInt(nVersion)) {
      delete pTctc;
      if (pError) *pError = "cannot read the deployment record " + strFile;
      return false;
    }
  }
  {
    CFileStream fs;
    if (fs.Open(strFile.c_str(), "rb")) pTctc->Read(fs);
  }
  SeedRandomStream(0, dwSeed);
  CDDModeTctcBrask mode(pTctc);
  mode.LoadArmyFormations();
  mode.m_bAutoDeployOwnArmy = true;
  mode.BuildBattleInfo(info);
  info.m_nRandomSeed = static_cast<int32_t>(dwSeed);
  // The mode is no current mode of a shell: it leaves no hand-over record behind.
  delete mode.m_pInterModeData;
  // Cleared so that the mode's destructor meets no dangling pointer.
  mode.m_pInterModeData = nullptr;
  return true;
}

}  // namespace battlesim
