/*
 * Builds the army and division order panels of the 3D battle screen as sprites of the scroll
 * scene. Each entry point picks a layout by game variant: picture buttons for Irda, captioned
 * frame buttons for the others, with separate offsets and label ids for Brask. Static tables
 * describe the buttons, and one of two helpers turns a row into a sprite fixed on the screen at
 * the panel origin plus the row's offset. Sprite ids tie the parts together: they index the army
 * button members and tell stance buttons from the other division buttons.
 */
#include <string>

#include "army/Army.h"
#include "battle/DDModeBattle3D.h"
#include "dialogs/DialogParts.h"
#include "engine2d/scene/DDCmdBtn.h"
#include "engine2d/scene/RenderObj.h"
#include "engine2d/scene/Scene.h"
#include "engine2d/scene/TextBlock.h"
#include "engine3d/3DScrollScene.h"
#include "foundation/io/Log.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

namespace {
// FrameSet looks a set up by id before loading a file, so each id must stay paired with one file.
// If two files shared an id, the second panel would get the frames loaded for the first.
constexpr int32_t kOrderFrameSet = 851;
constexpr int32_t kStanceFrameSet = 852;
constexpr int32_t kMenuFrameSet = 853;
constexpr const char* kOrderFrameFile = "images\\bttl\\interface\\bttl_menu_button.bmp";
constexpr const char* kStanceFrameFile = "images\\bttl\\interface\\bttl_menu_button_2.bmp";
constexpr const char* kMenuFrameFile = "images\\bttl\\interface\\bttl_menu_button_3.bmp";
// Picture buttons all show their tooltip at this one place, wherever the button itself stands.
constexpr int kTooltipX = 28;
constexpr int kTooltipY = 744;

// A text button of the panels: sprite, the two layouts' offsets, its key after the prefix and
// its label ids (Ulvo, Pemra and Ozul / Brask).
struct STextButton {
  // The army tables also use this id, less 5, as an index into the member array, and in the
  // division table 134 and above means a stance button. Renumbering a row therefore changes more
  // than the sprite.
  int32_t nSprite;
  CPoint2i ptOffset;
  // Relative to the same origin as ptOffset. A negative x is valid and starts the button left of
  // the origin, as the -5 column does.
  CPoint2i ptBraskOffset;
  const char* pszKey;
  int32_t nLabel;
  int32_t nBraskLabel;
};

// A picture button of the Irda panels: sprite, offset, image set, image (a data-file id when
// nFileId is set, else a path) and tooltip key.
struct SPictureButton {
  int32_t nSprite;
  CPoint2i ptOffset;
  // Independent of nSprite: the army rows use one number for both, but in the division panel
  // sprite 132 draws from set 253.
  int32_t nImageSet;
  // Any negative value selects pszPath. From 0 up it is a data-file id, and pszPath may then be
  // null because it is not read.
  int32_t nFileId;
  const char* pszPath;
  const char* pszTooltip;
};

// Null comes back for a missing scene, for one of another type and for a failed cast. The Init
// methods test it first and return false before any button exists.
CDDScene* PanelScene(CScene* pScene) {
  return pScene && pScene->m_nType == SCENE_TYPE_3D_SCROLL ? dynamic_cast<C3DScrollScene*>(pScene) : nullptr;
}

// A set already in the scene is reused, so the army and division panels can both ask for 851 and
// the file is loaded once. The result is null when loading fails, which each caller has to check.
CDDImageSet* FrameSet(CDDScene& scene, int32_t nId, const char* pszFile) {
  if (CDDImageSet* p = scene.GetImageSet(nId)) return p;
  return scene.NewImageSet(FILE_AddVariantFolder(pszFile).c_str(), nId, 1, 3, nullptr, true);
}

// Only Ulvo has a prefix of its own here; every other variant reads the Brask texts. For Ulvo the
// key BTTL_BUTTON_LABEL_MENU becomes LOCALTEXT_Ulvo_BTTL_BUTTON_LABEL_MENU.
std::string LabelKey(const char* pszKey) {
  return std::string("LOCALTEXT_") + (GAME_GetVariant() == EGameVariant::Ulvo ? "Ulvo" : "Brask") + "_" + pszKey;
}

// A rollover button with its localised label moving with the press shift, fixed on the screen.
CDDRolloverCmdBtn* MakeTextButton(CDDScene& scene, CDDImageSet* pSet, const STextButton& b, bool bBrask,
                                  CPoint2i ptOrigin, bool bSticky, CPoint2i ptShift) {
  // bBrask switches three things together: the offset, the caption position and the label id. A
  // new row needs valid values in both columns.
  const CPoint2i off = bBrask ? b.ptBraskOffset : b.ptOffset;
  // With an origin of (100, 700), the non-Brask special abilities row {0, 55} lands at (100, 755),
  // and the Brask one {-5, 69} at (95, 769).
  CDDRolloverCmdBtn* pButton =
      scene.NewRolloverCmb1(pSet, b.nSprite, ptOrigin.m_nX + off.m_nX, ptOrigin.m_nY + off.m_nY, 1, bSticky, ptShift);
  if (!pButton) return nullptr;
  const CPoint2i ptLabel = bBrask ? CPoint2i(15, 4) : CPoint2i(15, 8);
  // The label is a copy that takes the row's own id, and that id can differ by layout: the menu
  // caption is 19, but 21 for Brask.
  CTextBlock* pLabel =
      DLG_CopyTextBlock(DLG_GetTextBlockByTag(LabelKey(b.pszKey).c_str()), bBrask ? b.nBraskLabel : b.nLabel);
  // The same block serves as both captions, so the text does not change between the two button
  // states.
  DLG_SetButtonCaptions(pButton, pLabel, pLabel, ptLabel);
  pButton->m_dwFlags |= RF_FIXED;
  return pButton;
}

// Unlike the text buttons, which share frame sets, each picture button loads an image set for
// itself. A set or sprite that cannot be made gives null, and the remaining buttons of the panel
// are still built.
CDDCmdBtn* MakePictureButton(C3DScrollScene& scene, const SPictureButton& b, CPoint2i ptOrigin) {
  const std::string strPath = b.nFileId >= 0 ? std::string(FILE_GetFileName(b.nFileId)) : FILE_AddVariantFolder(b.pszPath);
  CDDImageSet* pSet = scene.NewImageSet(strPath.c_str(), b.nImageSet, 1, 2, nullptr, false);
  CDDCmdBtn* pButton =
      pSet ? scene.NewCmb1(pSet, b.nSprite, ptOrigin.m_nX + b.ptOffset.m_nX, ptOrigin.m_nY + b.ptOffset.m_nY, -1)
           : nullptr;
  if (!pButton) return nullptr;
  pButton->m_dwFlags |= RF_FIXED;
  // Picture buttons start hidden, so building the panel does not yet put it on the screen.
  pButton->SetVisible(false);
  scene.SetSpriteTooltip(pButton, DLG_GetTextBlockByTag(b.pszTooltip), kTooltipX, kTooltipY);
  return pButton;
}
}  // namespace

// ---- army order panel ----

bool CDDModeBattle3D::InitArmyOrderPanel(CPoint2i ptOrigin) {
  // Irda is tested first because its panel has another button type; the remaining variants differ
  // only in the flag passed on.
  if (GAME_IsIrda()) return InitArmyOrderPanelIrda(ptOrigin);
  return InitArmyOrderPanelText(ptOrigin, GAME_GetVariant() == EGameVariant::Brask);
}

bool CDDModeBattle3D::InitArmyOrderPanelIrda(CPoint2i ptOrigin) {
  // PanelScene returns the base type, while the picture helper needs the scroll scene for its
  // tooltips, hence the second cast.
  auto* pScene = dynamic_cast<C3DScrollScene*>(PanelScene(m_pScene));
  if (!pScene) return false;
  static const SPictureButton kButtons[] = {
      {6, {44, 92}, 6, -1, "images\\bttl\\interface\\bttl_btn_IfcArmyMoveDown.bmp", "LOCALTEXT_Irda_TOOLTIP_BTTL_ARMY_ORDER_MOVE"},
      {5, {44, 28}, 5, -1, "images\\bttl\\interface\\bttl_btn_IfcArmyMoveUp.bmp", "LOCALTEXT_Irda_TOOLTIP_BTTL_ARMY_ORDER_MOVE"},
      {7, {2, 60}, 7, -1, "images\\bttl\\interface\\bttl_btn_IfcArmyMoveLeft.bmp", "LOCALTEXT_Irda_TOOLTIP_BTTL_ARMY_ORDER_MOVE"},
      {8, {86, 60}, 8, -1, "images\\bttl\\interface\\bttl_btn_IfcArmyMoveRight.bmp", "LOCALTEXT_Irda_TOOLTIP_BTTL_ARMY_ORDER_MOVE"},
      {9, {44, 60}, 9, 9797, nullptr, "LOCALTEXT_Irda_TOOLTIP_BTTL_ARMY_ORDER_HALT"},
      {12, {2, 28}, 12, 9800, nullptr, "LOCALTEXT_Irda_TOOLTIP_BTTL_ARMY_ORDER_FORMATION"},
      {11, {86, 28}, 11, 9799, nullptr, "LOCALTEXT_Irda_TOOLTIP_BTTL_ARMY_ORDER_MORALE"},
      {10, {2, 92}, 10, 9798, nullptr, "LOCALTEXT_Irda_TOOLTIP_BTTL_ARMY_ORDER_RETREAT"},
  };
  // Ordered by sprite id from 5 to 12, not by the order of the table. Sprite 12 gives index 7, the
  // formation button. A table id outside 5 to 12 would write past the array.
  CDDCmdBtn** members[] = {&m_pArmyOrderBtnForward, &m_pArmyOrderBtnBackward, &m_pArmyOrderBtnLeft,
                           &m_pArmyOrderBtnRight,   &m_pArmyOrderBtnStop,     &m_pArmyOrderBtnRetreat,
                           &m_pArmyOrderBtnMorale,  &m_pArmyOrderBtnFormation};
  for (const SPictureButton& b : kButtons) *members[b.nSprite - 5] = MakePictureButton(*pScene, b, ptOrigin);
  return true;
}

bool CDDModeBattle3D::InitArmyOrderPanelText(CPoint2i ptOrigin, bool bBrask) {
  CDDScene* pScene = PanelScene(m_pScene);
  if (!pScene) return false;
  CDDImageSet* pOrderSet = FrameSet(*pScene, kOrderFrameSet, kOrderFrameFile);
  CDDImageSet* pMenuSet = FrameSet(*pScene, kMenuFrameSet, kMenuFrameFile);
  // Only the Brask layout has a button on this panel that uses the stance frames, so the set is
  // not loaded for the others.
  CDDImageSet* pStanceSet = bBrask ? FrameSet(*pScene, kStanceFrameSet, kStanceFrameFile) : nullptr;
  // Order frames are required, but a missing stance set is tolerated, since the ability button
  // falls back to the order frames.
  if (!pOrderSet) return false;
  static const STextButton kButtons[] = {
      {5, {121, 0}, {124, 0}, "BTTL_ORDER_BUTTON_LABEL_ARMY_MOVE_FORWARD", 0, 0},
      {6, {121, 44}, {124, 46}, "BTTL_ORDER_BUTTON_LABEL_ARMY_MOVE_BACKWARD", 1, 1},
      {7, {0, 11}, {-5, 23}, "BTTL_ORDER_BUTTON_LABEL_ARMY_MOVE_LEFT", 2, 2},
      {8, {241, 11}, {252, 23}, "BTTL_ORDER_BUTTON_LABEL_ARMY_MOVE_RIGHT", 3, 3},
      {9, {121, 22}, {124, 23}, "BTTL_ORDER_BUTTON_LABEL_ARMY_STOP", 4, 4},
      {11, {241, 33}, {252, 46}, "BTTL_ORDER_BUTTON_LABEL_ARMY_MORALE", 5, 5},
      {12, {0, 33}, {-5, 46}, "BTTL_ORDER_BUTTON_LABEL_ARMY_FORMATION", 6, 6},
  };
  // Same indexing as in the Irda panel: sprite id less 5. The table has no row for sprite 10, so
  // index 5, the retreat button, is not filled by the loop.
  CDDCmdBtn** members[] = {&m_pArmyOrderBtnForward, &m_pArmyOrderBtnBackward, &m_pArmyOrderBtnLeft,
                           &m_pArmyOrderBtnRight,   &m_pArmyOrderBtnStop,     &m_pArmyOrderBtnRetreat,
                           &m_pArmyOrderBtnMorale,  &m_pArmyOrderBtnFormation};
  const CPoint2i shift(2, 2);
  for (const STextButton& b : kButtons)
    *members[b.nSprite - 5] = MakeTextButton(*pScene, pOrderSet, b, bBrask, ptOrigin, false, shift);
  // Cleared explicitly because the loop skips it; only Brask gives the army panel a retreat
  // button, and a pointer from an earlier panel must not survive.
  m_pArmyOrderBtnRetreat = nullptr;
  if (bBrask) {
    static const STextButton kRetreat{10, {0, 0}, {124, 69}, "BTTL_ORDER_BUTTON_LABEL_DIV_RETREAT", 8, 8};
    static const STextButton kAbility{13, {0, 0}, {252, 69}, "BTTL_ORDER_BUTTON_LABEL_ARMY_FORMATION_ABILITY", 7, 7};
    m_pArmyOrderBtnRetreat = MakeTextButton(*pScene, pOrderSet, kRetreat, true, ptOrigin, false, shift);
    // The ability button is sticky and has no press shift, unlike the order buttons around it,
    // which are not sticky and move by (2, 2).
    m_pArmyOrderBtnFormationAbility =
        MakeTextButton(*pScene, pStanceSet ? pStanceSet : pOrderSet, kAbility, true, ptOrigin, true, CPoint2i(0, 0));
    // The flag has to be brought up to date before the next line uses it to show or hide the
    // button.
    UpdateFormationAbilityAvailable();
    if (m_pArmyOrderBtnFormationAbility) m_pArmyOrderBtnFormationAbility->SetVisible(m_bFormationAbilityAvailable);
  }
  // Tested only now, so a missing menu set makes the method return false with the order buttons
  // already in the scene.
  if (!pMenuSet) return false;
  static const STextButton kMenu{16, {121, 66}, {-5, 0}, "BTTL_BUTTON_LABEL_MENU", 19, 21};
  static const STextButton kHelp{15, {121, 88}, {252, 0}, "BTTL_BUTTON_LABEL_HELP", 20, 22};
  (void)MakeTextButton(*pScene, pMenuSet, kMenu, bBrask, ptOrigin, false, shift);
  (void)MakeTextButton(*pScene, pMenuSet, kHelp, bBrask, ptOrigin, false, shift);
  return true;
}

// Leaves the flag as it was when there is no local army or its id is out of range; the range test
// also guards the array index below.
void CDDModeBattle3D::UpdateFormationAbilityAvailable() {
  // The variant pick itself is the battle set-up's: the panel never draws a random number.
  if (!GetLocalArmy() || m_nLocalArmyID < 0 || m_nLocalArmyID >= ARMY_MAX_ARMIES) return;
  // During a replay the ability is unavailable even if the army's formation has a variant.
  m_bFormationAbilityAvailable = m_Setup.m_abFormationHasVariant[m_nLocalArmyID] && !IsReplayPlayback();
}

// ---- division order panel ----

bool CDDModeBattle3D::InitDivOrderPanel(CPoint2i ptOrigin) {
  if (GAME_IsIrda()) return InitDivOrderPanelIrda(ptOrigin);
  return InitDivOrderPanelText(ptOrigin, GAME_GetVariant() == EGameVariant::Brask);
}

bool CDDModeBattle3D::InitDivOrderPanelIrda(CPoint2i ptOrigin) {
  auto* pScene = dynamic_cast<C3DScrollScene*>(PanelScene(m_pScene));
  if (!pScene) return false;
  // The rows follow the 3 by 3 grid of the panel with columns at x 2, 44 and 86 and rows at y 28,
  // 60 and 92; the bottom right cell stays empty.
  static const SPictureButton kButtons[] = {
      {132, {2, 28}, 253, 9767, nullptr, "LOCALTEXT_Irda_TOOLTIP_BTTL_DIVISION_ORDER_FORMATION"},
      {125, {44, 28}, 247, 9761, nullptr, "LOCALTEXT_Irda_TOOLTIP_BTTL_DIVISION_ORDER_CHARGE"},
      {129, {86, 28}, 251, 9765, nullptr, "LOCALTEXT_Irda_TOOLTIP_BTTL_DIVISION_ORDER_REGROUP"},
      {126, {2, 60}, 248, 9762, nullptr, "LOCALTEXT_Irda_TOOLTIP_BTTL_DIVISION_ORDER_ATTACK"},
      {127, {44, 60}, 249, 9763, nullptr, "LOCALTEXT_Irda_TOOLTIP_BTTL_DIVISION_ORDER_STAND_GUARD"},
      {128, {86, 60}, 250, 9764, nullptr, "LOCALTEXT_Irda_TOOLTIP_BTTL_DIVISION_ORDER_DEFEND"},
      {130, {2, 92}, 252, 9766, nullptr, "LOCALTEXT_Irda_TOOLTIP_BTTL_DIVISION_ORDER_RETREAT"},
      {124, {44, 92}, 246, 9760, nullptr, "LOCALTEXT_Irda_TOOLTIP_BTTL_DIVISION_ORDER_MOVE"},
  };
  // The pointers are dropped here, so later code has to reach these buttons through their sprite
  // ids.
  for (const SPictureButton& b : kButtons) (void)MakePictureButton(*pScene, b, ptOrigin);
  return true;
}

bool CDDModeBattle3D::InitDivOrderPanelText(CPoint2i ptOrigin, bool bBrask) {
  CDDScene* pScene = PanelScene(m_pScene);
  if (!pScene) return false;
  CDDImageSet* pOrderSet = FrameSet(*pScene, kOrderFrameSet, kOrderFrameFile);
  CDDImageSet* pStanceSet = FrameSet(*pScene, kStanceFrameSet, kStanceFrameFile);
  // As on the army panel, only the order frames are required; stance buttons use them too when
  // their own set is missing.
  if (!pOrderSet) return false;
  static const STextButton kButtons[] = {
      {134, {121, 0}, {124, 0}, "BTTL_ORDER_BUTTON_LABEL_DIV_STANCE_AGGRESSIVE", 16, 18},
      {136, {0, 11}, {-5, 0}, "BTTL_ORDER_BUTTON_LABEL_DIV_STANCE_HOLD", 18, 20},
      {135, {241, 11}, {252, 0}, "BTTL_ORDER_BUTTON_LABEL_DIV_STANCE_DEFENSIVE", 17, 19},
      {125, {121, 44}, {-5, 23}, "BTTL_ORDER_BUTTON_LABEL_DIV_CHARGE", 7, 9},
      {128, {0, 0}, {0, 0}, "BTTL_ORDER_BUTTON_LABEL_DIV_DEFEND", 8, 10},
      {129, {241, 55}, {252, 46}, "BTTL_ORDER_BUTTON_LABEL_DIV_REGROUP", 9, 11},
      {124, {121, 22}, {124, 23}, "BTTL_ORDER_BUTTON_LABEL_DIV_MOVE", 10, 12},
      {126, {0, 0}, {0, 0}, "BTTL_ORDER_BUTTON_LABEL_DIV_ATTACK", 11, 13},
      {132, {0, 33}, {-5, 46}, "BTTL_ORDER_BUTTON_LABEL_DIV_FORMATION", 12, 14},
      {131, {241, 33}, {252, 23}, "BTTL_ORDER_BUTTON_LABEL_DIV_STOP", 13, 15},
      {130, {121, 66}, {124, 46}, "BTTL_ORDER_BUTTON_LABEL_DIV_RETREAT", 14, 16},
      {133, {0, 55}, {-5, 69}, "BTTL_ORDER_BUTTON_LABEL_DIV_SPECIAL_ABILITES", 15, 17},
  };
  for (const STextButton& b : kButtons) {
    // Relies on the three stance rows having the highest ids, 134 to 136. A new order button
    // numbered above them would be taken for a stance.
    const bool bStance = b.nSprite >= 134;
    // Only the Brask stance buttons keep their caption still when pressed.
    const CPoint2i shift = bStance && bBrask ? CPoint2i(0, 0) : CPoint2i(2, 2);
    CDDImageSet* pSet = bStance && pStanceSet ? pStanceSet : pOrderSet;
    // Stances go into group 0 and orders into group 1, so the two kinds are kept apart. A button
    // that could not be made is left out, and the rest follow.
    if (CDDRolloverCmdBtn* pButton = MakeTextButton(*pScene, pSet, b, bBrask, ptOrigin, true, shift))
      (void)pScene->SetButtonGroup(pButton, bStance ? 0 : 1);
  }
  return true;
}
