// The deployment screen of the Irda build (no variant bit set): the general list in pages of
// eleven, the army formation's icon and description, eight detachment slots around the preview
// whose use the battlefield restricts, a headquarters slot only the army's lord may take, the
// formation-save prompt before a changed formation is left, and the custom formations kept in
// the player's profile file.
#pragma once

#include "deployment/DDModeTctcBrask.h"
#include "foundation/containers/UIntMap.h"

constexpr int32_t TCTC_IRDA_SPRITE_BACK = 17;
constexpr int32_t TCTC_IRDA_SPRITE_CUSTOM_ICON = 455382;
constexpr int32_t TCTC_IRDA_SPRITE_CASTLE_ICON = 455383;
constexpr int32_t TCTC_IRDA_FORMATION_ICON = 454381;  // + army formation id

class CDDModeTctcIrda : public CDDModeTctcBrask {
 public:
  explicit CDDModeTctcIrda(CDDInterModeDataObj* pData) : CDDModeTctcBrask(pData) {}

  HRESULT Init() override;
  LRESULT SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                LPARAM lParam) override;
  int HandleDialogClosing(CDDDialog* pDialog) override;
  void ShowPersonalInfo(CPerson* pPerson) override;

  void LoadArmyFormations() override;
  void FillBattleInfoFormations(CBattleInfo& info) override;
  void SortGeneralList(int nKey) override;
  void UpdateFormationLabel() override;
  void InitImageSets() override;
  void InitSprites() override;
  void CreateSlotTooltips() override {}
  // The Irda slots show no behaviour: the working formation's own words go to the battle.
  void ReadSlotBehaviours() override {}
  void UpdateFormationSlots(int32_t nFormationID) override;

  void GetDivSlotScreenPos(int nPlace, CPoint2i& pt, int& nRow) override;
  CPoint2i GetFormationSlotPos(int nSlot) override;
  void UpdateDivSlotSprites(CDDSprite* pPortrait, int nEntry, CPerson* pPerson) override;
  std::u16string GetFormationDescription(int32_t nFormationID) override;
  CPoint2i PreviewOrigin() const override { return {33, 187}; }
  // As far behind the start point as before it.
  CRect2i GetDeploymentBox(int nDirection) const override {
    return nDirection == 2 || nDirection == 6 ? CRect2i(-8000, -3000, 8000, 3000) : CRect2i(-4000, -1500, 4000, 1500);
  }

  // The description of an army formation on the Irda and Ulvo screens: the "none" text for ids
  // outside 1..nMaxID (custom formations among them).
  static std::u16string DescriptionOf(int32_t nFormationID, int32_t nMaxID);

  // Army formation id -> sprite id of its icon.
  CUIntMap m_FormationIconSprites;

 protected:
  // The Irda drop adds the lord test of the headquarters slot.
  void DropDrag(int nSlot) override;

 private:
  // Shows the icon of the formation that became current instead of the one before.
  void SwapFormationIcon(int32_t nFrom, int32_t nTo);
  void StepIrdaFormation(bool bNext);
};
