/*
 * Checks that campaign objects stored by id find each other again after a write and a read, and
 * how persons answer on superiors, prices, loyalty and names. The first test writes four lists of
 * one campaign to a single stream, reads them into a second campaign and only then turns ids into
 * pointers through id maps. The other two tests skip storage and wire local objects by hand.
 */
#include <gtest/gtest.h>

#include <memory>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "nations/Job.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "persons/SpecialItem.h"
#include "persons/Territory.h"
#include "support/RecordBytes.h"
#include "support/ScopedGlobals.h"

// A small campaign's castles, persons, territories and items written, read and linked: every
// link names the object of its stored id, and an id nothing holds links to nothing.
class CampaignLinkTest : public WorkDirTest {};

TEST_F(CampaignLinkTest, WrittenCampaignReadsAndLinks) {
  CCampaignData source(4);
  // Nations are not among the lists written, so a castle's nation survives the bytes only as the
  // id 2. The reading side supplies its own nation with that id.
  CNation nation(2);
  auto* castle = new CCastle(1);
  auto* outpost = new CCastle(2);
  castle->m_pNation = outpost->m_pNation = &nation;
  source.m_castleList.Add(castle);
  source.m_castleList.Add(outpost);
  auto* governor = new CPerson;
  governor->m_nID = 10;
  governor->m_nNationID = 2;
  governor->m_nBaseCastleID = 1;
  governor->m_dwJobFlag = PERSON_JOB_GOVERNOR;
  // Missions are entered as bare ids, the form that linking resolves. The job map later holds 70
  // alone, so the governor must end with one mission and no null entry for 71.
  governor->m_listMissions.m_listLinkIDs.AddTail(70);
  governor->m_listMissions.m_listLinkIDs.AddTail(71);  // no such mission
  auto* general = new CPerson;
  general->m_nID = 11;
  general->m_nNationID = 2;
  general->m_nBaseCastleID = 3;  // no such castle
  source.m_personList.AddTail(governor);
  source.m_personList.AddTail(general);
  castle->m_pGovernor = governor;
  // The general sits in castle 1's reserve although his own base castle id is 3. The two links
  // resolve separately: the castle finds him by id 11, while his base castle stays null.
  castle->m_listReserveGenerals.AddTail(general);
  auto* block = new CTerritory;
  block->m_nID = 20;
  block->m_nCastleID = 1;
  source.m_territoryList.AddUnique(block);
  castle->m_listFacilities.AddUnique(block);
  outpost->m_listFacilities.m_listLinkIDs.AddTail(21);  // no such territory
  auto* item = new CSpecialItem;
  item->m_nID = 30;
  item->m_nOwnerID = 10;
  source.m_specialItemList.AddUnique(item);

  // The four lists share one stream, so the read below must take them in this same order.
  const std::string bytes = WrittenBytes(m_dir, [&](CFileStream& fs) {
    source.m_personList.Write(fs, false);
    source.m_castleList.Write(fs);
    source.m_territoryList.Write(fs, false);
    source.m_specialItemList.Write(fs, false);
  });

  CCampaignData loaded(4);
  CNation loadedNation(2);
  loadedNation.m_pCampaignData = &loaded;
  loaded.m_nationList.Add(&loadedNation);
  ASSERT_TRUE(ReadFromBytes(m_dir, bytes, [&](CFileStream& fs) {
    return loaded.m_personList.Read(fs, false) && loaded.m_castleList.Read(fs) &&
           loaded.m_territoryList.Read(fs, false) && loaded.m_specialItemList.Read(fs, false);
  }));
  CJob mission(10, 1, 1);
  mission.m_nID = 70;
  const CJobIDMap jobs{{70, &mission}};
  const CPersonIDMap persons = MakePersonIDMap(loaded.m_personList);
  const CCastleIDMap castles = MakeCastleIDMap(loaded.m_castleList);
  const CNationIDMap nations{{2, &loadedNation}};
  CTerritoryIDMap territories;
  for (CTerritory* t : loaded.m_territoryList.m_lstTerritories) territories[t->m_nID] = t;
  // Linking waits until all four lists are read, because a person can name a castle that comes
  // later in the stream.
  for (CPerson* p : loaded.m_personList.m_lstPersons) {
    p->m_pCampaignData = &loaded;
    p->ConvertLinkIDsToRealPointers(jobs, {}, castles);
  }
  for (CCastle* c : loaded.m_castleList.m_lstCastles)
    c->ConvertLinkIDsToRealPointers(persons, nations, territories);
  for (CSpecialItem* i : loaded.m_specialItemList.m_lstItems) i->m_pCampaignData = &loaded;

  CCastle* c1 = loaded.m_castleList.FindByID(1);
  CCastle* c2 = loaded.m_castleList.FindByID(2);
  CPerson* gov = loaded.m_personList.FindById(10);
  CPerson* gen = loaded.m_personList.FindById(11);
  ASSERT_TRUE(c1 && c2 && gov && gen);
  EXPECT_EQ(c1->m_pNation, &loadedNation);
  EXPECT_EQ(c1->m_pGovernor, gov);
  EXPECT_EQ(c1->m_listReserveGenerals.GetNth(1), gen);
  ASSERT_EQ(c1->m_listFacilities.GetCount(), 1);
  EXPECT_EQ(c1->m_listFacilities.m_lstTerritories.front(), loaded.m_territoryList.FindById(20));
  EXPECT_EQ(c2->m_listFacilities.GetCount(), 0);
  EXPECT_EQ(loadedNation.m_castleList.GetCount(), 2);
  EXPECT_EQ(gov->m_pBaseCastle, c1);
  EXPECT_EQ(gen->m_pBaseCastle, nullptr);
  ASSERT_EQ(gov->GetMissionCount(), 1);
  EXPECT_EQ(gov->m_listMissions.m_lstJobs.front(), &mission);
  EXPECT_TRUE(loaded.m_specialItemList.FindById(30)->IsOwnedByNation(2));
  EXPECT_EQ(gen->GetSuperior(), nullptr);  // his nation is known only through the list
  EXPECT_TRUE(gov->CheckJobFlag());

  for (CCampaignData* campaign : {&source, &loaded}) {
    campaign->m_castleList.Clear(true);
    campaign->m_personList.Clear(true);
    campaign->m_territoryList.Clear(true);
    campaign->m_specialItemList.Clear(true);
  }
  // loadedNation is a local declared after loaded, so it is destroyed first. Its pointer leaves
  // the list here, without a delete, so that the campaign does not outlive it holding a dangling
  // pointer.
  loaded.m_nationList.m_lstNations.clear();
}

TEST(PersonRelations, SuperiorsAndCosts) {
  CCampaignData campaign(1);
  CNation nation(2);
  nation.m_pCampaignData = &campaign;
  campaign.m_nationList.Add(&nation);
  CCastle castle(1);
  castle.m_pNation = &nation;
  CPerson ruler, governor, general, minister;
  for (CPerson* p : {&ruler, &governor, &general, &minister}) {
    p->m_pCampaignData = &campaign;
    p->m_nNationID = 2;
    p->m_pBaseCastle = &castle;
    campaign.m_personList.AddTail(p);
  }
  ruler.m_nID = 1;
  ruler.m_dwJobFlag = PERSON_JOB_RULER;
  governor.m_nID = 2;
  governor.m_dwJobFlag = PERSON_JOB_GOVERNOR;
  general.m_dwJobFlag = PERSON_JOB_GENERAL;
  minister.m_dwJobFlag = PERSON_JOB_MILITARY_MINISTER;
  EXPECT_EQ(ruler.GetSuperior(), nullptr);
  EXPECT_EQ(minister.GetSuperior(), &ruler);  // no prime minister
  EXPECT_EQ(general.GetSuperior(), &ruler);   // no governor yet
  // The governor already has his job flag and this base castle, yet the general answered to the
  // ruler above. The castle's own governor pointer is what changes the answer.
  castle.m_pGovernor = &governor;
  EXPECT_EQ(general.GetSuperior(), &governor);

  // The price falls as skill rises: 1400 at 79, 1260 at 85 (90 percent of that) and 910 at 99 (65
  // percent). An argument of 6 gives 0.
  CPerson p;
  p.m_nPoliticalSkill = 99;
  EXPECT_EQ(p.GetResourceDealCost(3), 910);
  p.m_nPoliticalSkill = 85;
  EXPECT_EQ(p.GetResourceDealCost(3), 1260);
  p.m_nPoliticalSkill = 79;
  EXPECT_EQ(p.GetResourceDealCost(3), 1400);
  EXPECT_EQ(p.GetResourceDealCost(6), 0);

  castle.m_nCulture = 9;
  general.m_dwInitialPersonality = 0x10000;
  EXPECT_EQ(general.GetPolicyPreferenceMask(), 0x6470);
  general.m_nLoyalty = 50;
  general.m_nSatisfaction = 20;
  // Loyalty stands 30 above satisfaction, yet one call moves it a single point, from 50 to 49.
  general.DriftLoyaltyTowardSatisfaction();
  EXPECT_EQ(general.m_nLoyalty, 49);
  // These persons are locals, so the list must let go of them without deleting them, hence false
  // here.
  campaign.m_personList.Clear(false);
  campaign.m_nationList.m_lstNations.clear();
}

TEST(PersonRelations, MissionsNamesAndPosts) {
  CJob early(1, 1, 1), late(1, 1, 1), failed(1, 1, 1);
  early.m_date = CDate(1550, 1, 1, 0, 0);
  late.m_date = CDate(1552, 1, 1, 0, 0);
  failed.m_date = CDate(1552, 1, 1, 0, 0);
  early.m_dwResultType = 0x4;
  late.m_dwResultType = 0x8;
  failed.m_dwResultType = 0x1;
  CPerson p;
  EXPECT_EQ(p.GetLatestMissionRecord(), nullptr);
  // Results 0x4 and 0x8 count as successes and 0x1 does not, hence 2 of 3. late and failed share a
  // date, so the order of adding them matters to the latest record.
  for (CJob* j : {&early, &late, &failed}) p.m_listMissions.AddTail(j);
  EXPECT_EQ(p.GetSuccessfulMissionCount(), 2);
  EXPECT_EQ(p.GetLatestMissionRecord(), &late);  // the first of equal dates

  std::snprintf(p.m_szFamilyName, sizeof p.m_szFamilyName, "Arden");
  std::snprintf(p.m_szPersonalName, sizeof p.m_szPersonalName, "Tom");
  std::snprintf(p.m_szFullName, sizeof p.m_szFullName, "Arden Tom");
  std::snprintf(p.m_szAltPersonalName, sizeof p.m_szAltPersonalName, "Brother Tomas");
  // The new full name joins the family name and the alternative name with a space. The old full
  // name moves to the other name, and the common name takes the new one.
  p.AdoptAlternativePersonalName();
  EXPECT_STREQ(p.m_szFullName, "Arden Brother Tomas");
  EXPECT_STREQ(p.m_szOtherName, "Arden Tom");
  EXPECT_STREQ(p.m_szCommonName, "Arden Brother Tomas");
  CPerson child;
  child.m_nID = 8;
  std::snprintf(child.m_szPersonalName, sizeof child.m_szPersonalName, "Ned");
  std::snprintf(child.m_szFullName, sizeof child.m_szFullName, "Bell Ned");
  p.m_nID = 3;
  // The child's own family name was never set: Arden comes from p, and Ned stays. p needs its id
  // beforehand, since 3 becomes the father id.
  p.AdoptAsChild(child);
  EXPECT_EQ(child.m_nFatherID, 3);
  EXPECT_STREQ(child.m_szFullName, "Arden Ned");
  EXPECT_STREQ(child.m_szOtherName, "Bell Ned");

  // The full-name key takes the person id for a text id of 0; the others keep the 0.
  ScopedGameFlags flags;
  CPerson keyed;
  keyed.m_nID = 12;
  keyed.m_nTextID = 0;
  // Here 12 is followed by 06-1; the two keys below start with the text id 0, followed by 04-1 and
  // 03-1.
  EXPECT_STREQ(keyed.GetFullNameTextKey(), "1206-1");
  EXPECT_STREQ(keyed.GetCommonNameTextKey(), "004-1");
  EXPECT_STREQ(keyed.GetOtherNameTextKey(), "003-1");

  CPerson officer;
  officer.m_nBirthYear = 1500;
  EXPECT_TRUE(officer.IsEligibleForPost());
  officer.m_dwJobFlag = PERSON_JOB_FAMILY_MEMBER;
  EXPECT_FALSE(officer.IsEligibleForPost());  // Irda
  officer.m_dwJobFlag = PERSON_JOB_FREE;
  EXPECT_FALSE(officer.IsEligibleForPost());
}
