/*
 * Checks what an army reports after a battle: a record per division slot, the survived and routed
 * marks, the score, and the merit derived from it. The fixture links two armies whose generals it
 * owns; each test calls Build, sets army state or the global frame counter by hand, and runs
 * FillBattleResults into a fresh result object. That call also writes to the generals, so ratings
 * and troop merit are read from the CPerson objects afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "ArmyTestSupport.h"
#include "battlefield/BattleFrame.h"
#include "battlefield/BattleResults.h"
#include "command/Division.h"
#include "persons/Person.h"
#include "support/ScopedGlobals.h"
#include "support/TempWorkDir.h"
#include "support/Variants.h"
#include "units/records/BattleEndConditions.h"

namespace {

// Army 0 (divisions 0 and 3) against army 1 (division 0), both of initial strength 100.
class ArmyResultsTest : public WorkDirTest {
 protected:
  ArmyResultsTest() { FillFormationSet(m_set); }
  // The armies were built with &m_set, so they are released before it is cleared; left to member
  // destruction, they would go only after this body.
  ~ArmyResultsTest() override {
    m_own.reset();
    m_enemy.reset();
    m_set.Clear();
  }
  // Both armies get both pointers, stored under the army ids, so each can reach its enemy as well
  // as itself.
  void Build() {
    m_own = BuildArmy(0, {0, 3}, 5);
    m_enemy = BuildArmy(1, {0}, 7);
    for (CArmy* a : {m_own.get(), m_enemy.get()}) {
      a->m_apArmies[0] = m_own.get();
      a->m_apArmies[1] = m_enemy.get();
      a->m_nInitialStrength = 100;
    }
  }
  // The persons are linked into the record before construction, because the divisions take their
  // generals from it. m_persons owns them and is declared before the armies, so they outlive the
  // divisions at teardown.
  std::unique_ptr<CArmy> BuildArmy(int nID, std::initializer_list<int> slots, int nTroopType) {
    CArmyInfo info;
    FillArmyInfo(info, 0.0f, slots);
    std::map<int32_t, CPerson*> map;
    for (int32_t id : info.m_listGenerals.m_lstValues) {
      m_persons.push_back(std::make_unique<CPerson>());
      m_persons.back()->m_nID = id;
      m_persons.back()->SetTroopCount(100);
      m_persons.back()->SetTroopType(nTroopType);
      map[id] = m_persons.back().get();
    }
    info.RelinkPersons(map);
    return std::make_unique<CArmy>(nID, m_field.get(), &m_set, info, nullptr, false);
  }
  // Works only for slots 0 and 3 after Build: a slot without a division yields null, which would
  // be dereferenced.
  CPerson* General(int nDivID) { return m_own->FindDivision(nDivID, false)->m_pGeneral; }

  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
  ScopedValue<int32_t> m_frame{g_nBattleFrameCounter, 100};
  std::unique_ptr<CBattlefield> m_field = MakeField(8000, 6000);
  CFormationSet m_set;
  std::vector<std::unique_ptr<CPerson>> m_persons;
  std::unique_ptr<CArmy> m_own;
  std::unique_ptr<CArmy> m_enemy;
};

TEST_F(ArmyResultsTest, DivisionRecordsBySlotWithTheSurvivedAndRoutedMarks) {
  Build();
  m_own->FindDivision(3, false)->m_bWithdrawn = true;
  m_own->m_bNoActiveDivisions = true;
  CBattleResultsArmy results;
  m_own->FillBattleResults(results);
  EXPECT_EQ(results.m_nDivisionCount, 2);
  ASSERT_NE(results.m_apDivisions[0], nullptr);
  ASSERT_NE(results.m_apDivisions[3], nullptr);
  EXPECT_EQ(results.m_apDivisions[1], nullptr);
  EXPECT_FALSE(results.m_apDivisions[0]->m_bFlag);
  EXPECT_TRUE(results.m_apDivisions[3]->m_bFlag) << "destroyed division";
  EXPECT_TRUE(results.m_bFlag) << "division 0 survived in an army still in the field";
  EXPECT_TRUE(results.m_bFlag2) << "routed";

  // Division 0 is still not withdrawn, so the cleared mark comes from the army being inactive.
  m_own->m_bActive = false;
  m_own->m_bNoActiveDivisions = false;
  CBattleResultsArmy beaten;
  m_own->FillBattleResults(beaten);
  EXPECT_FALSE(beaten.m_bFlag);
  EXPECT_FALSE(beaten.m_bFlag2);
}

TEST_F(ArmyResultsTest, ScoreByLossesAndBattleLength) {
  Build();
  const int nW = m_enemy->GetTotalStrength(false, false);
  const int nV = m_own->GetTotalStrength(false, false);
  ASSERT_GT(nW, 0);
  ASSERT_GE(nV, 10);
  // sin(0.157) is about 0.156, so l is about 0.578 and a score of -8750 becomes a merit of -5059,
  // the cast cutting the fraction toward zero.
  const double l = (std::sin(0.1 * 3.14159265358979323846 / 2.0) + 1.0) * 0.5;  // e = 1
  struct Case {
    bool active;
    int frame;
    bool delayLimit;
    int score;
  };
  const Case cases[] = {
      {true, 8640, false, 6 * nW},
      {true, 8641, false, 2 * nW},
      {false, 100, false, -8750},  // no enemy unit lost: -7000, scaled by 1.25
      {false, 9000, false, 0},
      {true, 100, true, 0},
  };
  for (const Case& c : cases) {
    m_own->m_bActive = c.active;
    g_nBattleFrameCounter = c.frame;
    m_own->m_BattleEndConditions.m_dwFlags = c.delayLimit ? BATTLE_END_DELAY_LIMIT : 0;
    CBattleResultsArmy results;
    m_own->FillBattleResults(results);
    EXPECT_EQ(results.m_nScore, c.score) << c.active << " " << c.frame;
    EXPECT_EQ(results.m_nMerit, static_cast<int>(c.score * l)) << c.active << " " << c.frame;
  }
}

TEST_F(ArmyResultsTest, GeneralsRatingsAndTroopMeritFollowTheMerit) {
  for (EGameVariant v : {EGameVariant::Brask, EGameVariant::Irda}) {
    ScopedGameFlags flags;
    SetVariantFlag(v);
    Build();
    g_nBattleFrameCounter = 100;
    CPerson* g0 = General(0);
    CPerson* g3 = General(3);
    g0->m_tableRatings.m_nBattleRating = 10;
    g3->m_tableRatings.m_nBattleRating = 99;
    CBattleResultsArmy results;
    m_own->FillBattleResults(results);
    const int nM = results.m_nMerit;
    ASSERT_GT(nM, 0);
    EXPECT_EQ(g0->m_tableRatings.m_nBattleRating, std::min(100, 10 + nM / 5));
    EXPECT_EQ(g3->m_tableRatings.m_nBattleRating, 100);
    if (v == EGameVariant::Irda) {
      EXPECT_EQ(g0->m_reward.m_nTroopMeritTotal, 0);
    } else {
      // Troop type 5 is no kind of 0..4: merit goes under unit type 0. Division 0 gets 5 % more.
      EXPECT_EQ(g0->m_reward.m_nTroopMerit0, static_cast<int>(std::floor(nM * 1.05 / 2 + 0.5)));
      EXPECT_EQ(g3->m_reward.m_nTroopMerit0, static_cast<int>(std::floor(nM / 2.0 + 0.5)));
    }
    // The divisions hold raw pointers to the persons, so the armies go first. The next Build then
    // starts with fresh generals.
    m_own.reset();
    m_enemy.reset();
    m_persons.clear();
  }

  // A lost battle lowers the ratings by M / 20.
  Build();
  m_own->m_bActive = false;
  General(0)->m_tableRatings.m_nBattleRating = 70;
  CBattleResultsArmy results;
  m_own->FillBattleResults(results);
  ASSERT_LT(results.m_nMerit, 0);
  // With the merit of -5059 worked out for the score test, -5059 / 20 is -252, and 70 - 252 stops
  // at 0.
  EXPECT_EQ(General(0)->m_tableRatings.m_nBattleRating,
            std::max(0, 70 + results.m_nMerit / 20));
  EXPECT_EQ(General(0)->m_reward.m_nTroopMeritTotal, 0);
}

}  // namespace
