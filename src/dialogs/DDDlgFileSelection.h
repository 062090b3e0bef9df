// Lists the files of one folder with one extension in a scrolling list of eight visible rows and
// lets the player pick one, or (outside the Ulvo, Brask and Pemra variants) pick one at random.
// The main menus choose battle replays with it.
#pragma once

#include <cstdint>

#include "engine2d/scene/DDDialog.h"
#include "foundation/strings/StringList.h"

constexpr int FILESEL_NAME_SIZE = 260;
constexpr int32_t FILESEL_FIRST_ROW = 5;
constexpr int32_t FILESEL_VISIBLE_ROWS = 8;
constexpr int32_t FILESEL_ROW_LIMIT = 50005;  // row sprite ids stay below it: 50000 rows

class CDDDlgFileSelection : public CDDDialog {
 public:
  CDDDlgFileSelection(CPoint2i ptPosition, const CTextBlock* pTitleTemplate, const char* pszFolder,
                      const char* pszExtension, bool bKeepExtension);

  int SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam,
                            bool* pbPass) override;
  // Screen position of visible row 0..7.
  CPoint2i GetRowPosition(int32_t nVisibleRow) const;

  bool m_bRandom = false;                 // result: the random button was used
  bool m_bChosen = false;                 // result: the ok button was used
  char m_szName[FILESEL_NAME_SIZE] = {};  // result: the chosen name (ANSI), empty for none
  CDDCmdBtn* m_pRandomButton = nullptr;
  CDDCmdBtn* m_pOKButton = nullptr;
  CDDCmdBtn* m_pCancelButton = nullptr;
  int32_t m_nFirstRow = -1;     // sprite id of the topmost visible row
  int32_t m_nSelectedRow = -1;  // sprite id of the pressed row
  CStringList m_listEntries;    // the listed names in listing order
  CPoint2i m_ptPosition;

 private:
  void Build(const CTextBlock* pTitleTemplate, const char* pszFolder, const char* pszExtension,
             bool bKeepExtension);
  void ListFolder(const char* pszFolder, const char* pszExtension, bool bKeepExtension);
  // Hides the visible rows, makes nFirst the first row and shows the eight rows from it.
  void ScrollTo(int32_t nFirst);
  void SetName(const char* pszName);
};
