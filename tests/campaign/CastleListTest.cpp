#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "campaign/Castle.h"
#include "campaign/CastleList.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "persons/Territory.h"
#include "support/DamagedCopies.h"
#include "support/RecordBytes.h"
#include "support/ScopedGlobals.h"
#include "support/SmallCampaign.h"
#include "support/Variants.h"

namespace {
// Castles owned by the fixture and listed in m_list.
struct Castles {
  std::vector<std::unique_ptr<CCastle>> owned;
  CCastleList list;
  CCastle* Make(int32_t nID, CPoint2i pt = {0, 0}, int32_t nPopulation = 0) {
    owned.push_back(std::make_unique<CCastle>(nID));
    CCastle* p = owned.back().get();
    p->m_ptPosition = pt;
    p->m_resource.m_nPopulation = nPopulation;
    list.Add(p);
    return p;
  }
};
}  // namespace

class CastleListTest : public WorkDirTest {};

TEST_F(CastleListTest, EmptyListStoresEightBytes) {
  CCastleList list;
  const std::string bytes = WrittenBytes(m_dir, [&](CFileStream& fs) { list.Write(fs); });
  EXPECT_EQ(bytes, Ints({1, 0}));
  EXPECT_TRUE(ReadFromBytes(m_dir, bytes, [&](CFileStream& fs) { return list.Read(fs); }));
  EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(CastleListTest, ListRoundTripsAndRefusesDamage) {
  Castles c;
  for (int32_t id : {4, 9, 2}) c.Make(id)->m_strName.AssignText(("Castle " + std::to_string(id)).c_str());
  const std::string good = WrittenBytes(m_dir, [&](CFileStream& fs) { c.list.Write(fs); });

  CCastleList read;
  EXPECT_TRUE(ReadFromBytes(m_dir, good, [&](CFileStream& fs) { return read.Read(fs); }));
  ASSERT_EQ(read.GetCount(), 3);
  EXPECT_EQ(read.GetAt(2)->m_nID, 9);
  EXPECT_EQ(WrittenBytes(m_dir, [&](CFileStream& fs) { read.Write(fs); }), good);
  read.Clear(true);

  // A cut list, a huge count, a wrong version or a castle of an unknown version: the read
  // fails and the list keeps what it held.
  std::string badCastle = good;
  badCastle.replace(8, 4, Ints({60}));
  std::vector<std::string> bad = {Ints({2, 0}), Ints({1, 0x7fffffff}), badCastle};
  for (const DamagedCopy& d : MakeDamagedCopies(good, 80)) {
    if (d.kind == DamagedCopy::Truncated) {
      bad.push_back(d.bytes);
      continue;
    }
    // Other damage may give a readable list; it must be read within its bytes all the same.
    CCastleList list;
    if (ReadFromBytes(m_dir, d.bytes, [&](CFileStream& fs) { return list.Read(fs); })) {
      EXPECT_EQ(list.GetCount(), 3);
    }
    list.Clear(true);
  }
  CCastle kept(77);
  for (const std::string& bytes : bad) {
    CCastleList list;
    list.Add(&kept);
    EXPECT_FALSE(ReadFromBytes(m_dir, bytes, [&](CFileStream& fs) { return list.Read(fs); }))
        << bytes.size();
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetAt(1), &kept);
  }
}

TEST(CastleList, PlainOperations) {
  Castles c;
  CCastle* a = c.Make(1);
  CCastle* b = c.Make(2);
  CCastle* d = c.Make(3);
  CCastle outside(9);
  EXPECT_EQ(c.list.GetAt(0), nullptr);
  EXPECT_EQ(c.list.GetAt(4), nullptr);
  EXPECT_EQ(c.list.GetAt(1), a);
  EXPECT_EQ(c.list.GetNext(d), a);
  EXPECT_EQ(c.list.GetPrevious(a), d);
  EXPECT_EQ(c.list.GetNext(a), b);
  EXPECT_EQ(c.list.GetNext(&outside), nullptr);
  EXPECT_EQ(c.list.GetPrevious(&outside), nullptr);
  EXPECT_EQ(c.list.FindByID(2), b);
  EXPECT_EQ(c.list.FindByID(9), nullptr);

  CNation nation(5);
  nation.m_nCapitalID = 3;
  EXPECT_EQ(c.list.FindCapitalOfNation(&nation), d);
  EXPECT_EQ(c.list.FindCapitalOfNation(nullptr), nullptr);

  CCastleList other;
  other.AddIfAbsent(a);
  other.AddIfAbsent(a);
  other.AddIfAbsent(nullptr);
  EXPECT_EQ(other.GetCount(), 1);
  CCastleList copy;
  copy.Assign(c.list).RemoveCastlesOf(other);
  EXPECT_EQ(copy.GetCount(), 2);
  EXPECT_EQ(copy.GetAt(1), b);
}

TEST(CastleList, SearchesByNationSizeAndDistance) {
  ScopedGameFlags flags(GAMEFLAG_PEMRA);
  CNation n1(1), n2(2);
  Castles c;
  CCastle* a = c.Make(10, {0, 0}, 500);
  CCastle* b = c.Make(20, {300, 400}, 800);
  CCastle* d = c.Make(30, {-300, -400}, 800);
  CCastle* special = c.Make(28, {1, 1}, 9999);  // Pemra's special castle
  a->m_pNation = b->m_pNation = &n1;
  d->m_pNation = special->m_pNation = &n2;
  EXPECT_TRUE(special->IsSpecialCastle());
  EXPECT_FALSE(a->IsSpecialCastle());
  EXPECT_EQ(c.list.FindByID(28), special);

  // The first of equal populations; the special castle never counts.
  EXPECT_EQ(c.list.GetLargestCastle(-1), b);
  EXPECT_EQ(c.list.GetLargestCastle(2), d);
  // Both b and d lie 500 away: the later one wins; a limit below 500 leaves only a.
  EXPECT_EQ(c.list.FindNearestCastle({0, 0}, 10000) , a);
  EXPECT_EQ(c.list.FindNearestCastle({0, 0}, -1), nullptr);
  a->m_ptPosition = {2000, 0};
  EXPECT_EQ(c.list.FindNearestCastle({0, 0}, 10000), d);
  EXPECT_EQ(c.list.FindNearestCastle({0, 0}, 499), nullptr);
  // A nation filter by relationship level: its own castles (flag 32), or a neutral nation's
  // (flag 4); the filter does not stop a nearer castle from setting the limit for later ones.
  EXPECT_EQ(c.list.FindNearestCastle({0, 0}, 10000, &n1, 32), b);
  EXPECT_EQ(c.list.FindNearestCastle({0, 0}, 10000, &n1, 4), d);
  EXPECT_EQ(c.list.FindNearestCastle({0, 0}, 10000, &n1, 1), nullptr);
  // By move cost (no map: the cell distance): the castle standing on the point costs 0.
  EXPECT_EQ(c.list.FindNearestCastle({300, 400}, 0, nullptr, 0, true), b);
  EXPECT_EQ(c.list.FindNearestCastle({300, 400}, -1, nullptr, 0, true), nullptr);

  CCastleList ofNation;
  c.list.GetCastlesOfNation(1, ofNation);
  ASSERT_EQ(ofNation.GetCount(), 2);
  EXPECT_EQ(ofNation.GetAt(1), b);  // highest id first
  CCastleList withSpecial;
  c.list.GetCastlesOfNation(2, withSpecial);
  EXPECT_EQ(withSpecial.GetCount(), 2);

  d->m_bRevolt = special->m_bRevolt = true;
  CCastleList revolting;
  c.list.GetRevoltingCastles(revolting);
  ASSERT_EQ(revolting.GetCount(), 1);
  EXPECT_EQ(revolting.GetAt(1), d);
}

// A small campaign written, read and linked: every link names the object of the stored id.
TEST_F(CastleListTest, LinkPassResolvesStoredIds) {
  CNation nation(3);
  std::vector<std::unique_ptr<CPerson>> persons;
  auto person = [&](int32_t id, uint32_t job, int32_t castle, int32_t nation) {
    persons.push_back(std::make_unique<CPerson>());
    CPerson* p = persons.back().get();
    p->m_nID = id;
    p->m_dwJobFlag = job;
    p->m_nBaseCastleID = castle;
    p->m_nNationID = nation;
    return p;
  };
  CPerson* governor = person(100, PERSON_JOB_GOVERNOR, 1, 3);
  CPerson* elsewhere = person(101, PERSON_JOB_GOVERNOR, 2, 3);
  CPerson* general = person(102, PERSON_JOB_GENERAL, 1, 3);
  CPerson* governorAsGeneral = person(103, PERSON_JOB_GOVERNOR | PERSON_JOB_GENERAL, 1, 3);
  CPerson* minister = person(104, PERSON_JOB_CULTURE_MINISTER, 1, 3);
  CTerritory block;
  block.m_nID = 40;

  Castles c;
  CCastle* first = c.Make(1);
  CCastle* second = c.Make(2);
  first->m_pNation = second->m_pNation = &nation;
  first->m_pGovernor = governor;
  second->m_pGovernor = elsewhere;
  second->m_nID = 2;
  for (CPerson* p : {general, governorAsGeneral, minister})
    first->m_listReserveGenerals.AddTail(p);
  first->m_listReserveGenerals.m_lstIDs.push_back(999);  // no such person
  first->m_listFacilities.AddUnique(&block);
  first->m_listFacilities.m_listLinkIDs.AddTail(41);  // no such territory
  CCastle* orphan = c.Make(3);
  orphan->m_pNation = &nation;
  orphan->m_pGovernor = governor;  // based in castle 1: refused
  const std::string bytes = WrittenBytes(m_dir, [&](CFileStream& fs) { c.list.Write(fs); });

  CCastleList read;
  ASSERT_TRUE(ReadFromBytes(m_dir, bytes, [&](CFileStream& fs) { return read.Read(fs); }));
  CNation readNation(3);
  CPersonIDMap personMap;
  for (auto& p : persons) personMap[p->m_nID] = p.get();
  const CNationIDMap nationMap{{3, &readNation}};
  const CTerritoryIDMap territoryMap{{40, &block}};
  for (CCastle* p : read.m_lstCastles) p->ConvertLinkIDsToRealPointers(personMap, nationMap, territoryMap);

  CCastle* r1 = read.FindByID(1);
  CCastle* r2 = read.FindByID(2);
  EXPECT_EQ(r1->m_pNation, &readNation);
  EXPECT_EQ(r1->m_pGovernor, governor);
  EXPECT_EQ(r2->m_pGovernor, elsewhere);
  EXPECT_EQ(read.FindByID(3)->m_pGovernor, nullptr);
  ASSERT_EQ(r1->m_listReserveGenerals.m_lstPersons.size(), 2u);
  EXPECT_EQ(r1->m_listReserveGenerals.GetNth(1), general);
  EXPECT_EQ(r1->m_listReserveGenerals.GetNth(2), governorAsGeneral);
  EXPECT_EQ(governorAsGeneral->m_dwJobFlag, PERSON_JOB_GENERAL);
  EXPECT_EQ(minister->m_dwJobFlag, PERSON_JOB_CULTURE_MINISTER);
  ASSERT_EQ(r1->m_listFacilities.GetCount(), 1);
  EXPECT_EQ(r1->m_listFacilities.m_lstTerritories.front(), &block);
  EXPECT_EQ(readNation.m_castleList.GetCount(), 3);

  // An owner id the map does not hold leaves the castle without owner.
  CCastleList again;
  ASSERT_TRUE(ReadFromBytes(m_dir, bytes, [&](CFileStream& fs) { return again.Read(fs); }));
  again.GetAt(1)->ConvertLinkIDsToRealPointers(personMap, {}, {});
  EXPECT_EQ(again.GetAt(1)->m_pNation, nullptr);
  EXPECT_EQ(again.GetAt(1)->m_pGovernor, nullptr);  // he serves nation 3, the castle none
  EXPECT_EQ(again.GetAt(1)->m_listFacilities.GetCount(), 0);
  read.Clear(true);
  again.Clear(true);
}

// The threat searches over the armies near each castle: enemies (list A) against the owner's own
// (list B).
TEST(CastleList, ThreatAndArmyStrengthSearches) {
  SmallCampaign sc;
  CNation* n = sc.AddNation(1);
  CCastle* calm = sc.AddCastle(10, n);
  CCastle* besieged = sc.AddCastle(11, n);
  CCastle* held = sc.AddCastle(12, n);
  CCastle* thin = sc.AddCastle(13, n);
  CWorldArmy* small = sc.AddArmy(calm, 100, 100);
  CWorldArmy* big = sc.AddArmy(calm, 101, 1000);
  CWorldArmyList one, other;
  one.Add(small);
  other.Add(big);
  const int nSmall = one.GetTotalStrength(true, true);
  const int nBig = other.GetTotalStrength(true, true);
  ASSERT_GT(nBig, 3 * nSmall);
  ASSERT_GT(nSmall, 0);
  besieged->m_listNearbyArmiesA.Add(big);
  besieged->m_listNearbyArmiesB.Add(small);
  held->m_listNearbyArmiesA.Add(small);
  held->m_listNearbyArmiesB.Add(big);
  thin->m_listNearbyArmiesA.Add(small);
  thin->m_listNearbyArmiesB.Add(big);
  thin->m_resource.m_nPopulation = (nBig + 1) * 100;
  CCastleList& all = sc.m_campaign.m_castleList;
  CCastleList threatened;
  all.PickThreatenedCastles(threatened, 5);
  ASSERT_EQ(threatened.GetCount(), 2);
  EXPECT_EQ(threatened.GetAt(1), besieged);
  EXPECT_EQ(threatened.GetAt(2), thin);
  CCastleList first;
  all.PickThreatenedCastles(first, 1);
  ASSERT_EQ(first.GetCount(), 1);
  EXPECT_EQ(first.GetAt(1), besieged);
  // Strictly between the bounds.
  CCastleList strong, weak;
  all.GetCastlesByArmyStrength(strong, false, nBig + 1, nSmall);
  ASSERT_EQ(strong.GetCount(), 1);
  EXPECT_EQ(strong.GetAt(1), besieged);
  all.GetCastlesByArmyStrength(weak, true, nBig, 0);
  ASSERT_EQ(weak.GetCount(), 1);  // calm's own armies (none) total 0, not above the bound
  EXPECT_EQ(weak.GetAt(1), besieged);
  CCastleList none;
  all.GetCastlesByArmyStrength(none, true, nBig, nBig);
  EXPECT_EQ(none.GetCount(), 0);
}

