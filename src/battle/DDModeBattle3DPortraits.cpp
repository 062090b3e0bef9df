// The small icons on a general's portrait: reward stars, Irda's red cross and order icon, the
// family relation to the ruler, the order caption, hurt and dead marks, the morale and strength
// bar, the health and fatigue bars and the troop-type skill. The first call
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
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/LocalTextManager.h"
#include "engine3d/3DScrollScene.h"
#include "foundation/io/Log.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "persons/PersonList.h"
#include "shell/FileDefs.h"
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

// The order's index among move, charge, attack, stand ground, defence, regroup, retreat and
// formation (the order icon sets from 254 and 262); defence for any other order.
int OrderIconIndex(int32_t nOrder) {
  switch (nOrder) {
    case 16: return 0;
    case 1: return 1;
    case 2: return 2;
    case 128: return 3;
    case 64: return 5;
    case 256: return 6;
    case 0x10000: return 7;
    default: return 4;
  }
}

// The localised caption of the order (defence for any other order).
const char* OrderCaptionTag(int32_t nOrder) {
  switch (nOrder) {
    case 1: return "LOCALTEXT_Ulvo_BTTL_DIV_ORDER_CHARGE";
    case 2: return "LOCALTEXT_Ulvo_BTTL_DIV_ORDER_ATTACK";
    case 16: return "LOCALTEXT_Ulvo_BTTL_DIV_ORDER_MOVE";
    case 64: return "LOCALTEXT_Ulvo_BTTL_DIV_ORDER_REGROUP";
    case 128: return "LOCALTEXT_Ulvo_BTTL_DIV_ORDER_STAND_GROUND";
    case 256: return "LOCALTEXT_Ulvo_BTTL_DIV_ORDER_RETREAT";
    case 0x10000: return "LOCALTEXT_Ulvo_BTTL_DIV_ORDER_FORMATION";
    default: return "LOCALTEXT_Ulvo_BTTL_DIV_ORDER_DEFENSE";
  }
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
                                                  int nArmyID, bool bFlash) {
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
  // Irda: the red cross while flashing, and the current order's icon.
  const int32_t nOrder = d->m_Action.GetType();
  if (bIrda) {
    if (CDDSprite* p = bBig ? Icon(*pScene, pPortrait, s + 20749, 832, 0, 0, 5)
                            : Icon(*pScene, pPortrait, s + 21592, 831, 0, 0, 5)) {
      p->m_bShowSeparately = true;
      p->SetVisible(bFlash && bShown);
    }
    const int32_t nSet = (bBig ? 262 : 254) + OrderIconIndex(nOrder);
    if (CDDSprite* p = bBig ? Icon(*pScene, pPortrait, s + 22291, nSet, 46, 46, 1)
                            : Icon(*pScene, pPortrait, s + 21490, nSet, 21, 20, 1)) {
      if (CDDImageSet* pSet = pScene->GetImageSet(nSet)) p->m_pImageSet = pSet;
      p->SetVisible(bShown);
    }
  }
  // The family relation to the ruler of the general's nation.
  if (!IsMultiplayerBattle()) {
    int nRelation = -1;  // 0 ruler, 1 spouse, 2 child, 3 other member of the ruling family
    if (pGeneral->m_dwJobFlag & PERSON_JOB_RULER) {
      nRelation = 0;
    } else if (const CNation* pNation = pGeneral->GetNation()) {
      CPersonList family;
      pNation->GetRulersFamily(family);
      const bool bFamily = std::find(family.m_lstPersons.begin(), family.m_lstPersons.end(), pGeneral) !=
                           family.m_lstPersons.end();
      if (bFamily) {
        const CPerson* pRuler = pNation->GetRuler(false);
        if (pRuler && pRuler->m_nSpouseID == pGeneral->m_nID)
          nRelation = 1;
        else if (pRuler && pGeneral->IsChildOf(pRuler->m_nID))
          nRelation = 2;
        else
          nRelation = 3;
      }
    }
    if (nRelation >= 0) {
      static constexpr int32_t kBig[4] = {22183, 22210, 22237, 22264};
      static constexpr int32_t kSmall[4] = {21082, 21184, 21286, 21388};
      if (CDDSprite* p = bBig ? Icon(*pScene, pPortrait, s + kBig[nRelation], 842 + nRelation, 2, 2, 1)
                              : Icon(*pScene, pPortrait, s + kSmall[nRelation], 846 + nRelation, 2, 2, 1))
        p->SetVisible(bShown);
    }
  }
  if (!bBig) {
    LogMessage(LOG_TRACE, "CDDModeBattle3D::RefreshIconsOnPanelPortrait: Leaving\n");
    return;
  }
  // The order's caption under the big portrait (not Irda).
  if (!bIrda) {
    if (!pScene->GetImageSet(856))
      (void)pScene->NewImageSet(FILE_AddVariantFolder("images\\options\\options_btn_MenuItem.bmp"), 856, 1, 1,
                                nullptr, true);
    const CPoint2i pt = v == EGameVariant::Ulvo ? CPoint2i(1, 109) : CPoint2i(30, 110);
    if (CDDSprite* p = Icon(*pScene, pPortrait, s + 22382, 856, pt.m_nX, pt.m_nY, 1)) {
      const CTextBlock* pText =
          g_pLocalTextManager ? g_pLocalTextManager->GetTextBlockByTag(OrderCaptionTag(nOrder)) : nullptr;
      if (!p->GetCaption()) {
        auto* pCaption = new CTextBlock;
        if (pText) pCaption->CopyFrom(*pText);
        pCaption->m_nID = s + 68;
        pCaption->m_nX = 0;
        pCaption->m_nY = 0;
        p->SetCaption(pCaption);
      } else if (pText) {
        p->GetCaption()->SetText(pText->GetText());
      }
    }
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
