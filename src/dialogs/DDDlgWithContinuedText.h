// Shows a long localised text part by part: the text is cut into parts that each fit the text
// rectangle, and every left-button release shows the next part; the release after the last part
// closes the dialog. An animated "continue" marker and an optional second picture go with it.
#pragma once

#include <cstdint>

#include "engine2d/scene/DDDialog.h"
#include "foundation/geometry/Rect2i.h"
#include "foundation/strings/MyWideString.h"

constexpr int CONTINUED_TEXT_PATH_SIZE = 260;

class CDDDlgWithContinuedText : public CDDDialog {
 public:
  // The text rectangle is in screen coordinates.
  CDDDlgWithContinuedText(CPoint2i ptPosition, const char* pszBackground, const char* pszTextTag,
                          CRect2i rcText, const char* pszAnimImage, CPoint2i ptAnim,
                          int32_t nAnimRows, int32_t nAnimColumns, const char* pszExtraImage,
                          CPoint2i ptExtra, int32_t nExtraRows, int32_t nExtraColumns);

  int Init() override;
  // False when no part is left; else shows the next part.
  bool ShowNextPart();
  int SpecificAction() override;
  int SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam,
                            bool* pbPass) override;

  CRect2i m_rcText;
  char m_szBackground[CONTINUED_TEXT_PATH_SIZE] = {};
  char m_szTextTag[CONTINUED_TEXT_PATH_SIZE] = {};
  char m_szAnimImage[CONTINUED_TEXT_PATH_SIZE] = {};
  char m_szExtraImage[CONTINUED_TEXT_PATH_SIZE] = {};
  CPoint2i m_ptAnim;
  CPoint2i m_ptExtra;
  int32_t m_nAnimColumns = 0;
  int32_t m_nAnimRows = 0;
  int32_t m_nExtraColumns = 0;
  int32_t m_nExtraRows = 0;
  CTextBlock* m_pText = nullptr;  // in the dialog's text blocks
  CMyWideStringList m_listParts;  // the parts not yet shown
};
