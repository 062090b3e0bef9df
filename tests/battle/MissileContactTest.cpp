// The sample battle with the armies ordered to attack the ground between them: the bow and
// crossbow battalions on both sides shoot the approaching enemy, so units fall to missiles before
// the lines touch and before the first melee blow.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "army/Army.h"
#include "battlefield/BattleFrame.h"
#include "battlefield/Battlefield.h"
#include "battlesim/HeadlessBattle.h"
#include "command/CommandTypes.h"
#include "command/Division.h"
#include "command/Order.h"
#include "shell/GameFlags.h"
#include "support/SampleSet.h"
#include "support/ScopedGlobals.h"
#include "support/TempWorkDir.h"
#include "units/Unit.h"

namespace {

// Enemy units this near each other have met (a blow reaches no farther).
constexpr int kContactDistance = 100;
// The armies march for about 700 frames before they come within missile range of each other.
constexpr int kMaxContactFrames = 1200;

struct SLosses {
  int nContactFrame = -1;  // the first frame enemy units stand within contact distance
  int nFirstBlowFrame = -1;
  int nFirstProjectileFrame = -1;
  int nFirstMissileKillFrame = -1;
  int nMissileKillsBeforeContact = 0;
  int nMissileKillArmies = 0;  // bit per army whose units fell to missiles before contact
};

// Whether two living units of enemy armies stand within the distance (a grid of cells of that
// size: only neighbouring cells can hold such a pair).
bool EnemiesWithin(const CBattlefield& bf, int nDistance) {
  std::map<std::pair<int, int>, std::vector<const CUnit*>> cells;
  for (const CUnit* u : bf.m_Units.m_lstUnits)
    if (u->m_bAlive && u->m_nStrength > 0)
      cells[{u->m_ptPosition.m_nX / nDistance, u->m_ptPosition.m_nY / nDistance}].push_back(u);
  const int64_t r2 = static_cast<int64_t>(nDistance) * nDistance;
  for (const auto& [cell, units] : cells)
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy) {
        const auto it = cells.find({cell.first + dx, cell.second + dy});
        if (it == cells.end()) continue;
        for (const CUnit* a : units)
          for (const CUnit* b : it->second) {
            if (a->m_nArmyID == b->m_nArmyID || a->IsFriendlyTo(b)) continue;
            const int64_t ex = a->m_ptPosition.m_nX - b->m_ptPosition.m_nX;
            const int64_t ey = a->m_ptPosition.m_nY - b->m_ptPosition.m_nY;
            if (ex * ex + ey * ey < r2) return true;
          }
      }
  return false;
}

class MissileContactTest : public WorkDirTest {
 protected:
  void SetUp() override { CopySampleSet(m_dir.Path(), {"Brask"}); }

  // Every division of each army but the cavalry attacks the point halfway to the enemy: its own
  // position moved by half the distance between the armies' centres. The cavalry stays where it
  // stands: riding for the same point, it would meet the other side's cavalry there long before
  // the slower lines come within range of each other.
  static void OrderAttackHalfway(CBattlefield& bf) {
    CVector2d sum[2];
    int count[2] = {0, 0};
    for (const CUnit* u : bf.m_Units.m_lstUnits) {
      if (u->m_nArmyID < 0 || u->m_nArmyID > 1) continue;
      sum[u->m_nArmyID] = sum[u->m_nArmyID] + u->m_vPosition;
      ++count[u->m_nArmyID];
    }
    ASSERT_GT(count[0], 0);
    ASSERT_GT(count[1], 0);
    for (CArmy* army : bf.m_Armies.m_lstArmies) {
      const int a = army->m_nArmyID;
      const CVector2d own = sum[a] * (1.0 / count[a]);
      const CVector2d enemy = sum[1 - a] * (1.0 / count[1 - a]);
      const CPoint2i half((enemy - own) * 0.5);
      const COrientation heading{CPoint2i(own), CPoint2i(enemy)};
      for (CDivision* d : army->m_listDivisions.m_lstDivisions) {
        if (d->m_nDivType == 2) continue;
        auto* order = new COrder(__LINE__, __FILE__, ORDER_ATTACK, d->GetPosition() + half,
                                 d->GetFormationID(), heading, ORDER_NEW, -1);
        (void)army->SendOrderToDivision(d, std::unique_ptr<COrder>(order),
                                        {.bClearQueue = true, .bClearSteps = true});
      }
    }
  }

  // Runs the battle frame by frame until the lines touch or the frames run out. A struck unit (hit
  // or missed) has its melee contact timer set, a unit hurt by a charge its recent damage raised;
  // missile hits do neither, so any other unit that falls is a missile's.
  SLosses Run() {
    battlesim::CHeadlessBattle battle;
    battlesim::SOptions options;
    options.strDataDir = m_dir.Path();
    std::string error;
    EXPECT_TRUE(battle.Load(options, &error)) << error;
    SLosses r;
    if (!error.empty()) return r;
    CBattlefield& bf = *battle.m_pBattlefield;
    std::vector<int> strength, recent, contact;
    for (int f = 1; f <= kMaxContactFrames && r.nContactFrame < 0; ++f) {
      strength.clear();
      recent.clear();
      contact.clear();
      for (const CUnit* u : bf.m_Units.m_lstUnits) {
        strength.push_back(u->m_nStrength);
        recent.push_back(u->m_nRecentDamage);
        contact.push_back(u->m_nMeleeContactTimer);
      }
      battle.RunFrame();
      // After every army's first tick.
      if (f == 16) OrderAttackHalfway(bf);
      if (r.nFirstProjectileFrame < 0 && !bf.m_Projectiles.IsEmpty()) r.nFirstProjectileFrame = f;
      size_t i = 0;
      for (const CUnit* u : bf.m_Units.m_lstUnits) {
        const bool bBlow = u->m_nRecentDamage > std::max(0, recent[i] - 3) ||
                           u->m_nMeleeContactTimer > std::max(0, contact[i] - 2);
        const bool bKilled = strength[i] > 0 && u->m_nStrength <= 0;
        ++i;
        if (bBlow && r.nFirstBlowFrame < 0) r.nFirstBlowFrame = f;
        if (!bKilled || bBlow) continue;
        if (r.nFirstMissileKillFrame < 0) r.nFirstMissileKillFrame = f;
        ++r.nMissileKillsBeforeContact;
        r.nMissileKillArmies |= 1 << u->m_nArmyID;
      }
      if (r.nFirstBlowFrame > 0 || EnemiesWithin(bf, kContactDistance)) r.nContactFrame = f;
    }
    if (std::getenv("DRAVOLEN_SHOW_FRAMES"))
      std::printf("first projectile %d, first missile kill %d, contact %d, first blow %d, "
                  "missile kills before contact %d\n",
                  r.nFirstProjectileFrame, r.nFirstMissileKillFrame, r.nContactFrame,
                  r.nFirstBlowFrame, r.nMissileKillsBeforeContact);
    return r;
  }

  // The computer armies' own decisions are switched off (game-flags bit 0x20), so the orders
  // below are the only ones the divisions follow.
  ScopedGameFlags m_flags{GAMEFLAG_BRASK | 0x20u};
  ScopedValue<int32_t> m_frame{g_nBattleFrameCounter, 0};
};

// The armies halt halfway, within range of each other: they shoot it out without a blow.
TEST_F(MissileContactTest, MissilesKillOnBothSidesBeforeTheLinesTouch) {
  const SLosses r = Run();
  ASSERT_GT(r.nFirstProjectileFrame, 0) << "nobody shot";
  ASSERT_GT(r.nMissileKillsBeforeContact, 0);
  if (r.nContactFrame > 0) {
    EXPECT_LT(r.nFirstMissileKillFrame, r.nContactFrame);
  }
  EXPECT_EQ(r.nFirstBlowFrame, -1);
  EXPECT_EQ(r.nMissileKillArmies, 3) << "each army loses units to the other's missiles";
}

}  // namespace
