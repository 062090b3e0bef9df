// The troops of one general in the multiplayer set-up: one of five division types and, with a
// slider, the number of units, paid from a gold pool. The general's present troops count as paid:
// every change charges or refunds the difference. OK writes the general's troop type and count
// and the pool; Cancel leaves both (or, when asked, charges the present troops to the pool again).
#pragma once

#include <cstdint>

#include "engine2d/scene/DDDialog.h"

class CPerson;

constexpr int32_t DIALOG_TYPE_RECRUITMENT = 36;

// Sprites.
constexpr int32_t RECRUIT_OK = 0;
constexpr int32_t RECRUIT_CANCEL = 1;
constexpr int32_t RECRUIT_TYPE_BUTTON = 2;  // 2..6 left to right
constexpr int32_t RECRUIT_BAR = 8;
constexpr int32_t RECRUIT_KNOB = 11;
// Text blocks.
constexpr int32_t RECRUIT_TXT_COUNT = 17;
constexpr int32_t RECRUIT_TXT_GOLD = 21;
constexpr int32_t RECRUIT_TXT_COST = 25;  // 25..29 under the buttons
// The count at the bar's right end.
constexpr int32_t RECRUIT_SLIDER_MAX = 80;

class CDDDlgRecruitment : public CDDDialog {
 public:
  // The background goes behind the variant folder; OK and Cancel stand at their positions. The
  // pool may be null (a budget of 0: only what the present troops pay for); the culture sets the
  // cost of a unit and which types exist.
  CDDDlgRecruitment(const char* pszBackground, CPoint2i ptCorner, CPoint2i ptOk,
                    CPoint2i ptCancel, CPerson* pPerson, bool bFlag, int32_t* pGold,
                    int32_t nCulture, bool bRechargeOnCancel);

  int Init() override { return 0; }
  int SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam,
                            bool* pbPass) override;

  // The division type of a button sprite 2..6 (-1 for another id), and the reverse.
  static int32_t TypeOfButton(int32_t nSpriteID);
  static int32_t ButtonOfType(int32_t nType);

  int32_t UnitCost(int32_t nType) const;
  // Sets the count when it lies in 1..the type's maximum and the budget (with the present
  // troops refunded when bRefundPresent) pays for it; false when refused.
  bool SetUnitCount(int32_t n, bool bRefundPresent);
  int32_t GetMaxAffordableUnits(bool bRefundPresent) const;
  // Keeps the share of the maximum in the new type, when the gold pays for the difference.
  void SelectDivisionType(int32_t nType);
  // The count the slider stands for at a screen x.
  int32_t GetUnitsAtSliderX(int32_t x) const;
  void PlaceSliderKnob(int32_t nCount);
  // The knob follows the pointer's x within the bar and sets the count it stands for.
  void HorizSliderIsDraggedOutOfRange(int32_t nKnobID, CPoint2i pt);

  bool m_bAccepted = false;
  bool m_bSecondResult = false;
  CPerson* m_pPerson = nullptr;  // not owned
  CDDCmdBtn* m_pBtnOK = nullptr;
  CDDCmdBtn* m_pBtnCancel = nullptr;
  int32_t m_nDivType = 0;
  int32_t m_nUnits = 0;
  bool m_bFlag = false;
  bool m_bRechargeOnCancel = false;
  int32_t m_nCulture = 9;
  int32_t m_nGold = 0;
  int32_t* m_pGold = nullptr;
  int32_t m_nDraggedSlider = -1;

 private:
  void InitImagesAndSprites(const char* pszBackground, CPoint2i ptOk, CPoint2i ptCancel);
  void ShowSelectedType();
  void RefreshTexts();
  // The pixels one count moves the knob by (0 for a bar without width).
  double SliderStep() const;
};
