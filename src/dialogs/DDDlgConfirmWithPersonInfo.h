// The question the palace asks before it turns a person against the ruler or changes a castle's
// governor: beside the yes/no question the person's portrait, the governors who would side with
// the person (three to a page), and, except for the demotion warning, the strength of the
// person's side against the forces that stay loyal. The governors' decisions are rolled on the
// game's random stream when the dialog is built, so the panel previews one outcome.
#pragma once

#include <cstdint>

#include "dialogs/DDDlgConfirm.h"

class CCastle;
class CCastleList;
class CPerson;

class CDDDlgConfirmWithPersonInfo : public CDDDlgConfirm {
 public:
  // The message tag must stay valid while the dialog lives.
  CDDDlgConfirmWithPersonInfo(CPerson* pPerson, const CCastleList& listCastles, CPoint2i ptPosition,
                              const char* pszBackground, const char* pszButton1Image,
                              const char* pszButton2Image, CPoint2i ptText, CPoint2i ptButton1,
                              CPoint2i ptButton2, const char* pszMessageTag, bool bFullScreen,
                              uint32_t dwStyle, bool bRollover, bool bSpare);

  int SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam,
                            bool* pbPass) override;
  // Shows or hides the three supporters of the page (1-based).
  virtual void ShowPage(int32_t nPage, bool bShow);

  void InitPersonInfo(const CCastleList& listCastles);
  void AddPersonPortrait(CPoint2i pt, CPerson* pPerson, bool bMedium);
  void BuildSupportersPanel(CPerson* pPerson, const CCastleList& listCastles);

  CPerson* m_pPerson = nullptr;
  const char* m_pszMessageTag = nullptr;
  bool m_bSpare = false;
  int32_t m_nPageCount = 1;
  int32_t m_nPage = 1;
  CDDRolloverCmdBtn* m_pNextArrow = nullptr;
  CDDRolloverCmdBtn* m_pPrevArrow = nullptr;

 private:
  void NextPage();
  void PreviousPage();
  // A text block of the castle's city name, cut to 85 pixels.
  CTextBlock* AddCityName(int32_t nID, const CCastle* pCastle, CPoint2i pt);
  CTextBlock* AddNumber(int32_t nID, int32_t nFontOf, int32_t nValue, CPoint2i pt);
};
