/*
 * Follows an army from its set-up record to its frame step: construction, random AI traits,
 * placement of divisions by slot, relations, engagement, orders and checkpoint objectives. A
 * typical test fills a CArmyInfo, builds a CArmy on the fixture's field, and calls Action or a
 * single method. Whether Action thinks depends on the army id and the global frame counter
 * together, so tests pick their frames to match. ArmyDivisionsTest adds linked generals for tests
 * that need troops.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "ArmyTestSupport.h"
#include "army/ArmyList.h"
#include "battlefield/BattleFrame.h"
#include "battlefield/Terrain.h"
#include "battlefield/TerrainObjRecordList.h"
#include "command/Division.h"
#include "engine2d/scene/GameFlagsWords.h"
#include "foundation/math/RandStream.h"
#include "persons/Person.h"
#include "support/TerrainFixtures.h"
#include "support/RecordBytes.h"
#include "support/ScopedGlobals.h"
#include "support/TempWorkDir.h"
#include "units/records/BattleEndConditions.h"

namespace {

class ArmyTest : public WorkDirTest {
 protected:
  ArmyTest() { FillFormationSet(m_set); }
  // Armies keep a pointer into the formation set, so one built as a local must be gone before this
  // runs; leaving the test body sees to that.
  ~ArmyTest() override { m_set.Clear(); }
  // Takes the record by non-const reference because the constructor writes a corrected formation
  // id back into it.
  std::unique_ptr<CArmy> Build(CArmyInfo& info, int nID = 0) {
    return std::make_unique<CArmy>(nID, m_field.get(), &m_set, info, nullptr, false);
  }
  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
  ScopedValue<int32_t> m_frame{g_nBattleFrameCounter, 0};
  std::unique_ptr<CBattlefield> m_field = MakeField(8000, 6000);
  CFormationSet m_set;
};

TEST_F(ArmyTest, ConstructionTakesTheRecordAndCorrectsAMissingFormation) {
  ScopedLogFile log(0);
  CArmyInfo info;
  FillArmyInfo(info, 90.0f, {0, 3}, 99);
  info.m_nFirstRecordedFormationID = 400;
  info.m_BattleEndConditions.m_nFrameLimit = 77;
  auto army = Build(info, 1);
  EXPECT_EQ(army->m_nArmyID, 1);
  EXPECT_EQ(army->m_pBattlefield, m_field.get());
  EXPECT_EQ(army->m_ptStart, CPoint2i(1000, 2000));
  EXPECT_FLOAT_EQ(army->m_Facing.GetHeading(), 90.0f);
  EXPECT_EQ(army->m_nNationID, 1);
  EXPECT_EQ(army->m_eCivilization, 9);
  EXPECT_EQ(army->m_BattleEndConditions.m_nFrameLimit, 77);
  EXPECT_EQ(army->m_nFirstRecordedFormationID, -1) << "recording is off";
  EXPECT_TRUE(army->m_ptObjective.IsUnset());
  // Formation 99 is not in the list: the first one is taken and written back.
  ASSERT_NE(army->m_pArmyFormation, nullptr);
  EXPECT_EQ(army->m_pArmyFormation->m_nFormationID, 5);
  EXPECT_EQ(info.m_nArmyFormationID, 5);
  EXPECT_EQ(army->m_pArmyFormationList, &m_set.m_ArmyFormations);
  EXPECT_EQ(army->m_listOwnFormations.GetCount(), 2) << "a computer army copies the list";
  // The log is closed first so that its text is in result.txt when the file is read.
  CloseLogFile();
  const std::string text = m_dir.ReadAll("result.txt");
  EXPECT_NE(text.find("CArmy::CArmy() - m_pArmyFormationList->GetCount() == 2\n"),
            std::string::npos);
  EXPECT_NE(text.find("CArmy::CArmy() - info.m_nArmyFormationID == 99\n"), std::string::npos);
  EXPECT_NE(text.find("CArmy::CArmy() Creating division # 3\n"), std::string::npos);
  // Sectors are laid out at construction; the strength tables wait for the first survey.
  EXPECT_FALSE(army->m_aZoneRects[8].IsEmpty());
  EXPECT_EQ(army->m_anSectorFriendly[2][7], -1);
}

TEST_F(ArmyTest, AnEmptyFormationListLeavesTheArmyWithoutFormation) {
  m_set.Clear();
  CArmyInfo info;
  FillArmyInfo(info, 0.0f, {0, 1, 2}, 5);
  auto army = Build(info);
  EXPECT_EQ(army->m_pArmyFormation, nullptr);
  EXPECT_EQ(info.m_nArmyFormationID, 5) << "nothing to correct it with";
  // Army 0 at frame 0 is on its thinking frame, so this runs the decision step too, with a null
  // formation.
  EXPECT_TRUE(army->Action());
}

TEST_F(ArmyTest, RecordingAndHumanArmies) {
  // Bit 0x1 turns recording on, so the id 400 is kept here, whereas the construction test ends
  // with -1.
  ScopedGameFlags flags(GAMEFLAG_BRASK | 0x1);
  CArmyInfo info;
  FillArmyInfo(info, 0.0f, {0});
  info.m_nFirstRecordedFormationID = 400;
  info.m_Player.m_nControlType = 0;
  auto army = Build(info);
  EXPECT_EQ(army->m_nFirstRecordedFormationID, 400);
  EXPECT_TRUE(army->IsLocalHumanArmy());
  EXPECT_EQ(army->m_listOwnFormations.GetCount(), 0) << "the local human army records its own";
}

// The stream is seeded, drawn from twice by hand, then seeded alike again, so the constructor must
// reach the same values. Order counts: swapped, the 1..3 and 1..5 ranges would take each other's
// draw, and an extra draw would shift every later reader of the stream.
TEST_F(ArmyTest, InitDrawsTemperamentThenAILevel) {
  CArmyInfo info;
  FillArmyInfo(info, 0.0f, {0});
  SeedRandomStream(0, 4242);
  const int t = RandomInt(1, 3, 0, __FILE__, __LINE__);
  const int l = RandomInt(1, 5, 0, __FILE__, __LINE__);
  SeedRandomStream(0, 4242);
  const int32_t before = GetRandomDrawCount();
  auto army = Build(info);
  EXPECT_EQ(GetRandomDrawCount() - before, 2);
  EXPECT_EQ(army->m_nTemperament, t);
  EXPECT_EQ(army->m_nAILevel, l);
  EXPECT_EQ(army->m_nDecisionMode, 2);
  EXPECT_EQ(army->m_dEngagementLevel, -1.0);
  EXPECT_EQ(army->m_ptPosition, CPoint2i(-1000, -1000));
}

TEST_F(ArmyTest, ExtraDivisionsStartBeyondTheEdges) {
  struct {
    float facing;
    bool castle;
    int slot;
    CPoint2i pos;
    float heading;
  } cases[] = {
      {90.0f, false, 12, {5050, -600}, 180.0f},  {90.0f, false, 13, {4800, -600}, 180.0f},
      {90.0f, false, 14, {4550, -600}, 180.0f},  {90.0f, false, 15, {5050, 6600}, 0.0f},
      {90.0f, false, 18, {4000, -600}, 90.0f},   {90.0f, false, 20, {1600, -600}, 180.0f},
      {90.0f, false, 24, {1600, 6600}, 0.0f},    {90.0f, false, 21, {-600, 1500}, 90.0f},
      {90.0f, false, 23, {-600, 4500}, 90.0f},   {90.0f, true, 13, {6400, -600}, 180.0f},
      {0.0f, false, 12, {-600, 2150}, 90.0f},    {0.0f, false, 17, {8600, 2650}, 270.0f},
      {0.0f, false, 20, {-600, 4800}, 90.0f},    {0.0f, false, 23, {6000, 6600}, 0.0f},
      {180.0f, false, 12, {8600, 3850}, 270.0f}, {180.0f, false, 22, {4000, -600}, 180.0f},
      {270.0f, false, 16, {3200, -600}, 180.0f}, {270.0f, false, 21, {8600, 4500}, 270.0f},
      {270.0f, false, 19, {4000, -600}, 270.0f},
  };
  for (const auto& c : cases) {
    // Set for every case because the loop shares one field. In a castle battle slot 13 moves from
    // 60 % to 80 % forward, 0.8 * 8000 = 6400.
    m_field->m_Info.m_bCastleBattlefield = c.castle;
    CArmyInfo info;
    FillArmyInfo(info, c.facing, {0});
    auto army = Build(info);
    CPoint2i pt;
    COrientation heading;
    // 33 matches no expected heading, so a value the call failed to set would show.
    heading.SetHeading(33.0f);
    army->PlaceExtraDivision(c.slot, pt, heading);
    EXPECT_EQ(pt, c.pos) << c.facing << " slot " << c.slot;
    EXPECT_FLOAT_EQ(heading.GetHeading(), c.heading) << c.facing << " slot " << c.slot;
  }
  // A diagonal facing and slots outside 12..24 place nothing and leave the facing alone.
  for (float facing : {45.0f, 90.0f}) {
    CArmyInfo info;
    FillArmyInfo(info, facing, {0});
    auto army = Build(info);
    // The diagonal case uses valid slots, so only the facing can rule them out; 11 and 25 lie just
    // outside the range. Both arrays need the same length for the conditional in the range-for to
    // yield an array.
    const int diagonalSlots[] = {12, 20};
    const int otherSlots[] = {11, 25};
    for (int slot : facing == 45.0f ? diagonalSlots : otherSlots) {
      // Starting at (1, 1) shows that the call itself writes (-1000, -1000) as the unplaced
      // position.
      CPoint2i pt(1, 1);
      COrientation heading;
      heading.SetHeading(33.0f);
      army->PlaceExtraDivision(slot, pt, heading);
      EXPECT_EQ(pt, CPoint2i(-1000, -1000));
      EXPECT_FLOAT_EQ(heading.GetHeading(), 33.0f);
    }
  }
}

// The level is stored as given, even 9, and caps the temperament: at 2 for levels 0 and 1, 3 for
// level 3, 4 for level 4 and 5 for level 9. Level 1 also turns decision mode 2 into 1 but leaves
// mode 3 alone.
TEST_F(ArmyTest, AILevelAndDecisionMode) {
  CArmyInfo info;
  FillArmyInfo(info, 0.0f, {0});
  auto army = Build(info);
  struct {
    int mode;
    int level;
    int modeAfter;
    int maxTemperament;
  } cases[] = {{3, 1, 3, 2}, {2, 1, 1, 2}, {4, 0, 4, 2}, {2, 3, 2, 3}, {2, 4, 2, 4}, {2, 9, 2, 5}};
  for (const auto& c : cases) {
    for (int i = 0; i < 10; ++i) {
      army->m_nDecisionMode = c.mode;
      army->SetAILevel(c.level);
      EXPECT_EQ(army->m_nDecisionMode, c.modeAfter);
      EXPECT_EQ(army->m_nAILevel, c.level);
      EXPECT_GE(army->m_nTemperament, 1);
      EXPECT_LE(army->m_nTemperament, c.maxTemperament);
    }
  }
  // Side A decides by mode 3; army 0 facing a side-A army 1 by mode 4, without a draw.
  auto other = Build(info, 1);
  army->m_apArmies[1] = other.get();
  other->m_bSideA = true;
  const int32_t draws = GetRandomDrawCount();
  other->ChooseDecisionMode();
  army->ChooseDecisionMode();
  EXPECT_EQ(other->m_nDecisionMode, 3);
  EXPECT_EQ(army->m_nDecisionMode, 4);
  EXPECT_EQ(GetRandomDrawCount(), draws);
  other->m_bSideA = false;
  // Without a side-A opponent the choice falls at random on 1 or 2, and each call must cost
  // exactly one draw.
  for (int i = 0; i < 30; ++i) {
    army->ChooseDecisionMode();
    EXPECT_TRUE(army->m_nDecisionMode == 1 || army->m_nDecisionMode == 2);
  }
  EXPECT_EQ(GetRandomDrawCount(), draws + 30);
}

// An army thinks when the frame modulo 16 equals its id. For army 2 frame 66 qualifies (4 * 16 +
// 2), while 16 and 17 do not; they belong to armies 0 and 1.
TEST_F(ArmyTest, EachArmyThinksOnItsOwnFrameOfSixteen) {
  CArmyInfo info;
  FillArmyInfo(info, 0.0f, {0});
  for (int frame : {0, 1, 2, 3, 16, 17, 18, 34, 50, 66}) {
    auto army = Build(info, 2);
    g_nBattleFrameCounter = frame;
    EXPECT_TRUE(army->Action());
    EXPECT_EQ(army->m_nAITickCount, frame % 16 == 2 ? 1 : 0) << frame;
  }
}

TEST_F(ArmyTest, AnArmyWithoutCommandLeavesTheFrameStepForGood) {
  CArmyInfo info;
  FillArmyInfo(info, 0.0f, {});
  auto army = Build(info, 0);
  // Frame 16 is a thinking frame for army 0. That step finds no division, takes the army out and
  // falls back to the start point as its position.
  g_nBattleFrameCounter = 16;
  ASSERT_TRUE(army->Action());
  EXPECT_FALSE(army->m_bActive);
  EXPECT_TRUE(army->m_bNoActiveDivisions);
  EXPECT_EQ(army->m_nAITickCount, 1);
  EXPECT_EQ(army->m_dEngagementLevel, 0.0);
  EXPECT_EQ(army->m_ptPosition, CPoint2i(1000, 2000));
  // 32 is again a thinking frame for army 0, so an unchanged count must come from the army being
  // inactive.
  g_nBattleFrameCounter = 32;
  ASSERT_TRUE(army->Action());
  EXPECT_EQ(army->m_nAITickCount, 1) << "an inactive army no longer thinks";
}

// With no divisions the position comes from the start point, held 750 inside the edges: x rises
// from -300 to 750, and y drops from 5900 to 6000 - 750 = 5250.
TEST_F(ArmyTest, PositionIsPulledInsideTheField) {
  CArmyInfo info;
  FillArmyInfo(info, 0.0f, {});
  info.m_ptStartPosition = CPoint2i(-300, 5900);
  auto army = Build(info);
  EXPECT_EQ(army->CalculatePosition(), CPoint2i(750, 5250));
}

TEST_F(ArmyTest, RelationsAndArmyLists) {
  CArmyInfo info;
  FillArmyInfo(info, 0.0f, {0});
  info.m_Player.m_nRelations[2] = 3;
  info.m_Player.m_nRelations[3] = 1;
  auto* a0 = new CArmy(0, m_field.get(), &m_set, info, nullptr, false);
  auto* a1 = new CArmy(1, m_field.get(), &m_set, info, nullptr, false);
  a1->m_nLiveDivisionCount = 4;
  // Only army 1 is linked, so enemy 2 adds nothing and the live enemy divisions are the 4 set by
  // hand.
  a0->m_apArmies[1] = a1;
  CIntList enemies, allies;
  // Relation 3 puts army 2 among the enemies and 1 puts army 3 among the allies; the army lists
  // itself as an ally.
  a0->GetEnemyArmyIDs(enemies);
  a0->GetAlliedArmyIDs(allies);
  EXPECT_EQ(enemies.m_lstValues, (std::list<int32_t>{1, 2}));
  EXPECT_EQ(allies.m_lstValues, (std::list<int32_t>{0, 3}));
  EXPECT_EQ(a0->GetEnemyLiveDivisionCount(), 4);
  EXPECT_EQ(a0->GetRelation(4), 0);

  // The battlefield keeps its armies and deletes them when it resets.
  info.m_Player.m_nControlType = 0;
  auto* human = new CArmy(2, m_field.get(), &m_set, info, nullptr, false);
  m_field->AddArmy(a0);
  m_field->AddArmy(a1);
  m_field->AddArmy(human);
  EXPECT_EQ(m_field->m_pPlayerArmy, human);
  EXPECT_EQ(m_field->m_Armies.FindById(1), a1);
  EXPECT_EQ(m_field->m_Armies.FindById(3), nullptr);
  // Frame 1 is the thinking frame of army 1, so army 0 must not count a tick.
  g_nBattleFrameCounter = 1;
  m_field->m_Armies.ActionAll();
  EXPECT_EQ(a1->m_nAITickCount, 1);
  EXPECT_EQ(a0->m_nAITickCount, 0);
  // From here on a0, a1 and human dangle and must not be touched.
  m_field->Reset();
  EXPECT_EQ(m_field->m_Armies.GetCount(), 0);
  EXPECT_EQ(m_field->m_pPlayerArmy, nullptr);
}

// Linking fills m_apGenerals in step with the id list and leaves null where the map lacks an id,
// here 8 at index 1. Assign copies the pointers, not the persons, so p7 and p9 must outlive both
// records.
TEST(ArmyInfoLinkTest, GeneralsAreLinkedByIdAndCopied) {
  CArmyInfo info;
  for (int id : {7, 8, 9}) info.m_listGenerals.AddTail(id);
  EXPECT_EQ(info.FindGeneral(7), nullptr) << "not linked yet";
  CPerson p7, p9;
  p7.m_nID = 7;
  p9.m_nID = 9;
  info.RelinkPersons({{7, &p7}, {9, &p9}});
  ASSERT_EQ(info.m_apGenerals.size(), 3u);
  EXPECT_EQ(info.m_apGenerals[1], nullptr);
  EXPECT_EQ(info.FindGeneral(9), &p9);
  EXPECT_EQ(info.FindGeneral(8), nullptr);
  CArmyInfo copy;
  copy.Assign(info);
  EXPECT_EQ(copy.FindGeneral(7), &p7);
}

}  // namespace

namespace {

class ArmyInfoRecordTest : public WorkDirTest {};

// Read must be all or nothing apart from the version, which drops to 0. Nation 77 and the list {5}
// are planted to show an early overwrite, and since src fills slot 4, the -1 there proves that no
// slot was taken over from a cut record.
TEST_F(ArmyInfoRecordTest, ACutOrDamagedRecordChangesNothingButTheVersion) {
  CArmyInfo src;
  FillArmyInfo(src, 90.0f, {0, 4, 13});
  src.m_BattleEndConditions.m_lstIDs.AddTail(3);
  const std::string bytes = WrittenBytes(m_dir, [&](CFileStream& fs) { src.Write(fs); });
  // Cut inside the general list, the player, the slots and the end conditions.
  for (size_t cut : {size_t(40), size_t(60), size_t(120), bytes.size() - 2}) {
    CArmyInfo dst;
    dst.m_nNationID = 77;
    dst.m_listGenerals.AddTail(5);
    EXPECT_FALSE(ReadFromBytes(m_dir, bytes.substr(0, cut), [&](CFileStream& fs) {
      return dst.Read(fs);
    })) << cut;
    EXPECT_EQ(dst.m_nVersion, 0);
    EXPECT_EQ(dst.m_nNationID, 77) << cut;
    EXPECT_EQ(dst.m_listGenerals.m_lstValues, (std::list<int32_t>{5})) << cut;
    EXPECT_EQ(dst.m_nGeneralIDs[4], -1) << cut;
  }
  CArmyInfo whole;
  ASSERT_TRUE(ReadFromBytes(m_dir, bytes, [&](CFileStream& fs) { return whole.Read(fs); }));
  EXPECT_EQ(whole.m_nVersion, 7);
  EXPECT_EQ(whole.m_nGeneralIDs[13], 113);
  EXPECT_EQ(whole.m_listGenerals.GetCount(), 3);
  EXPECT_EQ(whole.m_BattleEndConditions.m_lstIDs.GetFirst(), 3);
}

}  // namespace

namespace {

// Facing north keeps (10, 20), facing east swaps it to (20, 10), and south and west give the same
// two results negated. Headings near an axis count as that axis, 100 as 90 and 350 as 0, while the
// diagonal 45 yields (0, 0).
TEST_F(ArmyTest, PlanOffsetsTurnWithTheFacingAndPlayerOrdersAreKept) {
  struct {
    float facing;
    CPoint2i turned;
  } cases[] = {{0.0f, {10, 20}}, {90.0f, {20, 10}},  {180.0f, {-10, -20}}, {270.0f, {-20, -10}},
               {45.0f, {0, 0}},  {100.0f, {20, 10}}, {350.0f, {10, 20}}};
  for (const auto& c : cases) {
    CArmyInfo info;
    FillArmyInfo(info, c.facing, {0});
    auto army = Build(info);
    EXPECT_EQ(army->RotateOffsetToFacing(10, 20), c.turned) << c.facing;
  }
  CArmyInfo info;
  FillArmyInfo(info, 0.0f, {0});
  auto army = Build(info);
  EXPECT_EQ(army->m_StandingOrder.m_nType, -1);
  EXPECT_EQ(army->m_StoredOrder.m_nType, -1);
  // Type 15 goes to m_StoredOrder and type 18 to m_StandingOrder, neither disturbing the other;
  // type 20 and a null pointer change nothing.
  COrder stored(__LINE__, __FILE__, 15, CPoint2i(300, 400), 8, COrientation(), 0, 1);
  army->StoreStandingOrder(&stored);
  EXPECT_EQ(army->m_StoredOrder.m_nType, 15);
  EXPECT_EQ(army->m_StoredOrder.m_ptTarget, CPoint2i(300, 400));
  EXPECT_EQ(army->m_StandingOrder.m_nType, -1);
  COrder standing(__LINE__, __FILE__, 18, CPoint2i(1, 2), -1, COrientation(), 0, -1);
  army->StoreStandingOrder(&standing);
  EXPECT_EQ(army->m_StandingOrder.m_nType, 18);
  COrder other(__LINE__, __FILE__, 20, CPoint2i(1, 2), -1, COrientation(), 0, -1);
  army->StoreStandingOrder(&other);
  army->StoreStandingOrder(nullptr);
  EXPECT_EQ(army->m_StandingOrder.m_nType, 18);
  EXPECT_EQ(army->m_StoredOrder.m_nType, 15);
}

}  // namespace

namespace {

// Generals with a full division of troops, linked into the record.
class ArmyDivisionsTest : public ArmyTest {
 protected:
  // Call between FillArmyInfo and Build: it needs the general ids in the record, and the
  // constructor needs the links. m_persons keeps the persons alive past the armies the tests hold
  // as locals.
  void Link(CArmyInfo& info) {
    std::map<int32_t, CPerson*> map;
    for (int32_t id : info.m_listGenerals.m_lstValues) {
      m_persons.push_back(std::make_unique<CPerson>());
      m_persons.back()->m_nID = id;
      m_persons.back()->SetTroopCount(100);
      map[id] = m_persons.back().get();
    }
    info.RelinkPersons(map);
  }
  std::vector<std::unique_ptr<CPerson>> m_persons;
};

TEST_F(ArmyDivisionsTest, DivisionsAreNumberedBySlotAndPlacedBySlot) {
  CArmyInfo info;
  FillArmyInfo(info, 90.0f, {0, 3, 14});
  auto army = Build(info);
  std::vector<int> numbers;
  for (const CDivision* d : army->m_listDivisions.m_lstDivisions) numbers.push_back(d->m_nDivID);
  EXPECT_EQ(numbers, (std::vector<int>{0, 3, 14}));
  EXPECT_EQ(army->m_nLiveDivisionCount, 3);
  // Slot 3 of the default layout is 200 left of the centre; the army faces east.
  const CDivision* d3 = army->FindDivision(3, false);
  ASSERT_NE(d3, nullptr);
  EXPECT_EQ(d3->GetPosition(), CPoint2i(1000, 2000 - 200));
  EXPECT_EQ(army->FindDivision(14, false)->GetPosition(), CPoint2i(4550, -600));
  EXPECT_EQ(army->FindDivision(5, false), nullptr);

  CArmyInfo many;
  // Twenty slots are filled, but an army takes 12 divisions. Slot 3 is empty, so the twelfth
  // filled slot is 12, and those from 13 up are dropped.
  FillArmyInfo(many, 0.0f, {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 20, 21, 22, 24});
  auto big = Build(many);
  EXPECT_EQ(big->m_listDivisions.GetCount(false, 0.0), 12);
  EXPECT_EQ(big->m_listDivisions.GetLast()->m_nDivID, 12) << "the first 12 filled slots";
  EXPECT_EQ(big->FindDivision(13, false), nullptr);
}

TEST_F(ArmyDivisionsTest, GeneralsLeadBattalionsAndKeepTheArmyInTheBattle) {
  CArmyInfo info;
  FillArmyInfo(info, 0.0f, {0, 1});
  Link(info);
  auto army = Build(info);
  ASSERT_NE(army->m_pCommander, nullptr);
  EXPECT_EQ(army->m_pCommander->m_nID, 100) << "the general of division 0";
  EXPECT_GT(army->GetTotalStrength(false, false), 0);
  army->PrepareForBattle(1.0);
  EXPECT_GT(army->m_nInitialStrength, 0);
  g_nBattleFrameCounter = 5;
  ASSERT_TRUE(army->Action());
  EXPECT_TRUE(army->m_bActive) << "a general unit stands";
  // The engagement level weighs each division's band by its units; once above 0.05 the army
  // stays engaged.
  CDivision* d0 = army->FindDivision(0, false);
  CDivision* d1 = army->FindDivision(1, false);
  d0->m_nStrengthBand = 3;
  army->CalculateEngagementLevel();
  // Division 1 adds only to the divisor, its band being 0. With equal unit counts w the level
  // would be 3w / 2w = 1.5, far above 0.05.
  const double w0 = d0->GetUnitCount(true, true, -1);
  const double w1 = d1->GetUnitCount(true, true, -1);
  EXPECT_DOUBLE_EQ(army->GetEngagementLevel(), 3.0 * w0 / (w0 + w1));
  EXPECT_TRUE(army->m_bEngaged);
  d0->m_nStrengthBand = 0;
  army->CalculateEngagementLevel();
  EXPECT_EQ(army->m_dEngagementLevel, 0.0);
  EXPECT_TRUE(army->m_bEngaged);
  // A division is destroyed once, however often it is reported.
  army->MarkDivisionDestroyed(d1);
  // The second report must not lower the count again, which would give 0 instead of 1.
  army->MarkDivisionDestroyed(d1);
  EXPECT_EQ(army->m_nLiveDivisionCount, 1);
  EXPECT_TRUE(d1->m_bWithdrawn);
}

TEST_F(ArmyDivisionsTest, IntelligenceOfAnUnknownDivisionIsLogged) {
  ScopedLogFile log(0);
  CArmyInfo info;
  FillArmyInfo(info, 0.0f, {0});
  auto army = Build(info);
  army->UpdateIntelligence(7);
  CloseLogFile();
  EXPECT_NE(m_dir.ReadAll("result.txt").find("[CArmy::UpdateIntelligence] got invalid nDivID:7\n"),
            std::string::npos);
}

}  // namespace

namespace {

TEST_F(ArmyTest, DivisionsBySlotAndReinforcements) {
  CArmyInfo info;
  FillArmyInfo(info, 0.0f, {0, 3, 7, 11, 12, 14, 18, 20, 24});
  auto army = Build(info);
  auto numbers = [](const CDivList& list) {
    std::vector<int> v;
    for (const CDivision* d : list.m_lstDivisions) v.push_back(d->m_nDivID);
    return v;
  };
  CDivList slots, all, extra, pendingToo, high;
  // The plain query yields slot 3 alone; the two true arguments in the next one bring in slots 0,
  // 7 and 11.
  army->GetFormationSlotDivisions(slots, false, false, false);
  army->GetFormationSlotDivisions(all, true, true, false);
  EXPECT_EQ(numbers(slots), (std::vector<int>{3}));
  EXPECT_EQ(numbers(all), (std::vector<int>{0, 3, 7, 11}));
  // Division 14 is still to come at frame 300, so it is listed only when the last argument is
  // true; -2 keeps 20 out even then. The largest int, set further down, does not count as pending
  // either.
  army->FindDivision(14, false)->m_nArrivalFrame = 300;
  army->FindDivision(20, false)->m_nArrivalFrame = -2;
  army->GetExtraSlotDivisions(extra, false, false, false);
  army->GetExtraSlotDivisions(pendingToo, false, false, true);
  army->GetHighSlotDivisions(high, false, true, true);
  EXPECT_EQ(numbers(extra), (std::vector<int>{12}));
  EXPECT_EQ(numbers(pendingToo), (std::vector<int>{12, 14}));
  EXPECT_EQ(numbers(high), (std::vector<int>{24})) << "20 does not come; 18 is in no query";
  EXPECT_TRUE(army->HasReinforcementsPending());
  army->FindDivision(14, false)->m_nArrivalFrame = 0x7fffffff;
  EXPECT_FALSE(army->HasReinforcementsPending());
  EXPECT_FALSE(army->HasOneLeaderLeft()) << "no division has a general unit";
}

}  // namespace

// Armies with a checkpoint goal get checkpoint 1 as their objective when the battlefield files
// its terrain; the first such army that already has one ends the pass.
TEST_F(ArmyTest, CheckpointGoalsTakeCheckpointOneUntilAnArmyAlreadyHasATarget) {
  auto* rec = new CTerrainObjRecord;
  rec->m_nID = 7;
  rec->m_pMeshInfo = new CTerrainObjMeshInfo;
  // The label is the first 8 of the name's last 12 characters.
  rec->m_pMeshInfo->m_strMesh = "field\\markerChkpnt01.obj";
  // In this name the last 12 characters are Chkpnt01.obj and the first 8 of those are Chkpnt01,
  // the label that makes the object checkpoint 1.
  m_field->m_Info.m_TerrainObjRecords.Append(rec);
  auto* checkpoint =
      new CTerrain(1, 7, COrientation(), CPoint2i(4200, 3100), CPoint2i(-1000, -1000));
  checkpoint->m_dwType = 0x200;
  SetStateRects(checkpoint, 1, 0, {CRect2i(4190, 3090, 4210, 3110)});
  m_field->AddTerrainObject(checkpoint);

  CArmyInfo info;
  FillArmyInfo(info, 0.0f, {0});
  struct Case {
    bool bGoal;
    bool bPreset;
    CPoint2i ptExpected;
  };
  const CPoint2i unset(BATTLEFIELD_UNSET, BATTLEFIELD_UNSET), preset(10, 20), first(4200, 3100);
  // Army 1 has no checkpoint goal and is passed over; army 3 already has a target and ends the
  // pass, so army 4 keeps its unset objective.
  const Case cases[] = {{true, false, first},
                        {false, false, unset},
                        {true, false, first},
                        {true, true, preset},
                        {true, false, unset}};
  int nID = 0;
  std::vector<CArmy*> armies;
  for (const Case& c : cases) {
    // One record serves all five armies with its flags changed in between, since each army takes
    // its end conditions at construction.
    info.m_BattleEndConditions.m_dwFlags = c.bGoal ? BATTLE_END_CHECKPOINT_GOAL : 0;
    auto* a = new CArmy(nID++, m_field.get(), &m_set, info, nullptr, false);
    if (c.bPreset) a->SetCheckpointTarget(preset);
    m_field->AddArmy(a);
    armies.push_back(a);
  }
  // The pass goes through the armies in the order they were added, so they must all be in the
  // battlefield by now. Army 2 still gets the target because a missing goal does not stop the
  // pass.
  m_field->FinalizeTerrain();
  // If the checkpoint itself was not found, the army checks below would say nothing about the
  // pass, so the test stops here.
  ASSERT_EQ(m_field->GetCheckpointPosition(1), first);
  for (size_t i = 0; i < armies.size(); ++i)
    EXPECT_EQ(armies[i]->GetCheckpointTarget(), cases[i].ptExpected) << "army " << i;
}
