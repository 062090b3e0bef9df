// The table from which a player of the multiplayer set-up picks one more general: one row per
// general still on offer with his tiny portrait, name, cost and skills, ten rows at a time; any
// column sorts it. Generals that cost more than the budget are dimmed and cannot be chosen. The
// lobby adds the chosen general and pays for him when the dialog closes with yes.
#pragma once

#include <cstdint>

#include "dialogs/DDDlgConfirm.h"
#include "persons/PersonList.h"

class CNation;

constexpr int32_t DIALOG_TYPE_AVAILABLE_GENERALS = 69;
// Column headers, left to right (the rifle column only where the variant has riflemen).
constexpr int32_t AVAILGEN_HEADER_NAME = 7;
constexpr int32_t AVAILGEN_HEADER_COST = 8;
constexpr int32_t AVAILGEN_HEADER_CAVALRY = 12;
constexpr int32_t AVAILGEN_HEADER_RIFLE = 13;
constexpr int32_t AVAILGEN_HEADER_LEADERSHIP = 14;
constexpr int32_t AVAILGEN_UP = 100019;
constexpr int32_t AVAILGEN_DOWN = 100020;
// A row's objects: the general's id plus these (the id lies in 0..AVAILGEN_MAX_PERSON_ID).
constexpr int32_t AVAILGEN_MAX_PERSON_ID = 49999;
constexpr int32_t AVAILGEN_ROW = 17;
constexpr int32_t AVAILGEN_ROW_PORTRAIT = 50018;
constexpr int32_t AVAILGEN_ROW_PORTRAIT_SET = 21;
constexpr int32_t AVAILGEN_TXT_NAME = 18;
constexpr int32_t AVAILGEN_TXT_COST = 50019;
constexpr int32_t AVAILGEN_TXT_LIGHT_INFANTRY = 100020;
constexpr int32_t AVAILGEN_TXT_HEAVY_INFANTRY = 150021;
constexpr int32_t AVAILGEN_TXT_ARCHER = 200022;
constexpr int32_t AVAILGEN_TXT_RIFLEMAN = 250023;
constexpr int32_t AVAILGEN_TXT_CAVALRY = 300024;
constexpr int32_t AVAILGEN_TXT_LEADERSHIP = 350025;
constexpr int32_t AVAILGEN_VISIBLE_ROWS = 10;

class CDDDlgMultisetupAvailableGenerals : public CDDDlgConfirm {
 public:
  // The lobby's pool and the player's chosen generals (neither owned), the player's nation and
  // the most a general may cost.
  CDDDlgMultisetupAvailableGenerals(const CPersonList* pPool, const CPersonList* pChosen,
                                    CNation* pNation, int32_t nBudget);
  // Empties the three lists; the persons stay the lobby's.
  ~CDDDlgMultisetupAvailableGenerals() override;

  int SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam,
                            bool* pbPass) override;

  // The general of a row's sprite (row or tiny portrait), or -1.
  static int32_t PersonOfRowSprite(int32_t nSpriteID);

  int32_t m_nSelectedID = -1;
  CPersonList m_Pool;
  CPersonList m_Chosen;
  CPersonList m_Offer;  // the rows in order
  CNation* m_pNation = nullptr;
  int32_t m_nFirstRow = 0;
  bool m_abSortFlags[8] = {};
  int32_t m_nSortKey = 0;
  int32_t m_nBudget = 0;
  bool m_bRifleColumn = true;

 private:
  void BuildOfferList();
  void InitTable();
  void AddRow(CPerson* pPerson, int32_t y);
  void LayoutRows(int32_t nFirstRow);
  void RefreshRows();
  void SortByColumn(int32_t nHeader);
  void OnColumnHeaderClick(CPoint2i pt);
  void ScrollBy(int32_t nRows);
  int32_t RowHeight() const;
  int32_t RowsTop() const;
  void ForEachRowObject(const CPerson* pPerson, bool bVisible, int32_t y);
  void SetArrowCell(int32_t nArrowID, int32_t nCell);
};
