/*
 * Checks how a CDivision is built from an army, a general and a formation set, and what it answers
 * afterwards. The fixture holds those three as members and Make() passes them to a new division,
 * so troop type and count have to be set on the general before the build. Building splits the
 * troops into battalions, gives battalion 0 to the general and the others to captains, and places
 * them by formation slot if a formation is given. The later tests read strengths, fitness and
 * enemy pressure, often after writing the division's fields directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "army/Army.h"
#include "campaign/CampaignData.h"
#include "command/BattFormation.h"
#include "command/Battalion.h"
#include "command/CommandTestSupport.h"
#include "command/DivFormation.h"
#include "command/DivInfo.h"
#include "command/Division.h"
#include "command/FormationSet.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "support/ScopedGlobals.h"
#include "units/FiringTable.h"
#include "units/Unit.h"

namespace {
// An army of civilization 9 and a general; a division formation (id 2) whose slot i stands at
// (100 x i, 0) and names battalion formation 7.
class DivisionTest : public CommandTest {
 protected:
  // The formation is handed to m_set by raw pointer and no test deletes it; TearDown clears the
  // set instead. m_pFormation is kept only so that Make() can name it.
  void SetUp() override {
    CommandTest::SetUp();
    m_army.m_eCivilization = 9;
    m_army.m_nArmyID = 1;
    m_general.m_nID = 10;
    m_general.m_nNationID = 4;
    m_general.m_nTroopType = 0;
    m_general.m_nTroopCount = 100;
    m_pFormation = new CDivFormation(2);
    for (int i = 0; i < DIV_FORMATION_SLOTS; ++i) {
      m_pFormation->m_aSlotOffsets[i] = CPoint2i(100 * i, 0);
      m_pFormation->m_anBattFormationIDs[i] = 7;
    }
    m_set.m_DivFormations.m_lstFormations.push_back(m_pFormation);
    m_set.m_BattFormations.m_lstFormations.push_back(new CBattFormation(7));
  }
  void TearDown() override {
    m_set.Clear();
    UNIT_ClearFiringTableLaunchValues();
    CommandTest::TearDown();
  }

  // The set-up record lives only during this call, but the army, general and formation set it
  // refers to are fixture members and so outlive the division a test holds. Without bWithFormation
  // the record carries a null formation.
  std::unique_ptr<CDivision> Make(int nDivID, bool bWithFormation = false,
                                  CCampaignData* pCampaign = nullptr) {
    CDivInfo info;
    info.m_pArmy = &m_army;
    info.m_pGeneral = &m_general;
    info.m_ptPosition = CPoint2i(2000, 3000);
    info.m_pFormation = bWithFormation ? m_pFormation : nullptr;
    return std::make_unique<CDivision>(nDivID, nullptr, &m_set, info, pCampaign);
  }
  static std::vector<CBattalion*> Battalions(const CDivision& d) {
    return {d.m_BattList.m_lstBattalions.begin(), d.m_BattList.m_lstBattalions.end()};
  }
  static std::vector<int> Sizes(const CDivision& d) {
    std::vector<int> sizes;
    for (const CBattalion* b : d.m_BattList.m_lstBattalions) sizes.push_back(b->m_nUnitCount);
    return sizes;
  }

  CArmy m_army;
  CPerson m_general;
  CFormationSet m_set;
  CDivFormation* m_pFormation = nullptr;
};
}  // namespace

// A battalion of type 0 troops holds at most 20 units and there are at most four, so 100 troops
// give 80 units and the rest are not placed. 70 troops are placed in full as 20 + 19 + 19 + 12.
// Even 0 troops give one battalion of one unit.
TEST_F(DivisionTest, BattalionSizesFollowTheGeneralsTroops) {
  struct Case {
    int nTroopType, nTroops;
    uint32_t dwExtraFlags;
    std::vector<int> sizes;
  } cases[] = {
      {0, 100, 0, {20, 20, 20, 20}},
      {0, 70, 0, {20, 19, 19, 12}},
      {0, 50, 0, {18, 14, 14, 4}},
      {0, 20, 0, {20}},
      {6, 3, 0, {1, 1, 1}},
      {0, 100, 0x10000, {7, 6, 6, 6}},
      {0, 0, 0, {1}},
  };
  for (const Case& c : cases) {
    // Declared before d, so it is destroyed after it: the division is built and torn down under
    // the flags of its own case.
    ScopedGameFlags flags(GAMEFLAG_BRASK | c.dwExtraFlags);
    m_general.m_nTroopType = c.nTroopType;
    m_general.m_nTroopCount = c.nTroops;
    auto d = Make(3);
    EXPECT_EQ(Sizes(*d), c.sizes) << c.nTroops << " troops of type " << c.nTroopType;
    int nTotal = 0;
    for (int n : c.sizes) nTotal += n;
    // The start count is the number of units placed, not the general's troop count: 80 for 100
    // troops.
    EXPECT_EQ(d->m_nInitialUnitCount, nTotal);
    EXPECT_EQ(d->m_nBattalionCount, static_cast<int>(c.sizes.size()));
    EXPECT_EQ(d->m_nDivType, c.nTroopType);
  }
}

TEST_F(DivisionTest, BattalionsTakeTypesPositionsAndCommanders) {
  auto d = Make(3, true);
  const std::vector<CBattalion*> b = Battalions(*d);
  ASSERT_EQ(b.size(), 4u);
  // The row for troop type 0 in CDivision::GetBattalionType: three battalions of type 0 and a last
  // one of type 3.
  const int types[] = {0, 0, 0, 3};
  // A set, because the order in which captains are given out is not fixed here; an id used twice
  // would leave fewer than three entries and fail the comparison below.
  std::set<int> captainIds;
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(b[i]->m_nBattID, i);
    EXPECT_EQ(b[i]->m_nBattType, types[i]);
    EXPECT_EQ(b[i]->m_pFormation, m_set.m_BattFormations.FindByID(7));
    // Division 3 stands in formation at scale 1.0 (only formation 5 scales).
    EXPECT_EQ(b[i]->m_ptPosition, CPoint2i(2000 + 100 * i, 3000));
    ASSERT_NE(b[i]->m_pCommander, nullptr);
    // The general leads battalion 0 himself, which is why four battalions need only three
    // captains.
    if (i == 0) {
      EXPECT_EQ(b[i]->m_pCommander, &m_general);
    } else {
      captainIds.insert(b[i]->m_pCommander->m_nID);
      EXPECT_TRUE(b[i]->m_pCommander->m_bChosen);
      EXPECT_EQ(b[i]->m_pCommander->m_nNationID, 4);
      // A captain's troop type becomes his battalion's type.
      EXPECT_EQ(b[i]->m_pCommander->m_nTroopType, types[i]);
      EXPECT_STREQ(b[i]->m_pCommander->m_szPortrait,
                   "images\\cmn\\portraits\\cmn_icon_Portrait_Generic_Captain.bmp");
    }
  }
  EXPECT_EQ(captainIds, (std::set<int>{50000, 50001, 50002}));
  EXPECT_EQ(d->m_OwnCaptains.GetCount(), 3);
  // Building the division also writes to the general: his culture becomes the army's civilization,
  // 9.
  EXPECT_EQ(m_general.m_nCulture, 9);
  EXPECT_EQ(d->GetFormationID(), 2);
}

// 20 troops fit into one battalion, led by the general. Slot 0 has the offset (0, 0), so the
// battalion's point equals the division's.
TEST_F(DivisionTest, ASingleBattalionStandsOnTheDivisionPoint) {
  m_general.m_nTroopCount = 20;
  auto d = Make(3, true);
  ASSERT_EQ(d->m_BattList.GetCount(false), 1);
  EXPECT_EQ(d->m_BattList.GetFirst()->m_ptPosition, CPoint2i(2000, 3000));
  // Captains nobody took are gone; the division keeps none of them.
  EXPECT_EQ(d->m_OwnCaptains.GetCount(), 0);
}

// Only the division with id 0 enters its general as the army's commander. Division 2 is made
// first, with the same general, to show that the pointer stays null until then.
TEST_F(DivisionTest, CommanderDivisionSetsTheArmysCommander) {
  auto other = Make(2);
  EXPECT_EQ(m_army.m_pCommander, nullptr);
  auto lord = Make(0);
  EXPECT_EQ(m_army.m_pCommander, &m_general);
  EXPECT_TRUE(lord->m_bIsLordDivision);
  EXPECT_FALSE(other->m_bIsLordDivision);
  EXPECT_FLOAT_EQ(lord->GetFormationScale(), 1.0f);
  EXPECT_FLOAT_EQ(other->GetFormationScale(), 1.25f);
}

TEST_F(DivisionTest, CaptainsAreMadeOncePerDivisionAndFreedOnce) {
  // Two divisions of one battle each make their own three captains; every captain is deleted
  // exactly once (the sanitizer build checks the leaks and double frees).
  auto a = Make(1);
  auto b = Make(2);
  EXPECT_EQ(a->m_OwnCaptains.GetCount(), 3);
  EXPECT_EQ(b->m_OwnCaptains.GetCount(), 3);
  for (CPerson* p : a->m_OwnCaptains.m_lstPersons) EXPECT_FALSE(b->m_OwnCaptains.Contains(p));
  // Building the battalions again keeps the captains of the first build with their division.
  CPersonList none;
  // With no captains on offer only the general can lead, so the rebuild ends with one battalion
  // although 100 troops would fill four.
  a->CreateBattalions(&m_set, none);
  EXPECT_EQ(a->m_BattList.GetCount(false), 1);
  EXPECT_EQ(a->m_OwnCaptains.GetCount(), 3);
}

// The number of leaders limits the number of battalions: the general and two captains lead three
// battalions of 20, so 60 of the 100 troops are placed.
TEST_F(DivisionTest, TwoCaptainsGiveThreeBattalions) {
  auto d = Make(3);
  CPersonList captains;
  auto* c1 = new CPerson();
  auto* c2 = new CPerson();
  captains.AddTail(c1);
  captains.AddTail(c2);
  d->CreateBattalions(&m_set, captains);
  EXPECT_EQ(Sizes(*d), (std::vector<int>{20, 20, 20}));
  EXPECT_EQ(d->m_nBattalionCount, 3);
  // Captains who receive a battalion are taken out of the list passed in, so c1 and c2 are the
  // test's remaining hold on them.
  EXPECT_EQ(captains.GetCount(), 0);
  // The division goes first, while the captains its battalions point to still exist. If it freed
  // them as well, the deletes below would be double frees.
  d.reset();
  // Captains handed in by the caller stay the caller's.
  delete c1;
  delete c2;
}

// The army alone is enough for the ids, but without a general there are no battalions, captains or
// general's unit. The aim point then falls back to the division's position, here the record's
// default (-1000, -1000).
TEST_F(DivisionTest, WithoutGeneralNothingIsBuilt) {
  CDivInfo info;
  EXPECT_EQ(info.m_ptPosition, CPoint2i(-1000, -1000));
  info.m_pArmy = &m_army;
  CDivision d(5, nullptr, &m_set, info, nullptr);
  EXPECT_TRUE(d.m_BattList.IsEmpty());
  EXPECT_EQ(d.m_OwnCaptains.GetCount(), 0);
  EXPECT_EQ(d.m_nDivID, 5);
  EXPECT_EQ(d.m_nArmyID, 1);
  EXPECT_EQ(d.GetGeneralUnit(true, false, true), nullptr);
  EXPECT_EQ(d.GetAimPoint(), CPoint2i(-1000, -1000));
}

TEST_F(DivisionTest, StrengthRatiosBeforeAndAfterTheStartStrength) {
  auto d = Make(3);
  // Before the battle is prepared nothing divides by the start strength of 0.
  EXPECT_EQ(d->m_nInitialStrength, 0);
  EXPECT_DOUBLE_EQ(d->GetStrengthRatio(false), 0.0);
  // A ratio of 0.0 would be below 0.5, yet the answer is false: with no start strength a division
  // does not count as weakened.
  EXPECT_FALSE(d->IsStrengthBelow(0.5));
  EXPECT_DOUBLE_EQ(d->GetStrengthRatio(true), 1.0);

  // Twice the present strength as start strength makes the ratio exactly 0.5, which shows that
  // IsStrengthBelow compares strictly: below 0.6, but not below 0.5.
  d->m_nInitialStrength = 2 * d->GetCombatStrength(true, true);
  EXPECT_DOUBLE_EQ(d->GetStrengthRatio(false), 0.5);
  EXPECT_TRUE(d->IsStrengthBelow(0.6));
  EXPECT_FALSE(d->IsStrengthBelow(0.5));

  CBattalion* b = Battalions(*d)[1];
  // Only the counter changes, not the unit list, so the ratio of 70 to 80 shows that
  // GetStrengthRatio(true) works from m_nUnitCount.
  b->m_nUnitCount -= 10;
  EXPECT_DOUBLE_EQ(d->GetStrengthRatio(true), 70.0 / 80.0);
  EXPECT_EQ(d->SumBattalionUnitCounts(), 70);

  // A division without units has a start count of 0 and must answer 0.0 rather than divide by it.
  CDivision empty(6, nullptr, &m_set, CDivInfo(), nullptr);
  EXPECT_DOUBLE_EQ(empty.GetStrengthRatio(true), 0.0);
}

// The expected sums are built from the battalions' unit lists, with battalions of type 3 counted
// twice. Each update method both returns the sum and is expected to work from the same lists; for
// attack the stored field is checked too.
TEST_F(DivisionTest, AttackAndDefenceStrengthsDoubleTheSiegeBattalion) {
  auto d = Make(3);
  int nAttack = 0, nDefence = 0;
  for (const CBattalion* b : d->m_BattList.m_lstBattalions) {
    const int f = b->m_nBattType == 3 ? 2 : 1;
    nAttack += f * b->m_UnitList.GetTotalBlowDamage(true);
    nDefence += f * b->m_UnitList.GetTotalDefence(true);
  }
  EXPECT_EQ(d->UpdateAttackStrength(), nAttack);
  EXPECT_EQ(d->m_nAttackStrength, nAttack);
  EXPECT_EQ(d->UpdateDefenceStrength(), nDefence);
  // Keeps the comparison above from passing merely because both sides are 0.
  EXPECT_GT(nAttack, 0);
}

// The nation is found through the general: his campaign data holds the nation list, and his nation
// id 4 matches the nation made here. Fractions are dropped, so 10.5 reload frames become 10 and an
// attack of 38.5 becomes 38.
TEST_F(DivisionTest, NationTechnologyStrengthensTheUnits) {
  CCampaignData campaign(1);
  CNation nation(4);
  nation.m_dwVariantBits = 0x80 | 0x400;
  campaign.m_nationList.m_lstNations.push_back(&nation);
  m_general.m_pCampaignData = &campaign;
  m_general.m_nTroopType = 3;  // battalions of type 6: archers of unit type 9
  auto d = Make(3);
  const CBattalion* b = Battalions(*d)[0];
  // Skips the first unit of battalion 0, the battalion the general leads, and takes an ordinary
  // one.
  const CUnit* archer = *std::next(b->m_UnitList.m_lstUnits.begin());
  EXPECT_EQ(archer->m_nUnitType, 9);
  EXPECT_EQ(archer->m_nReloadFrames, 10);    // 15 x 0.7
  EXPECT_EQ(archer->m_nAttack, 38);          // 25 x 1.4 = 35, x 1.1
  EXPECT_EQ(archer->m_nMissileDamage, 308);  // 280 x 1.1
  // nation is a local declared after campaign, so it is destroyed first; left in the list, it
  // would be a dangling pointer when the campaign goes. The general outlives both and must drop
  // his campaign pointer as well.
  campaign.m_nationList.m_lstNations.clear();
  m_general.m_pCampaignData = nullptr;
}

TEST_F(DivisionTest, SmallQueries) {
  auto d = Make(3);
  struct FitCase {
    int nType, nFatigue;
    bool bFit;
  } fits[] = {{0, 0, true}, {2, 5999, true}, {2, 6000, false}, {3, 0, false}, {1, 0, true}};
  for (const FitCase& c : fits) {
    // The fields are overwritten directly, so one division serves for each case. Type 2 is fit up
    // to a fatigue of 5999 and unfit from 6000, while type 3 is unfit even when rested.
    d->m_nDivType = c.nType;
    d->m_nFatigue = c.nFatigue;
    EXPECT_EQ(d->IsFitForAttack(), c.bFit) << c.nType << " " << c.nFatigue;
  }
  d->m_nDivType = 1;
  EXPECT_FALSE(d->IsBasicType());
  // The answer depends on the army's civilization as well as the type: type 1 is not basic for
  // civilization 9 but is for 2.
  m_army.m_eCivilization = 2;
  EXPECT_TRUE(d->IsBasicType());

  const int orders[][2] = {{1, 4},      {2, 2},      {16, 32}, {64, 32}, {32, 0},
                           {128, 2048}, {256, 4096}, {8, 8},   {-1, 8}};
  for (const auto& o : orders) EXPECT_EQ(CDivision::GetBattalionTypeForOrder(0, o[0]), o[1]);

  // Rows are troop types 0 to 7, columns the battalion's index in the division.
  const int battTypes[][4] = {{0, 0, 0, 3}, {1, 1, 1, 0}, {2, 2, 2, 2}, {6, 6, 6, 0},
                              {3, 3, 3, 0}, {7, 7, 7, 7}, {4, 4, 4, 4}, {0, 0, 0, 3}};
  for (int t = 0; t < 8; ++t)
    for (int i = 0; i < 4; ++i) EXPECT_EQ(CDivision::GetBattalionType(t, i), battTypes[t][i]);

  CUnit* general = d->GetGeneralUnit(false, true, false);
  ASSERT_NE(general, nullptr);
  EXPECT_EQ(general, d->FindGeneralUnit(false, true, false));
  EXPECT_EQ(general->m_nUnitType, 1);
  EXPECT_TRUE(general->IsDivisionGeneral());
  // With a general's unit present the aim point follows that unit, not the division's own
  // position.
  general->m_ptPosition = CPoint2i(11, 12);
  EXPECT_EQ(d->GetAimPoint(), CPoint2i(11, 12));
}

// The sector lists hold plain pointers and pool owns the units. Clear(false) empties a list
// without deleting, so units from earlier cases live on in pool until the test ends.
TEST_F(DivisionTest, PressedAreas) {
  auto d = Make(3);
  std::vector<std::unique_ptr<CUnit>> pool;
  auto fill = [&](int nList, int n) {
    d->m_aSectorUnits[nList].Clear(false);
    for (int i = 0; i < n; ++i) {
      pool.push_back(std::make_unique<CUnit>());
      d->m_aSectorUnits[nList].Add(pool.back().get());
    }
  };
  struct Case {
    int nEnemies, nFriends;
    uint32_t dwAbility;
    bool bPressed;
  } cases[] = {{14, 35, 0, true}, {14, 36, 0, false}, {15, 70, 0, true},   {15, 71, 0, false},
               {2, 0, 0x1, true}, {2, 0, 0, false},   {0, 0, 0x100, false}};
  // The friend limit rises with the enemies: 14 enemies press up to 35 friends, 15 press up to 70.
  // Two enemies press an area without friends only when ability bit 0x1 is set.
  for (const Case& c : cases) {
    d->m_dwAbilityFlags = c.dwAbility;
    fill(4, c.nEnemies);       // own area, middle third
    fill(18 + 5, c.nFriends);  // own area, last third of the friends
    EXPECT_EQ(d->IsOwnAreaPressed(), c.bPressed) << c.nEnemies << "/" << c.nFriends;
    // Lists 9 and 27 are the far front's enemies and friends; friends lie 18 places after the
    // enemies of the same sector.
    fill(9, c.nEnemies);
    fill(27, c.nFriends);
    // The far front needs at least three enemies, so the case with two enemies and bit 0x1 presses
    // the own area only.
    EXPECT_EQ(d->IsFarFrontPressed(), c.bPressed && c.nEnemies >= 3);
  }
  fill(4, 2);
  fill(6, 1);   // rear
  fill(15, 1);  // right
  EXPECT_EQ(d->CountEnemiesInOwnArea(), 2);
  fill(9, 5);  // the far front does not count
  // 2 + 1 + 1 = 4 enemies are around, which is more than 3 but not more than 4. Counting the far
  // front would give 9 and break the second check.
  EXPECT_TRUE(d->AreEnemiesAroundMoreThan(3));
  EXPECT_FALSE(d->AreEnemiesAroundMoreThan(4));
  // pool is destroyed before d, so the lists must let go of the units first.
  for (CUnitList& list : d->m_aSectorUnits) list.Clear(false);
}
