// The battle pop-up of a clicked unit's division: the division general's portrait (a generic
// captain's without a general), the variant's status bars or, in the Irda build, the picture of
// the division's current order, and six value rows (morale, fatigue, readiness, units, strength,
// hit points). It reads the division only while it is built, closes on a click, Esc or a right
// click and changes nothing in the battle.
#pragma once

#include <string>
#include <cstdint>

#include "dialogs/DDDlgClickableImage.h"

class CDivision;
class CUnit;

// Sprite ids: the portrait, the order picture of the Irda build, the three bars.
constexpr int32_t DIVINFO_PORTRAIT = 12;
constexpr int32_t DIVINFO_ORDER = 20;
constexpr int32_t DIVINFO_MORALE_BAR = 22;
constexpr int32_t DIVINFO_HEALTH_BAR = 23;
constexpr int32_t DIVINFO_FATIGUE_BAR = 24;
// Image sets of the eight order pictures (move first) and of the three bars.
constexpr int32_t DIVINFO_FIRST_ORDER_SET = 20;
constexpr int32_t DIVINFO_MORALE_SET = 29;
constexpr int32_t DIVINFO_HEALTH_SET = 30;
constexpr int32_t DIVINFO_FATIGUE_SET = 31;
// Text ids of the first row's label; its value is the next id, the next row's label two on.
constexpr int32_t DIVINFO_FIRST_ROW_TEXT = 1001;
constexpr int32_t DIVINFO_ROWS = 6;

class CDlgBttlDivisionInfo : public CDDDlgClickableImage {
 public:
  // The pop-up of the unit's division on the background at the position; a unit without a
  // division leaves it empty.
  CDlgBttlDivisionInfo(CUnit* pUnit, const char* pszBackground, CPoint2i ptPosition);

  // Where the battle opens it on a screen of the size: the background and the position.
  static std::string GetBackground();
  static CPoint2i GetPosition(int32_t nScreenWidth, int32_t nScreenHeight);

  // The morale band, the bars' cells and the order picture, as the pop-up chooses them.
  static int32_t GetMoraleBand(int32_t nMorale);
  static int32_t GetFatigueRow(int32_t nFatigue, int32_t nRows);
  // nColumns - 1 for a general's unit with no hit points lost, down to 0; nColumns - 1 too
  // without the unit.
  static int32_t GetHealthColumn(const CUnit* pGeneralUnit, int32_t nColumns);
  static int32_t GetOrderImageSet(int32_t nOrderType);

 private:
  void BuildContents(CDivision* pDivision);
  CDDSprite* AddPortrait(CDivision* pDivision, CPoint2i ptPortrait);
  void AddStatusBars(CDivision* pDivision, CDDSprite* pPortrait);
  void AddValueRows(CDivision* pDivision);
};
