/*
 * Runs a CCampaignData through its object handling and checks what is left behind in its lists,
 * maps and counters: new ids, armies on cells, deaths, removals, rulers, colours and monthly
 * steps. Small cases start from an empty campaign, larger ones from fixture::MakeCampaign. Events
 * come back through a CRecordingInterface that the campaign borrows without owning, and some
 * messages through the log. Such a screen is a local declared after the campaign, so it is
 * destroyed first and must be taken out with SetCampaignInterface(nullptr, false) before the test
 * ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/CampaignInterface.h"
#include "campaign/Castle.h"
#include "foundation/io/FileStream.h"
#include "foundation/math/RandStream.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"
#include "support/CampaignFixture.h"
#include "support/RecordBytes.h"
#include "support/ScopedGlobals.h"

namespace {

// Counts the calls the campaign makes.
class CRecordingInterface final : public CCampaignInterface {
 public:
  // Ids are copied, not pointers, so a test can still compare them when the person or army has
  // already left the campaign.
  void OnPersonDied(CPerson* p, int32_t nCause) override { deaths.push_back({p->m_nID, nCause}); }
  void OnPersonCameOfAge(CPerson* p) override { cameOfAge.push_back(p->m_nID); }
  void OnBabyBorn(CPerson* p) override { births.push_back(p->m_nID); }
  void OnWorldArmyRemoved(CWorldArmy* p) override { armiesRemoved.push_back(p->m_nID); }
  void OnPersonCaptured(CPerson*) override {}
  std::vector<std::pair<int32_t, int32_t>> deaths;
  std::vector<int32_t> cameOfAge, births, armiesRemoved;
};

// gtest builds this fixture anew for each test, so m_flags sets the game flags before every test
// body, whatever the previous test wrote to them.
class CampaignObjectsTest : public LogFileTest {
 protected:
  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
};

TEST_F(CampaignObjectsTest, IdCountersOfPersonsNationsAndTerritories) {
  CCampaignData c(1);
  // The counter at 10000 and a person of 10400: the next is 10401, whatever was asked.
  c.CreatePerson(10400);
  // Asking for an explicit id above the counter pulls the counter up to it.
  EXPECT_EQ(c.m_nNextPersonID, 10400);
  // Puts the counter behind the highest id in use. Counting on from it alone would give 10001, so
  // the next id must also take account of the persons already listed.
  c.m_nNextPersonID = 10000;
  EXPECT_EQ(c.CreatePerson(-1)->m_nID, 10401);
  EXPECT_EQ(c.m_nNextPersonID, 10401);
  EXPECT_EQ(c.CreatePerson(-1)->m_nID, 10402);

  // Nations follow the same rule: the explicit 7 raises the counter from 3 to 7, and the next free
  // id is 8.
  c.m_nNextNationID = 3;
  EXPECT_EQ(c.CreateNation(7)->m_nID, 7);
  EXPECT_EQ(c.m_nNextNationID, 7);
  EXPECT_EQ(c.CreateNation(-1)->m_nID, 8);
  // The territory counter of a new campaign stands at -1, so the first id handed out is 0.
  EXPECT_EQ(c.CreateTerritory(-1)->m_nID, 0);
  EXPECT_EQ(c.CreateTerritory(-1)->m_nID, 1);
  EXPECT_EQ(c.m_personList.FindById(10401)->m_pCampaignData, &c);
}

TEST_F(CampaignObjectsTest, WorldArmyIdsGoDownFrom9999AndNoIdInUseIsHandedOut) {
  CCampaignData c(1);
  // Asking for a free id does not reserve it: the first army created below still gets 9999 and the
  // second 9998, which leaves 9997.
  EXPECT_EQ(c.GetFreeWorldArmyID(), 9999);
  c.CreateWorldArmy();
  c.CreateWorldArmy();
  EXPECT_EQ(c.GetFreeWorldArmyID(), 9997);
  // Armies 1 and 2 only: no free id among 1..2, so none is handed out and none is created.
  CCampaignData full(2);
  full.CreateWorldArmy(1);
  full.CreateWorldArmy(2);
  EXPECT_EQ(full.GetFreeWorldArmyID(), -1);
  // A caller has to expect null here. The refused call adds nothing to the list, so the count
  // below stays at 2.
  EXPECT_EQ(full.CreateWorldArmy(), nullptr);
  EXPECT_EQ(full.m_worldArmyList.GetCount(), 2);
  // Armies 1 and 3 of three: the draw finds 2.
  full.CreateWorldArmy(5)->m_nID = 3;
  // Ids are overwritten in place to make a gap. The three armies are now 1, 4 and 3, so 2 is the
  // one number within 1..3 that nobody holds.
  full.m_worldArmyList.FindByID(2)->m_nID = 4;
  EXPECT_EQ(full.GetFreeWorldArmyID(), 2);
}

TEST_F(CampaignObjectsTest, ArmiesOnCellsAndTheirCycle) {
  CCampaignData c(1);
  CWorldArmy* a = c.CreateWorldArmy();
  CWorldArmy* b = c.CreateWorldArmy();
  CWorldArmy* d = c.CreateWorldArmy();
  c.AddArmyToCell(a, 40);
  // The second add of the same army must not list it twice, or the order below would begin with
  // 9999 two times.
  c.AddArmyToCell(a, 40);
  c.AddArmyToCell(b, 40);
  c.AddArmyToCell(d, 40);
  auto order = [&] {
    std::string s;
    // Indexing a standard map creates a missing entry, so this is called only while armies stand
    // on cell 40. The final count of the key would otherwise find an empty list.
    for (CWorldArmy* p : c.m_mapArmiesByCell[40]) s += std::to_string(p->m_nID) + " ";
    return s;
  };
  EXPECT_EQ(order(), "9999 9998 9997 ");
  // Without a named army the list turns by one place: false sends the first army to the end, true
  // brings the last one back to the front.
  c.CycleArmiesInCell(40, nullptr, false);
  EXPECT_EQ(order(), "9998 9997 9999 ");
  c.CycleArmiesInCell(40, nullptr, true);
  EXPECT_EQ(order(), "9999 9998 9997 ");
  // With a named army that one comes to the front and the others keep their order, so 9999 9998
  // 9997 becomes 9997 9999 9998.
  c.CycleArmiesInCell(40, d, false);
  EXPECT_EQ(order(), "9997 9999 9998 ");
  CWorldArmyList found;
  EXPECT_TRUE(c.GetArmiesAtCell(40, found));
  // The lookup on an empty cell reports false and leaves the list passed to it alone, so the three
  // armies found on cell 40 are still in it.
  EXPECT_FALSE(c.GetArmiesAtCell(41, found));
  EXPECT_EQ(found.GetCount(), 3);
  // Removing from a cell that holds none looks for the army in every cell.
  c.RemoveArmyFromCell(a, 12);
  c.RemoveArmyFromCell(b, 40);
  c.RemoveArmyFromCell(d, 40);
  // The key itself has to go with the last army. It also proves that the removal of the first
  // army, which named cell 12, took it off cell 40.
  EXPECT_EQ(c.m_mapArmiesByCell.count(40), 0u);
}

TEST_F(CampaignObjectsTest, AnArmyThatHoldsPersonsIsNotDeletedAnEmptyOneIsAndTheScreenHears) {
  auto c = fixture::MakeCampaign();
  CRecordingInterface screen;
  c->SetCampaignInterface(&screen, false);
  CWorldArmy* pArmy = c->m_worldArmyList.FindByID(fixture::kArmy);
  // The threshold is set before the refused call because the test looks for that call's message in
  // the log.
  g_nLogThreshold = 0;
  EXPECT_FALSE(c->DeleteWorldArmy(pArmy));
  EXPECT_NE(Log().find("army 9999 still holds 1 persons; not deleted"), std::string::npos);
  // Empties the army by hand, so that the next call gets past the check that refused the first
  // one.
  pArmy->m_listPersons.Clear(false);
  // Castles that saw it near them or aiming at them forget it too.
  for (CCastle* k : c->m_castleList.m_lstCastles) {
    k->m_listNearbyArmiesA.Add(pArmy);
    k->m_listNearbyArmiesB.AddHead(pArmy);
  }
  EXPECT_TRUE(c->DeleteWorldArmy(pArmy));
  EXPECT_EQ(screen.armiesRemoved, std::vector<int32_t>{fixture::kArmy});
  EXPECT_EQ(c->m_worldArmyList.GetCount(), 0);
  // The fixture bases the army at the capital, so the castle's own army list is one more place
  // that would keep a pointer to it.
  EXPECT_EQ(c->m_castleList.FindByID(fixture::kCapital)->m_listArmies.GetCount(), 0);
  for (const CCastle* k : c->m_castleList.m_lstCastles) {
    EXPECT_EQ(k->m_listNearbyArmiesA.GetCount(), 0);
    EXPECT_EQ(k->m_listNearbyArmiesB.GetCount(), 0);
  }
  // This army was the only one on the map, so no cell may keep an entry, not even one with an
  // empty list.
  EXPECT_TRUE(c->m_mapArmiesByCell.empty());
  c->SetCampaignInterface(nullptr, false);
}

TEST_F(CampaignObjectsTest, TheInterfaceIsTheEmptyOneUntilAScreenInstallsItself) {
  CCampaignData c(1);
  CCampaignInterface* pEmpty = c.GetCampaignInterface();
  ASSERT_NE(pEmpty, nullptr);
  EXPECT_NE(dynamic_cast<CEmptyCampaignInterface*>(pEmpty), nullptr);
  EXPECT_TRUE(c.m_bOwnsCampaignInterface);
  // A second call must return the same object instead of building another empty interface.
  EXPECT_EQ(c.GetCampaignInterface(), pEmpty);
  CRecordingInterface screen;
  c.SetCampaignInterface(&screen, false);  // replaced, the owned empty one deleted
  EXPECT_EQ(c.GetCampaignInterface(), &screen);
  EXPECT_FALSE(c.m_bOwnsCampaignInterface);
  // Installing null does not leave the campaign without an interface: the next query yields an
  // empty one again, so callers can use the result without a null check.
  c.SetCampaignInterface(nullptr, false);
  EXPECT_NE(dynamic_cast<CEmptyCampaignInterface*>(c.GetCampaignInterface()), nullptr);
}

TEST_F(CampaignObjectsTest, TheCampaignDeletesTheInterfacesItOwnsAndNoOther) {
  // Adds one to a counter outside the object on destruction, so that a missing delete and a double
  // delete both show up as a wrong number.
  class CCounted : public CCampaignInterface {
   public:
    explicit CCounted(int& nDestroyed) : m_nDestroyed(nDestroyed) {}
    ~CCounted() override { ++m_nDestroyed; }
    void OnPersonDied(CPerson*, int32_t) override {}
    void OnPersonCameOfAge(CPerson*) override {}
    void OnBabyBorn(CPerson*) override {}
    void OnWorldArmyRemoved(CWorldArmy*) override {}
    void OnPersonCaptured(CPerson*) override {}

   private:
    int& m_nDestroyed;
  };
  // Declared outside the inner block, because the destructors that run at the block's end still
  // write to it and the last check reads it afterwards.
  int nDestroyed = 0;
  {
    // Declared before the campaign, so the campaign is destroyed first, while the screen is still
    // alive. At the block's end the count goes from 1 to 2 with the owned interface and to 3 with
    // the screen.
    CCounted screen(nDestroyed);
    CCampaignData c(1);
    c.SetCampaignInterface(&screen, false);
    // An owned interface replaces the screen's: the screen is not the campaign's to delete.
    c.SetCampaignInterface(new CCounted(nDestroyed), true);
    EXPECT_EQ(nDestroyed, 0);
    // The screen again: the owned one is deleted, once.
    c.SetCampaignInterface(&screen, false);
    EXPECT_EQ(nDestroyed, 1);
    // Installing the interface that is already in place must delete nothing.
    c.SetCampaignInterface(&screen, false);
    EXPECT_EQ(nDestroyed, 1);
    // An owned one the campaign still holds goes with the campaign.
    c.SetCampaignInterface(new CCounted(nDestroyed), true);
  }
  EXPECT_EQ(nDestroyed, 3);  // the owned ones and, at its scope's end, the screen
}

TEST_F(CampaignObjectsTest, TheCampaignsDrawsFollowOneSequenceThatALoadGoesOnWith) {
  // Throws a die n times on the given campaign. With bOthersDrawToo set, stream 2 is reseeded and
  // used after each throw, so the results stay the same only if the campaign carries its own
  // position in the sequence and does not rely on what the stream was left with.
  auto draws = [](CCampaignData& c, int n, bool bOthersDrawToo) {
    std::vector<int> v;
    for (int i = 0; i < n; ++i) {
      v.push_back(c.GetRandomInt(1, 6));
      if (bOthersDrawToo) {  // a battle set-up seeding stream 2 and drawing on it
        SeedRandomStream(2, 1);
        RandomInt(1, 1000, 2, __FILE__, __LINE__);
      }
    }
    return v;
  };
  auto a = fixture::MakeCampaign();
  a->m_nRandomSeed = 77;
  const std::vector<int> first = draws(*a, 30, true);
  // The draws move: a die thrown 30 times shows most of its faces.
  EXPECT_GE(std::set<int>(first.begin(), first.end()).size(), 4u);
  // The same seed gives the same sequence, whoever else draws on stream 2; another seed another.
  auto b = fixture::MakeCampaign();
  b->m_nRandomSeed = 77;
  EXPECT_EQ(draws(*b, 30, false), first);
  b->m_nRandomSeed = 78;
  // Thirty throws are compared because one alone would agree by chance one time in six.
  EXPECT_NE(draws(*b, 30, false), first);
  // A campaign saved in the middle of its sequence goes on with it once loaded.
  const std::string bytes = WrittenBytes(m_dir, [&](CFileStream& fs) { EXPECT_TRUE(a->Write(fs)); });
  CCampaignData loaded(1);
  ASSERT_TRUE(ReadFromBytes(m_dir, bytes, [&](CFileStream& fs) { return loaded.Read(fs); }));
  // The original has made 30 draws before the save, so both sides now produce draws 31 to 60.
  // Restarting from the seed after a load would give the first 30 again.
  EXPECT_EQ(draws(loaded, 30, false), draws(*a, 30, true));
}

TEST_F(CampaignObjectsTest, DifficultySetsTheGameFlags) {
  CCampaignData c(1);
  const struct { int32_t difficulty; uint32_t flags; } cases[] = {
      {1, GAMEFLAG_DIFFICULTY_EASY}, {3, GAMEFLAG_DIFFICULTY_HARD}, {2, 0}, {0, 0}};
  for (const auto& k : cases) {
    // Both bits are set before each case, so SetDifficulty has to clear as well as set: 1 must
    // remove the hard bit, 3 the easy one, and 2 and 0 both.
    g_dwGameFlags = GAMEFLAG_BRASK | GAMEFLAG_DIFFICULTY_EASY | GAMEFLAG_DIFFICULTY_HARD;
    c.SetDifficulty(k.difficulty);
    EXPECT_EQ(g_dwGameFlags & (GAMEFLAG_DIFFICULTY_EASY | GAMEFLAG_DIFFICULTY_HARD), k.flags);
    EXPECT_EQ(c.m_nDifficulty, k.difficulty);
  }
}

// Chances are parts of 10000. Up to the life expectancy the chance is 0, and from 95 on death is
// certain, even with an expectancy of 99. Between them it climbs steeply: ten years past an
// expectancy of 60 give 66, twenty years give 1066.
TEST_F(CampaignObjectsTest, TheOldAgeChanceByAgeAndLifeExpectancy) {
  const struct { int age, life; uint32_t chance; } cases[] = {
      {96, 60, 10000}, {95, 60, 10000}, {70, 60, 66}, {60, 60, 0}, {40, 60, 0}, {100, 99, 10000},
      {80, 60, 1066}};
  for (const auto& k : cases)
    EXPECT_EQ(CCampaignData::GetOldAgeDeathChance(k.age, k.life), k.chance) << k.age;
}

// The ruler and his wife, who is only family, both past their years: his death takes her out of
// the campaign with him, and the month's deaths then pass her by instead of removing her again.
TEST_F(CampaignObjectsTest, AWifeWhoLeftWithHerDeadHusbandIsNotRemovedAgain) {
  auto c = fixture::MakeCampaign();
  CRecordingInterface events;
  c->SetCampaignInterface(&events, false);
  c->m_dwEventFlags[4] = 0;  // the ruler is not spared
  for (int32_t id : {fixture::kRuler, fixture::kRulerSpouse}) {
    CPerson* p = c->m_personList.FindById(id);
    ASSERT_NE(p, nullptr);
    // Both are 100 years old and so beyond 95, which leaves nothing to a random draw.
    p->m_nBirthYear = fixture::kYear - 100;
    p->m_nSpareRollF = 60;  // certain death from 95 on
  }
  // The husband comes first in the list, so he dies first.
  const auto& persons = c->m_personList.m_lstPersons;
  const auto first = std::find_if(persons.begin(), persons.end(), [](const CPerson* p) {
    return p->m_nID == fixture::kRuler || p->m_nID == fixture::kRulerSpouse;
  });
  // The order is the point of the test. If the wife came first, she would die on her own account
  // and never be taken out while the loop over the persons is running.
  ASSERT_TRUE(first != persons.end() && (*first)->m_nID == fixture::kRuler);
  c->ProcessDeathsOfOldAge();
  EXPECT_EQ(c->m_personList.FindById(fixture::kRulerSpouse), nullptr);
  EXPECT_EQ(c->m_nFallenPlayerRulerID, fixture::kRuler);
  // Her departure is reported first, with cause 0, because it happens inside his removal. A third
  // entry would mean that the loop had handled her a second time.
  const std::vector<std::pair<int32_t, int32_t>> expected = {
      {fixture::kRulerSpouse, 0}, {fixture::kRuler, PERSON_DIED_OF_OLD_AGE}};
  EXPECT_EQ(events.deaths, expected);
  c->SetCampaignInterface(nullptr, false);
}

TEST_F(CampaignObjectsTest, FreedColoursStayUnusedForThreeMonths) {
  CCampaignData c(1);
  std::set<int32_t> colours;
  c.CollectFreeNationColors(colours);
  EXPECT_EQ(colours.size(), 17u);
  EXPECT_EQ(colours.count(10), 0u);
  const int32_t now = c.GetMonthCount();
  // These two months stand on either side of the limit: freed three months ago is still blocked,
  // freed four months ago is available again.
  c.m_mapFreedNationColors.SetAt(4, static_cast<uint32_t>(now - 3));
  c.m_mapFreedNationColors.SetAt(5, static_cast<uint32_t>(now - 4));
  // Emptied first, so that the checks see only what the second collection puts in.
  colours.clear();
  c.CollectFreeNationColors(colours);
  EXPECT_EQ(colours.count(4), 0u);
  EXPECT_EQ(colours.count(5), 1u);
  // Expiry uses the same limit as the collection: the entry three months old stays, the one four
  // months old is dropped.
  c.ExpireFreedNationColors();
  uint32_t month = 0;
  EXPECT_TRUE(c.m_mapFreedNationColors.Find(4, month));
  EXPECT_FALSE(c.m_mapFreedNationColors.Find(5, month));
}

TEST_F(CampaignObjectsTest, MovingPersonsConsumesTheIdsAndRebasesThem) {
  auto c = fixture::MakeCampaign();
  CIntList ids, moved;
  ids.AddTail(fixture::kReserve);
  ids.AddTail(12345);  // nobody
  // The id list is used up, including ids that match nobody. A caller who needs them later must
  // keep a copy or read the moved list.
  c->MovePersonsToCastle(fixture::kCapital, ids, &moved);
  EXPECT_TRUE(ids.IsEmpty());
  EXPECT_EQ(moved.GetCount(), 1) << "only the persons moved";
  CPerson* p = c->m_personList.FindById(fixture::kReserve);
  // A person's base is held in three places, his own castle id and the lists of the old and the
  // new castle, and a move must change them together.
  EXPECT_EQ(p->m_nBaseCastleID, fixture::kCapital);
  EXPECT_TRUE(c->m_castleList.FindByID(fixture::kCapital)->m_personList.Contains(p));
  EXPECT_FALSE(c->m_castleList.FindByID(fixture::kBorderCastle)->m_personList.Contains(p));
}

TEST_F(CampaignObjectsTest, RemovingANationFreesItsColourAndTheOthersForgetIt) {
  auto c = fixture::MakeCampaign();
  CNation* pOther = c->m_nationList.GetNationByID(fixture::kOtherNation);
  CNation* pPlayer = c->m_nationList.GetNationByID(fixture::kPlayerNation);
  // Creates the friendship entry first. Without it, finding no entry after the removal would prove
  // nothing.
  pPlayer->AdjustFriendship(pOther, 10, 0);
  uint32_t nFriendship = 0;
  ASSERT_TRUE(pPlayer->m_mapFriendship.Find(fixture::kOtherNation, nFriendship));
  // From here on the other nation is looked up by its id only; pOther must not be used again.
  c->RemoveNation(pOther, nullptr);
  EXPECT_EQ(c->m_nationList.GetNationByID(fixture::kOtherNation), nullptr);
  EXPECT_FALSE(pPlayer->m_setAtWar.Contains(fixture::kOtherNation));
  // Its friendship entry goes too: a saved campaign keeps no value for a nation that is gone.
  EXPECT_FALSE(pPlayer->m_mapFriendship.Find(fixture::kOtherNation, nFriendship));
  EXPECT_EQ(c->m_nCurrentNationID, fixture::kPlayerNation);
  uint32_t month = 0;
  // The fixture gives the other nation colour 5. It is noted with the current month, which starts
  // its waiting time.
  ASSERT_TRUE(c->m_mapFreedNationColors.Find(5, month));
  EXPECT_EQ(static_cast<int32_t>(month), c->GetMonthCount());
  EXPECT_EQ(c->m_personList.FindById(fixture::kOtherRuler)->m_nNationID, -1)
      << "its ruler takes the nation of his castle, which has none left";
  EXPECT_EQ(c->m_castleList.FindByID(fixture::kOtherCapital)->m_pNation, nullptr);
}

TEST_F(CampaignObjectsTest, TheShuffledOrderHoldsEachOfTheFourteenNumbersOnce) {
  CCampaignData c(1);
  c.FillShuffledOrder();
  std::set<int32_t> values(c.m_listShuffledOrder.m_lstValues.begin(),
                           c.m_listShuffledOrder.m_lstValues.end());
  EXPECT_EQ(c.m_listShuffledOrder.GetCount(), 14);
  EXPECT_EQ(values.size(), 14u);
  // Fourteen different numbers from 0 up, with 13 as the largest, can only be 0 to 13.
  EXPECT_EQ(*values.rbegin(), 13);
}

TEST_F(CampaignObjectsTest, ADeadPersonLeavesEveryListAndHisFamilyMemberSpouseWithHim) {
  auto c = fixture::MakeCampaign();
  CRecordingInterface screen;
  c->SetCampaignInterface(&screen, false);
  CPerson* pGeneral = c->m_personList.FindById(fixture::kGeneral);
  CCastle* pCapital = c->m_castleList.FindByID(fixture::kCapital);
  // The first argument is the cause of death, which comes back unchanged in the recorded event.
  pGeneral->RemoveFromCampaign(7, -1, true);
  EXPECT_EQ(c->m_personList.FindById(fixture::kGeneral), nullptr);
  EXPECT_EQ(pCapital->m_personList.FindById(fixture::kGeneral), nullptr);
  EXPECT_EQ(c->m_worldArmyList.FindByID(fixture::kArmy), nullptr) << "his army was left empty";
  ASSERT_EQ(screen.deaths.size(), 1u);
  EXPECT_EQ(screen.deaths[0], std::make_pair(fixture::kGeneral, 7));

  // The player's ruler waits for his successor; his wife, a family member, leaves with him.
  CPerson* pRuler = c->m_personList.FindById(fixture::kRuler);
  pRuler->RemoveFromCampaign(7, -1, true);
  EXPECT_EQ(c->m_nFallenPlayerRulerID, fixture::kRuler);
  // The fallen ruler stays in the person list as the same object, marked dead, so a successor can
  // still be settled, while his nation already reports no ruler.
  EXPECT_EQ(c->m_personList.FindById(fixture::kRuler), pRuler);
  EXPECT_FALSE(pRuler->m_bAlive);
  EXPECT_EQ(pRuler->m_nDeathYear, fixture::kYear);
  EXPECT_EQ(c->m_personList.FindById(fixture::kRulerSpouse), nullptr);
  EXPECT_EQ(c->m_nationList.GetNationByID(fixture::kPlayerNation)->GetRuler(false), nullptr);
  c->SetCampaignInterface(nullptr, false);
}

TEST_F(CampaignObjectsTest, TwentyFourMonthsFromTheSameSeedsGiveTheSameCampaign) {
  // One complete run, from seeding to saved bytes. Stream 0 is seeded before the campaign is made,
  // so draws during the set-up repeat as well, and comparing the whole record catches a difference
  // in any field that is saved.
  auto run = [&] {
    SeedRandomStream(0, 99);
    auto c = fixture::MakeCampaign();
    // Old persons, so that the deaths of old age have something to decide.
    for (CPerson* p : c->m_personList.m_lstPersons)
      if (p->m_nID == fixture::kOtherRuler || p->m_nID == fixture::kReserve) p->m_nBirthYear = 1480;
    c->AdvanceMonths(24);
    return WrittenBytes(m_dir, [&](CFileStream& fs) { EXPECT_TRUE(c->Write(fs)); });
  };
  const std::string first = run();
  EXPECT_EQ(first, run());
}

TEST_F(CampaignObjectsTest, AMonthMovesTheCalendarAndAFamilyMemberComesOfAge) {
  auto c = fixture::MakeCampaign();
  CRecordingInterface screen;
  c->SetCampaignInterface(&screen, false);
  // A daughter of 17 who married nobody: she comes of age with a line; the child of 5 does not.
  CPerson* pDaughter = c->CreatePerson();
  pDaughter->m_nNationID = fixture::kPlayerNation;
  pDaughter->m_nBaseCastleID = fixture::kCapital;
  // The links are set by hand in both directions, the person's id and pointer to the castle and
  // the castle's list of persons.
  pDaughter->m_pBaseCastle = c->m_castleList.FindByID(fixture::kCapital);
  pDaughter->m_pBaseCastle->m_personList.AddTail(pDaughter);
  pDaughter->m_dwJobFlag = PERSON_JOB_FAMILY_MEMBER;
  pDaughter->m_nBirthYear = fixture::kYear - 17;
  pDaughter->m_bHistorical = true;
  std::snprintf(pDaughter->m_szPortrait, sizeof pDaughter->m_szPortrait, "p.bmp");
  g_nLogThreshold = 0;
  const int32_t nMonth = c->m_date.m_nMonth;
  // Called directly, so the events are checked before a full month can add others.
  c->ProcessComingOfAge();
  EXPECT_EQ(screen.cameOfAge, std::vector<int32_t>{pDaughter->m_nID});
  EXPECT_EQ(pDaughter->m_dwJobFlag, PERSON_JOB_GENERAL);
  EXPECT_TRUE(pDaughter->m_pBaseCastle->m_listReserveGenerals.Contains(pDaughter));
  EXPECT_NE(Log().find("has come of age at age 17. Job:128"), std::string::npos);
  c->AdvanceMonth();
  // Holds as long as the fixture's date is not in the last month of a year.
  EXPECT_EQ(c->m_date.m_nMonth, nMonth + 1);
  c->SetCampaignInterface(nullptr, false);
}

TEST_F(CampaignObjectsTest, MakingARulerOfAnUnknownNationChangesNothing) {
  auto c = fixture::MakeCampaign();
  EXPECT_FALSE(c->MakeRuler(fixture::kGeneral, 77));
  EXPECT_EQ(c->m_personList.FindById(fixture::kGeneral)->m_dwJobFlag, PERSON_JOB_GENERAL);
  // The new ruler moves from the border castle to the capital, and the old one stays in the
  // campaign as a general.
  EXPECT_TRUE(c->MakeRuler(fixture::kReserve, fixture::kPlayerNation));
  CNation* pNation = c->m_nationList.GetNationByID(fixture::kPlayerNation);
  EXPECT_EQ(pNation->GetRuler(false), c->m_personList.FindById(fixture::kReserve));
  EXPECT_EQ(c->m_personList.FindById(fixture::kReserve)->m_nBaseCastleID, fixture::kCapital);
  EXPECT_EQ(c->m_personList.FindById(fixture::kRuler)->m_dwJobFlag, PERSON_JOB_GENERAL);
}

}  // namespace
