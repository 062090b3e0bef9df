#include "sampledata/BattleSetupFile.h"

#include <cstdio>

#include "battlefield/BattleInfo.h"
#include "command/ArmyFormation.h"
#include "command/FormationSet.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "sampledata/BattleFiles.h"
#include "sampledata/BattlefieldFiles.h"
#include "sampledata/SampleData.h"

namespace sampledata {

const char* const kSampleBattleSetupFile = "Brask/data/bttl/bttl_data_SampleBattleSetup.bsr";
const char* const kSampleFourArmySetupFile = "Brask/data/bttl/bttl_data_SampleBattleSetup4.bsr";
const char* const kSampleCastleSetupFile = "Brask/data/bttl/bttl_data_SampleCastleSetup.bsr";
const char* const kSamplePlayerSetupFile = "Brask/data/bttl/bttl_data_SamplePlayerSetup.bsr";
const char* const kSamplePlayerNearSetupFile = "Brask/data/bttl/bttl_data_SamplePlayerNearSetup.bsr";
const char* const kSamplePlayerCastleSetupFile =
    "Brask/data/bttl/bttl_data_SamplePlayerCastleSetup.bsr";
const char* const kScriptedBattleSetupFormat = "Brask/data/bttl/bttl_data_ScriptedBattle%d.bsr";

namespace {
// Brask numbers its battlefields by name: the first open field "..._F1" is 16, the first castle
// field "..._C1" is 1. A record carries the number of the field it names, since the battle asks
// the number whether it is fought at a castle.
constexpr int32_t kOpenFieldNumber = 16;
constexpr int32_t kCastleFieldNumber = 1;

// Army nArmy of nArmies; with four, the even armies are one side and the odd ones the other, and
// each pair stands side by side, 2400 apart.
void SetUpArmy(CArmyInfo& a, int nArmy, int nArmies = 2) {
  const bool bSouth = nArmy % 2 == 0;
  const int nShift = nArmies == 4 ? (nArmy < 2 ? -1200 : 1200) : 0;
  a.m_nNationID = nArmy + 1;
  a.mm_nNationFlagID = nArmy + 1;
  a.m_nNationColor = nArmy;
  a.m_eCivilization = bSouth ? 9 : 6;
  a.m_nArmyFormationID = bSouth ? 1 : 2;
  a.m_nMorale = 50;
  a.m_Orientation.SetHeading(bSouth ? 0.0f : 180.0f);
  a.m_ptStartPosition = bSouth ? CPoint2i(kFieldSize / 2 + nShift, kFieldSize - 1500)
                               : CPoint2i(kFieldSize / 2 + nShift, 1500);
  const int32_t firstGeneral = 1000 * (nArmy + 1);
  a.m_nLordID = firstGeneral;
  a.m_listGenerals.RemoveAll();
  for (int s = 0; s < kSampleBattleDivisions; ++s) {
    a.SetGeneralID(s, firstGeneral + s);
    a.m_listGenerals.AddTail(firstGeneral + s);
    a.SetDivInitBehaviour(s, 128);
  }
  a.m_Player.Reset();
  a.m_Player.m_nControlType = 1;  // the computer
  a.m_Player.m_nSlot = nArmy;
  a.m_Player.m_nPlayerID = nArmy;
  for (int i = 0; i < nArmies; ++i) a.m_Player.m_nRelations[i] = i % 2 == nArmy % 2 ? 1 : 3;
  a.m_bShouldUseDefaultArmyFormList = true;
}
}  // namespace

void BuildSampleBattleSetup(CBattleInfo& info) {
  info.m_strBattlefieldName.AssignText(kOpenFieldName);
  info.m_nBattlefieldNumber = kOpenFieldNumber;
  info.m_nWeather = 0;
  info.m_nBattleType = 0;
  info.m_nRandomSeed = 20261214;
  for (int i = 0; i < 2; ++i) SetUpArmy(info.m_aArmyInfo[i], i);
}

void BuildSamplePlayerSetup(CBattleInfo& info) {
  BuildSampleBattleSetup(info);
  info.m_aArmyInfo[0].m_Player.m_nControlType = 0;  // a person, at this machine
}

void BuildSamplePlayerNearSetup(CBattleInfo& info) {
  BuildSamplePlayerSetup(info);
  // The enemy starts 2500 in front of the player's army, so the battle is soon over.
  info.m_aArmyInfo[1].m_ptStartPosition = CPoint2i(kFieldSize / 2, kFieldSize - 4000);
}

void BuildSampleFourArmySetup(CBattleInfo& info) {
  BuildSampleBattleSetup(info);
  for (int i = 0; i < 4; ++i) SetUpArmy(info.m_aArmyInfo[i], i, 4);
}

void BuildSampleCastleSetup(CBattleInfo& info) {
  BuildSampleBattleSetup(info);
  info.m_strBattlefieldName.AssignText(kCastleFieldName);
  info.m_nBattlefieldNumber = kCastleFieldNumber;
  // Army 1 holds the castle: it stands at its posts inside the south wall, facing out over the
  // gate, and army 0 comes from the south. Its front divisions stand 100 behind the gate and the
  // two wall posts beside it, where the holders' stance orders send the defenders of a post; the
  // holders do not move before the battle reaches them, so they must start where they fight.
  info.m_aArmyInfo[1].m_ptStartPosition = CPoint2i(kFieldSize / 2, 4860 - kCastleNorthOfCentre);
  // The attackers' camp stands more than 2000 from the holders' flags: a division within 2000 of
  // an enemy flag leaves its place to assault it, so a camp under the walls draws the holders out
  // of the gate at once.
  info.m_aArmyInfo[0].m_ptStartPosition = CPoint2i(kFieldSize / 2, 7000 - kCastleNorthOfCentre);
}

void BuildSamplePlayerCastleSetup(CBattleInfo& info) {
  BuildSampleCastleSetup(info);
  info.m_aArmyInfo[0].m_Player.m_nControlType = 0;  // a person, at this machine
}

int ScriptedBattlePlanID(int nBattle, int nArmy) {
  return -801 - nBattle - kScriptedBattles * nArmy;
}

bool BuildScriptedBattleSetup(CBattleInfo& info, const CFormationSet& formations, int nBattle) {
  BuildSampleBattleSetup(info);
  for (int nArmy = 0; nArmy < 2; ++nArmy) {
    CArmyInfo& a = info.m_aArmyInfo[nArmy];
    const int32_t planID = ScriptedBattlePlanID(nBattle, nArmy);
    a.m_nArmyFormationID = 0;
    for (CFormation* f : formations.m_ArmyFormations.m_lstFormations) {
      auto* af = static_cast<CArmyFormation*>(f);
      if (af->GetStage() == 4 && formations.m_ArmyFormations.GetAIPlanID(af) == planID) {
        a.m_nArmyFormationID = af->m_nFormationID;
        break;
      }
    }
    if (a.m_nArmyFormationID == 0) return false;
    const int32_t firstGeneral = 1000 * (nArmy + 1);
    for (int s = kSampleBattleDivisions; s < kScriptedBattleDivisions; ++s) {
      a.SetGeneralID(s, firstGeneral + s);
      a.m_listGenerals.AddTail(firstGeneral + s);
      a.SetDivInitBehaviour(s, 128);
    }
  }
  return true;
}

namespace {
bool WriteSetupInfo(CBattleInfo& info, const std::string& dir, const char* pName,
                    std::string* error) {
  CFileStream fs;
  if (!OpenInDir(fs, dir, pName, error)) return false;
  // The army record logs every field it writes, at the error level; a tool that writes a
  // correct file has nothing to report.
  const uint32_t nOldThreshold = g_nLogThreshold;
  g_nLogThreshold = LOG_QUIET;
  const bool bWritten = info.Write(fs);
  g_nLogThreshold = nOldThreshold;
  if (!bWritten || fs.HasError()) {
    if (error) *error = dir + "/" + pName;
    return false;
  }
  return true;
}

bool WriteSetup(const std::string& dir, const char* pName, void (*build)(CBattleInfo&),
                std::string* error) {
  CBattleInfo info;
  build(info);
  return WriteSetupInfo(info, dir, pName, error);
}

bool WriteScriptedSetups(const std::string& dir, std::string* error) {
  CFormationSet formations;
  BuildSampleFormationSet(formations);
  for (int n = 0; n < kScriptedBattles; ++n) {
    char name[128];
    std::snprintf(name, sizeof name, kScriptedBattleSetupFormat, n);
    CBattleInfo info;
    if (!BuildScriptedBattleSetup(info, formations, n)) {
      if (error) *error = std::string("no last stage of a scripted plan for ") + name;
      return false;
    }
    if (!WriteSetupInfo(info, dir, name, error)) return false;
  }
  return true;
}
}  // namespace

bool WriteBattleSetupFile(const std::string& dir, std::string* error) {
  return WriteSetup(dir, kSampleBattleSetupFile, BuildSampleBattleSetup, error) &&
         WriteSetup(dir, kSampleFourArmySetupFile, BuildSampleFourArmySetup, error) &&
         WriteSetup(dir, kSampleCastleSetupFile, BuildSampleCastleSetup, error) &&
         WriteSetup(dir, kSamplePlayerSetupFile, BuildSamplePlayerSetup, error) &&
         WriteSetup(dir, kSamplePlayerNearSetupFile, BuildSamplePlayerNearSetup, error) &&
         WriteSetup(dir, kSamplePlayerCastleSetupFile, BuildSamplePlayerCastleSetup, error) &&
         WriteScriptedSetups(dir, error);
}

}  // namespace sampledata
