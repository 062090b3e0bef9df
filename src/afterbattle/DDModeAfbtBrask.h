// The after-battle screen of the Brask, Pemra and Ozul builds: the results side by side for the
// player's army, the first ally and the first and second enemies, each general on a portrait with
// his panel, rows and icons; the reward medals and captured items the player hands to his
// generals; the questions about captured enemy persons, asked one after another; and the hand-back
// of the outcome and the campaign record to the screen that follows.
#pragma once

#include <cstdint>
#include <string>

#include "afterbattle/DDModeAfbt.h"
#include "dialogs/DDDialogList.h"
#include "foundation/containers/IntList.h"
#include "persons/PersonList.h"

class CCastle;
class CNation;

class CDDModeAfbtBrask : public CDDModeAfbt {
 public:
  explicit CDDModeAfbtBrask(CDDInterModeData* pHandOver);
  // Clears the level-up mark and the medals-given counter of every shown general; the pending
  // dialogs that never opened go too.
  ~CDDModeAfbtBrask() override;

  HRESULT Init() override;
  HRESULT SpecificAction() override;
  void OnVideoFinished() override;
  CDDInterModeData* SignalModeChange(int nNextMode) override;
  LRESULT SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                LPARAM lParam) override;
  int HandleDialogClosing(CDDDialog* pDialog) override;

  void CreateRewardMedals(const CPoint2i& ptPosition) override;
  void BuildUnitsPage() override;
  void BuildStatisticsPage() override;
  void BuildSecondStatisticsPage() override;
  bool ShowFirstPageRows(bool bShow) override;
  bool ShowSecondPageRows(bool bShow) override;
  void ChooseRewardItems() override;
  CPoint2i GetGeneralPanelPos(int nIndex, int nCount) const override;
  CPoint2i GetPanelOrigin() const override;
  CPoint2i GetPanelOffset() const override { return {32, 0}; }
  void AddPortraitIcons(CDDSprite* pPortrait, int32_t nBase, CPerson* pPerson, bool bUnitSkill,
                        bool bCondition) override;
  void ShowGeneralInfo(CPerson* pPerson) override;
  // The person list of the record's side the person fought on: the player's, the first enemy's
  // or the first ally's, searched in that order; null when he is on none.
  CPersonList* FindSideList(const CPerson* pPerson);
  // The castle whose influence covers the cell of the lord's world army, where fallen persons'
  // items may be left; null without such an army or castle.
  CCastle* FindScatterCastle(const CPerson* pLord) const;

  // The screen OK leads to by the battle kind; -1: OK does not leave.
  virtual int NextModeAfterOk() const;
  virtual void ShowJoiningPersons();

  void CheckLevelUps();
  void ShowNationBanner(int32_t nNationID);
  // The band of the player nation's battle tallies (mission and campaign battles).
  virtual void ShowNationBattleStatistics();
  // The nation the player's tallies go to, and the nation that fought against it.
  CNation* GetTallyNation(bool bPlayerSide);
  void AskCapturedPersonnel();
  void AddPrisonersToWinner();
  void CollectCaptiveIDs();
  CDDSprite* CreateGeneralPanelSprite(int32_t nOffset, int nIndex, int nCount);
  CDDSprite* CreateLevelUpArrow(CPerson* pPerson, int32_t nOffset, int nIndex, int nCount);

  CDDDialogList m_PendingDialogs;
  CPersonList m_listHiredCaptives;
  CPersonList m_listKilledCaptives;
  CPersonList m_listReleasedCaptives;
  CIntList m_listKilledCaptiveIDs;
  CIntList m_listHiredCaptiveIDs;
  int32_t m_nFrameCounter = 0;
  // The first ids of the general panels' backgrounds and of their level-up arrows, and where a
  // panel's background stands from its panel position.
  int32_t m_nPanelSpriteBase = 29764;
  int32_t m_nLevelUpArrowBase = 29865;
  CPoint2i m_ptPanelBackground{80, 0};
  // The look of a general's five statistics rows: their indent in the panel, the labels'
  // templates (0: the label's tagged text below), the values' template and the first enemy's
  // kills value's. The medals carry tooltip bars unless the screen has a hover line instead.
  int32_t m_nRowIndent = 6;
  int32_t m_anRowLabelTemplates[5] = {7173, 7175, 7177, 7178, 7180};
  const char* m_pszFirstRowLabelTag = nullptr;
  int32_t m_nRowValueTemplate = 7174;
  int32_t m_nEnemyKillsTemplate = 5264;
  bool m_bMedalTooltipBars = true;

 private:
  // Calls the walk on every shown general: by side, then division number.
  template <class F>
  void ForEachShownGeneral(F&& f);
  // The file of the side's banner button ("" when none).
  std::string BannerFile(CPerson* pLord, bool bPlayer) const;
  // Shows the page (2..5) or hides it.
  void ShowPage(int nPage, bool bShow);
  // The player's general whose portrait holds the point and who is alive, or null.
  CDDSprite* FindPortraitAt(const CPoint2i& pt, CPerson** ppGeneral);
  void DropItem(const CPoint2i& pt);
  void DropMedal(const CPoint2i& pt);
  void ReturnItem();
  void ReturnMedal();
  // A picture pop-up with the text of the template, as the mode's dialog.
  void ShowRefusal(int32_t nTextID, int32_t nTemplate, const CPoint2i& ptText);
};
