// Asks the player to pick one of several options: a message, columns of selection buttons each
// with a caption (one selected at a time, disabled ones drawn half transparent), and an OK and/or
// a Cancel button. Options may carry a nation, whose flag is shown and whose id becomes the
// option's value. Besides the standard layout there are the treaty-target layout (a framed panel
// with a title) and the joint-attack layout (nations paged in columns beside an information panel
// on the joint attack of the acting nation).
#pragma once

#include <cstdint>
#include <list>

#include "engine2d/scene/DDDialog.h"
#include "foundation/containers/IntList.h"
#include "nations/NationList.h"

class CNation;
class CPerson;
class CTextBlockList;

// Layout modes.
constexpr int32_t MSGOPT_LAYOUT_STANDARD = 0;
constexpr int32_t MSGOPT_LAYOUT_DECLARE_WAR_TARGET = 1;
constexpr int32_t MSGOPT_LAYOUT_JOINT_ATTACK = 2;
constexpr int32_t MSGOPT_LAYOUT_ALLIANCE_TARGET = 3;
// Options are the sprites 2..101.
constexpr int32_t MSGOPT_MAX_OPTIONS = 100;

class CDDDlgMessageWithOptions : public CDDDialog {
 public:
  // Options from localised text ids.
  CDDDlgMessageWithOptions(CPoint2i ptPosition, const char* pszMessageKey,
                           const CIntList& listOptionTextIDs, const char* pszBackground,
                           CPoint2i ptOptionOrigin, int32_t nRowGap, const CIntList* pDisabled,
                           int32_t nOptionsPerColumn, CPoint2i ptOK, CPoint2i ptCancel,
                           bool bShowOK, bool bShowCancel, int32_t nColumnStep, CPoint2i ptMessage,
                           int32_t nStyle, int32_t nLabelStyle);
  // Options from ready-made caption blocks (referenced, not owned).
  CDDDlgMessageWithOptions(CPoint2i ptPosition, const char* pszMessageKey,
                           const CTextBlockList& listOptionBlocks, const char* pszBackground,
                           CPoint2i ptOptionOrigin, int32_t nRowGap, const CIntList* pDisabled,
                           int32_t nOptionsPerColumn, CPoint2i ptOK, CPoint2i ptCancel,
                           bool bShowOK, bool bShowCancel, int32_t nColumnStep, CPoint2i ptMessage,
                           int32_t nStyle, int32_t nLabelStyle);
  // Options that carry nations; layout mode 2 is the joint-attack request. An options-per-page
  // value of 0 is taken as no paging (-1).
  CDDDlgMessageWithOptions(const CNationList& listNations, CPoint2i ptPosition,
                           const char* pszMessageKey, const CIntList& listOptionTextIDs,
                           const char* pszBackground, CPoint2i ptOptionOrigin, int32_t nRowGap,
                           const CIntList* pDisabled, int32_t nOptionsPerColumn, CPoint2i ptOK,
                           CPoint2i ptCancel, bool bShowOK, bool bShowCancel, int32_t nColumnStep,
                           CPoint2i ptMessage, int32_t nLayoutMode, CNation* pFirstNation,
                           CNation* pSecondNation, int32_t nOptionsPerPage, int32_t nStyle,
                           int32_t nLabelStyle);
  // A person's medium portrait (and an optional captioned picture) beside the options.
  CDDDlgMessageWithOptions(CPerson* pPerson, const char* pszPictureCaptionKey,
                           const char* pszPicture, CPoint2i ptPicture, CPoint2i ptPosition,
                           const char* pszMessageKey, const CIntList& listOptionTextIDs,
                           const char* pszBackground, CPoint2i ptOptionOrigin, int32_t nRowGap,
                           const CIntList* pDisabled, int32_t nOptionsPerColumn, CPoint2i ptOK,
                           CPoint2i ptCancel, bool bShowOK, bool bShowCancel, int32_t nColumnStep,
                           CPoint2i ptMessage, CPoint2i ptPortrait, int32_t nStyle,
                           int32_t nLabelStyle);
  ~CDDDlgMessageWithOptions() override;

  int Init(const char* pszMessageKey, const char* pszBackground, CPoint2i ptOptionOrigin,
           int32_t nRowGap, int32_t nOptionsPerColumn, CPoint2i ptOK, CPoint2i ptCancel,
           bool bShowOK, bool bShowCancel, int32_t nColumnStep, CPoint2i ptMessage, int32_t nStyle,
           int32_t nLabelStyle);
  using CDDDialog::Init;
  int SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam,
                            bool* pbPass) override;
  // The joint-attack information panel.
  void AddJointAttackInfo();

  int32_t m_nResultOption = -1;
  bool m_bConfirmed = false;
  int32_t m_nResultValue = -1;
  CDDCmdBtn* m_pOKButton = nullptr;
  CDDCmdBtn* m_pCancelButton = nullptr;
  CPoint2i m_ptPosition;
  int32_t m_nPressedOption = -1;
  int32_t m_nSelectedOption = -1;
  CIntList m_listDisabledOptions;
  CIntList m_listOptionTextIDs;                     // emptied by Init
  std::list<const CTextBlock*> m_listOptionBlocks;  // emptied by Init; not owned
  CNationList m_listOptionNations;
  int32_t m_nOptionCount = 0;
  int32_t m_nLayoutMode = MSGOPT_LAYOUT_STANDARD;
  CNation* m_pFirstNation = nullptr;
  CNation* m_pSecondNation = nullptr;
  int32_t m_nOptionsPerPage = -1;
  int32_t m_nCurrentPage = 1;
  int32_t m_nPageCount = -1;
  CIntList m_listOptionValues;

 private:
  void AddButtons(CPoint2i ptOK, CPoint2i ptCancel, bool bShowOK, bool bShowCancel,
                  int32_t nLabelStyle);
  // The option loop of every layout. nDepth -1: the default depth.
  void AddOptions(CPoint2i ptOrigin, int32_t nRowGap, int32_t nOptionsPerColumn,
                  int32_t nColumnStep, int32_t nDepth, bool bJointAttack);
  void StandardLayout(const char* pszMessageKey, CPoint2i ptOrigin, int32_t nRowGap,
                      int32_t nOptionsPerColumn, int32_t nColumnStep, CPoint2i ptMessage,
                      int32_t nStyle);
  void TreatyLayout(const char* pszMessageKey, CPoint2i ptOrigin, int32_t nRowGap,
                    int32_t nOptionsPerColumn, int32_t nColumnStep, CPoint2i ptMessage,
                    int32_t nStyle);
  void JointAttackLayout(const char* pszMessageKey, CPoint2i ptOrigin, int32_t nRowGap,
                         int32_t nOptionsPerColumn, int32_t nColumnStep, CPoint2i ptMessage,
                         int32_t nStyle);
  // The nation's name by the name rule: its localised name, else its ruler's display name.
  CTextBlock* AddNationName(const CNation* pNation, int32_t nID, CPoint2i pt);
  CTextBlock* AddRulerName(const CNation* pNation, int32_t nID, CPoint2i pt);
  CDDSprite* AddNationFlag(const CNation* pNation, int32_t nSpriteID, CPoint2i pt, int32_t z,
                           bool bMini);
  CDDCmdBtn* OptionButton(int32_t nOption) const;
};
