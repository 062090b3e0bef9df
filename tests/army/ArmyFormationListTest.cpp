/*
 * Checks how CArmyFormationList picks, steps through, links, sorts and copies army formations, and
 * what it answers when nothing fits: a fallback entry, a null pointer or -1, depending on the
 * call. The fixture sets the Brask variant and an empty list, which Add fills in call order with
 * the id, base link, stage and kind bits that the searches read. Tests grow that one list as they
 * go, so a later expectation rests on the formations added before it and on their order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "command/ArmyFormation.h"
#include "command/ArmyFormationList.h"
#include "engine2d/scene/GameFlagsWords.h"
#include "foundation/math/RandStream.h"
#include "support/RecordBytes.h"
#include "support/ScopedGlobals.h"
#include "support/TempWorkDir.h"

namespace {

// A list that owns its formations for the test.
class ArmyFormationListTest : public WorkDirTest {
 protected:
  ~ArmyFormationListTest() override { m_list.Clear(true); }
  CArmyFormation* Add(int id, int link = -1, uint8_t stage = 0, uint32_t kind = 0) {
    auto* f = new CArmyFormation(id);
    f->m_nLinkedFromID = link;
    f->m_bCustom = stage;
    f->m_dwOrderTypes = kind;
    m_list.Add(f);
    return f;
  }
  // Declared before the list, so the variant is set before the list is built and outlasts it.
  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
  CArmyFormationList m_list;
};

TEST_F(ArmyFormationListTest, RandomPicksSkipReservedAndUnusable) {
  // One formation is returned whatever it is, without a draw.
  CArmyFormation* lone = Add(40, -1, 3);
  SeedRandomStream(0, 5);
  const int32_t draws = GetRandomDrawCount();
  // No formation has the id -2; asking for it gives a pick from the list, as PickRandom does.
  EXPECT_EQ(m_list.FindByID(-2), lone);
  EXPECT_EQ(m_list.PickRandom(true, true), lone);
  EXPECT_EQ(GetRandomDrawCount(), draws);
  // Only reserved (24: battle type, 41: special) or unusable (stage 1, id 60) formations: the
  // first one.
  Add(24);
  Add(41);
  Add(60);
  EXPECT_EQ(m_list.PickRandom(true, true), lone);
  // With candidates every pick is one of them.
  CArmyFormation* a = Add(3);
  CArmyFormation* b = Add(7);
  // Twenty draws look for a reserved or unusable id slipping through; they do not require that
  // both 3 and 7 turn up.
  for (int i = 0; i < 20; ++i) {
    CArmyFormation* p = m_list.PickRandom(true, true);
    EXPECT_TRUE(p == a || p == b);
  }
  // Kind-bit pick: only 7 shares the bit; none sharing falls back to any usable one.
  b->m_dwOrderTypes = 0x10000;
  EXPECT_EQ(m_list.PickRandomByMask(0x10000), b);
  CArmyFormation* p = m_list.PickRandomByMask(0x40000000);
  EXPECT_TRUE(p == a || p == b);
}

TEST_F(ArmyFormationListTest, PlanIdsFollowBaseLinks) {
  CArmyFormation* root = Add(12, -1);
  CArmyFormation* stage = Add(200, 12, 1);
  CArmyFormation* deeper = Add(201, 200, 2);
  EXPECT_EQ(m_list.GetAIPlanID(root), 12);
  EXPECT_EQ(m_list.GetAIPlanID(stage), 12);
  EXPECT_EQ(m_list.GetAIPlanID(deeper), 12);
  EXPECT_EQ(m_list.GetAIPlanIDByID(201), 12);
  EXPECT_EQ(m_list.GetBaseFormation(deeper), root);
  // Faults of the data end the walk instead of looping, logged: a link to nothing, a cycle;
  // null gives -1.
  TempWorkDir dir;
  ScopedLogFile log(LOG_WARNING);
  CArmyFormation* orphan = Add(300, 999, 1);
  // 999 is not in the list, so 300 is the last formation the walk reaches and its own id is the
  // plan.
  EXPECT_EQ(m_list.GetAIPlanID(orphan), 300);
  EXPECT_NE(log.NewText().find("formation 300 links to formation 999"), std::string::npos);
  CArmyFormation* c1 = Add(301, 302, 1);
  Add(302, 301, 1);
  // 301 and 302 link to each other and neither is a root; the test leaves open at which one the
  // walk stops.
  const int32_t plan = m_list.GetAIPlanID(c1);
  EXPECT_TRUE(plan == 301 || plan == 302);
  EXPECT_NE(log.NewText().find("run in a circle"), std::string::npos);
  EXPECT_EQ(m_list.GetAIPlanID(nullptr), -1);
  EXPECT_EQ(m_list.GetAIPlanID(deeper), 12);
  // The last read of the log came before the null call, so the empty text covers that call as well
  // as the sound chain.
  EXPECT_EQ(log.NewText(), "") << "a sound chain logs nothing";
  m_list.NormalizeBaseLinks();
  EXPECT_EQ(stage->GetBaseLink(), 12) << "stage formations keep their links";
}

TEST_F(ArmyFormationListTest, UsableSteppingDoesNotWrap) {
  CArmyFormation* f1 = Add(1);
  Add(60);  // not offered in Brask
  CArmyFormation* f5 = Add(5);
  Add(24);  // battle type
  CArmyFormation* f9 = Add(9);
  // The list runs 1, 60, 5, 24, 9; the step from 1 passes over 60 and lands on 5.
  EXPECT_EQ(m_list.GetNextUsable(1, -1, 0), f5);
  EXPECT_EQ(m_list.GetNextUsable(9, -1, 0), f9) << "the last one again";
  EXPECT_EQ(m_list.GetNextUsable(77, -1, 0), f9) << "an absent id: the last one";
  EXPECT_EQ(m_list.GetPrevUsable(9, -1, 0), f5);
  EXPECT_EQ(m_list.GetPrevUsable(1, -1, 0), f1);
  // With a battle type, reserved ids other than its fixed one drop out (24 is not usable in
  // Brask either, so it never qualifies).
  EXPECT_EQ(m_list.GetNextUsable(5, 12, 1), f9);
  CArmyFormationList empty;
  EXPECT_EQ(empty.GetNextUsable(1, -1, 0), nullptr);
}

TEST_F(ArmyFormationListTest, FixedFormationsOfBattleTypesByVariant) {
  struct {
    uint32_t flags;
    int type;
    int army;
    // -1 means that the type has no fixed formation for that army: type 16 with army 1 has none in
    // Brask but 13 in Ozul.
    int id;
  } cases[] = {
      {GAMEFLAG_BRASK, 12, 1, 24}, {GAMEFLAG_BRASK, 45, 0, 184}, {GAMEFLAG_BRASK, 3, 2, 40},
      {GAMEFLAG_BRASK, 16, 1, -1}, {GAMEFLAG_BRASK, 34, 1, 73},  {GAMEFLAG_BRASK, 54, 1, 93},
      {GAMEFLAG_BRASK, 10, 3, 185}, {GAMEFLAG_OZUL, 16, 1, 13},  {GAMEFLAG_OZUL, 10, 0, 40},
      {GAMEFLAG_PEMRA, 28, 1, 53}, {GAMEFLAG_PEMRA, 8, 1, 31},   {GAMEFLAG_PEMRA, 91, 0, 1},
      {GAMEFLAG_ULVO, 21, 0, 28},  {GAMEFLAG_ULVO, 7, 1, 31},    {GAMEFLAG_ULVO, 9, 1, -1},
      {0, 3, 1, -1},               {0, 43, 0, 7},                {0, 36, 1, 49},
  };
  for (const auto& c : cases) {
    ScopedGameFlags flags(c.flags);
    EXPECT_EQ(CArmyFormationList::GetFixedFormationID(c.type, c.army), c.id)
        << c.flags << " type " << c.type << " army " << c.army;
  }
}

TEST_F(ArmyFormationListTest, CopiesAndInsertions) {
  CArmyFormation* f30 = Add(30);
  CArmyFormation* f2 = Add(2);
  f2->m_dwKindMask = 8 | 16;
  CArmyFormationList dest;
  m_list.CopyMatchingMaskTo(8, dest);
  ASSERT_EQ(dest.GetCount(), 1);
  EXPECT_EQ(dest.GetFirstFormation(), f2);
  CArmyFormationList none;
  m_list.CopyMatchingMaskTo(512, none);
  ASSERT_EQ(none.GetCount(), 1);
  EXPECT_EQ(none.GetFirstFormation(), f2) << "the list's last formation";
  CArmyFormationList usable;
  m_list.CopyUsableTo(usable);
  EXPECT_EQ(usable.GetCount(), 1) << "30 is a battle-type formation";
  CArmyFormationList all;
  m_list.CopyAllUsableTo(all);
  EXPECT_EQ(all.GetCount(), 1) << "30 is not offered in Brask";
  (void)f30;

  CArmyFormationList sorted;
  CArmyFormation a(5), b(-999), c(3), d(5);
  for (CArmyFormation* p : {&a, &b, &c, &d}) sorted.InsertSorted(p);
  std::vector<int32_t> ids;
  for (CFormation* p : sorted.m_lstFormations) ids.push_back(p->m_nFormationID);
  // Ids rise, but the negative -999 goes behind the positive ones instead of to the front.
  EXPECT_EQ(ids, (std::vector<int32_t>{3, 5, 5, -999}));
  EXPECT_EQ(sorted.GetAt(1), &d) << "a new formation goes before others of its id";
  EXPECT_TRUE(sorted.InsertAfterID(3, &a));
  EXPECT_EQ(sorted.GetAt(1), &a);
  EXPECT_FALSE(sorted.InsertAfterID(44, &a));
  sorted.Remove(&a, false);
  // The formation a went in twice, by InsertSorted and by InsertAfterID; with 3, d and -999 left,
  // no entry of it remains.
  EXPECT_EQ(sorted.GetCount(), 3);
  EXPECT_EQ(sorted.GetMaxID(), 5);
}

TEST_F(ArmyFormationListTest, StanceFormationOfTheSamePlan) {
  Add(12, -1, 0, 0x10000);
  CArmyFormation* s1 = Add(200, 12, 1, 0x10000 | 0x800000);
  CArmyFormation* s2 = Add(201, 200, 2, 0x10000);
  CArmyFormation* s3 = Add(202, 201, 3, 0x10000);
  Add(203, 202, 4, 0x10000);
  // Heavy bits from stage 2 go back to stage 1.
  EXPECT_EQ(m_list.FindFormationForStance(s2, 0x800000), s1);
  // Not heavy, kind bits equal to the asked bits: stage 2 moves to 3, stage 3 to 4 or more.
  EXPECT_EQ(m_list.FindFormationForStance(s2, 0x10000), s3);
  EXPECT_EQ(m_list.FindFormationForStance(s3, 0x10000)->m_nFormationID, 203);
  // No formation here carries 0x20000, and unlike PickRandomByMask this search has no fallback.
  EXPECT_EQ(m_list.FindFormationForStance(s3, 0x20000), nullptr) << "no shared kind bit";
  EXPECT_EQ(m_list.FindFormationForStance(nullptr, 0x10000), nullptr);
}

TEST_F(ArmyFormationListTest, ReadRefusesUnknownVersionAndAppendsNothing) {
  ScopedLogFile log(0);
  Add(1);
  // The first integer is the version, which the logged message repeats; the read fails on it and
  // the formation added before stays alone in the list.
  ASSERT_FALSE(ReadFromBytes(m_dir, Ints({1, 0}), [&](CFileStream& fs) { return m_list.Read(fs); }));
  EXPECT_EQ(m_list.GetCount(), 1);
  CloseLogFile();
  EXPECT_NE(m_dir.ReadAll("result.txt").find(
                "Error in CArmyFormationList::Read - unknown version (1)"),
            std::string::npos);
}

TEST_F(ArmyFormationListTest, BattleConditionsChooseAmongMatchingEntries) {
  CArmyFormation* from = Add(1);
  CArmyFormation* target = Add(5);
  auto* entry = new CBattleConditionFormation();
  entry->m_nTargetFormationID = 5;
  from->AddCondition(entry);
  auto* missing = new CBattleConditionFormation();
  missing->m_nTargetFormationID = 99;
  from->AddCondition(missing);
  CBattleConditionFormation state;
  // 99 is not in the list, so of the two entries only the one for 5 can be chosen, and the pick is
  // certain.
  EXPECT_EQ(m_list.PickByBattleConditions(from, state), target);
  // Without entries the first linked id leads; without either the formation stays.
  target->m_lstLinkedIDs.AddTail(1);
  EXPECT_EQ(m_list.PickByBattleConditions(target, state), from);
  CArmyFormation* plain = Add(7);
  EXPECT_EQ(m_list.PickByBattleConditions(plain, state), plain);
}

}  // namespace
