// The city management panel's value cells (troops, reserves, limits and rates of a castle) and
// the person strip of the castle's persons, page by page.
#include <cstdio>
#include <string>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/DDScrollScene.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/TextBlock.h"
#include "nations/WorldArmy.h"
#include "nations/WorldArmyList.h"
#include "persons/Person.h"
#include "shell/FileDefs.h"
#include "worldmap/DDModeWrld.h"
#include "worldmap/DDModeWrldPanelIds.h"

namespace {

// One troop row: the castle's troop kind, the armies' unit type, its y; the ids follow the row.
struct STroopRow {
  int nKind;
  int nUnitType;
  int32_t y;
};
constexpr STroopRow kTroopRows[5] = {
    {1, 0, 34}, {0, 1, 53}, {3, 3, 72}, {2, 2, 91}, {4, 6, 110}};
constexpr int kSupplyKind = 5;

std::u16string Format(const char* pszFormat, int a, int b = 0) {
  char sz[64];
  std::snprintf(sz, sizeof sz, pszFormat, a, b);
  std::u16string s;
  for (const char* p = sz; *p; ++p) s.push_back(static_cast<char16_t>(*p));
  return s;
}

}  // namespace

CDDSprite* CDDModeWrld::SetCityPanelCell(int32_t nSpriteID, int32_t nCaptionID, int32_t x,
                                         int32_t y, const char16_t* pszText) {
  CDDScrollScene* pScene = GetScrollScene();
  CDDSprite* pPanel = pScene ? pScene->GetSprite(WRLD_SPRITE_CITY_PANEL) : nullptr;
  if (!pPanel) return nullptr;
  CDDSprite* pCell = pScene->GetSprite(nSpriteID);
  if (!pCell) {
    if (!pScene->GetImageSet(WRLD_SET_PANEL_CELL))
      pScene->NewImageSet(FILE_AddVariantFolder("images\\options\\options_btn_MenuItem.bmp"),
                          WRLD_SET_PANEL_CELL, 1, 3, nullptr, true);
    pCell = pScene->NewSprite1(pPanel, WRLD_SET_PANEL_CELL, nSpriteID, x, y, 1);
    if (!pCell) return nullptr;
    pCell->SetVisible(true);
  }
  CTextBlock* pCaption = pCell->GetCaption();
  if (!pCaption) {
    pCaption = pScene->NewTextBlock(nCaptionID, WRLD_CAPTION_FONT, pszText, CPoint2i(0, 0));
    if (!pCaption) return pCell;
    pScene->DeleteTextBlock(nCaptionID, false);  // the sprite owns its caption
    pCell->SetCaption(pCaption);
  }
  pCaption->SetText(pszText);
  return pCell;
}

void CDDModeWrld::AddCityPanelSeparators() {
  for (int m = 0; m < 5; ++m) {
    const int32_t y = kTroopRows[m].y;
    SetCityPanelCell(104189 + 7 * m, 79 + 7 * m, 199, y, u"/");
    SetCityPanelCell(104190 + 7 * m, 80 + 7 * m, 284, y, u"/");
  }
  SetCityPanelCell(104223, 113, 199, 151, u"/");
}

void CDDModeWrld::AddCityPanelTroopRow(CCastle* pCastle, int nRow) {
  if (!pCastle || nRow < 0 || nRow > 4) return;
  const STroopRow& r = kTroopRows[nRow];
  const int m = nRow;
  int nArmy = 0;
  for (const CWorldArmy* pArmy : pCastle->m_listArmies.m_lstArmies)
    if (pArmy) nArmy += pArmy->GetTroops(r.nUnitType);
  SetCityPanelCell(104186 + 7 * m, 76 + 7 * m, 140, r.y, Format("%d", nArmy).c_str());
  SetCityPanelCell(104187 + 7 * m, 77 + 7 * m, 209, r.y,
                   Format("%d", pCastle->GetResourceAmount(r.nKind)).c_str());
  SetCityPanelCell(104188 + 7 * m, 78 + 7 * m, 295, r.y,
                   Format("%d", pCastle->GetResourceCapacity(r.nKind, true)).c_str());
  SetCityPanelCell(104191 + 7 * m, 81 + 7 * m, 387, r.y,
                   Format("+%d", pCastle->GetBaseProduction(r.nKind)).c_str());
  SetCityPanelCell(104192 + 7 * m, 82 + 7 * m, 494, r.y,
                   Format("+%d / +%d", pCastle->GetProduction(r.nKind),
                          pCastle->GetFacilityBonus(r.nKind))
                       .c_str());
}

void CDDModeWrld::AddCityPanelSupplyRow(CCastle* pCastle) {
  if (!pCastle) return;
  SetCityPanelCell(104221, 111, 140, 151,
                   Format("%d", pCastle->GetResourceAmount(kSupplyKind)).c_str());
  SetCityPanelCell(104222, 112, 209, 151,
                   Format("%d", pCastle->GetResourceCapacity(kSupplyKind, true)).c_str());
  SetCityPanelCell(104224, 114, 387, 151,
                   Format("+%d", pCastle->GetBaseProduction(kSupplyKind)).c_str());
  SetCityPanelCell(104225, 115, 494, 151,
                   Format("+%d / +%d", pCastle->GetProduction(kSupplyKind),
                          pCastle->GetFacilityBonus(kSupplyKind))
                       .c_str());
}

void CDDModeWrld::DeleteCityManagementPanel() {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene) return;
  // Deleting a sprite also takes it out of its parent's children.
  for (int32_t id = WRLD_SPRITE_PANEL_CELL_FIRST; id <= WRLD_SPRITE_PANEL_CELL_LAST; ++id)
    pScene->DeleteSprite(id, true);
  for (int32_t id = WRLD_SPRITE_BUILDING_BLOCK_FIRST;
       id < WRLD_SPRITE_BUILDING_BLOCK_FIRST + 10; ++id)
    pScene->DeleteSprite(id, true);
}

int CDDModeWrld::GetPersonStripPageCount(int nPersons) {
  return nPersons <= 0 ? 0 : (nPersons + kWrldStripPageSize - 1) / kWrldStripPageSize;
}

void CDDModeWrld::UpdatePersonStrip(bool bVisible) {
  CDDScrollScene* pScene = GetScrollScene();
  CDDSprite* pStrip = pScene ? pScene->GetSprite(WRLD_SPRITE_STRIP) : nullptr;
  if (!pStrip || !m_pCampaignData) return;
  const int nCount = m_listStripPersonIDs.GetCount();
  const int nPages = GetPersonStripPageCount(nCount);
  // A page past the last (the list shrank) shows the last page.
  if (m_nStripPage >= nPages) m_nStripPage = nPages > 0 ? nPages - 1 : 0;
  if (m_nStripPage < 0) m_nStripPage = 0;
  int32_t x = 55;
  int nPos = 0;
  for (int32_t nID : m_listStripPersonIDs.m_lstValues) {
    const bool bOnPage = nPos / kWrldStripPageSize == m_nStripPage;
    ++nPos;
    CPerson* pPerson = m_pCampaignData->m_personList.FindById(nID);
    if (!pPerson) continue;
    const int32_t nSpriteID = WRLD_SPRITE_STRIP_PERSON + nID;
    CDDSprite* pPortrait = pScene->GetSprite(nSpriteID);
    if (!pPortrait) {
      pPortrait = pScene->NewSprite1(pStrip, LoadMiniPortraitImageSet(pPerson), nSpriteID, x, 393,
                                     1000);
      if (!pPortrait) continue;
      if (pPerson->m_nWorldArmyID >= 0) {
        if (pPerson->m_nBusyTurns != 0)
          pScene->NewSprite1(pPortrait, WRLD_SET_ROW_BUSY, WRLD_SPRITE_STRIP_BADGE_BUSY + nID, -4,
                             -4, 1);
        else
          pScene->NewSprite1(pPortrait, WRLD_SET_ROW_IN_ARMY, WRLD_SPRITE_STRIP_BADGE_ARMY + nID,
                             -2, -2, 1);
      }
    }
    if (!bOnPage) {
      pPortrait->SetVisible(false);
      continue;
    }
    pPortrait->SetX(pStrip->m_nX + x);
    pPortrait->SetVisible(bVisible);
    pPortrait->SetColumn(0);
    x += pPortrait->m_nWidth + 4;
  }
  if (CDDSprite* pPrev = pScene->GetSprite(WRLD_SPRITE_STRIP_PREV_PAGE))
    pPrev->SetVisible(m_nStripPage > 0);
  if (CDDSprite* pNext = pScene->GetSprite(WRLD_SPRITE_STRIP_NEXT_PAGE))
    pNext->SetVisible(m_nStripPage < nPages - 1);
}
