// Construction, images, the fire / execute / retire questions, categories, paging and input of
// the general information dialog. The pages' own contents are in DDDlgUlvoGeneralInfoPages.cpp.
#include "campaigndlg/DDDlgUlvoGeneralInfo.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaigndlg/GeneralInfoLayout.h"
#include "dialogs/DDDlgConfirmWithPortrait.h"
#include "dialogs/DialogParts.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/io/Log.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "persons/SpecialItem.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

using namespace geninfo;

namespace {

// The held buttons that repeat, and what each does once.
constexpr int32_t kGenInfoRepeatDelay = 750;

bool GenInfoIsOneOf(int32_t nID, std::initializer_list<int32_t> ids) {
  return std::find(ids.begin(), ids.end(), nID) != ids.end();
}

}  // namespace

// Members are set before Init runs, because Init reads them: the person picks the first category
// and portrait, the flags decide which question buttons exist, and m_bIsRuler decides whether the
// retire button starts visible.
CDDDlgUlvoGeneralInfo::CDDDlgUlvoGeneralInfo(CPoint2i ptCorner, CPerson* pPerson,
                                             CPersonList listPersons, CCampaignData* pCampaign,
                                             bool bBiography, bool bDivisionType, bool bRank,
                                             bool bSpecialItems, bool bGeneralsKilled,
                                             bool bLevelUp, bool bRetire, bool bFire,
                                             bool bExecute, bool bMultiPlay, bool bEditDivision)
    : CDDDialog(ptCorner, DIALOG_TYPE_GENERAL_INFO, false) {
  LogMessage(LOG_ERROR, "Entering CDDDlgUlvoGeneralInfo::CDDDlgUlvoGeneralInfo\n");
  m_pPerson = pPerson;
  m_Persons.Assign(&listPersons);
  // The slot order is fixed for the whole class: 0 biography, 1 division type, 2 rank, 3 special
  // items, 4 generals killed, 5 level up. It differs from the order of the category ids. The
  // allowed copy keeps the caller's permissions, while the shown flags are recomputed for each
  // person in ShowPerson.
  m_abCategoryShown = {bBiography, bDivisionType, bRank, bSpecialItems, bGeneralsKilled, bLevelUp};
  m_abCategoryAllowed = m_abCategoryShown;
  m_bAllowRetire = bRetire;
  m_bAllowExecute = bExecute;
  m_bAllowFire = bFire;
  m_bCanEditDivision = bEditDivision;
  m_nTroopType = pPerson ? pPerson->m_nTroopType : 0;
  m_pCampaign = pCampaign;
  // The items the page lists: those of the person's nation.
  if (pPerson) {
    // A single-player game asks the person's nation for its items. A multiplayer game filters the
    // campaign's whole item list by nation id instead, taking items stored in one of the nation's
    // castles or owned by the nation.
    if (!bMultiPlay) {
      if (CNation* pNation = pPerson->GetNation()) {
        CSpecialItemList items;
        pNation->GetSpecialItems(items);
        m_AvailableItems.assign(items.m_lstItems.begin(), items.m_lstItems.end());
      }
    } else if (pCampaign) {
      for (CSpecialItem* pItem : pCampaign->m_specialItemList.m_lstItems)
        if (pItem && (pItem->IsStoredInNationCastle(pPerson->m_nNationID) ||
                      pItem->IsOwnedByNation(pPerson->m_nNationID)))
          m_AvailableItems.push_back(pItem);
    }
  }
  // An item's sprite and image set derive from its id: ids outside the band would take another
  // sprite's id (the drag sprite, a row frame) or the empty slot's image set.
  std::erase_if(m_AvailableItems, [](const CSpecialItem* pItem) {
    if (pItem->m_nID >= 0 && pItem->m_nID <= kMaxItemID) return false;
    LogMessage(LOG_WARNING, "CDDDlgUlvoGeneralInfo: item %d left out of the list\n", pItem->m_nID);
    return true;
  });
  LogMessage(LOG_ERROR, bMultiPlay ? "bMultiPlay is TRUE\n" : "bMultiPlay is FALSE\n");
  // This must precede the next two lines, since IsPersonRuler and IsOwnNation both take a
  // different path in multiplayer.
  m_bMultiPlay = bMultiPlay;
  m_bIsRuler = IsPersonRuler(pPerson);
  m_bOwnNation = IsOwnNation(pPerson);
  // The call names the class because virtual dispatch during construction stops at this class
  // anyway; an override in a derived class would not run here.
  CDDDlgUlvoGeneralInfo::Init();
  LogMessage(LOG_ERROR, "Exiting CDDDlgUlvoGeneralInfo::CDDDlgUlvoGeneralInfo\n");
}

CDDDlgUlvoGeneralInfo::~CDDDlgUlvoGeneralInfo() {
  m_Persons.Clear(false);
  // These two clears drop pointers only; neither deletes the sprites or items pointed to.
  m_ScrollList.m_lstSprites.clear();
  m_AvailableItems.clear();
}

// In multiplayer a ruler is recognised by having no superior (id -1). Otherwise the person's id is
// compared with that of his nation's ruler, and a person without a nation, or a nation without a
// ruler, gives false.
bool CDDDlgUlvoGeneralInfo::IsPersonRuler(const CPerson* pPerson) const {
  if (!pPerson) return false;
  if (m_bMultiPlay) return pPerson->m_nSuperiorID == -1;
  const CNation* pNation = pPerson->GetNation();
  const CPerson* pRuler = pNation ? pNation->GetRuler(false) : nullptr;
  return pRuler && pRuler->m_nID == pPerson->m_nID;
}

// Every person counts as the player's own in multiplayer. In single player both nations must be
// found and have the same id, so a missing person, campaign or nation gives false, which hides the
// fire, execute and retire buttons.
bool CDDDlgUlvoGeneralInfo::IsOwnNation(const CPerson* pPerson) const {
  if (m_bMultiPlay) return true;
  if (!pPerson || !m_pCampaign) return false;
  const CNation* pNation = pPerson->GetNation();
  const CNation* pPlayer = m_pCampaign->m_nationList.GetNationByID(m_pCampaign->m_nPlayerNationID);
  return pNation && pPlayer && pNation->m_nID == pPlayer->m_nID;
}

// The person's own castle pointer wins; only when it is null is the castle looked up by id in the
// campaign.
CCastle* CDDDlgUlvoGeneralInfo::FindBaseCastle(const CPerson* pPerson) const {
  if (!pPerson) return nullptr;
  if (CCastle* pCastle = pPerson->GetBaseCastle()) return pCastle;
  return m_pCampaign ? m_pCampaign->m_castleList.FindByID(pPerson->m_nBaseCastleID) : nullptr;
}

// The order matters. Sprites take their pictures from image sets that must already be loaded, and
// ShowPerson and ShowCategory find sprites and texts by id and silently skip those that do not
// exist yet.
int CDDDlgUlvoGeneralInfo::Init() {
  LogMessage(LOG_ERROR, "Entering CDDDlgUlvoGeneralInfo::Init\n");
  m_nCategory = GetNextAvailableCategory(GENINFO_NONE);
  InitImageSets();
  InitSprites();
  InitTexts();
  ShowPerson(m_pPerson);
  ShowCategory(m_nCategory);
  LogMessage(LOG_ERROR, "Entering CDDDlgUlvoGeneralInfo::Init\n");
  return 0;
}

void CDDDlgUlvoGeneralInfo::InitImageSets() {
  const bool bStamp = DLG_IsStampVariant();
  NewBackground(VariantFile(bStamp ? "images\\cmn\\general_info_popup_bkgnd.bmp"
                                   : "images\\cmn\\general_info_popup_bkgnd2.bmp")
                    .c_str());
  // The background picture is loaded a second time as image set 0, because InitSprites also places
  // it as an ordinary sprite on layer 5.
  NewImageSet(VariantFile(bStamp ? "images\\cmn\\general_info_popup_bkgnd.bmp"
                                 : "images\\cmn\\general_info_popup_bkgnd2.bmp")
                  .c_str(),
              0, 1, 1, false);
  NewImageSet(VariantFile("images\\cmn\\general_info_popup_slot.bmp").c_str(),
              GENINFO_SET_SLOT_FRAME, 1, 1, true);
  NewImageSet(VariantFile("images\\cmn\\general_info_btn_scrollDn.bmp").c_str(), 2, 1, 3, true);
  NewImageSet(VariantFile("images\\cmn\\general_info_btn_scrollUp.bmp").c_str(), 1, 1, 3, true);
  const struct {
    const char* pszFile;
    int32_t nID;
  } buttons[] = {{"images\\cmn\\general_info_btn_category.bmp", GENINFO_SET_CATEGORY},
                 {"images\\cmn\\general_info_btn_ok.bmp", GENINFO_SET_OK},
                 {"images\\cmn\\general_info_btn_next.bmp", GENINFO_SET_NEXT},
                 {"images\\cmn\\general_info_btn_prev.bmp", GENINFO_SET_PREV}};
  for (const auto& b : buttons) NewImageSet(VariantFile(b.pszFile).c_str(), b.nID, 1, 3, true);
  // One portrait set is loaded up front for each listed person, so paging only has to swap the
  // sprite's image set. Persons with a negative set id are passed over and get no set of their
  // own.
  for (CPerson* pPerson : m_Persons.m_lstPersons) {
    if (!pPerson || PortraitSetID(pPerson) < 0) continue;
    NewImageSet(DLG_PortraitOfSize(pPerson->GetPortraitFileName(), "%sMedium.bmp").c_str(),
                PortraitSetID(pPerson), 1, 1, false);
  }
}

void CDDDlgUlvoGeneralInfo::InitSprites() {
  // The last argument is the layer, and higher ones lie on top: background 5, buttons and portrait
  // 6, statistic frames 7, level arrow 8. Texts are raised to 20 and the dragged item to 21.
  NewSprite2(GetImageSet(0), GENINFO_SPR_BACKGROUND, 0, 0, 5);
  NewSprite2(GetImageSet(1), GENINFO_SPR_SCROLL_UP, kScrollUp.m_nX, kScrollUp.m_nY, 6);
  NewSprite2(GetImageSet(2), GENINFO_SPR_SCROLL_DOWN, kScrollDown.m_nX, kScrollDown.m_nY, 6);
  const bool bStamp = DLG_IsStampVariant();
  if (CDDCmdBtn* pOk = NewCmb1(GetImageSet(GENINFO_SET_OK), GENINFO_SPR_OK, kOk.m_nX, kOk.m_nY, 6))
    DLG_SetButtonLabel(pOk,
                       bStamp ? "LOCALTEXT_STD_BUTTON_LABEL_CONFIRM_OK"
                              : "LOCALTEXT_Ulvo_BUTTON_LABEL_CONFIRM_OK",
                       GENINFO_TXT_OK, CPoint2i(0, 3));
  const struct {
    bool bAllowed;
    int32_t nID;
    int32_t nCaption;
    const char* pszTag;
  } questions[] = {
      {m_bAllowRetire, GENINFO_SPR_RETIRE, GENINFO_TXT_RETIRE,
       "LOCALTEXT_STD_GENERAL_INFO_RETIRE_RULER_LABEL"},
      {m_bAllowFire, GENINFO_SPR_FIRE, GENINFO_TXT_FIRE,
       "LOCALTEXT_STD_GENERAL_INFO_FIRE_GENERAL_LABEL"},
      {m_bAllowExecute, GENINFO_SPR_EXECUTE, GENINFO_TXT_EXECUTE,
       "LOCALTEXT_STD_GENERAL_INFO_EXECUTE_GENERAL_LABEL"}};
  for (const auto& q : questions) {
    if (!q.bAllowed) continue;
    const CPoint2i pt = QuestionButtonPosition(q.nID);
    if (CDDCmdBtn* p = NewCmb1(GetImageSet(GENINFO_SET_OK), q.nID, pt.m_nX, pt.m_nY, 6)) {
      DLG_SetButtonLabel(p, q.pszTag, q.nCaption, CPoint2i(0, 3));
      // This is only a first setting. ShowPerson, called later from Init and on every page turn,
      // sets all three buttons again from the nation and ruler tests.
      p->SetVisible(q.nID != GENINFO_SPR_RETIRE || m_bIsRuler);
    }
  }
  // Eleven frames are stacked with a gap of one pixel. If a frame were 20 pixels high, the tops
  // would lie at y, y + 21, y + 42 and so on; a frame that could not be created takes up no room.
  int32_t y = kStatFrames.m_nY;
  for (int32_t id = GENINFO_SPR_STAT_FRAME; id < GENINFO_SPR_STAT_FRAME + 11; ++id)
    if (CDDSprite* p = NewSprite2(GetImageSet(GENINFO_SET_SLOT_FRAME), id, kStatFrames.m_nX, y, 7))
      y += p->m_nHeight + 1;
  CDDSprite* pNext = NewSprite2(GetImageSet(GENINFO_SET_NEXT), GENINFO_SPR_NEXT, kNext.m_nX,
                                kNext.m_nY, 6);
  CDDSprite* pPrev = NewSprite2(GetImageSet(GENINFO_SET_PREV), GENINFO_SPR_PREV, kPrev.m_nX,
                                kPrev.m_nY, 6);
  // With one person there is nobody to page to. Dimming is more than a look here: Hit refuses a
  // dimmed sprite, so the mouse cannot press these buttons.
  if (m_Persons.GetCount() == 1)
    for (CDDSprite* p : {pNext, pPrev}) Dim(p, 0.5f);
  NewSprite2(GetImageSet(PortraitSetID(m_pPerson)), GENINFO_SPR_PORTRAIT, kPortrait.m_nX,
             kPortrait.m_nY, 6);
  // The arrow strip has eight cells, and SpecificAction steps through them modulo 8, so the two
  // numbers must stay equal.
  NewImageSet(VariantFile("images\\cmn\\general_info_lvlUpArrow.bmp").c_str(),
              GENINFO_SET_LEVEL_ARROW, 1, 8, true);
  if (CDDSprite* p = NewSprite2(GetImageSet(GENINFO_SET_LEVEL_ARROW), GENINFO_SPR_LEVEL_ARROW,
                                kPortrait.m_nX, kPortrait.m_nY, 8))
    p->SetVisible(false);
  InitCategoryButtons();
  InitDivisionType();
  // Only this variant gets ability sprites. ShowCategory makes the same distinction when it turns
  // the rank page off.
  if (GAME_GetVariant() == EGameVariant::Pemra) InitAbilities();
  InitSpecialItems();
  InitGeneralsKilled();
  InitLevelUp();
  InitStatistics();
}

void CDDDlgUlvoGeneralInfo::InitTexts() {
  // Like every text of the dialog, above the background plate (layer 5) and its buttons.
  if (CTextBlock* pName = NewTextBlock(GENINFO_TXT_NAME, 30, u"", kName)) {
    pName->m_nZ = 20;
    if (DLG_IsStampVariant()) pName->m_nWidth = 175;
  }
  // One line at the bottom serves every page. It starts empty, ShowDescription and UpdateHover
  // write into it, and ResetHighlights empties it.
  if (CTextBlock* pLine = NewTextBlock(GENINFO_TXT_DESCRIPTION, 0, u"", kDescriptionLine)) {
    pLine->m_nZ = 20;
    pLine->m_nWidth = 384;
    pLine->m_nHeight = 57;
  }
}

// ---- categories ----

bool CDDDlgUlvoGeneralInfo::CanLevelUp(const CPerson* pPerson) const {
  if (!pPerson) return false;
  // The alive test reads m_pPerson while the points come from pPerson, so m_pPerson must already
  // be the person asked about. The permission is taken from the allowed flags, not the shown ones:
  // ShowPerson derives the shown flag from this result, and reading it back would keep the
  // category off for everybody after the first person without points.
  return m_pPerson && m_pPerson->m_bAlive && m_abCategoryAllowed[5] &&
         pPerson->GetAvailableLevelPoints() > 0;
}

// Walks the category ids 1 to 6 in a circle from the one after nCurrent and returns the first
// available one, or nCurrent itself if no other is. With only biography and special items shown, a
// search from 1 rejects 2, 3 and 4 and returns 5.
int32_t CDDDlgUlvoGeneralInfo::GetNextAvailableCategory(int32_t nCurrent) {
  if (std::none_of(m_abCategoryShown.begin(), m_abCategoryShown.end(), [](bool b) { return b; }))
    return GENINFO_NONE;
  auto available = [this](int32_t k) {
    switch (k) {
      case GENINFO_BIOGRAPHY: return m_abCategoryShown[0];
      case GENINFO_DIVISION_TYPE: return m_abCategoryShown[1];
      case GENINFO_GENERALS_KILLED: return m_abCategoryShown[4];
      case GENINFO_RANK: return m_abCategoryShown[2];
      case GENINFO_SPECIAL_ITEMS: return m_abCategoryShown[3];
      // Level up is the one category tested live instead of by its flag, since the points of the
      // current person decide it.
      case GENINFO_LEVEL_UP: return CanLevelUp(m_pPerson);
      default: return false;
    }
  };
  int32_t k = nCurrent;
  for (int n = 0; n < 6; ++n) {
    // After 6 comes 1, so 0 is never visited. Starting from 0 the six rounds try each category
    // once; starting from a real category the loop stops when it is back there.
    k = k >= 6 ? 1 : k + 1;
    if (k == nCurrent) break;
    if (available(k)) return k;
  }
  return nCurrent;
}

void CDDDlgUlvoGeneralInfo::InitCategoryButtons() {
  for (int32_t k = 1; k <= 6; ++k) {
    const CPoint2i pt = CategoryButtonPosition(k);
    NewSprite2(GetImageSet(GENINFO_SET_CATEGORY), GENINFO_SPR_CATEGORY + k - 1, pt.m_nX, pt.m_nY,
               6);
    if (CTextBlock* p = NewTextBlockLike(GENINFO_TXT_CATEGORY_LABEL + k - 1,
                                         DLG_GetTextBlockByTag(kCategoryLabelKeys[k - 1]),
                                         pt + CPoint2i(6, 4)))
      p->m_nZ = 20;
    // These six texts stay hidden for good and serve as a store: ShowDescription copies the one
    // under the mouse into the visible description line. Their ids run parallel to the button ids,
    // which UpdateHover relies on.
    if (CTextBlock* p = NewTextBlockLike(GENINFO_TXT_CATEGORY_DESCRIPTION + k - 1,
                                         DLG_GetTextBlockByTag(kCategoryDescriptionKeys[k - 1]),
                                         kDescriptionLine))
      p->m_dwFlags |= RF_HIDDEN;
  }
  UpdateCategoryButtons();
}

void CDDDlgUlvoGeneralInfo::UpdateCategoryButtons() {
  // Buttons 28..33 stand for categories 1..6, whose flags lie in the order biography, division
  // type, rank, special items, generals killed, level up.
  static constexpr int kFlagOfCategory[6] = {0, 1, 4, 2, 3, 5};
  // Full brightness means available and half means locked, because Hit returns nothing for a
  // dimmed button. For example, category 3 reads flag 4 (generals killed) and category 4 reads
  // flag 2 (rank).
  for (int32_t k = 1; k <= 6; ++k)
    if (CDDSprite* p = GetSprite(GENINFO_SPR_CATEGORY + k - 1))
      Dim(p, m_abCategoryShown[static_cast<size_t>(kFlagOfCategory[k - 1])] ? 1.0f : 0.5f);
}

// Redraws everything that depends on the person, but does not change m_pPerson. The caller must
// have assigned it already, because CanLevelUp reads it. A null person leaves the dialog as it is.
void CDDDlgUlvoGeneralInfo::ShowPerson(CPerson* pPerson) {
  if (!pPerson) return;
  UpdateStatistics(pPerson);
  SetText(GENINFO_TXT_NAME, pPerson->GetDisplayName());
  if (CDDSprite* p = GetSprite(GENINFO_SPR_PORTRAIT)) {
    // Without a portrait set the previous picture stays. The sprite carries its own width and
    // height, so both are copied along with the set.
    if (CDDImageSet* pSet = GetImageSet(PortraitSetID(pPerson))) {
      p->m_pImageSet = pSet;
      p->m_nWidth = pSet->m_nCellWidth;
      p->m_nHeight = pSet->m_nCellHeight;
    }
  }
  RefreshPersonTexts(pPerson);
  if (CDDSprite* p = GetSprite(GENINFO_SPR_CATEGORY + 5)) Dim(p, CanLevelUp(pPerson) ? 1.0f : 0.5f);
  // The type must be taken over before ResetHighlights, which spares the panel of m_nTroopType;
  // otherwise the previous person's panel would keep its mark on the division type page.
  m_nTroopType = pPerson->m_nTroopType;
  // A point this far away lies on no sprite, so all hover pictures fall back to column 0.
  ResetHighlights(CPoint2i(-1000, -1000));
  // Column 2 marks the chosen troop type, and it is set after the reset.
  if (CDDSprite* p = GetSprite(PanelSpriteOfType(m_nTroopType))) p->SetColumn(2);
  UpdateCastleStockTexts(pPerson);
  UpdateDivisionSizeText(pPerson);
  PlaceDivisionControls(m_nTroopType);
  for (int32_t id = GENINFO_SPR_ABILITY; id < GENINFO_SPR_ABILITY + 10; ++id)
    if (CDDSprite* p = GetSprite(id)) p->SetColumn(0);
  SetText(GENINFO_TXT_DESCRIPTION, u"");
  UpdateEquippedItems(pPerson);
  UpdateLevelUpTexts(pPerson);
  if (CDDSprite* p = GetSprite(GENINFO_SPR_LEVEL_ARROW)) p->SetVisible(pPerson->IsLevelUpPending());
  m_bIsRuler = IsPersonRuler(pPerson);
  m_bOwnNation = IsOwnNation(pPerson);
  // Fire and execute are for the player's own people except the ruler; retire is for the player's
  // own ruler alone. Buttons the caller did not allow were never created and are skipped.
  for (int32_t id : {GENINFO_SPR_EXECUTE, GENINFO_SPR_FIRE})
    if (CDDSprite* p = GetSprite(id)) p->SetVisible(m_bOwnNation && !m_bIsRuler);
  if (CDDSprite* p = GetSprite(GENINFO_SPR_RETIRE)) p->SetVisible(m_bOwnNation && m_bIsRuler);
  const bool bAlive = pPerson->m_bAlive;
  // A dead person keeps only biography and generals killed. With everything allowed, the flags
  // become 1, 0, 0, 0, 1, 0 in slot order.
  m_abCategoryShown = {m_abCategoryAllowed[0],           m_abCategoryAllowed[1] && bAlive,
                       m_abCategoryAllowed[2] && bAlive, m_abCategoryAllowed[3] && bAlive,
                       m_abCategoryAllowed[4],           m_abCategoryAllowed[5] && bAlive &&
                                                             CanLevelUp(pPerson)};
  UpdateCategoryButtons();
}

// Takes the row height from the cell height of the page's image set. The rank page and unknown ids
// keep the current height. A missing set gives 0, which makes ScrollBy jump straight to the target
// row without an animation.
int32_t CDDDlgUlvoGeneralInfo::RowHeightOfPage(int32_t nCategory) const {
  auto cellHeight = [this](int32_t nSet) {
    const CDDImageSet* p = GetImageSet(nSet);
    return p ? p->m_nCellHeight : 0;
  };
  switch (nCategory) {
    case GENINFO_BIOGRAPHY: return 0;
    case GENINFO_DIVISION_TYPE: return cellHeight(GENINFO_SET_PANEL);
    case GENINFO_GENERALS_KILLED: return cellHeight(GENINFO_SET_KILLED);
    case GENINFO_SPECIAL_ITEMS: return cellHeight(GENINFO_SET_ITEM_ROW);
    case GENINFO_LEVEL_UP: return cellHeight(GENINFO_SET_LEVEL_POINTS);
    default: return m_nRowHeight;
  }
}

// The button marks and the number of visible rows follow m_nCategory, while the pages follow the
// argument, so a caller must set the member first and pass the same value.
void CDDDlgUlvoGeneralInfo::ShowCategory(int32_t nCategory) {
  for (int32_t k = 1; k <= 6; ++k)
    if (CDDSprite* p = GetSprite(GENINFO_SPR_CATEGORY + k - 1)) p->SetColumn(k == m_nCategory ? 2 : 0);
  m_nVisibleRows = m_nCategory == GENINFO_GENERALS_KILLED ? 5
                   : m_nCategory == GENINFO_SPECIAL_ITEMS ? 3
                                                          : 4;
  if (nCategory >= GENINFO_NONE && nCategory <= GENINFO_LEVEL_UP) {
    // Every page function is called on every change, with true for the chosen page and false for
    // the others, so the page being left is dealt with in the same pass.
    ShowBiographyPage(nCategory == GENINFO_BIOGRAPHY);
    ShowDivisionTypePage(nCategory == GENINFO_DIVISION_TYPE);
    ShowGeneralsKilledPage(nCategory == GENINFO_GENERALS_KILLED);
    if (nCategory == GENINFO_RANK)
      ShowRankPage(true);
    else if (GAME_GetVariant() == EGameVariant::Pemra)
      ShowAbilitiesPage(false);
    else
      ShowRankPage(false);
    ShowSpecialItemsPage(nCategory == GENINFO_SPECIAL_ITEMS);
    ShowLevelUpPage(nCategory == GENINFO_LEVEL_UP);
  } else {
    m_ScrollList.m_lstSprites.clear();
  }
  // Read after the pages have run, since the row list may be another one by then. Five rows with
  // three visible light the arrows; three rows with three visible dim them, and dimmed arrows
  // refuse both mouse and keys.
  const bool bScrolls = m_nVisibleRows < m_ScrollList.GetCount();
  for (int32_t id : {GENINFO_SPR_SCROLL_UP, GENINFO_SPR_SCROLL_DOWN})
    if (CDDSprite* p = GetSprite(id)) Dim(p, bScrolls ? 1.0f : 0.5f);
}

// ---- paging ----

int32_t CDDDlgUlvoGeneralInfo::GetPersonIndex(const CPerson* pPerson) const {
  int32_t i = 0;
  for (const CPerson* p : m_Persons.m_lstPersons) {
    if (p == pPerson) return i;
    ++i;
  }
  // Someone who is not in the list has index -1.
  return -1;
}

// Paging wraps round: after the last person comes the first, and a person not in the list also
// leads to the first. A list of one returns the same person, and an empty list null.
CPerson* CDDDlgUlvoGeneralInfo::GetNextPerson(const CPerson* pPerson) const {
  const auto& l = m_Persons.m_lstPersons;
  if (l.empty()) return nullptr;
  auto it = std::find(l.begin(), l.end(), pPerson);
  if (it == l.end() || std::next(it) == l.end()) return l.front();
  return *std::next(it);
}

// The mirror image of GetNextPerson: the first person, or one not in the list, leads to the last.
CPerson* CDDDlgUlvoGeneralInfo::GetPreviousPerson(const CPerson* pPerson) const {
  const auto& l = m_Persons.m_lstPersons;
  if (l.empty()) return nullptr;
  auto it = std::find(l.begin(), l.end(), pPerson);
  if (it == l.end() || it == l.begin()) return l.back();
  return *std::prev(it);
}

void CDDDlgUlvoGeneralInfo::TurnPage(bool bNext) {
  CPerson* pNew = bNext ? GetNextPerson(m_pPerson) : GetPreviousPerson(m_pPerson);
  if (!pNew) return;
  // Assigned before ShowPerson, because CanLevelUp looks at m_pPerson to see whether the person is
  // alive.
  m_pPerson = pNew;
  ShowPerson(m_pPerson);
  // The category is kept from person to person, except that level up makes no sense without points
  // to spend. The search then starts over from category 1.
  if (m_nCategory == GENINFO_LEVEL_UP && !CanLevelUp(m_pPerson))
    m_nCategory = GetNextAvailableCategory(GENINFO_LEVEL_UP);
  ShowCategory(m_nCategory);
}

// ---- the row list ----

void CDDDlgUlvoGeneralInfo::ScrollBy(int32_t nRows) {
  // The last possible first row: 8 rows with 3 visible give 5. A list that fits entirely gives 0,
  // so neither direction moves it.
  const int32_t nLast = std::max(0, m_ScrollList.GetCount() - m_nVisibleRows);
  m_bScrollUp = nRows < 0;
  // At either end the target is set to the current row and no animation starts, so callers can
  // pass m_nTargetRow on to LayoutScrollList in every case.
  if (m_nFirstRow == 0 && m_bScrollUp) {
    m_nTargetRow = 0;
    return;
  }
  if (m_nFirstRow >= nLast && !m_bScrollUp) {
    m_nTargetRow = m_nFirstRow;
    return;
  }
  // Only the target and the distance are set here. m_nFirstRow keeps the old row until
  // StepScrollAnimation has moved the sprites the whole way.
  m_nTargetRow = std::max(0, m_nFirstRow + nRows);
  m_nScrollPixelsLeft = std::abs(nRows) * m_nRowHeight;
  m_bScrolling = m_nScrollPixelsLeft > 0;
  if (!m_bScrolling) m_nFirstRow = m_nTargetRow;
}

// A row outside the list sets m_nFirstRow to the nearest end. A row within it leaves m_nFirstRow
// alone: the rows are then placed at the starting position of the scroll, and the animation
// carries them to the target.
void CDDDlgUlvoGeneralInfo::LayoutScrollList(int32_t nRow) {
  const int32_t nLast = std::max(0, m_ScrollList.GetCount() - m_nVisibleRows);
  if (nRow < 0)
    m_nFirstRow = 0;
  else if (nRow > nLast)
    m_nFirstRow = nLast;
  if (m_nCategory != GENINFO_DIVISION_TYPE && m_nCategory != GENINFO_GENERALS_KILLED &&
      m_nCategory != GENINFO_SPECIAL_ITEMS)
    return;
  CPoint2i origin = m_rect.GetTopLeft() + kListOrigin;
  if (m_nCategory == GENINFO_GENERALS_KILLED && DLG_IsStampVariant()) origin.m_nY += m_nRowHeight;
  int32_t i = 0;
  // Row i lies (i - m_nFirstRow) heights below the origin. With a height of 60 and first row 2,
  // row 0 is 120 pixels above the origin, row 2 on it and row 3 60 below.
  for (CDDSprite* pRow : m_ScrollList.m_lstSprites)
    pRow->SetPosition(origin.m_nX, origin.m_nY + (i++ - m_nFirstRow) * m_nRowHeight, false);
}

void CDDDlgUlvoGeneralInfo::UpdateScrollListVisibility() {
  // Touching the list area is enough, so a row that is only partly inside during a scroll stays
  // visible.
  for (CDDSprite* pRow : m_ScrollList.m_lstSprites) pRow->SetVisible(pRow->GetBounds().Intersects(m_rcListArea));
}

// Moves the rows by at most 40 pixels a frame. A distance of 60 takes two frames, 40 and then 20,
// so the rows stop exactly on the target. Scrolling up moves the sprites down, hence the positive
// step.
void CDDDlgUlvoGeneralInfo::StepScrollAnimation() {
  const int32_t nStep = std::min(40, m_nScrollPixelsLeft);
  for (CDDSprite* pRow : m_ScrollList.m_lstSprites) {
    pRow->SetY(pRow->m_nY + (m_bScrollUp ? nStep : -nStep));
    pRow->SetVisible(pRow->GetBounds().Intersects(m_rcListArea));
  }
  m_nScrollPixelsLeft -= 40;
  // Only now does the target become the first row. Clearing m_bScrolling also lets mouse presses,
  // releases and the scroll keys through again.
  if (m_nScrollPixelsLeft <= 0) {
    m_nScrollPixelsLeft = 0;
    m_bScrolling = false;
    m_nFirstRow = m_nTargetRow;
    m_nTargetRow = -1;
  }
}

// ---- frame step ----

void CDDDlgUlvoGeneralInfo::RepeatHeldButtons() {
  // Column 2 is the pressed picture set by OnLButtonDown, and it is what decides the repeat here,
  // not m_pPressedSprite. Anything that changes the column therefore ends the repeat.
  if (!m_pPerson) return;
  auto pressed = [this](int32_t nID) {
    const CDDSprite* p = GetSprite(nID);
    return p && p->IsVisible() && p->GetColumn() == 2;
  };
  if (pressed(GENINFO_SPR_PLUS)) AddTroops(m_pPerson, 1);
  if (pressed(GENINFO_SPR_MINUS)) AddTroops(m_pPerson, -1);
  if (pressed(GENINFO_SPR_PLUS) || pressed(GENINFO_SPR_MINUS)) {
    UpdateDivisionSizeText(m_pPerson);
    UpdateCastleStockTexts(m_pPerson);
  }
  bool bLevel = false;
  const struct {
    int32_t nBase;
    void (CDDDlgUlvoGeneralInfo::*pSpend)(CPerson*, int32_t);
  } rows[] = {{GENINFO_SPR_LEVEL_COMBAT, &CDDDlgUlvoGeneralInfo::SpendOnCombatSkill},
              {GENINFO_SPR_LEVEL_INTELLIGENCE, &CDDDlgUlvoGeneralInfo::SpendOnIntelligence},
              {GENINFO_SPR_LEVEL_LEADERSHIP, &CDDDlgUlvoGeneralInfo::SpendOnLeadership}};
  // Each row has its plus button at base + 1 and its minus button at base + 2. The texts are
  // refreshed once after the loop, not per button.
  for (const auto& r : rows)
    for (int32_t d : {1, 2})
      if (pressed(r.nBase + d)) {
        (this->*r.pSpend)(m_pPerson, d == 1 ? 1 : -1);
        bLevel = true;
      }
  if (bLevel) UpdateLevelUpTexts(m_pPerson);
}

int CDDDlgUlvoGeneralInfo::SpecificAction() {
  m_nHeldTime = static_cast<int32_t>(plat::GetTime() - m_dwPressTime);
  // Lets repeats through in the first 50 of every 75 time units once 750 have passed: 760 leaves
  // 10 and repeats, 800 leaves 50 and pauses, 825 leaves 0 and repeats again. Every frame inside
  // the window acts once. The time also runs with nothing pressed, but then no button is in column
  // 2.
  if (m_nHeldTime > kGenInfoRepeatDelay && m_nHeldTime % 75 < 50) RepeatHeldButtons();
  if (m_bScrolling) StepScrollAnimation();
  if (CDDSprite* p = GetSprite(GENINFO_SPR_LEVEL_ARROW))
    if (p->IsVisible() && m_nFrameCount % 3 == 0) p->SetColumn((p->GetColumn() + 1) % 8);
  ++m_nFrameCount;
  return CDDDialog::SpecificAction();
}

// ---- input ----

CDDSprite* CDDDlgUlvoGeneralInfo::Hit(const CPoint2i& pt) {
  // Hover and clicks both go through here, which is what makes dimming a lock. A dimmed sprite
  // gives null and does not pass the point on to what lies beneath it.
  CDDSprite* p = GetSpriteAtPoint(pt, false, false, false);
  return p && !IsDimmed(p) ? p : nullptr;
}

int CDDDlgUlvoGeneralInfo::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                                 LPARAM lParam, bool* pbPass) {
  LogMessage(LOG_TRACE, "CDDDlgUlvoGeneralInfo::SpecificHandleMessage\n");
  const int nKey = static_cast<int>(wParam);
  auto cell = [this](int32_t nID, int32_t nCell) {
    if (CDDSprite* p = GetSprite(nID)) p->SetColumn(nCell);
  };
  auto usable = [this](int32_t nID) {
    const CDDSprite* p = GetSprite(nID);
    return p && !IsDimmed(p);
  };
  switch (nMessage) {
    case plat::WM_KEYDOWN:
      // Pressing a key only changes the button's picture; the action follows when the key is
      // released.
      if (nKey == plat::VK_RETURN || nKey == plat::VK_ESCAPE) {
        cell(GENINFO_SPR_OK, 2);
      } else if (!m_bScrolling) {
        if (nKey == plat::VK_LEFT) cell(GENINFO_SPR_PREV, 2);
        if (nKey == plat::VK_RIGHT) cell(GENINFO_SPR_NEXT, 2);
        if (nKey == plat::VK_UP && usable(GENINFO_SPR_SCROLL_UP)) cell(GENINFO_SPR_SCROLL_UP, 2);
        if (nKey == plat::VK_DOWN && usable(GENINFO_SPR_SCROLL_DOWN))
          cell(GENINFO_SPR_SCROLL_DOWN, 2);
      }
      break;
    case plat::WM_KEYUP:
      if (nKey == plat::VK_RETURN || nKey == plat::VK_ESCAPE) {
        cell(GENINFO_SPR_OK, 0);
        m_bCloseRequested = true;
      } else if (nKey == plat::VK_LEFT || nKey == plat::VK_RIGHT) {
        cell(nKey == plat::VK_LEFT ? GENINFO_SPR_PREV : GENINFO_SPR_NEXT, 0);
        TurnPage(nKey == plat::VK_RIGHT);
      } else if ((nKey == plat::VK_UP || nKey == plat::VK_DOWN) && !m_bScrolling) {
        const int32_t nID = nKey == plat::VK_UP ? GENINFO_SPR_SCROLL_UP : GENINFO_SPR_SCROLL_DOWN;
        if (usable(nID)) {
          cell(nID, 0);
          // ScrollBy must come first, since it sets the m_nTargetRow that LayoutScrollList is
          // given.
          ScrollBy(nKey == plat::VK_UP ? -1 : 1);
          LayoutScrollList(m_nTargetRow);
          UpdateScrollListVisibility();
        }
      }
      break;
    case plat::WM_MOUSEMOVE:
      m_ptMouse = DLG_MousePoint(lParam);
      OnMouseMove();
      break;
    case plat::WM_LBUTTONDOWN: OnLButtonDown(DLG_MousePoint(lParam)); break;
    case plat::WM_LBUTTONUP: OnLButtonUp(DLG_MousePoint(lParam)); break;
    default: break;
  }
  // The base class gets every message too, after the dialog has acted on it.
  return CDDDialog::SpecificHandleMessage(hwnd, nMessage, wParam, lParam, pbPass);
}

void CDDDlgUlvoGeneralInfo::OnLButtonDown(const CPoint2i& pt) {
  // While rows are sliding, presses are dropped, and OnLButtonUp drops releases in the same way.
  if (m_bScrolling) return;
  // Taken before the hit test, so the held time restarts with a press on empty ground as well.
  m_dwPressTime = plat::GetTime();
  CDDSprite* p = Hit(pt);
  if (!p) return;
  if (GenInfoIsOneOf(p->m_nID, {GENINFO_SPR_SCROLL_UP, GENINFO_SPR_SCROLL_DOWN, 36, 37, 38, 39, 40,
                         GENINFO_SPR_PLUS, GENINFO_SPR_MINUS, GENINFO_SPR_MAX_FILL, 1801086,
                         1801087, 1801090, 1801091, 1801094, 1801095}))
    p->SetColumn(2);
  m_pPressedSprite = p;
  // Items can be dragged only in this variant and only on the special items page, from a visible
  // list row or a visible slot.
  if (GAME_GetVariant() != EGameVariant::Ulvo || m_nCategory != GENINFO_SPECIAL_ITEMS) return;
  const bool bFromList = IsItemSprite(p->m_nID) && p->IsVisible();
  const bool bFromSlot = IsSlotSprite(p->m_nID) && p->IsVisible();
  if (!bFromList && !bFromSlot) return;
  // A drag sprite left under this id is removed and deleted before the new one takes the id.
  // Deleting null is harmless if there was none.
  delete m_mapSprites.Remove(GENINFO_SPR_DRAG);
  // The drag sprite shares the picture of the item it comes from and lies on layer 21, above the
  // texts on 20.
  m_pDragSprite = NewSprite2(p->m_pImageSet, GENINFO_SPR_DRAG, 0, 0, 21);
  if (!m_pDragSprite) return;
  m_pDragSprite->SetPosition(pt, false);
  // Hidden until the mouse moves, so a plain click on an item shows nothing being dragged.
  m_pDragSprite->SetVisible(false);
  m_nDragSourceID = p->m_nID;
}

void CDDDlgUlvoGeneralInfo::OnMouseMove() {
  UpdateHover(m_ptMouse);
  if (m_pDragSprite) {
    m_pDragSprite->SetVisible(true);
    // Keeps the sprite centred on the mouse: a 40 by 40 sprite with the mouse at 100, 100 is
    // placed at 80, 80.
    m_pDragSprite->SetPosition(m_ptMouse.m_nX - m_pDragSprite->m_nWidth / 2,
                               m_ptMouse.m_nY - m_pDragSprite->m_nHeight / 2, false);
  }
}

void CDDDlgUlvoGeneralInfo::ResetHighlights(const CPoint2i& pt) {
  // The columns mean 0 for normal, 1 for under the mouse and 2 for pressed or chosen. These
  // buttons get 1 when they are visible, bright and under the point, and 0 otherwise, which also
  // clears a pressed picture.
  for (int32_t nID : {1, 2, 36, 37, 59, 60, 1801086, 1801087, 1801090, 1801091, 1801094, 1801095,
                      61, 1801083, 1801093, 1801089, 1801085})
    if (CDDSprite* p = GetSprite(nID))
      p->SetColumn(!IsDimmed(p) && p->IsVisible() && p->HitTest(pt, false, false, false) ? 1 : 0);
  if (m_nCategory == GENINFO_DIVISION_TYPE) {
    for (const SGeneralInfoUnitType& t : kGeneralInfoUnitTypes)
      if (t.nType != m_nTroopType)
        if (CDDSprite* p = GetSprite(PanelSpriteOfType(t.nType))) p->SetColumn(0);
  } else if (m_nCategory == GENINFO_GENERALS_KILLED) {
    for (int32_t nID : m_KilledSpriteIDs.m_lstValues)
      if (CDDSprite* p = GetSprite(nID)) p->SetColumn(0);
  } else if (m_nCategory == GENINFO_SPECIAL_ITEMS) {
    for (const CSpecialItem* pItem : m_AvailableItems)
      if (CDDSprite* p = GetSprite(GENINFO_SPR_ITEM + pItem->m_nID))
        if (!p->HitTest(pt, false, false, false)) p->SetColumn(0);
    for (int32_t i = 0; i < GENINFO_SLOT_COUNT; ++i)
      if (CDDSprite* p = GetSprite(GENINFO_SPR_SLOT + i))
        if (p->IsVisible() && !p->HitTest(pt, false, false, false)) p->SetColumn(0);
  }
  // The description goes with the highlight. UpdateHover therefore resets first and writes the new
  // description afterwards.
  SetText(GENINFO_TXT_DESCRIPTION, u"");
  for (int32_t k = 1; k <= 6; ++k)
    if (k != m_nCategory)
      if (CDDSprite* p = GetSprite(GENINFO_SPR_CATEGORY + k - 1)) p->SetColumn(0);
}

void CDDDlgUlvoGeneralInfo::UpdateHover(const CPoint2i& pt) {
  ResetHighlights(pt);
  CDDSprite* p = Hit(pt);
  if (!p) return;
  const int32_t nID = p->m_nID;
  if (nID >= GENINFO_SPR_CATEGORY && nID < GENINFO_SPR_CATEGORY + 6) {
    // A chosen button in column 2 must not be turned into a merely hovered one.
    if (p->GetColumn() != 2) p->SetColumn(1);
    ShowDescription(GENINFO_TXT_CATEGORY_DESCRIPTION + nID - GENINFO_SPR_CATEGORY);
  } else if (m_nCategory == GENINFO_DIVISION_TYPE && nID >= GENINFO_SPR_PANEL &&
             nID < GENINFO_SPR_PANEL + 5) {
    if (p->GetColumn() != 2) p->SetColumn(1);
    ShowDescription(GENINFO_TXT_TYPE_DESCRIPTION + nID - GENINFO_SPR_PANEL);
  } else if (m_nCategory == GENINFO_SPECIAL_ITEMS && (IsItemSprite(nID) || IsSlotSprite(nID))) {
    p->SetColumn(1);
    // List rows and slots have different sprite ids, so the item is found through the image set
    // the sprite shows. Without an item or a description text, the line stays empty from the
    // reset.
    const CSpecialItem* pItem = ItemOfSetID(p->m_pImageSet ? p->m_pImageSet->m_nID : -1);
    if (pItem && !pItem->m_strDescriptionKey.m_strText.empty())
      if (const CTextBlock* pText = DLG_GetTextBlockByTag(pItem->m_strDescriptionKey.m_strText.c_str()))
        SetText(GENINFO_TXT_DESCRIPTION, pText->GetText());
  } else if (m_nCategory == GENINFO_LEVEL_UP &&
             (nID == GENINFO_SPR_LEVEL_POINTS ||
              (nID >= GENINFO_SPR_LEVEL_COMBAT && nID <= GENINFO_SPR_LEVEL_LEADERSHIP + 3))) {
    // Each skill row spans four sprite ids, and description 0 belongs to the points field. Offset
    // 5 from the combat row gives 1 + 5 / 4 = 2, the intelligence text.
    const int32_t nRow = nID == GENINFO_SPR_LEVEL_POINTS ? 0 : 1 + (nID - GENINFO_SPR_LEVEL_COMBAT) / 4;
    ShowDescription(GENINFO_TXT_LEVEL_DESCRIPTION + nRow);
  } else if (m_nCategory == GENINFO_GENERALS_KILLED && !DLG_IsStampVariant() &&
             nID >= GENINFO_KILLED_BASE) {
    // An entry is made of several sprites in a block of consecutive ids. Rounding down to the
    // start of the block lights its first sprite whichever part is under the mouse; with a stride
    // of 10, offset 23 would lead to offset 20.
    const int32_t nEntry = nID - (nID - GENINFO_KILLED_BASE) % GENINFO_KILLED_STRIDE;
    if (CDDSprite* pEntry = GetSprite(nEntry)) pEntry->SetColumn(1);
  } else if (GenInfoIsOneOf(nID, {1, 2, 36, 37, 59, 60, 61, 1801083, 1801085, 1801086, 1801087, 1801089,
                           1801090, 1801091, 1801093, 1801094, 1801095}) &&
             p != m_pPressedSprite) {
    p->SetColumn(1);
  }
}

void CDDDlgUlvoGeneralInfo::OnLButtonUp(const CPoint2i& pt) {
  if (m_bScrolling) return;
  // How long the button was held, measured at the release itself (a release with no frame
  // between it and its press is a short one).
  m_nHeldTime = static_cast<int32_t>(plat::GetTime() - m_dwPressTime);
  // The drop comes before the hover and hit tests, so these see the sprites as the drop left them.
  if (m_pDragSprite) DropDraggedItem(pt);
  UpdateHover(pt);
  if (CDDSprite* p = Hit(pt); p && m_pPerson) {
    const int32_t nID = p->m_nID;
    // Plus and minus act at the release only after a short press. A longer one has already been
    // served by RepeatHeldButtons, and acting again would add one step too many.
    const bool bShort = m_nHeldTime < kGenInfoRepeatDelay;
    if (nID == GENINFO_SPR_SCROLL_UP || nID == GENINFO_SPR_SCROLL_DOWN) {
      ScrollBy(nID == GENINFO_SPR_SCROLL_UP ? -1 : 1);
      if (!DLG_IsStampVariant()) {
        LayoutScrollList(m_nTargetRow);
        UpdateScrollListVisibility();
      }
    } else if (nID >= GENINFO_SPR_CATEGORY && nID < GENINFO_SPR_CATEGORY + 6) {
      m_nCategory = nID - GENINFO_SPR_CATEGORY + 1;
      // The row height must be that of the new page before ShowCategory runs, because laying out
      // and scrolling rows multiply by it.
      m_nRowHeight = RowHeightOfPage(m_nCategory);
      ShowCategory(m_nCategory);
    } else if (nID == GENINFO_SPR_OK) {
      m_bCloseRequested = true;
    } else if (nID == GENINFO_SPR_NEXT || nID == GENINFO_SPR_PREV) {
      TurnPage(nID == GENINFO_SPR_NEXT);
    } else if (nID >= GENINFO_SPR_EXECUTE && nID <= GENINFO_SPR_RETIRE) {
      AskQuestion(nID);
    } else if (m_nCategory == GENINFO_DIVISION_TYPE && nID >= GENINFO_SPR_PANEL &&
               nID < GENINFO_SPR_PANEL + 5) {
      // The chosen panel and its description change even when editing is not allowed; only the
      // change to the person himself depends on m_bCanEditDivision.
      m_nTroopType = kGeneralInfoUnitTypes[static_cast<size_t>(nID - GENINFO_SPR_PANEL)].nType;
      if (m_bCanEditDivision) {
        ChangeTroopType(m_pPerson, m_nTroopType);
        PlaceDivisionControls(m_nTroopType);
      }
      p->SetColumn(2);
      ShowDescription(GENINFO_TXT_TYPE_DESCRIPTION + nID - GENINFO_SPR_PANEL);
    } else if (nID == GENINFO_SPR_PLUS || nID == GENINFO_SPR_MINUS) {
      if (bShort) {
        AddTroops(m_pPerson, nID == GENINFO_SPR_PLUS ? 1 : -1);
        UpdateDivisionSizeText(m_pPerson);
        UpdateCastleStockTexts(m_pPerson);
      }
      p->SetColumn(1);
    } else if (nID == GENINFO_SPR_MAX_FILL) {
      // Fills with the person's actual troop type, not m_nTroopType, which may be a panel that was
      // merely looked at.
      FillTroopsFromCastle(m_pPerson, m_pPerson->m_nTroopType);
      UpdateDivisionSizeText(m_pPerson);
      UpdateCastleStockTexts(m_pPerson);
      p->SetColumn(1);
    } else if (nID >= GENINFO_SPR_LEVEL_COMBAT && nID <= GENINFO_SPR_LEVEL_LEADERSHIP + 2 &&
               (nID - GENINFO_SPR_LEVEL_COMBAT) % 4 != 0 && (nID - GENINFO_SPR_LEVEL_COMBAT) % 4 != 3) {
      if (bShort) {
        const int32_t n = (nID - GENINFO_SPR_LEVEL_COMBAT) % 4 == 1 ? 1 : -1;
        const int32_t nRow = (nID - GENINFO_SPR_LEVEL_COMBAT) / 4;
        if (nRow == 0) SpendOnCombatSkill(m_pPerson, n);
        if (nRow == 1) SpendOnIntelligence(m_pPerson, n);
        if (nRow == 2) SpendOnLeadership(m_pPerson, n);
        UpdateLevelUpTexts(m_pPerson);
      }
      p->SetColumn(1);
    }
  }
  m_pPressedSprite = nullptr;
  m_nHeldTime = 0;
  // The press time goes with the press: no held button repeats after the release.
  m_dwPressTime = plat::GetTime();
  // Cleans up after every accepted release, whether or not the item landed anywhere. The pointer
  // and the source id are reset together with the sprite, so OnMouseMove cannot touch a deleted
  // one.
  if (m_pDragSprite) {
    m_pDragSprite->SetVisible(false);
    delete m_mapSprites.RemoveSprite(m_pDragSprite);
    m_pDragSprite = nullptr;
    m_nDragSourceID = -1;
  }
  ResetHighlights(pt);
}

// ---- fire, execute, retire ----

void CDDDlgUlvoGeneralInfo::AskQuestion(int32_t nButton) {
  const char* pszTag = nButton == GENINFO_SPR_EXECUTE ? "LOCALTEXT_STD_PERSONNEL_EXECUTE_QUESTION"
                       : nButton == GENINFO_SPR_FIRE  ? "LOCALTEXT_STD_PERSONNEL_FIRE_QUESTION"
                                                      : "LOCALTEXT_STD_PERSONNEL_RETIRE_QUESTION";
  const std::string strBackground = VariantFile("Images\\wrld\\dlgEngageArmy_bkgnd.bmp");
  auto* pQuestion = new CDDDlgConfirmWithPortrait(
      m_pPerson, CPoint2i(213, 171), CPoint2i(36, 65), strBackground.c_str(), CPoint2i(36, 65),
      CPoint2i(-1, -1), CPoint2i(-1, -1), pszTag, 0, 0x603, true, false, false);
  // The question carries the id of its own text as its dialog id. HandleDialogClosing compares
  // that id to learn which of the three questions was answered.
  pQuestion->m_nID = g_pLocalTextManager ? g_pLocalTextManager->FindByTag(pszTag) : -1;
  // Both ids are noted now because an execution that succeeds sets m_pPerson to null.
  if (nButton == GENINFO_SPR_EXECUTE && m_pPerson) {
    m_anOwnerData[0] = m_pPerson->m_nSpouseID;
    m_anOwnerData[1] = m_pPerson->m_nID;
  }
  if (CDDSprite* p = GetSprite(nButton)) p->SetColumn(1);
  SetChildDialog(pQuestion);
}

// Carries out the decision and records the result in a flag. Returns false, and so leaves the
// dialog open, when there is no campaign, person, base castle or nation for that castle, or when
// the nation answers with an unknown code.
bool CDDDlgUlvoGeneralInfo::ApplyFireOrExecute(bool bExecute) {
  if (!m_pCampaign || !m_pPerson) return false;
  // The nation that acts is the one holding the person's base castle, looked up by id.
  CCastle* pCastle = m_pCampaign->m_castleList.FindByID(m_pPerson->m_nBaseCastleID);
  CNation* pNation = pCastle ? pCastle->m_pNation : nullptr;
  if (!pNation) return false;
  CNation* pPlayer = m_pCampaign->m_nationList.GetNationByID(m_pCampaign->m_nPlayerNationID);
  CPerson* pRuler =
      pPlayer ? m_pCampaign->m_personList.FindById(pPlayer->GetRulerID(false)) : nullptr;
  if (bExecute) {
    switch (pNation->ExecutePerson(m_pPerson, pRuler)) {
      case 0:
        // The person is gone from the campaign: the dialog forgets him.
        m_bExecuted = true;
        // The list entry is removed while the pointer is still at hand, and m_pPerson is cleared
        // last.
        m_Persons.RemovePerson(m_pPerson, false);
        m_pPerson = nullptr;
        break;
      case 1: m_bFled = true; break;
      case 2: m_bRebelled = true; break;
      default: return false;
    }
    return true;
  }
  // Firing the ruler's spouse ends the marriage on the ruler's side, and it does so before the
  // nation acts.
  if (pRuler && pRuler->m_nSpouseID == m_pPerson->m_nID) pRuler->SetSpouseID(-1);
  // The codes differ from those of ExecutePerson: 1 means a rebellion here but a flight there.
  switch (pNation->FirePerson(m_pPerson, pRuler)) {
    case 0: m_bFired = true; break;
    case 1: m_bRebelled = true; break;
    default: return false;
  }
  return true;
}

int CDDDlgUlvoGeneralInfo::HandleDialogClosing(CDDDialog* pChild) {
  // The type check is what makes the cast below valid. Other child dialogs, and any answer but
  // yes, change nothing.
  if (!pChild || pChild->m_nType != DIALOG_TYPE_CONFIRM_WITH_PORTRAIT) return 0;
  const auto* pQuestion = static_cast<const CDDDlgConfirmWithPortrait*>(pChild);
  if (!pQuestion->m_bYes || !g_pLocalTextManager) return 0;
  const int32_t nRequest = pQuestion->m_nID;
  if (nRequest == g_pLocalTextManager->FindByTag("LOCALTEXT_STD_PERSONNEL_FIRE_QUESTION")) {
    if (ApplyFireOrExecute(false)) m_bCloseRequested = true;
  } else if (nRequest == g_pLocalTextManager->FindByTag("LOCALTEXT_STD_PERSONNEL_EXECUTE_QUESTION")) {
    if (ApplyFireOrExecute(true)) m_bCloseRequested = true;
  } else if (nRequest == g_pLocalTextManager->FindByTag("LOCALTEXT_STD_PERSONNEL_RETIRE_QUESTION")) {
    // Nothing is changed in the campaign here; the dialog only raises the flag and closes, leaving
    // the retirement to whoever reads it.
    m_bRetireRequested = true;
    m_bCloseRequested = true;
  }
  return 0;
}

// ---- small helpers ----

void CDDDlgUlvoGeneralInfo::ShowDescription(int32_t nTextID) {
  const CTextBlock* p = GetTextBlock(nTextID);
  // An absent or empty text clears the line instead of leaving the previous description standing.
  SetText(GENINFO_TXT_DESCRIPTION, p && p->HasText() ? p->GetText() : u"");
}

void CDDDlgUlvoGeneralInfo::ShowText(int32_t nTextID, bool bOn) {
  if (CTextBlock* p = GetTextBlock(nTextID)) {
    if (bOn)
      p->m_dwFlags &= ~RF_HIDDEN;
    else
      p->m_dwFlags |= RF_HIDDEN;
  }
}

void CDDDlgUlvoGeneralInfo::SetText(int32_t nTextID, const char16_t* pszText) {
  if (CTextBlock* p = GetTextBlock(nTextID)) {
    p->SetText(pszText ? pszText : u"");
    // Wrapping follows the new text, since the line breaks depend on it.
    WrapTextBlock(p, true);
  }
}

void CDDDlgUlvoGeneralInfo::SetNumber(int32_t nTextID, const char* pszFormat, int32_t n) {
  char sz[32];
  // The format must take exactly one int. Longer results are cut to 31 characters and always end
  // in a null.
  std::snprintf(sz, sizeof sz, pszFormat, n);
  if (CTextBlock* p = GetTextBlock(nTextID)) p->SetTextFromNarrow(sz);
}
