// What every page of the palace shares: the page refresh, the clamping of the list scroll
// positions, the person and city lists (gathering, sorting, rows), the nation summary, hiding
// and rebuilding the active page, and the page switchers.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "engine2d/render/Renderer.h"
#include "engine2d/scene/TextBlock.h"
#include "foundation/strings/MyString.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "palace/DDDlgPalace.h"
#include "persons/Person.h"
#include "shell/CursorStyles.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/NameLookup.h"

namespace {

// Column 2 is the pressed picture of a button on these pages. A sprite that was not built counts
// as not pressed, so callers can pass GetSprite's result straight in.
bool IsPressed(const CDDSprite* p) { return p && p->GetColumn() == 2; }

// The null test lets the pages name sprites that only some variants build.
void Show(CDDSprite* p, bool bShow) {
  if (p) p->SetVisible(bShow);
}

// The row sprites' id steps between the five column sets.
constexpr int32_t kColumnSetStep = 50001;
// Where the rows start until the list panels give them their header: below the map, left.
constexpr int32_t kPersonRowsX = 30;
// 420 is only the fallback: RowsTop returns it while header 7808659 does not exist, and the
// header's lower edge once it does.
constexpr int32_t kPersonRowsY = 420;
constexpr int32_t kCityRowsX = 620;
constexpr int32_t kCityRowsY = 420;

// The rows of a list start under its first column header, or at y without headers.
int32_t RowsTop(const CDDDialog& d, int32_t nHeader, int32_t y) {
  // Sprite coordinates are absolute, so the dialog's top is taken off to get a dialog position. A
  // header at y 500 and 20 high in a dialog whose top is 60 gives 500 - 60 + 20 = 460.
  const CDDSprite* p = d.GetSprite(nHeader);
  return p ? p->m_nY - d.m_rect.m_nTop + p->m_nHeight : y;
}

}  // namespace

// A person has one row sprite per column set, and this maps person and set to its id. Set 3 adds 2
// * 50001 = 100002 to the id of set 1. CreatePersonRow builds the same ids from its own table of
// row bases, so the step here and the bases there have to change together.
int32_t CDDDlgPalace::PersonRowID(int32_t nPersonID, int32_t nColumnSet) {
  // A set outside 1 to 5 is read as set 1, so a column set not yet chosen still leads to a valid
  // row.
  const int32_t nSet = nColumnSet < 1 || nColumnSet > 5 ? 1 : nColumnSet;
  return nPersonID + PALACE_BASE_PERSON_ROW + (nSet - 1) * kColumnSetStep;
}

// False while there is no player nation, which makes IsPersonRowDimmed treat the person as
// foreign.
bool CDDDlgPalace::IsPlayerRowPerson(const CPerson* pPerson) const {
  return pPerson && m_pPlayerNation && pPerson->m_nNationID == m_pPlayerNation->m_nID;
}

// Brings the scroll position of the list concerned back into range after its length changed or an
// arrow moved it, and tells whether it had to move. It changes the position only; the caller has
// to fill the rows afterwards for the move to be seen.
bool CDDDlgPalace::ClampListRows() {
  auto clamp = [](int32_t& nFirst, int32_t nCount) {
    // The highest first row is the one that puts the last person on the last visible line: ten
    // persons more than the window holds give 10. The max with 0 covers a list shorter than the
    // window and keeps std::clamp's upper bound from falling below its lower one, which would be
    // undefined.
    const int32_t nMax = std::max(0, nCount - PALACE_PERSON_ROWS);
    const int32_t nOld = nFirst;
    nFirst = std::clamp(nFirst, 0, nMax);
    return nFirst != nOld;
  };
  auto clampCities = [](int32_t& nFirst, int32_t nCount) {
    // The city list shows its own number of rows: with the person list's bound its last two
    // cities could never be scrolled into view.
    const int32_t nMax = std::max(0, nCount - PALACE_CITY_ROWS);
    const int32_t nOld = nFirst;
    nFirst = std::clamp(nFirst, 0, nMax);
    return nFirst != nOld;
  };
  const int32_t nTab = GetActiveModeTab();
  // Ulvo and Irda keep a single position, m_nFirstRow, whichever list the page scrolls. The
  // governor page therefore measures it against the cities, and the other pages against the
  // persons.
  if (IsUlvoOrIrda()) {
    // Without an active tab the count passed is 0, so the position returns to the first row.
    if (nTab == -1) return clamp(m_nFirstRow, 0);
    if (nTab == PALACE_TAB_GOVERNOR) return clampCities(m_nFirstRow, m_listCities.GetCount());
    return clamp(m_nFirstRow, m_lstPersons.GetCount());
  }
  switch (nTab) {
    case PALACE_TAB_MAIN:
    case PALACE_TAB_GOVERNOR:
    case PALACE_TAB_MESSENGER:
      // These pages hold two lists, and the pressed arrow tells which one was scrolled. Only that
      // list's position is checked; with no arrow pressed nothing moves and the result is false.
      if (IsPressed(GetSprite(PALACE_SPRITE_PERSON_UP)) ||
          IsPressed(GetSprite(PALACE_SPRITE_PERSON_DOWN)))
        return clamp(m_nFirstRow, m_lstPersons.GetCount());
      if (IsPressed(GetSprite(PALACE_SPRITE_CITY_UP)) || IsPressed(GetSprite(PALACE_SPRITE_CITY_DOWN)))
        return clampCities(m_nFirstCityRow, m_listCities.GetCount());
      return false;
    case PALACE_TAB_MARRIAGE:
    case PALACE_TAB_ITEMS:
    case PALACE_TAB_RANKING:
    case PALACE_TAB_FOREIGN:
      return clamp(m_nFirstRow, m_lstPersons.GetCount());
    default:
      return false;
  }
}

// Brings the sprites of the active page in line with the dialog's state: rows, view buttons,
// overlays, then castles and armies on the map. It works from the pressed tab and buttons, so
// these must be set before the call. With bShow false the same walk hides everything it would have
// shown.
void CDDDlgPalace::RefreshPage(bool bShow, bool bRepaintMasks) {
  const int32_t nTab = GetActiveModeTab();
  // Comes before the rows are filled, because FillPersonListRows places each row relative to
  // m_nFirstRow.
  ClampListRows();
  const bool bUlvoIrda = IsUlvoOrIrda();
  // The governor page has no case of its own and refreshes no rows here; it takes part only in the
  // steps after the switch.
  switch (nTab) {
    case PALACE_TAB_MAIN:
      FillPersonListRows(bShow);
      if (!bUlvoIrda) ShowCityList(bShow);
      break;
    case PALACE_TAB_MARRIAGE:
      if (!bUlvoIrda) FillPersonListRows(bShow);
      break;
    case PALACE_TAB_ITEMS:
    case PALACE_TAB_RANKING:
      FillPersonListRows(bShow);
      break;
    case PALACE_TAB_FOREIGN:
      FillPersonListRows(bShow);
      if (!bUlvoIrda) ShowCastleRows(bShow);
      break;
    case PALACE_TAB_MESSENGER:
      if (!bUlvoIrda) {
        FillPersonListRows(bShow);
        ShowCastleRows(bShow);
        ShowArmyRows(bShow);
      }
      break;
    default:
      break;
  }
  // The view buttons: the one of the mode is pressed.
  const int32_t kModeButtons[] = {PALACE_BTN_VIEW_NATION, PALACE_BTN_VIEW_CITY,
                                  PALACE_BTN_VIEW_GOVERNOR, PALACE_BTN_VIEW_ARMIES};
  // The index in the table is the view mode itself: 0 nation, 1 city, 2 governor, 3 armies.
  // Reordering the table would press the wrong button.
  for (int32_t nMode = 0; nMode < 4; ++nMode)
    if (CDDSprite* p = GetSprite(kModeButtons[nMode])) {
      p->SetVisible(bShow);
      p->SetColumn(m_eMapViewMode == nMode ? 2 : 0);
    }
  // On these four pages Ulvo and Irda scroll with the person arrows alone, as they have one scroll
  // position. The person arrows are shown unpressed and the city arrows are put away.
  if (bUlvoIrda && (nTab == PALACE_TAB_MAIN || nTab == PALACE_TAB_MARRIAGE ||
                    nTab == PALACE_TAB_GOVERNOR || nTab == PALACE_TAB_ITEMS)) {
    for (int32_t nID : {PALACE_SPRITE_PERSON_UP, PALACE_SPRITE_PERSON_DOWN})
      if (CDDSprite* p = GetSprite(nID)) {
        p->SetVisible(bShow);
        p->SetColumn(0);
      }
    for (int32_t nID : {PALACE_SPRITE_CITY_UP, PALACE_SPRITE_CITY_DOWN, 304557, 304558})
      Show(GetSprite(nID), false);
  }

  // The overlays follow their buttons.
  CDDSprite* pTrade = GetSprite(PALACE_BTN_TRADE);
  // The trade button and its overlay exist for the player only with this flag set. Without it both
  // are hidden, even if the button was left pressed.
  if (g_dwGameFlags2 & 0x40) {
    Show(pTrade, bShow);
    const bool bTrade = bShow && IsPressed(pTrade);
    // The mask is made and painted the first time it is wanted. Later refreshes find the sprite
    // and only show or hide it, so this function does not paint it a second time.
    if (bTrade && !GetSprite(PALACE_SPRITE_TRADE_MASK)) {
      if (CDDSprite* p = EnsureMask(PALACE_SET_TRADE_MASK, PALACE_SPRITE_TRADE_MASK)) {
        // One layer above the treaty and influence masks at 1000, and below the list rows at 1205.
        p->SetZOrder(1001);
        p->SetTranslucent(false, false);
        p->SetAlpha(0.9f);
        PaintTradeMask();
      }
    }
    Show(GetSprite(PALACE_SPRITE_TRADE_MASK), bTrade);
  } else {
    Show(pTrade, false);
    Show(GetSprite(PALACE_SPRITE_TRADE_MASK), false);
  }
  CDDSprite* pTreatyBtn = GetSprite(PALACE_BTN_TREATY);
  CDDSprite* pFriendBtn = GetSprite(PALACE_BTN_FRIENDLINESS);
  Show(pTreatyBtn, bShow);
  Show(pFriendBtn, bShow);
  // Treaty and friendliness share one mask sprite, so either button brings it up. Which of the two
  // is painted is decided by the last argument of PaintTreatyMask.
  const bool bTreaty = bShow && (IsPressed(pTreatyBtn) || IsPressed(pFriendBtn));
  if (bTreaty && !GetSprite(PALACE_SPRITE_TREATY_MASK)) {
    if (CDDSprite* p = EnsureMask(PALACE_SET_TREATY_MASK, PALACE_SPRITE_TREATY_MASK)) {
      p->SetZOrder(1000);
      p->SetTranslucent(false, false);
      p->SetAlpha(0.4f);
      PaintTreatyMask(m_nMaskNationID, false);
    }
  }
  // The shared mask still holds what was painted last, so a change of nation or a switch between
  // the two buttons needs a repaint. Callers that changed neither can pass bRepaintMasks false and
  // keep the picture.
  if (bTreaty && bRepaintMasks) PaintTreatyMask(m_nSelectedNationID, IsPressed(pFriendBtn));
  Show(GetSprite(PALACE_SPRITE_TREATY_MASK), bTreaty);
  CDDSprite* pInfluenceBtn = GetSprite(PALACE_BTN_INFLUENCE);
  Show(pInfluenceBtn, bShow);
  const bool bInfluence = bShow && IsPressed(pInfluenceBtn);
  if (bInfluence && !GetSprite(PALACE_SPRITE_INFLUENCE_MASK)) {
    if (CDDSprite* p = EnsureMask(PALACE_SET_INFLUENCE_MASK, PALACE_SPRITE_INFLUENCE_MASK)) {
      p->SetZOrder(1000);
      p->SetTranslucent(true, false);
      p->SetAlpha(0.4f);
      PaintInfluenceMask();
    }
  }
  Show(GetSprite(PALACE_SPRITE_INFLUENCE_MASK), bInfluence);

  // Castles and armies of the map by the view mode (only Brask and Ozul build them).
  CCampaignData* pCampaign = Campaign();
  if (!pCampaign) return;
  // The governors' portraits replace the castle flags in one mode only: mode 2 for Ulvo and Irda,
  // mode 1 for the others. In every other mode the flags are shown.
  const bool bPortraitMode = m_eMapViewMode == (bUlvoIrda ? 2 : 1);
  for (CCastle* pCastle : pCampaign->m_castleList.m_lstCastles) {
    if (!pCastle || pCastle->IsSpecialCastle()) continue;
    bool bSelected = false;
    // What counts as selected follows the mode. The nation view marks every castle of the selected
    // nation, the army view the castle in focus, and the two remaining views the single selected
    // castle.
    if (m_eMapViewMode == 0) bSelected = pCastle->GetNationID() == m_nSelectedNationID;
    else if (m_eMapViewMode == 3) bSelected = pCastle->m_nID == m_nFocusCastleID;
    else bSelected = pCastle->m_nID == m_nSelectedCastleID;
    // Portrait and flag are both updated whatever the mode, since the one that goes out of use has
    // to be hidden.
    if (CDDSprite* pPortrait = GetSprite(pCastle->m_nID + PALACE_BASE_GOVERNOR_TINY)) {
      pPortrait->SetVisible(bShow && bPortraitMode);
      // A portrait without a governor is never pressed.
      const bool bHasGovernor = GetSpriteTag(pPortrait->m_nID) != -1;
      pPortrait->SetColumn(bSelected && bHasGovernor ? 2 : 0);
    }
    if (CDDSprite* pFlag = GetSprite(pCastle->m_nID + PALACE_BASE_CASTLE_FLAG)) {
      pFlag->SetColumn(bSelected ? 2 : 0);
      pFlag->SetVisible(bShow && !bPortraitMode);
    }
    // The city flags come on top of the portraits or castle flags in mode 2 and are hidden in the
    // others.
    Show(GetSprite(pCastle->m_nID + PALACE_BASE_CITY_FLAG), bShow && m_eMapViewMode == 2);
  }
  for (CWorldArmy* pArmy : pCampaign->m_worldArmyList.m_lstArmies) {
    // Only armies of type 0 and 1 are handled; the symbol of any other type is left as it is.
    if (!pArmy || (pArmy->m_nType != 0 && pArmy->m_nType != 1)) continue;
    CDDSprite* pSymbol = GetSprite(pArmy->m_nID + PALACE_BASE_ARMY);
    if (!pSymbol) continue;
    // Selected armies are marked on Brask's foreign page only. Elsewhere the symbol goes back to
    // column 0, which also removes a mark left over from that page.
    const bool bSelected = GAME_GetVariant() == EGameVariant::Brask &&
                           nTab == PALACE_TAB_FOREIGN && m_lstSelectedArmyIDs.Contains(pArmy->m_nID);
    // Army symbols belong to the army view. Unlike portraits and flags they mark a selection with
    // column 1 and not 2.
    pSymbol->SetVisible(bShow && m_eMapViewMode == 3);
    pSymbol->SetColumn(bSelected ? 1 : 0);
  }
}

// Gathers the persons the active page may list, then sorts them. Who is gathered depends on the
// tab, the variant, the view mode and the selected nation, castle or armies, so those must be set
// first. The rows are not shown here: ShowPersonList or FillPersonListRows has to follow.
void CDDDlgPalace::BuildPersonList(int32_t nSortKey) {
  const int32_t nTab = GetActiveModeTab();
  // The old rows are hidden while the old list still exists. FillPersonListRows reaches row
  // sprites through m_lstPersons, so a person dropped from the list would otherwise keep a visible
  // row that no later fill touches.
  if (nTab == PALACE_TAB_MAIN || nTab == PALACE_TAB_MARRIAGE || nTab == PALACE_TAB_GOVERNOR ||
      nTab == PALACE_TAB_ITEMS || nTab == PALACE_TAB_FOREIGN)
    FillPersonListRows(false);
  m_lstPersons.Clear(false);
  CCampaignData* pCampaign = Campaign();
  if (!pCampaign) return;
  const EGameVariant v = GAME_GetVariant();
  const bool bBrask = v == EGameVariant::Brask;
  // The persons of a castle for its own nation; those without a post only with bWithoutPost.
  auto addCastle = [&](const CCastle* pCastle, bool bWithoutPost, bool bDropGeneric) {
    if (!pCastle) return;
    CPersonList found;
    pCastle->CollectPersons(found, false, bWithoutPost, 0, true, false, true, !bWithoutPost);
    for (CPerson* p : found.m_lstPersons) {
      // Someone staying in the castle but belonging to another nation is left out, and so are the
      // dead.
      if (!p || !p->m_bAlive || p->m_nNationID != pCastle->GetNationID()) continue;
      if (bDropGeneric && p->IsGenericCharacter(true)) continue;
      m_lstPersons.AddTail(p);
    }
  };
  // Walks the castles and not the nation's persons, so somebody in none of the nation's castles is
  // not found this way. Castles are visited in list order; the sort at the end of BuildPersonList
  // decides the final order.
  auto addNation = [&](int32_t nNationID, bool bWithoutPost, bool bDropGeneric) {
    for (CCastle* pCastle : pCampaign->m_castleList.m_lstCastles)
      if (pCastle && pCastle->GetNationID() == nNationID) addCastle(pCastle, bWithoutPost, bDropGeneric);
  };
  // Follows the map: the selected nation's castles in mode 0, the selected castle in modes 1 and
  // 2, and the members of the selected armies in mode 3. An army's members are taken without a
  // check of their nation.
  auto addByViewMode = [&](bool bDropGeneric) {
    if (m_eMapViewMode == 0) {
      addNation(m_nSelectedNationID, true, bDropGeneric);
    } else if (m_eMapViewMode == 1 || m_eMapViewMode == 2) {
      // FindByID may find nothing when no castle is selected; addCastle returns at once on null
      // and the list stays empty.
      addCastle(pCampaign->m_castleList.FindByID(m_nSelectedCastleID), true, bDropGeneric);
    } else {
      for (int32_t nArmyID : m_lstSelectedArmyIDs.m_lstValues)
        if (CWorldArmy* pArmy = pCampaign->m_worldArmyList.FindByID(nArmyID))
          for (CPerson* p : pArmy->m_listPersons.m_lstPersons)
            if (p && p->m_bAlive && !(bDropGeneric && p->IsGenericCharacter(true)))
              m_lstPersons.AddTail(p);
    }
  };
  // Without a player nation the id is -1, so addNation looks for castles of nation -1.
  const int32_t nPlayerID = m_pPlayerNation ? m_pPlayerNation->m_nID : -1;
  const bool bPemraLike = v == EGameVariant::Pemra || IsUlvoOrIrda();
  switch (nTab) {
    case PALACE_TAB_MARRIAGE:
      // Ulvo and Irda marry the ruler's family.
      if (!IsUlvoOrIrda()) {
        addNation(nPlayerID, bBrask, true);
      } else {
        BuildMarriagePersonList();
        // The family list beside it stays the player's own.
        BuildRulersFamilyList(m_pPlayerNation);
        SortRulersFamily(m_nFamilySortKey);
      }
      break;
    case PALACE_TAB_GOVERNOR:
      // Pemra's page appoints from the person list as Ozul's does: without it nobody could be
      // dragged onto a city. Ulvo and Irda appoint from their candidates' list; the person list
      // beside it shows the persons as every other page does.
      if (bBrask || v == EGameVariant::Ozul || v == EGameVariant::Pemra) addNation(nPlayerID, bBrask, true);
      else addByViewMode(false);
      break;
    case PALACE_TAB_MESSENGER:
      // Every variant's messenger is picked from this list (Ulvo and Irda open the palace on this
      // page): an empty list would leave no one to send.
      if (!IsUlvoOrIrda()) addNation(nPlayerID, true, true);
      else addByViewMode(false);
      break;
    case PALACE_TAB_FOREIGN:
      addByViewMode(true);
      break;
    default:
      if (bPemraLike)
        addByViewMode(false);
      else
        addNation(nPlayerID, bBrask, true);
      break;
  }

  // SortPersonList replaces a key it does not know by 0. Keeping its answer and not the argument
  // means the next rebuild repeats the order really shown.
  m_nPersonSortKey = SortPersonList(nSortKey);
}

// Tells whether the person cannot be used on the given page. FillPersonListRows draws such a row
// at half opacity and does not show it as selected even when its id is in the selection. pPerson
// must not be null.
bool CDDDlgPalace::IsPersonRowDimmed(const CPerson* pPerson, int32_t nTab) const {
  const bool bGuest = pPerson->IsGuestCharacter();
  // By default a person who is not the player's or cannot be sent to another city.
  const bool bDefault = !IsPlayerRowPerson(pPerson) || !pPerson->CanBeTransferred();
  switch (nTab) {
    case PALACE_TAB_MAIN:
      // Only generals of the player who can be transferred stay bright on the main page.
      return bDefault || pPerson->m_dwJobFlag != PERSON_JOB_GENERAL || bGuest;
    case PALACE_TAB_GOVERNOR:
    case PALACE_TAB_RANKING:
      // The ruler is exempt from the default rule, so he stays bright here even if he cannot be
      // transferred. A guest is dimmed in any case.
      return (bDefault && pPerson->m_dwJobFlag != PERSON_JOB_RULER) || bGuest;
    case PALACE_TAB_ITEMS:
      // Nation and transfer do not matter for items; only ninjas and guests are dimmed.
      return pPerson->m_dwJobFlag == PERSON_JOB_NINJA || bGuest;
    case PALACE_TAB_MARRIAGE:
      // Bright are the unmarried women and an unmarried male ruler. A spouse id other than -1
      // means married, and a man who is not the ruler is dimmed whether married or not.
      return pPerson->m_nSpouseID != -1 || (pPerson->m_bMale && !pPerson->IsRuler()) || bGuest;
    case PALACE_TAB_MESSENGER: {
      if (!pPerson->IsAvailable() || pPerson->m_dwJobFlag == PERSON_JOB_RULER) return true;
      const CCampaignData* pCampaign = pPerson->m_pCampaignData;
      const bool bInArmy = pCampaign && pCampaign->m_worldArmyList.FindByPersonID(pPerson->m_nID);
      // The view mode swaps the two groups. In the nation view guests are dimmed and the others
      // can be sent; in the other views only guests stay bright. Membership in a world army rules
      // a person out in both.
      return bInArmy || (m_eMapViewMode == 0 ? bGuest : !bGuest);
    }
    default:
      return bDefault || bGuest;
  }
}

// Places, dims and fills the row of every listed person, making sprites that do not exist yet.
// Rows outside the window are hidden and not destroyed, so scrolling only moves and shows them. It
// relies on m_nFirstRow being in range, which is why callers clamp first.
void CDDDlgPalace::FillPersonListRows(bool bShow) {
  CDDImageSet* pRowSet = GetImageSet(19);
  if (!pRowSet)
    pRowSet = NewImageSet(FILE_AddVariantFolder("images\\wrld\\dlgPalace_btn_MenuItemBar.bmp").c_str(), 19,
                          1, 3, true);
  const int32_t nTab = GetActiveModeTab();
  const int32_t yFirst = RowsTop(*this, 7808659, kPersonRowsY);
  int32_t i = 0;
  for (CPerson* pPerson : m_lstPersons.m_lstPersons) {
    if (!pPerson) continue;
    const int32_t nID = PersonRowID(pPerson->m_nID, m_nColumnSet);
    CDDSprite* pRow = GetSprite(nID);
    if (!pRow && (pRow = CreatePersonRow(pPerson)) != nullptr)
      for (int32_t nSet = 1; nSet <= 5; ++nSet)  // above the action panel, as every list row
        if (CDDSprite* pSetRow = GetSprite(PersonRowID(pPerson->m_nID, nSet))) pSetRow->SetZOrder(1205);
    if (!pRow) {
      // A plain bar stands in when CreatePersonRow gave no row. It is tagged with the person's id,
      // as the full rows are.
      pRow = NewSprite2(pRowSet, nID, kPersonRowsX, kPersonRowsY, 1205);
      if (!pRow) continue;
      TagSprite(nID, pPerson->m_nID);
    }
    const bool bDimmed = IsPersonRowDimmed(pPerson, nTab);
    pRow->SetTranslucent(bDimmed, false);
    pRow->SetAlpha(bDimmed ? 0.5f : 1.0f);
    // A person who became unusable on this page stays in the selection list, but his row is not
    // drawn as selected.
    pRow->SetColumn(m_lstSelectedPersonIDs.Contains(pPerson->m_nID) && !bDimmed ? 2 : 0);
    // With m_nFirstRow at 4, the person at index 6 stands on visible row 2, two row heights below
    // the header. The one at index 3 gets row -1 and is hidden.
    const int32_t nVisibleRow = i - m_nFirstRow;
    // The height is taken as at least 1, so rows of a sprite without a height do not all fall on
    // the same y.
    pRow->SetPosition(kPersonRowsX, yFirst + nVisibleRow * std::max(1, pRow->m_nHeight), false);
    const bool bVisible = bShow && nVisibleRow >= 0 && nVisibleRow < PALACE_PERSON_ROWS;
    pRow->SetVisible(bVisible);
    // The columns of every set: only the current set's row shows them.
    FillColumnSet1(bVisible && m_nColumnSet == 1, pPerson, pRow->m_nY);
    FillColumnSet2(bVisible && m_nColumnSet == 2, pPerson, pRow->m_nY);
    FillColumnSet3(bVisible && m_nColumnSet == 3, pPerson, pRow->m_nY);
    FillColumnSet4(bVisible && m_nColumnSet == 4, pPerson, pRow->m_nY);
    FillColumnSet5(bVisible && m_nColumnSet == 5, pPerson, pRow->m_nY);
    // Counted only for persons who have a row. The continue statements above skip this, so a
    // missing row leaves no gap in the list.
    ++i;
  }
  // The count covers the whole list and not just the rows in view.
  if (CTextBlock* pCount = GetTextBlock(1083)) {
    char sz[16];
    std::snprintf(sz, sizeof sz, "%d", m_lstPersons.GetCount());
    pCount->SetTextFromNarrow(sz);
  }
}

// Shows or hides the list as a whole: arrows, panel and rows. It shows whatever m_lstPersons
// holds, so BuildPersonList comes first when the page or selection has changed.
void CDDDlgPalace::ShowPersonList(bool bShow) {
  Show(GetSprite(PALACE_SPRITE_PERSON_UP), bShow);
  Show(GetSprite(PALACE_SPRITE_PERSON_DOWN), bShow);
  ShowPersonListPanel(bShow);
  FillPersonListRows(bShow);
}

// Gathers the cities to list and sorts them. Pemra, Brask and Ozul list the player's own; Ulvo and
// Irda follow the map, with the selected nation in mode 0, the focus castle in mode 3 and the
// selected castle otherwise.
void CDDDlgPalace::BuildCityList(int32_t nSortKey) {
  // Done before the list is cleared, since the rows to hide are found through its castles.
  FillCityListRows(false);
  m_listCities.m_lstCastles.clear();
  CCampaignData* pCampaign = Campaign();
  if (!pCampaign) return;
  if (!IsUlvoOrIrda()) {
    if (m_pPlayerNation) pCampaign->m_castleList.GetCastlesOfNation(m_pPlayerNation->m_nID, m_listCities);
  } else if (m_eMapViewMode == 0) {
    pCampaign->m_castleList.GetCastlesOfNation(m_nSelectedNationID, m_listCities);
  } else {
    const int32_t nID = m_eMapViewMode == 3 ? m_nFocusCastleID : m_nSelectedCastleID;
    if (CCastle* pCastle = pCampaign->m_castleList.FindByID(nID)) m_listCities.m_lstCastles.push_back(pCastle);
  }
  // Keys 1 to 17 are kept and anything else becomes 0, the sort by city name. The key also indexes
  // the direction flags on the following lines, so it has to be in range by then.
  m_nCitySortKey = nSortKey >= 1 && nSortKey <= 17 ? nSortKey : 0;
  // A key's direction flag true gives its first order: names Z to A, figures largest first.
  const bool bFirstOrder = m_abCitySortDirection[m_nCitySortKey];
  const int32_t nKey = m_nCitySortKey;
  auto nameOf = [](const CCastle* c) {
    const CTextBlock* p = TextOfIndex(GAME_GetCityDisplayName(c->GetName()));
    return p ? std::u16string(p->GetText()) : std::u16string();
  };
  auto governorOf = [](const CCastle* c) {
    CPerson* p = c->GetGovernor(false);
    return p ? std::u16string(p->GetDisplayName()) : std::u16string();
  };
  // The value of a figure key; the kinds run heavy infantry, light infantry, archers, cavalry,
  // riflemen as the headers do.
  auto figureOf = [nKey](const CCastle* c) -> int64_t {
    // Translates the headers' order into the kind numbers the castle functions take. The third
    // header, archers, is kind 3, and the fourth, cavalry, is kind 2.
    static const int32_t kKinds[5] = {0, 1, 3, 2, 4};
    auto production = [c](int32_t nKind) {
      // The first term is widened to 64 bits so that the whole sum is computed in 64 bits.
      return int64_t{c->GetBaseProduction(nKind)} + c->GetProduction(nKind) + c->GetFacilityBonus(nKind);
    };
    switch (nKey) {
      case 2: return c->m_dwFlags;
      case 3: return static_cast<int64_t>(c->m_personList.m_lstPersons.size());
      case 4: return c->GetTotalTroops(false);
      case 5: return c->CountBuiltFacilities(-1, 1);
      case 6: return production(5);
      case 12: return c->GetResourceAmount(5);
      default:
        // Key 9 is the third production header: 9 - 7 = 2, and kKinds[2] gives kind 3. The stock
        // keys below work the same way from 13, so key 16 gives kKinds[3], kind 2.
        if (nKey >= 7 && nKey <= 11) return production(kKinds[nKey - 7]);
        if (nKey >= 13 && nKey <= 17) return c->GetResourceAmount(kKinds[nKey - 13]);
        return 0;
    }
  };
  // Equal keys keep the castles' id order.
  m_listCities.m_lstCastles.sort([](const CCastle* a, const CCastle* b) { return a->m_nID < b->m_nID; });
  // std::list::sort is stable, which is what preserves the id order of the first pass among equal
  // keys. The reverse order swaps the operands instead of negating the result; a negated
  // comparison would call equal castles less than each other and break the ordering the sort
  // requires.
  m_listCities.m_lstCastles.sort([&](const CCastle* a, const CCastle* b) {
    if (nKey == 0 || nKey == 1) {
      // Names compare by their UTF-16 code units, not by the rules of a language. A castle without
      // a governor has an empty name and sorts before the named ones when ascending.
      const std::u16string x = nKey == 0 ? nameOf(a) : governorOf(a), y = nKey == 0 ? nameOf(b) : governorOf(b);
      return bFirstOrder ? y < x : x < y;
    }
    const int64_t x = figureOf(a), y = figureOf(b);
    return bFirstOrder ? y < x : x < y;
  });
}

void CDDDlgPalace::FillCityListRows(bool bShow) {
  CDDImageSet* pRowSet = GetImageSet(22);
  if (!pRowSet)
    pRowSet = NewImageSet(FILE_AddVariantFolder("images\\wrld\\dlgPalace_panel_info_slot_medium.BMP").c_str(),
                          22, 1, 3, true);
  // Brask scrolls the cities by their own position; the other variants use m_nFirstRow for this
  // list as well.
  const int32_t nFirst = GAME_GetVariant() == EGameVariant::Brask ? m_nFirstCityRow : m_nFirstRow;
  const int32_t yFirst = RowsTop(*this, 7808630, kCityRowsY);
  int32_t i = 0;
  for (CCastle* pCastle : m_listCities.m_lstCastles) {
    // Special castles take no line: the continue skips the count, so the next city closes up.
    if (!pCastle || pCastle->IsSpecialCastle()) continue;
    // CityRowBase gives the id base of the city row group in use, so a castle can own several row
    // sprites, one per group.
    const int32_t nID = pCastle->m_nID + CityRowBase();
    CDDSprite* pRow = GetSprite(nID);
    if (!pRow) pRow = NewSprite2(pRowSet, nID, kCityRowsX, kCityRowsY, 1205);
    if (!pRow) continue;
    pRow->SetColumn(m_lstSelectedCastleIDs.Contains(pCastle->m_nID) ? 2 : 0);
    const int32_t nVisibleRow = i - nFirst;
    pRow->SetPosition(kCityRowsX, yFirst + nVisibleRow * std::max(1, pRow->m_nHeight), false);
    const bool bVisible = bShow && nVisibleRow >= 0 && nVisibleRow < PALACE_CITY_ROWS;
    pRow->SetVisible(bVisible);
    // The other groups' rows of the castle go out of view with their texts.
    for (int32_t nBase : {1539, 2040, 2541, 3043, 3544})
      if (nBase + pCastle->m_nID != nID) Show(GetSprite(nBase + pCastle->m_nID), false);
    // FillCityColumns is given a position relative to the dialog, so the dialog's top is taken off
    // the row's own y. The 3 sets the texts a little below the row's upper edge.
    FillCityColumns(pCastle, bVisible, pRow->m_nY - m_rect.m_nTop + 3);
    ++i;
  }
  ShowCityOkButton(bShow);
}

// Shows or hides the city list with its arrows and panel. Like ShowPersonList it works on the list
// as last built and gathers nothing itself.
void CDDDlgPalace::ShowCityList(bool bShow) {
  Show(GetSprite(PALACE_SPRITE_CITY_UP), bShow);
  Show(GetSprite(PALACE_SPRITE_CITY_DOWN), bShow);
  ShowCityListPanel(bShow);
  FillCityListRows(bShow);
  // The marks on the map belong to the list, so they are taken away with it. Showing the list does
  // not bring them back.
  if (!bShow) {
    ShowNationCastleHighlights(-1, false);
    ShowArmyHighlight(nullptr, false);
  }
}

// Writes the nation's figures into the summary texts, all counted afresh from the campaign. The
// foreign page, and Ulvo and Irda on any page, show the selected nation; otherwise it is the
// player's own. m_nSelectedNationID must therefore be set before the call.
void CDDDlgPalace::UpdateNationSummary() {
  CCampaignData* pCampaign = Campaign();
  if (!pCampaign) return;
  const bool bSelected = GetActiveModeTab() == PALACE_TAB_FOREIGN || IsUlvoOrIrda();
  CNation* pNation = bSelected ? pCampaign->m_nationList.GetNationByID(m_nSelectedNationID)
                               : m_pPlayerNation;
  // If the nation is not found, the texts keep the figures of the previous one.
  if (!pNation) return;
  int32_t nFood = 0, nCastles = 0, nGenerals = 0, nSoldiers = 0, nArmies = 0;
  for (CCastle* pCastle : pCampaign->m_castleList.m_lstCastles) {
    if (!pCastle || pCastle->IsSpecialCastle() || pCastle->GetNationID() != pNation->m_nID) continue;
    ++nCastles;
    // Food is the sum of the supplies in the nation's ordinary castles; special castles add
    // neither food nor to the castle count.
    nFood += pCastle->m_resource.m_nSupplies;
  }
  for (CPerson* p : pCampaign->m_personList.m_lstPersons)
    if (p && p->m_bAlive && p->m_nNationID == pNation->m_nID && p->m_dwJobFlag == PERSON_JOB_GENERAL)
      ++nGenerals;
  for (CWorldArmy* pArmy : pCampaign->m_worldArmyList.m_lstArmies)
    if (pArmy && pArmy->GetNationID() == pNation->m_nID) {
      ++nArmies;
      // Only troops in world armies are counted as soldiers. Troops in a castle do not enter this
      // figure.
      nSoldiers += pArmy->GetTroops(-1);
    }
  auto put = [this](int32_t nID, int32_t nValue) {
    if (CTextBlock* p = GetTextBlock(nID)) {
      char sz[32];
      std::snprintf(sz, sizeof sz, "%d", nValue);
      p->SetTextFromNarrow(sz);
    }
  };
  if (CTextBlock* p = GetTextBlock(3091524)) p->SetTextFromNarrow(pNation->GetName().m_strText.c_str());
  put(3091517, pNation->m_nTreasury);
  put(3091518, nFood);
  put(3091519, nCastles);
  put(3091520, nGenerals);
  put(3091521, nSoldiers);
  put(3091522, nArmies);
}

// Takes the castle flags, governor portraits and army symbols of all other nations off the map. It
// only hides: the given nation's sprites stay as they are, and the next RefreshPage sets
// visibility by view mode again.
void CDDDlgPalace::ShowOnlyNationOnMap(int32_t nNationID) {
  CCampaignData* pCampaign = Campaign();
  if (!pCampaign) return;
  for (CCastle* pCastle : pCampaign->m_castleList.m_lstCastles)
    if (pCastle && !pCastle->IsSpecialCastle() && pCastle->GetNationID() != nNationID) {
      Show(GetSprite(pCastle->m_nID + PALACE_BASE_CASTLE_FLAG), false);
      Show(GetSprite(pCastle->m_nID + PALACE_BASE_GOVERNOR_TINY), false);
    }
  for (CWorldArmy* pArmy : pCampaign->m_worldArmyList.m_lstArmies)
    if (pArmy && pArmy->GetNationID() != nNationID) Show(GetSprite(pArmy->m_nID + PALACE_BASE_ARMY), false);
}

// Takes the selected look off the rows and then empties the selection. The ids must still be in
// the lists while the rows are unpressed, so the lists are cleared last.
void CDDDlgPalace::ClearRowSelection() {
  if (m_lstSelectedRows.IsEmpty()) return;
  if (GetActiveModeTab() != -1) {
    for (CPerson* p : m_lstPersons.m_lstPersons)
      if (p && m_lstSelectedPersonIDs.Contains(p->m_nID))
        if (CDDSprite* pRow = GetSprite(PersonRowID(p->m_nID, m_nColumnSet))) pRow->SetColumn(0);
  } else {
    // Without an active tab the rows are those of a city group, and m_nCitySet gives the base of
    // their ids: 1539, 2040 or 3043.
    const int32_t nOffset = m_nCitySet == 1 ? 1539 : m_nCitySet == 2 ? 2040 : 3043;
    for (CCastle* pCastle : m_listCities.m_lstCastles)
      if (pCastle && !pCastle->IsSpecialCastle() && m_lstSelectedCastleIDs.Contains(pCastle->m_nID))
        if (CDDSprite* pRow = GetSprite(pCastle->m_nID + nOffset)) pRow->SetColumn(0);
  }
  m_lstSelectedRows.RemoveAll();
  m_lstSelectedPersonIDs.RemoveAll();
}

// Hides the panels and lists of the page on show. With bReleaseTab its tab button is released as
// well; RefreshActivePage passes false so that the same page can be found again right afterwards.
void CDDDlgPalace::HideCurrentPage(bool, bool bReleaseTab) {
  const int32_t nTab = GetActiveModeTab();
  // The treaty and covert pages have no tab: the page shown is hidden.
  if (nTab == -1 && IsUlvoOrIrda() && m_nShownTablessPage == PALACE_TAB_TREATY) ShowTreatyPanel(false, true);
  if (nTab == -1 && IsUlvoOrIrda() && m_nShownTablessPage == PALACE_TAB_COVERT) ShowCovertPanel(false);
  if (nTab == -1 && m_nShownTablessPage == PALACE_TAB_TECH) ShowTechTree(false);
  // The pages without a tab were dealt with just above, and the switch below covers only pages
  // that have one.
  if (nTab == -1) return;
  switch (nTab) {
    case PALACE_TAB_GOVERNOR:
      ShowGovernorPanels(false);
      [[fallthrough]];
    case PALACE_TAB_MAIN:
      // The governor page falls through to here, as it shows the same two lists as the main page
      // beside its own panels.
      ShowPersonList(false);
      ShowCityList(false);
      break;
    case PALACE_TAB_MESSENGER:
      if (!IsUlvoOrIrda()) ShowMessengerPanel(false, false);
      ShowPersonList(false);
      m_nSelectedCastleRowID = -1;
      break;
    case PALACE_TAB_FOREIGN:
      ShowForeignNationPanel(false, false);
      ShowPersonList(false);
      break;
    case PALACE_TAB_MARRIAGE:
      if (!IsUlvoOrIrda()) ShowMarriagePanel(false);
      else ShowFamilyList(false);
      ShowPersonList(false);
      break;
    case PALACE_TAB_RANKING:
      if (!IsUlvoOrIrda()) ShowRankingPanels(false);
      ShowPersonList(false);
      break;
    case PALACE_TAB_ITEMS:
      // A drag in progress ends with the page.
      if (m_pDraggedItemSprite) m_pDraggedItemSprite->SetVisible(false);
      m_pDraggedItemSprite = nullptr;
      m_nDragSourceID = -1;
      ShowItemsPanel(false);
      ShowItemList(false);
      ShowPersonList(false);
      break;
    default:
      ShowPersonList(false);
      break;
  }
  // A tab's value is also the id of its button sprite, so column 0 releases it. It comes after the
  // panels are hidden, so they are put away with the tab still pressed.
  if (bReleaseTab)
    if (CDDSprite* p = GetSprite(nTab)) p->SetColumn(0);
}

// Hides the active page, gathers its persons again and shows it, for use when the data behind it
// has changed. The person list keeps its sort key. The city list is not gathered again, so a
// caller that changed the cities needs BuildCityList too.
void CDDDlgPalace::RefreshActivePage() {
  HideCurrentPage(false, false);
  switch (GetActiveModeTab()) {
    case PALACE_TAB_MAIN:
    case PALACE_TAB_GOVERNOR:
      // The list is rebuilt before it is shown, because ShowPersonList makes its rows from
      // m_lstPersons.
      BuildPersonList(m_nPersonSortKey);
      ShowPersonList(true);
      ShowCityList(true);
      break;
    case -1:
      // Of the pages without a tab, the technology tree is shown again.
      if (m_nShownTablessPage == PALACE_TAB_TECH) {
        BuildPersonList(m_nPersonSortKey);
        ShowTechTree(true);
      }
      break;
    case PALACE_TAB_RANKING:
      BuildPersonList(m_nPersonSortKey);
      ShowPersonList(true);
      if (!IsUlvoOrIrda()) ShowRankingPanels(true);
      break;
    case PALACE_TAB_MARRIAGE:
      BuildPersonList(m_nPersonSortKey);
      ShowPersonList(true);
      if (!IsUlvoOrIrda()) {
        // The nation picked before the page was hidden stays picked.
        m_nSelectedNationFlagID = m_nPreviousNationFlagID;
        if (CDDSprite* pFlag = GetSprite(m_nSelectedNationFlagID)) pFlag->SetColumn(2);
        ShowMarriagePanel(true);
        ShowMarriagePanelPerson();
        ShowMarriagePanelCandidate();
      } else {
        ShowFamilyList(true);
      }
      break;
    case PALACE_TAB_ITEMS:
      BuildPersonList(m_nPersonSortKey);
      ShowPersonList(true);
      ShowItemsPanel(true);
      ShowItemList(true);
      // The item display belongs to the selected person, so it is filled again only when one is
      // selected.
      if (CCampaignData* pCampaign = Campaign(); pCampaign && m_nSelectedPersonID != -1) {
        CPerson* pSelected = pCampaign->m_personList.FindById(m_nSelectedPersonID);
        if (IsUlvoOrIrda()) ShowPersonItemIcons(pSelected, true);
        else ShowPersonItems(pSelected);
      }
      break;
    default:
      BuildPersonList(m_nPersonSortKey);
      ShowPersonList(true);
      break;
  }
}

// The common start of opening a page: it drops the old picks, sets the view mode and gathers the
// list. Nothing is shown here, and the cursor set on the first line is still in force on return;
// ShowPage ends the same cursor with PopCursor.
void CDDDlgPalace::BeginPageOpening(int32_t nMapViewMode, bool bSelectOwnNation) {
  GAME_SetCursorStyle(2, true);
  m_nSelectedNationFlagID = -1;
  m_nSelectedArmyRowID = -1;
  m_nSelectedCastleRowID = -1;
  // Mode and nation are set before the two calls below: UpdateNationSummary reads the selected
  // nation, and BuildPersonList may gather by both.
  m_eMapViewMode = nMapViewMode;
  if (bSelectOwnNation && m_pPlayerNation) m_nSelectedNationID = m_pPlayerNation->m_nID;
  UpdateNationSummary();
  BuildPersonList(m_nPersonSortKey);
  m_nFirstRow = 0;
  m_lstSelectedRows.RemoveAll();
  m_lstSelectedPersonIDs.RemoveAll();
}

// Hands each page to its own opening function where the variant has one. What is left over, such
// as the messenger and ranking pages of Ulvo and Irda, takes the plain path below, which shows the
// person list at most and returns false.
bool CDDDlgPalace::ShowPage(int32_t nTab) {
  if (nTab == PALACE_TAB_MAIN) return ShowMainPage();
  if (nTab == PALACE_TAB_GOVERNOR) return ShowGovernorPage();
  if (nTab == PALACE_TAB_MESSENGER && !IsUlvoOrIrda()) return ShowMessengerPage();
  if (nTab == PALACE_TAB_FOREIGN) return ShowForeignNationPage();
  if (nTab == PALACE_TAB_MARRIAGE) return ShowMarriagePage();
  if (nTab == PALACE_TAB_RANKING && !IsUlvoOrIrda()) return ShowRankingPage();
  if (nTab == PALACE_TAB_ITEMS) return ShowSpecialItemsPage();
  if (nTab == PALACE_TAB_VISIT && IsUlvoOrIrda()) return ShowImperialVisitPage();
  if (nTab == PALACE_TAB_TREATY && IsUlvoOrIrda()) return ShowTreatyMapPage();
  if (nTab == PALACE_TAB_COVERT && IsUlvoOrIrda()) return ShowCovertPage();
  if (nTab == PALACE_TAB_TECH && TechTreeBuilt()) return ShowTechTreePage();
  GAME_SetCursorStyle(2, true);
  m_nSelectedNationFlagID = -1;
  m_nSelectedArmyRowID = -1;
  m_nSelectedCastleRowID = -1;
  m_nSelectedPersonID = -1;
  // Pemra, Brask and Ozul show their own nation first on every page.
  if (!IsUlvoOrIrda() && m_pPlayerNation) {
    m_nSelectedNationID = m_pPlayerNation->m_nID;
    m_nSelectedCastleID = m_pCapitalCastle ? m_pCapitalCastle->m_nID : -1;
  }
  // Set before BuildPersonList, which gathers by view mode for some variants. Mode 0 starts the
  // page on the whole selected nation.
  m_eMapViewMode = 0;
  m_nFirstRow = 0;
  m_lstSelectedRows.RemoveAll();
  m_lstSelectedPersonIDs.RemoveAll();
  BuildPersonList(m_nPersonSortKey);
  switch (nTab) {
    case PALACE_TAB_MAIN:
    case PALACE_TAB_GOVERNOR:
      BuildCityList(m_nCitySortKey);
      ShowPersonList(true);
      ShowCityList(true);
      break;
    case PALACE_TAB_MESSENGER:
    case PALACE_TAB_MARRIAGE:
    case PALACE_TAB_ITEMS:
    case PALACE_TAB_RANKING:
    case PALACE_TAB_FOREIGN:
      ShowPersonList(true);
      break;
    default:
      break;  // the pages without a tab show their own panels only
  }
  UpdateNationSummary();
  // On the ranking page the rows shown above are enough, so the refresh of overlays and map is
  // left out.
  if (nTab != PALACE_TAB_RANKING) RefreshPage(true, true);
  // Takes back the cursor set at the start of this path. A new early return in between would have
  // to do the same.
  if (g_pRenderer) g_pRenderer->PopCursor();
  return false;
}
