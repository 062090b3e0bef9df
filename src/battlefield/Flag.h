// An army's standing battle flag: a terrain object the enemy can attack and bring down. An army
// that loses both its flags loses morale in every division.
#pragma once

#include "battlefield/Terrain.h"

class CArmy;

class CFlag : public CTerrain {
 public:
  CFlag(int32_t nTerrainTypeID, int32_t nObjectID, const CPoint2i& ptPosition, CArmy* pArmy);

  int ApplyDamage(int nAmount, CUnit* pAttacker) override;
  // Hit within the last 100 frames and not fallen.
  bool WasHitRecently() const;
  // Hit recently, and the hit before came at most 100 frames before the last one.
  bool IsUnderSustainedAttack() const;

  int32_t m_nPrevHitFrame = -2000;
  int32_t m_nLastHitFrame = -1000;
  CArmy* m_pArmy = nullptr;  // not owned
};
