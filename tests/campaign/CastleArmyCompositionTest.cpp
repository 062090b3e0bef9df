// Division counts of a castle's army by composition code, culture and season.
#include <gtest/gtest.h>

#include <array>

#include "campaign/Castle.h"
#include "support/ScopedGlobals.h"
#include "support/SmallCampaign.h"
#include "support/Variants.h"

namespace {

TEST(CastleArmyCompositionTest, DivisionCountsByCultureAndCode) {
  ScopedGameFlags flags;
  SmallCampaign small;
  CCastle* c = small.AddCastle(1, small.AddNation(1));
  c->m_pCampaignData = &small.m_campaign;
  struct SCase {
    int32_t nCode;
    int nCulture;
    std::array<int, 9> counts;  // unit types 0..8
  };
  const SCase kCases[] = {
      {CASTLE_ARMY_COMP_STANDARD, 1, {13, 5, 1, 0, 1, 0, 0, 0, 0}},
      {CASTLE_ARMY_COMP_STANDARD, 2, {13, 4, 1, 1, 1, 0, 0, 0, 0}},  // the remainder to riflemen
      {CASTLE_ARMY_COMP_STANDARD, 9, {15, 1, 1, 2, 1, 0, 0, 0, 0}},
      {CASTLE_ARMY_COMP_STANDARD, 7, {9, 2, 9, 0, 2, 0, 0, 0, 0}},
      {0x6425, 5, {14, 3, 1, 2, 4, 0, 0, 0, 0}},
      {0x640F, 1, {0, 0, 0, 0, 0, 0, 0, 0, 0}},  // factor 0: nothing
      {0x6423, 0, {0, 0, 0, 20, 0, 0, 0, 0, 0}},  // no culture: only the remainder
      {0x1465, 2, {14, 5, 3, 1, 0, 0, 1, 0, 0}},  // type 6 allowed, cavalry x 3 in Irda
  };
  for (const SCase& k : kCases) {
    c->m_nCulture = k.nCulture;
    int an[9];
    c->ComputeDivisionCounts(k.nCode, 24, false, an);
    for (int t = 0; t < 9; ++t) EXPECT_EQ(an[t], k.counts[t]) << std::hex << k.nCode << " culture " << k.nCulture << " type " << t;
  }
  // Cavalry weighs 20 outside Irda.
  SetVariantFlag(EGameVariant::Pemra);
  c->m_nCulture = 2;
  EXPECT_EQ(c->GetDivisionCount(2, 0x1465), 11);  // 24 x 20 / 42
  // Type 8 needs the special unit: F x 24.
  EXPECT_EQ(c->GetDivisionCount(8, CASTLE_ARMY_COMP_STANDARD), 0);
  c->m_nSpecialUnitID = 3;
  EXPECT_EQ(c->GetDivisionCount(8, CASTLE_ARMY_COMP_STANDARD), 20);
  EXPECT_EQ(c->GetDivisionCount(7, 0xFFFF), 0);

  // Summer in Irda: the weak raise riflemen only, whatever the culture.
  SetVariantFlag(EGameVariant::Irda);
  small.m_campaign.m_date = CDate(1548, 7, 1, 0, 0);
  int an[9];
  c->ComputeDivisionCounts(CASTLE_ARMY_COMP_STANDARD, 24, true, an);
  EXPECT_EQ(an[3], 24);
  EXPECT_EQ(an[0] + an[1] + an[2] + an[4] + an[6], 0);
  c->ComputeDivisionCounts(CASTLE_ARMY_COMP_STANDARD, 24, false, an);
  EXPECT_EQ(an[0], 13);
}

}  // namespace
