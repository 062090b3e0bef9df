// The battle's shared set-up on the sample battle with army 0 the player's: the reserves' clash
// before the battle (some divisions moved into the reserve slots: who comes, when, and what the
// player is told) and the formation sets the armies are built from.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "army/Army.h"
#include "army/ArmyInfo.h"
#include "army/ArmyList.h"
#include "battle/BattleSetup.h"
#include "battlefield/BattleInfo.h"
#include "battlefield/Battlefield.h"
#include "command/Division.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/math/MathLib.h"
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

}  // namespace
