// The pop-up that shows a picture with texts (an event, a report, a notice) and goes away when
// the player clicks it, right-clicks or presses a key, as its six public settings say. Each
// constructor builds the dialog and calls one layout operation, which differ in what they place:
// a text by tag or by index, a list of paragraphs, a picture, a person's portrait or status icons.
#pragma once

#include <cstdint>
#include <vector>

#include "engine2d/scene/DDDialog.h"

class CIntList;
class CPerson;
class CStringList;

class CDDDlgClickableImage : public CDDDialog {
 public:
  // A: background of a data-file id; B: background path. Init adds the stamp with bStamp.
  CDDDlgClickableImage(int32_t nFileID, CPoint2i ptPosition, bool bStamp);
  CDDDlgClickableImage(const char* pszBackground, CPoint2i ptPosition, bool bStamp);
  // C: a text by tag on a background that the layout loads.
  CDDDlgClickableImage(CPoint2i ptPosition, const char* pszTag, const char* pszBackground,
                       CPoint2i ptText, bool bFullScreen);
  // D and E: a person and a text by tag.
  CDDDlgClickableImage(const char* pszBackground, CPoint2i ptPosition, CPoint2i ptPerson,
                       CPerson* pPerson, int32_t nContext, const char* pszTag, CPoint2i ptText,
                       bool bMediumPortrait, bool bContext);
  CDDDlgClickableImage(int32_t nFileID, CPoint2i ptPosition, CPoint2i ptPerson, CPerson* pPerson,
                       int32_t nContext, const char* pszTag, CPoint2i ptText, bool bMediumPortrait,
                       bool bContext);
  // F: a person and a text by index.
  CDDDlgClickableImage(int32_t nFileID, CPoint2i ptPosition, CPoint2i ptPerson, CPerson* pPerson,
                       int32_t nContext, int32_t nTextIndex, CPoint2i ptText, bool bMediumPortrait,
                       bool bContext);
  // G: a framed picture with a text.
  CDDDlgClickableImage(const char* pszFrame, const char* pszBackground, const char* pszPicture,
                       const char* pszTag, CPoint2i ptPosition, CPoint2i ptFrame, CPoint2i ptText,
                       CPoint2i ptPicture, int32_t nContext);
  // H: a picture, a person and a text.
  CDDDlgClickableImage(const char* pszBackground, const char* pszPicture, CPoint2i ptPosition,
                       CPoint2i ptPicture, CPoint2i ptPerson, CPoint2i ptText, const char* pszTag,
                       CPerson* pPerson, int32_t nContext, bool bMediumPortrait, bool bContext);
  // I and J: paragraphs by index or by tag.
  CDDDlgClickableImage(const char* pszBackground, CPoint2i ptPosition, const CIntList& listIndices,
                       CPoint2i ptStart);
  CDDDlgClickableImage(const char* pszBackground, CPoint2i ptPosition, const CStringList& listTags,
                       CPoint2i ptStart);
  // K and L: paragraphs, a picture, a person and a main text by tag or by index.
  CDDDlgClickableImage(const char* pszBackground, const char* pszPicture, CPoint2i ptPosition,
                       const CIntList& listIndices, CPoint2i ptList, CPoint2i ptPicture,
                       CPoint2i ptPerson, CPoint2i ptText, const char* pszTag, CPerson* pPerson,
                       int32_t nContext, bool bMediumPortrait, bool bContext);
  CDDDlgClickableImage(const char* pszBackground, const char* pszPicture, CPoint2i ptPosition,
                       const CIntList& listIndices, CPoint2i ptList, CPoint2i ptPicture,
                       CPoint2i ptPerson, CPoint2i ptText, int32_t nTextIndex, CPerson* pPerson,
                       int32_t nContext, bool bMediumPortrait, bool bContext);

  int Init() override;
  int SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam,
                            bool* pbPass) override;

  virtual int LayoutTagText(const char* pszTag, const char* pszBackground, CPoint2i ptText);
  virtual int LayoutTagList(const CStringList& listTags, CPoint2i ptStart);
  virtual int LayoutIndexList(const CIntList& listIndices, CPoint2i ptStart);
  virtual int LayoutFramedPicture(const char* pszFrame, const char* pszTag, CPoint2i ptFrame,
                                  CPoint2i ptText, CPoint2i ptPicture);
  virtual int LayoutPersonIndexText(CPoint2i ptPerson, int32_t nTextIndex, CPoint2i ptText,
                                    bool bMediumPortrait);
  virtual int LayoutPersonTagText(CPoint2i ptPerson, const char* pszTag, CPoint2i ptText,
                                  bool bMediumPortrait);
  virtual int LayoutPicturePersonTagText(const char* pszTag, CPoint2i ptPerson, CPoint2i ptPicture,
                                         CPoint2i ptText, bool bMediumPortrait);
  virtual int LayoutListPicturePersonIndexText(const CIntList& listIndices, CPoint2i ptList,
                                               int32_t nTextIndex, CPoint2i ptPerson,
                                               CPoint2i ptPicture, CPoint2i ptText,
                                               bool bMediumPortrait);
  virtual int LayoutListPicturePersonTagText(const CIntList& listIndices, CPoint2i ptList,
                                             const char* pszTag, CPoint2i ptPerson,
                                             CPoint2i ptPicture, CPoint2i ptText,
                                             bool bMediumPortrait);

  bool m_bCloseOnClick = true;
  bool m_bCloseOnClickInside = false;
  bool m_bCloseOnRightClick = false;
  bool m_bCloseOnAnyKey = false;
  bool m_bPassMessagesOn = false;
  bool m_bClicksInsideOnly = false;
  CPerson* m_pPerson = nullptr;
  int32_t m_nContext = 0;
  bool m_bContext = false;
  CDDSprite* m_pPictureSprite = nullptr;
  char m_szPicture[256] = {};
  bool m_bStamp = false;

 protected:
  void SetPicturePath(const char* pszPicture);
  void AddStamp();
  CDDSprite* AddPicture(CPoint2i ptPicture, int32_t z);
  void AddMediumPortrait(CPoint2i ptPerson);
  void AddPerson(CPoint2i ptPerson, bool bMediumPortrait);
  // Width picture width - 55, height the picture's, depth 32767 (bHeight false: the height stays).
  void SizeMainText(CTextBlock* pBlock, bool bHeight);
  // Paragraphs one under the other from the start; null templates are skipped.
  void AddParagraphs(const std::vector<const CTextBlock*>& templates, CPoint2i ptStart, int nGap,
                     int32_t z);
  static CPoint2i TextPosition(CPoint2i pt);
};
