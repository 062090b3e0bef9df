#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/TroopLimits.h"
#include "campaign/CampaignDataList.h"
#include "campaign/Castle.h"
#include "campaign/SavedGameSlotInfo.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/path/PathMapInformation.h"
#include "foundation/containers/StrToIntMap.h"
#include "foundation/io/FileStream.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"
#include "persons/SpecialItem.h"
#include "persons/Territory.h"
#include "platform/FileSystem.h"
#include "sampledata/CampaignFiles.h"
#include "sampledata/LocalTextFiles.h"
#include "sampledata/MenuFiles.h"
#include "sampledata/SampleCampaign.h"
#include "shell/FileDefs.h"
#include "shell/NameLookup.h"
#include "support/SampleSet.h"
#include "support/ScopedGlobals.h"

namespace {

class SampleCampaignTest : public LogFileTest {
 protected:
  void SetUp() override { g_nLogThreshold = 0; }
  static std::string PathOf(const std::string& file) {
    return plat::ResolvePath((SharedSampleSetDir() + "/" + file).c_str());
  }
  static std::string Bytes(const std::string& path) {
    CFileStream fs;
    EXPECT_TRUE(fs.Open(path.c_str(), "rb")) << path;
    std::string bytes(fs.GetRemaining(), '\0');
    if (!bytes.empty()) {
      EXPECT_TRUE(fs.Read(bytes.data(), bytes.size()));
    }
    return bytes;
  }
  // The sample campaign read from the master list, as the new-campaign road reads it.
  std::unique_ptr<CCampaignData> ReadMasterCampaign() {
    CFileStream fs;
    EXPECT_TRUE(fs.Open(PathOf(FILE_GetFileName(sampledata::kCampaignMasterListFileId).c_str()).c_str(), "rb"));
    CCampaignDataList list;
    const std::set<int32_t> ids{sampledata::kSampleCampaignID};
    EXPECT_TRUE(list.Read(fs, &ids));
    CCampaignData* p = list.FindByID(sampledata::kSampleCampaignID);
    list.Remove(sampledata::kSampleCampaignID, false);
    return std::unique_ptr<CCampaignData>(p);
  }
  // The saved slots of the whole set: the slot tests' three and the engagement slot.
  static std::vector<int> SlotsOfTheSet() {
    std::vector<int> slots(std::begin(sampledata::kSampleSavedSlots), std::end(sampledata::kSampleSavedSlots));
    slots.push_back(sampledata::kSampleEngagementSlot);
    return slots;
  }
  static CNation* Nation(const CCampaignData& c, int32_t id) {
    for (CNation* p : c.m_nationList.m_lstNations)
      if (p && p->m_nID == id) return p;
    return nullptr;
  }
  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
};

TEST_F(SampleCampaignTest, EveryCampaignListOfTheSampleSetHoldsTheSampleCampaign) {
  std::vector<std::string> files = {FILE_GetFileName(sampledata::kCampaignMasterListFileId)};
  for (int nSlot : SlotsOfTheSet()) files.push_back(SAVEDSLOT_GetCampaignPath(nSlot));
  for (const std::string& file : files) {
    NewLog();
    const std::string path = PathOf(file);
    CFileStream fs;
    ASSERT_TRUE(fs.Open(path.c_str(), "rb")) << path;
    CCampaignDataList list;
    EXPECT_TRUE(list.Read(fs)) << path;
    // The master list also holds the selection's campaigns 1 .. 3, the slots one campaign each.
    const bool bMaster = file == files.front();
    ASSERT_EQ(list.GetCount(), bMaster ? sampledata::kSampleMasterListCampaigns : 1) << path;
    EXPECT_EQ(list.m_lstCampaigns.front()->m_nCampaignID, sampledata::kSampleCampaignID);
    if (bMaster) {
      int32_t nExpected = 0;
      for (const CCampaignData* p : list.m_lstCampaigns) EXPECT_EQ(p->m_nCampaignID, nExpected++);
    }
    EXPECT_EQ(fs.GetRemaining(), 0u);
    // Consistent as written: reading repaired nothing (the engagement slot's war included).
    EXPECT_EQ(NewLog().find("DataLooksGood() - "), std::string::npos) << path;
  }
}

// Each saved slot's campaign file, read and written again, keeps every byte.
TEST_F(SampleCampaignTest, SavedSlotsWriteTheSameBytesAfterAReadAsTheyHeld) {
  for (int nSlot : SlotsOfTheSet()) {
    SCOPED_TRACE(nSlot);
    const std::string path = PathOf(SAVEDSLOT_GetCampaignPath(nSlot));
    CCampaignDataList list;
    {
      CFileStream fs;
      ASSERT_TRUE(fs.Open(path.c_str(), "rb"));
      ASSERT_TRUE(list.Read(fs));
    }
    {
      CFileStream fs;
      ASSERT_TRUE(fs.Open("again.ste", "wb"));
      EXPECT_TRUE(list.Write(fs));
    }
    list.Clear(true);
    EXPECT_EQ(Bytes("again.ste"), Bytes(path));
  }
}

// Each slot's descriptor names the campaign its campaign file holds.
TEST_F(SampleCampaignTest, SlotDescriptorsNameTheSlotsCampaign) {
  std::unique_ptr<CCampaignData> c = ReadMasterCampaign();
  ASSERT_NE(c, nullptr);
  const CNation* pPlayer = Nation(*c, c->m_nPlayerNationID);
  ASSERT_NE(pPlayer, nullptr);
  const CPerson* pRuler = pPlayer->GetRuler(false);
  ASSERT_NE(pRuler, nullptr);
  for (int nSlot : SlotsOfTheSet()) {
    CFileStream fs;
    ASSERT_TRUE(fs.Open(PathOf(SAVEDSLOT_GetDescriptorPath(nSlot)).c_str(), "rb"));
    CSavedGameSlotInfo info;
    ASSERT_TRUE(info.Read(fs));
    EXPECT_EQ(info.m_nNationID, pPlayer->m_nID);
    EXPECT_EQ(info.m_nRulerID, pRuler->m_nID);
    EXPECT_EQ(info.m_nNationColor, pPlayer->m_nColourID) << nSlot;
    EXPECT_EQ(info.m_nMissionNumber, c->m_nMissionNumber) << nSlot;
    char szFlag[32];
    std::snprintf(szFlag, sizeof szFlag, "NationFlag%.3d.bmp", pPlayer->m_nFlagID);
    EXPECT_NE(std::string(info.m_strNationFlagImage.GetString()).find(szFlag), std::string::npos)
        << nSlot;
    const std::u16string nation(info.m_wstrNationName.GetString());
    EXPECT_EQ(std::string(nation.begin(), nation.end()), pPlayer->m_strName.GetString());
    const std::u16string ruler(info.m_wstrRulerName.GetString());
    EXPECT_EQ(std::string(ruler.begin(), ruler.end()), pRuler->m_szFullName);
    const std::u16string date(info.m_wstrCampaignDate.GetString());
    EXPECT_EQ(std::string(date.begin(), date.end()), "AD " + std::to_string(c->m_date.m_nYear));
  }
}

// The generator writes consistent data: reading repairs nothing, and writing again gives the
// bytes of the file.
TEST_F(SampleCampaignTest, CampaignZeroLoadsWithoutRepairAndWritesTheSameBytes) {
  NewLog();
  std::unique_ptr<CCampaignData> c = ReadMasterCampaign();
  ASSERT_NE(c, nullptr);
  const std::string log = NewLog();
  EXPECT_NE(log.find("Loaded campaignid"), std::string::npos) << log;  // the log listens
  EXPECT_EQ(log.find("DataLooksGood() - "), std::string::npos) << log;
  EXPECT_EQ(log.find("Warning"), std::string::npos) << log;
  EXPECT_EQ(log.find("has job flag == ruler"), std::string::npos) << log;
  EXPECT_EQ(log.find("have been assigned color"), std::string::npos) << log;

  // The master list holds the campaign once for each of its ids.
  std::vector<std::unique_ptr<CCampaignData>> copies;
  for (int32_t nID = 1; nID < sampledata::kSampleMasterListCampaigns; ++nID) {
    copies.emplace_back(CCampaignDataList::ReadOne(
        PathOf(FILE_GetFileName(sampledata::kCampaignMasterListFileId).c_str()).c_str(), nID));
    ASSERT_NE(copies.back(), nullptr) << nID;
  }
  CCampaignDataList list;
  list.Add(c.get());
  for (const auto& p : copies) list.Add(p.get());
  {
    CFileStream fs;
    ASSERT_TRUE(fs.Open("again.ste", "wb"));
    EXPECT_TRUE(list.Write(fs));
  }
  list.Clear(false);
  EXPECT_EQ(NewLog().find("DataLooksGood() - "), std::string::npos);
  EXPECT_EQ(Bytes("again.ste"), Bytes(PathOf(FILE_GetFileName(sampledata::kCampaignMasterListFileId).c_str())));
}

TEST_F(SampleCampaignTest, CampaignZeroHoldsWhatTheScriptedRulesName) {
  std::unique_ptr<CCampaignData> c = ReadMasterCampaign();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->m_date.m_nYear, 1542);
  EXPECT_EQ(c->m_nPlayerNationID, 12);
  for (int32_t id : {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 22, 24}) {
    const CNation* pNation = Nation(*c, id);
    ASSERT_NE(pNation, nullptr) << id;
    const CPerson* pRuler = pNation->GetRuler(false);
    ASSERT_NE(pRuler, nullptr) << id;
    EXPECT_EQ(pRuler->m_dwJobFlag, PERSON_JOB_RULER);
    EXPECT_EQ(pNation->m_government.m_pNation, pNation) << id;
    const CCastle* pCapital = c->m_castleList.FindByID(pNation->m_nCapitalID);
    ASSERT_NE(pCapital, nullptr) << id;
    EXPECT_EQ(pCapital->GetNationID(), id);
    bool bReign = false;
    for (const CHistoryRecord* p : c->m_historyList.m_lstRecords)
      bReign |= p->m_nPersonID == pRuler->m_nID && p->m_nNationID == id;
    EXPECT_TRUE(bReign) << id;
    // Friendship towards every other nation.
    EXPECT_EQ(pNation->m_mapFriendship.m_mapValues.size(), 12u) << id;
  }
  EXPECT_TRUE(Nation(*c, 24)->IsSpecialNation());
  ASSERT_NE(c->m_castleList.FindByID(38), nullptr);
  EXPECT_EQ(c->m_castleList.FindByID(38)->GetNationID(), 24);
  EXPECT_GE(c->m_castleList.m_lstCastles.size(), 16u);
  for (const CCastle* pCastle : c->m_castleList.m_lstCastles) {
    ASSERT_NE(pCastle->m_pGovernor, nullptr) << pCastle->m_nID;
    EXPECT_EQ(pCastle->m_pGovernor->m_nBaseCastleID, pCastle->m_nID);
    EXPECT_GT(pCastle->m_resource.m_nGold, 0);
    EXPECT_GE(pCastle->m_personList.m_lstPersons.size(), 2u);
  }
  for (int32_t id : {3, 4, 5, 8, 28, 30}) EXPECT_NE(c->m_castleList.FindByID(id), nullptr) << id;
  for (int32_t id : {266, 284, 312, 339, 387, 495, 10020, 10021, 10022, 10023, 10024})
    EXPECT_NE(c->m_personList.FindById(id), nullptr) << id;
  for (int32_t id = 10020; id <= 10023; ++id)
    EXPECT_EQ(c->m_personList.FindById(id)->m_dwJobFlag, PERSON_JOB_NINJA);
  // The quick battle's nations have generals with troops, each no more than his kind allows (a
  // division fields them all).
  for (int32_t id : {12, 9}) {
    int nWithTroops = 0;
    for (const CPerson* p : c->m_personList.m_lstPersons) {
      if (p->m_nNationID != id || p->m_dwJobFlag != PERSON_JOB_GENERAL) continue;
      nWithTroops += p->m_nTroopCount > 0;
      EXPECT_LE(p->m_nTroopCount, GetMaxTroopsOfUnitType(p->m_nTroopType)) << p->m_nID;
    }
    EXPECT_GE(nWithTroops, 3) << id;
  }
  // Families: the player's ruler is married and has children.
  const CPerson* pRuler = c->m_personList.FindById(266);
  ASSERT_NE(c->m_personList.FindById(pRuler->m_nSpouseID), nullptr);
  int nChildren = 0;
  for (const CPerson* p : c->m_personList.m_lstPersons) nChildren += p->m_nFatherID == 266;
  EXPECT_EQ(nChildren, 2);
  // Land armies with their commanders.
  ASSERT_FALSE(c->m_worldArmyList.m_lstArmies.empty());
  for (const CWorldArmy* pArmy : c->m_worldArmyList.m_lstArmies) {
    EXPECT_EQ(pArmy->m_nType, WORLD_ARMY_TYPE_LAND);
    EXPECT_NE(pArmy->m_listPersons.FindById(pArmy->m_nCommanderID), nullptr);
  }
  // Special items: one owned, one kept in a castle, one given to a nation.
  ASSERT_EQ(c->m_specialItemList.GetCount(), 3);
  EXPECT_EQ(c->m_specialItemList.FindById(1)->m_nOwnerID, 266);
  EXPECT_EQ(c->m_specialItemList.FindById(2)->m_nCastleID, 4);
  EXPECT_EQ(c->m_specialItemList.FindById(3)->m_nNationID, 9);
  // Treaties: Brennmark's alliance and war, and the small Edrinsfeld's alliance with its
  // neighbour Hadria, to which it may give itself.
  EXPECT_EQ(c->m_treatyList.m_lstTreaties.size(), 3u);
  EXPECT_TRUE(c->m_nationList.GetNationByID(22)->HasMilitaryTreatyWith(c->m_nationList.GetNationByID(9)));
  EXPECT_FALSE(c->m_territoryList.m_lstTerritories.empty());
  EXPECT_FALSE(c->m_animatedObjList.m_lstObjects.empty());
}

}  // namespace

// The historical persons are shown through their name keys: every such person of every campaign
// of the master list finds his full and short name among the sample texts (a missing key would
// show block 0's "#0"). The keys are the build's: its flags decide whether they carry
// the campaign's id.
TEST_F(SampleCampaignTest, PersonsAreNamedThroughTheirNameKeys) {
  GAME_SetBuildGameFlags();
  std::string error;
  ASSERT_TRUE(sampledata::WriteLocalTextFiles(m_dir.Path(), &error)) << error;
  CStrToIntMap defs, person;
  GAME_ReadTextDefs(&defs);
  GAME_BuildPersonNameMap(&person);
  CLocalTextManager manager(sampledata::kLocalTextBlocks);
  manager.m_FontNameMap.SetAt(u"Default", 0);
  manager.SetTextDefsMap(&defs);
  manager.SetPersonNameMap(&person);
  ScopedValue<CLocalTextManager*> textManager(g_pLocalTextManager, &manager);
  manager.Read(FILE_GetFileName(10009).c_str(), 0);

  const std::string path = PathOf(FILE_GetFileName(sampledata::kCampaignMasterListFileId).c_str());
  for (int32_t nID = 0; nID < sampledata::kSampleMasterListCampaigns; ++nID) {
    std::unique_ptr<CCampaignData> c(CCampaignDataList::ReadOne(path.c_str(), nID));
    ASSERT_NE(c, nullptr) << nID;
    int nHistorical = 0;
    for (CPerson* p : c->m_personList.m_lstPersons) {
      if (!p) continue;
      if (!p->m_bHistorical) {
        // The others (three of the rulers among them) are named through their full names.
        const std::string full = p->m_szFullName;
        EXPECT_EQ(std::u16string(p->GetDisplayName()), std::u16string(full.begin(), full.end()))
            << "campaign " << nID << " person " << p->m_nID;
        continue;
      }
      ++nHistorical;
      const std::string full = p->m_szFullName;
      const std::string shortName = p->m_strShortName.GetString();
      EXPECT_EQ(std::u16string(p->GetDisplayName()), std::u16string(full.begin(), full.end()))
          << "campaign " << nID << " person " << p->m_nID;
      EXPECT_EQ(std::u16string(p->GetShortDisplayName()),
                std::u16string(shortName.begin(), shortName.end()))
          << "campaign " << nID << " person " << p->m_nID;
    }
    EXPECT_GE(nHistorical, 6) << nID;  // the four first rulers, a governor and a general at least
  }
}

// Every castle of the sample is named through the city names: a castle without an entry showed
// the number of the first text block in the castle information's title.
TEST_F(SampleCampaignTest, CastlesAreNamedThroughTheCityNames) {
  GAME_SetBuildGameFlags();
  std::string error;
  ASSERT_TRUE(sampledata::WriteLocalTextFiles(m_dir.Path(), &error)) << error;
  CStrToIntMap defs, city;
  GAME_ReadTextDefs(&defs);
  GAME_BuildCityNameMap(&city);
  CLocalTextManager manager(sampledata::kLocalTextBlocks);
  manager.m_FontNameMap.SetAt(u"Default", 0);
  manager.SetTextDefsMap(&defs);
  manager.SetCityNameMap(&city);
  ScopedValue<CLocalTextManager*> textManager(g_pLocalTextManager, &manager);
  manager.Read(FILE_GetFileName(10009).c_str(), 0);
  std::unique_ptr<CCampaignData> c = sampledata::BuildSampleCampaign();
  ASSERT_FALSE(c->m_castleList.m_lstCastles.empty());
  for (const CCastle* pCastle : c->m_castleList.m_lstCastles) {
    const std::string name = pCastle->m_strName.GetString();
    const CTextBlock* pText = manager.GetTextBlock(GAME_GetCityDisplayName(pCastle->GetName()));
    ASSERT_NE(pText, nullptr) << name;
    EXPECT_EQ(std::u16string(pText->GetText()), std::u16string(name.begin(), name.end())) << name;
  }
  // The city the dialogs name keeps its entry.
  EXPECT_GT(GAME_GetCityDisplayName(CMyString("Northwatch")), 0);
}

namespace {

// The start list keeps its castles in the larger start layout; a new campaign's start scales
// them onto the map, where each lands on the centre of the cell of the saved sample's castle,
// and lines the castle's facilities up beside it. The special castle keeps its point.
TEST_F(SampleCampaignTest, ANewCampaignMovesTheStartListsCastlesOntoTheSavedSamplesCells) {
  std::unique_ptr<CCampaignData> start = ReadMasterCampaign();
  ASSERT_NE(start, nullptr);
  const std::unique_ptr<CCampaignData> saved = sampledata::BuildSampleCampaign();
  CCastle* pWithFacility = start->m_castleList.FindByID(12);
  ASSERT_NE(pWithFacility, nullptr);
  CTerritory* pFacility = start->CreateTerritory(-1);
  pWithFacility->m_listFacilities.AddUnique(pFacility);

  int nSpecial = 0;
  for (const CCastle* pSaved : saved->m_castleList.m_lstCastles) {
    const CCastle* pStart = start->m_castleList.FindByID(pSaved->m_nID);
    ASSERT_NE(pStart, nullptr) << pSaved->m_nID;
    if (pSaved->IsSpecialCastle()) {
      ++nSpecial;
      EXPECT_EQ(pStart->m_ptPosition, pSaved->m_ptPosition) << pSaved->m_nID;
    } else {
      EXPECT_GT(pStart->m_ptPosition.m_nX, pSaved->m_ptPosition.m_nX) << pSaved->m_nID;
      EXPECT_GT(pStart->m_ptPosition.m_nY, pSaved->m_ptPosition.m_nY) << pSaved->m_nID;
    }
  }
  EXPECT_EQ(nSpecial, 1);

  start->BeginNewCampaign();
  const CPathMapInformation& map = saved->m_landPathMap;
  ASSERT_GT(map.GetColumns(), 0);
  for (const CCastle* pSaved : saved->m_castleList.m_lstCastles) {
    const CCastle* pStart = start->m_castleList.FindByID(pSaved->m_nID);
    const CPoint2i expected = pSaved->IsSpecialCastle()
                                  ? pSaved->m_ptPosition
                                  : map.CellCentre(map.PointToCell(pSaved->m_ptPosition));
    EXPECT_EQ(pStart->m_ptPosition, expected) << pSaved->m_nID;
  }
  const CPoint2i at = pWithFacility->m_ptPosition;
  EXPECT_EQ(pFacility->m_ptLocation, CPoint2i(at.m_nX + 210, at.m_nY));
  EXPECT_EQ(pFacility->m_ptSecondary, CPoint2i(at.m_nX + 58, at.m_nY + 198));
}

}  // namespace
