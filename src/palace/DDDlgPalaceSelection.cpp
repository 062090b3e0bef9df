// What a left press selects on every palace page: a castle or an army of the map, a nation, the
// rows of the person list, the view and overlay buttons; the view-mode switches; and the palace's
// answer to a world army leaving the campaign while it is open.
#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "engine2d/render/Renderer.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "palace/DDDlgPalace.h"
#include "persons/Person.h"
#include "shell/CursorStyles.h"
#include "shell/GameFlags.h"

namespace {

// Turns a left press into a selection by decoding the pressed sprite's id, a family base plus the
// object's own id. A press on a sprite first runs through the castle, army and deselect cases,
// then the person rows, and reaches the map buttons only when no row was hit. These cases share
// the selected nation, castle, army, row and person fields, and mostly change them before
// rebuilding the lists and refreshing the page. When an army leaves, its selection and sprites go
// first, and it is held out of the army lists while the person list is rebuilt.
bool InMapRect(const CPoint2i& pt) {
  return pt.m_nX >= PALACE_MAP_LEFT && pt.m_nX < PALACE_MAP_RIGHT && pt.m_nY >= PALACE_MAP_TOP &&
         pt.m_nY < PALACE_MAP_BOTTOM;
}

// Ends the cursor style that GAME_SetCursorStyle(2, true) began. The two calls must stay paired,
// so a return added between them needs its own pop.
void PopCursor() {
  if (g_pRenderer) g_pRenderer->PopCursor();
}

// The object of a family sprite: its id less the base when that lies in 0 .. nLimit, else -1.
int32_t Decode(int32_t nSpriteID, int32_t nBase, int32_t nLimit) {
  // The limit is inclusive: with base 1000 and limit 500, id 1500 gives 500, while 1501 and 999
  // give -1. Object 0 is a valid result, so callers must compare with -1 and not with zero.
  const int32_t n = nSpriteID - nBase;
  return n >= 0 && n <= nLimit ? n : -1;
}

}  // namespace

void CDDDlgPalace::SetMapView(int32_t nMode) {
  // The mode is stored before the lists, mask and highlights are redone, so that they can follow
  // the new view. The messenger page sorts its persons by key 2 here and leaves m_nPersonSortKey
  // unchanged.
  m_eMapViewMode = nMode;
  BuildPersonList(GetActiveModeTab() == PALACE_TAB_MESSENGER ? 2 : m_nPersonSortKey);
  BuildCityList(m_nCitySortKey);
  PaintTradeMask();
  m_nFirstRow = 0;
  ShowSelectionHighlights(true);
  GAME_SetCursorStyle(2, true);
  RefreshPage(true, true);
  PopCursor();
}

int CDDDlgPalace::OnSelectLButtonDown(uint32_t dwKeyFlags, const CPoint2i& pt, bool* pbHandled,
                                      bool bAllowDeselect) {
  // The flag stays false and the result is 0 on each path, so the caller learns nothing from
  // either about what was selected.
  if (pbHandled) *pbHandled = false;
  CCampaignData* pCampaign = Campaign();
  if (!pCampaign) return 0;
  const EGameVariant v = GAME_GetVariant();
  const bool bUlvoIrda = IsUlvoOrIrda();
  const int32_t nTab = GetActiveModeTab();
  const int32_t nPlayerID = m_pPlayerNation ? m_pPlayerNation->m_nID : -1;
  CDDSprite* pSprite = GetSpriteAtPoint(pt, true, false, false);

  auto rebuildLists = [this]() {
    BuildPersonList(m_nPersonSortKey);
    BuildCityList(m_nCitySortKey);
  };
  auto hideMakeTreaty = [this]() {
    if (CDDSprite* p = GetSprite(0)) p->SetVisible(false);
  };

  if (!pSprite) {
    if (!InMapRect(pt)) return 0;
    // A press on the empty map: the focus and the armies go; Ulvo and Irda drop everything.
    const bool bHadCastle = m_nSelectedCastleID != -1;
    if (bHadCastle) PaintTradeMask();
    hideMakeTreaty();
    m_lstSelectedArmyIDs.RemoveAll();
    m_nFocusCastleID = -1;
    if (bUlvoIrda) {
      m_nSelectedCastleID = -1;
      m_nSelectedNationID = -1;
      m_nMaskNationID = -1;
      m_lstSelectedRows.RemoveAll();
      m_lstSelectedPersonIDs.RemoveAll();
    }
    rebuildLists();
    m_nFirstRow = 0;
    m_nFirstCityRow = 0;
    RefreshPage(true, true);
    return 0;
  }

  const int32_t nID = pSprite->m_nID;
  int32_t nCastleID = Decode(nID, PALACE_BASE_CASTLE_FLAG, 500);
  if (nCastleID == -1) nCastleID = Decode(nID, PALACE_BASE_GOVERNOR_TINY, 500);
  // On the foreign page a sprite that is no castle stands for the selected castle row. The castle
  // case then wins over the army case, unless the castle is not found in the campaign.
  if (nCastleID == -1 && nTab == PALACE_TAB_FOREIGN && m_nSelectedCastleRowID != -1)
    nCastleID = m_nSelectedCastleRowID;
  const int32_t nArmyID = Decode(nID, PALACE_BASE_ARMY, 10000);

  if (CCastle* pCastle = nCastleID != -1 ? pCampaign->m_castleList.FindByID(nCastleID) : nullptr) {
    // Ulvo and Irda select the castle's nation on any page, the others only on the foreign page.
    // Elsewhere Brask falls back to its own nation, and the remaining variants leave the selection
    // as it is.
    const bool bSelectNation = bUlvoIrda || nTab == PALACE_TAB_FOREIGN;
    if (bSelectNation) {
      const int32_t n = pCastle->GetNationID();
      m_nSelectedNationID = n;
      m_nSelectedCastleID = pCastle->m_nID;
      m_nFocusCastleID = pCastle->m_nID;
      m_nMaskNationID = n;
      if (CDDSprite* p = GetSprite(0)) p->SetVisible(nTab == PALACE_TAB_TREATY);
      PaintTreatyMask(m_nMaskNationID, false);
      // The old flag is reset before its id is overwritten, and the new one is lit last. Pressing
      // a castle of the same nation therefore still ends with its flag in column 2.
      if (CDDSprite* pOld = GetSprite(m_nSelectedNationFlagID)) pOld->SetColumn(0);
      m_nPreviousNationFlagID = m_nSelectedNationFlagID;
      m_nSelectedNationFlagID = PALACE_BASE_NATION_FLAG + n;
      if (CDDSprite* pNew = GetSprite(m_nSelectedNationFlagID)) pNew->SetColumn(2);
      SetMapViewNation();
      ShowSelectionHighlights(true);
      m_nFirstRow = 0;
      m_nFirstCityRow = 0;
      // Selected rows are positions in the person list, so they would point at other persons once
      // the list is rebuilt for another nation.
      m_lstSelectedRows.RemoveAll();
      m_lstSelectedPersonIDs.RemoveAll();
      GAME_SetCursorStyle(2, true);
      rebuildLists();
      RefreshPage(true, true);
      if (nTab == PALACE_TAB_MAIN || nTab == PALACE_TAB_GOVERNOR) ShowCityList(true);
      if (nTab != -1) ShowPersonList(true);
      PopCursor();
    } else if (v == EGameVariant::Brask) {
      // Brask keeps its own nation selected outside the foreign-nation page.
      m_nSelectedNationID = nPlayerID;
      // The player's capital is selected, not the castle that was pressed; without a capital the
      // id is -1.
      m_nSelectedCastleID = m_pCapitalCastle ? m_pCapitalCastle->m_nID : -1;
      m_nFocusCastleID = m_nSelectedCastleID;
      m_nMaskNationID = nPlayerID;
      if (CDDSprite* p = GetSprite(0)) p->SetVisible(nTab == PALACE_TAB_TREATY);
      PaintTreatyMask(m_nMaskNationID, false);
      m_nFirstRow = 0;
      m_nFirstCityRow = 0;
      GAME_SetCursorStyle(2, true);
      rebuildLists();
      ShowPersonList(true);
      if (nTab == PALACE_TAB_MAIN || nTab == PALACE_TAB_GOVERNOR) ShowCityList(true);
      PopCursor();
    }
  } else if (CWorldArmy* pArmy = nArmyID != -1 ? pCampaign->m_worldArmyList.FindByID(nArmyID) : nullptr) {
    // An army of another type does not replace the army selection, yet it still clears the nation
    // and castle and has its sprite lit below.
    if (pArmy->m_nType == 0 || pArmy->m_nType == 1) {
      m_lstSelectedArmyIDs.RemoveAll();
      m_lstSelectedArmyIDs.AddTail(pArmy->m_nID);
    }
    m_nSelectedNationID = -1;
    m_nMaskNationID = -1;
    m_nSelectedCastleID = -1;
    hideMakeTreaty();
    pSprite->SetColumn(2);
    PaintTradeMask();
    rebuildLists();
    RefreshPage(true, true);
  } else if (InMapRect(pt) && !(nID >= 22 && nID <= 30) && bAllowDeselect &&
             (bUlvoIrda || nTab == PALACE_TAB_MESSENGER)) {
    // Another sprite of the map deselects everything of the map.
    m_lstSelectedArmyIDs.RemoveAll();
    // Sprites 22 to 30 do not come here, so pressing them keeps the map selection. Unlike a press
    // on the empty map, this leaves the selected persons and the first visible row alone.
    m_nSelectedCastleID = -1;
    m_nSelectedNationID = -1;
    m_nMaskNationID = -1;
    hideMakeTreaty();
    m_nFocusCastleID = -1;
    PaintTradeMask();
    rebuildLists();
    if (nTab == PALACE_TAB_MAIN) ShowCityList(true);
    if (nTab != -1) ShowPersonList(true);
    RefreshPage(true, true);
  }

  // List rows: the person row pressed, or the row its sprite belongs to.
  int32_t nPersonID = -1;
  // The press may hit a child of the row, so the search climbs through the parents until an id
  // fits one of the five row id sets.
  for (const CDDSprite* p = pSprite; p && nPersonID == -1; p = p->GetParent())
    for (int32_t nSet = 1; nSet <= 5 && nPersonID == -1; ++nSet) {
      const int32_t nBase = PersonRowID(0, nSet);
      nPersonID = Decode(p->m_nID, nBase, 50000);
    }
  if (nPersonID != -1) {
    m_ptLButtonDown = pt;
    const bool bCtrlAllowed = nTab != PALACE_TAB_MARRIAGE && nTab != PALACE_TAB_COVERT &&
                              nTab != PALACE_TAB_GOVERNOR && nTab != PALACE_TAB_ITEMS &&
                              nTab != PALACE_TAB_MESSENGER && nTab != PALACE_TAB_RANKING;
    const bool bCtrl = (dwKeyFlags & 8) != 0 && bCtrlAllowed;
    bool bAdded = false;
    int32_t nRow = 0;
    for (CPerson* pPerson : m_lstPersons.m_lstPersons) {
      if (!pPerson || pPerson->m_nID != nPersonID) {
        // Null entries are counted too, because nRow must remain the position in m_lstPersons.
        ++nRow;
        continue;
      }
      // A dimmed row leaves the selection unchanged, but the page is still refreshed and
      // m_bAddToSelection becomes false.
      const bool bDisabled = (pSprite->m_dwFlags & RF_TRANSLUCENT) && pSprite->GetAlpha() < 1.0f;
      if (bDisabled) break;
      if (m_lstSelectedRows.Contains(nRow)) m_nFirstSelectedRow = nRow;
      if (bCtrl) {
        if (!m_lstSelectedRows.Contains(nRow)) m_lstSelectedRows.AddTail(nRow);
        if (!m_lstSelectedPersonIDs.Contains(nPersonID)) m_lstSelectedPersonIDs.AddTail(nPersonID);
        bAdded = true;
      } else {
        // A plain press on a selected row keeps the whole selection. With rows 2 and 4 selected,
        // pressing 4 keeps both and makes 4 the first selected row, while pressing 5 leaves only
        // row 5.
        if (!m_lstSelectedRows.Contains(nRow)) {
          m_lstSelectedRows.RemoveAll();
          m_lstSelectedRows.AddTail(nRow);
          m_nSelectedPersonID = nPersonID;
        }
        // Ids are tested apart from rows, since a rebuilt list can put another person at the same
        // row number.
        if (!m_lstSelectedPersonIDs.Contains(nPersonID)) {
          m_lstSelectedPersonIDs.RemoveAll();
          m_lstSelectedPersonIDs.AddTail(nPersonID);
          m_nSelectedPersonID = nPersonID;
        }
      }
      break;
    }
    if (nTab == PALACE_TAB_RANKING) {
      ClampListRows();
      FillPersonListRows(true);
    } else {
      RefreshPage(true, false);
    }
    m_bAddToSelection = bAdded;
    return 0;
  }

  // The map's buttons.
  auto toggle = [this](int32_t nButton) {
    // A missing button counts as switched off, so the caller does not release the neighbouring
    // overlays. Any column other than 2 becomes 2.
    CDDSprite* p = GetSprite(nButton);
    if (!p) return false;
    p->SetColumn(p->GetColumn() == 2 ? 0 : 2);
    return p->GetColumn() == 2;
  };
  auto release = [this](int32_t nButton) {
    if (CDDSprite* p = GetSprite(nButton)) p->SetColumn(0);
  };
  auto commonEnding = [this]() {
    GAME_SetCursorStyle(2, true);
    RefreshPage(true, true);
    PopCursor();
  };
  switch (nID) {
    case PALACE_SPRITE_CITY_UP:
    case PALACE_SPRITE_CITY_DOWN:
      pSprite->SetColumn(2);
      break;
    case PALACE_BTN_VIEW_NATION:
      SetMapViewNation();
      break;
    case PALACE_BTN_VIEW_CITY:
      SetMapViewCity();
      break;
    case PALACE_BTN_VIEW_ARMIES:
      SetMapViewArmies();
      break;
    case PALACE_BTN_VIEW_GOVERNOR:
      // Follows the steps of SetMapView, but keeps the stored person sort key on the messenger
      // page too.
      m_eMapViewMode = 2;
      rebuildLists();
      PaintTradeMask();
      m_nFirstRow = 0;
      ShowSelectionHighlights(true);
      commonEnding();
      break;
    case PALACE_BTN_TRADE:
      toggle(PALACE_BTN_TRADE);
      commonEnding();
      break;
    case PALACE_BTN_TREATY:
      // Treaty, influence and friendliness exclude one another: switching one on releases the
      // other two, while switching it off touches neither.
      if (toggle(PALACE_BTN_TREATY)) {
        release(PALACE_BTN_INFLUENCE);
        release(PALACE_BTN_FRIENDLINESS);
      }
      // The player's own nation and capital are selected whether the overlay went on or off, and
      // before the refresh that shows them.
      m_nSelectedNationID = nPlayerID;
      m_nSelectedCastleID = m_pCapitalCastle ? m_pCapitalCastle->m_nID : -1;
      commonEnding();
      break;
    case PALACE_BTN_INFLUENCE:
      if (toggle(PALACE_BTN_INFLUENCE)) {
        release(PALACE_BTN_TREATY);
        release(PALACE_BTN_FRIENDLINESS);
      }
      RefreshPage(true, true);
      break;
    case PALACE_BTN_FRIENDLINESS:
      if (toggle(PALACE_BTN_FRIENDLINESS)) {
        release(PALACE_BTN_TREATY);
        release(PALACE_BTN_INFLUENCE);
      }
      commonEnding();
      break;
    default:
      break;
  }
  return 0;
}

void CDDDlgPalace::OnWorldArmyRemoved(CWorldArmy* pArmy) {
  CCampaignData* pCampaign = Campaign();
  if (!pArmy || !pCampaign) return;
  const int32_t nTab = GetActiveModeTab();
  HideCurrentPage(false, true);
  // Nothing may point at the army afterwards: its selection, its highlight and its symbol go.
  while (m_lstSelectedArmyIDs.Contains(pArmy->m_nID)) m_lstSelectedArmyIDs.m_lstValues.remove(pArmy->m_nID);
  if (m_nSelectedArmyRowID == pArmy->m_nID) m_nSelectedArmyRowID = -1;
  DeleteSprite(pArmy->m_nID + PALACE_BASE_ARMY);
  DeleteSprite(pArmy->m_nID + PALACE_BASE_ARMY_HIGHLIGHT);
  // The pages are shown again without the army; the map removes it for good afterwards.
  CNation* pNation = m_pPlayerNation;
  // The pointer is compared as well as the id, so another army with the same id in the nation's
  // list is not taken out.
  const bool bInNation = pNation && pNation->m_listWorldArmies.FindByID(pArmy->m_nID) == pArmy;
  if (bInNation) pNation->m_listWorldArmies.Remove(pArmy);
  // The army comes out of both lists only while the person list is rebuilt, then goes back for the
  // caller to remove. It must still be in the campaign's list at the call, because it is added
  // back there without a test.
  pCampaign->m_worldArmyList.Remove(pArmy);
  if (CDDSprite* pTab = GetSprite(nTab)) pTab->SetColumn(2);
  switch (nTab) {
    case PALACE_TAB_MAIN:
    case PALACE_TAB_MARRIAGE:
    case PALACE_TAB_ITEMS:
    case PALACE_TAB_GOVERNOR:
    case PALACE_TAB_MESSENGER:
      BuildPersonList(m_nPersonSortKey);
      ShowPersonList(true);
      break;
    default:
      break;
  }
  if (bInNation) pNation->m_listWorldArmies.Add(pArmy);
  pCampaign->m_worldArmyList.Add(pArmy);
}
