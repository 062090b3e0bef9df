#include "sampledata/SampleCampaign.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/CampaignDataList.h"
#include "campaign/Castle.h"
#include "campaign/TroopLimits.h"
#include "foundation/io/FileStream.h"
#include "nations/Government.h"
#include "nations/HistoryList.h"
#include "nations/Job.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "nations/WrldAnimatedObj.h"
#include "persons/Person.h"
#include "persons/SpecialItem.h"
#include "persons/Territory.h"
#include "persons/Treaty.h"
#include "sampledata/SampleData.h"

namespace sampledata {

namespace {

struct NationRow {
  int32_t nID;
  const char* pszName;
  const char* pszPeople;
  int32_t nColour;
  int32_t nCapital;
  int32_t nRulerID;
  const char* pszRuler;
};

// The playing nations, the small nation 22 and the special nation 24. Every colour differs.
const NationRow kNations[] = {
    {12, "Brennmark", "Brennmarkers", 3, 12, 266, "Aldric Brenn"},
    {9, "Hadria", "Hadrians", 5, 8, 284, "Berengar Hadrin"},
    {2, "Varnholt", "Varnholters", 1, 3, 312, "Conrad Varn"},
    {4, "Oskelund", "Oskelunders", 2, 5, 339, "Dietmar Osk"},
    {10, "Tamsk", "Tamskers", 6, 28, 10030, "Eberhard Tams"},
    {11, "Ruvelsee", "Ruvelseers", 7, 30, 10031, "Folkmar Ruvel"},
    {22, "Edrinsfeld", "Edriners", 9, 22, 10032, "Gernot Edrin"},
    {24, "Free Cities", "Citizens", 11, 38, 10033, "Hartwig Frei"},
};

struct CastleRow {
  int32_t nID;
  int32_t nNation;
  const char* pszName;
  int32_t nX, nY;
  int32_t nCulture;
  int32_t nGovernorID;  // -1: the ruler governs the capital without the governor's job
  const char* pszGovernor;
};

const CastleRow kCastles[] = {
    {12, 12, "Brennburg", 2100, 1400, 1, 10040, "Ida Brenn"},
    {13, 12, "Kaltenfels", 2600, 1700, 1, 10041, "Jorg Kalten"},
    {14, 12, "Moorwacht", 1800, 1900, 1, 10042, "Kuno Moor"},
    {8, 9, "Hadrinsburg", 4200, 1500, 8, 495, "Lothar Hadrin"},
    {9, 9, "Sankt Veit", 4600, 2000, 8, 10043, "Markward Veit"},
    {3, 2, "Varnstein", 6400, 1200, 1, 10044, "Notker Varn"},
    {4, 2, "Eisental", 6900, 1600, 1, 10045, "Otmar Eis"},
    {5, 4, "Oskeburg", 8200, 2300, 1, 10046, "Poppo Osk"},
    {6, 4, "Lindenau", 8700, 2800, 1, 10047, "Quirin Linden"},
    {28, 10, "Tamskirch", 10100, 3200, 8, 10048, "Rutger Tams"},
    {29, 10, "Grauhafen", 10600, 3600, 8, 10049, "Siegmar Grau"},
    {30, 11, "Ruvelsburg", 11800, 1900, 1, 10050, "Tankred Ruvel"},
    {31, 11, "Seewalde", 12300, 2400, 1, 10051, "Ulrich See"},
    {15, 12, "Hohenwart", 2900, 1100, 1, 10052, "Volker Hohen"},
    {22, 22, "Edrinsfeld", 5200, 2600, 1, 10053, "Walram Edrin"},
    {38, 24, "Freistadt", 7400, 4300, 1, 10054, "Xaver Frei"},
};

CPerson* NewPerson(CCampaignData& c, int32_t nID, int32_t nNation, int32_t nCastle,
                   uint32_t dwJob, int32_t nBirthYear, bool bMale, const char* pszName,
                   int nSeed) {
  CPerson* p = c.CreatePerson(nID);
  p->m_nNationID = nNation;
  p->m_nBaseCastleID = nCastle;
  p->m_nBirthCastleID = nCastle;
  p->m_dwJobFlag = dwJob;
  p->m_nBirthYear = nBirthYear;
  p->m_bMale = bMale ? 1 : 0;
  p->m_nCulture = 1;
  p->m_nSpareRollF = 55 + nSeed % 15;  // life expectancy
  p->m_nLeadership = static_cast<int8_t>(40 + (nSeed * 7) % 50);
  p->m_nCombatSkill = 35 + (nSeed * 11) % 55;
  p->m_nPoliticalSkill = 30 + (nSeed * 13) % 60;
  p->m_nIntelligence = 30 + (nSeed * 17) % 60;
  p->m_nIntegrity = 20 + (nSeed * 19) % 75;
  p->m_nInitialIntegrity = p->m_nIntegrity;  // as a person read from a file holds it
  p->m_nCharisma = 30 + (nSeed * 23) % 60;
  p->m_nAmbition = 20 + (nSeed * 29) % 70;
  p->m_nLoyalty = 50 + (nSeed * 31) % 45;
  p->m_nSatisfaction = 45 + (nSeed * 37) % 50;
  p->m_nPopularity = 50 + (nSeed * 41) % 400;
  p->m_nLevel = 1 + nSeed % 4;
  std::snprintf(p->m_szFullName, sizeof p->m_szFullName, "%s", pszName);
  const char* pSpace = nullptr;
  for (const char* s = pszName; *s; ++s)
    if (*s == ' ') pSpace = s;
  if (pSpace) {
    std::snprintf(p->m_szPersonalName, sizeof p->m_szPersonalName, "%.*s",
                  static_cast<int>(pSpace - pszName), pszName);
    std::snprintf(p->m_szFamilyName, sizeof p->m_szFamilyName, "%s", pSpace + 1);
  } else {
    std::snprintf(p->m_szPersonalName, sizeof p->m_szPersonalName, "%s", pszName);
  }
  std::snprintf(p->m_szCommonName, sizeof p->m_szCommonName, "%s", p->m_szPersonalName);
  p->UpdateShortName();
  std::snprintf(p->m_szPortrait, sizeof p->m_szPortrait,
                "images\\cmn\\portraits\\varo\\%s\\happyFriendly\\cmn_portrait%d.bmp",
                bMale ? "male" : "female", 1 + nSeed % 2);
  return p;
}

CNation* NationOf(const CCampaignData& c, int32_t nID) {
  for (CNation* p : c.m_nationList.m_lstNations)
    if (p && p->m_nID == nID) return p;
  return nullptr;
}

CCastle* NewCastle(CCampaignData& c, const CastleRow& row, CNation* pOwner) {
  auto* p = new CCastle(row.nID);
  p->m_strName = row.pszName;
  p->m_pNation = pOwner;
  p->m_pCampaignData = &c;
  p->m_ptPosition = CPoint2i(row.nX, row.nY);
  p->m_nCulture = row.nCulture;
  p->m_adPhilosophyWeights[0] = 0.7;
  p->m_adPhilosophyWeights[1] = 0.3;
  CCastleResource& r = p->m_resource;
  r.m_nGold = 4000 + 250 * row.nID;
  r.m_nSupplies = 1500 + 40 * row.nID;
  r.m_nArchers = 120 + 5 * row.nID;
  r.m_nArchersCapacity = 400;
  r.m_nArchersGoal = 200;
  r.m_nRiflemen = 60 + 3 * row.nID;
  r.m_nRiflemenCapacity = 300;
  r.m_nRiflemenGoal = 100;
  r.m_nCavalry = 40 + 2 * row.nID;
  r.m_nCavalryCapacity = 200;
  r.m_nCavalryGoal = 80;
  r.m_nHeavyInfantry = 150 + 4 * row.nID;
  r.m_nHeavyInfantryCapacity = 500;
  r.m_nHeavyInfantryGoal = 250;
  // People, order and the rates the turn's production and unrest work from.
  r.m_nPopulation = 8000 + 400 * row.nID;
  r.m_nSuppliesCapacity = 6000;
  r.m_dSuppliesRate = 0.05;
  r.m_nLightInfantryCapacity = 400;
  r.m_dLightInfantryRate = 0.002;
  r.m_dHeavyInfantryRate = 0.002;
  r.m_dArchersRate = 0.001;
  r.m_dCavalryRate = 0.001;
  p->m_nPublicOrder = 40 + row.nID;
  p->m_nUnrest = row.nID % 5 * 6;
  c.m_castleList.Add(p);
  if (pOwner) pOwner->m_castleList.Add(p);
  return p;
}

CNation* NewNation(CCampaignData& c, const NationRow& row, int32_t nID) {
  CNation* pNation = c.CreateNation(nID);
  pNation->m_strName = row.pszName;
  pNation->m_strPeopleName = row.pszPeople;
  pNation->m_strAdjective = row.pszName;
  pNation->m_nColourID = row.nColour;
  pNation->m_nPreferredColour = row.nColour;
  pNation->m_nFlagID = nID;
  pNation->m_nCapitalID = row.nCapital;
  pNation->m_nTreasury = 20000 + 1000 * row.nID;
  pNation->m_bAIControlled = row.nID != kSamplePlayerNationID;
  // A court post held by the nation's own person is not open: its government names it.
  pNation->m_government.SetNation(pNation);
  return pNation;
}

// The nation's ruler in its capital, with the record of his reign.
CPerson* NewRuler(CCampaignData& c, CNation& nation, const NationRow& row, int nSeed) {
  CPerson* pRuler = NewPerson(c, row.nRulerID, nation.m_nID, row.nCapital, PERSON_JOB_RULER,
                              1500 + row.nID, true, row.pszRuler, nSeed);
  pRuler->m_bHistorical = row.nRulerID < CAMPAIGN_FIRST_PERSON_ID;
  nation.m_apKeyPosts[NATION_POST_RULER] = pRuler;
  auto* pReign = new CHistoryRecord();
  pReign->m_nID = static_cast<int32_t>(c.m_historyList.m_lstRecords.size()) + 1;
  pReign->m_nPersonID = row.nRulerID;
  pReign->m_nNationID = nation.m_nID;
  pReign->m_dateStart = CDate(1530 + row.nID % 10, 3, 1, 0, 0);
  c.m_historyList.AddTail(pReign);
  pRuler->m_listHistoryIDs.AddTail(pReign);
  return pRuler;
}

// The castle's governor and a general in reserve there.
void NewGovernorAndReserve(CCampaignData& c, CCastle& castle, const CastleRow& row, int32_t nNationID,
                           int32_t nGeneralID, int& nSeed) {
  CPerson* pGovernor = NewPerson(c, row.nGovernorID, nNationID, row.nID, PERSON_JOB_GOVERNOR,
                                 1505 + row.nID % 20, true, row.pszGovernor, nSeed++);
  pGovernor->m_bHistorical = row.nGovernorID < CAMPAIGN_FIRST_PERSON_ID;
  // Some governors are bold enough to send their armies after the enemies at their gates,
  // others keep them home.
  pGovernor->m_nBoldness = 30 + (row.nID * 17) % 50;
  castle.m_pGovernor = pGovernor;
  char szName[64];
  std::snprintf(szName, sizeof szName, "Reserve %s", row.pszName);
  CPerson* pGeneral = NewPerson(c, nGeneralID, nNationID, row.nID, PERSON_JOB_GENERAL,
                                1515 + row.nID % 15, true, szName, nSeed++);
  // He leads as many soldiers as a general of his kind may; the rest of his company stand in the
  // castle's garrison, from which the castle fills the generals it sends out.
  pGeneral->m_nTroopType = 1 + row.nID % 4;
  pGeneral->m_nTroopCount = GetMaxTroopsOfUnitType(pGeneral->m_nTroopType);
  castle.AddTroopsOfUnitType(pGeneral->m_nTroopType, 150 + 10 * row.nID - pGeneral->m_nTroopCount);
  castle.m_listReserveGenerals.AddTail(pGeneral);
}

// The stores and garrison of a small lordship, and the reserve general's few soldiers.
void MakeSmallLordship(CCastle& castle) {
  CCastleResource& r = castle.m_resource;
  r.m_nGold = 2000;
  r.m_nSupplies = 800;
  r.m_nPopulation = 3000;
  r.m_nArchers = 40;
  r.m_nRiflemen = 20;
  r.m_nCavalry = 10;
  r.m_nHeavyInfantry = 60;
  r.m_nArchersGoal = r.m_nArchersCapacity = 40;
  r.m_nRiflemenGoal = r.m_nRiflemenCapacity = 20;
  r.m_nCavalryGoal = r.m_nCavalryCapacity = 10;
  r.m_nHeavyInfantryGoal = r.m_nHeavyInfantryCapacity = 60;
  r.m_nLightInfantryCapacity = 40;
  // A company of 80, of which the general leads what his kind allows and the garrison keeps the rest.
  for (CPerson* pReserve : castle.m_listReserveGenerals.m_lstPersons) {
    pReserve->m_nTroopCount = std::min(80, GetMaxTroopsOfUnitType(pReserve->m_nTroopType));
    castle.AddTroopsOfUnitType(pReserve->m_nTroopType, 80 - pReserve->m_nTroopCount);
  }
}

// A lord without a title and a peaceable man: he never turns on his neighbours.
void MakePeaceableLord(CPerson& lord) {
  lord.m_nTitle = 47;
  lord.m_nBoldness = 1;
  lord.m_nAmbition = 1;
  lord.m_nCharisma = 99;
}

// The lordships along the southern coast, far from the other nations: the nations the scripted
// battles of the debriefing raise their armies in (1 is the player's, 3, 6, 7 and 8 the enemies),
// each with a capital, a lord, a governor and a reserve general. They come after every other
// nation, castle and person, so that those keep their order and their figures.
void AddSouthernLordships(CCampaignData& c, int& nSeed) {
  struct LordshipRow {
    NationRow nation;
    CastleRow castle;
  };
  const LordshipRow kLordships[] = {
      {{1, "Ostmark", "Ostmarkers", 0, 32, 10500, "Anselm Ost"},
       {32, 1, "Ostwacht", 1500, 5200, 1, 10505, "Bodo Ost"}},
      {{3, "Sundgau", "Sundgauers", 4, 33, 10501, "Clemens Sund"},
       {33, 3, "Sundheim", 4300, 5300, 1, 10506, "Detlef Sund"}},
      {{6, "Marlen", "Marlener", 8, 34, 10502, "Egino Marl"},
       {34, 6, "Marlburg", 6300, 5400, 1, 10507, "Florian Marl"}},
      {{7, "Kesselland", "Kesseller", 12, 35, 10503, "Gebhard Kessel"},
       {35, 7, "Kesselhof", 9300, 5300, 8, 10508, "Hagen Kessel"}},
      {{8, "Dornau", "Dornauer", 13, 36, 10504, "Irmin Dorn"},
       {36, 8, "Dornburg", 12600, 5200, 8, 10509, "Jobst Dorn"}},
  };
  int32_t nGeneralID = 10510;
  for (const LordshipRow& row : kLordships) {
    CNation* pNation = NewNation(c, row.nation, row.nation.nID);
    pNation->m_nTreasury = 3000;
    CCastle* pCastle = NewCastle(c, row.castle, pNation);
    MakePeaceableLord(*NewRuler(c, *pNation, row.nation, nSeed++));
    NewGovernorAndReserve(c, *pCastle, row.castle, row.nation.nID, nGeneralID++, nSeed);
    MakeSmallLordship(*pCastle);
  }
}

// The campaign with its nations numbered by the map (a nation the map leaves out keeps its id).
std::unique_ptr<CCampaignData> BuildCampaign(const std::map<int32_t, int32_t>& nationIDs) {
  const auto N = [&nationIDs](int32_t nID) {
    const auto it = nationIDs.find(nID);
    return it == nationIDs.end() ? nID : it->second;
  };
  auto campaign = std::make_unique<CCampaignData>(kSampleCampaignID);
  CCampaignData& c = *campaign;
  c.m_date = CDate(kSampleStartYear, 0, 1, 0, 0);
  c.m_dateLast = c.m_date;
  c.m_nRandomSeed = 1542;
  c.m_nPlayerNationID = N(kSamplePlayerNationID);
  c.m_nCurrentNationID = N(kSamplePlayerNationID);
  c.m_nDifficulty = 2;
  c.m_strText1 = "The sample campaign";

  // Nations and their rulers.
  int nSeed = 1;
  for (const NationRow& row : kNations) NewNation(c, row, N(row.nID));
  for (const CastleRow& row : kCastles)
    NewCastle(c, row, NationOf(c, N(row.nNation)));

  for (const NationRow& row : kNations) {
    CPerson* pRuler = NewRuler(c, *NationOf(c, N(row.nID)), row, nSeed++);
    pRuler->m_nTitle = 10;
    // The player's ruler leads the quick battle's army with three abilities a general can use
    // in battle (fire, morale, lure out), so its ability menu has entries.
    if (row.nID == kSamplePlayerNationID) pRuler->m_dwSpecialAbilities = kSampleRulerAbilities;
  }

  // The Free Cities keep the imperial court. Its posts 5 to 9, above the rulers' own titles, are
  // open; Ruvelsee serves at the court, stands high in its favour and has a famous ruler, so he
  // may rise to a court title within the first years.
  CNation* pCourt = NationOf(c, N(kSampleCourtNationID));
  for (int nPost = 5; nPost <= 9; ++nPost) pCourt->m_government.m_anPosts[nPost] = GOVERNMENT_POST_OPEN;
  CNation* pCourtier = NationOf(c, N(kSampleCourtierNationID));
  pCourtier->m_nMirrorNationID = N(kSampleCourtNationID);
  pCourtier->m_nEmperorFavour = 90;
  pCourtier->GetRuler(false)->m_nPopularity = 2500;

  // The rulers of Hadria and Varnholt, neighbours, hold each other dear: whichever looks for
  // allies first finds the other willing.
  c.m_personList.FindById(312)->m_memory.m_listFavouredIDs.AddTail(284);
  c.m_personList.FindById(284)->m_memory.m_listFavouredIDs.AddTail(312);

  // Governors, one per castle, and a general in reserve in every castle.
  int32_t nGeneralID = 10100;
  for (const CastleRow& row : kCastles)
    NewGovernorAndReserve(c, *c.m_castleList.FindByID(row.nID), row, N(row.nNation), nGeneralID++,
                          nSeed);

  // Ministers of the playing nations.
  int32_t nMinisterID = 10200;
  for (const NationRow& row : kNations) {
    if (row.nID == 22 || row.nID == 24) continue;
    CNation* pNation = NationOf(c, N(row.nID));
    char szName[64];
    std::snprintf(szName, sizeof szName, "Chancellor %s", row.pszName);
    CPerson* pPrime = NewPerson(c, nMinisterID++, N(row.nID), row.nCapital,
                                PERSON_JOB_PRIME_MINISTER, 1510, true, szName, nSeed++);
    pNation->m_apKeyPosts[NATION_POST_PRIME_MINISTER] = pPrime;
    std::snprintf(szName, sizeof szName, "Marshal %s", row.pszName);
    CPerson* pMarshal = NewPerson(c, nMinisterID++, N(row.nID), row.nCapital,
                                  PERSON_JOB_MILITARY_MINISTER, 1512, true, szName, nSeed++);
    pNation->m_apKeyPosts[NATION_POST_MILITARY_MINISTER] = pMarshal;
  }

  // Families of the first four rulers: a wife and children (one grown daughter is historical,
  // so she may stay with her family).
  const int32_t kFamilyNations[] = {12, 9, 2, 4};
  int32_t nFamilyID = 10300;
  for (int32_t nNationID : kFamilyNations) {
    const NationRow* pRow = nullptr;
    for (const NationRow& row : kNations)
      if (row.nID == nNationID) pRow = &row;
    CPerson* pRuler = c.m_personList.FindById(pRow->nRulerID);
    char szName[64];
    std::snprintf(szName, sizeof szName, "Queen %s", pRow->pszName);
    CPerson* pWife = NewPerson(c, nFamilyID++, N(nNationID), pRow->nCapital,
                               PERSON_JOB_FAMILY_MEMBER, 1515 + nNationID, false, szName, nSeed++);
    pWife->m_nSpouseID = pRuler->m_nID;
    pRuler->m_nSpouseID = pWife->m_nID;
    pWife->m_dateMarried = CDate(1535, 5, 1, 0, 0);
    pRuler->m_dateMarried = pWife->m_dateMarried;
    for (int k = 0; k < 2; ++k) {
      std::snprintf(szName, sizeof szName, "%s %s", k ? "Gisela" : "Heinrich", pRow->pszName);
      CPerson* pChild = NewPerson(c, nFamilyID++, N(nNationID), pRow->nCapital,
                                  PERSON_JOB_FAMILY_MEMBER, kSampleStartYear - 3 - 4 * k, k == 0,
                                  szName, nSeed++);
      pChild->m_nFatherID = pRuler->m_nID;
      pChild->m_nMotherID = pWife->m_nID;
    }
  }

  // The named persons of the scripted rules: a general (387) of the player's nation and the
  // special Brask persons 10020..10024 (four agents and a guest).
  NewPerson(c, 387, N(12), 13, PERSON_JOB_GENERAL, 1512, true, "Ingolf Ritter", nSeed++)
      ->m_bHistorical = true;
  c.m_castleList.FindByID(13)->m_listReserveGenerals.AddTail(c.m_personList.FindById(387));
  const char* const kAgents[] = {"Kaspar Schatten", "Linus Nebel", "Magnus Dorn", "Nikolaus Falk"};
  for (int k = 0; k < 4; ++k) {
    CPerson* pAgent = NewPerson(c, 10020 + k, N(12), 12, PERSON_JOB_NINJA, 1520 + k, true,
                                kAgents[k], nSeed++);
    pAgent->m_nSpecialUnitSkill = 70 + k;
    pAgent->m_dwSpecialAbilities |= 0x2000;  // fit for missions against castles
  }
  CPerson* pGuest = NewPerson(c, 10024, N(12), 12, PERSON_JOB_FREE, 1518, true, "Oswin Wanderer",
                              nSeed++);
  pGuest->m_dwStatusFlags = PERSON_STATUS_GUEST;
  // An agent of Hadria.
  NewPerson(c, 10060, N(9), 8, PERSON_JOB_NINJA, 1521, true, "Pankraz Schleicher", nSeed++)
      ->m_dwSpecialAbilities |= 0x2000;

  // Land armies: each led by a general of its castle with a second general under him.
  struct ArmyRow {
    int32_t nCastle;
    int32_t nX, nY;
  };
  const ArmyRow kArmies[] = {{12, 2300, 1500}, {8, 4000, 1600}, {3, 6200, 1300},
                             {5, 8000, 2400}, {28, 9900, 3100}};
  int32_t nArmyGeneralID = 10400;
  // Each army's general and the captain under him, by army.
  const char* const kArmyLeaders[][2] = {{"Aldric Brenner", "Bertold Harr"},
                                         {"Conrad Vey", "Dietmar Rook"},
                                         {"Eckhart Stahl", "Fridolin Marsch"},
                                         {"Gunther Wald", "Hartwig Stein"},
                                         {"Ingram Falk", "Jost Ebner"}};
  int nArmy = 0;
  for (const ArmyRow& row : kArmies) {
    CCastle* pCastle = c.m_castleList.FindByID(row.nCastle);
    CWorldArmy* pArmy = c.CreateWorldArmy();
    pArmy->m_pBaseCastle = pCastle;
    pArmy->m_ptLocation = CPoint2i(row.nX, row.nY);
    pArmy->m_nMorale = 60 + row.nCastle;
    pArmy->m_nSupplies = 500 + 10 * row.nCastle;
    pArmy->m_bComputerControlled = pCastle->GetNationID() != N(kSamplePlayerNationID);
    // The saved turn has just begun: no army has marched yet.
    pArmy->m_dMovePointsLeft = pArmy->m_dMovePointsPerTurn;
    for (int k = 0; k < 2; ++k) {
      CPerson* pGeneral = NewPerson(c, nArmyGeneralID++, pCastle->GetNationID(), row.nCastle,
                                    PERSON_JOB_GENERAL, 1510 + k * 8, true, kArmyLeaders[nArmy][k],
                                    nSeed++);
      // Heavy infantry and cavalry, in numbers a division fields whole: the battle shows each
      // soldier the campaign counts.
      pGeneral->m_nTroopType = 1 + k;
      pGeneral->m_nTroopCount = k == 0 ? GetMaxTroopsOfUnitType(1) : 30;
      pArmy->AddPerson(pGeneral, k == 0, false);
    }
    pCastle->m_listArmies.Add(pArmy);
    ++nArmy;
  }
  // More agents wait in the capitals of Hadria and Oskelund, enough for their nations to send
  // some out against their enemies while others are away.
  struct AgentRow {
    int32_t nID, nNation, nCastle;
    const char* pszName;
  };
  const AgentRow kMoreAgents[] = {{10061, 9, 8, "Quentin Rauch"}, {10062, 9, 8, "Rupert Mauer"},
                                  {10063, 9, 8, "Sixtus Kehle"},  {10064, 4, 5, "Tassilo Grimm"},
                                  {10065, 4, 5, "Urban Eck"},     {10066, 4, 5, "Veit Hagen"}};
  for (const AgentRow& row : kMoreAgents)
    NewPerson(c, row.nID, N(row.nNation), row.nCastle, PERSON_JOB_NINJA, 1521, true, row.pszName,
              nSeed++)
        ->m_dwSpecialAbilities |= 0x2000;
  // Hadria's agent is out on a mission against Brennburg.
  CJob* pJob = c.CreateJob(c.m_personList.FindById(10060), NINJA_ACTION_CASTLE_MISSION, 12);
  pJob->m_date = CDate(kSampleStartYear - 1, 11, 1, 0, 0);

  // Territories.
  const char* const kTerritories[] = {"Brennmark Heath", "Hadrian Marsh", "Varn Forest"};
  const int32_t kTerritoryCastles[] = {12, 8, 3};
  for (int k = 0; k < 3; ++k) {
    CTerritory* pTerritory = c.CreateTerritory();
    pTerritory->m_strName = kTerritories[k];
    pTerritory->m_nCastleID = kTerritoryCastles[k];
    pTerritory->m_nNationID = c.m_castleList.FindByID(kTerritoryCastles[k])->GetNationID();
    const CPoint2i at = c.m_castleList.FindByID(kTerritoryCastles[k])->m_ptPosition;
    pTerritory->m_ptLocation = CPoint2i(at.m_nX + 200, at.m_nY + 150);
    pTerritory->m_ptAnchor = pTerritory->m_ptLocation;
  }

  // Special items: one owned by the player's ruler, one kept in a castle, one given to Hadria.
  const char* const kItems[] = {"Crown of Brenn", "Sword of Varn", "Chalice of Hadria"};
  for (int k = 0; k < 3; ++k) {
    auto* pItem = new CSpecialItem();
    pItem->m_nID = k + 1;
    pItem->m_nClass = k + 1;
    pItem->m_pCampaignData = &c;
    pItem->m_strName = kItems[k];
    pItem->m_dwEffects = 1u << k;
    c.m_specialItemList.AddUnique(pItem);
  }
  c.m_specialItemList.FindById(1)->GiveToPerson(c.m_personList.FindById(kSamplePlayerRulerID),
                                                false);
  c.m_specialItemList.FindById(2)->PlaceInCastle(4);
  c.m_specialItemList.FindById(3)->GiveToNation(N(9));

  // Treaties: an alliance of Brennmark and Oskelund, a war of Brennmark and Hadria.
  auto* pAlliance = new CTreaty();
  pAlliance->m_nKind = 1;
  pAlliance->m_nNationID1 = N(12);
  pAlliance->m_nNationID2 = N(4);
  pAlliance->m_dateA = CDate(1540, 2, 1, 0, 0);
  c.m_treatyList.AddTail(pAlliance);
  auto* pWar = new CTreaty();
  pWar->m_nKind = 3;
  pWar->m_nNationID1 = N(9);
  pWar->m_nNationID2 = N(12);
  pWar->m_dateA = CDate(1541, 8, 1, 0, 0);
  c.m_treatyList.AddTail(pWar);
  CNation* pPlayer = NationOf(c, N(12));
  CNation* pHadria = NationOf(c, N(9));
  CNation* pOskel = NationOf(c, N(4));
  pPlayer->m_setAtWar.Insert(N(9));
  pHadria->m_setAtWar.Insert(N(12));
  pPlayer->m_setMilitaryTreaties.Insert(N(4));
  pOskel->m_setMilitaryTreaties.Insert(N(12));

  // Edrinsfeld, a small lordship next to Hadria, is Hadria's devoted ally: its lord bears no
  // title, holds Hadria's ruler dear and may give his land to Hadria.
  CNation* pEdrin = NationOf(c, N(22));
  pEdrin->m_setMilitaryTreaties.Insert(N(9));
  pHadria->m_setMilitaryTreaties.Insert(N(22));
  auto* pFealty = new CTreaty();
  pFealty->m_nKind = 1;
  pFealty->m_nNationID1 = N(9);
  pFealty->m_nNationID2 = N(22);
  pFealty->m_dateA = CDate(1539, 4, 1, 0, 0);
  c.m_treatyList.AddTail(pFealty);
  pEdrin->m_nTreasury = 3000;
  CCastle* pEdrinCastle = c.m_castleList.FindByID(22);
  MakeSmallLordship(*pEdrinCastle);
  CPerson* pEdrinLord = c.m_personList.FindById(10032);
  MakePeaceableLord(*pEdrinLord);
  pEdrinLord->m_memory.m_listFavouredIDs.AddTail(284);
  // Grauhafen, Tamsk's second town, is a fishing port with a small garrison.
  CCastleResource& grauStores = c.m_castleList.FindByID(29)->m_resource;
  grauStores.m_nArchers = 60;
  grauStores.m_nRiflemen = 30;
  grauStores.m_nCavalry = 20;
  grauStores.m_nHeavyInfantry = 80;
  // Tamsk's ruler is bold and no courtier: hard pressed, he offers terms even where they may be
  // refused, and his plain dealing does not put the other side off.
  CPerson* pTamsRuler = c.m_personList.FindById(10030);
  pTamsRuler->m_nBoldness = 85;
  pTamsRuler->m_nPoliticalSkill = 30;

  if (nationIDs.empty()) AddSouthernLordships(c, nSeed);

  // Friendship of every nation towards every other.
  for (CNation* pA : c.m_nationList.m_lstNations)
    for (const CNation* pB : c.m_nationList.m_lstNations) {
      if (pA == pB) continue;
      uint32_t nValue = static_cast<uint32_t>(30 + (pA->m_nID * 7 + pB->m_nID * 3) % 50);
      if (pA->m_setAtWar.Contains(pB->m_nID)) nValue = 5;
      if (pA->m_setMilitaryTreaties.Contains(pB->m_nID)) nValue = 90;
      pA->m_mapFriendship.SetAt(static_cast<uint32_t>(pB->m_nID), nValue);
    }
  pEdrin->m_mapFriendship.SetAt(static_cast<uint32_t>(N(9)), 100);

  // Animated map objects: two drifting clouds.
  for (int k = 0; k < 2; ++k) {
    auto* pObject = new CWrldAnimatedObj();
    pObject->m_fX = 3000.0f + 4000.0f * static_cast<float>(k);
    pObject->m_fY = 1000.0f + 500.0f * static_cast<float>(k);
    pObject->m_fAlpha = 0.75f;
    pObject->m_strImageName = k ? "images\\wrld\\wrld_cloud2.bmp" : "images\\wrld\\wrld_cloud1.bmp";
    c.m_animatedObjList.AddTail(pObject);
  }
  c.m_ptObjectDrift = CPoint2i(3, 1);
  c.m_fDriftingChance = 0.5f;
  c.FillShuffledOrder();

  // Linked as a load leaves it.
  c.LinkOwners();
  for (CPerson* p : c.m_personList.m_lstPersons) {
    p->m_pBaseCastle = c.m_castleList.FindByID(p->m_nBaseCastleID);
    if (p->m_pBaseCastle) p->m_pBaseCastle->m_personList.AddTail(p);
  }
  c.InitPathMaps();
  for (CWorldArmy* pArmy : c.m_worldArmyList.m_lstArmies) c.AddArmyToCell(pArmy);
  return campaign;
}

// The smallest start-layout coordinate whose integer part after the new campaign's 0.7 scaling
// is the map coordinate.
int32_t StartLayoutCoordinate(int32_t nMap) {
  int32_t n = nMap * 10 / 7;
  while (static_cast<int32_t>(n * 0.7) < nMap) ++n;
  return n;
}

// The campaign's calendar moved by the years given: its date and every date and year of a person,
// a reign, a job and a treaty that is set (years before 1000 are the records' "not set").
void ShiftCalendar(CCampaignData& c, int32_t nYears) {
  auto year = [nYears](int32_t& n) {
    if (n >= 1000) n += nYears;
  };
  auto date = [&year](CDate& d) { year(d.m_nYear); };
  date(c.m_date);
  date(c.m_dateLast);
  for (CPerson* p : c.m_personList.m_lstPersons) {
    if (!p) continue;
    year(p->m_nBirthYear);
    year(p->m_nDeathYear);
    year(p->m_nEntryYear);
    date(p->m_dateMarried);
    date(p->m_dateJoined);
  }
  for (CHistoryRecord* r : c.m_historyList.m_lstRecords) {
    date(r->m_dateStart);
    date(r->m_dateEnd);
    date(r->m_dateRecord);
  }
  for (CJob* j : c.m_jobList.m_lstJobs) date(j->m_date);
  for (CTreaty* t : c.m_treatyList.m_lstTreaties) {
    date(t->m_dateA);
    date(t->m_dateB);
  }
}

// Every castle but the special one moved to its point in the start layout.
std::unique_ptr<CCampaignData> InStartLayout(std::unique_ptr<CCampaignData> campaign) {
  for (CCastle* pCastle : campaign->m_castleList.m_lstCastles)
    if (pCastle && !pCastle->IsSpecialCastle())
      pCastle->m_ptPosition = CPoint2i(StartLayoutCoordinate(pCastle->m_ptPosition.m_nX),
                                       StartLayoutCoordinate(pCastle->m_ptPosition.m_nY));
  return campaign;
}
}  // namespace

std::unique_ptr<CCampaignData> BuildSampleCampaign() { return BuildCampaign({}); }

std::unique_ptr<CCampaignData> BuildSampleStartCampaign() { return InStartLayout(BuildSampleCampaign()); }

std::unique_ptr<CCampaignData> BuildSampleUlvoStartCampaign() {
  // Varnholt and Oskelund keep their numbers; the player's clan comes first.
  auto campaign = InStartLayout(BuildCampaign({{kSamplePlayerNationID, kSampleUlvoPlayerClanID},
                                               {10, 3},
                                               {11, 5},
                                               {22, 6},
                                               {kSampleCourtNationID, 7},
                                               {kSampleSecondNationID, 8}}));
  // The missions keep their own calendar: the persons are of age for the first one.
  ShiftCalendar(*campaign, kSampleUlvoStartYear - kSampleStartYear);
  return campaign;
}

std::unique_ptr<CCampaignData> BuildSampleEngagementCampaign() {
  auto campaign = BuildSampleCampaign();
  CCampaignData& c = *campaign;
  CWorldArmy* pOwn = nullptr;
  CWorldArmy* pEnemy = nullptr;
  for (CWorldArmy* p : c.m_worldArmyList.m_lstArmies) {
    if (!p || p->m_nType != WORLD_ARMY_TYPE_LAND) continue;
    if (!pOwn && p->GetNationID() == kSamplePlayerNationID) pOwn = p;
    if (!pEnemy && p->GetNationID() != kSamplePlayerNationID) pEnemy = p;
  }
  if (!pOwn || !pEnemy || !pOwn->GetNation() || !pEnemy->GetNation()) return campaign;
  CNation* pOwnNation = pOwn->GetNation();
  CNation* pEnemyNation = pEnemy->GetNation();
  pOwnNation->m_setAtWar.Insert(pEnemyNation->m_nID);
  pEnemyNation->m_setAtWar.Insert(pOwnNation->m_nID);
  pOwnNation->m_mapFriendship.SetAt(static_cast<uint32_t>(pEnemyNation->m_nID), 5);
  pEnemyNation->m_mapFriendship.SetAt(static_cast<uint32_t>(pOwnNation->m_nID), 5);
  // The enemy stands beside the player's army, out of any castle's reach, and the player's army
  // carries a standing order of one short step: the step it takes in the player's part of the
  // turn meets the enemy.
  CPoint2i ptOwn;
  pOwn->GetLocation(ptOwn, true);
  c.RemoveArmyFromCell(pEnemy);
  pEnemy->SetLocation(ptOwn + CPoint2i(6, 0));
  c.AddArmyToCell(pEnemy);
  pOwn->m_listPath.RemoveAll();
  pOwn->m_listPath.m_lstPoints.push_back(ptOwn + CPoint2i(3, 0));
  pOwn->m_ptTarget = pOwn->m_listPath.m_lstPoints.back();
  pOwn->m_dMovePointsLeft = pOwn->m_dMovePointsPerTurn;
  return campaign;
}

bool WriteSampleCampaignList(const std::string& dir, const std::string& relative,
                             std::string* error) {
  return WriteSampleCampaignList(dir, relative, BuildSampleCampaign(), error);
}

bool WriteSampleCampaignList(const std::string& dir, const std::string& relative,
                             std::unique_ptr<CCampaignData> campaign, std::string* error) {
  CFileStream fs;
  if (!OpenInDir(fs, dir, relative.c_str(), error)) return false;
  CCampaignDataList list;
  list.Add(campaign.release());
  if (!list.Write(fs) || fs.HasError()) {
    if (error) *error = dir + "/" + relative;
    return false;
  }
  return true;
}

}  // namespace sampledata
