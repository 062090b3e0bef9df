// The player's formation database after a battle: what it drops, what it keeps, and the counts of
// the army's formations it appends.
#include <gtest/gtest.h>

#include <vector>

#include "battle/FormationDatabase.h"
#include "command/ArmyFormation.h"
#include "command/ArmyFormationList.h"
#include "command/FormationSet.h"
#include "support/Variants.h"

namespace {

constexpr int32_t kUnavailableID = 900;  // no variant offers it

// A formation whose division slots all lie away from the army's centre, unless bAtCentre puts
// slot 3 there (a formation the player changed by hand).
CArmyFormation* Formation(int32_t nID, bool bAtCentre = false, int32_t nWins = 0) {
  auto* f = new CArmyFormation(nID);
  for (int slot = 0; slot < ARMY_FORMATION_SLOTS; ++slot)
    f->SetSlotPosition(slot, CPoint2i(100 + 50 * slot, -200));
  if (bAtCentre) f->SetSlotPosition(3, CPoint2i(0, 0));
  f->m_nParam1 = nWins;
  return f;
}

std::vector<int32_t> Ids(const CFormationSet& set) {
  std::vector<int32_t> ids;
  for (const CFormation* f : set.m_ArmyFormations.m_lstFormations) ids.push_back(f->GetFormationID());
  return ids;
}

class FormationDatabaseTest : public ::testing::Test {
 protected:
  void TearDown() override { m_army.Clear(true); }
  CArmyFormationList m_army;
  CFormationSet m_db;
};

TEST_F(FormationDatabaseTest, HandChangedEntriesGoWithTheUnavailableOnesThatFollowThem) {
  for (CArmyFormation* f : {Formation(kUnavailableID), Formation(2), Formation(3, true),
                            Formation(kUnavailableID + 1), Formation(kUnavailableID + 2),
                            Formation(4), Formation(kUnavailableID + 3), Formation(5, true)})
    m_db.m_ArmyFormations.Add(f);
  BATTLE_UpdateFormationDatabase(m_db, m_army, true);
  // The unavailable head goes last of all; the one after formation 4 stays (4 kept its slots).
  EXPECT_EQ(Ids(m_db), (std::vector<int32_t>{2, 4, kUnavailableID + 3}));
}

TEST_F(FormationDatabaseTest, TheArmysFormationsAreAppendedAsCopiesWithTheBattleCounted) {
  m_db.m_ArmyFormations.Add(Formation(1));
  m_army.Add(Formation(7, false, 4));
  m_army.Add(Formation(8));
  BATTLE_UpdateFormationDatabase(m_db, m_army, true);
  BATTLE_UpdateFormationDatabase(m_db, m_army, false);
  ASSERT_EQ(Ids(m_db), (std::vector<int32_t>{1, 7, 8, 7, 8}));
  const auto& list = m_db.m_ArmyFormations;
  // Won: one more win than the army's own count; lost: one more loss.
  EXPECT_EQ(list.GetAt(1)->m_nParam1, 5);
  EXPECT_EQ(list.GetAt(1)->m_nParam2, 0);
  EXPECT_EQ(list.GetAt(3)->m_nParam1, 4);
  EXPECT_EQ(list.GetAt(3)->m_nParam2, 1);
  EXPECT_EQ(list.GetAt(2)->m_aptSlotPos[5], m_army.GetAt(1)->m_aptSlotPos[5]);
  // The army keeps its own formations as they were.
  EXPECT_EQ(m_army.GetAt(0)->m_nParam1, 4);
  EXPECT_NE(list.GetAt(1), m_army.GetAt(0));
}

TEST_F(FormationDatabaseTest, AFullDatabaseKeepsTheNewestThousand) {
  for (int i = 0; i < FORMATION_DATABASE_LIMIT + 5; ++i)
    m_db.m_ArmyFormations.Add(Formation(1 + i % 20, false, i));
  m_army.Add(Formation(9));
  BATTLE_UpdateFormationDatabase(m_db, m_army, false);
  const auto& list = m_db.m_ArmyFormations;
  ASSERT_EQ(list.GetCount(), FORMATION_DATABASE_LIMIT + 1);
  EXPECT_EQ(list.GetAt(0)->m_nParam1, 5) << "the five oldest went";
  EXPECT_EQ(list.GetLastFormation()->GetFormationID(), 9);
}

}  // namespace
