// Units with pictures of their own for climbing, falling, the walls and ladders: the picture the
// battle shows, and the frames the unit plays, which every peer steps alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "army/Army.h"
#include "battle/BattleProcessFrame.h"
#include "battle/DDModeBattle3D.h"
#include "battlefield/Battlefield.h"
#include "support/ScopedGlobals.h"
#include "support/Variants.h"
#include "units/Unit.h"

namespace {

TEST(BattleSpecialStateTest, PicturesOfTheSpecialStates) {
  const struct {
    int32_t own;
    bool local;
    bool leader;
    int32_t shown;
  } cases[] = {
      // The local army's foot and horse: leaders 9344, the rest 9345; its archers keep theirs.
      {9347, true, false, 9345}, {9349, true, true, 9344}, {9350, true, false, 9345},
      {9348, true, true, 9348},  {9466, true, false, 9466},
      // Other armies: the same colour of the special set, from each of the three sets' ends.
      {9466, false, false, 9371}, {9484, false, true, 9389}, {9447, false, false, 9371},
      {9465, false, false, 9389}, {9409, false, false, 9371}, {9427, false, false, 9389},
      // Outside the sets, and the local army's own pictures seen as another army's.
      {9428, false, false, 9428}, {9485, false, false, 9485}, {9408, false, false, 9408},
      {9347, false, true, 9347},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CDDModeBattle3D::GetSpecialStatePictureID(c.own, c.local, c.leader), c.shown)
        << c.own << (c.local ? " local" : " other") << (c.leader ? " leader" : "");
}

std::vector<int8_t> Ranges(const CUnit& u) {
  return std::vector<int8_t>(std::begin(u.m_aAnimRanges), std::end(u.m_aAnimRanges));
}

std::vector<int8_t> RangesOf(int nType, int nCiv) {
  int8_t r[UNIT_ANIM_RANGE_VALUES] = {};
  EXPECT_TRUE(CUnit::GetAnimationRangesOf(nType, nCiv, r, nullptr, nullptr));
  return std::vector<int8_t>(std::begin(r), std::end(r));
}

TEST(BattleSpecialStateTest, UnitsInASpecialStatePlayTheClimbersFrames) {
  const struct {
    EGameVariant variant;
    int civ;
    int type;
    bool alive;
    bool switches;
  } cases[] = {
      {EGameVariant::Ulvo, 6, 0, true, true},    {EGameVariant::Pemra, 6, 7, true, true},
      {EGameVariant::Ulvo, 6, 2, true, true},    {EGameVariant::Ulvo, 6, 6, true, false},
      {EGameVariant::Brask, 6, 0, true, false},  {EGameVariant::Irda, 6, 0, true, false},
      {EGameVariant::Ulvo, 5, 0, true, false},   {EGameVariant::Ulvo, 6, 0, false, false},
  };
  for (const auto& c : cases) {
    ScopedGameFlags flags;
    SetVariantFlag(c.variant);
    const std::string where = std::string(VariantName(c.variant)) + " civ " + std::to_string(c.civ) +
                              " type " + std::to_string(c.type) + (c.alive ? "" : " dead");
    const std::vector<int8_t> own = RangesOf(c.type, c.civ);
    const std::vector<int8_t> climbing = RangesOf(4, c.civ);
    ASSERT_NE(own, climbing) << where;
    CArmy army;
    army.m_eCivilization = c.civ;
    CBattlefield bf;
    auto u = std::make_unique<CUnit>();
    u->m_pArmy = &army;
    u->m_nUnitType = c.type;
    u->m_bAlive = c.alive;
    u->SetupAnimationRanges();
    bf.m_Units.Add(u.get());
    for (uint32_t bit : {0x2u, 0x8u, 0x10u, 0x20u}) {
      u->m_dwStateFlags = bit | 0x100;
      BATTLE_UpdateSpecialStateAnimations(bf);
      EXPECT_EQ(Ranges(*u), c.switches ? climbing : own) << where << " state " << bit;
      // Once the state ends, its own frames again.
      u->m_dwStateFlags = 0x100;
      BATTLE_UpdateSpecialStateAnimations(bf);
      EXPECT_EQ(Ranges(*u), own) << where;
    }
    bf.m_Units.Clear(false);
  }
}

}  // namespace
