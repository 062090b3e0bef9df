// The army management table's rows: which of a person's cells show in the current tab and in the
// scrolled window of twelve rows, and his status marker (busy, in an army, idle).
#include <string>

#include "campaign/CampaignData.h"
#include "engine2d/scene/DDScrollScene.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/TextFitting.h"
#include "nations/WorldArmy.h"
#include "nations/WorldArmyList.h"
#include "persons/Person.h"
#include "persons/PersonList.h"
#include "worldmap/DDModeWrld.h"
#include "worldmap/DDModeWrldPanelIds.h"

namespace {

// The blocks of a tab's row (base + person id, the first being the name column's own block),
// whether the name is shortened, and the tab's status column header.
struct STabColumns {
  int32_t nFirstBlock;
  int nBlocks;
  bool bShortenName;
  int32_t nStatusHeader;
};
constexpr STabColumns kTabs[5] = {{196, 10, true, 104278},
                                  {550208, 8, true, 104288},
                                  {1000218, 6, false, 104296},
                                  {1350226, 6, true, 104304},
                                  {1700234, 5, false, 104311}};
constexpr int32_t kBlockStep = 50001;
constexpr int32_t kSpouseBlock = 1900238;  // the family tab's spouse name
constexpr int kWindowRows = 12;

}  // namespace

void CDDModeWrld::ShowPersonnelTabColumns(int nTab, bool bShow) {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene || nTab < 1 || nTab > 5) return;
  const STabColumns& tab = kTabs[nTab - 1];
  int nRow = 0;
  for (CPerson* pPerson : m_listPersons) {
    const int nThisRow = nRow++;
    if (!pPerson) continue;
    const int32_t id = pPerson->m_nID;
    const bool bInWindow =
        nThisRow >= m_nPersonnelFirstRow && nThisRow < m_nPersonnelFirstRow + kWindowRows;
    // The spouse's portrait hangs under the name cell and follows the show flag either way.
    auto spouse = [&]() {
      if (nTab != 5 || !pScene->GetTextBlock(kSpouseBlock + id)) return;
      if (CDDSprite* p = pScene->GetSprite(WRLD_SPRITE_SPOUSE_TINY + pPerson->m_nSpouseID))
        p->SetVisible(bShow);
    };
    if (!bInWindow) {
      for (int n = 0; n < tab.nBlocks; ++n)
        if (CTextBlock* p = pScene->GetTextBlock(tab.nFirstBlock + n * kBlockStep + id))
          p->m_dwFlags |= RF_HIDDEN;
      spouse();
      continue;
    }
    if (bShow) {
      if (CDDSprite* pName = pScene->GetSprite(WRLD_SPRITE_PERSON_ROW + id))
        if (CTextBlock* pCaption = pName->GetCaption()) {
          pCaption->SetText(pPerson->GetDisplayName());
          if (tab.bShortenName) GAME_FitTextToWidth(pCaption, 65, 1, 3);
        }
    }
    for (int n = 1; n < tab.nBlocks; ++n)
      if (CTextBlock* p = pScene->GetTextBlock(tab.nFirstBlock + n * kBlockStep + id)) {
        if (bShow)
          p->m_dwFlags &= ~RF_HIDDEN;
        else
          p->m_dwFlags |= RF_HIDDEN;
      }
    spouse();
  }
}

void CDDModeWrld::UpdatePersonStatusColumn(CPerson* pPerson, bool bVisible) {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene || !pPerson || !m_pCampaignData) return;
  const int32_t id = pPerson->m_nID;
  const bool bTab = m_nPersonnelTab >= 1 && m_nPersonnelTab <= 5;
  const CDDSprite* pHeader = bTab ? pScene->GetSprite(kTabs[m_nPersonnelTab - 1].nStatusHeader)
                                  : nullptr;
  const int32_t x = pHeader ? pHeader->m_nX : 0;
  CDDSprite* pBusy = pScene->GetSprite(WRLD_SPRITE_ROW_BUSY + id);
  CDDSprite* pIdle = pScene->GetSprite(WRLD_SPRITE_ROW_IDLE + id);
  CDDSprite* pInArmy = pScene->GetSprite(WRLD_SPRITE_ROW_IN_ARMY + id);
  for (CDDSprite* p : {pBusy, pIdle, pInArmy})
    if (p) p->SetVisible(false);
  for (int32_t nBase : kWrldRowStatusValue)
    if (CTextBlock* p = pScene->GetTextBlock(nBase + id)) p->m_dwFlags |= RF_HIDDEN;

  const CWorldArmyList& armies = m_pCampaignData->m_worldArmyList;
  const CWorldArmy* pArmy =
      pPerson->m_nWorldArmyID >= 0 ? armies.FindByID(pPerson->m_nWorldArmyID) : nullptr;
  // An army that no longer lists him keeps him busy, whatever his counter says.
  const bool bLeftArmy = pArmy && !pArmy->m_listPersons.Contains(pPerson);
  const bool bBusy =
      bLeftArmy || (pPerson->m_nBusyTurns > 0 && pPerson->GetAge(PERSON_CURRENT_YEAR) >= 15);
  if (!bBusy) {
    CDDSprite* p = armies.FindByPersonID(id) ? pInArmy : pIdle;
    if (p) {
      p->SetX(x);
      p->SetVisible(true);
    }
    return;
  }
  if (pBusy) {
    pBusy->SetX(x);
    pBusy->SetVisible(true);
  }
  if (!bTab) return;
  CTextBlock* pValue = pScene->GetTextBlock(kWrldRowStatusValue[m_nPersonnelTab - 1] + id);
  if (!pValue) return;
  const std::string s = std::to_string(pPerson->m_nBusyTurns);
  pValue->SetText(std::u16string(s.begin(), s.end()).c_str());
  pValue->m_nX = x + 15;
  if (pBusy) pValue->m_nY = pBusy->m_nY;
  if (bVisible)
    pValue->m_dwFlags &= ~RF_HIDDEN;
  else
    pValue->m_dwFlags |= RF_HIDDEN;
}
