// The yes/no question about a person: the person's portrait (and on request the person's status
// icons), a message, ok and cancel buttons and, in its richer forms, an offered item, a cost line
// or the target of a messenger. It answers like the plain question: Y/N keys or the two buttons.
#pragma once

#include <cstdint>

#include "engine2d/scene/DDDialog.h"

class CPerson;

class CDDDlgConfirmWithPortrait : public CDDDialog {
 public:
  // With the cost of the appointment (-1: no cost line).
  CDDDlgConfirmWithPortrait(CPerson* pPerson, CPoint2i ptPosition, CPoint2i ptPortrait,
                            const char* pszBackground, CPoint2i ptMessage, CPoint2i ptOK,
                            CPoint2i ptCancel, const char* pszTag, int32_t nContext, int32_t nCost,
                            uint32_t dwStyle, bool bRollover, bool bMediumPortrait,
                            bool bStatusIcons);
  CDDDlgConfirmWithPortrait(CPerson* pPerson, CPoint2i ptPosition, CPoint2i ptPortrait,
                            const char* pszBackground, CPoint2i ptMessage, CPoint2i ptOK,
                            CPoint2i ptCancel, const char* pszTag, int32_t nContext,
                            uint32_t dwStyle, bool bRollover, bool bMediumPortrait,
                            bool bStatusIcons);
  // A picture and an offered item; no person.
  CDDDlgConfirmWithPortrait(const char* pszPicture, const char* pszBackground,
                            const char* pszItemPicture, const char* pszTag, const char* pszItemTag,
                            CPoint2i ptPosition, CPoint2i ptMessage, CPoint2i ptPicture,
                            CPoint2i ptItem, CPoint2i ptOK, CPoint2i ptCancel, int32_t nContext,
                            uint32_t dwStyle, bool bRollover);
  // A person, an item and the target of a messenger (null: no target panel).
  CDDDlgConfirmWithPortrait(CPerson* pPerson, CPoint2i ptPosition, CPoint2i ptPortrait,
                            CPoint2i ptItem, const char* pszItemPicture, const char* pszBackground,
                            CPoint2i ptMessage, CPoint2i ptOK, CPoint2i ptCancel,
                            const char* pszTag, const char* pszItemTag, int32_t nContext,
                            uint32_t dwStyle, bool bRollover, bool bMediumPortrait,
                            bool bStatusIcons, CPerson* pTarget, CPoint2i ptTargetPortrait);

  int SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam,
                            bool* pbPass) override;
  virtual int LayoutPictureWithItem(const char* pszPicture, const char* pszBackground,
                                    const char* pszItemPicture, CPoint2i ptPicture, CPoint2i ptItem,
                                    CPoint2i ptMessage, CPoint2i ptOK, CPoint2i ptCancel,
                                    const char* pszTag, const char* pszItemTag);
  virtual int LayoutPersonWithItemAndTarget(const char* pszBackground, const char* pszItemPicture,
                                            CPoint2i ptPortrait, CPoint2i ptItem,
                                            CPoint2i ptTargetPortrait, CPoint2i ptMessage,
                                            CPoint2i ptOK, CPoint2i ptCancel, const char* pszTag,
                                            const char* pszItemTag, bool bStatusIcons);
  virtual int LayoutPersonWithCost(const char* pszBackground, CPoint2i ptPortrait,
                                   CPoint2i ptMessage, CPoint2i ptOK, CPoint2i ptCancel,
                                   const char* pszTag, bool bStatusIcons, int32_t nCost);
  virtual int LayoutPerson(const char* pszBackground, CPoint2i ptPortrait, CPoint2i ptMessage,
                           CPoint2i ptOK, CPoint2i ptCancel, const char* pszTag, bool bStatusIcons);

  bool m_bYes = false;
  CPerson* m_pPerson = nullptr;
  int32_t m_nContext = 0;
  CPerson* m_pTarget = nullptr;
  uint32_t m_dwStyle = 0;
  bool m_bRollover = false;
  bool m_bMediumPortrait = false;

 protected:
  void AddButtons(bool bStdLabels);
  void AddMessage(const char* pszTag, CPoint2i ptMessage);
  void AddPortrait(CPoint2i ptPortrait);
  // The icons around the portrait; bUnitTypesInOzul: the Ozul build uses the unit-type sheet.
  void AddStatusIcons(bool bUnitTypesInOzul);
  void AddItem(const char* pszItemPicture, const char* pszItemTag, CPoint2i ptItem);
  void AddTargetPanel(CPoint2i ptTargetPortrait);

  CPoint2i m_ptOK;  // where the layout puts the buttons
  CPoint2i m_ptCancel;
};
