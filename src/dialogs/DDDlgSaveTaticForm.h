// Asks whether the army formation just arranged on the deployment screen shall be stored as a
// saved formation: one question, yes and no, answered with the buttons or the keys Y and N.
#pragma once

#include "engine2d/scene/DDDialog.h"

class CDDDlgSaveTaticForm : public CDDDialog {
 public:
  explicit CDDDlgSaveTaticForm(CPoint2i ptPosition);

  int Init() override;
  int SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam,
                            bool* pbPass) override;

  bool m_bYes = false;  // the answer, set by every way of closing
  CDDCmdBtn* m_pYesButton = nullptr;
  CDDCmdBtn* m_pNoButton = nullptr;
};
