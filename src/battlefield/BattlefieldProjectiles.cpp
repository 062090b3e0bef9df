// The projectile pass of the battle frame: the shots that leave, the volley they make heard, and
// the flight of every projectile.
#include <vector>

#include "battlefield/Battlefield.h"
#include "command/Battalion.h"
#include "foundation/math/RandStream.h"
#include "shell/SoundX.h"
#include "units/Projectile.h"
#include "units/Unit.h"

namespace {
constexpr int kBulletKind = 2;
constexpr int kLoneArrowVolley = 2;
constexpr int kLoneBulletVolley = 5;
}  // namespace

int CBattlefield::GetVolleySoundKind(bool bBullets, bool bSingleShooter, int nDraw) {
  if (!bBullets) {
    if (bSingleShooter) return kLoneArrowVolley;
    return nDraw < 5 ? 1 : nDraw < 10 ? 2 : nDraw < 15 ? 3 : 4;
  }
  if (bSingleShooter) return kLoneBulletVolley;
  return nDraw > 14 ? 7 : nDraw > 9 ? 8 : nDraw > 4 ? 5 : 6;
}

void CBattlefield::FillProjectileIDs() {
  m_aFreeProjectileIDs.clear();
  m_aFreeProjectileIDs.reserve(BATTLEFIELD_PROJECTILE_POOL);
  for (int32_t i = BATTLEFIELD_PROJECTILE_POOL - 1; i >= 0; --i)
    m_aFreeProjectileIDs.push_back(BATTLEFIELD_PROJECTILE_IDS + i);
}

CBattleVolley CBattlefield::ProcessProjectiles() {
  const CBattleVolley volley = LaunchNewShots();
  std::vector<int> finished;
  m_Projectiles.StepAll(&finished, true);
  // The ids of the shots that came down go back to the pool; a shot that never left has none.
  for (const int id : finished)
    if (id >= BATTLEFIELD_PROJECTILE_IDS &&
        id < BATTLEFIELD_PROJECTILE_IDS + BATTLEFIELD_PROJECTILE_POOL &&
        m_aFreeProjectileIDs.size() < static_cast<size_t>(BATTLEFIELD_PROJECTILE_POOL))
      m_aFreeProjectileIDs.push_back(id);
  return volley;
}

CBattleVolley CBattlefield::LaunchNewShots() {
  CBattleVolley volley;
  const CProjectile* pLast = nullptr;
  for (const auto& p : m_Projectiles.m_lstProjectiles) {
    if (p->m_bLaunched || !p->m_bActive) continue;
    // With every id in flight the shot waits for the next pass.
    if (m_aFreeProjectileIDs.empty()) break;
    p->m_nVisualID = m_aFreeProjectileIDs.back();
    m_aFreeProjectileIDs.pop_back();
    p->m_bLaunched = true;
    pLast = p.get();
  }
  if (pLast) {
    const CUnit* pShooter = pLast->m_pShooter;
    const bool bSingle = pShooter && pShooter->m_pBattalion &&
                         pShooter->m_pBattalion->CountUnitsOnBattlefield() == 1;
    // Which of the four volleys sounds is a look: drawn from stream 1, it leaves the battle as
    // it is.
    const int nDraw = bSingle ? 0 : RandomInt(1, 20, 1, __FILE__, __LINE__);
    volley.m_nSoundKind = GetVolleySoundKind(pLast->m_nKind == kBulletKind, bSingle, nDraw);
    volley.m_ptSource = pShooter ? pShooter->m_ptPosition : pLast->m_ptPosition;
    if (g_pSoundX) (void)g_pSoundX->RequestBattleSound(volley.m_nSoundKind, volley.m_ptSource);
  }
  return volley;
}
