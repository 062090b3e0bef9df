// Asks for one line of text: a prompt, an input field with a blinking caret and ok and cancel
// buttons. The text is edited in the opener's own buffer; the characters a file name cannot hold
// are refused, so the result can serve as a file name.
#pragma once

#include <cstdint>

#include "engine2d/scene/DDDialog.h"

class CDDDlgUserInput : public CDDDialog {
 public:
  // The buffer holds nBufferSize bytes (terminator included) and the initial text; it must stay
  // valid while the dialog is open.
  CDDDlgUserInput(CPoint2i ptPosition, CPoint2i ptOK, CPoint2i ptCancel, CPoint2i ptPrompt,
                  CPoint2i ptField, char* pszBuffer, int32_t nBufferSize, const char* pszPromptTag,
                  const char* pszBackground, const char* pszFieldImage);

  void Init(CPoint2i ptPrompt, CPoint2i ptOK, CPoint2i ptCancel, CPoint2i ptField,
            const char* pszPromptTag, const char* pszBackground, const char* pszFieldImage);
  using CDDDialog::Init;
  int SpecificAction() override;
  int SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam,
                            bool* pbPass) override;
  bool HasTextEntryFocus() const override { return true; }

  bool m_bOK = false;
  CDDCmdBtn* m_pOKButton = nullptr;
  CDDCmdBtn* m_pCancelButton = nullptr;
  int32_t m_nBufferSize = 0;
  char* m_pszBuffer = nullptr;
  uint32_t m_dwCaretTime = 0;

 private:
  // Length of the text in the buffer, never beyond its last byte.
  int BufferLength() const;
  // Shows the buffer's text, from its tail as far as it fits, and places the caret after it.
  void ShowText(bool bDropUntilInside);
  int TextWidth(const char16_t* pszText) const;
  int FieldLimit() const;
};
