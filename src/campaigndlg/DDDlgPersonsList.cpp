/*
 * Builds a sliding strip of person portraits entirely in the constructor: background, title,
 * covering layer and buttons first, then one captioned sprite per person, and last the layout from
 * the first portrait. A person's id serves as the id of his image set, sprite and name, so ids
 * must be unique and clear of the dialog's own. The portraits go into the list shared with the
 * strip base, which also handles the messages.
 */
#include "campaigndlg/DDDlgPersonsList.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "dialogs/DialogParts.h"
#include "engine2d/scene/DDBkgnd.h"
#include "foundation/io/Log.h"
#include "persons/Person.h"
#include "platform/Messages.h"
#include "shell/FileDefs.h"

namespace {

constexpr int32_t kStripNameFont = 30;
constexpr int32_t kStripButtonLayer = 3;
constexpr int32_t kStripUpperLayer = 2;
constexpr int32_t kStripPortraitLayer = 1;
const CPoint2i kStripNameOffset{3, 80};

// Returns a copy, so the path stays valid whatever further lookups follow.
std::string VariantPath(const char* pszRelative) { return FILE_AddVariantFolder(pszRelative); }

// Relies on the dialog's own ids being one unbroken run, 50001 to 50004, with OK lowest and the
// upper layer highest.
bool IsFixedID(int32_t nID) { return nID >= PERSONSLIST_OK && nID <= PERSONSLIST_UPPER_LAYER; }

}  // namespace

CDDDlgPersonsList::CDDDlgPersonsList(CPoint2i ptCorner, const CPersonList& listPersons,
                                     const char* pszBackground, const char* /*pszUpperLayer*/,
                                     const char* pszTitleTag, CPoint2i ptTitle)
    : CDDDlgSpriteStrip(ptCorner, DIALOG_TYPE_PERSONS_LIST, CRect2i(323, 46, 765, 167),
                        PERSONSLIST_OK, PERSONSLIST_NEXT, PERSONSLIST_PREV),
      m_listPersons(listPersons) {
  // Both values are set before the sprites are built, because InitImagesAndSprites ends by laying
  // out the strip. The top of 3 matches the offset AddPortraits uses.
  m_nPlaceWidth = PERSONSLIST_PLACE_WIDTH;
  m_nStripTop = 3;
  InitImagesAndSprites(pszBackground, pszTitleTag, ptTitle);
}

void CDDDlgPersonsList::InitImagesAndSprites(const char* pszBackground, const char* pszTitleTag,
                                             CPoint2i ptTitle) {
  NewBackground(pszBackground);
  if (CTextBlock* pTitle = NewTextBlockLike(0, DLG_GetTextBlockByTag(pszTitleTag), ptTitle))
    pTitle->m_nZ = kStripButtonLayer;
  const std::string strUpper = VariantPath("Images\\cmn\\dlg_special_items_upper_layer_big.bmp");
  if (CDDImageSet* pSet = NewImageSet(strUpper.c_str(), PERSONSLIST_UPPER_LAYER, 1, 1, true))
    NewSprite2(pSet, PERSONSLIST_UPPER_LAYER, 0, 0, kStripUpperLayer);
  AddButtons();
  AddPortraits();
  // Comes last, since it needs the portraits in the list.
  LayOutStrip(0);
}

void CDDDlgPersonsList::AddButtons() {
  const std::string strOk = VariantPath("Images\\cmn\\cmn_btn_ok.bmp");
  CDDImageSet* pOkSet = NewImageSet(strOk.c_str(), PERSONSLIST_OK, 1, 3, true);
  if (!pOkSet) return;
  // 740 across, a button wider than the room the panel leaves there would hang past its right
  // edge: it keeps inside the panel, clear of its border (the frame and the thin line inside it
  // run 13 pixels deep). The arrows keep their places left of it.
  constexpr int32_t kOkMargin = 16;
  const CPoint2i ptOk(740, 191);
  const int32_t nOkWidth = pOkSet->m_nCellWidth;
  const int32_t nPanelWidth = m_pBackground ? m_pBackground->GetWidth() : 0;
  int32_t nOkX = ptOk.m_nX;
  // On a panel 800 wide, a button 100 wide would end at 840, past 784, so it moves to x 684. With
  // no background the width is 0 and x stays 740.
  if (nPanelWidth > 0 && nOkX + nOkWidth > nPanelWidth - kOkMargin)
    nOkX = std::max(0, nPanelWidth - kOkMargin - nOkWidth);
  CDDRolloverCmdBtn* pOk =
      NewRolloverCmb1(pOkSet, PERSONSLIST_OK, nOkX, ptOk.m_nY, kStripButtonLayer, false, {});
  DLG_SetButtonLabel(pOk,
                     DLG_IsStampVariant() ? "LOCALTEXT_STD_BUTTON_LABEL_CONFIRM_OK"
                                          : "LOCALTEXT_Ulvo_BUTTON_LABEL_CONFIRM_OK",
                     0, CPoint2i(0, 3));
  // Counts the persons handed in, as no portrait exists yet; with five or fewer there is nothing
  // to slide to.
  if (m_listPersons.GetCount() <= PERSONSLIST_SHOWN) return;
  const struct {
    const char* pszPath;
    int32_t nID;
    int32_t dx;
  } arrows[] = {{"Images\\tctc\\tctc_btn_Next_General_Arrow.bmp", PERSONSLIST_NEXT, -120},
                {"Images\\tctc\\tctc_btn_Prev_General_Arrow.bmp", PERSONSLIST_PREV, -240}};
  for (const auto& a : arrows) {
    CDDImageSet* pSet = NewImageSet(VariantPath(a.pszPath).c_str(), a.nID, 1, 3, false);
    // Measured from the nominal 740, not from the shifted OK button: next stands at 620, previous
    // at 500.
    NewRolloverCmb1(pSet, a.nID, ptOk.m_nX + a.dx, ptOk.m_nY, kStripButtonLayer, false, {});
  }
}

void CDDDlgPersonsList::AddPortraits() {
  // Subtracting the dialog's corner turns the strip's rectangle into dialog coordinates.
  int32_t x = m_rectStrip.m_nLeft - m_rect.m_nLeft;
  const int32_t y = m_rectStrip.m_nTop - m_rect.m_nTop + 3;
  for (CPerson* pPerson : m_listPersons.m_lstPersons) {
    if (!pPerson) continue;
    const int32_t nID = pPerson->m_nID;
    // A person listed twice is caught here too: the first entry's sprite already holds the id.
    if (IsFixedID(nID) || GetSprite(nID)) {
      // Its sprite would be one of the dialog's own, or another person's.
      LogMessage(LOG_WARNING, "CDDDlgPersonsList: person %d left out of the strip\n", nID);
      continue;
    }
    CDDImageSet* pSet = NewImageSet(pPerson->GetPortraitFileName(), nID, 1, 1, true);
    if (!pSet) {
      // The default picture is loaded under the person's own id, so the sprite is found the same
      // way.
      const std::string strDefault = VariantPath("images\\cmn\\portraits\\cmn_icon_Portrait0.bmp");
      pSet = NewImageSet(strDefault.c_str(), nID, 1, 1, true);
    }
    if (!pSet) continue;
    CDDSprite* pPortrait = NewSprite2(pSet, nID, x, y, kStripPortraitLayer);
    // The temporary id -1 only serves to take the block out of the dialog's map again; its final
    // id and its place relative to the portrait follow.
    CTextBlock* pName = NewTextBlock(-1, kStripNameFont, pPerson->GetShortDisplayName(), kStripNameOffset);
    // The name rides on the portrait, so it slides and hides with it.
    m_mapTextBlocks.Remove(-1);
    pName->m_nID = nID;
    pName->m_nX = kStripNameOffset.m_nX;
    pName->m_nY = kStripNameOffset.m_nY;
    pName->m_nZ = kStripPortraitLayer + 1;
    pPortrait->SetCaption(pName);
    // The count excludes the current portrait: 0 to 4 leave it visible and move x on by 95, while
    // from the sixth on portraits start hidden, all at the left edge plus 475.
    if (StripCount() >= PERSONSLIST_SHOWN)
      pPortrait->SetVisible(false);
    else
      x += PERSONSLIST_PLACE_WIDTH;
    m_listPortraits.Add(pPortrait);
  }
}

int CDDDlgPersonsList::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                             LPARAM lParam, bool* pbPass) {
  LogMessage(LOG_TRACE, "CDDDlgPersonsList::SpecificHandleMessage\n");
  // Adds only the trace line; the strip base decides the result and the pass flag.
  return CDDDlgSpriteStrip::SpecificHandleMessage(hwnd, nMessage, wParam, lParam, pbPass);
}
