// Persons made at run time: the archetype and personality rolls, the normal-distributed skills,
// loyalty from the ruler and governor, children of a couple and a new captain's ratings.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "foundation/io/Log.h"
#include "foundation/math/MathLib.h"
#include "foundation/math/RandStream.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

namespace {

constexpr int32_t kYearWithoutCampaignData = 1548;

// Ranges of the eight archetype ratings in their draw order (ambition, boldness, charisma,
// integrity, intelligence, trait A, virtue, trait B), the archetype's code and the chances of
// the six trait bits.
struct SArchetype {
  // Written to the person by RollAttributesByArchetype. It is not the table index: the codes have
  // gaps, so index 4 holds code 6.
  int nCode;
  int anRange[8][2];
  double adChances[6];
};
// m_nArchetype indexes this table directly. A change in the number of rows also needs the bounds
// check in RollAttributesByArchetype and the 0..13 draw in CreateRandomCharacter to change.
const SArchetype kArchetypes[14] = {
    {1,
     {{51, 100}, {71, 100}, {71, 100}, {1, 100}, {1, 100}, {1, 100}, {1, 100}, {1, 100}},
     {0.25, 0.5, 0.1, 0.5, 0.1, 0.25}},
    {2,
     {{1, 100}, {71, 100}, {1, 100}, {51, 100}, {1, 50}, {71, 100}, {1, 100}, {1, 100}},
     {0.1, 0.25, 0.1, 0.9, 0.1, 0.9}},
    {3,
     {{1, 100}, {71, 100}, {51, 100}, {1, 50}, {1, 100}, {71, 100}, {1, 100}, {1, 100}},
     {0.1, 0.5, 0.25, 0.9, 0.25, 0.75}},
    {4,
     {{71, 100}, {1, 100}, {1, 50}, {51, 100}, {51, 100}, {1, 50}, {1, 100}, {1, 100}},
     {0.75, 0.5, 0.1, 0.5, 0.5, 0.25}},
    {6,
     {{1, 100}, {1, 100}, {1, 50}, {1, 100}, {51, 100}, {71, 100}, {1, 100}, {1, 100}},
     {0.5, 0.5, 0.5, 0.1, 0.75, 0.5}},
    {7,
     {{1, 50}, {1, 50}, {1, 50}, {1, 50}, {51, 100}, {71, 100}, {1, 100}, {1, 100}},
     {0.5, 0.25, 0.25, 0.25, 0.5, 0}},
    {8,
     {{1, 100}, {1, 100}, {31, 100}, {51, 100}, {51, 100}, {71, 100}, {1, 100}, {1, 100}},
     {0.5, 0.75, 0.5, 0.5, 0.9, 0.25}},
    {11,
     {{1, 50}, {31, 70}, {71, 100}, {71, 100}, {1, 100}, {1, 50}, {1, 100}, {1, 100}},
     {0.25, 0.25, 0.1, 0.5, 0.1, 0.75}},
    {12,
     {{71, 100}, {71, 100}, {1, 30}, {1, 30}, {51, 100}, {1, 100}, {1, 100}, {1, 100}},
     {0.25, 0.5, 0.1, 0.75, 0.5, 0.75}},
    {13,
     {{71, 100}, {71, 100}, {31, 70}, {71, 100}, {51, 100}, {1, 100}, {1, 100}, {1, 100}},
     {0.25, 0.5, 0.1, 0.25, 0.5, 0.75}},
    {14,
     {{71, 100}, {1, 100}, {1, 100}, {1, 100}, {1, 50}, {1, 50}, {1, 100}, {1, 100}},
     {0.5, 0.1, 0.1, 0.1, 0.5, 0.5}},
    {15,
     {{71, 100}, {1, 100}, {1, 100}, {1, 100}, {51, 100}, {1, 50}, {1, 100}, {1, 100}},
     {0.75, 0.5, 0.1, 0.1, 0.75, 0.5}},
    {16,
     {{71, 100}, {51, 100}, {1, 50}, {1, 30}, {1, 100}, {1, 70}, {1, 100}, {1, 100}},
     {0.1, 0.75, 0.1, 0.5, 0.1, 0.5}},
    {17,
     {{71, 100}, {51, 100}, {51, 100}, {1, 70}, {1, 100}, {1, 70}, {1, 100}, {1, 100}},
     {0.5, 0.5, 0.1, 0.5, 0.1, 0.75}},
};

int Draw(int nLo, int nHi) { return RandomInt(nLo, nHi, 0, __FILE__, __LINE__); }
double Gauss(double dMean, double dSigma, double dMin, double dMax) {
  return RandomGaussian(dMean, dSigma, 0, __FILE__, __LINE__, true, dMin, dMax);
}
// The cast drops the fraction, so 64.9 becomes 64. Callers that want rounding use Gauss with
// RoundToInt.
int GaussInt(double dMean, double dSigma, double dMin, double dMax) {
  return static_cast<int>(Gauss(dMean, dSigma, dMin, dMax));
}

// The personality bits of a rating by its band: above 75, 51..75, 26..50, 25 or less.
uint32_t Band(int nValue, const uint32_t (&adw)[4]) {
  if (nValue > 75) return adw[0];
  if (nValue > 50) return adw[1];
  if (nValue > 25) return adw[2];
  return adw[3];
}

int32_t CampaignYear(const CCampaignData* pCampaign) {
  return pCampaign ? pCampaign->m_date.m_nYear : kYearWithoutCampaignData;
}

// The fraction is cut first and the limits are applied in 64 bits, before the value is narrowed to
// a byte. With limits 25..100, 24.9 ends as 25 and 130 as 100; narrowing first could wrap a large
// value to a negative one.
int8_t ClampByte(long double v, int nLo, int nHi) {
  const auto n = static_cast<int64_t>(v);
  return static_cast<int8_t>(std::clamp<int64_t>(n, nLo, nHi));
}

}  // namespace

// An archetype outside 0..13 leaves the codes, ratings and traits as they were.
void CPerson::RollAttributesByArchetype() {
  if (m_nArchetype < 0 || m_nArchetype > 13) return;
  const SArchetype& a = kArchetypes[m_nArchetype];
  for (int32_t& nCode : m_anArchetypeCode) nCode = a.nCode;
  // This order must match the columns of anRange, because the loop below pairs pointer and range
  // by index alone. Swapping two entries would give each rating the other's range.
  int32_t* const apRatings[8] = {&m_nAmbition,     &m_nBoldness, &m_nCharisma, &m_nIntegrity,
                                 &m_nIntelligence, &m_nTraitA,   &m_nVirtue,   &m_nTraitB};
  for (int i = 0; i < 8; ++i) *apRatings[i] = Draw(a.anRange[i][0], a.anRange[i][1]);
  m_dwTraits = 0;
  // The comparison is strict: for a chance of 0.25 a draw of 24 sets the bit and a draw of 25 does
  // not. A chance of 0 can never set it.
  for (int bit = 0; bit < 6; ++bit)
    if (Draw(1, 100) / 100.0 < a.adChances[bit]) m_dwTraits |= 1u << bit;
}

// Builds the personality word by OR-ing one mask per rating band. Ambition 80, boldness 60 and
// charisma 30 give 0x5000110, 0xa000100 and 0x8, together 0xf000118, before the trait and random
// bits. Ratings must be in place before the call, and a second call rolls the random bits again.
void CPerson::ApplyPersonalityRule() {
  static const uint32_t kAmbition[4] = {0x5000110, 0x9000110, 0x11000240, 0x21000280};
  static const uint32_t kBoldness[4] = {0x6000100, 0xa000100, 0x11000200, 0x5000200};
  static const uint32_t kCharisma[4] = {0xf, 0x4, 0x8, 0x1};
  uint32_t dw = Band(m_nAmbition, kAmbition);
  dw |= Band(m_nBoldness, kBoldness);
  dw |= Band(m_nCharisma, kCharisma);
  if (m_nTraitA > 75) dw |= 0x21;
  // These two rolls set one bit out of bits 10 to 13 and one out of bits 14 to 18. The band masks
  // above use none of those bits, so each group ends up with a single bit set.
  dw |= 0x400u << (Draw(1, 4) - 1);
  dw |= 0x4000u << (Draw(1, 5) - 1);
  // A plain assignment, so personality bits held before the call are replaced, and the initial
  // copy starts out equal to the current value.
  m_dwPersonality = dw;
  m_dwInitialPersonality = dw;
}

// Fills an already allocated person in place. Identity, castle and nation come first, then the
// name, which is the one step that can fail, and then the rolls. On false the object is not
// deleted here; that is left to the caller. The order of the draws also matters: moving one
// changes what the later ones receive from the same random stream.
bool CPerson::CreateRandomCharacter(int32_t nID, const char* pszDataFolder, CCastle* pCastle,
                                    CCampaignData* pCampaign, int nCulture, bool bRulerLink,
                                    const char* pszPortraitHint, int nSex, int nAge,
                                    const CPerson* pFather) {
  m_nID = nID;
  m_pCampaignData = pCampaign;
  m_bHistorical = false;
  m_nEntryYear = CampaignYear(pCampaign);
  m_nEntryMark = 1;
  // An age of -1 asks for a random one, from 15 to 32.
  if (nAge == -1) nAge = Draw(0, 17) + 15;
  m_nBirthYear = m_nEntryYear - nAge;
  m_nSpareRollD = Draw(0, 3);
  m_nSpareRollF = Draw(50, 70);
  if (nSex == -1) {
    // The job flag is read here as the caller left it, since it is overwritten with
    // PERSON_JOB_GENERAL further down. A ninja or free person is male on a draw up to 70, others
    // on every draw up to 100.
    const int t = m_dwJobFlag == PERSON_JOB_NINJA || m_dwJobFlag == PERSON_JOB_FREE ? 70 : 100;
    m_bMale = Draw(1, 100) <= t ? 1 : 0;
  } else {
    m_bMale = nSex == 0 ? 1 : 0;
  }
  // The castle's culture takes precedence over nCulture. Without a castle, a value outside 1..9
  // leaves the present culture unchanged.
  if (pCastle) {
    m_nBirthCastleID = pCastle->m_nID;
    SetBaseCastle(pCastle->m_nID, false, false, true);
    SetNationID(pCastle->GetNationID());
    m_nCulture = pCastle->m_nCulture;
  } else if (nCulture >= 1 && nCulture <= 9) {
    m_nCulture = nCulture;
  }
  m_nTroopType = nAge >= 15 ? 0 : -1;
  MarkChanged();
  if (!GenerateName(pCastle, pszDataFolder, pFather, pCastle ? -1 : nCulture)) {
    // A person whose name cannot be drawn joins nothing: the castle and the campaign forget him.
    if (pCastle) {
      pCastle->m_personList.RemovePerson(this);
      pCastle->m_listReserveGenerals.RemovePerson(this);
    }
    if (pCampaign) {
      pCampaign->m_personList.RemovePerson(this);
      pCampaign->m_listChangedPersons.RemovePerson(this);
    }
    // The base castle is cleared by hand as well, so the failed person keeps no pointer to a
    // castle that has just dropped him.
    m_nBaseCastleID = -1;
    m_pBaseCastle = nullptr;
    return false;
  }

  const CPerson* pRuler = nullptr;
  const CPerson* pGovernor = nullptr;
  // Ruler and governor are looked up only on request. If either is missing, the loyalty below
  // falls back to a plain draw of 50 to 70.
  if (bRulerLink) {
    const CNation* pNation = GetNation();
    pRuler = pNation ? pNation->GetRuler(false) : nullptr;
    if (pCampaign && GetBaseCastle()) pGovernor = GetBaseCastle()->m_pGovernor;
  }
  m_bRareFlag = Draw(1, 100) < 5;
  if (pCampaign)
    std::snprintf(m_szNotes, sizeof m_szNotes,
                  "This character was randomly generated (year:%d, month:%d, basecityid:%d).\n",
                  pCampaign->m_date.m_nYear, pCampaign->m_date.m_nMonth, m_nBaseCastleID);
  else
    std::snprintf(m_szNotes, sizeof m_szNotes,
                  "This character was randomly generated (year:?, month:?, basecityid:%d).\n",
                  m_nBaseCastleID);
  // The archetype roll comes before the skills because later steps build on it: charisma sets the
  // battle rating, and ambition, boldness and trait A feed ApplyPersonalityRule. Intelligence and
  // integrity are drawn anew further down and do not keep their archetype values.
  m_nArchetype = Draw(0, 13);
  RollAttributesByArchetype();
  m_nSpareRollA = Draw(1, 100);
  m_nSpareRollB = Draw(1, 100);
  m_nSpareRollC = Draw(1, 100);
  m_nSatisfaction = Draw(40, 70);
  if (pCastle && pRuler && pGovernor) {
    // Integer division twice: popularities of 3000 and 5000 give 80, then 13, so the base is 60
    // and the loyalty 55 to 65. With both at 10000 the base is 80, and the highest draw just
    // reaches the cap of 85.
    const int nBase = 47 + ((pGovernor->m_nPopularity + pRuler->m_nPopularity) / 100) / 6;
    m_nLoyalty = std::clamp(nBase + Draw(-5, 5), 1, 85);
  } else {
    m_nLoyalty = Draw(50, 70);
  }
  m_nSatisfaction = std::clamp(m_nLoyalty + Draw(-5, 5), 1, 99);
  const EGameVariant variant = GAME_GetVariant();
  // In these two variants one person in a thousand gets a wide draw up to 5000, while the others
  // cluster around 65. Other variants start at 1, the lowest value AdjustPopularity leaves.
  if (variant == EGameVariant::Ulvo || variant == EGameVariant::Irda)
    m_nPopularity = Draw(1, 1000) == 1 ? Draw(1, 5000) : GaussInt(65, 15, 1, 10000);
  else
    m_nPopularity = 1;
  // Reputation follows popularity within a small spread, and the cast cuts the fraction: a
  // popularity of 1 with a factor of 0.97 gives 0.
  m_nReputation = static_cast<int32_t>(Gauss(1.0, 0.05, 0.05, 1.95) * m_nPopularity);
  m_nSurvivalRating = GaussInt(75, 15, 1, 100);
  m_nSpareRollE = GaussInt(65, 15, 1, 100);
  SetCombatSkill(GaussInt(25, 10, 1, 50));
  m_nMissionExperience = GaussInt(30, 10, 1, 50);
  m_nLeadership = static_cast<int8_t>(GaussInt(30, 5, 1, 50));
  m_nSkillA = GaussInt(15, 10, 1, 50);
  m_nSkillB = GaussInt(15, 10, 1, 50);
  m_nPoliticalSkill = std::clamp(GaussInt(10, 3, 1, 50), 1, 99);
  m_nSkillC = GaussInt(10, 3, 1, 50);
  const bool bSpecialUnit = pCastle && pCastle->m_nSpecialUnitID != -1;
  m_nSpecialUnitSkill = GaussInt(bSpecialUnit ? 55 : 25, 10, 1, 50);
  m_nSkillD = GaussInt(bSpecialUnit ? 55 : 25, 10, 1, 50);
  m_nIntelligence = RoundToInt(Gauss(20, 10, 1, 75));
  m_nTroopCount = 1;
  m_tableSkills.Randomize(true);
  m_tableRatings.Randomize(true);
  // Set after the table has been randomized, so that the roll cannot replace the value taken from
  // charisma.
  m_tableRatings.m_nBattleRating = std::clamp(m_nCharisma, 1, 99);
  m_nSpareRollG = static_cast<int32_t>(m_nIntelligence * 1.4);
  // This draw stands when there is no castle or when no weight below passes.
  m_nReligion = Draw(0, 2);
  if (pCastle)
    for (int i = 0; i < 3; ++i)
      if (pCastle->m_adPhilosophyWeights[i] * 100 >= Draw(1, 100)) {
        // The weights are tried in order, each against its own draw, and the first to pass wins.
        // With weights 0.5 and 0.3, the second is reached only when the first fails, so the loop
        // picks it in about 15 of 100 cases.
        m_nReligion = i;
        break;
      }
  m_dwJobFlag = PERSON_JOB_GENERAL;
  MarkChanged();
  m_nIntegrity = GaussInt(25, 20, 1, 95);
  m_nInitialIntegrity = m_nIntegrity;
  UpdatePersonalityFromAmbition();
  // Must come after the archetype roll, as it reads ambition, boldness, charisma and trait A.
  ApplyPersonalityRule();
  if (!IsStatusValid()) m_dwStatusFlags = 0;
  if (pFather) {
    m_nFatherID = pFather->m_nID;
    // The mother is assumed to be the father's current spouse. CreateChild later writes both
    // parents itself.
    if (pFather->m_nSpouseID != -1) m_nMotherID = pFather->m_nSpouseID;
  }
  FindPortraitFiles(pszPortraitHint && *pszPortraitHint ? pszPortraitHint : nullptr, false);
  return true;
}

// Derives a captain from a general in two passes: first the ratings, from the general's ratings
// with random percentages, then the skills, which blend the general's skills with the ratings just
// made. The second pass therefore cannot be moved ahead of the first.
void CPerson::DeriveCaptainRatings(const CPerson& general, double dFactor) {
  // Percentages used from index 1: 1 to 8 for the unit fields, 9 to 11 for single ratings, 12 to
  // 15 for the merit and strength fields, 16 for rating B and 17 for leadership. Entry 0 is never
  // set and must not be read.
  int p[18];
  for (int i = 1; i <= 17; ++i) p[i] = Draw(85, 105);
  const long double f = dFactor;
  const CTable& gr = general.m_tableRatings;
  CTable& r = m_tableRatings;
  // A value of 80 with a draw of 90 and a factor of 0.5 gives 36.
  auto scaled = [&](int8_t nValue, int nDraw) {
    return static_cast<long double>(nValue) * nDraw / 100 * f;
  };
  // The position in this array decides which percentage a field gets. The skill pass below uses
  // the same list, so a field added here needs a further draw and a larger loop bound above.
  int8_t CTable::*const kUnitFields[8] = {&CTable::m_nUnitSkill3, &CTable::m_nUnitSkill0,
                                          &CTable::m_nUnitSkill1, &CTable::m_nUnitSkill2,
                                          &CTable::m_nRatingE,    &CTable::m_nUnitSkill4,
                                          &CTable::m_nUnitSkill7, &CTable::m_nUnitSkill6};
  for (int i = 0; i < 8; ++i)
    r.*kUnitFields[i] = ClampByte(scaled(gr.*kUnitFields[i], p[1 + i]), 25, 100);
  r.m_nValueA = 1;
  // Here dFactor is left out: battle rating, rating A, the retired rating and rating B vary only
  // by their percentage.
  r.m_nBattleRating =
      static_cast<int32_t>(static_cast<long double>(gr.m_nBattleRating) * p[9] / 100);
  r.m_nRatingA = ClampByte(static_cast<long double>(gr.m_nRatingA) * p[10] / 100, -128, 127);
  r.m_nRetiredRating =
      ClampByte(static_cast<long double>(gr.m_nRetiredRating) * p[11] / 100, -128, 127);
  r.m_nRatingC = 100;
  int8_t CTable::*const kMeritFields[4] = {&CTable::m_nMeritRating2, &CTable::m_nStrengthRating1,
                                           &CTable::m_nStrengthRating2, &CTable::m_nMeritRating1};
  for (int i = 0; i < 4; ++i)
    r.*kMeritFields[i] = ClampByte(scaled(gr.*kMeritFields[i], p[12 + i]), 35, 99);
  r.m_nRatingB = ClampByte(static_cast<long double>(gr.m_nRatingB) * p[16] / 100, 1, 99);
  // Rating D has its own, wider draw of 70 to 105 instead of an entry in p.
  r.m_nRatingD = ClampByte((gr.m_nRatingD * Draw(70, 105)) / 100 * f, -128, 127);

  const CTable& gs = general.m_tableSkills;
  CTable& s = m_tableSkills;
  // Two parts general's skill and one part new rating: 60 and 36 with a factor of 0.5 give 0.5 *
  // 156 / 3 = 26.
  for (int8_t CTable::*field : kUnitFields)
    s.*field = ClampByte(f * (2 * gs.*field + r.*field) / 3, 1, 100);
  s.m_nValueA = gs.m_nValueA;
  s.m_nBattleRating = static_cast<int32_t>(
      std::clamp<int64_t>(static_cast<int64_t>(f * gs.m_nBattleRating), 25, 99));
  s.m_nMeritRating2 = ClampByte(f * gs.m_nMeritRating2, 1, 99);
  // The strength skills and rating B weigh the general three to one: 60 and 40 with a factor of 1
  // give 220 * 0.25 = 55.
  s.m_nStrengthRating1 =
      ClampByte(f * (3 * gs.m_nStrengthRating1 + r.m_nStrengthRating1) * 0.25, 1, 99);
  s.m_nStrengthRating2 =
      ClampByte(f * (3 * gs.m_nStrengthRating2 + r.m_nStrengthRating2) * 0.25, 1, 99);
  s.m_nMeritRating1 = ClampByte(f * gs.m_nMeritRating1, 1, 99);
  s.m_nRatingB = ClampByte(f * (3 * gs.m_nRatingB + r.m_nRatingB) * 0.25, 1, 99);
  s.m_nRatingD = ClampByte(f * (2 * gs.m_nRatingD + r.m_nRatingD) / 3, 1, 100);
  m_nLeadership = ClampByte(scaled(general.m_nLeadership, p[17]), 25, 99);
}

// Can be called on either parent. Returns null without a campaign, without a spouse the campaign
// can find, or when no name can be drawn. An nAge of -1 is rolled by CreateRandomCharacter, so it
// suits no caller who wants a newborn.
CPerson* CPerson::CreateChild(int nAge) {
  if (!m_pCampaignData || m_nSpouseID == -1) return nullptr;
  CPerson* pSpouse = m_pCampaignData->m_personList.FindById(m_nSpouseID);
  if (!pSpouse) return nullptr;
  CPerson* pFather = m_bMale ? this : pSpouse;
  CPerson* pMother = m_bMale ? pSpouse : this;
  // The campaign hands out the id; a child whose name cannot be drawn leaves the campaign's
  // lists again at once, and the id counter goes back, so no half-made person stays.
  CCampaignData& campaign = *m_pCampaignData;
  // Read before CreatePerson, so that the failure path can put the counter back.
  const int32_t nNextID = campaign.m_nNextPersonID;
  CPerson* pChild = campaign.CreatePerson();
  const int nSex = Draw(0, 1);
  if (!pChild->CreateRandomCharacter(pChild->m_nID, FILE_AddVariantFolder("data\\cmn").c_str(),
                                     GetBaseCastle(), m_pCampaignData, -1, true, nullptr, nSex,
                                     nAge, pFather)) {
    // The child has to leave the castle and the campaign's lists before the delete, or they would
    // keep a pointer to freed memory.
    pChild->SetBaseCastle(-1, false, false, true);
    campaign.m_listChangedPersons.RemovePerson(pChild);
    campaign.m_personList.RemovePerson(pChild);
    campaign.m_nNextPersonID = nNextID;
    delete pChild;
    return nullptr;
  }
  LogMessage(LOG_ERROR, "Creating child.  Id:%d\n", pChild->m_nID);
  pChild->SetNationID(m_nNationID);
  pChild->SetBaseCastle(m_nBaseCastleID, false, false, true);
  CCastle* pCastle = GetBaseCastle();
  // CreateRandomCharacter has made the child a general whatever the age, so the job is corrected
  // here. Under 15 the child is a family member and must not stay among the reserve generals.
  if (nAge < 15) {
    if (pCastle) pCastle->m_listReserveGenerals.RemovePerson(pChild);
    pChild->m_dwJobFlag = PERSON_JOB_FAMILY_MEMBER;
  } else {
    pChild->m_dwJobFlag = PERSON_JOB_GENERAL;
  }
  pChild->MarkChanged();
  pChild->m_nFatherID = pFather->m_nID;
  pChild->m_nMotherID = pMother->m_nID;
  // The check keeps the child from being listed twice if an earlier step has already added it.
  if (pCastle && !pCastle->m_personList.Contains(pChild)) pCastle->m_personList.AddTail(pChild);

  // Rounds the parents' mean, adds noise of at most 5 either way, rounds again and keeps the
  // result in 1..99. Parents with 40 and 60 give 50, and noise of 2.4 makes it 52. The sum is
  // taken in 64 bits so that it cannot overflow. The results replace what CreateRandomCharacter
  // rolled for the same fields.
  auto inherit = [&](int32_t a, int32_t b) {
    return std::clamp(RoundToInt(RoundToInt((int64_t{a} + b) * 0.5) + Gauss(0, 3, -5, 5)), 1, 99);
  };
  pChild->m_nCombatSkill = inherit(m_nCombatSkill, pSpouse->m_nCombatSkill);
  pChild->m_nSpecialUnitSkill = inherit(m_nSpecialUnitSkill, pSpouse->m_nSpecialUnitSkill);
  pChild->m_nLeadership = static_cast<int8_t>(inherit(m_nLeadership, pSpouse->m_nLeadership));
  pChild->m_nPoliticalSkill = inherit(m_nPoliticalSkill, pSpouse->m_nPoliticalSkill);
  pChild->m_nIntelligence = inherit(m_nIntelligence, pSpouse->m_nIntelligence);
  pChild->m_nAmbition = inherit(m_nAmbition, pSpouse->m_nAmbition);
  pChild->m_nTraitA = inherit(m_nTraitA, pSpouse->m_nTraitA);
  pChild->m_nVirtue = inherit(m_nVirtue, pSpouse->m_nVirtue);
  pChild->m_nTraitB = inherit(m_nTraitB, pSpouse->m_nTraitB);
  pChild->m_nIntegrity = inherit(m_nIntegrity, pSpouse->m_nIntegrity);
  pChild->m_nBoldness = inherit(m_nBoldness, pSpouse->m_nBoldness);
  pChild->m_nCharisma = inherit(m_nCharisma, pSpouse->m_nCharisma);

  const CPerson* pYoungest = nullptr;
  for (const CPerson* p : m_pCampaignData->m_personList.m_lstPersons)
    if (p && (p->m_nFatherID == m_nID || p->m_nMotherID == m_nID) &&
        (!pYoungest || p->GetAge(INT32_MAX) < pYoungest->GetAge(INT32_MAX)))
      pYoungest = p;
  pChild->m_nPopularity =
      pYoungest ? RoundToInt(0.8 * pYoungest->m_nPopularity) : RoundToInt(0.25 * m_nPopularity);
  return pChild;
}

// Only decides whether a child is due; it creates nobody. The cheap checks on spouse, marriage and
// age come before the walk through the campaign's persons, and the random draw is made only when
// all of them pass.
bool CPerson::RollChildBirth() {
  CCastle* pCastle = GetBaseCastle();
  // The spouse is searched in this person's base castle, not in the whole campaign as in
  // CreateChild, so a couple living in different castles gets no child.
  CPerson* pSpouse =
      pCastle && m_nSpouseID != -1 ? pCastle->m_personList.FindById(m_nSpouseID) : nullptr;
  if (!pSpouse || !m_pCampaignData) return false;
  if (m_pCampaignData->m_date.GetMonthsSince(pSpouse->m_dateMarried) < 9) return false;
  const CPerson* pWoman = m_bMale ? pSpouse : this;
  const CPerson* pMan = m_bMale ? this : pSpouse;
  // The limits are inclusive: a man of 70 and a woman of 55 still pass.
  if (pMan->GetAge(INT32_MAX) > 70 || pWoman->GetAge(INT32_MAX) > 55) return false;
  int nChildren = 0;
  for (const CPerson* p : m_pCampaignData->m_personList.m_lstPersons) {
    if (!p) continue;
    const bool bOfThis = p->m_nFatherID == m_nID || p->m_nMotherID == m_nID;
    const bool bOfSpouse = p->m_nFatherID == pSpouse->m_nID || p->m_nMotherID == pSpouse->m_nID;
    const int nAge = p->GetAge(INT32_MAX);
    if (nAge == 0 || nAge == 1) {
      // A child aged 0 or 1 blocks another birth only through its mother, whichever partner she is
      // here. The man's infant by another woman does not count.
      if ((bOfThis && !m_bMale) || (bOfSpouse && !pSpouse->m_bMale)) return false;
    }
    // Counts this person's own children, including those with another partner, without asking
    // whether they are alive. The fifth one found ends the search.
    if (bOfThis && ++nChildren >= 5) return false;
  }
  // At 35 the woman still has the higher chance; from 36 it is halved.
  const double dChance = pWoman->GetAge(INT32_MAX) <= 35 ? 0.4 : 0.2;
  return dChance * 100000 > Draw(1, 100000);
}
