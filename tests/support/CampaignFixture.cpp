/*
 * Builds one small campaign, already linked, for tests that need a complete state: two nations at
 * war, three castles, six persons, an army, a mission, a reign and a territory. Nations come first
 * because castles take their owner as a pointer, while persons at first carry only the IDs of
 * their nation and castle. The last part of MakeCampaign turns those castle IDs into pointers and
 * lists, then sets up the path maps and places the army. Many relations are stored on both sides,
 * so a change to one usually needs its counterpart.
 */
#include "support/CampaignFixture.h"

#include <cstdio>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "nations/Job.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"
#include "persons/Territory.h"

namespace fixture {

namespace {

// Stores the base castle only as an ID. The pointer and the castle's own list of persons are
// filled in at the end of MakeCampaign.
CPerson* AddPerson(CCampaignData& c, int32_t nID, int32_t nNation, int32_t nCastle,
                   uint32_t dwJob, int32_t nBirthYear, const char* pszName) {
  CPerson* p = c.CreatePerson(nID);
  p->m_nNationID = nNation;
  p->m_nBaseCastleID = nCastle;
  p->m_dwJobFlag = dwJob;
  p->m_nBirthYear = nBirthYear;
  p->m_nSpareRollF = 60;  // life expectancy
  p->m_nInitialIntegrity = p->m_nIntegrity;  // as every person read from a file holds it
  // snprintf cuts a name that is too long and still terminates it, so the fixed arrays cannot
  // overflow.
  std::snprintf(p->m_szPersonalName, sizeof p->m_szPersonalName, "%s", pszName);
  std::snprintf(p->m_szFullName, sizeof p->m_szFullName, "%s", pszName);
  std::snprintf(p->m_szPortrait, sizeof p->m_szPortrait, "portraits\\%s.bmp", pszName);
  return p;
}

// Enters the castle in the campaign's list and, if there is an owner, in that nation's list too. A
// null owner makes a castle that belongs to nobody.
CCastle* AddCastle(CCampaignData& c, int32_t nID, CNation* pOwner, const char* pszName) {
  auto* p = new CCastle(nID);
  p->m_strName = pszName;
  p->m_pNation = pOwner;
  p->m_pCampaignData = &c;
  // The place follows from the ID, so castles with different IDs never coincide: ID 2, for
  // example, lies at (840, 560).
  p->m_ptPosition = CPoint2i(420 * nID, 280 * nID);
  c.m_castleList.Add(p);
  if (pOwner) pOwner->m_castleList.Add(p);
  return p;
}

}  // namespace

std::unique_ptr<CCampaignData> MakeCampaign() {
  auto c = std::make_unique<CCampaignData>(kCampaignID);
  CCampaignData& cd = *c;
  cd.m_date = CDate(kYear, 4, 1, 0, 0);

  CNation* pPlayer = cd.CreateNation(kPlayerNation);
  CNation* pOther = cd.CreateNation(kOtherNation);
  pPlayer->m_strName = "North";
  pOther->m_strName = "South";
  pPlayer->m_nColourID = 3;
  pOther->m_nColourID = 5;
  pPlayer->m_nCapitalID = kCapital;
  pOther->m_nCapitalID = kOtherCapital;
  // Each nation keeps its own set of enemies, so the war has to be entered twice.
  pPlayer->m_setAtWar.Insert(kOtherNation);
  pOther->m_setAtWar.Insert(kPlayerNation);

  CCastle* pCapital = AddCastle(cd, kCapital, pPlayer, "Northhold");
  CCastle* pOtherCapital = AddCastle(cd, kOtherCapital, pOther, "Southhold");
  CCastle* pBorder = AddCastle(cd, kBorderCastle, pPlayer, "Borderwatch");

  CPerson* pRuler = AddPerson(cd, kRuler, kPlayerNation, kCapital, PERSON_JOB_RULER, 1520, "Aldric");
  CPerson* pOtherRuler =
      AddPerson(cd, kOtherRuler, kOtherNation, kOtherCapital, PERSON_JOB_RULER, 1525, "Bertil");
  CPerson* pGeneral =
      AddPerson(cd, kGeneral, kPlayerNation, kCapital, PERSON_JOB_GENERAL, 1530, "Cedric");
  CPerson* pReserve =
      AddPerson(cd, kReserve, kPlayerNation, kBorderCastle, PERSON_JOB_GENERAL, 1535, "Dagny");
  CPerson* pSpouse = AddPerson(cd, kRulerSpouse, kPlayerNation, kCapital,
                               PERSON_JOB_FAMILY_MEMBER, 1524, "Edda");
  CPerson* pChild =
      AddPerson(cd, kChild, kPlayerNation, kCapital, PERSON_JOB_FAMILY_MEMBER, kYear - 5, "Finn");
  // The marriage is recorded on both persons, but the child alone holds the link to its parents.
  pRuler->m_nSpouseID = kRulerSpouse;
  pSpouse->m_nSpouseID = kRuler;
  pSpouse->m_bMale = 0;
  pSpouse->m_bHistorical = true;
  pChild->m_nFatherID = kRuler;
  pChild->m_nMotherID = kRulerSpouse;
  // A ruler is marked twice: by the job flag on the person and by this post in the nation.
  pPlayer->m_apKeyPosts[NATION_POST_RULER] = pRuler;
  pOther->m_apKeyPosts[NATION_POST_RULER] = pOtherRuler;
  pBorder->m_pGovernor = nullptr;

  CWorldArmy* pArmy = cd.CreateWorldArmy(kArmy);
  pArmy->m_pBaseCastle = pCapital;
  pArmy->m_nCommanderID = kGeneral;
  pArmy->m_ptLocation = CPoint2i(630, 350);
  // The army lists the general, and the general holds the army's ID. The commander's ID above
  // names the same person.
  pArmy->m_listPersons.AddTail(pGeneral);
  pGeneral->m_nWorldArmyID = kArmy;

  CJob* pJob = cd.CreateJob(pReserve, NINJA_ACTION_CASTLE_MISSION, kOtherCapital);
  pJob->m_date = CDate(kYear - 1, 2, 1, 0, 0);
  pReserve->m_listMissions.AddTail(pJob);  // the agent keeps his mission

  auto* pReign = new CHistoryRecord();
  pReign->m_nID = 1;
  pReign->m_nPersonID = kRuler;
  pReign->m_nNationID = kPlayerNation;
  pReign->m_dateStart = CDate(1545, 0, 1, 0, 0);
  // The campaign's history and the ruler's list share this one record, not copies of it.
  cd.m_historyList.AddTail(pReign);
  pRuler->m_listHistoryIDs.AddTail(pReign);  // the ruler keeps his reign

  CTerritory* pTerritory = cd.CreateTerritory();
  pTerritory->m_strName = "Marsh";

  cd.m_nPlayerNationID = kPlayerNation;
  // Deliberately not the player's nation, so that mixing up the two members shows.
  cd.m_nCurrentNationID = kOtherNation;
  cd.m_strText1 = "first text";
  cd.m_strText2 = "second text";
  cd.m_aTextGroups[3][2] = "a group text";
  cd.m_aTextGroups[9][3] = "the last text";
  // Counted back from the campaign date, which therefore has to be set before this line.
  cd.m_mapFreedNationColors.SetAt(7, static_cast<uint32_t>(cd.GetMonthCount() - 1));
  cd.m_bMarkerA = 1;
  cd.m_bMarkerB = 2;
  // Each array gets its own range (10 to 13, 20 to 23, 30 to 33, and 40 to 44 below), so a value
  // found in the wrong place reveals where it came from.
  for (int i = 0; i < 4; ++i) {
    cd.m_aCounters[i] = 10 + i;
    cd.m_aTotals[i] = 20 + i;
    cd.m_aWordsB[i] = 30 + i;
  }
  for (int i = 0; i < 5; ++i) {
    // One separate bit for each entry, from 0x10 up to 0x100.
    cd.m_dwEventFlags[i] = 0x10u << i;
    cd.m_aWordsA[i] = 40u + static_cast<uint32_t>(i);
  }
  cd.m_nBodyDoubleUntilYear = kYear + 3;
  cd.m_dateEvent = CDate(kYear - 2, 6, 1, 0, 0);
  cd.m_nWatchedArmyID = kArmy;
  cd.m_ptObjectDrift = CPoint2i(12, -7);
  cd.m_fDriftingChance = 0.25f;
  cd.m_nRandomSeed = 4242;
  cd.m_nStoredValue = 77;
  cd.m_nMissionStep = 4;
  cd.m_nMissionNumber = 6;
  cd.m_bMissionWon = 1;
  cd.m_nMissionBranch = 2;
  cd.m_nDifficulty = 2;
  cd.m_listChosenPersonIDs.AddTail(kGeneral);
  cd.m_listChosenPersonIDs.AddTail(kReserve);
  cd.m_dwOptionFlags = 5;
  cd.m_dateLast = CDate(kYear, 3, 1, 0, 0);
  cd.FillShuffledOrder();

  // Linked as after a load.
  cd.LinkOwners();
  // Turns each base castle ID into a pointer and adds the person to that castle's list. A person
  // whose castle is not found stays unlinked.
  for (CPerson* p : cd.m_personList.m_lstPersons) {
    p->m_pBaseCastle = cd.m_castleList.FindByID(p->m_nBaseCastleID);
    if (p->m_pBaseCastle) p->m_pBaseCastle->m_personList.AddTail(p);
  }
  // The reserve general stands in two lists of this castle: the one of all its persons, filled by
  // the loop above, and this one.
  pBorder->m_listReserveGenerals.AddTail(pReserve);
  pCapital->m_listArmies.Add(pArmy);
  cd.InitPathMaps();
  (void)pOtherCapital;
  cd.AddArmyToCell(pArmy);
  return c;
}

}  // namespace fixture
