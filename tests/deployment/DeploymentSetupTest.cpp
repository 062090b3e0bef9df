// The battle set-up the deployment builds without a window: the army records of the sample
// quick battle, the start points and limits by facing, and the automatic deployment's rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "battlefield/Battlefield.h"
#include "command/FormationSet.h"
#include "deployment/DeployTestSupport.h"
#include "foundation/io/FileStream.h"
#include "persons/Person.h"
#include "platform/FileSystem.h"
#include "sampledata/BattleFiles.h"
#include "sampledata/BattlefieldFiles.h"
#include "sampledata/SampleData.h"
#include "shell/FileDefs.h"
#include "shell/OptionsInfo.h"
#include "support/SampleSet.h"
#include "support/WonBattle.h"

namespace {

class DeploySetupTest : public DeployTest {
 protected:
  // The general ids of an army record's slots that hold one.
  static std::set<int32_t> Generals(const CArmyInfo& a, int from, int to) {
    std::set<int32_t> out;
    for (int s = from; s <= to; ++s)
      if (a.m_nGeneralIDs[s] != -1) out.insert(a.m_nGeneralIDs[s]);
    return out;
  }
  // A computer army 1 whose lord and n subordinates the screen knows; the lord's character by
  // boldness, ambition, charisma and leadership.
  CDDModeTctcBrask& StartWithArmy(int n, int boldness, int ambition, int charisma, int leadership) {
    CDDModeTctcBrask& m = Start(SampleInfo(), false);
    CPerson* pLord = m.m_OwnedPersons.FindById(sampledata::kSampleTctcLords[1]);
    EXPECT_NE(pLord, nullptr);
    if (!pLord) return m;
    pLord->m_nBoldness = boldness;
    pLord->m_nAmbition = ambition;
    pLord->m_nCharisma = charisma;
    pLord->m_nLeadership = static_cast<int8_t>(leadership);
    // Subordinates beyond n serve another lord.
    for (int g = n + 1; g <= sampledata::kSampleTctcGenerals; ++g)
      if (CPerson* p = m.m_OwnedPersons.FindById(pLord->m_nID + g)) p->m_nSuperiorID = 1;
    return m;
  }
  // Army 1 deployed from the seed, with the formation database switched off.
  static void Deploy(CDDModeTctc& m, uint32_t seed, CBattleInfo& info) {
    g_dwGameFlags &= ~0x2u;
    m.FillBattleInfoHeader(info);
    SeedRandomStream(0, seed);
    m.DeployArmy(1, info);
  }
};

}  // namespace

TEST_F(DeploySetupTest, TheSampleRecordBuildsEveryArmysRecordWithStartPointsLimitsAndGenerals) {
  Start(SampleInfo(), false);                    // opened with the record, the screen keeps it
  CDDModeTctcBrask& m = Start(nullptr, false);  // the record read back from the autosave
  EXPECT_EQ(m.m_TctcInfo.m_nLordIDs[0], sampledata::kSampleTctcLords[0]);
  EXPECT_EQ(m.GetPlayerArmyIndex(), 0);
  EXPECT_EQ(m.m_nGeneralCount, sampledata::kSampleTctcGenerals + 1);
  EXPECT_EQ(m.GetMaxGenerals(0), 12);
  EXPECT_TRUE(m.IsLeftStrikeAllowed(0) && m.IsRightStrikeAllowed(0) && m.IsLeftDelayAllowed(0) &&
              m.IsRightDelayAllowed(0));
  // The player places the lord at the headquarters, five generals and one strike detachment.
  for (int e = 0; e <= 5; ++e) m.m_aGeneralEntries[e].nState = 2 + e;
  m.m_aGeneralEntries[6].nState = 2 + 12;
  m.m_aGeneralEntries[7].nState = 1;  // still being dragged: placed nowhere
  CBattleInfo info;
  m.BuildBattleInfo(info);
  EXPECT_STREQ(info.m_strBattlefieldName.GetString(), sampledata::kOpenFieldName);
  EXPECT_EQ(info.m_nBattlefieldNumber, 16);
  EXPECT_EQ(info.m_nWeather, 5) << "drawn on the screen, which never opened";
  EXPECT_EQ(info.m_anResultSetup[1], -1);
  const CArmyInfo& a0 = info.m_aArmyInfo[0];
  EXPECT_EQ(a0.m_ptStartPosition, CPoint2i(4000, 5420)) << "position 4 facing 0 on the 8000 field";
  EXPECT_EQ(a0.m_nLordID, sampledata::kSampleTctcLords[0]);
  EXPECT_EQ(a0.m_nArmyFormationID, m.m_WorkFormation.m_nFormationID);
  EXPECT_EQ(a0.m_nFirstRecordedFormationID, 23) << "the database's highest id";
  EXPECT_EQ(a0.m_eCivilization, 9);
  for (int s = 0; s <= 5; ++s) EXPECT_EQ(a0.m_nGeneralIDs[s], m.m_aGeneralEntries[s].pPerson->m_nID);
  EXPECT_EQ(a0.m_nGeneralIDs[12], m.m_aGeneralEntries[6].pPerson->m_nID);
  EXPECT_EQ(Generals(a0, 6, 11).size(), 0u);
  EXPECT_EQ(a0.m_listGenerals.GetCount(), 7);
  const CArmyInfo& a1 = info.m_aArmyInfo[1];
  EXPECT_EQ(a1.m_ptStartPosition, CPoint2i(4000, 2080)) << "position 0 facing 180";
  EXPECT_EQ(a1.m_nGeneralIDs[0], sampledata::kSampleTctcLords[1]);
  EXPECT_NE(m.m_FormationSet.m_ArmyFormations.FindByID(a1.m_nArmyFormationID), nullptr)
      << "the battle is never handed a formation its set lacks";
  const std::set<int32_t> divisions = Generals(a1, 1, 11), detachments = Generals(a1, 12, 19);
  EXPECT_GE(divisions.size(), 8u);
  EXPECT_LE(detachments.size(), 3u);
  for (int32_t id : divisions) EXPECT_EQ(detachments.count(id), 0u) << id;
  for (int32_t id : divisions) EXPECT_EQ(id / 100, sampledata::kSampleTctcLords[1] / 100) << "his own men";
  EXPECT_EQ(info.m_aArmyInfo[2].m_nNationID, -1);
  EXPECT_EQ(Generals(info.m_aArmyInfo[2], 0, 24).size(), 0u) << "no army, nothing deployed";
}

TEST_F(DeploySetupTest, ARecordNamingItsBattlefieldAloneGivesTheBattleTheFieldsNumber) {
  // The campaign map's engagement names the battlefield and leaves its values unset.
  CTctcInfo* pInfo = SampleInfo();
  pInfo->m_nBattlefieldType = -1;
  CDDModeTctcBrask& m = Start(pInfo, false);
  CBattleInfo info;
  m.FillBattleInfoHeader(info);
  EXPECT_STREQ(info.m_strBattlefieldName.GetString(), sampledata::kOpenFieldName);
  EXPECT_EQ(info.m_nBattlefieldNumber, m.m_pBattlefield->m_Info.m_nBattlefieldNumber);
  EXPECT_EQ(info.m_nBattlefieldNumber, 16);
}

TEST_F(DeploySetupTest, StartPointsFollowFacingAndPositionAndTheFacingDecidesTheLimits) {
  CDDModeTctcBrask& m = Start(SampleInfo(), false);
  CBattlefield& field = *m.m_pBattlefield;
  struct Case {
    int W, H;
    float heading;
    int position;
    CPoint2i expected;
  } cases[] = {
      {6400, 6400, 0.0f, 4, {3200, 4736}},    // no 500 off: H is not above 6400
      {8000, 8000, 0.0f, 4, {4000, 5420}},    // 500 off on a larger open field
      {8000, 8000, 90.0f, 6, {2080, 4000}},   // direction 2: position 6 ...
      {8000, 8000, 90.0f, 7, {2080, 4000}},   // ... and 7 are one point
      {8000, 8000, 270.0f, 1, {5920, 4000}},  // direction 6
      {8000, 8000, 180.0f, 0, {4000, 2080}},  // direction 4
      {8000, 8000, 0.0f, 0, {-1000, -1000}},  // no such position facing 0
  };
  for (const Case& c : cases) {
    field.m_nWidth = c.W;
    field.m_nHeight = c.H;
    COrientation facing;
    facing.SetHeading(c.heading);
    EXPECT_EQ(m.GetArmyStartPoint(c.position, facing, true), c.expected) << c.heading << " " << c.position;
  }
  COrientation o;
  for (auto [heading, faces] : {std::pair{350.0f, true}, {348.0f, false}, {11.0f, true}, {12.0f, false}}) {
    o.SetHeading(heading);
    EXPECT_EQ(CDDModeTctc::FacesHeadingZero(o), faces) << heading;
  }
  EXPECT_EQ(CDDModeTctc::GetCivilizationMask(3), 8u);
  EXPECT_EQ(CDDModeTctc::GetCivilizationMask(9), 512u);
  EXPECT_EQ(CDDModeTctc::GetCivilizationMask(42), 1u);
  // Facing 0 reads the second side set-up, any other facing the first.
  field.m_Info.m_aSideSetup[1].m_nMaxDivisions = 7;
  field.m_Info.m_aSideSetup[1].m_abSlotsOpen[2] = false;
  EXPECT_EQ(m.GetMaxGenerals(0), 7);
  EXPECT_FALSE(m.IsRightStrikeAllowed(0));
  EXPECT_EQ(m.GetMaxGenerals(1), 12);
  EXPECT_TRUE(m.IsRightStrikeAllowed(1));
}

TEST_F(DeploySetupTest, AutomaticDeploymentKeepsItsRulesWhateverTheDraws) {
  g_bBuildClassicWorldMap = true;  // the slot filling by preferred troop types
  struct Case {
    const char* name;
    int subordinates, boldness, ambition, charisma, leadership;
    bool bDelayPossible, bStrikePossible;
  } cases[] = {
      // Aggression 0: the plan roll is drawn from 1..0, swapped: 0 or 1, the plan 0x400.
      {"aggression 0", 12, 0, 0, 100, 100, false, true},
      // Six or fewer candidates never send a strike detachment.
      {"six candidates", 6, 100, 100, 0, 100, true, false},
      {"any plan", 12, 60, 60, 40, 100, true, true},
  };
  for (const Case& c : cases) {
    CDDModeTctcBrask& m = StartWithArmy(c.subordinates, c.boldness, c.ambition, c.charisma, c.leadership);
    for (uint32_t seed = 1; seed <= 12; ++seed) {
      SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
      CBattleInfo info;
      Deploy(m, seed, info);
      const CArmyInfo& a = info.m_aArmyInfo[1];
      const std::set<int32_t> strike = Generals(a, 12, 17), delay = Generals(a, 18, 19);
      EXPECT_LE(strike.size() + delay.size(), 3u);
      EXPECT_TRUE(strike.empty() || delay.empty()) << "strike or delay, never both";
      if (!c.bDelayPossible) {
        EXPECT_TRUE(delay.empty());
      }
      if (!c.bStrikePossible) {
        EXPECT_TRUE(strike.empty());
      }
      EXPECT_EQ(a.m_nGeneralIDs[0], sampledata::kSampleTctcLords[1]);
      const size_t placed = Generals(a, 1, 19).size();
      EXPECT_EQ(placed, static_cast<size_t>(std::min(c.subordinates, 11 + static_cast<int>(strike.size() + delay.size()))))
          << "every candidate placed while slots remain";
    }
  }
}

TEST_F(DeploySetupTest, APlanRollOf90OrMoreSendsNoDetachmentsButMakesItsDraws) {
  g_bBuildClassicWorldMap = true;
  CDDModeTctcBrask& m = StartWithArmy(12, 100, 100, -100, 101);
  // Aggression 4/3: the plan roll is 1..133, drawn after the formation's choice. A seed that
  // rolls 90 or more.
  uint32_t seed = 1;
  int32_t nChoiceDraws = 0;
  for (;; ++seed) {
    SeedRandomStream(0, seed);
    const int32_t before = GetRandomDrawCount();
    (void)m.ChooseArmyFormation(16, nullptr, 6, 1);
    nChoiceDraws = GetRandomDrawCount() - before;
    if (RandomInt(1, 133, 0, __FILE__, __LINE__) >= 90) break;
  }
  CBattleInfo info;
  m.FillBattleInfoHeader(info);
  g_dwGameFlags &= ~0x2u;
  SeedRandomStream(0, seed);
  const int32_t before = GetRandomDrawCount();
  m.DeployArmy(1, info);
  EXPECT_EQ(Generals(info.m_aArmyInfo[1], 12, 19).size(), 0u);
  // The plan roll, r1 (leadership 101 always beats it), the unused draw, r2 and, strike and
  // delay both 0, r3.
  EXPECT_EQ(GetRandomDrawCount() - before, nChoiceDraws + 5);
}

TEST_F(DeploySetupTest, TheSameSeedDeploysTheSameArmy) {
  CBattleInfo first, second;
  Deploy(Start(SampleInfo(), false), 77, first);
  Deploy(Start(SampleInfo(), false), 77, second);
  const CArmyInfo &a = first.m_aArmyInfo[1], &b = second.m_aArmyInfo[1];
  EXPECT_EQ(a.m_nArmyFormationID, b.m_nArmyFormationID);
  for (int s = 0; s < ARMY_GENERAL_SLOTS; ++s) {
    EXPECT_EQ(a.m_nGeneralIDs[s], b.m_nGeneralIDs[s]) << s;
    EXPECT_EQ(a.GetDivInitBehaviour(s), b.GetDivInitBehaviour(s)) << s;
  }
}

TEST_F(DeploySetupTest, AMissingLordOrFormationLeavesTheLordAloneAndNoFormationTheSetLacks) {
  {
    // The lord's id is no person of the screen: his id in slot 0, nothing else.
    CTctcInfo* pInfo = SampleInfo();
    pInfo->m_nLordIDs[1] = 4242;
    CDDModeTctcBrask& m = Start(pInfo, false);
    CBattleInfo info;
    Deploy(m, 3, info);
    EXPECT_EQ(info.m_aArmyInfo[1].m_nGeneralIDs[0], 4242);
    EXPECT_EQ(Generals(info.m_aArmyInfo[1], 1, 24).size(), 0u);
    m.CollectArmyPersons(info);
    EXPECT_EQ(info.m_aArmyInfo[1].m_listGenerals.GetCount(), 0) << "an unknown general is skipped";
  }
  {
    // No formation of the civilization's mask: the army takes formation -1 and its lord only.
    CDDModeTctcBrask& m = Start(SampleInfo(), false);
    m.m_FormationSet.m_ArmyFormations.Clear(true);
    CBattleInfo info;
    Deploy(m, 3, info);
    EXPECT_EQ(info.m_aArmyInfo[1].m_nArmyFormationID, -1);
    EXPECT_EQ(info.m_aArmyInfo[1].m_nGeneralIDs[0], sampledata::kSampleTctcLords[1]);
    EXPECT_EQ(Generals(info.m_aArmyInfo[1], 1, 24).size(), 0u);
  }
}

TEST_F(DeploySetupTest, AFullDatabaseLosesItsMostUsedPlanAndALinkedChainEndsAtARepeat) {
  // 5001 learned formations: formation 1 used most, formations 2-10 stages of its plan, the
  // others plans of their own; formation 1 links to 2 and 2 back to 1.
  CFormationSet db;
  sampledata::BuildSampleFormationDatabase(db);
  const auto* pTemplate = static_cast<const CArmyFormation*>(db.m_ArmyFormations.FindByID(1));
  ASSERT_NE(pTemplate, nullptr);
  std::vector<CArmyFormation*> formations;
  for (int32_t id = 1; id <= 5001; ++id) {
    auto* f = new CArmyFormation(id);
    f->Assign(*pTemplate, false);
    f->m_nFormationID = id;
    f->m_nParam1 = id == 1 ? 9 : 1;
    f->m_nLinkedFromID = id >= 2 && id <= 10 ? 1 : -1;
    f->m_nRecordedBattlefield = id <= 10 ? 16 : 99;  // only the plan's stages fit the field
    f->m_RecordedOrientation.SetHeading(180.0f);
    formations.push_back(f);
  }
  formations[0]->m_lstLinkedIDs.AddTail(2);
  formations[1]->m_lstLinkedIDs.AddTail(1);
  db.m_ArmyFormations.Clear(true);
  for (CArmyFormation* f : formations) db.m_ArmyFormations.Add(f);
  {
    CFileStream fs;
    ASSERT_TRUE(FILE_Open(fs, 3728, "wb"));
    ASSERT_TRUE(db.Write(fs));
  }
  std::remove(plat::ResolvePath(FILE_GetFileName(3729).c_str()).c_str());
  CDDModeTctcBrask& m = Start(SampleInfo(), false);
  CBattleInfo info;
  m.FillBattleInfoHeader(info);
  ASSERT_EQ(g_dwGameFlags & 0x3, 0x3u) << "the screen switches the database on";
  SeedRandomStream(0, 5);
  m.DeployArmy(1, info);
  EXPECT_EQ(m.m_DatabaseFormations.m_ArmyFormations.GetCount(), 5001 - 10) << "plan 1 went whole";
  EXPECT_EQ(g_dwGameFlags & 0x1, 0u);
  // The pruned plan held the only formations learned on this field: none is picked, the
  // database is off and the army takes its own formation.
  EXPECT_EQ(g_dwGameFlags & 0x2, 0u);
  EXPECT_NE(m.m_FormationSet.m_ArmyFormations.FindByID(info.m_aArmyInfo[1].m_nArmyFormationID), nullptr);
  EXPECT_FALSE(plat::FileExists(plat::ResolvePath(FILE_GetFileName(3729).c_str()).c_str()));
}

TEST_F(DeploySetupTest, APickedDatabaseFormationIsWrittenWithItsChainForTheBattle) {
  CFormationSet db;
  sampledata::BuildSampleFormationDatabase(db);
  // Formation 6 (learned facing 180) links to 8, 8 back to 6: the chain holds each once.
  for (CFormation* f : db.m_ArmyFormations.m_lstFormations) {
    auto* p = static_cast<CArmyFormation*>(f);
    if (p->m_nFormationID == 6) p->m_lstLinkedIDs.AddTail(8);
    if (p->m_nFormationID == 8) p->m_lstLinkedIDs.AddTail(6);
    if (p->m_RecordedOrientation.GetHeading() == 180.0f)
      p->m_nRecordedBattlefield = p->m_nFormationID == 6 ? 16 : 99;
  }
  {
    CFileStream fs;
    ASSERT_TRUE(FILE_Open(fs, 3728, "wb"));
    ASSERT_TRUE(db.Write(fs));
  }
  bool bPicked = false;
  for (uint32_t seed = 1; seed <= 5 && !bPicked; ++seed) {
    CDDModeTctcBrask& m = Start(SampleInfo(), false);
    CBattleInfo info;
    m.FillBattleInfoHeader(info);
    SeedRandomStream(0, seed);
    m.DeployArmy(1, info);
    bPicked = info.m_aArmyInfo[1].m_nArmyFormationID == 6;
  }
  ASSERT_TRUE(bPicked) << "one candidate is picked 99 times in 100";
  CFormationSet chosen;
  CFileStream fs;
  ASSERT_TRUE(FILE_Open(fs, 3729, "rb") && chosen.Read(fs));
  std::vector<int32_t> ids;
  for (CFormation* f : chosen.m_ArmyFormations.m_lstFormations) ids.push_back(f->m_nFormationID);
  EXPECT_EQ(ids, (std::vector<int32_t>{6, 8}));
  EXPECT_GT(chosen.m_DivFormations.GetCount(), 0);
}

TEST_F(DeploySetupTest, ThePemraAndOzulCastleFieldsMoveTheFarLineButNotForArmyOne) {
  CDDModeTctcBrask& m = Start(SampleInfo(), false);
  COrientation south;
  south.SetHeading(180.0f);
  // The sample field's number 16 is a castle battlefield's in Pemra and Ozul, not in Brask.
  struct Case {
    EGameVariant v;
    bool bNotArmy1;
    int32_t y;
  } cases[] = {{EGameVariant::Pemra, true, 2580}, {EGameVariant::Ozul, true, 2580},
               {EGameVariant::Pemra, false, 2080}, {EGameVariant::Brask, true, 2080}};
  for (const Case& c : cases) {
    SetVariant(c.v);
    EXPECT_EQ(m.GetArmyStartPoint(0, south, c.bNotArmy1), CPoint2i(4000, c.y)) << VariantName(c.v);
  }
  SetVariant(EGameVariant::Brask);
}

TEST_F(DeploySetupTest, AQuickBattleFoughtToItsEndLeavesEveryFileTheSampleShipsAsItWas) {
  // Pictures are links to the shared set, which the program refuses to write through; every
  // other file is the working copy's own.
  const CSampleFilesSnapshot shipped(Folder());
  ASSERT_GT(shipped.GetCount(), 100u);
  // The settings as the game reads them at its start: the screens' first-visit help pages
  // store their flags in them as they show.
  COptionsInfo options;
  ASSERT_TRUE(GAME_ReadOptionsFile(options));
  const ScopedValue<COptionsInfo*> optionsInUse{g_pOptions, &options};
  // A quick battle other than the sample's: the screen opens with its record and builds it.
  CTctcInfo* pInfo = SampleInfo();
  pInfo->m_nMorales[1] = 40;
  pInfo->m_nBattlefieldParam = 2;
  CDDModeTctcBrask& m = Start(pInfo, true);
  CBattleInfo info;
  m.BuildBattleInfo(info);
  EXPECT_EQ(info.m_aArmyInfo[1].m_nMorale, 40);
  // The player deploys and the battle is fought to its end: its learning step counts the
  // player's formations in his database, which the next deployment reads.
  for (int e = 0; e <= 5; ++e) m.m_aGeneralEntries[e].nState = 2 + e;
  g_pCurrentMode = m_pMode.release();
  ASSERT_NE(g_pCurrentMode->SignalModeChange(MODE_BTTL3D), nullptr);
  ASSERT_TRUE(WinHandedOverBattle()) << NewLog();
  ASSERT_EQ(GAME_ChangeModes(MODE_AFBT), 0) << NewLog();
  // The after-battle screen leads back to the main menu, which looks the database over.
  ASSERT_EQ(LeaveAfterBattle(), MODE_MENU);
  ASSERT_EQ(GAME_ChangeModes(MODE_MENU), 0) << NewLog();
  for (const std::string& rel : shipped.ChangedSince()) ADD_FAILURE() << rel << " was written";
  // The first-visit help the screen showed is kept in the player's own copy of the settings.
  COptionsInfo stored;
  {
    CFileStream fs;
    ASSERT_TRUE(fs.Open(FILE_GetPlayerOptionsFileName().c_str(), "rb") && stored.Read(fs));
  }
  EXPECT_TRUE(stored.m_abHelpShown[TCTC_HELP_SET]);
  CFormationSet database;
  {
    CFileStream fs;
    ASSERT_TRUE(FILE_Open(fs, 3728, "rb") && database.Read(fs));
  }
  EXPECT_GT(database.m_ArmyFormations.GetCount(), 0);
  // The screen keeps its record where the game keeps it, for the next time it opens.
  Start(nullptr, false);
  EXPECT_EQ(m_pMode->m_TctcInfo.m_nMorales[1], 40);
}

TEST_F(DeploySetupTest, DamagedPersonsAndCustomFormationsLeaveDefaultsAndADamagedRecordSendsBack) {
  auto bytesOf = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  auto writeAll = [](const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  };
  const std::string autosave = plat::ResolvePath(FILE_GetFileName(10153).c_str());
  const std::string persons = plat::ResolvePath(FILE_GetFileName(sampledata::kSampleTctcPersonsFileId).c_str());
  const std::string keptAutosave =
      bytesOf(plat::ResolvePath(sampledata::SampleTctcRecordPath().c_str()));
  const std::string keptPersons = bytesOf(persons);
  ASSERT_FALSE(keptAutosave.empty());
  ASSERT_FALSE(keptPersons.empty());
  // A record cut in the middle: the screen has no battle to deploy and goes back.
  writeAll(autosave, keptAutosave.substr(0, keptAutosave.size() / 2));
  {
    CDDModeTctcBrask& m = Start(nullptr, false);
    EXPECT_TRUE(m.m_bRefused);
    for (int32_t id : m.m_TctcInfo.m_nNationIDs) EXPECT_EQ(id, -1) << "nothing taken";
  }
  writeAll(autosave, keptAutosave);
  // A persons file cut short: no generals, the lords' ids alone.
  writeAll(persons, keptPersons.substr(0, 300));
  {
    CDDModeTctcBrask& m = Start(SampleInfo(), false);
    EXPECT_EQ(m.m_OwnedPersons.GetCount(), 0);
    CBattleInfo info;
    Deploy(m, 9, info);
    EXPECT_EQ(info.m_aArmyInfo[1].m_nGeneralIDs[0], sampledata::kSampleTctcLords[1]);
    EXPECT_EQ(Generals(info.m_aArmyInfo[1], 1, 24).size(), 0u);
  }
  writeAll(persons, keptPersons);
  // A custom formation file that cannot be read: the default lists stay in force.
  const std::string custom = FILE_GetFileName(9 + 9 * 1 - 3);
  if (!custom.empty()) {
    const std::string path = sampledata::PrepareSamplePath(".", custom);
    writeAll(path, std::string("\x02\x00\x00\x00\xff\xff\xff\x7f", 8));
    CDDModeTctcBrask& m = Start(SampleInfo(), false);
    EXPECT_EQ(m.m_CustomFormations.GetCount(), 0);
    EXPECT_TRUE(m.m_bUseDefaultFormationList);
    EXPECT_EQ(m.m_FormationSet.m_ArmyFormations.GetMaxID(), m.m_nMaxFormationID);
    std::remove(path.c_str());
  }
}
