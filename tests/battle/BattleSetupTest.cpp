// The battle's shared set-up on the sample battle with army 0 the player's: the reserves' clash
// before the battle (some divisions moved into the reserve slots: who comes, when, and what the
// player is told) and the formation sets the armies are built from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "army/Army.h"
#include "army/ArmyInfo.h"
#include "army/ArmyList.h"
#include "battle/BattleSetup.h"
#include "battlefield/BattleInfo.h"
#include "battlefield/Battlefield.h"
#include "campaign/TroopLimits.h"
#include "command/ArmyFormation.h"
#include "command/Division.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/math/MathLib.h"
#include "persons/Person.h"
#include "persons/PersonList.h"
#include "platform/FileSystem.h"
#include "shell/FileDefs.h"
#include "sampledata/BattleSetupFile.h"
#include "shell/GameFlags.h"
#include "support/SampleSet.h"
#include "support/ScopedGlobals.h"
#include "support/TempWorkDir.h"
#include "units/Unit.h"

namespace {

struct SPopup {
  int nId;
  int nFrame;
  int nValue;
};

class RecordingHooks : public CBattleSetupHooks {
 public:
  void AddPopupMsg(int nPopupId, int nFrame, void*, int nValue) override {
    popups.push_back({nPopupId, nFrame, nValue});
  }
  std::vector<SPopup> popups;
};

class BattleSetupTest : public WorkDirTest {
 protected:
  void SetUp() override {
    CopySampleSet(m_dir.Path(), {"Brask"});
    CFileStream fs;
    ASSERT_TRUE(fs.Open(sampledata::kSampleBattleSetupFile, "rb") && m_Info.Read(fs));
    m_Info.m_aArmyInfo[0].m_Player.m_nControlType = 0;  // army 0 is the player's
  }
  // The general of a slot moves to another slot.
  void MoveGeneral(int nArmy, int nFrom, int nTo) {
    CArmyInfo& a = m_Info.m_aArmyInfo[nArmy];
    a.SetGeneralID(nTo, a.m_nGeneralIDs[nFrom]);
    a.SetGeneralID(nFrom, -1);
  }
  CDivision* Division(int nArmy, int nSlot) {
    return m_Setup.m_pBattlefield->m_Armies.FindById(nArmy)->FindDivision(nSlot, false);
  }

  CBattleInfo m_Info;
  CBattleSetup m_Setup;
  RecordingHooks m_Hooks;
  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
};

TEST_F(BattleSetupTest, ABattleWithoutReservesHasEveryDivisionPresentAndTellsNothing) {
  std::string error;
  ASSERT_TRUE(m_Setup.Build(m_Info, 7, 0, &m_Hooks, &error)) << error;
  EXPECT_TRUE(m_Hooks.popups.empty());
  for (const CDivision* d : m_Setup.m_pBattlefield->m_Divisions.m_lstDivisions)
    EXPECT_EQ(d->m_nArrivalFrame, -1) << d->m_nArmyID << "/" << d->m_nDivID;
}

TEST_F(BattleSetupTest, TheWinningSidesReservesArriveAndTheLeadersAndLosersNever) {
  // Own group A: a reserve (12) and a leader (18); the enemy's B: one reserve (15), its A: 13.
  MoveGeneral(0, 6, 12);
  MoveGeneral(0, 7, 18);
  MoveGeneral(1, 6, 15);
  MoveGeneral(1, 7, 13);
  for (uint32_t dwSeed : {3u, 11u, 29u}) {
    SCOPED_TRACE(dwSeed);
    m_Hooks.popups.clear();
    std::string error;
    ASSERT_TRUE(m_Setup.Build(m_Info, dwSeed, 0, &m_Hooks, &error)) << error;
    // Pair 0 (own A with its leader against the enemy's B) is won: the own reserve comes, the
    // leader never does, the enemy's B never. Pair 1 has no own reserve: the enemy's A comes.
    const int nOwn = Division(0, 12)->m_nArrivalFrame;
    EXPECT_GT(nOwn, 0);
    EXPECT_EQ(Division(0, 18)->m_nArrivalFrame, -2);
    EXPECT_EQ(Division(1, 15)->m_nArrivalFrame, -2);
    EXPECT_GT(Division(1, 13)->m_nArrivalFrame, 0);
    // The player hears of the won clash when the own reserve arrives (the earliest arrival + 5).
    ASSERT_EQ(m_Hooks.popups.size(), 1u);
    EXPECT_TRUE(m_Hooks.popups[0].nId == 30 || m_Hooks.popups[0].nId == 31) << m_Hooks.popups[0].nId;
    EXPECT_EQ(m_Hooks.popups[0].nFrame, nOwn + 5);
    EXPECT_EQ(m_Hooks.popups[0].nValue, 12);
    // The clash cost both lists units.
    EXPECT_LT(Division(1, 15)->GetUnitCount(true, true, -1), Division(1, 15)->GetUnitCount(false, false, -1));
  }
}

TEST_F(BattleSetupTest, ALostClashWithNoOwnReserveTellsThePlayerWhenTheEnemyArrives) {
  // Only the enemy has a reserve (its B, slot 15) against the own A, which is empty: the own
  // side loses the pair, the enemy's reserve comes, and with no own division nothing is said.
  MoveGeneral(1, 7, 15);
  std::string error;
  ASSERT_TRUE(m_Setup.Build(m_Info, 5, 0, &m_Hooks, &error)) << error;
  EXPECT_GT(Division(1, 15)->m_nArrivalFrame, 0);
  EXPECT_TRUE(m_Hooks.popups.empty());
}

TEST_F(BattleSetupTest, ThePlayersOwnMissingFormationSetIsLoggedAndHisArmyStillStands) {
  // The player asks for his own formation lists, which the data folder does not hold.
  m_Info.m_aArmyInfo[0].m_bShouldUseDefaultArmyFormList = false;
  std::filesystem::remove(plat::ResolvePath(FILE_GetFileName(3727).c_str()));
  ScopedLogFile log(LOG_WARNING);
  std::string error;
  ASSERT_TRUE(m_Setup.Build(m_Info, 7, 0, &m_Hooks, &error)) << error;
  EXPECT_NE(log.Text().find("cannot be read"), std::string::npos);
  EXPECT_EQ(m_Setup.m_LocalHumanPlayerFormationSet.m_ArmyFormations.GetCount(), 0);
  EXPECT_GT(m_Setup.m_ComputerFormationSet.m_ArmyFormations.GetCount(), 0);
  EXPECT_EQ(m_Setup.GetArmyCount(), 2);
  EXPECT_FALSE(m_Setup.m_pBattlefield->m_Armies.FindById(0)->m_listDivisions.IsEmpty());
}

TEST_F(BattleSetupTest, EveryDivisionStartsWithAnOrderWhereItStandsByItsInitialBehaviour) {
  const struct {
    int nBehaviour;
    int32_t nTypeWord;
  } table[] = {{1, 2}, {2, 2}, {4, 512}, {8, 512}, {16, 512}, {32, 512}, {512, 512},
               {0, 128}, {64, 128}, {128, 128}, {-1, 128}};
  for (const auto& c : table)
    EXPECT_EQ(CBattleSetup::OrderTypeFromInitBehaviour(c.nBehaviour), c.nTypeWord) << c.nBehaviour;
  // Every division has its first order before the first frame. A formation slot's order keeps
  // the type word of its behaviour (the division's standing order carries it, so the orders that
  // follow keep it too); the other slots' orders leave the division's own type word alone.
  const int behaviours[] = {1, 4, 0};
  for (CArmyInfo& a : m_Info.m_aArmyInfo)
    for (int nSlot = 0; nSlot < ARMY_GENERAL_SLOTS; ++nSlot)
      a.SetDivInitBehaviour(nSlot, behaviours[nSlot % 3]);
  std::string error;
  ASSERT_TRUE(m_Setup.Build(m_Info, 7, 0, &m_Hooks, &error)) << error;
  int nFormationSlots = 0;
  for (const CDivision* d : m_Setup.m_pBattlefield->m_Divisions.m_lstDivisions) {
    EXPECT_NE(d->m_Order.GetType(), -1) << d->m_nArmyID << "/" << d->m_nDivID;
    if (d->m_nDivID > 11) continue;
    ++nFormationSlots;
    EXPECT_EQ(d->m_Order.GetStance(), CBattleSetup::OrderTypeFromInitBehaviour(behaviours[d->m_nDivID % 3]))
        << d->m_nArmyID << "/" << d->m_nDivID;
  }
  EXPECT_GE(nFormationSlots, 3) << "every behaviour of the table is met";
  // Every army fights at the battle's AI level, its temperament drawn for it.
  for (const CArmy* army : m_Setup.m_pBattlefield->m_Armies.m_lstArmies) {
    EXPECT_EQ(army->m_nAILevel, 5) << army->m_nArmyID;
    EXPECT_GE(army->m_nTemperament, 1);
    EXPECT_LE(army->m_nTemperament, 5);
  }
}

// Every army raises two flags, and its flag point is where the second one stands. The sample
// fields have no flag points, so the holders' flags too stand beside their army's lord.
TEST_F(BattleSetupTest, TheArmysFlagPointIsWhereItsLastFlagStands) {
  for (const char* pszSetup : {sampledata::kSampleBattleSetupFile, sampledata::kSampleCastleSetupFile}) {
    SCOPED_TRACE(pszSetup);
    CBattleInfo info;
    CFileStream fs;
    ASSERT_TRUE(fs.Open(pszSetup, "rb") && info.Read(fs));
    std::string error;
    ASSERT_TRUE(m_Setup.Build(info, 7, -1, nullptr, &error)) << error;
    const CBattlefield& bf = *m_Setup.m_pBattlefield;
    for (const CPoint2i& pt : bf.m_Info.m_ptMarker) ASSERT_EQ(pt, CPoint2i(-1, -1));
    bool bSecondSide = false;
    for (const CArmy* army : bf.m_Armies.m_lstArmies) {
      SCOPED_TRACE(army->m_nArmyID);
      bSecondSide |= army->IsOnSecondSide();
      ASSERT_NE(army->m_apFlags[0], nullptr);
      ASSERT_NE(army->m_apFlags[1], nullptr);
      const CPoint2i pt0 = army->m_apFlags[0]->m_ptPosition, pt1 = army->m_apFlags[1]->m_ptPosition;
      EXPECT_NE(pt0, pt1) << "the two flags stand apart";
      EXPECT_EQ(army->m_ptFlagPoint, pt1);
      const CUnit* pLord = army->GetLordUnit(true);
      ASSERT_NE(pLord, nullptr);
      for (const CPoint2i& pt : {pt0, pt1})
        EXPECT_TRUE(IsWithinDistance(pt, pLord->GetPosition(false), 600)) << "beside the lord";
    }
    EXPECT_TRUE(bSecondSide);
  }
}

// The generals the set-up links to persons fight as those persons: their troop types and counts
// make the divisions, their names and portraits go with them. The persons come from the persons
// file the set-up names (a network battle's, which both peers wrote; the deployment's of a
// battle without a campaign) or are linked to the armies (a replay, a deployment). The battle
// holds copies of its own, which outlive the persons; a general without a person stands in with
// the most troops of his slot's type.
TEST_F(BattleSetupTest, TheGeneralsLinkedToPersonsFightWithTheirOwnTroops) {
  const auto& generals = m_Info.m_aArmyInfo[0].m_listGenerals.m_lstValues;
  const std::vector<int32_t> ids(generals.begin(), generals.end());
  ASSERT_GE(ids.size(), 5u);
  // Troop type, troop count and the units his division fields of them; none is the type the
  // stand-in of his slot would take.
  struct SGeneral {
    int32_t nType, nTroops, nUnits;
  };
  const SGeneral kGenerals[] = {{1, 60, 60}, {2, 40, 39}, {0, 80, 80}, {0, 20, 20}};
  constexpr int32_t kPersonsFile = 3733;
  enum class EFrom { NetworkFile, DeploymentFile, Linked };
  for (const EFrom from : {EFrom::NetworkFile, EFrom::DeploymentFile, EFrom::Linked}) {
    SCOPED_TRACE(from == EFrom::NetworkFile ? "network battle" : from == EFrom::Linked ? "linked" : "deployment");
    CPersonList persons;
    std::map<int32_t, SGeneral> expected;
    for (size_t i = 0; i + 1 < ids.size(); ++i) {  // the last general has no person
      const SGeneral& g = kGenerals[i % std::size(kGenerals)];
      auto* p = new CPerson;
      p->m_nID = ids[i];
      p->m_nTroopType = g.nType;
      p->m_nTroopCount = g.nTroops;
      p->m_nLeadership = static_cast<int8_t>(30 + i);
      std::snprintf(p->m_szFullName, sizeof p->m_szFullName, "Gen%d Ortal", ids[i]);
      std::snprintf(p->m_szPortrait, sizeof p->m_szPortrait, "portrait%d.bmp", ids[i]);
      persons.AddTail(p);
      expected[ids[i]] = g;
    }
    CBattleInfo info;
    CFileStream fs;
    ASSERT_TRUE(fs.Open(sampledata::kSampleBattleSetupFile, "rb") && info.Read(fs));
    fs.Close();
    if (from == EFrom::Linked) {
      info.m_aArmyInfo[0].RelinkPersons([&] {
        std::map<int32_t, CPerson*> m;
        for (CPerson* p : persons.m_lstPersons) m[p->m_nID] = p;
        return m;
      }());
    } else {
      CFileStream out;
      ASSERT_TRUE(FILE_Open(out, kPersonsFile, "wb") && persons.Write(out, false));
      out.Close();
      if (from == EFrom::NetworkFile) info.m_nBattleType = 2;
      info.m_nAfterBattleValue = kPersonsFile;
    }
    CBattleSetup setup;
    std::string error;
    ASSERT_TRUE(setup.Build(info, 7, 0, nullptr, &error)) << error;
    // The persons go before the battle does.
    persons.Clear(true);
    const CArmy* pArmy = setup.m_pBattlefield->m_Armies.FindById(0);
    ASSERT_NE(pArmy, nullptr);
    int nLinked = 0;
    for (const CDivision* d : pArmy->m_listDivisions.m_lstDivisions) {
      ASSERT_NE(d->m_pGeneral, nullptr);
      const CPerson& g = *d->m_pGeneral;
      SCOPED_TRACE(testing::Message() << "general " << g.m_nID);
      const auto it = expected.find(g.m_nID);
      if (it == expected.end()) {
        EXPECT_EQ(g.m_nTroopCount, GetMaxTroopsOfUnitType(g.m_nTroopType)) << "a stand-in";
        EXPECT_STREQ(g.m_szFullName, "");
        continue;
      }
      ++nLinked;
      EXPECT_EQ(g.m_nTroopType, it->second.nType);
      EXPECT_EQ(d->m_nDivType, it->second.nType);
      EXPECT_EQ(g.m_nTroopCount, it->second.nTroops);
      EXPECT_EQ(d->m_nInitialUnitCount, it->second.nUnits);
      EXPECT_EQ(g.m_nLeadership, 30 + std::distance(ids.begin(), std::find(ids.begin(), ids.end(), g.m_nID)));
      EXPECT_EQ(std::string(g.m_szFullName), "Gen" + std::to_string(g.m_nID) + " Ortal");
      EXPECT_EQ(std::string(g.m_szPortrait), "portrait" + std::to_string(g.m_nID) + ".bmp");
    }
    EXPECT_EQ(nLinked, static_cast<int>(ids.size()) - 1);
  }
}

// The sample armies' formation asks riflemen of every front slot: the generals the battle makes
// take them only up to the nation's quota (nation 1: three, nation 2: four), cavalry up to its
// quota after them, and each leads the most troops of his type: 80 riflemen or infantry make four
// battalions of 20, 40 cavalry 12, 9, 9 and 9 units.
TEST_F(BattleSetupTest, TheGeneralsItMakesTakeRiflemenAndCavalryWithinTheNationsQuotas) {
  std::string error;
  ASSERT_TRUE(m_Setup.Build(m_Info, 7, 0, &m_Hooks, &error)) << error;
  const int kTypes[2][sampledata::kSampleBattleDivisions] = {{0, 3, 3, 3, 2, 2, 2, 2},
                                                             {0, 3, 3, 3, 3, 2, 2, 2}};
  for (int a = 0; a < 2; ++a)
    for (int s = 0; s < sampledata::kSampleBattleDivisions; ++s) {
      SCOPED_TRACE(testing::Message() << "army " << a << " slot " << s);
      const CDivision* d = Division(a, s);
      ASSERT_NE(d, nullptr);
      ASSERT_NE(d->m_pGeneral, nullptr);
      EXPECT_EQ(d->m_pGeneral->m_nTroopType, kTypes[a][s]);
      EXPECT_EQ(d->m_nDivType, kTypes[a][s]);
      EXPECT_EQ(d->m_pGeneral->m_nTroopCount, kTypes[a][s] == 2 ? 40 : 80);
      EXPECT_EQ(d->m_nInitialUnitCount, kTypes[a][s] == 2 ? 39 : 80);
    }
}

// The slots in the order the formation fills them (its slot codes): riflemen, then cavalry, while
// their quotas last; then each slot's first preferred type with a quota left, archers counted as
// riflemen and any other type than 0 to 3 as infantry. The lord's slot keeps its own first type.
TEST(BattleSetupStandInTest, TroopTypesFollowTheSlotOrderTheQuotasAndThePreferences) {
  CArmyFormation formation(1);
  for (int s = 0; s < ARMY_FORMATION_SLOTS; ++s) {
    formation.m_aSlotRank[s] = static_cast<uint8_t>(ARMY_FORMATION_SLOTS - s);  // the last first
    const int32_t prefs[4] = {3, 4, 5, -1};
    for (int j = 0; j < 4; ++j) formation.m_aSlotUnitTypes[s][j] = prefs[j];
  }
  const int32_t kLordPrefs[4] = {4, 0, -1, -1}, kHeavy[4] = {1, 0, -1, -1},
                kCavalryFirst[4] = {2, 7, 1, -1}, kArchers[4] = {4, 1, -1, -1};
  std::copy(kLordPrefs, kLordPrefs + 4, formation.m_aSlotUnitTypes[0]);
  std::copy(kHeavy, kHeavy + 4, formation.m_aSlotUnitTypes[3]);
  std::copy(kCavalryFirst, kCavalryFirst + 4, formation.m_aSlotUnitTypes[2]);
  std::copy(kArchers, kArchers + 4, formation.m_aSlotUnitTypes[1]);
  struct SCase {
    int nNation, nField;
    std::vector<int> expected;  // by general slot 0..11
  } kCases[] = {
      // Nation 6 on field 24: 2 riflemen and 6 cavalry, to slots 11 and 10, then 9 down to 4.
      {6, 24, {3, 1, 0, 1, 2, 2, 2, 2, 2, 2, 3, 3}},
      // Nation 2 on field 15: 12 of each, riflemen everywhere.
      {2, 15, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}},
      // Any other nation: 3 riflemen, 4 cavalry, then the preferences.
      {1, 16, {3, 1, 0, 1, 0, 2, 2, 2, 2, 3, 3, 3}},
  };
  for (const SCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << "nation " << c.nNation << " field " << c.nField);
    CArmyInfo army;
    army.m_nNationID = c.nNation;
    for (int s = 0; s < ARMY_FORMATION_SLOTS; ++s) army.SetGeneralID(s, 100 + s);
    army.SetGeneralID(20, 120);  // a reserve slot outside the formation
    const std::vector<int> types = CBattleSetup::StandInTroopTypes(&formation, army, c.nField);
    ASSERT_EQ(types.size(), static_cast<size_t>(ARMY_GENERAL_SLOTS));
    EXPECT_EQ(std::vector<int>(types.begin(), types.begin() + ARMY_FORMATION_SLOTS), c.expected);
    EXPECT_EQ(types[20], 0);
  }
  // An empty slot takes no quota: with slots 11 and 10 empty the riflemen go to 9 and 8.
  CArmyInfo army;
  army.m_nNationID = 6;
  for (int s = 0; s < 10; ++s) army.SetGeneralID(s, 100 + s);
  const std::vector<int> types = CBattleSetup::StandInTroopTypes(&formation, army, 24);
  EXPECT_EQ(types[9], 3);
  EXPECT_EQ(types[8], 3);
  EXPECT_EQ(types[7], 2);
}

}  // namespace
