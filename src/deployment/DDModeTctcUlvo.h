// The deployment screen of the Ulvo build: the twin of the Brask screen without attack time,
// weather report, cast fog, general sort or formation ability; one hover-text line instead of
// tooltip bars, a help button, no recording or back button, its own layout and slot icons, and
// Enter reading the slot behaviours in every battle kind.
#pragma once

#include "deployment/DDModeTctcBrask.h"

constexpr int32_t TCTC_ULVO_SPRITE_BEHAVIOUR = 555494;
constexpr int32_t TCTC_ULVO_SPRITE_HELP = 555495;
constexpr int32_t TCTC_ULVO_SPRITE_COVER = 555393;  // + general entry
constexpr int32_t TCTC_ULVO_HOVER_TEXT = 15;

class CDDModeTctcUlvo : public CDDModeTctcBrask {
 public:
  explicit CDDModeTctcUlvo(CDDInterModeDataObj* pData);

  HRESULT Init() override;
  LRESULT SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                LPARAM lParam) override;

  void SortGeneralList(int nKey) override;
  void UpdateFormationLabel() override;
  void InitImageSets() override;
  void InitSprites() override;
  void CreateSlotTooltips() override;
  int32_t SlotBehaviourIcon(int nSlot, int nWord) const override;
  int SlotIconBehaviour(int32_t nImageSet) const override;
  int32_t DetachmentMarkerIcon(bool bDelay) const override { return bDelay ? 2143 : 2142; }

  void GetDivSlotScreenPos(int nPlace, CPoint2i& pt, int& nRow) override;
  CPoint2i PreviewOrigin() const override { return {22, 187}; }
  void UpdateDivSlotSprites(CDDSprite* pPortrait, int nEntry, CPerson* pPerson) override;
  void ShowPersonalInfo(CPerson* pPerson) override;
  std::u16string GetFormationDescription(int32_t nFormationID) override;

  // The hover-text line for the sprite under the point.
  void InitTooltips(const CPoint2i& pt);
  // The key the hover line shows for the sprite (null: the line is cleared).
  const char* HoverKey(const CDDSprite* pSprite, const CPoint2i& pt) const;
};
