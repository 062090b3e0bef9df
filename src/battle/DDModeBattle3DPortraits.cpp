// The small icons on a general's portrait: reward stars, hurt and dead marks, the morale and
// strength bar, the health and fatigue bars, the mood and the troop-type skill. The first call
// for a portrait makes its icons, later calls only refresh them.
#include <algorithm>

#include "army/Army.h"
#include "army/ArmyList.h"
#include "battle/DDModeBattle3D.h"
#include "battlefield/Battlefield.h"
#include "command/Battalion.h"
#include "command/DivList.h"
#include "command/Division.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/DDSprite.h"
#include "engine3d/3DScrollScene.h"
#include "foundation/io/Log.h"
#include "persons/Person.h"
#include "persons/PersonIcons.h"
#include "shell/GameFlags.h"
#include "units/Unit.h"

namespace {
// Health of an unhurt general's unit, as the bars count it.
constexpr int kBarHealth = 500;

// The icon of the id as a child of the portrait, made on the first call; null without its set.
CDDSprite* Icon(C3DScrollScene& scene, CDDSprite* pPortrait, int32_t nID, int32_t nSet, int x, int y, int z) {
  if (CDDSprite* p = scene.GetSprite(nID)) return p;
  CDDImageSet* pSet = scene.GetImageSet(nSet);
  return pSet ? scene.NewFixedSprite2(pSet, pPortrait, nID, x, y, z) : nullptr;
}

int MoraleBand(int m) {
  if (m < 800) return 0;
  if (m < 1600) return 1;
  if (m < 2400) return 2;
  if (m < 3200) return 3;
  return 4;
}
}  // namespace

void CDDModeBattle3D::RefreshIconsOnPanelPortrait(CDDSprite* pPortrait, int s, CPerson* pGeneral, bool bBig,
                                                  int nArmyID, bool /*bFlash*/) {
  LogMessage(LOG_TRACE, "CDDModeBattle3D::RefreshIconsOnPanelPortrait: Entering\n");
  C3DScrollScene* pScene = GetScene3D();
  CArmy* pArmy = FindArmy(nArmyID);
  CDivision* d = nullptr;
  if (pArmy)
    for (CDivision* p : pArmy->m_listDivisions.m_lstDivisions)
      if (pGeneral && p->m_pGeneral == pGeneral) d = p;
  if (!pScene || !pPortrait || !d) return;
  const bool bShown = pPortrait->IsVisible();
  const EGameVariant v = GAME_GetVariant();
  const bool bIrda = v == EGameVariant::Irda;
  const bool bWideBars = v == EGameVariant::Pemra || v == EGameVariant::Brask || v == EGameVariant::Ozul;
  const int hPortrait = pPortrait->m_nHeight;

  // Reward stars: row n - 1, at most the fifth.
  const int nStars = pGeneral->m_reward.GetRewardsGranted();
  if (nStars > 0)
    if (CDDSprite* p = bBig ? Icon(*pScene, pPortrait, s + 22129, 840, 5, bIrda ? 53 : 73, 1)
                            : Icon(*pScene, pPortrait, s + 20878, 837, 1, 26, 1)) {
      p->SetRow(std::min(nStars, 5) - 1);
      p->SetVisible(bShown);
    }
  if (!bBig) {
    LogMessage(LOG_TRACE, "CDDModeBattle3D::RefreshIconsOnPanelPortrait: Leaving\n");
    return;
  }
  // Hurt and dead marks, made only where their pictures are.
  const bool bBrask = v == EGameVariant::Brask || v == EGameVariant::Ozul;
  if (!bIrda) {
    const bool bLost = IsDivisionGeneralLost(d);
    if (CDDSprite* p = Icon(*pScene, pPortrait, s + 251, bBrask ? 872 : 858, 2, 2, 5)) {
      p->m_bShowSeparately = true;
      if (!IsDivisionGeneralUnderAttack(d) || bLost) p->SetVisible(false);
    }
    if (CDDSprite* p = Icon(*pScene, pPortrait, s + 276, bBrask ? 873 : 859, 2, 2, 5)) {
      p->m_bShowSeparately = true;
      p->SetVisible(bLost && bShown);
    }
  }
  // Morale and strength bar: the morale band across, the missing share of the troops down.
  const CDivision::SStatusAverages avg = d->ComputeStatusAverages();
  CPoint2i ptBar(2, 79);
  if (v == EGameVariant::Ulvo) ptBar = CPoint2i(2, 99);
  if (bWideBars) ptBar = CPoint2i(25, hPortrait - 23);
  if (CDDSprite* p = Icon(*pScene, pPortrait, s + 21694, 830, ptBar.m_nX, ptBar.m_nY, 2)) {
    int nColumn = MoraleBand(avg.nMorale);
    if (bIrda) {
      const double q = avg.dMoraleFactor;
      nColumn = q < 1.0 ? 4 : q < 1.2 ? 3 : q < 1.3 ? 2 : q < 1.4 ? 1 : 0;
    }
    const int nRows = p->m_pImageSet ? p->m_pImageSet->m_nRows : 1;
    const int nMax = std::max(d->m_nInitialUnitCount, 1);
    const int nCount = std::min(d->GetUnitCount(false, false, -1), nMax);
    p->SetColumn(nColumn);
    p->SetRow(GAME_GetFractionFrame(nMax - nCount, nMax, nRows));
  }
  // Health bar of the general's unit.
  const CUnit* pUnit = d->GetGeneralUnit(true, false, true);
  CPoint2i ptHealth(2, 89);
  if (v == EGameVariant::Pemra || v == EGameVariant::Ozul) ptHealth = CPoint2i(1, 24);
  if (v == EGameVariant::Brask) ptHealth = CPoint2i(1, 2);
  if (v == EGameVariant::Ulvo) ptHealth = CPoint2i(2, 106);
  if (CDDSprite* p = Icon(*pScene, pPortrait, s + 21898, 834, ptHealth.m_nX, ptHealth.m_nY, 2)) {
    const int h = pUnit ? pUnit->m_nStrength : 0;
    if (bWideBars) {
      const int c = 20;
      p->SetColumn(pUnit ? std::clamp((c - 1) - (c - 1) * h / kBarHealth, 0, c - 1) : c - 1);
    } else {
      p->SetRow(std::clamp(h * 20 / kBarHealth, 0, 19));
    }
  }
  if (bWideBars)
    if (CDDSprite* p = Icon(*pScene, pPortrait, s + 23123, 975, 25, hPortrait - 19, 2)) {
      const int nRows = p->m_pImageSet ? p->m_pImageSet->m_nRows : 1;
      p->SetRow(std::clamp(nRows * avg.nFatigue / 10000, 0, nRows - 1));
    }
  // Troop-type skill of a general with troops of his own.
  if (pGeneral->HasOwnTroops()) {
    CPoint2i ptSkill(-4, 104);
    if (v == EGameVariant::Brask) ptSkill = CPoint2i(1, 105);
    if (v == EGameVariant::Ulvo) ptSkill = CPoint2i(54, 92);
    if (bIrda) ptSkill = CPoint2i(-10, -23);
    if (CDDSprite* p = Icon(*pScene, pPortrait, s + 22102, 839, ptSkill.m_nX, ptSkill.m_nY, 1)) {
      const int t = pGeneral->m_nTroopType;
      const CPoint2i cell = GAME_GetAbilityIconCell(t, pGeneral->GetUnitSkill(t));
      p->SetColumn(cell.m_nX);
      p->SetRow(cell.m_nY);
    }
  }
  LogMessage(LOG_TRACE, "CDDModeBattle3D::RefreshIconsOnPanelPortrait: Leaving\n");
}
