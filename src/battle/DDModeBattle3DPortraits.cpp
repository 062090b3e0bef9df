// The small icons on a general's portrait: reward stars, Brask's small flag, Irda's red cross and
// order icon, the family relation to the ruler, the order caption, the special-skill charge, hurt
// and dead marks, the morale and strength bar, the health and fatigue bars, the mood and the
// troop-type skill. The first call for a portrait makes its icons, later calls only refresh them;
// the frame step refreshes every division's icons.
#include <algorithm>
#include <string>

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
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "shell/GameFlags.h"
#include "units/Unit.h"

namespace {
// Nation colours run from 0 to 18.
constexpr int kLastNationColour = 18;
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

// The special-skill indicator's columns; the last two are the ready picture and its flash.
constexpr int kChargeColumns = 16;
// Calls of a ready indicator's flash.
constexpr int kChargeFlashCalls = 15;
// A general's abilities that the charge indicator reports.
constexpr uint32_t kChargedAbilities = 0x183ff;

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
  // Brask: the general's small flag, looked for once.
  if (bBig && v == EGameVariant::Brask && s >= 0 && s < 25 && !(m_dwSmallFlagsTried & (1u << s))) {
    m_dwSmallFlagsTried |= 1u << s;
    const int32_t nArmyColour =
        nArmyID >= 0 && nArmyID < ARMY_MAX_ARMIES ? m_BattleInfo.m_aArmyInfo[nArmyID].m_nNationColor : -1;
    const std::string strFlag = FindSmallFlagFile(*pGeneral, nArmyColour);
    if (!strFlag.empty() && pScene->NewImageSet(strFlag.c_str(), s + 874, 1, 1, nullptr, true))
      if (CDDSprite* p = Icon(*pScene, pPortrait, s + 22318, s + 874, 50, 0, 1)) p->m_bShowSeparately = true;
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
      (void)pScene->NewImageSet(FILE_AddVariantFolder("images\\options\\options_btn_MenuItem.bmp").c_str(), 856, 1, 1,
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
  // The special skill's charge: it fills while the skill recharges and flashes once ready.
  if (!bIrda) {
    if ((pGeneral->GetSpecialAbilityFlags() & kChargedAbilities) != 0 && !IsMultiplayerBattle()) {
      if (!pScene->GetImageSet(857))
        (void)pScene->NewImageSet(FILE_AddVariantFolder("images\\bttl\\interface\\bttl_icon_sp_skill_indicator.bmp").c_str(),
                                  857, 1, kChargeColumns, nullptr, true);
      const bool bNew = !pScene->GetSprite(s + 22408);
      const CPoint2i pt = v == EGameVariant::Ulvo ? CPoint2i(-5, -5) : CPoint2i(0, -15);
      if (CDDSprite* p = Icon(*pScene, pPortrait, s + 22408, 857, pt.m_nX, pt.m_nY, 6)) {
        const int c = kChargeColumns;
        if (bNew) p->SetColumn(c - 2);
        const int r = pGeneral->m_nAbilityCooldown;
        int32_t& nFull = m_anSkillChargeFull[std::clamp(s, 0, 24)];
        if (r == 0 || r > nFull) nFull = r;
        int nColumn = GetSkillChargeColumn(r, nFull, c);
        if (r == 0 && m_bInterfaceShown) RefreshOrderPanels();
        const int nShown = p->GetColumn();
        int32_t& nFlash = m_mapPortraitIconValues[s + 22408];
        if (nShown != c - 2 && nColumn == c - 2 && nFlash == 0) nFlash = kChargeFlashCalls;
        if (nFlash > 0) {
          if (nFlash % 5 != 0) nColumn = nShown == c - 2 ? c - 1 : c - 2;
          --nFlash;
        }
        p->SetColumn(nColumn);
        p->SetVisible(bShown);
      }
    } else if (m_bInterfaceShown) {
      RefreshOrderPanels();
    }
  }
  // Hurt and dead marks, made only where their pictures are.
  const bool bBrask = v == EGameVariant::Brask || v == EGameVariant::Ozul;
  if (!bIrda) {
    const bool bLost = IsDivisionGeneralLost(d);
    if (!pScene->GetSprite(s + 251)) m_mapPortraitIconValues[s + 251] = 1;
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
    // The share of the troops that is missing picks the row: a full division shows row 0, as
    // the deployment, the lobby and the after-battle screen show a full general.
    p->SetRow(GAME_GetFractionFrame(nCount, nMax, nRows));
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
  // The mood of the general's unit, else the first effect on his division.
  int32_t nMoodSet = -1;
  if (pUnit && pUnit->m_nEmote != 0)
    nMoodSet = pUnit->m_nEmote == 1 ? 980 : pUnit->m_nEmote == 2 ? 979 : pUnit->m_nEmote == 5 ? 978 : -1;
  else if (d->m_aAbilityTimers[0] > 0)
    nMoodSet = 976;
  else if (d->m_aAbilityTimers[2] > 0)
    nMoodSet = 977;
  else if (d->m_aAbilityTimers[1] > 0)
    nMoodSet = 981;
  CDDImageSet* pMoodSet = nMoodSet >= 0 ? pScene->GetImageSet(nMoodSet) : nullptr;
  CDDSprite* pMood = pScene->GetSprite(s + 23225);
  if (!pMood && pMoodSet) pMood = Icon(*pScene, pPortrait, s + 23225, nMoodSet, 50, hPortrait - 160, 2);
  if (pMood) {
    if (pMoodSet) {
      pMood->m_pImageSet = pMoodSet;
      if (bShown) {
        const int nColumn = pMood->GetColumn() + 1;
        pMood->SetColumn(nColumn >= pMoodSet->m_nCols - 1 ? 0 : nColumn);
      }
    }
    pMood->SetVisible(pMoodSet && bShown);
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

int CDDModeBattle3D::GetSkillChargeColumn(int nCounter, int nFull, int nColumns) {
  const int nReady = nColumns - 2;
  const int nStep = nReady > 0 ? nFull / nReady : 0;
  if (nCounter == 0 || nStep == 0) return nReady;
  return std::clamp((nFull - nCounter) / nStep, 0, nReady);
}

std::string CDDModeBattle3D::FindSmallFlagFile(const CPerson& general, int32_t nArmyColour) {
  const std::string strFolder = std::string(FILE_GetVariantFolder()) + "Images\\bttl\\Small Flags\\";
  const std::string strOwn =
      strFolder + "bttl_Flag_small_" + general.GetPersonalName() + "_" + general.GetFamilyName();
  if (plat::FileExists((strOwn + ".bmp").c_str())) return strOwn + ".bmp";
  if (plat::FileExists((strOwn + ".mif").c_str())) return strOwn + ".mif";
  const CNation* pNation = general.GetNation();
  const int32_t nColour = pNation ? pNation->m_nColourID : nArmyColour;
  // Nation colour 18 has no name: its flag is the one named with the empty word.
  if (nColour < 0 || nColour > kLastNationColour) return std::string();
  return strFolder + "bttl_Flag_small_Color_" + CNation::GetColorName(nColour) + ".bmp";
}

void CDDModeBattle3D::UpdatePortraitIcons() {
  C3DScrollScene* pScene = GetScene3D();
  CArmy* pLocal = GetLocalArmy();
  if (!pScene || !pLocal) return;
  // The hurt mark swings to and fro while the general is under attack; the dead mark runs once.
  if (!GAME_IsIrda())
    for (CDivision* d : pLocal->m_listDivisions.m_lstDivisions) {
      if (!d || d->m_nArrivalFrame == BATTLE_NEVER_ARRIVES || !d->m_pOwnerSprite || !d->m_pOwnerSprite->IsVisible())
        continue;
      if (IsDivisionGeneralUnderAttack(d)) {
        CDDSprite* p = pScene->GetSprite(d->m_nDivID + 251);
        if (!p) continue;
        p->SetVisible(true);
        const int nLast = p->m_pImageSet ? p->m_pImageSet->m_nCols - 1 : 0;
        int32_t& nDirection = m_mapPortraitIconValues[d->m_nDivID + 251];
        if (p->GetColumn() >= nLast)
          nDirection = -1;
        else if (p->GetColumn() <= 0)
          nDirection = 1;
        p->SetColumn(std::clamp(p->GetColumn() + nDirection, 0, std::max(nLast, 0)));
      } else if (IsDivisionGeneralLost(d)) {
        CDDSprite* p = pScene->GetSprite(d->m_nDivID + 276);
        if (!p) continue;
        p->SetVisible(true);
        if (p->m_pImageSet && p->GetColumn() < p->m_pImageSet->m_nCols - 2) p->SetColumn(p->GetColumn() + 1);
      }
    }
  // Every division's icons, the allied army's beside the local one's.
  const bool bSecondEven = (plat::GetTime() / 1000) % 2 == 0;
  CArmy* pFriend = m_nFriendArmyID >= 0 ? FindArmy(m_nFriendArmyID) : nullptr;
  const auto shownState = [](const CDivision& d) {
    return d.m_nArrivalFrame == BATTLE_NEVER_ARRIVES || d.m_nArrivalFrame == -1 || d.m_nArrivalFrame == 2147483647;
  };
  for (int n = 0; n < ARMY_GENERAL_SLOTS; ++n) {
    CDivision* d = pLocal->FindDivision(n, false);
    if (!d) continue;
    if (!d->m_bInTheField || d->m_nArrivalFrame == BATTLE_NEVER_ARRIVES) continue;
    bool bFlash = IsDivisionGeneralLost(d);
    if (!bFlash && IsDivisionGeneralUnderAttack(d)) bFlash = bSecondEven;
    if (CDDSprite* p = d->m_pStatusSprite1) {
      p->SetVisible(m_nPortraitPanelArmy == 0 && shownState(*d));
      RefreshIconsOnPanelPortrait(p, d->m_nDivID, d->m_pGeneral, false, m_nLocalArmyID, bFlash);
    }
    if (CDDSprite* p = d->m_pOwnerSprite) {
      if (!d->m_bWithdrawn) {
        RefreshIconsOnPanelPortrait(p, d->m_nDivID, d->m_pGeneral, true, m_nLocalArmyID, bFlash);
      } else {
        p->SetVisible(false);
        if (!GAME_IsIrda())
          for (int32_t nMark : {251, 276})
            if (CDDSprite* m = pScene->GetSprite(d->m_nDivID + nMark)) m->SetVisible(false);
      }
    }
    CDivision* f = pFriend ? pFriend->FindDivision(n, false) : nullptr;
    if (!f || !f->m_bInTheField) continue;
    const CUnit* pUnit = f->GetGeneralUnit(true, false, true);
    bool bFriendFlash = IsDivisionGeneralLost(f);
    if (!bFriendFlash && pUnit && pUnit->m_nStrength < 70) bFriendFlash = bSecondEven;
    if (CDDSprite* p = f->m_pStatusSprite1) {
      p->SetVisible(m_nPortraitPanelArmy != 0 && shownState(*f));
      RefreshIconsOnPanelPortrait(p, f->m_nDivID, f->m_pGeneral, false, m_nFriendArmyID, bFriendFlash);
    }
  }
}
