// Loyalty and rebellion: who would turn against his nation, how strongly a person is drawn to a
// rebel leader, the decision to join him, whether a person rebels with the castles that follow
// him; marriage, the family lists and the assassination attempt.
#include <algorithm>
#include <cmath>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaign/CastleList.h"
#include "foundation/containers/UIntMap.h"
#include "foundation/io/Log.h"
#include "foundation/math/MathLib.h"
#include "foundation/math/RandStream.h"
#include "foundation/path/PathMapInformation.h"
#include "nations/Nation.h"
#include "nations/NationList.h"
#include "nations/WrldInfluenceMap.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"

namespace {
// With this many nations on the list WouldStayLoyal answers true for everyone.
constexpr int kMaxNations = 26;
constexpr uint32_t kCauseAssassination = 0x200000;
const CPoint2i kNoPoint(-1000, -1000);

// Each draw moves the shared stream on, so adding, dropping or reordering calls changes the
// results that come after.
int RebelDraw() { return RandomInt(1, 100, 0, __FILE__, __LINE__); }

bool Rules(const CPerson* p) {
  const CNation* pNation = p->GetNation();
  return pNation && pNation->GetRuler(false) == p;
}

// The strength shares of the castles of the person's nation that would follow him, against those
// that would not, and with a backer nation's castles added; false when no castle follows.
bool RebelShares(const CPerson& p, int* pShare, int* pSecondShare, const CNation** ppBacker) {
  const CNation* pNation = p.GetNation();
  if (!pNation) return false;
  CCastleList follow, keep;
  for (CCastle* c : pNation->m_castleList.m_lstCastles) {
    // Special castles and the capital count on neither side, and neither does a castle without a
    // general.
    if (!c || c->IsSpecialCastle() || c->IsCapital()) continue;
    const CPerson* g = c->GetBestGeneral();
    if (!g) continue;
    const int n = g->GetChancesToJoinRebel(&p, 0, 0.0);
    const int b = p.m_nBoldness;
    // The bolder the leader, the lower the chance a general needs: at boldness 70 a chance of 55
    // follows by the second test, while at boldness 50 or less it takes more than 70.
    const bool bFollows = (b > 85 && n > 40) || (b > 65 && n > 50) || (b > 50 && n > 60) || n > 70;
    (bFollows ? follow : keep).Add(c);
  }
  // The output arguments are still untouched here, so callers set them beforehand.
  if (follow.GetCount() == 0) return false;
  // Strengths enter squared: 300 following against 400 keeping gives 90000 * 100 / 160001, cut to
  // 56. The 1 in the divisor covers an empty keep list, and the cap of 1e9 keeps the cast within
  // int.
  const double sf = follow.GetTotalDefenceStrength();
  const double sk = keep.GetTotalDefenceStrength();
  *pShare = static_cast<int>(std::min(1e9, std::trunc(sf * sf * 100.0 / (sk * sk + 1.0))));
  *ppBacker = p.PickDefectionNation();
  if (*ppBacker) {
    // The backer lends 85 percent of his strength: with 200 of his own, 170 + 300 = 470 against
    // 400 gives a second share of 138. Without a backer the second share is not written.
    const double t = std::trunc((*ppBacker)->m_castleList.GetTotalDefenceStrength() * 0.85 + sf);
    *pSecondShare = static_cast<int>(std::min(1e9, std::trunc(t * t * 100.0 / (sk * sk + 1.0))));
  }
  return true;
}
}  // namespace

// True means he is out of the question as a rebel. The personal tests come first; after them the
// place decides: away from the capital he may turn on his own, at the capital he needs at least
// two followers.
bool CPerson::WouldStayLoyal(int nThreshold, bool bGovernmentPostsOnly) const {
  if (bGovernmentPostsOnly && !(m_dwJobFlag & PERSON_JOB_GOVERNMENT_MASK)) return true;
  if (m_nLoyalty > nThreshold || m_nIntegrity > 90) return true;
  if (!m_pCampaignData || m_pCampaignData->m_nationList.GetCount() >= kMaxNations) return true;
  const CCastle* pBase = GetBaseCastle();
  if (!pBase) return true;
  if (!pBase->IsCapital()) return false;
  const CNation* pNation = pBase->m_pNation;
  // A nation whose only castle is the capital has nothing to split off.
  if (pNation->m_castleList.GetCount() <= 1) return true;
  // Followers: persons of the nation less popular than he is who might turn as well.
  int nFollowers = 0;
  // The second follower found ends the walk. At popularity 100 a person of 79 counts (98.75), one
  // of 80 does not (100 is not below 100).
  for (const CPerson* q : m_pCampaignData->m_personList.m_lstPersons) {
    if (!q || q == this || !q->m_bAlive || q->m_nNationID != pNation->m_nID || q->IsRuler()) continue;
    if (q->m_nPopularity * 1.25 < m_nPopularity && q->MightRebel(59) && ++nFollowers > 1) return false;
  }
  return true;
}

// Takes the first match, so the order of the nation list decides, not strength or distance. Null
// when the person has no nation or no enemy nation with a castle is found.
CNation* CPerson::PickDefectionNation() const {
  const CNation* pOwn = GetNation();
  if (!pOwn || !m_pCampaignData) return nullptr;
  for (CNation* p : m_pCampaignData->m_nationList.m_lstNations)
    if (p && !p->IsSpecialNation() && pOwn->IsAtWarWith(p) && p->m_castleList.GetCount() > 0) return p;
  return nullptr;
}

// Gives a percentage from 0 to 100. Three factors are multiplied, so one of them at zero makes the
// whole chance zero.
int CPerson::GetChancesToJoinRebel(const CPerson* pLeader, int /*nReason*/, double dFactor) const {
  if (pLeader == this) return 100;
  // A positive factor lets even a person who fails MightRebel go on to the calculation.
  if (!MightRebel(89) && dFactor <= 0.0) return 0;
  const CNation* pNation = GetNation();
  const CPerson* pRuler = pNation ? pNation->GetRuler(true) : nullptr;
  if (!pRuler || !pLeader) return 0;
  // Leader 200, ruler 150 and own popularity 49 give 200 / 200 = 1.0. The 1 in the divisor
  // prevents a division by zero when both popularities are 0.
  double follow = std::min(10.0, pLeader->m_nPopularity / static_cast<double>(pRuler->GetPopularity(false) + m_nPopularity + 1));
  // Loyalty 30 gives 60 * 3 / 90 = 2.0, and a factor of 0.5 raises that to 3.0. From loyalty 90 on
  // the term is zero or less and is clamped below.
  double rebel = (90 - m_nLoyalty) * 3.0 / 90.0 * (dFactor + 1.0);
  double dist = 1.0;
  const CCastle* pCapital = pNation->GetCapital();
  // Closeness to the capital holds people back: a move cost of 25 gives 0.25, and 100 or more
  // gives the full 1.0, which also applies when there are no grids.
  if (m_pCampaignData && pCapital && m_pCampaignData->m_influenceMap.HasGrids()) {
    const CWrldInfluenceMap& map = m_pCampaignData->m_influenceMap;
    const uint16_t nCost = map.GetMoveCost(m_nBaseCastleID, map.GetPathMap()->PointToCell(pCapital->GetPosition()));
    dist = std::min(1.0, 0.01 * nCost);
  }
  follow = std::max(0.0, follow);
  rebel = std::max(0.0, rebel);
  dist = std::max(0.0, dist);
  const double total = 0.0 + follow * rebel * dist;
  LogMessage(99,
             "GetChancesToJoinRebel(personid%d): total:%f, followcontribution:%f, rebelcontribution:%f, "
             "distcontribution:%f, partybonuscontribution:%d\n",
             m_nID, total, follow, rebel, dist, 0);
  // With the values 1.0, 2.0 and 0.25 the total is 0.5, a chance of 50.
  return RoundToInt(std::min(100.0, total * 100.0));
}

bool CPerson::DecideToJoinRebel(const CPerson* pLeader, int32_t nLeaderSide, int32_t nOtherSide, int /*nReason*/) const {
  if (pLeader == this) return true;
  if (m_nIntegrity >= 90) return false;
  // Summed as double, since two large int32 strengths could overflow.
  const double dSides = static_cast<double>(nLeaderSide) + nOtherSide;
  const double a = dSides != 0.0 ? nLeaderSide / dSides : 0.0;
  // Sides of 300 and 100 give a = 0.75; with a boldness factor of 0.5 that makes 1.25 * 50 = 62.5,
  // cut to 62.
  const int q = static_cast<int>(std::trunc((a + m_fBoldnessFactor) * 100.0 * 0.5));
  const int c = GetChancesToJoinRebel(pLeader, 0, 0.0);
  // A chance of 100 or of 0 is settled without a draw, so the random stream moves only for the
  // values between.
  if (c > 99) return true;
  if (c <= 0) return false;
  if (RebelDraw() > c) return false;
  return m_nIntelligence < 25 || m_nIntegrity + q > 100;
}

// Weighs the rebel's own castles first and turns to a backer only if they are not enough. The
// share reported is the one last judged.
bool CPerson::ConsiderRebellion(int* pShare, int nThreshold, bool bForced, bool bPostsOnly) const {
  if (!bForced && WouldStayLoyal(nThreshold, bPostsOnly)) return false;
  // So dull a person rebels without counting castles, and the caller's share stays as it was.
  if (!bForced && m_nIntelligence < 15) return true;
  int nShare = 0, nSecond = 0;
  const CNation* pBacker = nullptr;
  if (!GetNation() || !RebelShares(*this, &nShare, &nSecond, &pBacker)) return false;
  if (pShare) *pShare = nShare;
  // A forced rebellion doubles boldness for the first test only; the test with a backer uses the
  // plain value.
  const int b = bForced ? 2 * m_nBoldness : m_nBoldness;
  // At share 56 a boldness of 45 is enough (45 > 44). Above share 100 the right side is negative
  // and even boldness 0 passes.
  if (b > 100 - nShare) return true;
  if (!pBacker) return false;
  if (pShare) *pShare = nSecond;
  // With a backer a share below 35 is refused and one above 75 accepted; between them boldness
  // decides, so share 60 needs at least 41.
  if (nSecond < 35) return false;
  return nSecond > 75 || m_nBoldness > 100 - nSecond;
}

// Returns -1 when both are rulers, otherwise 0, also for a null partner or the person himself.
int CPerson::MarryPersons(CPerson* pOther) {
  if (!pOther || pOther == this) return 0;
  m_nSpouseID = pOther->m_nID;
  pOther->m_nSpouseID = m_nID;
  const CDate today = m_pCampaignData ? m_pCampaignData->m_date : m_dateMarried;
  m_dateMarried = today;
  pOther->m_dateMarried = today;
  const bool bMeRules = Rules(this), bOtherRules = Rules(pOther);
  if (bMeRules && bOtherRules) {
    // Two rulers stay unmarried: the links set above are taken back before anyone moves, while the
    // marriage dates remain.
    m_nSpouseID = -1;
    pOther->m_nSpouseID = -1;
    return -1;
  }
  // The spouse joins the ruler's castle (in Ulvo and Irda as a family member); between two
  // subjects the wife joins her husband and keeps her job.
  auto moveTo = [](CPerson* pTraveller, const CPerson* pHost, bool bFamily) {
    CCastle* pFrom = pTraveller->GetBaseCastle();
    CCastle* pTo = pHost->GetBaseCastle();
    // Noted before the move, because sending him to another castle may change his job.
    const uint32_t dwJob = pTraveller->m_dwJobFlag;
    if (pFrom && pTo) pFrom->SendPersonToCastle(pTraveller, pTo, kNoPoint, false, false);
    const EGameVariant v = GAME_GetVariant();
    if (bFamily && (v == EGameVariant::Ulvo || v == EGameVariant::Irda)) {
      // A family member must not stay among the reserve generals the move may have put him with.
      if (pTo) pTo->m_listReserveGenerals.RemovePerson(pTraveller);
      pTraveller->SetJobFlag(PERSON_JOB_FAMILY_MEMBER);
    } else if (!bFamily && pTraveller->m_dwJobFlag != dwJob) {
      pTraveller->SetJobFlag(dwJob);
    }
  };
  if (bMeRules)
    moveTo(pOther, this, true);
  else if (bOtherRules)
    moveTo(this, pOther, true);
  else if (m_bMale)
    moveTo(pOther, this, false);
  else
    moveTo(this, pOther, false);
  return 0;
}

// Appends to the list and returns its whole length, entries already there included; -1 without
// campaign data. Children with a birth year still to come or in another nation are left out.
int CPerson::GetLivingChildren(CPersonList& list) const {
  if (!m_pCampaignData) return -1;
  const int nYear = m_pCampaignData->m_date.m_nYear;
  for (CPerson* p : m_pCampaignData->m_personList.m_lstPersons)
    if (p && p->m_bAlive && p->IsChildOf(m_nID) && nYear - p->m_nBirthYear >= 0 && p->m_nNationID == m_nNationID)
      list.AddTail(p);
  return list.GetCount();
}

// The person himself goes in first and is added even without campaign data; the relatives are then
// inserted by age.
void CPerson::GetRelatives(CPersonList& list, bool bSpouse, bool bSelf, bool bOtherNations,
                           bool bChildren) const {
  if (bSelf) list.AddTail(const_cast<CPerson*>(this));
  if (!m_pCampaignData) return;
  for (CPerson* p : m_pCampaignData->m_personList.m_lstPersons) {
    if (!p || p == this || !p->m_bAlive || !IsCloseRelativeOf(*p)) continue;
    if (!bOtherNations && p->m_nNationID != m_nNationID) continue;
    if (!bChildren && p->IsChild(false)) continue;
    if (!bSpouse && p->m_nSpouseID == m_nID) continue;
    list.InsertByAgeInYearDescending(p, PERSON_CURRENT_YEAR);
  }
}

// A ruler is listed even if generic; his spouse is not listed.
bool CPerson::IsListedCharacter() {
  const CNation* pNation = GetNation();
  const CPerson* pRuler = pNation ? pNation->GetRuler(false) : nullptr;
  if (pRuler == this) return true;
  if (IsGenericCharacter(false)) return false;
  return IsAdult() && !(pRuler && pRuler->m_nSpouseID == m_nID);
}

// Charisma 80, the other sex, political skill 50 and a target of intelligence 70 give 40 + 25 + 10
// - 14 = 61, which succeeds; for the same sex 36 fails.
bool CPerson::CharmsTarget(const CPerson* pTarget) const {
  if (!pTarget) return false;
  return m_nCharisma / 2 + (m_bMale != pTarget->m_bMale ? 25 : 0) + m_nPoliticalSkill / 5 - pTarget->m_nIntelligence / 5 > 50;
}

// Runs through charm, the ruler's guard and the duel, stopping at the first that settles it.
// Outcome codes go into the map under the person ids, and the result collects flag bits.
int CPerson::TryToAssassinateThisPerson(CPerson* pTarget, CUIntMap& outcome) {
  if (!pTarget) return 0;
  int r = 0;
  LogMessage(99, "Entering CPerson::TryToAssassinateThisPerson\n");
  LogMessage(99, "CPerson::TryToAssassinateThisPerson - adjusting friendliness\n");
  CNation* pMine = GetNation();
  CNation* pTheirs = pTarget->GetNation();
  if (pMine && pTheirs && pMine != pTheirs) {
    // Friendship drops before the attempt is decided, so a failure costs as much as a success. The
    // bit 0x80 records this for the caller.
    pTheirs->AdjustFriendship(pMine, -100, kCauseAssassination);
    r = 0x80;
    if (m_dwJobFlag == PERSON_JOB_NINJA)
      if (CPerson* pRuler = pMine->GetRuler(false)) {
        pRuler->AdjustIntegrity(-2);
        m_memory.AddDislikedPerson(pRuler->m_nID);
      }
  }
  const uint32_t nMe = static_cast<uint32_t>(m_nID), nTarget = static_cast<uint32_t>(pTarget->m_nID);
  if (CharmsTarget(pTarget)) {
    LogMessage(99, "CPerson::TryToAssassinateThisPerson - processing attraction death\n");
    outcome.SetAt(nMe, 4);
    outcome.SetAt(nTarget, 2);
    return r | 0x61;
  }
  if (pTarget->m_dwJobFlag & PERSON_JOB_RULER) {
    LogMessage(99, "CPerson::TryToAssassinateThisPerson - checking ruler's security forces\n");
    const CPerson* pGuard = pTheirs ? pTheirs->GetPost4000Holder(false) : nullptr;
    if (pGuard) {
      CPersonList present;
      if (const CCastle* pCastle = pTarget->GetBaseCastle()) pCastle->CollectAvailablePersonsWithoutJob(present, 0);
      // The post holder protects the ruler only while he is among those collected at the ruler's
      // base castle.
      if (!present.Contains(pGuard)) pGuard = nullptr;
    }
    if (pGuard) {
      // Skill 60 against a guard of 80 gives 40: a draw above 40 stops the attempt here, otherwise
      // the duel follows.
      const int g = (m_nCombatSkill - pGuard->m_nCombatSkill) / 2 + 50;
      if (RebelDraw() > g) {
        outcome.SetAt(nMe, 4);
        return r | 0x24;
      }
    }
  }
  // The sides are swapped against the guard's test: here a high value favours the target. Target
  // 80 against 60 gives 60, and a draw up to 60 fails.
  const int d = (pTarget->m_nCombatSkill - m_nCombatSkill) / 2 + 50;
  if (RebelDraw() <= d) {
    outcome.SetAt(nMe, 4);
    return r | 0x20;
  }
  outcome.SetAt(nTarget, 2);
  return r | 0x01;
}
