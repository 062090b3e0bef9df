// Everything known about one person on one page: the portrait with reward stars and family icon,
// names, age, job, rank title, loyalty, influence and base city, the political, leadership and
// combat skills, the skill with each unit type, the battle record and a description. One button
// opens the table of the heads the person has cut, another the whole description when it had to
// be cut short. A click anywhere else closes it.
//
// The multiplayer set-up uses it outside any campaign: there it may open the recruitment of the
// person's troops on top of itself at once, and reports whether that was accepted.
#pragma once

#include <cstdint>

#include "engine2d/scene/DDDialog.h"

class CCampaignData;
class CPerson;

constexpr int32_t DIALOG_TYPE_PERSONNEL_INFO = 37;

// Sprites.
constexpr int32_t PERSONNEL_PORTRAIT = 7;
constexpr int32_t PERSONNEL_REWARD_STARS = 21;  // also the stars' image set
constexpr int32_t PERSONNEL_FAMILY_RULER = 23;  // 23..26: ruler, spouse, child, other member
constexpr int32_t PERSONNEL_FAMILY_OTHER = 26;
constexpr int32_t PERSONNEL_UNIT_ICON = 47;     // 47..51: cavalry, light and heavy infantry,
                                                // archers, riflemen
constexpr int32_t PERSONNEL_RECORD_ICON = 52;   // 52..55: battles, bravery, flags, heads
constexpr int32_t PERSONNEL_HEADS_CUT = 56;
constexpr int32_t PERSONNEL_MORE = 57;
// Text blocks: the values (labels are listed in the source).
constexpr int32_t PERSONNEL_TXT_FULL_NAME = 2;
constexpr int32_t PERSONNEL_TXT_OTHER_NAME = 4;
constexpr int32_t PERSONNEL_TXT_LOYALTY = 13;
constexpr int32_t PERSONNEL_TXT_INFLUENCE = 10;
constexpr int32_t PERSONNEL_TXT_AGE = 17;
constexpr int32_t PERSONNEL_TXT_JOB = 19;
constexpr int32_t PERSONNEL_TXT_BASE_CITY_LABEL = 20;
constexpr int32_t PERSONNEL_TXT_BASE_CITY = 21;
constexpr int32_t PERSONNEL_TXT_IDENTITY = 110;
constexpr int32_t PERSONNEL_TXT_POLITICAL = 113;
constexpr int32_t PERSONNEL_TXT_LEADERSHIP = 115;
constexpr int32_t PERSONNEL_TXT_COMBAT = 117;
constexpr int32_t PERSONNEL_TXT_UNIT_SKILL = 122;  // 122..126 under the unit icons
constexpr int32_t PERSONNEL_TXT_RECORD = 128;      // 128..131 under the record icons
constexpr int32_t PERSONNEL_TXT_DESCRIPTION = 132;
constexpr int32_t PERSONNEL_DESCRIPTION_WIDTH = 275;
constexpr int32_t PERSONNEL_DESCRIPTION_HEIGHT = 60;

class CDDDlgPersonnelInfo : public CDDDialog {
 public:
  // The background path goes behind the variant folder. Without a campaign (bNoCampaign) the
  // age is unknown and there is no base city, family icon or heads-cut button; the gold pool
  // (may be null), culture and recharge flag are handed to the recruitment dialog.
  CDDDlgPersonnelInfo(const char* pszBackground, CPoint2i ptCorner, CPerson* pPerson,
                      CCampaignData* pCampaign, void* pOwnerMode, bool bOpenRecruitmentAtStart,
                      bool bNoCampaign, bool bRecruitmentFlag, int32_t* pGold, int32_t nCulture,
                      bool bRechargeOnCancel, bool bUnused1, bool bUnused2, bool bShowFamilyIcon);

  int Init() override { return 0; }
  int HandleDialogClosing(CDDDialog* pChild) override;
  int SpecificAction() override;
  int SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam,
                            bool* pbPass) override;

  // The reward stars' row for a reward level (-1: no stars).
  static int32_t RewardStarRow(int32_t nLevel);
  // The family icon's sprite id of the person (0: none).
  static int32_t FamilyIconOf(const CPerson& person);
  // The bravery the record shows: the merit with bonus in hundreds, cut towards zero.
  static int32_t BraveryOf(const CPerson& person);

  CPerson* m_pPerson = nullptr;  // not owned
  // Results the openers read; only the recruitment's is ever set here.
  bool m_bFired = false;
  bool m_bExecuted = false;
  bool m_bRebelled = false;
  bool m_bFled = false;
  bool m_bRecruitmentAccepted = false;
  bool m_bSecondRecruitment = false;
  bool m_bRetired = false;
  int32_t m_nPersonID = -1;
  CCampaignData* m_pCampaign = nullptr;  // null outside a campaign
  CDDCmdBtn* m_pBtnHeadsCut = nullptr;
  CDDCmdBtn* m_pBtnMore = nullptr;
  bool m_bOpenRecruitmentAtStart = false;
  void* m_pOwnerMode = nullptr;  // kept for the owner
  bool m_bNoCampaign = false;
  bool m_bRecruitmentFlag = false;
  bool m_bRechargeOnCancel = false;
  int32_t* m_pGold = nullptr;
  int32_t m_nGoldAtStart = 0;
  int32_t m_nCulture = 1;
  bool m_bRecruitmentOpened = false;
  bool m_bShowFamilyIcon = false;

 private:
  void InitImagesAndSprites(const char* pszBackground);
  void AddPortrait();
  void AddFamilyIcon(CDDSprite* pPortrait);
  // A label (copy of the tag's block) and its value in the column at x, on row y.
  void AddLabel(int32_t nID, const char* pszTag, int32_t x, int32_t y);
  void AddNumber(int32_t nID, int32_t nValue, int32_t x, int32_t y);
  void AddTextValue(int32_t nID, int32_t nLabelID, const CTextBlock* pTemplate,
                    const char16_t* pszText, int32_t x, int32_t y);
  void AddNameRow(int32_t nLabelID, const char* pszTag, const char* pszKey, int32_t y);
  void AddIcons();
  void AddButtons();
  void ShowDescription();
  void ShowFullDescription();
  bool DescriptionFits();
};
