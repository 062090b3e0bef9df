/*
 * Checks how a nation's standing towards others, and the posts of its court, follow from stored
 * state. The relation tests build nations in a SmallCampaign, write one nation's sets and maps
 * directly, then read back the friendship, level or flag derived from them. The government tests
 * start from a Court in which the posts table and the persons' title numbers agree, and check that
 * appointing, dismissing or vacating keeps the two in step. Outcomes come back through out
 * parameters, so what is left unwritten is tested as well.
 */
#include <gtest/gtest.h>

#include "foundation/containers/IntList.h"
#include "nations/Nation.h"
#include "nations/NationList.h"
#include "persons/Person.h"
#include "support/SmallCampaign.h"

namespace {

// New records go to the back of the list. An empty list gives null, which lets a caller stop with
// ASSERT_NE before it reads a field.
const CCauseEffect* LastRecord(const CNation& n) {
  return n.m_history.m_listCauseEffects.m_lstRecords.empty()
             ? nullptr
             : n.m_history.m_listCauseEffects.m_lstRecords.back();
}

TEST(NationRelationsTest, FriendshipReadsAdjustsBothWaysAndRecordsTheCause) {
  SmallCampaign c;
  CNation* a = c.AddNation(1);
  CNation* b = c.AddNation(2);
  EXPECT_EQ(a->GetFriendship(a), 100);
  a->m_mapFriendship.SetAt(1, 3);  // an entry towards itself is never read
  EXPECT_EQ(a->GetFriendshipByID(1), 100);
  EXPECT_EQ(a->GetFriendship(b), 50);  // no entry
  // An adjustment towards itself leaves no record, so the history is still empty here.
  a->AdjustFriendship(a, 20, 1);
  EXPECT_EQ(a->m_history.m_listCauseEffects.GetCount(), 0);

  // A pair without entry starts from 50, not from 0.
  a->AdjustFriendship(b, -5, 0x2000);
  EXPECT_EQ(a->GetFriendship(b), 45);
  EXPECT_EQ(b->GetFriendship(a), 45);

  // The sum is held within 0 to 100: 90 + 30 = 120 is stored as 100, 20 - 30 = -10 as 0, and 60 +
  // 5 = 65 stays as it is.
  struct Case { uint32_t start; int delta; int stored; } cases[] = {{90, 30, 100}, {20, -30, 0},
                                                                     {60, 5, 65}};
  for (const Case& k : cases) {
    // Only a's entry is set; b keeps the value of the round before. In the first round b holds 45,
    // and adjusting it by itself would give 75, so the expected 100 shows that a's result is
    // written to both sides.
    a->m_mapFriendship.SetAt(2, k.start);
    a->AdjustFriendship(b, k.delta, 0x10000);
    EXPECT_EQ(a->GetFriendship(b), k.stored);
    EXPECT_EQ(b->GetFriendship(a), k.stored);
    const CCauseEffect* r = LastRecord(*a);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->m_nDelta, k.delta);  // as passed, not clamped
    EXPECT_EQ(r->m_nCause, 0x10000);
    EXPECT_EQ(r->m_nOtherNationID, 2);
    EXPECT_EQ(r->m_nNationID, 1);
    EXPECT_EQ(r->m_date.m_nYear, c.m_campaign.m_date.m_nYear);
  }
  // The nation the call is made on keeps the record; the other one gets the new friendship value
  // only.
  EXPECT_EQ(b->m_history.m_listCauseEffects.GetCount(), 0);
}

TEST(NationRelationsTest, InitFriendshipsSkipsSpecialNationsAndListAdjusts) {
  SmallCampaign c;
  CNation* a = c.AddNation(1);
  CNation* b = c.AddNation(2);
  CNation* special = c.AddNation(-1);
  CNation* fresh = c.AddNation(3);
  // One call fills both directions: fresh gets an entry for 1 and b gets one for 3. The nation
  // with id -1 is passed over on both sides, and fresh gets no entry for itself.
  fresh->InitFriendships();
  uint32_t v = 0;
  EXPECT_TRUE(fresh->m_mapFriendship.Find(1, v));
  EXPECT_TRUE(b->m_mapFriendship.Find(3, v));
  // Keys are unsigned, so the id -1 has to be looked up as 0xFFFFFFFF.
  EXPECT_FALSE(fresh->m_mapFriendship.Find(static_cast<uint32_t>(-1), v));
  EXPECT_FALSE(special->m_mapFriendship.Find(3, v));
  EXPECT_FALSE(fresh->m_mapFriendship.Find(3, v));

  CNationList list;
  list.Add(a);
  list.Add(special);
  list.Add(b);
  // Friendship starts at 50, so -20 leaves 30. The special nation in the middle is passed over
  // without ending the walk, since b behind it is still adjusted.
  fresh->AdjustFriendshipOfNationsTowards(list, -20, 0x20000);
  EXPECT_EQ(fresh->GetFriendship(a), 30);
  EXPECT_EQ(fresh->GetFriendship(b), 30);
  EXPECT_EQ(special->GetFriendship(fresh), 50);
  // The record lies with a, the nation from the list, although the call was made on fresh.
  EXPECT_EQ(a->m_history.m_listCauseEffects.GetCount(), 1);
}

TEST(NationRelationsTest, RelationshipLevelsAndFlags) {
  SmallCampaign c;
  CNation* a = c.AddNation(1);
  CNation* b = c.AddNation(2);
  CNation* enemy = c.AddNation(3);
  // The levels depend on sets and maps of more than one nation, so each group of checks clears all
  // three nations first.
  auto reset = [&] {
    for (CNation* n : {a, b, enemy}) {
      n->m_setAtWar.RemoveAll();
      n->m_setMilitaryTreaties.RemoveAll();
      n->m_setPoliticalTreaties.RemoveAll();
      n->m_mapFriendship.RemoveAll();
    }
  };
  EXPECT_EQ(a->GetRelationship(nullptr), 6);
  EXPECT_EQ(a->GetRelationship(a), 5);
  // The flag is 1 shifted left by the level: 0 gives 1, 1 gives 2, 3 gives 8 and 6 gives 64. A
  // level out of range, such as 9 or -1, falls back to 64.
  EXPECT_EQ(a->GetRelationshipFlag(nullptr), 64);
  EXPECT_EQ(CNation::GetRelationshipFlagOfLevel(9), 64);
  EXPECT_EQ(CNation::GetRelationshipFlagOfLevel(-1), 64);
  EXPECT_EQ(a->GetRelationship(b), 2);
  EXPECT_TRUE(a->IsNeutralTowards(b));

  // War is tested before the military treaty.
  a->m_setAtWar.Insert(2);
  a->m_setMilitaryTreaties.Insert(2);
  EXPECT_EQ(a->GetRelationship(b), 0);
  EXPECT_EQ(a->GetRelationshipFlag(b), 1);
  a->m_setAtWar.RemoveAll();
  EXPECT_EQ(a->GetRelationship(b), 4);
  EXPECT_TRUE(a->IsMilitaryAlly(b));
  EXPECT_FALSE(a->IsNeutralTowards(b));

  // Friendly: a political treaty holds even at war; friendship 80 does not.
  reset();
  a->m_setAtWar.Insert(2);
  a->m_setPoliticalTreaties.Insert(2);
  EXPECT_TRUE(a->IsFriendlyWithID(2));
  a->m_setPoliticalTreaties.RemoveAll();
  a->m_mapFriendship.SetAt(2, 80);
  EXPECT_FALSE(a->IsFriendlyWithID(2));
  a->m_setAtWar.RemoveAll();
  EXPECT_TRUE(a->IsFriendlyWithID(2));
  EXPECT_EQ(a->GetRelationship(b), 3);
  EXPECT_EQ(a->GetRelationshipFlag(b), 8);
  // 80 is friendly and 70 is not, so the limit lies somewhere between them.
  a->m_mapFriendship.SetAt(2, 70);
  EXPECT_FALSE(a->IsFriendlyWithID(2));
  EXPECT_FALSE(a->IsFriendlyWithID(1));
  EXPECT_FALSE(a->IsAtWarWithID(1));

  // Friend of an enemy: b is friendly with a's enemy.
  reset();
  a->m_setAtWar.Insert(3);
  // Only b's own set names nation 3, and the enemy's sets stay empty: the tie is found from b's
  // side.
  b->m_setPoliticalTreaties.Insert(3);
  EXPECT_TRUE(a->IsFriendOfEnemy(b));
  EXPECT_EQ(a->GetRelationship(b), 1);
  EXPECT_EQ(a->GetRelationshipFlag(b), 2);
  EXPECT_FALSE(a->IsNeutralTowards(b));
  EXPECT_FALSE(a->IsFriendOfEnemy(nullptr));
  EXPECT_FALSE(a->IsAtWarWith(nullptr));
}

TEST(NationRelationsTest, RecentMilitaryTreatyCountsWholeMonths) {
  SmallCampaign c;
  c.m_campaign.m_date = CDate(1550, 5, 1, 0, 0);
  CNation* a = c.AddNation(1);
  CNation* b = c.AddNation(2);
  EXPECT_FALSE(a->HasRecentMilitaryTreaty(b, 5));
  a->m_mapMilitaryTreatyDates[2] = CDate(1548, 5, 1, 0, 0);  // 24 months
  // The limit counts in years and includes its end: 24 months still pass for 2, but not for 1.
  EXPECT_TRUE(a->HasRecentMilitaryTreaty(b, 2));
  EXPECT_FALSE(a->HasRecentMilitaryTreaty(b, 1));
}

// ---- The court ----

struct Court {
  // Members are initialised in the order they are declared, so the campaign must stay first: the
  // nation, castle and persons below are made through it.
  SmallCampaign c;
  CNation* n = c.AddNation(1);
  CCastle* capital = c.AddCastle(1, n);
  CPerson* ruler = c.AddPerson(100, capital, PERSON_JOB_RULER);
  CPerson* p5 = c.AddPerson(105, capital);
  CPerson* p3 = c.AddPerson(103, capital);
  CPerson* none = c.AddPerson(109, capital);
  Court() {
    n->m_nCapitalID = 1;
    n->m_government.SetNation(n);
    auto& posts = n->m_government.m_anPosts;
    // Opening the posts has to come before the holders are entered, or the loop would wipe them.
    // Posts past the givable ones are left closed.
    for (int i = 0; i < GOVERNMENT_GIVABLE_POSTS; ++i) posts[i] = GOVERNMENT_POST_OPEN;
    posts[0] = 100;
    ruler->m_nTitle = 0;
    posts[5] = 105;
    p5->m_nTitle = 5;
    posts[3] = 103;
    p3->m_nTitle = 3;
    none->m_nTitle = GOVERNMENT_NO_POST;
  }
};

TEST(GovernmentTest, AppointmentsAndTheirResults) {
  {  // Up to a higher post held by a member of the nation, forced.
    Court k;
    int result = 0, displaced = 0;
    // Smaller numbers rank higher, so 5 to 3 is a rise. Both table slots and both title numbers
    // have to change together.
    EXPECT_TRUE(k.n->m_government.AppointPerson(3, k.p5, &result, &displaced, true));
    EXPECT_EQ(result, GOVERNMENT_APPOINTED_DISPLACING);
    EXPECT_EQ(displaced, 103);
    EXPECT_EQ(k.n->m_government.m_anPosts[3], 105);
    EXPECT_EQ(k.n->m_government.m_anPosts[5], GOVERNMENT_POST_OPEN);
    EXPECT_EQ(k.p3->m_nTitle, GOVERNMENT_NO_POST);
    EXPECT_EQ(k.p5->m_nTitle, 3);
  }
  {  // Without force the holder stays.
    Court k;
    int result = 0;
    k.n->m_government.AppointPerson(3, k.p5, &result, nullptr, false);
    EXPECT_EQ(result, GOVERNMENT_REFUSED);
    EXPECT_EQ(k.n->m_government.m_anPosts[3], 103);
  }
  {  // Down to an open post: 8 with his own id.
    Court k;
    int result = 0, displaced = 0;
    k.n->m_government.AppointPerson(7, k.p3, &result, &displaced, false);
    EXPECT_EQ(result, GOVERNMENT_APPOINTED_LOWER);
    EXPECT_EQ(displaced, 103);
    EXPECT_EQ(k.n->m_government.m_anPosts[3], GOVERNMENT_POST_OPEN);
    EXPECT_EQ(k.n->m_government.m_anPosts[7], 103);
  }
  {  // A closed post refuses and changes nothing; no post to an open one gives 1.
    Court k;
    k.n->m_government.m_anPosts[8] = GOVERNMENT_POST_CLOSED;
    int result = 0;
    // Force removes a holder, but it does not open a closed post.
    k.n->m_government.AppointPerson(8, k.none, &result, nullptr, true);
    EXPECT_EQ(result, GOVERNMENT_REFUSED);
    EXPECT_EQ(k.none->m_nTitle, GOVERNMENT_NO_POST);
    k.n->m_government.AppointPerson(9, k.none, &result, nullptr, false);
    EXPECT_EQ(result, GOVERNMENT_APPOINTED);
    EXPECT_EQ(k.n->m_government.m_anPosts[9], 109);
  }
  {  // Without a ruler at post 0 the change reaches the mirror nation too.
    Court k;
    CNation* mirror = k.c.AddNation(2);
    mirror->m_government.SetNation(mirror);
    k.n->m_nMirrorNationID = 2;
    // Only the ruler's title number moves away from 0; posts[0] still holds 100.
    k.ruler->m_nTitle = 4;
    int result = 0;
    k.n->m_government.AppointPerson(9, k.none, &result, nullptr, false);
    EXPECT_EQ(result, GOVERNMENT_APPOINTED);
    EXPECT_EQ(mirror->m_government.m_anPosts[9], 109);
  }
}

TEST(GovernmentTest, PostsOutsideTheGivableRangeChangeNothing) {
  Court k;
  // No call gives -7, so finding it afterwards proves that nothing was written.
  int result = -7, displaced = -7;
  // These are the edges: below the table, the first post past the givable ones, the table's last
  // slot and one past its end.
  for (int post : {-1, 29, 47, 48}) {
    EXPECT_FALSE(k.n->m_government.AppointPerson(post, k.none, &result, &displaced, true));
    EXPECT_FALSE(k.n->m_government.DismissPerson(post));
    EXPECT_FALSE(k.n->m_government.VacatePost(post, nullptr, &result, true));
  }
  EXPECT_EQ(result, -7);
  EXPECT_EQ(displaced, -7);
  EXPECT_EQ(k.none->m_nTitle, GOVERNMENT_NO_POST);
  EXPECT_EQ(k.n->m_government.m_anPosts[29], GOVERNMENT_POST_CLOSED);
  // A person whose post number is -1 (dismissed) opens no slot below the table.
  k.n->m_government.DismissPerson(5);
  EXPECT_EQ(k.p5->m_nTitle, -1);
  int r = 0;
  EXPECT_TRUE(k.n->m_government.AppointPerson(6, k.p5, &r, nullptr, false));
  EXPECT_EQ(k.n->m_government.m_anPosts[6], 105);
}

TEST(GovernmentTest, VacateAndAvailablePosts) {
  Court k;
  int result = 0;
  EXPECT_TRUE(k.n->m_government.VacatePost(0, nullptr, &result, true));
  EXPECT_EQ(result, 0);  // post 0: nothing written
  CNation* other = k.c.AddNation(2);
  k.n->m_government.VacatePost(5, other, &result, false);
  EXPECT_EQ(result, GOVERNMENT_REFUSED);
  // With force the holder loses the post, and the slot also reads open in the table of the nation
  // passed in.
  k.n->m_government.VacatePost(5, other, &result, true);
  EXPECT_EQ(result, GOVERNMENT_APPOINTED);
  EXPECT_EQ(k.p5->m_nTitle, GOVERNMENT_NO_POST);
  EXPECT_EQ(k.n->m_government.m_anPosts[5], GOVERNMENT_POST_OPEN);
  EXPECT_EQ(other->m_government.m_anPosts[5], GOVERNMENT_POST_OPEN);

  k.n->m_government.m_anPosts[28] = 555;  // a holder outside the nation
  CIntList posts;
  k.n->m_government.GetAvailablePosts(posts);
  EXPECT_TRUE(posts.Contains(0));
  EXPECT_TRUE(posts.Contains(3));
  EXPECT_FALSE(posts.Contains(28));
  // The largest number the court can give: post 28's holder is no person of the nation.
  EXPECT_EQ(k.n->m_government.GetHighestAvailablePost(), 27);
  // A post that one of the nation's persons holds can still be given: with every post closed
  // but the ruler's 0 and the held 3, post 3 is the largest.
  for (int i = 1; i < 28; ++i)
    if (i != 3) k.n->m_government.m_anPosts[i] = GOVERNMENT_POST_CLOSED;
  // The loop stops at 27, so 28 still holds 555 and is passed over again.
  EXPECT_EQ(k.n->m_government.GetHighestAvailablePost(), 3);
  for (int i = 0; i < 48; ++i) k.n->m_government.m_anPosts[i] = GOVERNMENT_POST_CLOSED;
  EXPECT_EQ(k.n->m_government.GetHighestAvailablePost(), -1);
}

}  // namespace
