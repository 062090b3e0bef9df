// The castle's building blocks with their facility counters, the computer's choice of the next
// facility, and the castle-wide order, religion, damage and trade values.
#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/CastleList.h"
#include "campaign/Castle.h"
#include "foundation/math/MathLib.h"
#include "foundation/math/RandStream.h"
#include "nations/Nation.h"
#include "nations/NationList.h"
#include "nations/WrldInfluenceMap.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"

namespace {
// Kind bit of a territory that is a building block.
constexpr uint32_t kBlockBit = 2;
// Popularity cause of the order change.
constexpr int kCauseOrder = 8;

bool IsBlockVariant(EGameVariant v) { return GAME_GetVariant() == v; }

// Only the kind bit is tested, so a block may carry further kind bits. A null entry is no block.
bool IsBlock(const CTerritory* t) { return t && (t->m_dwKindFlags & kBlockBit); }

// The facility counter slot of a type, -1 for a type without counter.
int CounterSlot(int nType) {
  // The position in this table is the index into the built and in-progress counters: type 16 has
  // slot 0, type 1 slot 1 and type 5 slot 21. Changing the order would make existing counters
  // stand for other types.
  static const int kTypes[] = {16, 1, 4, 2, 7, 8, 9, 12, 13, 14, 3, 15, 17, 18, 10, 19, 20, 23, 21, 22, 6, 5};
  for (int i = 0; i < static_cast<int>(std::size(kTypes)); ++i)
    if (kTypes[i] == nType) return i;
  return -1;
}

// Types whose blocks finish (and are destroyed with their counters): 1, 3, 4, 8, 9, 10, 12..23.
bool HasCompletionRule(int nType) {
  // Each of these types must also be in the CounterSlot table, because the callers use the slot
  // without testing for -1.
  return nType == 1 || nType == 3 || nType == 4 || (nType >= 8 && nType <= 10) ||
         (nType >= 12 && nType <= 23);
}

void Lower(int32_t& n) { n = std::max(0, n - 1); }

// Weights of the population classes: economy, safety, faith.
struct SOrderWeights {
  // Smallest population of the class. The table is sorted downwards and searched from the top, so
  // the first row not above the population applies.
  int nFrom;
  double wE, wS, wF;
};
// The three weights of a row add up to 1. The smaller the population, the more the economy counts.
// The INT_MIN row ends the search for every population.
constexpr SOrderWeights kOrderWeights[] = {
    {250000, 0.33333333, 0.33333333, 0.33333333}, {200000, 0.37, 0.315, 0.315},
    {150000, 0.43, 0.285, 0.285}, {100000, 0.51, 0.245, 0.245}, {80000, 0.68, 0.16, 0.16},
    {50000, 0.8, 0.1, 0.1}, {30000, 0.9, 0.05, 0.05}, {INT_MIN, 0.98, 0.01, 0.01}};
}  // namespace

// The result is the number of building slots, looked up by castle ID in two variants. IDs outside
// the variant's range and all other variants get 0, which leaves no slot to build in. An ID within
// the range but in no row gets 3 or 8.
int CCastle::GetSizeClass() const {
  struct SClass {
    int nSlots;
    std::initializer_list<int> ids;
  };
  if (IsBlockVariant(EGameVariant::Pemra)) {
    if (m_nID < 1 || m_nID > 29) return 0;
    static const SClass kPemra[] = {{9, {1, 2}}, {8, {4, 12, 20, 27}}, {7, {5, 6, 13}},
                                    {6, {16, 19, 21}}, {5, {15, 24}},
                                    {4, {7, 8, 9, 18, 22, 25, 26}}, {0, {28}}};
    for (const SClass& c : kPemra)
      if (std::find(c.ids.begin(), c.ids.end(), m_nID) != c.ids.end()) return c.nSlots;
    return 3;
  }
  if (IsBlockVariant(EGameVariant::Brask)) {
    if (m_nID < 1 || m_nID > 37) return 0;
    static const SClass kBrask[] = {{9, {3, 4, 5, 21, 32}}, {7, {15, 16, 18, 19, 26, 34}},
                                    {6, {17, 20, 29, 30, 31, 33, 37}}, {5, {28}},
                                    {4, {27, 35}}, {3, {22}}, {2, {23}}};
    for (const SClass& c : kBrask)
      if (std::find(c.ids.begin(), c.ids.end(), m_nID) != c.ids.end()) return c.nSlots;
    return 8;
  }
  return 0;
}

// Block 6, for example, is second in the lower row: column 6 % 5 = 1 gives x 77 and row 1 gives y
// 225 + 44 = 269. On a slot the castle lacks, pt stays as it was.
bool CCastle::GetBuildingBlockPosition(CPoint2i& pt, int nBlock) const {
  if (nBlock < 0 || nBlock >= GetSizeClass()) return false;
  // Two rows of five 40-pixel blocks, 4 pixels apart, left of the facility labels: three columns
  // left of the castle's own block (64 pixels wide at x 171) and two right of it, so that none
  // covers it.
  constexpr int kColumns[] = {33, 77, 121, 243, 287};
  constexpr int kTop = 225, kPitch = 44, kPerRow = 5;
  pt = CPoint2i(kColumns[nBlock % kPerRow], kTop + (nBlock / kPerRow) * kPitch);
  return true;
}

// The result is -1 both when all slots are taken and when the castle has none. A block under
// construction already occupies its slot.
int CCastle::GetFirstFreeSlot() const {
  const int nSlots = GetSizeClass();
  for (int i = 0; i < nSlots; ++i) {
    if (!FindBlockInSlot(i)) return i;
  }
  return -1;
}

// Nothing is paid or created if the supplies do not cover the price. The slot is used as given, so
// a free one must be chosen beforehand. The new block enters the castle's list and is counted at
// once, and UpdateBlocksProgress carries it on from the date stored here.
CTerritory* CCastle::StartBlock(const SBlockOrder& order) {
  if (m_resource.m_nSupplies < order.nPrice || !m_pCampaignData) return nullptr;
  m_resource.m_nSupplies -= order.nPrice;
  CTerritory* pBlock = m_pCampaignData->CreateTerritory(-1);
  pBlock->m_bFlagA = true;
  pBlock->m_date = order.date;
  pBlock->m_dwKindFlags |= kBlockBit;
  pBlock->m_nValueH = 0;
  pBlock->m_nAmount = 100;
  pBlock->m_nValueA = order.nFacilityType;
  pBlock->m_nCastleID = m_nID;
  pBlock->m_nValueI = order.nSlot;
  const CPoint2i pt = GetSlotPoint(order.nSlot);
  // The block stands at the centre of its map cell.
  pBlock->m_ptLocation = CPoint2i(pt.m_nX / CAMPAIGN_CELL_WIDTH * CAMPAIGN_CELL_WIDTH + CAMPAIGN_CELL_WIDTH / 2,
                                  pt.m_nY / CAMPAIGN_CELL_HEIGHT * CAMPAIGN_CELL_HEIGHT + CAMPAIGN_CELL_HEIGHT / 2);
  // Three months is the default building time; it must be set before InitFacilityCounter, which
  // raises it to 6 for types 1 to 14.
  pBlock->m_nValueG = 3;
  InitFacilityCounter(*pBlock);
  m_listFacilities.m_lstTerritories.push_back(pBlock);
  const int nSlot = CounterSlot(order.nFacilityType);
  if (nSlot >= 0) {
    // Types 5 and 6 have no completion rule that would move them later, so they count as built
    // from the start.
    if (order.nFacilityType == 5 || order.nFacilityType == 6)
      ++m_resource.m_anBuiltFacilities[nSlot];
    else
      ++m_resource.m_anFacilitiesInProgress[nSlot];
  }
  return pBlock;
}

// Progress is worked out anew from the start date rather than added up, so repeated calls in one
// month change nothing. The construction flag, cleared at the end, keeps a finished block from
// being counted twice.
void CCastle::UpdateBlocksProgress() {
  if (!m_pCampaignData) return;
  for (CTerritory* t : m_listFacilities.m_lstTerritories) {
    if (!IsBlock(t) || !t->m_bFlagA || t->m_nValueH >= 100) continue;
    // A building time of 0 or less would break the division, so it is taken as 3.
    const int nTime = t->m_nValueG > 0 ? t->m_nValueG : 3;
    const int64_t nMonths = m_pCampaignData->m_date.GetMonthsSince(t->m_date);
    // After 3 of 6 months the progress is 50, after 2 of 3 it is 66. The value may pass 100 when
    // months were skipped.
    t->m_nValueH = static_cast<int32_t>(std::clamp<int64_t>(nMonths * 100 / nTime, INT32_MIN, INT32_MAX));
    if (t->m_nValueH < 100) continue;
    // Finished: counted as built (types with counters) and no longer under construction.
    if (HasCompletionRule(t->m_nValueA)) {
      const int nSlot = CounterSlot(t->m_nValueA);
      ++m_resource.m_anBuiltFacilities[nSlot];
      Lower(m_resource.m_anFacilitiesInProgress[nSlot]);
    }
    t->m_bFlagA = false;
  }
}

// Only types with a completion rule can be destroyed; for the others, and for an empty slot,
// nothing happens.
void CCastle::DestroyBlock(int nSlot) {
  auto& lst = m_listFacilities.m_lstTerritories;
  auto it = std::find_if(lst.begin(), lst.end(), [nSlot](const CTerritory* t) { return IsBlock(t) && t->m_nValueI == nSlot; });
  if (it == lst.end()) return;
  CTerritory* t = *it;
  if (!HasCompletionRule(t->m_nValueA)) return;
  const int nCounter = CounterSlot(t->m_nValueA);
  // Progress decides which counter holds the block, in step with the move made in
  // UpdateBlocksProgress.
  Lower(t->m_nValueH >= 100 ? m_resource.m_anBuiltFacilities[nCounter] : m_resource.m_anFacilitiesInProgress[nCounter]);
  lst.erase(it);
  // Both the castle and the campaign list hold the pointer, so it must leave both before the block
  // is deleted.
  if (m_pCampaignData) m_pCampaignData->m_territoryList.m_lstTerritories.remove(t);
  delete t;
}

CTerritory* CCastle::FindBlockInSlot(int nSlot) const {
  for (CTerritory* t : m_listFacilities.m_lstTerritories)
    if (IsBlock(t) && t->m_nValueI == nSlot) return t;
  return nullptr;
}

// The first match in list order counts, finished or not. The progress and value queries below
// build on this, so further blocks of the same type do not affect them.
CTerritory* CCastle::FindBlockOfType(int nFacilityType) const {
  for (CTerritory* t : m_listFacilities.m_lstTerritories)
    if (IsBlock(t) && t->m_nValueA == nFacilityType) return t;
  return nullptr;
}

// Type -1 counts blocks of every type. A minimum progress of 100 limits the count to finished
// blocks, while 0 also takes those just begun.
int CCastle::CountBuiltFacilities(int nFacilityType, int nMinimumProgress) const {
  return static_cast<int>(std::count_if(
      m_listFacilities.m_lstTerritories.begin(), m_listFacilities.m_lstTerritories.end(), [&](const CTerritory* t) {
        return IsBlock(t) && (nFacilityType == -1 || t->m_nValueA == nFacilityType) && t->m_nValueH >= nMinimumProgress;
      }));
}

// A missing block gives 0, so a test for less than 100 covers both "not there" and "not finished".
int CCastle::GetBlockProgress(int nFacilityType) const {
  const CTerritory* t = FindBlockOfType(nFacilityType);
  return t ? t->m_nValueH : 0;
}

int CCastle::GetFacilityValue(int nFacilityType) const {
  const CTerritory* t = FindBlockOfType(nFacilityType);
  return t ? t->m_nValueC : 0;
}

int CCastle::GetFacilitySecondValue(int nFacilityType) const {
  const CTerritory* t = FindBlockOfType(nFacilityType);
  return t ? t->m_nValueB : 0;
}

int CCastle::GetFacilityUnitValue(int nFacilityType) {
  switch (nFacilityType) {
    case 1: return 100;
    case 2: case 3: case 4: case 6: return 300;
    case 5: return 200;
    case 7: return 800;
    default: return 0;
  }
}

// Other types keep the building time already set, so the caller has to give one first.
void CCastle::InitFacilityCounter(CTerritory& facility) {
  if (facility.m_nValueA >= 1 && facility.m_nValueA <= 14) facility.m_nValueG = 6;
}

// For type 7 with a second value of 2 this is 800 * 2 = 1600. Without such a block the second
// value and the product are 0.
int CCastle::GetFacilityAdviceValue(int nFacilityType) const {
  if (nFacilityType < 1 || nFacilityType > 7) return 0;
  return GetFacilityUnitValue(nFacilityType) * GetFacilitySecondValue(nFacilityType);
}

// One block per type from 0 to 9 enters the sum. It is added in 64 bits and clamped, so it cannot
// wrap around.
int CCastle::SumFacilityValues() const {
  int64_t n = 0;
  for (int t = 0; t <= 9; ++t) n += GetFacilityValue(t);
  return static_cast<int>(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX));
}

// The price depends on the variant as well as the type; 0 means that the type has no price there.
int CCastle::GetFacilityPrice(int t) {
  if (IsBlockVariant(EGameVariant::Brask)) {
    for (int k : {1, 3, 4, 8, 10, 15, 16, 17, 19, 20, 21, 22, 23})
      if (t == k) return 1000;
    return 0;
  }
  for (int k : {1, 3, 4, 8, 9, 12, 13, 14})
    if (t == k) return 3000;
  return 0;
}

// Outside the Brask variant, and for types not in the table, the answer is false at every castle.
bool CCastle::IsLocalFacilityHere(int t) const {
  if (!IsBlockVariant(EGameVariant::Brask)) return false;
  struct SLocal {
    int nType;
    std::initializer_list<int> ids;
  };
  static const SLocal kLocal[] = {{4, {21, 22, 29, 37}}, {10, {6, 7}},       {15, {4}},
                                  {16, {5, 22, 29}},     {17, {4, 6}},       {21, {19, 20, 24, 25}},
                                  {22, {21}},            {23, {4, 12, 18}}};
  for (const SLocal& l : kLocal)
    if (l.nType == t) return std::find(l.ids.begin(), l.ids.end(), m_nID) != l.ids.end();
  return false;
}

// Weights are filled in by type number, then a draw picks the lowest type whose weight is above
// it. Two variants skip all this and take type 1.
int CCastle::ChooseFacilityToBuild() const {
  if (IsBlockVariant(EGameVariant::Ulvo) || IsBlockVariant(EGameVariant::Irda)) return 1;
  int w[25] = {};
  // Only flag 4 without flags 1 and 2 makes this false: flags 4 alone give false, flags 5 give
  // true.
  const bool bOpen = (m_dwFlags & 1) || (m_dwFlags & 2) || !(m_dwFlags & 4);
  if (IsBlockVariant(EGameVariant::Brask)) {
    // A block under construction also counts as present, so it is not ordered a second time and
    // already satisfies the types that depend on it.
    auto has = [this](int t) { return FindBlockOfType(t) != nullptr; };
    for (int t : {21, 23, 16, 22, 17, 10, 15, 4}) {
      if (!IsLocalFacilityHere(t)) continue;
      switch (t) {
        case 21: if (!has(21)) w[21] = 100; break;
        case 23: if (!has(23)) w[23] = 80; break;
        case 16: if (!has(16)) w[16] = 80; break;
        // Type 22 waits for a block of type 8, just as type 17 below waits for type 23.
        case 22: if (!has(22) && has(8)) w[22] = 100; break;
        case 17: if (!has(17) && has(23)) w[17] = 100; break;
        case 10: w[10] = has(10) ? 15 : 100; break;
        case 15: w[15] = has(15) ? 30 : 100; break;
        case 4: {
          // A minimum progress of 0 counts unfinished blocks too, so the weight drops from 100 to
          // 30 as soon as the first is begun.
          const int n = CountBuiltFacilities(4, 0);
          w[4] = n == 0 ? 100 : n == 1 ? 30 : 10;
          break;
        }
      }
    }
    w[8] = bOpen ? 15 : 25;
    w[19] = bOpen ? 20 : 25;
    w[3] = 15;
    w[1] = 10;
    w[20] = 15;
  } else {
    // The weights rise with the type number and act as upper limits, not as separate chances. In
    // the open table draws 1 to 14 give type 1, 15 to 24 type 4, 25 to 54 type 8, and so on up to
    // 99 for type 14. A new weight must fit into this rise or its type is not reached.
    const int kOpen[][2] = {{1, 15}, {4, 25}, {8, 55}, {9, 70}, {12, 80}, {13, 90}, {14, 100}};
    const int kClosed[][2] = {{1, 5}, {4, 10}, {8, 60}, {9, 65}, {12, 80}, {13, 90}, {14, 100}};
    for (const auto& e : bOpen ? kOpen : kClosed) w[e[0]] = e[1];
  }
  // A draw that no weight exceeds, such as 100, is repeated. After three failures the choice falls
  // on type 8.
  for (int nDraw = 0; nDraw < 3; ++nDraw) {
    const int r = RandomInt(1, 100, 0, __FILE__, __LINE__);
    for (int i = 1; i <= 24; ++i)
      if (w[i] > r) return i;
  }
  return 8;
}

// Only the first territory whose kind is exactly the block bit is looked at; one with further bits
// is passed over. In two variants the method is not a pure query, as it caps the block's m_nValueD
// at m_nValueE.
double CCastle::GetBlockConditionFactor() const {
  CTerritory* pBlock = nullptr;
  for (CTerritory* t : m_listFacilities.m_lstTerritories)
    if (t && t->m_dwKindFlags == kBlockBit) {
      pBlock = t;
      break;
    }
  if (!pBlock) return 1.0;
  if (IsBlockVariant(EGameVariant::Ulvo) || IsBlockVariant(EGameVariant::Irda)) {
    pBlock->m_nValueD = std::min(pBlock->m_nValueD, pBlock->m_nValueE);
    return 1.0;
  }
  // While that first block is under construction the factor is 0, which also brings GetOrderSafety
  // to 0.
  return pBlock->m_nValueH < 100 ? 0.0 : 1.0;
}

double CCastle::GetOrderSafety() const {
  const int p = m_resource.m_nPopulation;
  // Up to 250000 people there is no loss; from there the factor falls evenly to 0 at 1000000, with
  // 0.5 at 625000.
  const double s = p <= 250000 ? 1.0 : std::max(0.0, (1000000.0 - p) / 750000.0);
  return GetBlockConditionFactor() * GetGovernanceValue(0, 0) * s;
}

// Each call moves the order a quarter of the way to a target made of tax contentment, safety and
// faith, so it should run once per period. The three parts stay stored in the castle.
void CCastle::UpdatePublicOrder() {
  const int p = m_resource.m_nPopulation;
  m_dTaxContentment = GetTaxContentment();
  m_dOrderSafety = GetOrderSafety();
  m_dOrderFaith = GetGovernanceValue(4, 0) * GetReligionFactor(0) * 0.5;
  const SOrderWeights* w = kOrderWeights;
  while (p < w->nFrom) ++w;
  const double E = m_dTaxContentment;
  const double f = 100.0 * (w->wE * E + w->wS * m_dOrderSafety + w->wF * m_dOrderFaith);
  int nTarget = std::max(1, RoundToInt(f));
  // Contentment below 0.5 lowers the whole target on top of its weight: with E = 0.25 a target of
  // 60 becomes 37, and with E = 0 it is halved.
  if (E < 0.5) nTarget = static_cast<int>((E + 1.0) * nTarget * 0.5);
  const int nOld = m_nPublicOrder;
  // An old order of 40 and a target of 80 give 20 + 30 = 50.
  const int nNew = RoundToInt(nTarget * 0.25) + RoundToInt(nOld * 0.75);
  m_nPublicOrderChange = nNew - nOld;
  m_nPublicOrder = nNew;
  int nMood = 0;
  // Popularity moves only when direction and level agree: a rise counts from 51 on, a fall only
  // below 50. A rise to 50 leaves it unchanged.
  if (m_nPublicOrderChange >= 1 && nNew >= 51) nMood = 1;
  if (m_nPublicOrderChange < 0 && nNew < 50) nMood = -1;
  // The order is already updated here. Without a nation the governor's popularity is left alone
  // too.
  if (!m_pNation) return;
  if (CPerson* pRuler = m_pNation->GetRuler(false)) pRuler->AdjustPopularity(nMood, kCauseOrder);
  if (CPerson* pPrime = m_pNation->GetPrimeMinister(false)) pPrime->AdjustPopularity(nMood, kCauseOrder);
  if (m_pGovernor) m_pGovernor->AdjustPopularity(nMood, kCauseOrder);
}

double CCastle::GetReligionFactor(int /*nIndex*/) const {
  if (IsBlockVariant(EGameVariant::Brask) || IsBlockVariant(EGameVariant::Pemra)) return 1.0;
  // Any positive sum of shares gives full value, whatever the mix; a castle with no religion at
  // all gets half.
  return m_adPhilosophyWeights[0] + m_adPhilosophyWeights[1] + m_adPhilosophyWeights[2] > 0.0 ? 1.0 : 0.5;
}

// Each share first grows or drifts below a ceiling set by the castle's religion, then spreads to
// near castles, and at the end the three are scaled to a sum of 1. Because other castles' shares
// are changed on the way, the result depends on the order in which the castles are updated.
void CCastle::UpdateReligionShares() {
  if (!m_pCampaignData) return;
  const CNationList& nations = m_pCampaignData->m_nationList;
  const bool bNation2 = nations.GetNationByID(2) != nullptr;
  const bool bOwnerIs2 = GetNationID() == 2;
  const double dOldOwn = m_nPhilosophy >= 0 && m_nPhilosophy <= 2 ? m_adPhilosophyWeights[m_nPhilosophy] : 0.0;
  // A castle of nation 2 takes religion 1 whatever its ruler's religion is.
  if (bOwnerIs2)
    m_nPhilosophy = 1;
  else if (const CPerson* pRuler = m_pNation ? m_pNation->GetRuler(false) : nullptr)
    m_nPhilosophy = pRuler->m_nReligion;
  // Without owner or ruler the castle keeps the religion it has.
  double c[3] = {1, 1, 1};
  // c holds the ceilings of the three shares. They apply before the final scaling, so a share can
  // end above its ceiling.
  if (m_nPhilosophy == 1 || bOwnerIs2) {
    c[0] = 0.5, c[1] = 1, c[2] = 0.1;
  } else if (m_nPhilosophy == 0) {
    c[0] = 1, c[1] = (m_pCampaignData->m_bMarkerA & 0x80) ? 0.1 : 0.2, c[2] = 0.1;
  } else if (m_nPhilosophy == 2) {
    c[0] = 1, c[1] = 0.25, c[2] = 0.25;
  }
  if (m_nID == 4 || m_nID == 5) c[2] = 0.25;
  for (int k = 0; k <= 2; ++k) {
    double& share = m_adPhilosophyWeights[k];
    if (share >= c[k] || (k == 1 && !bNation2)) {
      share = c[k];
    } else {
      // Growth is proportional, so a share of 0 would stay 0 without this floor. The castle's own
      // religion then gains about 3%, held between 2.1% and 3.9%, while the others move by half a
      // percent or not at all.
      share = std::max(share, 0.005);
      if (k == m_nPhilosophy)
        share += share * RandomGaussian(0.03, 0.0015, 0, __FILE__, __LINE__, true, 0.021, 0.039);
      else
        share += share * 0.005 * RandomInt(-1, 1, 0, __FILE__, __LINE__);
    }
    // Religions 1 and 2 spread to the castles nearby.
    if (k == 0 || (k == 1 && !bNation2)) continue;
    // Religion 2 reaches this castle too (unless nation 2 holds it); religion 1 only the others.
    for (CCastle* pOther : m_pCampaignData->m_castleList.m_lstCastles) {
      if (!pOther || pOther->IsSpecialCastle()) continue;
      if (pOther == this && (k == 1 || bOwnerIs2)) continue;
      if (pOther->GetTravelCostTo(m_ptPosition) > 2700) continue;
      // The gain is added without scaling; the other castle brings its sum back to 1 in its own
      // update.
      pOther->m_adPhilosophyWeights[k] += share * 0.02;
    }
  }
  if (m_nPhilosophy >= 0 && m_nPhilosophy <= 2 && m_nPhilosophy != 2) {
    double& own = m_adPhilosophyWeights[m_nPhilosophy];
    // Small shares would grow too slowly by percentage: 0.2 gains only about 0.006, so another
    // 0.01 is added. Religion 2 gets no such help.
    if (own - dOldOwn < 0.01 && own < 1.0) own += 0.01;
  }
  // A sum of 0 is left as it is, since there would be nothing to divide by.
  const double dSum = m_adPhilosophyWeights[0] + m_adPhilosophyWeights[1] + m_adPhilosophyWeights[2];
  if (dSum > 0.0)
    for (double& d : m_adPhilosophyWeights) d /= dSum;
}

// Starting from 0 means that countdowns of 0 or less give 0.
int CCastle::GetMaxDamageTurns() const {
  int n = 0;
  for (int t : m_anCountdowns) n = std::max(n, t);
  return n;
}

void CCastle::CountDownDamage() {
  bool bAnyPositive = false;
  for (int32_t& t : m_anCountdowns) {
    if (t > 0) --t;
    bAnyPositive = bAnyPositive || t > 0;
    if (!bAnyPositive) {
      m_nCountdownValue = 0;
      m_nCountdownSourceID = -1;
    }
  }
}

// The cost follows the stored path between the two cities on the influence map. If the grids,
// either city or the path are missing, the direct travel cost is used instead.
double CCastle::GetTradeRouteCost(const CCastle* pOther) const {
  if (!pOther) return 0.0;
  const CWrldInfluenceMap* pMap = m_pCampaignData ? &m_pCampaignData->m_influenceMap : nullptr;
  const int i = pMap && pMap->HasGrids() ? pMap->FindCityIndex(m_nID) : -1;
  const int j = i >= 0 ? pMap->FindCityIndex(pOther->m_nID) : -1;
  if (i < 0 || j < 0) return GetTravelCostTo(pOther->m_ptPosition);
  if (i == j) return 0.0;
  // The path runs from the lower city (left out) to the higher; its costs are that city's grid.
  const int nFrom = std::min(i, j);
  const std::vector<int32_t>& path = pMap->GetPairPath(nFrom, std::max(i, j));
  if (path.empty()) return GetTravelCostTo(pOther->m_ptPosition);
  double dCost = 0.0;
  int nPrevious = 0;
  for (const int32_t nCell : path) {
    const uint16_t nReached = pMap->GetMoveCostAt(nFrom, nCell);
    // A cell without a stored cost takes over the previous value and so adds nothing, instead of
    // putting the "none" marker into the sum.
    const int nHere = nReached == INFLUENCE_COST_NONE ? nPrevious : nReached;
    // The grid holds costs summed from the start, so a step is the difference: 3, 5, 5 give 126 +
    // 84 + 0 = 210. A drop counts as 0.
    double dStep = std::max(0, nHere - nPrevious) * 42.0;
    nPrevious = nHere;
    // A cell belongs to the nation of its nearest city. Land of another nation without a trade
    // treaty makes the step so dear that hardly any trade value remains; cells of a city without
    // nation cost the normal amount.
    const CCastle* pCity = pMap->GetCity(pMap->GetNearestCityIndex(nCell));
    const CNation* pCellNation = pCity ? pCity->m_pNation : nullptr;
    if (pCellNation && pCellNation != m_pNation &&
        !(m_pNation && m_pNation->m_setTradeTreaties.Contains(pCellNation->m_nID)))
      dStep *= 1000000.0;
    dCost += dStep;
  }
  return dCost;
}

// A route cost up to 200 has no effect; beyond that the value falls in proportion. At cost 400 and
// full religion factor e is 0.7 * 0.5 = 0.35, so yields of 1000 and 600 give 0.35 * 600 = 210. The
// poorer castle sets the limit.
int CCastle::GetTradeValue(const CCastle* pOther) const {
  if (!pOther || pOther == this) return 0;
  const double dCost = GetTradeRouteCost(pOther);
  // Castles on one cell trade as if the route cost nothing extra.
  const double dRoute = dCost > 0.0 ? std::min(1.0, 200.0 / dCost) : 1.0;
  const double e = std::min(1.0, GetReligionFactor(3) * 0.7 * dRoute);
  return RoundToInt(e * std::min(GetYieldRate(5), pOther->GetYieldRate(5)));
}

int CCastle::GetTradeIncomeWith(const CCastle* pOther) const {
  if (!pOther || pOther == this) return 0;
  const CNation* pTheirs = pOther->m_pNation;
  if (!m_pNation || !pTheirs) return 0;
  // Castles of one nation trade without a treaty; between nations the treaty is looked up on this
  // castle's side.
  if (pTheirs != m_pNation && !m_pNation->m_setTradeTreaties.Contains(pTheirs->m_nID)) return 0;
  return GetTradeValue(pOther);
}

// Both ends need a finished block of type 3. This castle is in the list as well, but
// GetTradeIncomeWith returns 0 for it.
int CCastle::GetTradeIncome() const {
  if (!m_pCampaignData || GetBlockProgress(3) < 100) return 0;
  int64_t n = 0;
  for (const CCastle* pOther : m_pCampaignData->m_castleList.m_lstCastles)
    if (pOther && !pOther->IsSpecialCastle() && pOther->GetBlockProgress(3) >= 100) n += GetTradeIncomeWith(pOther);
  return static_cast<int>(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX));
}
