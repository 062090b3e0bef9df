/*
 * Builds a yes-or-no question and waits for the answer. Init creates the text and the two buttons;
 * SpecificHandleMessage turns a key or a click into m_bYes and then requests the close, so whoever
 * opened the dialog reads the answer from m_bYes once it closes.
 */
#include "dialogs/DDDlgSaveTaticForm.h"

#include "dialogs/DialogParts.h"
#include "foundation/io/Log.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

CDDDlgSaveTaticForm::CDDDlgSaveTaticForm(CPoint2i ptPosition)
    : CDDDialog(ptPosition, DIALOG_TYPE_SAVE_TACTIC_FORM, false) {
  CDDDlgSaveTaticForm::Init();
}

int CDDDlgSaveTaticForm::Init() {
  LogMessage(LOG_TRACE, "Entering CDDDlgSaveTaticForm::Init\n");
  NewBackground(FILE_GetFileName(3724).c_str());
  NewTextBlockLike(4, DLG_GetTextBlockByTag("LOCALTEXT_Irda_TCTC_SAVE_TACTIC_FORM_QUESTION"),
                   CPoint2i(50, 50));
  const int32_t z = m_nOwnerValue + 50;
  // Irda has plain buttons without labels set here; the other builds get rollover buttons, which
  // need their OK and Cancel texts added.
  if (GAME_IsIrda()) {
    m_pYesButton = NewCmb3(FILE_GetFileName(215).c_str(), 0, 0, 333, 298, z, false);
    m_pNoButton = NewCmb3(FILE_GetFileName(216).c_str(), 1, 1, 433, 298, z, false);
  } else {
    m_pYesButton =
        NewRolloverCmb3(FILE_GetFileName(215).c_str(), 0, 0, 323, 108, z, false, false, CPoint2i(2, 2));
    DLG_SetButtonLabel(m_pYesButton, DLG_GetButtonLabelTag(EButtonLabel::Ok), 0, CPoint2i(0, 3));
    m_pNoButton =
        NewRolloverCmb3(FILE_GetFileName(216).c_str(), 1, 1, 433, 108, z, false, false, CPoint2i(2, 2));
    DLG_SetButtonLabel(m_pNoButton, DLG_GetButtonLabelTag(EButtonLabel::Cancel), 1, CPoint2i(0, 3));
  }
  return 0;
}

int CDDDlgSaveTaticForm::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                               LPARAM lParam, bool* pbPass) {
  LogMessage(LOG_TRACE, "Entering CDDDlgSaveTaticForm::HandleMessage\n");
  if (pbPass) *pbPass = false;
  const CPoint2i pt = DLG_MousePoint(lParam);
  // Accepts a null button, which counts as not hit.
  auto hits = [&](CDDCmdBtn* p) { return p && p->HitTest(pt, false, false, false); };
  if (nMessage == plat::WM_CHAR) {
    const int ch = static_cast<int>(wParam & 0xFF);
    // Other characters leave the dialog open and the answer untouched.
    if (ch == 'Y' || ch == 'y' || ch == 'N' || ch == 'n') {
      m_bYes = ch == 'Y' || ch == 'y';
      m_bCloseRequested = true;
    }
  } else if (nMessage == plat::WM_LBUTTONDOWN) {
    // Pressing only marks the button under the mouse; the answer waits for the release.
    for (CDDCmdBtn* p : {m_pYesButton, m_pNoButton})
      if (p) p->SetPressed(hits(p));
  } else if (nMessage == plat::WM_LBUTTONUP) {
    // The release counts only over the button that was pressed, so dragging off it takes the click
    // back.
    if (m_pYesButton && m_pYesButton->IsPressed() && hits(m_pYesButton)) {
      m_bYes = true;
      m_bCloseRequested = true;
    } else if (m_pNoButton && m_pNoButton->IsPressed() && hits(m_pNoButton)) {
      m_bYes = false;
      m_bCloseRequested = true;
    }
    // Both buttons come up after any release, whether it gave an answer or not.
    for (CDDCmdBtn* p : {m_pYesButton, m_pNoButton})
      if (p) p->SetPressed(false);
  }
  return CDDDialog::SpecificHandleMessage(hwnd, nMessage, wParam, lParam, pbPass);
}
