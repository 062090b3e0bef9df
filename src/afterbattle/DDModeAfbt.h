// The after-battle screen (mode 7): the base that every variant's screen derives from. It takes
// the battle's result record over, keeps the shared state of the pages (side buttons, general
// panels, reward medals, captured items, portraits), picks medals up and presses side buttons,
// applies the results to the persons once, plays the result music, and frees what no following
// screen took, the campaign record included. The variants build the pages and the hand-back.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <vector>
#include <string>

#include "engine2d/scene/DDSprite.h"
#include "foundation/geometry/Point2i.h"
#include "shell/DDMode.h"

class CAfbtInfo;
class CBattleResultsArmy;
class CDDCmdBtn;
class CDDRolloverCmdBtn;
class CDDStaticScene;
class CMultiArmyRecord;
class CPerson;
class CSpecialItem;
class CSpecialItemList;
class CTextBlock;
class CWorldInfo;

constexpr int AFBT_SIDES = 4;
constexpr int AFBT_STAT_ICONS = 17;  // lines per side
constexpr int AFBT_PANELS = 25;
constexpr int AFBT_MAX_MEDALS = 5;
constexpr int AFBT_MAX_REWARD_ITEMS = 5;
// Side-button (and page) numbers: the player's army, the first ally, the first enemy and the
// second enemy.
enum : int32_t {
  AFBT_PAGE_PLAYER = 2,
  AFBT_PAGE_ALLY = 3,
  AFBT_PAGE_ENEMY = 4,
  AFBT_PAGE_SECOND_ENEMY = 5,
};
// Sprite ids of the reward medals and the captured items.
constexpr int32_t AFBT_FIRST_MEDAL = 25477;
constexpr int32_t AFBT_LAST_MEDAL = 25481;
constexpr int32_t AFBT_FIRST_ITEM = 25483;
constexpr int32_t AFBT_LAST_ITEM = 25487;
// Portrait sprites: 13 + 25 x side + division number.
constexpr int32_t AFBT_FIRST_PORTRAIT = 13;
constexpr int32_t AFBT_LAST_PORTRAIT = 112;

class CDDModeAfbt : public CDDMode {
 public:
  // Takes the result record out of the hand-over record (which goes), counts the battle for every
  // person and, outside multiplayer battles, marks the campaign's mission as won or lost.
  explicit CDDModeAfbt(CDDInterModeData* pHandOver);
  ~CDDModeAfbt() override;

  HRESULT HandleNetworkMessage(void* pContext, uint32_t dwMessageId, void* pMessage) override;
  CDDInterModeData* SignalModeChange(int nNextMode) override;
  LRESULT SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                LPARAM lParam) override;
  int HandleDialogClosing(CDDDialog* pDialog) override;
  // The pause menu saves the campaign the battle was fought in (null after a battle outside one).
  CCampaignData* GetCampaignForPauseMenu() const override;
  // Frees the scene, the sounds, the battle's extra battalion commanders, the campaign record
  // when no payload took it, and the result record. Runs once.
  void Release() override;

  // ---- the variant's page hooks ----
  virtual void CreateRewardMedals(const CPoint2i& ptPosition) = 0;
  virtual void BuildUnitsPage() = 0;
  virtual void BuildStatisticsPage() = 0;
  virtual void BuildSecondStatisticsPage() = 0;
  virtual bool ShowFirstPageRows(bool bShow) = 0;
  virtual bool ShowSecondPageRows(bool bShow) = 0;
  virtual void ChooseRewardItems() = 0;
  virtual CPoint2i GetGeneralPanelPos(int nIndex, int nCount) const = 0;
  virtual CPoint2i GetPanelOrigin() const = 0;
  virtual CPoint2i GetPanelOffset() const = 0;
  virtual void HandleKeyMessage(plat::HWND, UINT, WPARAM, LPARAM) {}
  virtual void AddPortraitIcons(CDDSprite* pPortrait, int32_t nBase, CPerson* pPerson,
                                bool bUnitSkill, bool bCondition) = 0;
  virtual void ShowGeneralInfo(CPerson* pPerson);

  // ---- shared page operations ----
  // Four "%5d" rows (total, A, B, score) of a side's result at the point.
  void ShowOwnStatistics(const CPoint2i& pt);
  void ShowAllyStatistics(const CPoint2i& pt);
  void ShowEnemyStatistics(int nEnemy, const CPoint2i& pt);
  // The side's 17 lines that join a general panel's battalion rows (the player, ally, enemy and
  // second enemy sides 0..3), hidden; the first call also loads their two pictures.
  void CreateStatIcons(int nSide);
  void ShowSide(int nSide, bool bShow);
  void ShowOwnSide(bool bShow) { ShowSide(0, bShow); }
  void ShowAllySide(bool bShow) { ShowSide(1, bShow); }
  void ShowEnemySide(bool bShow) { ShowSide(2, bShow); }
  void ShowSecondEnemySide(bool bShow) { ShowSide(3, bShow); }
  void ShowGeneralPanel(int nSide, bool bShow, int nIndex);
  void ShowMedalPanel(bool bShow);
  void ShowItemPanel(bool bShow);
  // The side button of the number; the ally's and second enemy's only when that army fought.
  CDDCmdBtn* GetSideButton(int nNumber) const;
  // Score / 1000, at most 5 (below 1: no medal).
  void CountRewardMedals();
  // Every army's result credited to its persons, once per battle.
  void ApplyResultsToPersons();
  void TallyBattleForPersons();
  // Writes the outcome and every side's figures as the pages show them (troops, fallen, lost,
  // merit) into the log: the one account a reader of the log can set beside another peer's.
  void LogAccount() const;
  void PlayResultMusic();
  // Items of fallen persons who served the enemy's (or the player's side's) nations.
  void GetEnemyNationItems(CSpecialItemList& list);
  void GetOwnNationItems(CSpecialItemList& list);
  // Marks every portrait of the person with a child sprite of the image set.
  void AddPortraitSprites(CPerson* pPerson, int32_t nImageSetID, int32_t nFirstID, int32_t nLastID);
  // The multiplayer army record of the local player (multiplayer battles only): the file's
  // record is outside input, so a record that cannot be read leaves the defaults and a log line.
  void LoadMultiArmyRecord();
  bool ReadMultiArmyRecord();
  bool WriteMultiArmyRecord();
  // After a multiplayer battle: the player's generals whose division came through alive become
  // the record's generals, the army score (never below 0) its bonus gold, the battle a win or a
  // loss; then the record is written. Once per battle.
  bool UpdateMultiArmyRecord();
  // Every person of the battle's sides into the result's persons file (the record's file id).
  bool WritePersonsFile();

  // The person id (portraits) or item id (item sprites) a sprite carries; -1 none.
  int32_t GetSpriteValue(int32_t nSpriteID) const;
  void SetSpriteValue(int32_t nSpriteID, int32_t nValue) { m_mapSpriteValues[nSpriteID] = nValue; }
  // A text block copied from the localised template of the index (an empty block in font 0 when
  // the template is missing), with the text given.
  // The four numbers of a side's statistics (total, A, B, score) beside its panel's labels.
  void NewStatisticsColumn(const int32_t ids[4], const CPoint2i& pt, const int v[4], bool bFiveLines);
  CTextBlock* NewTextFromTemplate(int32_t nID, int32_t nTemplate, const CPoint2i& pt,
                                  const char16_t* pszText);
  CTextBlock* NewNumberText(int32_t nID, int32_t nTemplate, const CPoint2i& pt, int nValue);
  void SetTextHidden(int32_t nID, bool bHidden);
  // The campaign map's entry after the battle (kind 2): the outcome with both sides' lords once
  // each, the engagement, and the campaign record, which moves into it.
  CWorldInfo* NewBattleReturn();
  // Up to five items of the candidates into the captured items: all when they fit, else drawn at
  // random; items without an id are never taken, so the draw ends with what valid ones exist.
  void DrawRewardItems(CSpecialItemList& candidates);

  std::unique_ptr<CAfbtInfo> m_pAfbtInfo;
  bool m_bHasSecondEnemy = false;
  bool m_bHasAlly = false;
  int32_t m_nCurrentPage = AFBT_PAGE_PLAYER;
  int32_t m_nPressedSideButton = -1;
  int32_t m_anShownGeneralPanel[AFBT_SIDES] = {-1, -1, -1, -1};
  int32_t m_nRewardMedals = 0;
  int32_t m_nDraggedMedalID = -1;
  int32_t m_nDraggedItemID = -1;
  CPerson* m_pMedalPerson = nullptr;
  CDDSprite* m_pMedalPortrait = nullptr;
  CPoint2i m_ptDragStart;
  CPerson* m_pItemPerson = nullptr;
  CPoint2i m_ptItemDragStart;
  CDDRolloverCmdBtn* m_pOkButton = nullptr;
  CDDCmdBtn* m_apSideButtons[AFBT_SIDES] = {};
  CDDCmdBtn* m_pPressedSideButton = nullptr;
  CDDSpriteList m_listMedalSprites;
  CDDSpriteList m_listItemSprites;
  CDDSpriteList m_listPortraits;
  CDDSpriteList m_aSideSprites[AFBT_SIDES];
  CDDSpriteList m_aaGeneralPanelSprites[AFBT_SIDES][AFBT_PANELS];
  CDDSprite* m_aaStatIcons[AFBT_SIDES][AFBT_STAT_ICONS] = {};
  std::list<int32_t> m_aaGeneralPanelTexts[AFBT_SIDES][AFBT_PANELS];
  std::list<std::u16string> m_listNotices;
  std::map<int32_t, int32_t> m_mapMarkToPortrait;
  std::list<CSpecialItem*> m_listCapturedItems;
  std::unique_ptr<CMultiArmyRecord> m_pMultiArmyRecord;
  // The generals the army record's read created: nobody else owns them.
  std::vector<std::unique_ptr<CPerson>> m_apArmyRecordGenerals;
  bool m_bMultiArmyRecordUpdated = false;
  CDDStaticScene* m_pStaticScene = nullptr;

 protected:
  std::map<int32_t, int32_t> m_mapSpriteValues;
  bool m_bReleased = false;
};
