// The after-battle screen of the Irda build (no variant bit set): one page per army, chosen by
// its nation flag, each with a tree of the army's generals and, under the cursor, a general's
// battalions as rows of unit icons that count survivors, losses and the killed; four numbers per
// general on the player's and the first enemy's pages, which also add to the campaign's totals;
// reward medals and captured items on the player's page; OK hands the outcome and the campaign
// record to the screen the battle kind leads to.
#pragma once

#include <cstdint>

#include "afterbattle/DDModeAfbt.h"

class CCastle;

class CDDModeAfbtIrda : public CDDModeAfbt {
 public:
  explicit CDDModeAfbtIrda(CDDInterModeData* pHandOver) : CDDModeAfbt(pHandOver) {}

  HRESULT Init() override;
  CDDInterModeData* SignalModeChange(int nNextMode) override;
  LRESULT SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                LPARAM lParam) override;
  int HandleDialogClosing(CDDDialog* pDialog) override;

  void CreateRewardMedals(const CPoint2i& ptOrigin) override;
  void BuildUnitsPage() override;
  void BuildStatisticsPage() override { BuildRows(0); }
  void BuildSecondStatisticsPage() override { BuildRows(2); }
  bool ShowFirstPageRows(bool bShow) override { return ShowRows(0, bShow); }
  bool ShowSecondPageRows(bool bShow) override { return ShowRows(2, bShow); }
  // The allied and second enemy pages have no rows.
  bool ShowSecondPageTexts(bool) { return false; }
  bool ShowThirdPageTexts(bool) { return false; }
  void ChooseRewardItems() override;
  CPoint2i GetGeneralPanelPos(int nIndex, int nCount) const override;
  CPoint2i GetPanelOrigin() const override { return {-10, -23}; }
  CPoint2i GetPanelOffset() const override { return {32, 0}; }
  void AddPortraitIcons(CDDSprite* pPortrait, int32_t nBase, CPerson* pPerson, bool bUnitSkill,
                        bool bCondition) override;

  void CreateRewardItemButtons();
  // Switches from the current page to the page of the number (2..5).
  void SwitchPage(int32_t nPage);
  // The castle the player's fallen generals' items are left in: the city whose influence covers
  // his lord's world army, else his nation's capital. Null when neither exists.
  CCastle* FindScatterCastle();

  int32_t m_nHighlightedPortrait = -1;
  // The dialog the mode shows now was the medal confirmation.
  CPerson* m_pRewardedPerson = nullptr;

 private:
  // Statistics rows of side 0 (player) or 2 (first enemy).
  void BuildRows(int nSide);
  bool ShowRows(int nSide, bool bShow);
  void ShowPage(int32_t nPage, bool bShow);
  void DropMedal(const CPoint2i& pt);
  void ReturnMedal();
  void Scatter(std::list<CSpecialItem*>& items);
  // One side's generals tree and battalion panels.
  void BuildTree(int nSide);
  void BuildBattalionPanels(int nSide);
  // Hides the general panel shown last and opens the one of the general under the point.
  void HoverPanels(const CPoint2i& pt);
  void HighlightAt(const CPoint2i& pt);
};
