/*
 * Tests how a CPerson is generated: attributes by archetype, the personality word, random
 * characters with and without a castle, children of a couple, and captains derived from a general.
 * Results depend on a shared random stream, so most tests seed it first and check ranges, with
 * exact values only where the draw cannot change the outcome. The later tests build a small
 * campaign whose nation, castle and people supply the inputs that creation reads. The birth test
 * runs in order on one family, each step changing a single condition from the state left by the
 * step before.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "foundation/math/RandStream.h"
#include "persons/Person.h"
#include "support/SampleSet.h"
#include "support/ScopedGlobals.h"
#include "support/SmallCampaign.h"
#include "support/TempWorkDir.h"

namespace {

// CreateRandomCharacter takes its list folder as an argument, so those tests can read the samples
// in place. CreateChild takes no folder, which is why the birth test copies a list into a work
// folder instead.
std::string SampleListFolder() { return SharedSampleSetDir() + "/Brask/data/cmn"; }

TEST(PersonCreateTest, ArchetypesDrawTheirRangesCodesAndTraits) {
  // Reseeding on every pass makes a failure repeatable from its seed. The three people draw from
  // the same stream one after another, so an extra draw for the first shifts the values of the
  // other two.
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SeedRandomStream(0, seed);
    CPerson p0, p5, p8;
    p0.m_nArchetype = 0;
    p0.RollAttributesByArchetype();
    for (int32_t n : p0.m_anArchetypeCode) EXPECT_EQ(n, 1);
    EXPECT_GE(p0.m_nAmbition, 51);
    EXPECT_GE(p0.m_nBoldness, 71);
    p5.m_nArchetype = 5;
    p5.RollAttributesByArchetype();
    EXPECT_EQ(p5.m_dwTraits & 0x20, 0u);  // a chance of 0 never sets the bit
    EXPECT_LE(p5.m_nIntegrity, 50);
    EXPECT_GE(p5.m_nIntelligence, 51);
    p8.m_nArchetype = 8;
    p8.RollAttributesByArchetype();
    EXPECT_EQ(p8.m_anArchetypeCode[3], 12);
    EXPECT_LE(p8.m_nCharisma, 30);
  }
  // Outside 0..13 nothing is drawn.
  SeedRandomStream(0, 3);
  CPerson none;
  none.m_nArchetype = 14;
  // Comparing the draw count shows that the stream was left untouched, which unchanged fields
  // alone could not prove.
  const int32_t nDraws = GetRandomDrawCount();
  none.RollAttributesByArchetype();
  EXPECT_EQ(GetRandomDrawCount(), nDraws);
  EXPECT_EQ(none.m_anArchetypeCode[0], -1);
}

TEST(PersonCreateTest, PersonalityRuleRebuildsTheWord) {
  CPerson p;
  // This bit belongs to none of the values expected below and lies inside the compared mask, so
  // the test fails if the rule merely adds bits to the old word.
  p.m_dwPersonality = 0x80000000;
  p.m_nAmbition = 80;  // 0x5000110
  p.m_nBoldness = 60;  // 0xa000100
  p.m_nCharisma = 10;  // 0x1
  p.m_nTraitA = 76;    // 0x21
  p.ApplyPersonalityRule();
  // The values overlap in 0x100 and 0x1, so they must be OR-ed, not added: the result is
  // 0xf000131.
  const uint32_t dwFixed = 0x5000110u | 0xa000100u | 0x1u | 0x21u;
  // 0x7fc00 covers the two randomly chosen groups, 0x3c00 and 0x7c000. They are masked out here
  // and checked by bit count below.
  EXPECT_EQ(p.m_dwPersonality & ~0x7fc00u, dwFixed);
  // One of the four bits 0x400..0x2000 and one of the five 0x4000..0x40000.
  EXPECT_EQ(__builtin_popcount(p.m_dwPersonality & 0x3c00u), 1);
  EXPECT_EQ(__builtin_popcount(p.m_dwPersonality & 0x7c000u), 1);
  EXPECT_EQ(p.m_dwInitialPersonality, p.m_dwPersonality);
}

TEST(PersonCreateTest, RandomPersonWithoutCampaign) {
  ScopedGameFlags flags(GAMEFLAG_BRASK);
  for (uint32_t seed = 1; seed <= 10; ++seed) {
    SeedRandomStream(0, seed);
    CPerson p;
    ASSERT_TRUE(p.CreateRandomCharacter(500, SampleListFolder().c_str(), nullptr, nullptr, 1, false,
                                        nullptr, -1, -1, nullptr));
    EXPECT_EQ(p.m_nEntryYear, 1548);
    EXPECT_GE(p.GetAge(1548), 15);
    EXPECT_LE(p.GetAge(1548), 32);
    EXPECT_EQ(p.m_bMale, 1);  // a general is a man unless a sex is given
    // With neither castle nor campaign passed in, the note has question marks for the date and -1
    // for the city.
    EXPECT_STREQ(p.m_szNotes,
                 "This character was randomly generated (year:?, month:?, basecityid:-1).\n");
    EXPECT_EQ(p.m_nPopularity, 1);
    EXPECT_LE(p.m_nReputation, 1);
    EXPECT_EQ(p.m_dwJobFlag, PERSON_JOB_GENERAL);
    EXPECT_GE(p.m_nLoyalty, 50);
    EXPECT_LE(p.m_nLoyalty, 70);
    // Satisfaction follows the loyalty already rolled: a loyalty of 50 allows 45 to 55.
    EXPECT_LE(std::abs(p.m_nSatisfaction - p.m_nLoyalty), 5);
    EXPECT_GT(std::strlen(p.m_szFullName), 0u);
    EXPECT_NE(std::string(p.m_szPortrait).find("cmn_icon_Portrait0.bmp"), std::string::npos);
  }
  CPerson child;
  ASSERT_TRUE(child.CreateRandomCharacter(501, SampleListFolder().c_str(), nullptr, nullptr, 2,
                                          false, nullptr, 1, 0, nullptr));
  EXPECT_EQ(child.m_nTroopType, -1);
  EXPECT_EQ(child.m_bMale, 0);
  // No name list: false.
  CPerson nameless;
  EXPECT_FALSE(nameless.CreateRandomCharacter(502, "/nonexistent", nullptr, nullptr, 1, false,
                                              nullptr, -1, -1, nullptr));
}

TEST(PersonCreateTest, RandomPersonOfACastleTakesLoyaltyFromRulerAndGovernor) {
  ScopedGameFlags flags(GAMEFLAG_BRASK);
  SmallCampaign c;
  CNation* pNation = c.AddNation(2);
  CCastle* pCastle = c.AddCastle(3, pNation);
  pCastle->m_nCulture = 3;
  // With weights 0, 0 and 1 the weighted draw can only land on index 2, so the religion check
  // below holds for every seed.
  pCastle->m_adPhilosophyWeights[0] = 0.0;
  pCastle->m_adPhilosophyWeights[1] = 0.0;
  pCastle->m_adPhilosophyWeights[2] = 1.0;
  CPerson* pRuler = c.AddPerson(1, pCastle, PERSON_JOB_RULER);
  CPerson* pGovernor = c.AddPerson(2, pCastle, PERSON_JOB_GOVERNOR);
  pCastle->m_pGovernor = pGovernor;
  pRuler->m_nPopularity = pGovernor->m_nPopularity = 3000;
  for (uint32_t seed = 1; seed <= 10; ++seed) {
    SeedRandomStream(0, seed);
    CPerson* p = new CPerson;
    c.Adopt(p);
    // Ids run from 101 to 110, clear of the ruler's 1 and the governor's 2.
    ASSERT_TRUE(p->CreateRandomCharacter(100 + static_cast<int32_t>(seed),
                                         SampleListFolder().c_str(), pCastle, &c.m_campaign, -1,
                                         true, nullptr, -1, -1, nullptr));
    EXPECT_EQ(p->m_nNationID, 2);
    EXPECT_EQ(p->m_nCulture, 3);
    EXPECT_EQ(p->m_nNameList, 3);  // the castle's culture names him
    EXPECT_EQ(p->m_nReligion, 2);  // the only religion of the castle wins its draw
    EXPECT_GE(p->m_nLoyalty, 52);  // 47 + 10, then +-5
    EXPECT_LE(p->m_nLoyalty, 62);
    EXPECT_TRUE(pCastle->m_personList.Contains(p));
    EXPECT_NE(std::string(p->m_szFullName).find(" of "), std::string::npos);
  }
}

TEST(PersonCreateTest, ChildrenInheritAndBirthsFollowTheRules) {
  ScopedGameFlags flags(GAMEFLAG_BRASK);
  // A child is named from the variant's data folder under the working folder.
  TempWorkDir dir;
  // The folders must exist before the copy, because copy_file does not create them.
  std::filesystem::create_directories(dir.Path() + "/Brask/data/cmn");
  std::filesystem::copy_file(SampleListFolder() + "/name list roman.txt",
                             dir.Path() + "/Brask/data/cmn/name list roman.txt");
  SmallCampaign c;
  CCastle* pCastle = c.AddCastle(3, c.AddNation(2));
  pCastle->m_nCulture = 1;
  CPerson* pFather = c.AddPerson(1, pCastle, PERSON_JOB_RULER);
  CPerson* pMother = c.AddPerson(2, pCastle, PERSON_JOB_FAMILY_MEMBER);
  pMother->m_bMale = 0;
  // The marriage is stored as ids on both sides: 2 is the mother's id and 1 the father's.
  pFather->m_nSpouseID = 2;
  pMother->m_nSpouseID = 1;
  pFather->m_nCulture = 1;
  pFather->m_nCombatSkill = 40;
  pMother->m_nCombatSkill = 61;
  pFather->m_nPopularity = 400;
  std::snprintf(pFather->m_szFamilyName, sizeof pFather->m_szFamilyName, "Varenus");
  EXPECT_EQ(c.AddPerson(3, pCastle)->CreateChild(0), nullptr);  // no spouse
  SeedRandomStream(0, 9);
  CPerson* pChild = pFather->CreateChild(0);
  ASSERT_NE(pChild, nullptr);
  c.Adopt(pChild);
  // The campaign hands out the id and counts it.
  EXPECT_EQ(pChild->m_nID, CAMPAIGN_FIRST_PERSON_ID + 1);
  // The counter holds the last id given out, not the next free one.
  EXPECT_EQ(c.m_campaign.m_nNextPersonID, pChild->m_nID);
  EXPECT_EQ(pChild->m_nFatherID, 1);
  EXPECT_EQ(pChild->m_nMotherID, 2);
  EXPECT_STREQ(pChild->m_szFamilyName, "Varenus");
  EXPECT_EQ(pChild->m_dwJobFlag, PERSON_JOB_FAMILY_MEMBER);
  EXPECT_FALSE(pCastle->m_listReserveGenerals.Contains(pChild));
  EXPECT_TRUE(pCastle->m_personList.Contains(pChild));
  EXPECT_TRUE(c.m_campaign.m_personList.Contains(pChild));
  // The parents' skills of 40 and 61 average 50.5, and the accepted range is 51 plus or minus 5.
  EXPECT_GE(pChild->m_nCombatSkill, 46);
  EXPECT_LE(pChild->m_nCombatSkill, 56);
  // He is the youngest child himself: 0.8 x his own popularity, which is 0.25 x his father's
  // only when no child is found.
  EXPECT_GE(pChild->m_nPopularity, 1);

  // Births: married 9 months and young, but a baby born this year forbids another.
  pMother->m_dateMarried = CDate(1547, 0, 1, 0, 0);
  int nYes = 0;
  for (int i = 0; i < 50; ++i) nYes += pFather->RollChildBirth() ? 1 : 0;
  EXPECT_EQ(nYes, 0);
  // Moving the child's birth back to 1540 lifts the block, leaving the marriage and the mother's
  // age as they were.
  pChild->m_nBirthYear = 1540;
  for (int i = 0; i < 200; ++i) nYes += pFather->RollChildBirth() ? 1 : 0;
  // 200 tries at 0.4 give about 80 births with a deviation near 7, so both limits are more than
  // five deviations away. The count starts from 0 because the first loop added nothing.
  EXPECT_GT(nYes, 40);  // a chance of 0.4
  EXPECT_LT(nYes, 120);
  // Months count from 0, so 4 is May, and the marriage is one month short of the nine needed.
  pMother->m_dateMarried = CDate(1547, 4, 1, 0, 0);  // 8 months
  EXPECT_FALSE(pFather->RollChildBirth());
  // The valid wedding date is restored first, so that the mother's age of 56 is the sole reason
  // for refusal.
  pMother->m_dateMarried = CDate(1547, 0, 1, 0, 0);
  pMother->m_nBirthYear = 1548 - 56;
  for (int i = 0; i < 20; ++i) EXPECT_FALSE(pFather->RollChildBirth());

  // A child whose name cannot be drawn never joins: no person, no castle entry, the id counter
  // as it was.
  std::filesystem::remove(dir.Path() + "/Brask/data/cmn/name list roman.txt");
  // These sizes and the counter are read just before the failing call, since the earlier birth has
  // already changed them.
  const size_t nPersons = c.m_campaign.m_personList.m_lstPersons.size();
  const size_t nInCastle = pCastle->m_personList.m_lstPersons.size();
  const int32_t nNextID = c.m_campaign.m_nNextPersonID;
  EXPECT_EQ(pFather->CreateChild(0), nullptr);
  EXPECT_EQ(c.m_campaign.m_personList.m_lstPersons.size(), nPersons);
  EXPECT_EQ(pCastle->m_personList.m_lstPersons.size(), nInCastle);
  EXPECT_EQ(c.m_campaign.m_nNextPersonID, nNextID);
}

TEST(PersonCreateTest, CaptainRatingsStayInTheirRanges) {
  CPerson general;
  general.m_tableRatings.m_nUnitSkill0 = 90;
  general.m_tableRatings.m_nUnitSkill6 = 10;
  general.m_tableSkills.m_nUnitSkill0 = 90;
  general.m_nLeadership = 90;
  SeedRandomStream(0, 4);
  // One factor raises and one lowers. Even raised, 10 x 1.5 is only 15, so the low skill tests the
  // floor of 25.
  for (double f : {1.5, 0.55}) {
    CPerson captain;
    captain.DeriveCaptainRatings(general, f);
    EXPECT_LE(captain.m_tableRatings.m_nUnitSkill0, 100);
    EXPECT_GE(captain.m_tableRatings.m_nUnitSkill6, 25);
    EXPECT_GE(captain.m_tableRatings.m_nUnitSkill0, 25);
    EXPECT_LE(captain.m_tableSkills.m_nUnitSkill0, 100);
    EXPECT_GE(captain.m_nLeadership, 25);
    EXPECT_LE(captain.m_nLeadership, 99);
    EXPECT_EQ(captain.m_tableRatings.m_nValueA, 1);
    EXPECT_EQ(captain.m_tableRatings.m_nRatingC, 100);
  }
  CPerson captain;
  captain.DeriveCaptainRatings(general, 1.5);
  // At the lowest spread 90 x 0.85 x 1.5 is 114.75, above the cap, so the result is exact without
  // a new seed. Leadership stops at 99 rather than 100.
  EXPECT_EQ(captain.m_tableRatings.m_nUnitSkill0, 100);  // 90 x at least 0.85 x 1.5
  EXPECT_EQ(captain.m_nLeadership, 99);
}

}  // namespace
