/*
 * Builds three forms of a battle pop-up, one for each constructor, on a clickable image. Only the
 * form opened from an interface button has an owner sprite: the constructor hides and locks it,
 * and the destructor unlocks it and sets its final visibility. The owner must therefore outlive
 * the pop-up.
 */
#include "campaigndlg/DlgBttlArmyPopupMsg.h"

#include "engine2d/scene/DDSprite.h"
#include "platform/FileSystem.h"
#include "persons/PersonIcons.h"
#include "shell/GameFlags.h"

namespace {

constexpr int32_t kPopupLayer = 32667;
constexpr int32_t kBubbleLayer = 50;

// Hidden or shown, the button takes no part in the interface while it is inactive: nothing
// shows it again behind the pop-up's back.
void SetOwnerActive(CDDSprite* pOwner, bool bActive) { pOwner->SetVisibilityChangeable(bActive); }

}  // namespace

CDlgBttlArmyPopupMsg::CDlgBttlArmyPopupMsg()
    : CDDDlgClickableImage("images\\bttl\\bttl_bkgnd_dlgPopup.bmp", CPoint2i(750, 490), true) {
  m_bCloseOnRightClick = true;
}

CDlgBttlArmyPopupMsg::CDlgBttlArmyPopupMsg(CPerson* pPerson, CDDSprite* pOwnerSprite,
                                           const char* pszBackground, const char* pszImage,
                                           CPoint2i ptPosition, CPoint2i ptImageScreen,
                                           bool bTakeOwnerPlace, bool bShowOwnerOnClose)
    : CDDDlgClickableImage(pszBackground, ptPosition, true),
      m_pOwnerSprite(pOwnerSprite),
      m_bTakeOwnerPlace(bTakeOwnerPlace),
      m_bShowOwnerOnClose(bShowOwnerOnClose) {
  m_bCloseOnRightClick = true;
  m_pPerson = pPerson;
  m_pPortraitSprite = GAME_AddPersonStatusIcons(this, pPerson, CPoint2i(15, 50), ARMYPOPUP_PORTRAIT,
                                                nullptr, ARMYPOPUP_ICON_SETS,
                                                ARMYPOPUP_ICON_SPRITES);
  // The picture's place is given on the screen but sprites are placed within the dialog, so the
  // dialog's corner is subtracted: (800, 520) in a pop-up at (750, 490) becomes (50, 30).
  NewSprite3(pszImage, ARMYPOPUP_PICTURE, ARMYPOPUP_PICTURE, 1, 1,
             ptImageScreen.m_nX - ptPosition.m_nX, ptImageScreen.m_nY - ptPosition.m_nY,
             kPopupLayer, false);
  if (!m_pOwnerSprite) return;
  if (!GAME_IsIrda() && m_bTakeOwnerPlace && m_pPortraitSprite)
    m_pPortraitSprite->SetPosition(m_pOwnerSprite->GetPosition(), false);
  // Hidden first and locked second; the destructor goes the other way round, so that its own
  // change of visibility comes while changes are allowed.
  m_pOwnerSprite->SetVisible(false);
  SetOwnerActive(m_pOwnerSprite, false);
}

CDlgBttlArmyPopupMsg::CDlgBttlArmyPopupMsg(const char* pszBackground, const char* pszImage,
                                           CPoint2i ptPosition, CPoint2i ptImageScreen)
    : CDDDlgClickableImage(pszBackground, ptPosition, false) {
  m_bCloseOnRightClick = true;
  CDDImageSet* pSet = NewImageSet(pszImage, ARMYPOPUP_PICTURE, 1, 1, false);
  // A bubble that cannot be loaded is left out rather than shown as a blank cell.
  if (pszImage && plat::FileExists(pszImage))
    NewSprite2(pSet, ARMYPOPUP_PICTURE, ptImageScreen.m_nX - ptPosition.m_nX,
               ptImageScreen.m_nY - ptPosition.m_nY, kBubbleLayer);
}

CDlgBttlArmyPopupMsg::~CDlgBttlArmyPopupMsg() {
  // The plain and the bubble form have no owner, so nothing needs restoring.
  if (!m_pOwnerSprite) return;
  SetOwnerActive(m_pOwnerSprite, true);
  m_pOwnerSprite->SetVisible(GAME_IsIrda() ? m_bShowOwnerOnClose : !m_bTakeOwnerPlace);
}

void CDlgBttlArmyPopupMsg::SetPortrait(const char* pszImage) {
  // Reuses the portrait id that the button's form hands to GAME_AddPersonStatusIcons, so it suits
  // a pop-up built without a person. The stored pointer is replaced by the new sprite.
  m_pPortraitSprite = NewSprite3(pszImage, ARMYPOPUP_PORTRAIT, ARMYPOPUP_PORTRAIT, 1,
                                 GAME_IsIrda() ? 2 : 3, 3, 3, kPopupLayer, false);
}
