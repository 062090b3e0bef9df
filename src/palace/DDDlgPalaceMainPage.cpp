// The main information page: the nation-figures panel, the page's switcher and presses, and the
// transfers of persons to another city of the nation (by the city panel's OK button or by
// dropping the dragged rows on a city), with their confirmation and the move itself.
#include <string>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaigndlg/DlgHelp.h"
#include "dialogs/DDDlgClickableImage.h"
#include "dialogs/DDDlgConfirm.h"
#include "dialogs/DialogParts.h"
#include "engine2d/render/Renderer.h"
#include "engine2d/scene/TextBlock.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "palace/DDDlgPalace.h"
#include "palace/DDDlgPalaceText.h"
#include "persons/Person.h"
#include "shell/CursorStyles.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/NameLookup.h"
#include "shell/OptionsInfo.h"

namespace {

using palace_text::DataFileName;
using palace_text::SetHidden;

// Set as the dialog's m_nID by OpenTransferConfirmation and matched by OnPeopleQuestionAnswered,
// so a Yes or No reaches the transfer case only while both use this value.
constexpr int32_t kTransferRequest = 5539;
// Irda and Ulvo: the nation cannot pay the governor's move.
constexpr int32_t kGovernorNoGold = 5837;
// The options record's flag of the main page's help (the palace help's is PALACE_HELP_SHOWN_INDEX).
constexpr int32_t kMainHelpShownIndex = 7;
constexpr int32_t kMainHelpContext = 6;

// The nation-figures panel: caption block, its key (Pemra) and text index, value block.
struct FigureRow {
  int32_t nCaption;
  const char* pszKey;
  int32_t nIndex;
  int32_t nValue;
  int32_t nPemraGap;  // Pemra: the value starts this far right of the caption's end
};
// The order is the layout: entries 0 and 1 fill the first column, 2 and 3 the second, 4 and 5 the
// third. Entry 0 is also treated as the title when the blocks are built, so a row can't be moved
// without moving its place on the page.
constexpr FigureRow kFigureRows[] = {
    {3091523, "LOCALTEXT_PALACE_MAIN_PLAYERS_INFO_TITLE_LABEL", 5875, 3091524, 147},
    {3091513, "LOCALTEXT_PALACE_MAIN_PLAYERS_INFO_GENS_LABEL", 5879, 3091520, 110},
    {3091512, "LOCALTEXT_PALACE_MAIN_PLAYERS_INFO_CITIES_LABEL", 5878, 3091519, 120},
    {3091514, "LOCALTEXT_PALACE_MAIN_PLAYERS_INFO_UNITS_LABEL", 5880, 3091521, 123},
    {3091511, "LOCALTEXT_PALACE_MAIN_PLAYERS_INFO_SUPPLY_LABEL", 5877, 3091518, 110},
    {3091515, "LOCALTEXT_PALACE_MAIN_PLAYERS_INFO_ARMY_LABEL", 5881, 3091522, 110},
};

}  // namespace

void CDDDlgPalace::InitPlayersInfoImagesAndSprites() {
  const bool bPemra = GAME_GetVariant() == EGameVariant::Pemra;
  // Three columns of two rows: title and generals, cities and units, supply and army.
  for (int32_t i = 0; i < 6; ++i) {
    const FigureRow& r = kFigureRows[i];
    // Row 3, for instance, lands in the second column's lower line: x = 30 + 330 = 360, y = 340 +
    // 19 = 359, and outside Pemra its value stands at x = 540.
    const int32_t x = 30 + 330 * (i / 2);
    int32_t y = 340 + 19 * (i % 2);
    const CTextBlock* pTemplate = bPemra ? DLG_GetTextBlockByTag(r.pszKey) : TextOfIndex(r.nIndex);
    // In Pemra the lower caption hangs below the real height of the upper one, which the previous
    // pass has already created. Block positions are on the screen while new ones are given
    // relative to the dialog, hence the subtraction of m_rect. An upper caption at 340 that is 30
    // high puts this one at 375; without an upper caption the fixed 359 stays.
    if (bPemra && i % 2 == 1)
      if (const CTextBlock* pUpper = GetTextBlock(kFigureRows[i - 1].nCaption))
        y = pUpper->m_nY - m_rect.m_nTop + pUpper->m_nHeight + 5;
    CTextBlock* pCaption = NewTextBlockLike(r.nCaption, pTemplate, CPoint2i(x, y));
    if (!pCaption) continue;
    pCaption->m_nZ = 32767;
    // Pemra measures from the caption's end: a caption at 30 that is 100 wide with a gap of 147
    // puts the value at 277.
    const int32_t xValue = bPemra ? pCaption->m_nX - m_rect.m_nLeft + pCaption->m_nWidth + r.nPemraGap
                                  : x + 180;
    CTextBlock* pValue = i == 0 && bPemra ? NewTextBlockLike(r.nValue, pTemplate, CPoint2i(xValue, y))
                                          : NewTextBlock(r.nValue, 28, u"", CPoint2i(xValue, y));
    if (pValue) {
      pValue->SetText(u"");
      pValue->m_nZ = 32767;
    }
  }
}

// Resets the city selection, rebuilds and shows the lists, then opens at most one help window, so
// a player who has seen neither gets the main page's help only on a later opening. The result is
// false on every path.
bool CDDDlgPalace::ShowMainPage() {
  BeginPageOpening(0, !IsUlvoOrIrda());
  // The anchor and the selected rows are positions in the city list, so they are dropped before
  // BuildCityList can reorder it.
  m_nCityAnchorRow = -1;
  m_lstSelectedCityRows.RemoveAll();
  m_lstSelectedCastleIDs.RemoveAll();
  BuildCityList(m_nCitySortKey);
  m_nFirstCityRow = 0;
  ShowPersonList(true);
  if (!IsUlvoOrIrda()) ShowCityList(true);
  RefreshPage(true, true);
  for (const FigureRow& r : kFigureRows) {
    SetHidden(GetTextBlock(r.nCaption), false);
    SetHidden(GetTextBlock(r.nValue), false);
  }
  m_bShowInfoPopup = false;
  m_nSelectedPersonID = -1;
  if (g_pRenderer) g_pRenderer->PopCursor();
  // The palace help first, then the main page's help, each once.
  if (!g_pOptions) return false;
  if (!g_pOptions->m_abHelpShown[PALACE_HELP_SHOWN_INDEX]) {
    SetChildDialog(new CDlgHelp(PALACE_HELP_CONTEXT, true));
    g_pOptions->m_abHelpShown[PALACE_HELP_SHOWN_INDEX] = true;
  } else if (!g_pOptions->m_abHelpShown[kMainHelpShownIndex]) {
    auto* pHelp = new CDlgHelp(kMainHelpContext, true);
    pHelp->m_nID = kMainHelpContext;
    SetChildDialog(pHelp);
    g_pOptions->m_abHelpShown[kMainHelpShownIndex] = true;
  } else {
    return false;
  }
  // Reached only when a help flag has just been set; writing the options now keeps that help from
  // coming up again in a later session.
  WriteOptions();
  return false;
}

void CDDDlgPalace::OnMainPageLButtonDown(uint32_t dwKeyFlags, const CPoint2i& pt) {
  bool bHandled = false;
  // Row selection gets the press first, and the switcher and buttons below are still tried
  // whatever it reports in bHandled.
  OnSelectLButtonDown(dwKeyFlags, pt, &bHandled, true);
  CDDSprite* pSprite = ListPanelSpriteAt(pt);
  if (!pSprite) return;
  const int32_t nID = pSprite->m_nID;
  if (nID >= 7808612 && nID <= 7808616) {
    // The old button is found through m_nColumnSet, so this must run before the set changes.
    // Pressing the current button again resets it and then marks it pressed, which only works in
    // this order. Button 7808614 selects set 3.
    if (CDDSprite* pOld = GetSprite(7808611 + m_nColumnSet)) pOld->SetColumn(0);
    pSprite->SetColumn(2);
    // The rows of the old set hide before the new set's show.
    ShowPersonList(false);
    m_nColumnSet = nID - 7808611;
    ShowPersonList(true);
  } else if (nID == PALACE_SPRITE_PERSON_UP || nID == PALACE_SPRITE_PERSON_DOWN || PersonHeaderAt(pt) == pSprite) {
    pSprite->SetColumn(2);
  }
}

// Tries the set buttons, then the subset buttons, then headers and arrows, which only take the
// pressed look here, and last the city rows.
void CDDDlgPalace::OnCityListLButtonDown(const CPoint2i& pt) {
  CDDSprite* pSprite = ListPanelSpriteAt(pt);
  if (!pSprite) return;
  const int32_t nID = pSprite->m_nID;
  if (nID >= 7808618 && nID <= 7808620) {
    if (CDDSprite* pOld = GetSprite(7808617 + m_nCitySet)) pOld->SetColumn(0);
    pSprite->SetColumn(2);
    // The rows are taken down while m_nCitySet still names the old set; after the change they
    // would be looked up under the new one.
    FillCityListRows(false);
    m_nCitySet = nID - 7808617;
    // A new set starts at its first subset, since the subset number belonged to the set just left.
    m_nCitySubSet = 1;
    ShowCityList(true);
    return;
  }
  if (nID >= 7808622 && nID <= 7808623) {
    if (CDDSprite* pOld = GetSprite(7808621 + m_nCitySubSet)) pOld->SetColumn(0);
    pSprite->SetColumn(2);
    FillCityListRows(false);
    m_nCitySubSet = nID - 7808621;
    ShowCityList(true);
    return;
  }
  if ((nID >= 7808629 && nID <= 7808657) || nID == PALACE_SPRITE_CITY_UP || nID == PALACE_SPRITE_CITY_DOWN) {
    pSprite->SetColumn(2);
    return;
  }
  const int32_t nCastleID = CastleOfCityRow(nID);
  if (nCastleID == -1) return;
  // Counts the cities ahead of the pressed one, skipping null entries: in a list of A, null, B the
  // row of B is 1.
  int32_t nRow = 0;
  for (CCastle* pCastle : m_listCities.m_lstCastles) {
    if (!pCastle) continue;
    if (pCastle->m_nID != nCastleID) {
      ++nRow;
      continue;
    }
    // A row drawn see-through counts as disabled: the press leaves the selection as it is, and
    // only the highlights are drawn again.
    const bool bDisabled = (pSprite->m_dwFlags & RF_TRANSLUCENT) && pSprite->GetAlpha() < 1.0f;
    if (!bDisabled) {
      // Pressing a row that is already selected keeps a multiple selection whole: with rows 2 and
      // 4 selected, pressing 4 keeps both, while pressing 5 leaves only 5. The castle IDs below
      // follow the same rule and must stay in step with the rows.
      if (m_lstSelectedCityRows.Contains(nRow)) {
        m_nCityAnchorRow = nRow;
      } else {
        m_lstSelectedCityRows.RemoveAll();
        m_lstSelectedCityRows.AddTail(nRow);
      }
      if (!m_lstSelectedCastleIDs.Contains(nCastleID)) {
        m_lstSelectedCastleIDs.RemoveAll();
        m_lstSelectedCastleIDs.AddTail(nCastleID);
      }
      m_nPickedCastleID = nCastleID;
      RefreshPage(true, false);
    }
    break;
  }
  ShowSelectionHighlights(true);
}

void CDDDlgPalace::OnMainPageLButtonUp(const CPoint2i& pt) {
  OnPersonListLButtonUp(pt);
  OnCityPanelLButtonUp(pt);
}

void CDDDlgPalace::ShowNotice(int32_t nTextIndex, const CPoint2i& ptText, bool bQueueFront, bool bQueueBack) {
  ShowNoticeText(TextOfIndex(nTextIndex), nTextIndex, ptText, bQueueFront, bQueueBack);
}

// The request number becomes the notice's m_nID; ShowNotice passes its text index for it. The
// front of the queue wins if both flags are set, and with neither the notice opens at once as the
// child dialog.
void CDDDlgPalace::ShowNoticeText(const CTextBlock* pText, int32_t nRequest, const CPoint2i& ptText,
                                  bool bQueueFront, bool bQueueBack) {
  auto* pNotice = new CDDDlgClickableImage(3724, CPoint2i(213, 171), true);
  pNotice->NewTextBlockLike(0, pText, ptText);
  pNotice->m_nID = nRequest;
  if (bQueueFront) m_qPendingDialogs.m_lstDialogs.push_front(pNotice);
  else if (bQueueBack) m_qPendingDialogs.AddTail(pNotice);
  else SetChildDialog(pNotice);
}

// Finds the city under the pointer, then refuses a foreign city, refuses a city where a selected
// person already is, or collects the movable persons and asks. The pending action is cancelled on
// every path, also when no city was hit.
void CDDDlgPalace::DropPersonsOnCity(const CPoint2i& pt) {
  m_lstTransferPersons.Clear(false);
  CCampaignData* pCampaign = Campaign();
  CCastle* pTarget = nullptr;
  if (pCampaign) {
    const bool bRows = !IsUlvoOrIrda();
    const int32_t nRowBase = CityRowBase();
    for (CCastle* pCastle : pCampaign->m_castleList.m_lstCastles) {
      if (!pCastle || pCastle->IsSpecialCastle()) continue;
      // A castle's sprites are numbered as a base plus the castle's ID, and hidden ones don't
      // count. The flag, the list row (absent for Irda and Ulvo) and the small governor picture
      // all serve as targets.
      auto hit = [&](int32_t nID) {
        const CDDSprite* p = GetSprite(nID + pCastle->m_nID);
        return p && p->IsVisible() && p->HitTest(pt, true, false, false);
      };
      if (hit(PALACE_BASE_CASTLE_FLAG) || (bRows && hit(nRowBase)) ||
          hit(PALACE_BASE_GOVERNOR_TINY)) {
        pTarget = pCastle;
        break;
      }
    }
  }
  if (pTarget && pTarget->m_pNation != m_pPlayerNation) {
    ShowNotice(6640, CPoint2i(50, 50), false, false);
  } else if (pTarget) {
    m_nSelectedCastleID = pTarget->m_nID;
    PaintTradeMask();
    bool bAlreadyThere = false;
    for (CPerson* pPerson : m_lstPersons.m_lstPersons) {
      if (!pPerson || !m_lstSelectedPersonIDs.Contains(pPerson->m_nID)) continue;
      // One selected person already based in the target refuses the whole drop, even if others
      // were collected before him.
      if (pPerson->GetBaseCastle() == pTarget) {
        bAlreadyThere = true;
        break;
      }
      if (pPerson->CanBeTransferred() && !m_lstTransferPersons.Contains(pPerson))
        m_lstTransferPersons.AddTail(pPerson);
    }
    if (bAlreadyThere) {
      // Nothing is asked, and nothing collected stays behind for a later question.
      m_lstTransferPersons.Clear(false);
      ShowNotice(6641, CPoint2i(65, 27), false, false);
    } else {
      OpenTransferConfirmation(pTarget);
    }
  }
  CancelPendingAction();
}

// Collects the selected persons without the drop's tests. What may really move is decided after
// the Yes, where only generals are taken and TransferPersonToCastle turns down the ruler and those
// already in the city's reserve.
void CDDDlgPalace::TransferSelectedPersonsByOk(CCastle* pCastle) {
  // Every way into the question starts from an empty list: a drop's leftovers are not moved.
  m_lstTransferPersons.Clear(false);
  if (!pCastle) return;
  for (int32_t nID : m_lstSelectedPersonIDs.m_lstValues)
    if (CPerson* pPerson = m_lstPersons.FindById(nID)) m_lstTransferPersons.AddTail(pPerson);
  if (m_lstTransferPersons.GetCount() == 0) return;
  OpenTransferConfirmation(pCastle);
  // OnPeopleQuestionAnswered looks the target up by this ID, so it has to be set before a Yes is
  // handled.
  m_nSelectedCastleID = pCastle->m_nID;
}

void CDDDlgPalace::OpenTransferConfirmation(CCastle* pCastle) {
  if (!pCastle) return;
  const std::string strButton1 = DataFileName(215);
  const std::string strButton2 = DataFileName(216);
  auto* pConfirm = new CDDDlgConfirm(CPoint2i(213, 171),
                                     FILE_AddVariantFolder("images\\wrld\\dlgEngageArmy_bkgnd.bmp").c_str(),
                                     strButton1.c_str(), strButton2.c_str(), CPoint2i(65, 27),
                                     CPoint2i(333, 298), CPoint2i(433, 298),
                                     "LOCALTEXT_Irda_GPALACE_TRANSFERRING_CONFIRMATION", false, 1539, true);
  // The target's label and name below the message.
  const CTextBlock* pMessage = pConfirm->GetTextBlock(CONFIRM_MESSAGE_ID);
  // Turns the message's screen position into one relative to the dialog. A message at y 27 that is
  // 40 high puts the label at 92; without a message block the label falls back to 65, 52.
  const int32_t xLabel = pMessage ? pMessage->m_nX - pConfirm->m_rect.m_nLeft : 65;
  const int32_t yLabel = pMessage ? pMessage->m_nY - pConfirm->m_rect.m_nTop + pMessage->m_nHeight + 25 : 52;
  CTextBlock* pLabel = pConfirm->NewTextBlockLike(
      10, DLG_GetTextBlockByTag("LOCALTEXT_STD_PALACEMODE_TRANSFER_CITY_LABEL"), CPoint2i(xLabel, yLabel));
  const int32_t xName = xLabel + (pLabel ? pLabel->m_nWidth : 0) + 50;
  pConfirm->NewTextBlockLike(11, TextOfIndex(GAME_GetCityDisplayName(pCastle->GetName())), CPoint2i(xName, yLabel));
  pConfirm->m_nID = kTransferRequest;
  // The transfer answer reads m_nSelectedCastleID rather than this entry, so a caller must set
  // that member to the same castle.
  pConfirm->m_anOwnerData[0] = pCastle->m_nID;
  SetChildDialog(pConfirm);
}

// Returns false when nobody was moved. The null test matters because the answer handler passes on
// whatever its castle lookup gave.
bool CDDDlgPalace::TransferPersonToCastle(CCastle* pCastle, CPerson* pPerson) {
  if (!pCastle || !pPerson || pCastle->m_listReserveGenerals.Contains(pPerson)) return false;
  // The ruler never leaves his post this way.
  if (pPerson->IsRuler()) return false;
  pCastle->TransferPerson(pPerson);
  RefreshPersonDragSprites(pPerson);
  return true;
}

void CDDDlgPalace::RefreshPersonDragSprites(CPerson* pPerson) {
  if (!pPerson) return;
  CDDImageSet* pSet = GetImageSet(LoadPortrait(pPerson));
  if (!pSet) return;
  // The two ranges lie 50001 apart, as do the decoration numbers below: person 12 gets sprites
  // 1220657 and 1270658 with decorations 13 and 50014. Person IDs must stay below 50001, or one
  // person's first sprite would take another's second number.
  const int32_t anIDs[2] = {1220645 + pPerson->m_nID, 1270646 + pPerson->m_nID};
  for (int32_t k = 0; k < 2; ++k) {
    CDDSprite* pSprite = GetSprite(anIDs[k]);
    if (pSprite) {
      pSprite->m_pImageSet = pSet;
      if (CTextBlock* pCaption = pSprite->GetCaption()) pCaption->SetText(pPerson->GetShortDisplayName());
    } else {
      // A missing sprite is created off screen and tagged with the person's ID; an existing one
      // only gets the new portrait and caption.
      pSprite = NewSprite2WithText(pSet, anIDs[k], pPerson->GetShortDisplayName(), 30, -1000, -1000, -1,
                                   CPoint2i(0, 0), true);
      if (!pSprite) continue;
      TagSprite(anIDs[k], pPerson->m_nID);
    }
    DecorateRowPortrait(pSprite, k == 0 ? pPerson->m_nID + 1 : pPerson->m_nID + 50002, pPerson, false);
    pSprite->SetVisible(false);
    if (k == 1) {
      pSprite->SetTranslucent(true, false);
      pSprite->SetAlpha(0.5f);
    }
  }
}

void CDDDlgPalace::OnPeopleQuestionAnswered(CDDDialog* pChild, bool bYes) {
  CCampaignData* pCampaign = Campaign();
  if (!pChild || !pCampaign) return;
  switch (pChild->m_nID) {
    case kTransferRequest: {
      if (bYes) {
        CCastle* pCastle = pCampaign->m_castleList.FindByID(m_nSelectedCastleID);
        // The loop runs over a copy, so nothing done during a move can disturb it by changing the
        // member list.
        const CPersonList moving(m_lstTransferPersons);
        for (CPerson* pPerson : moving.m_lstPersons)
          if (pPerson && pPerson->m_dwJobFlag == PERSON_JOB_GENERAL) TransferPersonToCastle(pCastle, pPerson);
        // Selected rows are positions in the old order, so they go before the list is rebuilt.
        m_lstSelectedRows.RemoveAll();
        m_lstSelectedPersonIDs.RemoveAll();
        BuildPersonList(m_nPersonSortKey);
        RefreshPage(true, true);
      }
      // Emptied after a No as well, so a refused transfer leaves nobody waiting for the next
      // question.
      m_lstTransferPersons.Clear(false);
      break;
    }
    case 5719:
    case 5720: {
      if (!bYes) break;
      CPerson* pPerson = pCampaign->m_personList.FindById(m_nPendingGovernorID);
      CCastle* pCastle = pCampaign->m_castleList.FindByID(m_nPendingGovernorCastleID);
      if (!pPerson || !pCastle) break;
      // The rows are drawn again without a selection, whether or not anyone moved.
      auto clearRows = [this] {
        FillPersonListRows(true);
        ClearRowSelection();
        m_lstSelectedRows.RemoveAll();
        m_lstSelectedPersonIDs.RemoveAll();
      };
      // A cost equal to the treasury is still accepted: with 500 in the treasury, 500 passes and
      // 501 brings the notice. Only Irda and Ulvo are tested here.
      if (IsUlvoOrIrda() && m_pPlayerNation && m_nPendingGovernorCost > m_pPlayerNation->m_nTreasury) {
        ShowNotice(kGovernorNoGold, CPoint2i(50, 50), false, false);
        break;
      }
      // Availability is tested again at the answer, and an unavailable person only has the rows
      // redrawn.
      if (!IsUlvoOrIrda() && !pPerson->IsAvailable()) {
        clearRows();
        break;
      }
      // A present governor stays in his castle as a general; else the person leaves a governor's
      // post in his own castle.
      if (pCastle->GetGovernor(false))
        AppointGovernor(pCastle, pPerson, true, true, PERSON_JOB_GENERAL, pCastle, m_nPendingGovernorCost);
      else
        AppointGovernor(pCastle, pPerson, true, true, PERSON_JOB_GOVERNOR, pPerson->GetBaseCastle(),
                        m_nPendingGovernorCost);
      if (!IsUlvoOrIrda()) clearRows();
      break;
    }
    case 8318: {
      if (!bYes) break;
      // The question carries the whole appointment: castle, person, job and former castle in the
      // first array, cost and two flag bits in the second. A flag value of 2 gives false, true; 3
      // gives both true. The former castle may be null and is passed on so.
      const int32_t* an = pChild->m_anOwnerData;
      const int32_t* an2 = pChild->m_anOwnerData2;
      CCastle* pCastle = pCampaign->m_castleList.FindByID(an[0]);
      CPerson* pPerson = pCampaign->m_personList.FindById(an[1]);
      CCastle* pFormer = pCampaign->m_castleList.FindByID(an[3]);
      if (pCastle && pPerson)
        AppointGovernor(pCastle, pPerson, (an2[1] & 1) != 0, (an2[1] & 2) != 0,
                        static_cast<uint32_t>(an[2]), pFormer, an2[0]);
      break;
    }
    default:
      break;
  }
}
