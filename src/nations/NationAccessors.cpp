// The small questions the rest of the game asks of a nation: the holders of its key posts, its
// ruler's standing, the colour and clan names and the ratings built on its castles.
#include <algorithm>
#include <climits>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"
#include "persons/SpecialItem.h"
#include "persons/SpecialItemList.h"

namespace {
// Indexed by colour number; the bound 18 in GetColorName must grow with this table.
const char* const kColorNames[18] = {"Red",        "Orange", "Yellow",    "GreenCyan", "Blue",
                                     "Purple",     "Pink",   "Brown",     "Cyan",      "Black",
                                     "White",      "Green",  "ArmyGreen", "Turquoise", "RustyRed",
                                     "FadedGreen", "Beige",  "PaleBlue"};

// One name per clan the campaigns know: numbers 0..23, and 61.
const char* const kClanNames[24] = {
    "House Varen",   "House Oskal",  "House Tirrow",  "House Maelin", "House Durst",
    "House Kelvane", "House Aubrel", "House Strand",  "House Corvin", "House Halden",
    "House Ebrin",   "House Lothar", "House Pellam",  "House Rusk",   "House Ysolde",
    "House Garrow",  "House Menhir", "House Quillon", "House Brenna", "House Tavish",
    "House Orrin",   "House Selk",   "House Wendal",  "House Fenmoor"};
const char kClan61Name[] = "House Ardent";

// Weight of a variant bit by its position modulo 6, so each weight serves three of the 18 bits
// that GetVariantScore reads.
constexpr int kVariantWeights[6] = {2, 5, 6, 3, 7, 9};
// Upper limit AddCastleGoldChange puts on the mean. Both scales of GetCastleGoldLevel already
// reach their top at 162000, below this limit.
constexpr int kMaxCastleMeanGold = 180000;
constexpr int kCauseDisplease = 12;
}  // namespace

// The ruler is looked up through GetRuler, the other posts in m_apKeyPosts, which is indexed by
// the post without a range check. A vacant post gives null, and so does an unavailable holder when
// bAvailableOnly is set.
CPerson* CNation::GetKeyPostHolder(ENationKeyPost ePost, bool bAvailableOnly) const {
  CPerson* p = ePost == NATION_POST_RULER ? GetRuler(false) : m_apKeyPosts[ePost];
  if (!p) return nullptr;
  if (bAvailableOnly && !p->IsAvailable()) return nullptr;
  return p;
}

// Turns a missing holder into -1, the same value the rest of this code uses for "no person".
int32_t CNation::GetKeyPostHolderID(ENationKeyPost ePost, bool bAvailableOnly) const {
  const CPerson* p = GetKeyPostHolder(ePost, bAvailableOnly);
  return p ? p->m_nID : -1;
}

int32_t CNation::GetRulerID(bool bAvailableOnly) const {
  return GetKeyPostHolderID(NATION_POST_RULER, bAvailableOnly);
}

// Vacant posts compare as -1 here, so the caller must pass the ID of a real person: -1 would match
// the first vacant post. Availability plays no part, so an absent official still belongs to the
// government.
bool CNation::IsGovernmentPerson(int32_t nPersonID) const {
  for (int i = 0; i < NATION_KEY_POST_COUNT; ++i)
    if (GetKeyPostHolderID(static_cast<ENationKeyPost>(i), false) == nPersonID) return true;
  return false;
}

// Title numbers below 6 count as high; a nation without a ruler answers false.
bool CNation::IsRulerHighTitled() const {
  const CPerson* pRuler = GetRuler(false);
  return pRuler && pRuler->m_nTitle < 6;
}

// With no ruler the middle value 0.5 stands in, so callers can go on calculating without a test of
// their own.
double CNation::GetRulerAggression() const {
  const CPerson* pRuler = GetRuler(false);
  return pRuler ? pRuler->GetAggressionFactor() : 0.5;
}

double CNation::GetPoliticalRating(int /*nKind*/) const {
  const CPerson* pRuler = GetRuler(false);
  // Without a ruler the skill counts as 0: the government still runs at its base rate.
  if (!pRuler) return 0.1;
  // Skill 0 gives 0.1 and skill 100 gives 0.325. An unavailable ruler leaves a quarter of that, so
  // skill 100 falls to 0.08125, which is less than the 0.1 of a nation with no ruler.
  const double v = 0.1 + 0.225 * (pRuler->m_nPoliticalSkill / 100.0);
  return pRuler->IsAvailable() ? v : v * 0.25;
}

const char* CNation::GetColorName(int nColour) {
  return nColour >= 0 && nColour < 18 ? kColorNames[nColour] : "";
}

// Clan numbers 24 to 60 have no entry in the table and fall through to the unknown name, as do
// negative numbers; 61 is tested on its own.
const char* CNation::GetClanName(int nClan) {
  if (nClan >= 0 && nClan < 24) return kClanNames[nClan];
  return nClan == 61 ? kClan61Name : "Unknown Nation";
}

// Bits 0 to 17 are read and higher ones ignored. Bits 1 and 7 both map to weight 5 and together
// add 10; with all 18 bits set the score is three times 32, or 96.
int CNation::GetVariantScore() const {
  int n = 0;
  for (int bit = 0; bit <= 17; ++bit)
    if (m_dwVariantBits & (1u << bit)) n += kVariantWeights[bit % 6];
  return n;
}

// The same mean on two scales: 45000 gives 500 on the fine scale of 0..1800 and 5 on the coarse
// scale of 0..20.
int CNation::GetCastleGoldLevel(bool bFine) const {
  return bFine ? std::clamp(m_nCastleMeanGold / 90, 0, 1800)
               : std::clamp(m_nCastleMeanGold / 8100, 0, 20);
}

void CNation::AddCastleGoldChange(int nChange) {
  const int nCastles = m_castleList.GetCount();
  if (nCastles == 0) return;  // no castle shares the change
  // The share per castle is an integer division: 100 over 3 castles adds 33 to the mean, and 2
  // over 3 castles adds nothing. The sum is formed in 64 bits so that it cannot overflow before it
  // is clamped.
  const int64_t v = int64_t{m_nCastleMeanGold} + nChange / nCastles;
  m_nCastleMeanGold = static_cast<int32_t>(std::clamp<int64_t>(v, 0, kMaxCastleMeanGold));
}

// A false flag does nothing and does not clear an earlier displeasure. The mark on the nation is
// set even when no castle has a governor to displease.
void CNation::DispleaseGovernors(bool bFlag) {
  if (!bFlag) return;
  m_bGovernorsDispleased = true;
  for (CCastle* pCastle : m_castleList.m_lstCastles)
    if (pCastle && !pCastle->IsSpecialCastle() && pCastle->m_pGovernor)
      pCastle->m_pGovernor->AdjustSatisfaction(-5, kCauseDisplease);
}

// The first army in list order that holds the person wins; null when none does.
CWorldArmy* CNation::FindWorldArmyOfPerson(const CPerson* pPerson) const {
  for (CWorldArmy* pArmy : m_listWorldArmies.m_lstArmies)
    if (pArmy && pArmy->m_listPersons.Contains(pPerson)) return pArmy;
  return nullptr;
}

namespace {
// The item lies unowned in one of the nation's castles.
bool IsStoredIn(const CSpecialItem& item, const CCastleList& castles) {
  // The castle is looked up among the given castles, so an item lying in a foreign castle does not
  // count.
  return item.m_nOwnerID == -1 && item.m_nCastleID != -1 && castles.FindByID(item.m_nCastleID);
}
}  // namespace

// Items are appended and the list is not emptied first, so the caller decides whether results add
// up. An item that meets both conditions is still added once.
void CNation::GetSpecialItems(CSpecialItemList& list) const {
  if (!m_pCampaignData) return;
  for (CSpecialItem* pItem : m_pCampaignData->m_specialItemList.m_lstItems)
    if (pItem && (pItem->IsOwnedByNation(m_nID) || IsStoredIn(*pItem, m_castleList)))
      list.m_lstItems.push_back(pItem);
}

void CNation::GetStoredSpecialItems(CSpecialItemList& list) const {
  if (!m_pCampaignData) return;
  for (CSpecialItem* pItem : m_pCampaignData->m_specialItemList.m_lstItems)
    if (pItem && IsStoredIn(*pItem, m_castleList)) list.m_lstItems.push_back(pItem);
}

// Narrower than GetStoredSpecialItems: an item already tied to a nation or claimed is left out.
void CNation::GetAvailableStoredItems(CSpecialItemList& list) const {
  if (!m_pCampaignData) return;
  for (CSpecialItem* pItem : m_pCampaignData->m_specialItemList.m_lstItems)
    if (pItem && pItem->m_nNationID == -1 && !pItem->m_bClaimed && IsStoredIn(*pItem, m_castleList))
      list.m_lstItems.push_back(pItem);
}

// Summed in 64 bits and clamped on return, so very large populations saturate instead of wrapping
// round.
int CNation::GetPopulation() const {
  int64_t n = 0;
  for (const CCastle* pCastle : m_castleList.m_lstCastles)
    if (pCastle && !pCastle->IsSpecialCastle()) n += pCastle->m_resource.m_nPopulation;
  return static_cast<int>(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX));
}

double CNation::GetGoldPerPopulation() const {
  double dGold = 0.0;
  for (const CCastle* pCastle : m_castleList.m_lstCastles)
    if (pCastle && !pCastle->IsSpecialCastle()) dGold += pCastle->m_resource.m_nGold;
  const int nPopulation = GetPopulation();
  // A nation without people has no gold per head rather than a division by zero.
  if (nPopulation <= 0) return 0.0;
  // Capped at 1.0: 5000 gold for 20000 people gives 0.25, while 30000 gold for the same people
  // gives 1.0.
  return std::min(1.0, dGold / nPopulation);
}

// The castles' order averaged by population and mapped to 0..1. Special nations get -1.0, which
// lies outside that range and must be tested before the value is used as a rating.
double CNation::GetPublicOrderRating() const {
  if (IsSpecialNation()) return -1.0;
  double dWeighted = 0.0;
  double dPopulation = 0.0;
  for (const CCastle* pCastle : m_castleList.m_lstCastles)
    if (pCastle && !pCastle->IsSpecialCastle()) {
      // The cast comes before the multiplication, so the product is not formed in integers, where
      // it could overflow.
      dWeighted += static_cast<double>(pCastle->m_nPublicOrder) * pCastle->m_resource.m_nPopulation;
      dPopulation += pCastle->m_resource.m_nPopulation;
    }
  // Order 80 with 1000 people and order 40 with 3000 average to 50, which returns about 0.49995.
  // With no people the average counts as 0, is raised to 0.01 and returns 0.
  const double x = std::clamp(dPopulation > 0 ? dWeighted / dPopulation : 0.0, 0.01, 100.0);
  return (x - 0.01) / 99.99;
}

bool CNation::CapitalCanPay(uint32_t dwKind) const {
  // The kind needs at least one of the bits in 0x7B or 0x300; 0x04 or 0x80 alone is turned down
  // before the capital is looked at.
  if (!(dwKind & 0x7B) && !(dwKind & 0x300)) return false;
  const CCastle* pCapital = GetCapital();
  // No price is compared here: the kind decides only whether the question is allowed, and a
  // treasury of exactly 0 still passes.
  return pCapital && pCapital->m_resource.m_nGold >= 0;
}

bool CNation::CanSeeArmy(const CWorldArmy* pArmy, int nRange) const {
  if (!pArmy || !m_pCampaignData) return false;
  if (pArmy->GetNationID() == m_nID) return true;
  const int64_t nRange2 = int64_t{nRange} * nRange;
  // Compares squared distances, so no root is needed, and in 64 bits so that far points do not
  // overflow. The edge counts as seen: at range 5 an offset of 3 and 4 gives 25 <= 25.
  auto near = [&](const CPoint2i& pt) {
    const int64_t dx = int64_t{pt.m_nX} - pArmy->m_ptLocation.m_nX, dy = int64_t{pt.m_nY} - pArmy->m_ptLocation.m_nY;
    return dx * dx + dy * dy <= nRange2;
  };
  // Any castle or army of the nation within range is enough. Both are searched in the campaign's
  // lists and matched by nation ID, so the nation's own lists do not matter here.
  for (const CCastle* pCastle : m_pCampaignData->m_castleList.m_lstCastles)
    if (pCastle && pCastle->GetNationID() == m_nID && near(pCastle->m_ptPosition)) return true;
  for (const CWorldArmy* pOther : m_pCampaignData->m_worldArmyList.m_lstArmies)
    if (pOther && pOther->GetNationID() == m_nID && near(pOther->m_ptLocation)) return true;
  return false;
}
