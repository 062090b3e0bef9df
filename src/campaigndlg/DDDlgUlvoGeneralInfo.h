// The information dialog of one person of the campaign, on six category pages: biography,
// division type, generals killed, rank (special abilities in Pemra), special items and level up.
// The player pages through a list of persons, changes the division and spends level-up points
// where the opener allows it, equips special items by drag (Ulvo) and, where the opener asks for
// it, fires, executes or retires the person. One class serves every flagged variant.
//
// Sprite ids and text ids are separate name spaces; the fixed ids of both are named below. The
// generals-killed rows take ids of a band of their own (see KilledEntryID).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine2d/scene/DDDialog.h"
#include "foundation/containers/IntList.h"
#include "foundation/geometry/Rect2i.h"
#include "persons/PersonList.h"

class CCampaignData;
class CCastle;
class CSpecialItem;

constexpr int32_t DIALOG_TYPE_GENERAL_INFO = 70;

// Categories (0 none).
enum EGeneralInfoCategory : int32_t {
  GENINFO_NONE = 0,
  GENINFO_BIOGRAPHY = 1,
  GENINFO_DIVISION_TYPE = 2,
  GENINFO_GENERALS_KILLED = 3,
  GENINFO_RANK = 4,
  GENINFO_SPECIAL_ITEMS = 5,
  GENINFO_LEVEL_UP = 6,
};

// Fixed sprite ids.
constexpr int32_t GENINFO_SPR_BACKGROUND = 0;
constexpr int32_t GENINFO_SPR_SCROLL_UP = 1;
constexpr int32_t GENINFO_SPR_SCROLL_DOWN = 2;
constexpr int32_t GENINFO_SPR_PORTRAIT = 4;
constexpr int32_t GENINFO_SPR_STAT_FRAME = 5;      // 5..15
constexpr int32_t GENINFO_SPR_YELLOW_BAR = 17;     // 17..21
constexpr int32_t GENINFO_SPR_RED_BAR = 22;        // 22..26
constexpr int32_t GENINFO_SPR_CATEGORY = 28;       // 28..33, category k is 27 + k
constexpr int32_t GENINFO_SPR_OK = 35;
constexpr int32_t GENINFO_SPR_NEXT = 36;
constexpr int32_t GENINFO_SPR_PREV = 37;
constexpr int32_t GENINFO_SPR_EXECUTE = 38;
constexpr int32_t GENINFO_SPR_FIRE = 39;
constexpr int32_t GENINFO_SPR_RETIRE = 40;
constexpr int32_t GENINFO_SPR_PANEL = 41;          // 41..45 in the order of kGeneralInfoUnitTypes
constexpr int32_t GENINFO_SPR_ABILITY = 47;        // 47..56 (Pemra)
constexpr int32_t GENINFO_SPR_PLUS = 59;
constexpr int32_t GENINFO_SPR_MINUS = 60;
constexpr int32_t GENINFO_SPR_MAX_FILL = 61;
constexpr int32_t GENINFO_SPR_TYPE_ICON = 62;
constexpr int32_t GENINFO_SPR_ITEM_ROW = 63;       // 63 + r
constexpr int32_t GENINFO_SPR_SLOT_FRAME = 564;    // 564..568
constexpr int32_t GENINFO_SPR_SLOT = 571;          // 571..575
constexpr int32_t GENINFO_SLOT_COUNT = 5;
constexpr int32_t GENINFO_SPR_ITEM = 577;          // 577 + item id
constexpr int32_t GENINFO_SPR_DRAG = 1078;
constexpr int32_t GENINFO_SPR_KILLS_SHEET = 1201081;
constexpr int32_t GENINFO_SPR_LEVEL_POINTS = 1801083;
constexpr int32_t GENINFO_SPR_LEVEL_ARROW = 1801084;
constexpr int32_t GENINFO_SPR_LEVEL_COMBAT = 1801085;  // +1 plus, +2 minus
constexpr int32_t GENINFO_SPR_LEVEL_INTELLIGENCE = 1801089;
constexpr int32_t GENINFO_SPR_LEVEL_LEADERSHIP = 1801093;

// Image sets other than the sprites' own ids.
constexpr int32_t GENINFO_SET_SLOT_FRAME = 50005;
constexpr int32_t GENINFO_SET_CATEGORY = 50006;
constexpr int32_t GENINFO_SET_OK = 50007;
constexpr int32_t GENINFO_SET_NEXT = 50008;
constexpr int32_t GENINFO_SET_PREV = 50009;
constexpr int32_t GENINFO_SET_PANEL = 50010;       // 50010..50014
constexpr int32_t GENINFO_SET_ABILITY = 50016;     // 50016..50025
constexpr int32_t GENINFO_SET_KILLED = 50027;
constexpr int32_t GENINFO_SET_FLAG = 50028;        // + flag number
constexpr int32_t GENINFO_SET_KILLS_SHEET = 50529;
constexpr int32_t GENINFO_SET_PLUS = 50530;
constexpr int32_t GENINFO_SET_MINUS = 50531;
constexpr int32_t GENINFO_SET_MAX_FILL = 50532;
constexpr int32_t GENINFO_SET_TYPE_ICON = 50533;   // 50533..50537
constexpr int32_t GENINFO_SET_ITEM_ROW = 50539;
constexpr int32_t GENINFO_SET_SLOT_WEAPON = 50540;
constexpr int32_t GENINFO_SET_SLOT_HORSE = 50541;
constexpr int32_t GENINFO_SET_SLOT_BOOK = 50542;
constexpr int32_t GENINFO_SET_ITEM = 50544;        // + item id
constexpr int32_t GENINFO_SET_EMPTY_SLOT = 51045;
constexpr int32_t GENINFO_SET_LEVEL_POINTS = 51046;  // 51046..51049
constexpr int32_t GENINFO_SET_LEVEL_ARROW = 51050;
constexpr int32_t GENINFO_SET_YELLOW_BAR = 51052;
constexpr int32_t GENINFO_SET_RED_BAR = 51053;

// Fixed text ids.
constexpr int32_t GENINFO_TXT_DESCRIPTION = 0;
constexpr int32_t GENINFO_TXT_CATEGORY_LABEL = 1;        // 1..6
constexpr int32_t GENINFO_TXT_CATEGORY_DESCRIPTION = 8;  // 8..13
constexpr int32_t GENINFO_TXT_STAT_LABEL = 16;           // 16..26
constexpr int32_t GENINFO_TXT_STAT_VALUE = 28;           // 28..33
constexpr int32_t GENINFO_TXT_ITEM_BONUS = 36;           // 36..39
constexpr int32_t GENINFO_TXT_NAME = 41;
constexpr int32_t GENINFO_TXT_DIV_SIZE_LABEL = 43;
constexpr int32_t GENINFO_TXT_DIV_SIZE = 44;
constexpr int32_t GENINFO_TXT_STOCK_LABEL = 45;          // 45..49
constexpr int32_t GENINFO_TXT_STOCK = 51;                // 51..55
constexpr int32_t GENINFO_TXT_TYPE_DESCRIPTION = 57;     // 57..61
constexpr int32_t GENINFO_TXT_NO_ABILITIES = 64;
constexpr int32_t GENINFO_TXT_NO_KILLS = 90;
constexpr int32_t GENINFO_TXT_HEADS_CUT_LABEL = 50092;
constexpr int32_t GENINFO_TXT_FLAGS_CUT_LABEL = 50093;
constexpr int32_t GENINFO_TXT_HEADS_CUT = 50094;
constexpr int32_t GENINFO_TXT_FLAGS_CUT = 50095;
constexpr int32_t GENINFO_TXT_BIOGRAPHY = 50097;
constexpr int32_t GENINFO_TXT_RANK = 50099;
constexpr int32_t GENINFO_TXT_LEVEL_LABEL = 50101;       // 50101..50104
constexpr int32_t GENINFO_TXT_LEVEL_VALUE = 50106;       // 50106..50109
constexpr int32_t GENINFO_TXT_LEVEL_DESCRIPTION = 50111; // 50111..50114
constexpr int32_t GENINFO_TXT_OK = 50117;
constexpr int32_t GENINFO_TXT_EXECUTE = 50118;
constexpr int32_t GENINFO_TXT_FIRE = 50119;
constexpr int32_t GENINFO_TXT_RETIRE = 50120;

// The generals-killed rows: each row (the i-th person of the paging list, the killed general's
// id k) takes the sprite id base + band x (i x 2000 + k) and its flag, portrait and name the
// next ids of the same band offset. The band lies above every fixed id of the dialog, so no row
// can take another's id or a fixed one; killed ids outside 0..1999 and lists of more than
// 50 persons get no rows.
constexpr int32_t GENINFO_KILLED_BASE = 2000000;
constexpr int32_t GENINFO_KILLED_STRIDE = 4;  // entry, flag, portrait, name
constexpr int32_t GENINFO_KILLED_MAX_ID = 2000;
constexpr int32_t GENINFO_KILLED_MAX_PERSONS = 50;

// The five unit types in the order of their panels, with their files and texts.
struct SGeneralInfoUnitType {
  int32_t nType;
  const char* pszPanel;
  const char* pszIcon;
  const char* pszStockLabel;
  const char* pszDescription;
};
extern const std::array<SGeneralInfoUnitType, 5> kGeneralInfoUnitTypes;

class CDDDlgUlvoGeneralInfo : public CDDDialog {
 public:
  CDDDlgUlvoGeneralInfo(CPoint2i ptCorner, CPerson* pPerson, CPersonList listPersons,
                        CCampaignData* pCampaign, bool bBiography, bool bDivisionType, bool bRank,
                        bool bSpecialItems, bool bGeneralsKilled, bool bLevelUp, bool bRetire,
                        bool bFire, bool bExecute, bool bMultiPlay, bool bEditDivision);
  ~CDDDlgUlvoGeneralInfo() override;

  int Init() override;
  int HandleDialogClosing(CDDDialog* pChild) override;
  int SpecificAction() override;
  int SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam,
                            bool* pbPass) override;

  // Categories and paging.
  int32_t GetNextAvailableCategory(int32_t nCurrent);
  bool CanLevelUp(const CPerson* pPerson) const;
  void ShowPerson(CPerson* pPerson);
  void ShowCategory(int32_t nCategory);
  CPerson* GetNextPerson(const CPerson* pPerson) const;
  CPerson* GetPreviousPerson(const CPerson* pPerson) const;
  int32_t GetPersonIndex(const CPerson* pPerson) const;
  void TurnPage(bool bNext);
  void ScrollBy(int32_t nRows);
  void LayoutScrollList(int32_t nRow);
  void UpdateScrollListVisibility();

  // Pages.
  void UpdateStatistics(CPerson* pPerson);
  void ShowBiographyPage(bool bOn);
  void ShowGeneralsKilledPage(bool bOn);
  void ShowAbilitiesPage(bool bOn);
  void ShowRankPage(bool bOn);
  void ShowDivisionTypePage(bool bOn);
  void ShowLevelUpPage(bool bOn);
  void ShowSpecialItemsPage(bool bOn);

  // Division and level up.
  void ChangeTroopType(CPerson* pPerson, int32_t nType);
  void AddTroops(CPerson* pPerson, int32_t n);
  void FillTroopsFromCastle(CPerson* pPerson, int32_t nType);
  void UpdateDivisionSizeText(CPerson* pPerson);
  void UpdateCastleStockTexts(CPerson* pPerson);
  void PlaceDivisionControls(int32_t nType);
  void SpendOnCombatSkill(CPerson* pPerson, int32_t n);
  void SpendOnIntelligence(CPerson* pPerson, int32_t n);
  void SpendOnLeadership(CPerson* pPerson, int32_t n);
  void UpdateLevelUpTexts(CPerson* pPerson);

  // Special items.
  int32_t FindFreeItemSlot(const CSpecialItem* pItem);
  void UpdateEquippedItems(CPerson* pPerson);
  void DropDraggedItem(const CPoint2i& pt);

  // The sprite id of the generals-killed entry (nPart 0 entry, 1 flag, 2 portrait, 3 name) of the
  // person index and killed id, or -1 outside the band.
  static int32_t KilledEntryID(int32_t nPersonIndex, int32_t nKilledID, int32_t nPart);
  // The row of a 20-row skill bar for a value.
  static int32_t SkillBarRow(int32_t nValue);

  CPerson* m_pPerson = nullptr;
  bool m_bFired = false;
  bool m_bRebelled = false;
  bool m_bExecuted = false;
  bool m_bFled = false;
  bool m_bRetireRequested = false;
  CPersonList m_Persons;  // referencing
  std::array<bool, 6> m_abCategoryShown{};
  bool m_bCanEditDivision = false;
  std::array<bool, 6> m_abCategoryAllowed{};
  int32_t m_nCategory = GENINFO_NONE;
  int32_t m_nTroopType = 0;
  int32_t m_nHeldTime = 0;
  uint32_t m_dwPressTime = 0;
  CDDSprite* m_pPressedSprite = nullptr;
  CDDSpriteList m_ScrollList;  // referencing
  int32_t m_nFirstRow = 0;
  int32_t m_nTargetRow = -1;
  int32_t m_nVisibleRows = 4;
  int32_t m_nRowHeight = 0;
  bool m_bScrolling = false;
  bool m_bScrollUp = false;
  int32_t m_nScrollPixelsLeft = 0;
  int32_t m_nFrameCount = 0;
  std::vector<CSpecialItem*> m_AvailableItems;
  CDDSprite* m_pDragSprite = nullptr;
  int32_t m_nDragSourceID = -1;  // the sprite the drag began on
  CCampaignData* m_pCampaign = nullptr;
  CRect2i m_rcSlots;
  CRect2i m_rcListArea;
  int32_t m_nMinCombatSkill = -1;
  int32_t m_nMinIntelligence = -1;
  int32_t m_nMinLeadership = -1;
  std::array<int32_t, 9> m_anItemBonus{};
  CIntList m_KilledSpriteIDs;
  bool m_bAllowRetire = false;
  bool m_bAllowExecute = false;
  bool m_bAllowFire = false;
  bool m_bIsRuler = false;
  bool m_bOwnNation = false;
  bool m_bMultiPlay = false;

 private:
  bool IsPersonRuler(const CPerson* pPerson) const;
  bool IsOwnNation(const CPerson* pPerson) const;
  CCastle* FindBaseCastle(const CPerson* pPerson) const;
  int32_t RowHeightOfPage(int32_t nCategory) const;

  void InitImageSets();
  void InitSprites();
  void InitTexts();
  void InitCategoryButtons();
  void InitStatistics();
  void InitAbilities();
  void InitGeneralsKilled();
  void InitDivisionType();
  void InitLevelUp();
  void InitSpecialItems();
  void UpdateCategoryButtons();
  void RefreshPersonTexts(CPerson* pPerson);

  // Input.
  void OnLButtonDown(const CPoint2i& pt);
  void OnMouseMove();
  void OnLButtonUp(const CPoint2i& pt);
  void UpdateHover(const CPoint2i& pt);
  void ResetHighlights(const CPoint2i& pt);
  void AskQuestion(int32_t nButton);
  void RepeatHeldButtons();
  void StepScrollAnimation();
  bool ApplyFireOrExecute(bool bExecute);

  // Helpers.
  CDDSprite* Hit(const CPoint2i& pt);
  void ShowDescription(int32_t nTextID);
  void ShowText(int32_t nTextID, bool bOn);
  void SetText(int32_t nTextID, const char16_t* pszText);
  void SetNumber(int32_t nTextID, const char* pszFormat, int32_t n);
  void OpenPopup(const char* pszTag);
  CSpecialItem* ItemOfSetID(int32_t nSetID) const;
  bool IsItemSprite(int32_t nID) const;
  bool IsSlotSprite(int32_t nID) const;
  int32_t NewImageSetOfItem(const CSpecialItem* pItem);
};
