// The table of the heads one person has cut: one row per fallen person with a small portrait and
// the name, the year, the rank title and the nation's flag, eight rows at a time with two arrows
// to scroll; four column headers sort it. Clicking a row shows that person's large portrait and
// description below the table, and a button opens the whole description when it had to be cut.
// The personnel information opens it as its child; its Return button closes it.
#pragma once

#include <cstdint>

#include "engine2d/scene/DDDialog.h"
#include "nations/HistoryList.h"

class CHistoryRecord;

// Ids of a row's objects: the record's id plus these (the id lies in 0..HEADSCUT_MAX_RECORD_ID).
constexpr int32_t HEADSCUT_MAX_RECORD_ID = 50000;
constexpr int32_t HEADSCUT_ROW_BACKGROUND = 6;         // sprite; image set 3
constexpr int32_t HEADSCUT_ROW_PORTRAIT = 150013;      // sprite; image set R + 50009
constexpr int32_t HEADSCUT_ROW_PORTRAIT_SET = 50009;
constexpr int32_t HEADSCUT_ROW_NAME = 4;               // texts
constexpr int32_t HEADSCUT_ROW_YEAR = 50005;
constexpr int32_t HEADSCUT_ROW_TITLE = 100006;
constexpr int32_t HEADSCUT_ROW_NATION = 150007;
constexpr int32_t HEADSCUT_ROW_FLAG = 50011;           // sprite; image set flag + 100010
constexpr int32_t HEADSCUT_FLAG_SET = 100010;
constexpr int32_t HEADSCUT_LARGE_PORTRAIT = 100012;    // sprite; image set R + 8
constexpr int32_t HEADSCUT_LARGE_PORTRAIT_SET = 8;
constexpr int32_t HEADSCUT_DESCRIPTION = 200008;       // text
// The fixed sprites: column headers 1 to 4 (name, year, title, nation), the buttons.
constexpr int32_t HEADSCUT_HEADER_NAME = 1;
constexpr int32_t HEADSCUT_HEADER_NATION = 4;
constexpr int32_t HEADSCUT_RETURN = 50007;
constexpr int32_t HEADSCUT_UP = 50008;
constexpr int32_t HEADSCUT_DOWN = 50009;
constexpr int32_t HEADSCUT_MORE = 50010;
constexpr int32_t HEADSCUT_VISIBLE_ROWS = 8;

class CDlgHeadsCut : public CDDDialog {
 public:
  // Copies the list's entries (the records stay the caller's) and builds the table at (213, 171).
  // Records whose ids lie outside 0..HEADSCUT_MAX_RECORD_ID, or repeat an earlier one, are left
  // out (logged).
  explicit CDlgHeadsCut(const CHistoryList& listHeadsCut);
  // Empties the copied list; the records are not deleted.
  ~CDlgHeadsCut() override;

  int Init() override;
  int SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam,
                            bool* pbPass) override;

  // The record of a row sprite (background, small portrait or flag), or -1 for another sprite.
  static int32_t RecordOfRowSprite(int32_t nSpriteID);

  CHistoryList m_listHeadsCut;  // the table's rows in order; refers to the caller's records
  bool m_bSortNameAscending = false;
  bool m_bSortYearAscending = false;
  bool m_bSortTitleAscending = false;
  bool m_bSortNationAscending = false;
  int32_t m_nFirstVisibleRow = 0;
  int32_t m_nSelectedRecordID = -1;

 private:
  void InitColumnHeaders();
  void InitRows();
  void UpdateRowVisibility();
  void LayoutRows();
  void SetRowY(const CHistoryRecord& record, int32_t y);
  void SelectRow(int32_t nRecordID);
  void ShowDescription(const CHistoryRecord& record);
  void ShowPortrait(const CHistoryRecord& record);
  void ShowEntireDescription();
  void HandleColumnHeaderClick(int32_t nHeader);
  void SortByColumn(int32_t nHeader, bool bAscending);
  void ReleaseButtons();
  const CHistoryRecord* FindRecord(int32_t nID) const;
  // Does the table show the record (its id fits the row ids)?
  static bool IsShown(const CHistoryRecord* pRecord);
};
