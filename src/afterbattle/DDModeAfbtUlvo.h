// The after-battle screen of the Ulvo build, the scripted campaign's: the Brask screen's pages
// with the Ulvo layout, the mission's clan panel or the tournament banners on the side buttons,
// one hover line instead of tooltip bars, the persons who join after certain missions, and OK
// leading back into the mission flow: the mission screen, the campaign end after the last
// mission, the tournament or the main menu.
#pragma once

#include "afterbattle/DDModeAfbtBrask.h"

constexpr int32_t AFBT_ULVO_HOVER_TEXT = 2423;

class CDDModeAfbtUlvo : public CDDModeAfbtBrask {
 public:
  explicit CDDModeAfbtUlvo(CDDInterModeData* pHandOver);

  HRESULT Init() override;
  LRESULT SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                LPARAM lParam) override;
  int NextModeAfterOk() const override;
  void ShowJoiningPersons() override;
  void ChooseRewardItems() override;
  CPoint2i GetGeneralPanelPos(int nIndex, int nCount) const override;
  // The troop icon stands at the portrait's right edge just below the name the portrait carries:
  // at (54, 92) it lay over the end of a general's name.
  CPoint2i GetPanelOrigin() const override { return {54, 99}; }
  void ShowGeneralInfo(CPerson* pPerson) override;
  void ShowNationBattleStatistics() override;

  // The hover line for the sprite under the point.
  void UpdateTooltip(const CPoint2i& pt);
  // The side button's picture: the nation banner in a tournament, else the mission's clan panel.
  std::string SideButtonPicture(CPerson* pLord) const;
};
