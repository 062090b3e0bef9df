// A general's message pop-up over the battle: a plain pop-up with a portrait, a general's pop-up
// opened from a button of the battle interface (the button is hidden and left alone while the
// pop-up is open), or a portrait background with a talk bubble. It closes on a click, Esc or a
// right click and changes nothing in the battle.
#pragma once

#include <cstdint>

#include "dialogs/DDDlgClickableImage.h"

class CDDSprite;
class CPerson;

// Ids of the portrait (image set and sprite) and of the picture the pop-up carries.
constexpr int32_t ARMYPOPUP_PORTRAIT = 0;
constexpr int32_t ARMYPOPUP_PICTURE = 2;
// The image-set and sprite bases of the person's status icons.
constexpr int32_t ARMYPOPUP_ICON_SETS = 510;
constexpr int32_t ARMYPOPUP_ICON_SPRITES = 617;

class CDlgBttlArmyPopupMsg : public CDDDlgClickableImage {
 public:
  // The plain pop-up at (750, 490); the battle adds the general's portrait with SetPortrait.
  CDlgBttlArmyPopupMsg();
  // The general's pop-up of an interface button: the person's portrait with its icons at
  // (15, 50) (in place of the button with bTakeOwnerPlace, but in the Irda build), the picture at
  // its screen position; the button is hidden until the pop-up is deleted.
  CDlgBttlArmyPopupMsg(CPerson* pPerson, CDDSprite* pOwnerSprite, const char* pszBackground,
                       const char* pszImage, CPoint2i ptPosition, CPoint2i ptImageScreen,
                       bool bTakeOwnerPlace, bool bShowOwnerOnClose);
  // A portrait background with a talk bubble at its screen position.
  CDlgBttlArmyPopupMsg(const char* pszBackground, const char* pszImage, CPoint2i ptPosition,
                       CPoint2i ptImageScreen);
  // Makes the owner button active again and shows it or leaves it hidden (Irda: as asked by
  // bShowOwnerOnClose; the others: hidden when the portrait took its place).
  ~CDlgBttlArmyPopupMsg() override;

  // The portrait picture at (3, 3), one row of three cells (two in the Irda build).
  void SetPortrait(const char* pszImage);

  CDDSprite* m_pPortraitSprite = nullptr;  // in the sprite map
  CDDSprite* m_pOwnerSprite = nullptr;     // the interface's button; not owned
  bool m_bTakeOwnerPlace = false;
  bool m_bShowOwnerOnClose = false;
};
