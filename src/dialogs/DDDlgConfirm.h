// The yes/no (or ok/cancel) question: a background, one message and up to two buttons, answered
// with the buttons or the keys Y and N. Everything it shows comes from its constructor; derived
// dialogs add panels and buttons with the ids 2-5, whose choice the release handler reports too.
#pragma once

#include <cstdint>

#include "engine2d/scene/DDDialog.h"
#include "foundation/strings/MyString.h"

// The id of the message's text block.
constexpr int32_t CONFIRM_MESSAGE_ID = 8;

// Style bits.
constexpr uint32_t CONFIRM_BUTTON1 = 0x1;
constexpr uint32_t CONFIRM_BUTTON2 = 0x2;
constexpr uint32_t CONFIRM_LABEL_YES = 0x200;
constexpr uint32_t CONFIRM_LABEL_NO = 0x400;
constexpr uint32_t CONFIRM_LABEL_OK = 0x800;
constexpr uint32_t CONFIRM_LABEL_CANCEL = 0x1000;

class CDDDlgConfirm : public CDDDialog {
 public:
  // The message from the text block of an index, captions from text-block indices (-1: none).
  CDDDlgConfirm(CPoint2i ptPosition, const char* pszBackground, const char* pszButton1Image,
                const char* pszButton2Image, CPoint2i ptText, CPoint2i ptButton1,
                CPoint2i ptButton2, int32_t nTextIndex, int32_t nButton1PressedCaption,
                int32_t nButton1Caption, int32_t nButton2PressedCaption, int32_t nButton2Caption,
                uint32_t dwStyle, bool bRollover);
  // The message from the text block of a tag; no indexed captions.
  CDDDlgConfirm(CPoint2i ptPosition, const char* pszBackground, const char* pszButton1Image,
                const char* pszButton2Image, CPoint2i ptText, CPoint2i ptButton1,
                CPoint2i ptButton2, const char* pszTextTag, bool bFullScreen, uint32_t dwStyle,
                bool bRollover);

  int Init() override;
  int InitFromTag(const char* pszBackground, const char* pszTag);
  int SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam,
                            bool* pbPass) override;

  bool m_bYes = false;
  bool m_bButton2Pressed = false;
  bool m_bButton3Pressed = false;
  bool m_bButton4Pressed = false;
  bool m_bButton5Pressed = false;
  CMyString m_strBackground;
  CMyString m_strButton1Image;
  CMyString m_strButton2Image;
  CPoint2i m_ptText;
  CPoint2i m_ptButton1;
  CPoint2i m_ptButton2;
  int32_t m_nTextIndex = -1;
  int32_t m_nButton1PressedCaption = -1;
  int32_t m_nButton1Caption = -1;
  int32_t m_nButton2PressedCaption = -1;
  int32_t m_nButton2Caption = -1;
  uint32_t m_dwStyle = 0;
  bool m_bRollover = false;

 protected:
  // The message block (id 8) from the template, sized to end 125 pixels short of the
  // background's right and bottom edges.
  CTextBlock* AddMessage(const CTextBlock* pTemplate);
  // The stamp icon and both buttons with their captions.
  void AddButtons(bool bIndexedCaptions);
  CDDCmdBtn* AddButton(const CMyString& strImage, int32_t nID, const CPoint2i& pt);
};
