// The pages of the Brask after-battle screen: a portrait, panel, rows and icons per general of
// each side, the reward medals, and the band of the player nation's battle tallies.
#include <cstdio>

#include "afterbattle/DDModeAfbtBrask.h"
#include "afterbattle/records/AfbtInfo.h"
#include "campaign/CampaignData.h"
#include "campaign/TroopLimits.h"
#include "campaigndlg/DDDlgUlvoGeneralInfo.h"
#include "dialogs/DialogParts.h"
#include "engine2d/scene/DDCmdBtn.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/DDStaticScene.h"
#include "engine2d/scene/GameFlagsWords.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/LocalTextManager.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "persons/PersonIcons.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

namespace {
// Added to a portrait's id to form the id of the mark drawn over it; BuildUnitsPage stores the
// pair in m_mapMarkToPortrait.
constexpr int32_t kDeadMark = 29549;
constexpr int32_t kMedalButtonFile = 138;
constexpr int32_t kMedalTooltip = 7032;
constexpr int32_t kPortraitTooltip = 7035;
constexpr int32_t kNameFont = 30;
// The rows of a general: label template, label id base and value id base on the player's page,
// then on the first enemy's page.
struct SRow {
  // Each number is an id base to which the division slot is added: the merit value of slot 3 on
  // the player's page is text 135 + 3 = 138. The player value bases from 135 to 213 lie 26 apart,
  // so a slot above 25 would run into the ids of the next row. AddPortraitIcons rewrites level and
  // merit through the literal bases 2370 and 135, which have to change together with this table.
  int32_t nLabelPlayer, nValuePlayer;
  int32_t nLabelEnemy, nValueEnemy;
};
constexpr SRow kRows[5] = {
    {2268, 2370, 2318, 2396},  // level
    {1864, 135, 1914, 432},    // merit
    {1965, 161, 2015, 458},    // flags cut
    {2066, 187, 2116, 484},    // generals and commanders killed
    {2167, 213, 2217, 510},    // units lost
};
// The nation tallies: own A, opponents' A, opponents' B, own B.
enum { kOwnA = 0, kOpponentsA = 1, kOpponentsB = 2, kOwnB = 3 };

// The cases follow the order of kRows, so a reordered table needs the same change here. Level and
// merit come from the person as it stands now, the other rows from the division's battle record; a
// division with 300 in m_nDead and 40 in m_nLost shows 340 in the last row.
int RowValue(int nRow, CPerson& general, const CBattleResultsDiv& div) {
  switch (nRow) {
    case 0: return general.GetLevel();
    case 1: return general.m_reward.GetMeritValue(true);
    case 2: return div.m_Reward.m_nFlagsCut;
    case 3: return div.m_Reward.m_nGeneralsKilled + div.m_Reward.m_nCommandersKilled;
    default: return div.m_nDead + div.m_nLost;
  }
}
}  // namespace

// nOffset is 25 * side + slot and gives the sprite its id, which BuildRows computes again to find
// the panel: slot 3 of side 2 has offset 53. nIndex is the place among the nCount divisions
// present and decides only the position.
CDDSprite* CDDModeAfbtBrask::CreateGeneralPanelSprite(int32_t nOffset, int nIndex, int nCount) {
  const CPoint2i pt = GetGeneralPanelPos(nIndex, nCount) + m_ptPanelBackground;
  return m_pStaticScene->NewSprite1(543, nOffset + m_nPanelSpriteBase, pt.m_nX, pt.m_nY, 2);
}

// Returns null for a general who has no level-up pending and is not the one chosen for a medal. An
// arrow that already exists under its id is reused, so a repeated call adds no second sprite.
CDDSprite* CDDModeAfbtBrask::CreateLevelUpArrow(CPerson* pPerson, int32_t nOffset, int nIndex,
                                                int nCount) {
  if (!pPerson || (!pPerson->IsLevelUpPending() && pPerson != m_pMedalPerson)) return nullptr;
  CDDSprite* p = m_pStaticScene->GetSprite(nOffset + m_nLevelUpArrowBase);
  if (!p) {
    const CPoint2i pt = GetGeneralPanelPos(nIndex, nCount) + CPoint2i(305, -11);
    p = m_pStaticScene->NewSprite1(544, nOffset + m_nLevelUpArrowBase, pt.m_nX, pt.m_nY, 4);
  }
  // New or reused, the arrow leaves here hidden; showing it is left to the caller, as
  // AddPortraitIcons does by calling ShowOwnSide.
  if (p) p->SetVisible(false);
  return p;
}

// Must run before the statistics pages, which look up the panels made here and skip a division
// without one. m_nCurrentPage must already be the player's page, or AddPortraitIcons returns
// without adding anything.
void CDDModeAfbtBrask::BuildUnitsPage() {
  m_pStaticScene->NewImageSet(FILE_AddVariantFolder("Images\\bttl\\interface\\bttl_icon_Ifc_general_dead.bmp").c_str(), 541,
                              1, 6, nullptr, true);
  m_pStaticScene->NewImageSet(FILE_AddVariantFolder("Images\\bttl\\interface\\bttl_icon_Ifc_general_capture.bmp").c_str(),
                              542, 1, 6, nullptr, true);
  CAfbtInfo& info = *m_pAfbtInfo;
  for (int side = 0; side < AFBT_SIDES; ++side) {
    if ((side == 1 && !m_bHasAlly) || (side == 3 && !m_bHasSecondEnemy)) continue;
    const int nCount = info.GetSideDivisionCount(side);
    int n = 0;
    for (int k = 0; k < AFBT_DIVISIONS; ++k) {
      CBattleResultsDiv* pDiv = info.GetSideResults(side).m_apDivisions[k];
      if (!pDiv) continue;
      // The id is built from the slot k, not the display index n, so subtracting the base gives
      // the slot back. The step of 25 keeps the sides apart only while AFBT_DIVISIONS is at most
      // 25.
      const int32_t p = AFBT_FIRST_PORTRAIT + 25 * side + k;
      const CPoint2i pos = GetGeneralPanelPos(n, nCount);
      CPerson* pGeneral = info.GetSideGeneral(side, k);
      bool bLoaded = false;
      CDDImageSet* pSet =
          pGeneral ? m_pStaticScene->NewImageSet(pGeneral->GetPortraitFileName(), p - 7, 1, 1, nullptr,
                                                 false, &bLoaded)
                   : nullptr;
      // Without a general or a loaded picture the division gets no portrait, icons or mark, but
      // its panel is still created below, and BuildRows needs that panel to count the division in
      // the tallies.
      if (pSet && bLoaded) {
        CDDSprite* pPortrait = m_pStaticScene->NewPortraitSprite(
            pSet, p, pGeneral->GetShortDisplayName(), kNameFont, pos.m_nX, pos.m_nY, 1,
            CPoint2i(-1, -1), true);
        if (pPortrait) {
          // Keeps the person's id with the sprite, so that a click on the portrait can be traced
          // back to the general.
          SetSpriteValue(p, pGeneral->m_nID);
          m_pStaticScene->SetSpriteTooltip(pPortrait, DLG_GetTextBlock(kPortraitTooltip), 30, 741);
          m_aSideSprites[side].Add(pPortrait);
          // Only the player's own side enters this list, because its portraits are the possible
          // targets of a medal.
          if (side == 0) m_listPortraits.Add(pPortrait);
          AddPortraitIcons(pPortrait, p - 7, pGeneral, true, false);
          if (pDiv->m_bCommanderKilled) {
            CDDImageSet* pDead = m_pStaticScene->GetImageSet(541);
            if (CDDSprite* pMark = m_pStaticScene->NewSprite2(pPortrait, pDead, p + kDeadMark, 1, 1, 300)) {
              // Selects the last frame; set 541 is loaded with six columns, so this is column 5.
              if (pDead) pMark->SetColumn(pDead->m_nCols - 1);
              m_aSideSprites[side].Add(pMark);
              m_mapMarkToPortrait[p + kDeadMark] = p;
            }
          }
        }
      }
      if (CDDSprite* pPanel = CreateGeneralPanelSprite(p - AFBT_FIRST_PORTRAIT, n, nCount))
        m_aSideSprites[side].Add(pPanel);
      if (CDDSprite* pArrow = CreateLevelUpArrow(pGeneral, p - AFBT_FIRST_PORTRAIT, n, nCount))
        m_aSideSprites[side].Add(pArrow);
      // Advances for filled slots only: with slots 0, 2 and 5 in use, n runs through 0, 1 and 2,
      // so the panels close up while the ids keep their slots.
      ++n;
    }
  }
}

// Can return null on either side, so callers test the result before they read or add tallies.
CNation* CDDModeAfbtBrask::GetTallyNation(bool bPlayerSide) {
  CCampaignData* pCampaign = m_pAfbtInfo->m_pCampaignData;
  if (!pCampaign) return nullptr;
  if (bPlayerSide) {
    // At mission step 29 the player's side is nation 1, whatever m_nPlayerNationID holds.
    const int32_t nID = pCampaign->m_nMissionStep == 29 ? 1 : pCampaign->m_nPlayerNationID;
    return pCampaign->m_nationList.GetNationByID(nID);
  }
  // Of the two nations that fought, the one that is not the player's.
  CPerson* pLord = m_pAfbtInfo->m_aEnemyPersons[0].FindById(m_pAfbtInfo->m_anEnemyLordIDs[0]);
  // A missing lord, or one of the player's own nation, yields null, and the page builders then
  // leave out the opponent's half of the tallies.
  if (!pLord || pLord->m_nNationID == pCampaign->m_nPlayerNationID) return nullptr;
  return pCampaign->m_nationList.GetNationByID(pLord->m_nNationID);
}

namespace {
// The rows of one side's page; each division's two tallies then go to the nations.
template <class F>
void BuildRows(CDDModeAfbtBrask& mode, int nSide, bool bEnemyIds, F&& tally) {
  CAfbtInfo& info = *mode.m_pAfbtInfo;
  for (int k = 0; k < AFBT_DIVISIONS; ++k) {
    CBattleResultsDiv* pDiv = info.GetSideResults(nSide).m_apDivisions[k];
    // The panel from BuildUnitsPage anchors the rows. Without it the division is skipped
    // altogether, tallies included, whereas a division with a panel but no general still counts.
    CDDSprite* pPanel =
        pDiv ? mode.m_pScene->GetSprite(mode.m_nPanelSpriteBase + 25 * nSide + k) : nullptr;
    if (!pPanel) continue;
    if (CPerson* pGeneral = info.GetSideGeneral(nSide, k)) {
      CPoint2i pt = pPanel->GetPosition() + CPoint2i(mode.m_nRowIndent, 3);
      for (int r = 0; r < 5; ++r) {
        const SRow& row = kRows[r];
        // A template of 0 is replaced by a lookup of the tag, provided that both the tag and the
        // text manager exist.
        int32_t nLabelTemplate = mode.m_anRowLabelTemplates[r];
        if (nLabelTemplate == 0 && mode.m_pszFirstRowLabelTag && g_pLocalTextManager)
          nLabelTemplate = g_pLocalTextManager->FindByTag(mode.m_pszFirstRowLabelTag);
        CTextBlock* pLabel =
            mode.NewTextFromTemplate((bEnemyIds ? row.nLabelEnemy : row.nLabelPlayer) + k,
                                     nLabelTemplate, pt, nullptr);
        if (pLabel) {
          // Texts start hidden, and ShowRows reveals them by the same ids when their page is
          // shown.
          pLabel->m_dwFlags |= RF_HIDDEN;
          pLabel->m_nZ = 3;
        }
        pt.m_nX += 195;
        const int32_t nTemplate = bEnemyIds && r == 3 ? mode.m_nEnemyKillsTemplate : mode.m_nRowValueTemplate;
        CTextBlock* pValue = mode.NewNumberText((bEnemyIds ? row.nValueEnemy : row.nValuePlayer) + k,
                                                nTemplate, pt, RowValue(r, *pGeneral, *pDiv));
        if (pValue) {
          pValue->m_dwFlags |= RF_HIDDEN;
          pValue->m_nZ = 3;
        }
        // Returns to the left edge and goes 20 down, so the five rows start 3, 23, 43, 63 and 83
        // below the panel's top.
        pt = CPoint2i(pPanel->GetPosition().m_nX + mode.m_nRowIndent, pt.m_nY + 20);
      }
    }
    // This adds to totals stored in the nations, so building the same page twice would count the
    // battle twice.
    if (!info.IsMultiplayer() && info.m_pCampaignData)
      tally(pDiv->m_nDead, pDiv->m_Reward.m_nGeneralsKilled + pDiv->m_Reward.m_nCommandersKilled);
  }
}
}  // namespace

void CDDModeAfbtBrask::BuildStatisticsPage() {
  CNation* pOwn = GetTallyNation(true);
  CNation* pOpponent = GetTallyNation(false);
  if (CCampaignData* pCampaign = m_pAfbtInfo->m_pCampaignData;
      pCampaign && !m_pAfbtInfo->IsMultiplayer() && pCampaign->m_aTotals[3] <= 0)
    pCampaign->m_aTotals[3] = 0;
  // Own divisions count as own for the player's nation and as opponents' for the other. With 120
  // dead and 2 kills, the player's nation gains 120 at index 0 and 2 at index 3, the opponent 120
  // at index 1 and 2 at index 2.
  BuildRows(*this, 0, false, [&](int a, int b) {
    if (pOwn) {
      pOwn->m_anBattleTallies[kOwnA] += a;
      pOwn->m_anBattleTallies[kOwnB] += b;
    }
    if (pOpponent) {
      pOpponent->m_anBattleTallies[kOpponentsA] += a;
      pOpponent->m_anBattleTallies[kOpponentsB] += b;
    }
  });
}

void CDDModeAfbtBrask::BuildSecondStatisticsPage() {
  CNation* pOwn = GetTallyNation(true);
  CNation* pOpponent = GetTallyNation(false);
  // Here the divisions belong to the first enemy, so the roles are swapped: its nation takes the
  // own entries and the player's nation the opponents' entries.
  BuildRows(*this, 2, true, [&](int a, int b) {
    if (pOpponent) {
      pOpponent->m_anBattleTallies[kOwnA] += a;
      pOpponent->m_anBattleTallies[kOwnB] += b;
    }
    if (pOwn) {
      pOwn->m_anBattleTallies[kOpponentsA] += a;
      pOwn->m_anBattleTallies[kOpponentsB] += b;
    }
  });
}

namespace {
// Rebuilds the ids that BuildRows assigned, so the two must derive them in the same way. The
// result is true in every case and says nothing about whether a text was found.
bool ShowRows(CDDModeAfbtBrask& mode, int nSide, bool bEnemyIds, bool bShow) {
  for (int k = 0; k < AFBT_DIVISIONS; ++k) {
    if (!mode.m_pAfbtInfo->GetSideResults(nSide).m_apDivisions[k]) continue;
    for (const SRow& row : kRows) {
      mode.SetTextHidden((bEnemyIds ? row.nLabelEnemy : row.nLabelPlayer) + k, !bShow);
      mode.SetTextHidden((bEnemyIds ? row.nValueEnemy : row.nValuePlayer) + k, !bShow);
    }
  }
  return true;
}
}  // namespace

bool CDDModeAfbtBrask::ShowFirstPageRows(bool bShow) { return ShowRows(*this, 0, false, bShow); }
bool CDDModeAfbtBrask::ShowSecondPageRows(bool bShow) { return ShowRows(*this, 2, true, bShow); }

void CDDModeAfbtBrask::CreateRewardMedals(const CPoint2i& ptPosition) {
  int32_t x = ptPosition.m_nX;
  // AFBT_MAX_MEDALS caps the medals, and with them the sprite ids taken from AFBT_FIRST_MEDAL
  // upwards.
  for (int i = 0; i < m_nRewardMedals && i < AFBT_MAX_MEDALS; ++i) {
    CDDImageSet* pSet = m_pStaticScene->NewImageSet(FILE_GetFileName(kMedalButtonFile).c_str(), 530, 1, 3, nullptr, true);
    CDDRolloverCmdBtn* pMedal = m_pStaticScene->NewRolloverCmb1(
        pSet, AFBT_FIRST_MEDAL + i, x, ptPosition.m_nY + 20, 301, false, CPoint2i(2, 2));
    if (!pMedal) continue;
    pMedal->SetPressed(false);
    if (m_bMedalTooltipBars) m_pStaticScene->SetSpriteTooltip(pMedal, DLG_GetTextBlock(kMedalTooltip), 30, 741);
    // Advances only past a medal that was created, so a failed one leaves no gap. With a width of
    // 40 and a start at 40, the medals stand at 40, 85 and 130.
    x += pMedal->m_nWidth + 5;
    m_listMedalSprites.Add(pMedal);
  }
}

// Runs once while the portraits are built and again after a medal is granted, when it updates the
// existing icons and the general's texts. nBase is the portrait's id less 7 in both cases, which
// is what makes the icon ids match.
void CDDModeAfbtBrask::AddPortraitIcons(CDDSprite* pPortrait, int32_t nBase, CPerson* pPerson,
                                        bool bUnitSkill, bool /*bCondition*/) {
  if (!pPortrait || !pPerson || m_nCurrentPage != AFBT_PAGE_PLAYER) return;
  // A child icon of the portrait, reused when its id exists.
  auto icon = [&](int32_t nID, int32_t nSet, int32_t x, int32_t y, int32_t z) {
    CDDSprite* p = m_pStaticScene->GetSprite(nID);
    if (!p) p = m_pStaticScene->NewSprite1(pPortrait, nSet, nID, x, y, z);
    if (p) p->SetVisible(pPortrait->IsVisible());
    return p;
  };
  const int nReward = pPerson->m_reward.m_nRewardLevel;
  // The star rows count from 0 and end at 4: level 1 takes row 0, and level 5 or more takes row 4.
  if ((g_dwGameFlags2 & 0x1) && nReward > 0)
    if (CDDSprite* p = icon(nBase + 26507, 532, 5, 73, 1)) p->SetRow((nReward > 5 ? 5 : nReward) - 1);
  // Once a general has been chosen for a medal, his arrow and his level and merit texts are
  // brought up to date. n again counts filled slots only, to place the arrow as BuildUnitsPage
  // would.
  if (m_pMedalPerson) {
    int n = 0;
    for (int k = 0; k < AFBT_DIVISIONS; ++k) {
      if (!m_pAfbtInfo->m_playerResults.m_apDivisions[k]) continue;
      if (m_pAfbtInfo->GetSideGeneral(0, k) == m_pMedalPerson) {
        const int nCount = m_pAfbtInfo->m_nPlayerDivisionCount;
        if (CDDSprite* pArrow = CreateLevelUpArrow(m_pMedalPerson, k, n, nCount))
          if (!m_aSideSprites[0].FindByID(pArrow->m_nID)) m_aSideSprites[0].Add(pArrow);
        ShowOwnSide(true);
        char text[16];
        std::snprintf(text, sizeof text, "%5d", m_pMedalPerson->GetLevel());
        if (CTextBlock* pBlock = m_pScene->GetTextBlock(2370 + k)) pBlock->SetTextFromNarrow(text);
        std::snprintf(text, sizeof text, "%5d", m_pMedalPerson->m_reward.GetMeritValue(true));
        if (CTextBlock* pBlock = m_pScene->GetTextBlock(135 + k)) pBlock->SetTextFromNarrow(text);
        break;
      }
      ++n;
    }
  }
  if (!m_pAfbtInfo->IsMultiplayer()) {
    if (g_dwGameFlags2 & 0x4) {
      CCampaignData* pCampaign = m_pAfbtInfo->m_pCampaignData;
      CNation* pNation = pCampaign ? pCampaign->m_nationList.GetNationByID(pPerson->m_nNationID) : nullptr;
      // Ruler and child icons share the position 2, 2, so at most one of them is chosen.
      if (pPerson->m_dwJobFlag & PERSON_JOB_RULER) {
        icon(nBase + 27525, 535, 2, 2, 1);
      } else if (pNation) {
        CPersonList family;
        pNation->GetRulersFamily(family);
        const int32_t nRuler = pNation->GetRulerID(false);
        if (family.Contains(pPerson) && pPerson->IsChildOf(nRuler)) icon(nBase + 28543, 537, 2, 2, 1);
      }
    }
    const int32_t nMax = GetMaxTroopsOfUnitType(pPerson->m_nTroopType);
    // A maximum of 0 or less gives no usable fraction, so the row is fixed at 28 instead.
    const int nRow = nMax <= 0 ? 28 : GAME_GetFractionFrame(pPerson->GetTroopCount(pPerson->m_nTroopType), nMax, 29);
    if (CDDSprite* p = icon(nBase + 30067, 546, 24, pPortrait->m_nHeight - 24, 2)) {
      p->SetColumn(0);
      p->SetRow(nRow);
    }
  }
  if (bUnitSkill && pPerson->HasOwnTroops()) {
    const CPoint2i o = GetPanelOrigin();
    if (CDDSprite* p = icon(nBase + 25489, 531, o.m_nX, o.m_nY, 1)) {
      const CPoint2i cell =
          GAME_GetAbilityIconCell(pPerson->m_nTroopType, pPerson->GetUnitSkill(pPerson->m_nTroopType, false));
      p->SetColumn(cell.m_nX);
      p->SetRow(cell.m_nY);
    }
  }
}

// Shows the tallies as they stand at the call, so this battle is included only if both statistics
// pages were built before.
void CDDModeAfbtBrask::ShowNationBattleStatistics() {
  if (GAME_GetVariant() == EGameVariant::Ozul) return;
  CNation* pNation = GetTallyNation(true);
  if (!pNation) return;
  NewTextFromTemplate(1853, 6021, CPoint2i(16, 7), nullptr);
  const int32_t xs[4] = {16, 268, 521, 774};
  const int32_t templates[4] = {6022, 6023, 6024, 6025};
  // The display order differs from the storage order: the columns read indexes 2, 0, 3 and 1 from
  // left to right.
  const int tallies[4] = {kOpponentsB, kOwnA, kOwnB, kOpponentsA};
  const int32_t dx = (g_dwGameFlags & 0x200) ? 190 : 202;
  for (int i = 0; i < 4; ++i) {
    NewTextFromTemplate(1854 + i, templates[i], CPoint2i(xs[i], 31), nullptr);
    NewNumberText(1858 + i, 7174, CPoint2i(xs[i] + dx, 31), pNation->m_anBattleTallies[tallies[i]]);
  }
  if (const CTextBlock* p = DLG_GetTextBlockByTag("LOCALTEXT_Ulvo_AFBT_BATTLE_STATISTICS"))
    m_pStaticScene->NewTextBlockLike(2422, p, CPoint2i(16, 55));
}

// Returns a pointer into the result record, not a copy. The lists are searched in the order
// player, first enemy, first ally, and null means that none of them holds the person's id.
CPersonList* CDDModeAfbtBrask::FindSideList(const CPerson* pPerson) {
  if (!pPerson) return nullptr;
  CAfbtInfo& info = *m_pAfbtInfo;
  for (CPersonList* pList : {&info.m_playerPersons, &info.m_aEnemyPersons[0], &info.m_aAllyPersons[0]})
    if (pList->FindById(pPerson->m_nID)) return pList;
  return nullptr;
}

void CDDModeAfbtBrask::ShowGeneralInfo(CPerson* pPerson) {
  CPersonList* pSide = FindSideList(pPerson);
  if (!pSide) return;
  CCampaignData* pCampaign = m_pAfbtInfo->m_pCampaignData;
  const bool bMulti = m_pAfbtInfo->IsMultiplayer();
  // Level-ups are spent only on the player's own generals.
  const bool bOwn = pCampaign && pPerson->m_nNationID == pCampaign->m_nPlayerNationID;
  NewDialog(new CDDDlgUlvoGeneralInfo(CPoint2i(162, 88), pPerson, *pSide, pCampaign, true, false, !bMulti,
                                      true, true, bOwn, false, false, false, bMulti, false));
}
