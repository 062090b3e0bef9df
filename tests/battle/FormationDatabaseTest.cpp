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
  // The second battle's copies take ids of their own.
  ASSERT_EQ(Ids(m_db), (std::vector<int32_t>{1, 7, 8, 9, 10}));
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
  // Ids 1 to 20 are the database's.
  EXPECT_EQ(list.GetLastFormation()->GetFormationID(), 21);
}

// An appended formation whose id the database holds takes the first id above it that no
// formation of the list has; the appended formations' links to the army's formations follow them,
// links to anything else stay.
TEST_F(FormationDatabaseTest, AnAppendedFormationWhoseIdIsTakenGetsTheNextFreeOneAndItsLinksFollow) {
  struct SArmyFormation {
    int32_t nID;
    int32_t nLinkedFrom;
    std::vector<int32_t> linked;
  };
  const struct {
    const char* pszCase;
    std::vector<int32_t> database;
    std::vector<SArmyFormation> army;
    std::vector<SArmyFormation> appended;  // as they come into the database
  } cases[] = {
      {"the set's ids again", {1, 2, 3}, {{1, -1, {2}}, {2, 1, {3}}, {3, 2, {}}}, {{4, -1, {5}}, {5, 4, {6}}, {6, 5, {}}}},
      {"ids above the database's stay, and the links to them", {1}, {{1, -1, {40}}, {40, 1, {}}}, {{2, -1, {40}}, {40, 2, {}}}},
      {"a link to a formation the army does not hold stays", {1, 2}, {{2, 1, {}}}, {{3, 1, {}}}},
      {"the gaps of the list are filled first", {1, 2, 4}, {{1, -1, {}}, {4, -1, {}}}, {{3, -1, {}}, {5, -1, {}}}},
      {"an id the army holds twice: the first keeps it, and the links", {}, {{7, -1, {}}, {7, -1, {}}, {8, 7, {7}}},
       {{7, -1, {}}, {9, -1, {}}, {8, 7, {7}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszCase);
    CFormationSet db;
    CArmyFormationList army;
    for (int32_t nID : c.database) db.m_ArmyFormations.Add(Formation(nID));
    for (const SArmyFormation& a : c.army) {
      CArmyFormation* f = Formation(a.nID);
      f->m_nLinkedFromID = a.nLinkedFrom;
      for (int32_t n : a.linked) f->m_lstLinkedIDs.AddTail(n);
      army.Add(f);
    }
    BATTLE_UpdateFormationDatabase(db, army, true);
    std::vector<int32_t> expected = c.database;
    for (const SArmyFormation& a : c.appended) expected.push_back(a.nID);
    ASSERT_EQ(Ids(db), expected);
    for (size_t i = 0; i < c.appended.size(); ++i) {
      const CArmyFormation* f = db.m_ArmyFormations.GetAt(static_cast<int>(c.database.size() + i));
      EXPECT_EQ(f->m_nLinkedFromID, c.appended[i].nLinkedFrom) << i;
      EXPECT_EQ(std::vector<int32_t>(f->m_lstLinkedIDs.m_lstValues.begin(), f->m_lstLinkedIDs.m_lstValues.end()),
                c.appended[i].linked)
          << i;
    }
    army.Clear(true);
  }
}

}  // namespace
