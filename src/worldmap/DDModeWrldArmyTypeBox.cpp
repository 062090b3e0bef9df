// The unit-type box of the army management panel and the panel's two sliders: the general being
// edited (portrait, name, his skill for each unit type, "soldiers / maximum"), the buttons that
// change his unit type, the troops knob that sets his soldiers within the garrison, and the
// supplies knob that sets what the army takes from the castle ("supplies / available").
#include <algorithm>
#include <string>

#include "campaign/Castle.h"
#include "campaign/TroopLimits.h"
#include "dialogs/DialogParts.h"
#include "engine2d/scene/DDCmdBtn.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/DDScrollScene.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/TextBlock.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"
#include "worldmap/DDModeWrld.h"
#include "worldmap/DDModeWrldLookIds.h"
#include "worldmap/DDModeWrldPanelIds.h"

namespace {

constexpr int32_t kSetTypeBox = 203147;
constexpr int32_t kSetTrack = 203152;
constexpr int32_t kSetKnob = 203153;
// Base of a range of sprite ids: ShowGeneralInTypeBox adds the person's m_nID, so each person has
// a portrait sprite of his own. Person 12 gets 354339.
constexpr int32_t kTypeBoxPortrait = 354327;
constexpr int32_t kCaptionBase = 2000260;  // ids of the captions of the box, its buttons and the tracks
constexpr int kArmySupplyKind = 5;

// One row of the box. nType is the unit type passed to GetUnitTypeButtonID and to the garrison
// pools; it is not the row position, since type 4 stands above type 3.
struct STypeButton {
  int nType;
  int32_t nSet;
  const char* pszFile;
  const char* pszTip;
};
// In the order they stand in the box, top to bottom; riflemen only in Brask and Irda.
constexpr STypeButton kTypeButtons[] = {
    {0, 203353, "images\\wrld\\wrld_btn_choose_unittype_spearman.BMP", "LOCALTEXT_STD_TOOLTIP_WRLD_ARMY_SELECTION_BTN_LINF"},
    {1, 203354, "images\\wrld\\wrld_btn_choose_unittype_swordman.BMP", "LOCALTEXT_STD_TOOLTIP_WRLD_ARMY_SELECTION_BTN_HINF"},
    {2, 203352, "images\\wrld\\wrld_btn_choose_unittype_cavalry.BMP", "LOCALTEXT_STD_TOOLTIP_WRLD_ARMY_SELECTION_BTN_CAVALRY"},
    {4, 203355, "images\\wrld\\wrld_btn_choose_unittype_archer.BMP", "LOCALTEXT_STD_TOOLTIP_WRLD_ARMY_SELECTION_BTN_ARCHERS"},
    {3, 203356, "images\\wrld\\wrld_btn_choose_unittype_rifle.BMP", "LOCALTEXT_Brask_TOOLTIP_WRLD_ARMY_SELECTION_BTN_RIFLEMEN"},
};

bool HasRiflemen() {
  return GAME_GetVariant() == EGameVariant::Brask || GAME_GetVariant() == EGameVariant::Irda;
}

// Widening the string char by char is enough because it holds only digits, a possible minus sign,
// spaces and a slash. Ratio(120, 400) gives "120 / 400".
std::u16string Ratio(int a, int b) {
  const std::string s = std::to_string(a) + " / " + std::to_string(b);
  return std::u16string(s.begin(), s.end());
}

// The button's caption (made on first use) shows the text.
void SetCaptionText(CDDSprite* pSprite, int32_t nCaptionID, const std::u16string& str, const CPoint2i& ptOffset) {
  // A null sprite, or one that is not a command button, ends up here as null, so callers may pass
  // a sprite they failed to find.
  auto* pButton = dynamic_cast<CDDCmdBtn*>(pSprite);
  if (!pButton) return;
  // The id, font and offset count only on the first call for a button. Later calls change the text
  // alone, so a different offset passed then has no effect.
  if (!pButton->m_pNormalCaption) {
    auto* pText = new CTextBlock;
    pText->m_nID = nCaptionID;
    pText->m_nFontID = WRLD_CAPTION_FONT;
    DLG_SetButtonCaptions(pButton, pText, pText, ptOffset);
  }
  // Relies on DLG_SetButtonCaptions having filled m_pNormalCaption when the block above has just
  // run.
  pButton->m_pNormalCaption->SetText(str.c_str());
}

// The army panel's captions (only their texts show) and the supplies amount beside its track.
constexpr int32_t kCaptionSupplies = 1805472;
constexpr int32_t kCaptionCreateArmy = 1805471;
constexpr int32_t kSuppliesText = 2000244;
constexpr int32_t kSoldiersText = 2000243;
constexpr int kAmountFont = 20;

// A key without a text block gives an empty string, so the result can go straight to SetLabelCell.
std::u16string BoxKeyText(const char* pszKey) {
  const CTextBlock* p = DLG_GetTextBlockByTag(pszKey);
  return p ? std::u16string(p->GetText()) : std::u16string();
}

std::u16string BoxNumber(int n) {
  const std::string s = std::to_string(n);
  return std::u16string(s.begin(), s.end());
}

// A free amount text of the scene at the sprite's point plus the offset, made when missing; it
// shows the text while the sprite shows.
void PlaceAmountText(CDDScrollScene& scene, int32_t nID, const CDDSprite* pAnchor, const CPoint2i& ptOffset,
                     const std::u16string& str) {
  if (!pAnchor) return;
  // The text is placed in scene coordinates and is not a child of the anchor, so the position is
  // worked out again on each call.
  const CPoint2i pt(pAnchor->m_nX + ptOffset.m_nX, pAnchor->m_nY + ptOffset.m_nY);
  CTextBlock* pText = scene.GetTextBlock(nID);
  if (!pText) pText = scene.NewTextBlock(nID, kAmountFont, str.c_str(), pt);
  if (!pText) return;
  pText->SetText(str.c_str());
  pText->m_nX = pt.m_nX;
  pText->m_nY = pt.m_nY;
  pText->m_nZ = pAnchor->m_nZ + 1;
  // Visibility is copied from the anchor only at this moment. Whoever shows or hides the anchor
  // must call the matching update method afterwards, or the number stays in its old state.
  if (pAnchor->IsVisible())
    pText->m_dwFlags &= ~RF_HIDDEN;
  else
    pText->m_dwFlags |= RF_HIDDEN;
}

// Reads back the state that SetTroopKnobEnabled sets: translucent with an alpha below 1. Both must
// hold, and a missing knob counts as disabled, so the slider handlers need no null check of their
// own.
bool IsKnobDisabled(const CDDSprite* p) { return !p || ((p->m_dwFlags & RF_TRANSLUCENT) != 0 && p->m_fAlpha < 1.0f); }

}  // namespace

void CDDModeWrld::CreateUnitTypeBox() {
  CDDScrollScene* pScene = GetScrollScene();
  CDDSprite* pPanel = pScene ? pScene->GetSprite(WRLD_SPRITE_STRIP) : nullptr;
  // The box sprite itself marks that the work is done, so a second call changes nothing.
  if (!pPanel || pScene->GetSprite(WRLD_SPRITE_TYPE_BOX)) return;
  // Under the persons list, on the panel's lower edge.
  CDDImageSet* pBoxSet =
      pScene->NewImageSet(WrldLookPath("images\\wrld\\dlg_Army_selection.bmp").c_str(), kSetTypeBox, 1, 1, nullptr, true);
  CDDSprite* pBox = pScene->NewFixedSlaveRolloverCmb(pPanel, pBoxSet, WRLD_SPRITE_TYPE_BOX, 18, 308, 2, false,
                                                     CPoint2i(0, 0));
  if (!pBox) return;
  // Shown only with a general, not whenever the panel is.
  pBox->m_bShowSeparately = true;
  // y is the top of the next button and moves down by the cell height of each one made. With cells
  // 20 high the rows would start at 19, 39, 59 and so on.
  int32_t y = 19;
  for (const STypeButton& b : kTypeButtons) {
    // Skipped before y moves. As riflemen come last in the table, leaving them out makes no gap
    // between the other buttons.
    if (b.nType == 3 && !HasRiflemen()) continue;
    CDDImageSet* pSet = pScene->NewImageSet(WrldLookPath(b.pszFile).c_str(), b.nSet, 1, 3, nullptr, true);
    // The id comes from the unit type, which lets OnUnitTypeButtonPress and SelectUnitTypeButton
    // find a button again without knowing its row.
    CDDSprite* pButton = pScene->NewFixedSlaveRolloverCmb(pBox, pSet, GetUnitTypeButtonID(b.nType), 4, y, 1, false,
                                                          CPoint2i(0, 0));
    if (!pButton) continue;
    if (const CTextBlock* pTip = DLG_GetTextBlockByTag(b.pszTip))
      pScene->SetSpriteTooltip(pButton, pTip, WRLD_TOOLTIP_X, WRLD_TOOLTIP_Y);
    y += pSet ? pSet->m_nCellHeight : 0;
  }
  CDDImageSet* pTrackSet =
      pScene->NewImageSet(WrldLookPath("images\\cmn\\cmn_sliding_bar_short.BMP").c_str(), kSetTrack, 1, 1, nullptr, true);
  pScene->NewImageSet(WrldLookPath("images\\cmn\\cmn_gold_slider.BMP").c_str(), kSetKnob, 1, 1, nullptr, true);
  // The knob is made as a child of its track because OnSliderDrag reaches the track, and so its
  // width, through the knob's parent.
  if (CDDSprite* pTrack = pScene->NewFixedSlaveRolloverCmb(pBox, pTrackSet, WRLD_SPRITE_TROOPS_TRACK, 366, 78, 1,
                                                           false, CPoint2i(0, 0)))
    pScene->NewFixedChildSprite1(pTrack, kSetKnob, WRLD_SPRITE_TROOPS_KNOB, 10, -7, 1);
  BuildArmySelectionGrid();
  // Hidden before the count is refreshed below, since the soldiers text copies the box's
  // visibility. ShowGeneralInTypeBox shows the box later.
  pBox->SetVisible(false);
  SelectUnitTypeButton(m_nEditedTroopType);
  UpdateTroopCountDisplay();
}

void CDDModeWrld::CreateArmyCreationControls() {
  CDDScrollScene* pScene = GetScrollScene();
  CDDSprite* pPanel = pScene ? pScene->GetSprite(WRLD_SPRITE_STRIP) : nullptr;
  if (!pPanel || pScene->GetSprite(WRLD_SPRITE_SUPPLIES_TRACK)) return;
  CDDImageSet* pTrackSet =
      pScene->NewImageSet(WrldLookPath("images\\cmn\\cmn_sliding_bar_short.BMP").c_str(), kSetTrack, 1, 1, nullptr, true);
  pScene->NewImageSet(WrldLookPath("images\\cmn\\cmn_gold_slider.BMP").c_str(), kSetKnob, 1, 1, nullptr, true);
  CDDSprite* pTrack = pScene->NewFixedSlaveRolloverCmb(pPanel, pTrackSet, WRLD_SPRITE_SUPPLIES_TRACK, 151, 50, 4,
                                                       false, CPoint2i(0, 0));
  if (!pTrack) return;
  pScene->NewFixedChildSprite1(pTrack, kSetKnob, WRLD_SPRITE_SUPPLIES_KNOB, 10, -7, 1);
  // Shown only in create-army mode.
  pTrack->m_bShowSeparately = true;
  pTrack->SetVisible(false);
  // "Army supplies" while an army is formed, "Create army" otherwise.
  if (CDDSprite* p = SetLabelCell(WRLD_SPRITE_STRIP, kCaptionSupplies, kCaptionBase + 8, 11, 46,
                                  BoxKeyText("LOCALTEXT_STD_ARMY_MANAGEMENT_ARMY_SUPPLIES").c_str())) {
    p->m_bShowSeparately = true;
    p->SetVisible(false);
  }
  // "Create army" labels the create-army button in the panel's top strip (at 470, 1): further
  // down it stood in the persons list's rows. Its letters start a row above the button, so that
  // their descenders stay clear of the button's lower edge at the screen's bottom.
  if (CDDSprite* p = SetLabelCell(WRLD_SPRITE_STRIP, kCaptionCreateArmy, kCaptionBase + 9, 478, 0,
                                  BoxKeyText("LOCALTEXT_STD_ARMY_MANAGEMENT_CREATE_ARMY").c_str()))
    if (const CDDSprite* pButton = pScene->GetSprite(WRLD_SPRITE_BTN_CREATE_MODE))
      p->SetZOrder(std::max(p->m_nZ, pButton->m_nZ + 1));
  // The pages of general rows, shown while they have another page to go to.
  const struct {
    int32_t nSprite, nSet;
    const char* pszFile;
    int32_t x;
  } pages[] = {{WRLD_SPRITE_STRIP_PREV_PAGE, 203295, "images\\wrld\\wrld_btn_ArmyMenu_prev.bmp", 5},
               {WRLD_SPRITE_STRIP_NEXT_PAGE, 203294, "images\\wrld\\wrld_btn_ArmyMenu_next.bmp", 550}};
  for (const auto& b : pages) {
    CDDImageSet* pSet = pScene->NewImageSet(WrldLookPath(b.pszFile).c_str(), b.nSet, 1, 3, nullptr, true);
    if (CDDSprite* p = pScene->NewFixedSlaveRolloverCmb(pPanel, pSet, b.nSprite, b.x, 5, 4, false, CPoint2i(0, 0))) {
      p->m_bShowSeparately = true;
      p->SetVisible(false);
    }
  }
  UpdateArmySuppliesDisplay();
}

// Switches the panel between forming an army and its plain state: the supplies track and its
// caption appear together, while the "create army" caption takes the opposite state.
void CDDModeWrld::ShowSuppliesSlider(bool bShow, bool bDimCancel) {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene) return;
  // With the army panel closed a request to show is treated as a request to hide.
  const bool bShown = bShow && m_bArmyPanelOpen;
  // The cancel button is dimmed only in the lettered variants and Ulvo. Elsewhere bDimCancel is
  // ignored and the button is put back to full alpha.
  const bool bDim = bDimCancel && (WrldLookLetteredVariant() || GAME_GetVariant() == EGameVariant::Ulvo);
  if (CDDSprite* p = pScene->GetSprite(WRLD_SPRITE_BTN_ARMY_CANCEL)) {
    p->SetTranslucent(bDim, true);
    p->SetAlpha(bDim ? 0.5f : 1.0f);
  }
  if (CDDSprite* p = pScene->GetSprite(WRLD_SPRITE_SUPPLIES_TRACK)) p->SetVisible(bShown);
  if (CDDSprite* p = pScene->GetSprite(kCaptionSupplies)) p->SetVisible(bShown);
  if (CDDSprite* p = pScene->GetSprite(kCaptionCreateArmy)) p->SetVisible(!bShown);
  if (!bShown)
    for (int32_t nID : {WRLD_SPRITE_STRIP_PREV_PAGE, WRLD_SPRITE_STRIP_NEXT_PAGE})
      if (CDDSprite* p = pScene->GetSprite(nID)) p->SetVisible(false);
  // Must come after the track's visibility is set, because the free amount text takes its own
  // visibility from the track during this call.
  UpdateArmySuppliesDisplay();
}

// The total the supplies slider can share out: the castle's stock plus what the edited army
// already carries. A stock of 300 and an army with 50 give 350. Negative amounts count as zero,
// and without a castle only the army's part remains.
int CDDModeWrld::GetAvailableArmySupplies() const {
  const int nCastle = m_pSelectedCastle ? std::max(0, m_pSelectedCastle->GetResourceAmount(kArmySupplyKind)) : 0;
  return nCastle + std::max(0, m_nEditedArmySupplies);
}

// Works as a radio group: the matching button is pressed and the others are released. A type
// outside 0 to 4 releases them all, and a type without a button, such as riflemen in some
// variants, is passed over.
void CDDModeWrld::SelectUnitTypeButton(int nType) {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene) return;
  for (int t = 0; t <= 4; ++t)
    if (auto* p = dynamic_cast<CDDCmdBtn*>(pScene->GetSprite(GetUnitTypeButtonID(t)))) p->SetPressed(t == nType);
}

void CDDModeWrld::ShowGeneralInTypeBox(CPerson* pGeneral) {
  CDDScrollScene* pScene = GetScrollScene();
  CDDSprite* pBox = pScene ? pScene->GetSprite(WRLD_SPRITE_TYPE_BOX) : nullptr;
  if (!pBox) return;
  pBox->SetVisible(pGeneral && m_bArmyPanelOpen);
  if (!pGeneral) FillArmySelectionGrid(nullptr);
  // One portrait at a time: the persons' portraits show only when told to.
  for (const CPerson* p : m_castlePersons)
    if (p)
      if (CDDSprite* pPortrait = pScene->GetSprite(kTypeBoxPortrait + p->m_nID)) pPortrait->SetVisible(false);
  if (!pGeneral) return;
  const int32_t nPortraitID = kTypeBoxPortrait + pGeneral->m_nID;
  CDDSprite* pPortrait = pScene->GetSprite(nPortraitID);
  if (!pPortrait) {
    pPortrait = pScene->NewFixedChildSprite1(pBox, LoadMiniPortraitImageSet(pGeneral), nPortraitID, 90, 8, 3);
    if (pPortrait) pPortrait->m_bShowSeparately = true;
  }
  if (pPortrait) pPortrait->SetVisible(pBox->IsVisible());
  SelectUnitTypeButton(pGeneral->m_nTroopType);
  m_nEditedTroopType = pGeneral->m_nTroopType;
  FillArmySelectionGrid(pGeneral);
  AssignTroopsToGeneral(pGeneral, pGeneral->m_nTroopCount);
}

void CDDModeWrld::UpdateTroopCountDisplay() {
  CDDScrollScene* pScene = GetScrollScene();
  CDDSprite* pTrack = pScene ? pScene->GetSprite(WRLD_SPRITE_TROOPS_TRACK) : nullptr;
  if (!pTrack) return;
  const int nMax = GetMaxTroopsOfUnitType(m_nEditedTroopType);
  // The box reads "soldiers / maximum"; the grid's soldiers cell the count alone.
  CDDSprite* pBox = pScene->GetSprite(WRLD_SPRITE_TYPE_BOX);
  SetCaptionText(pBox, kCaptionBase + 6, Ratio(m_nEditedTroopCount, nMax), CPoint2i(366, 58));
  PlaceAmountText(*pScene, kSoldiersText, pBox, CPoint2i(500, 72), BoxNumber(m_nEditedTroopCount));
  // The knob's place is the track's left edge plus the count's share of the width, less 5. Track
  // at 400, width 200, 50 soldiers of 200: 400 + 200 * 50 / 200 - 5 = 445. Multiplying first keeps
  // the integer division from dropping the share to 0, and a maximum of 0 leaves the knob at the
  // left end.
  if (CDDSprite* pKnob = pScene->GetSprite(WRLD_SPRITE_TROOPS_KNOB))
    pKnob->SetX(pTrack->m_nX + (nMax > 0 ? pTrack->m_nWidth * std::clamp(m_nEditedTroopCount, 0, nMax) / nMax : 0) - 5);
}

void CDDModeWrld::UpdateArmySuppliesDisplay() {
  CDDScrollScene* pScene = GetScrollScene();
  CDDSprite* pTrack = pScene ? pScene->GetSprite(WRLD_SPRITE_SUPPLIES_TRACK) : nullptr;
  if (!pTrack) return;
  const int nTotal = GetAvailableArmySupplies();
  SetCaptionText(pTrack, kCaptionBase + 7, Ratio(m_nArmySupplies, nTotal), CPoint2i(0, -24));
  PlaceAmountText(*pScene, kSuppliesText, pTrack, CPoint2i(120, -7), BoxNumber(m_nArmySupplies));
  // Same reckoning as for the troops knob; an empty total puts the knob at the left end instead of
  // dividing by zero.
  if (CDDSprite* pKnob = pScene->GetSprite(WRLD_SPRITE_SUPPLIES_KNOB))
    pKnob->SetX(pTrack->m_nX + (nTotal > 0 ? pTrack->m_nWidth * std::clamp(m_nArmySupplies, 0, nTotal) / nTotal : 0) -
                5);
}

// The alpha must stay below 1 for a disabled knob, as IsKnobDisabled tests for that and the slider
// handlers then ignore it.
void CDDModeWrld::SetTroopKnobEnabled(bool bEnabled) {
  CDDSprite* pKnob = GetScrollScene() ? GetScrollScene()->GetSprite(WRLD_SPRITE_TROOPS_KNOB) : nullptr;
  if (!pKnob) return;
  pKnob->SetTranslucent(!bEnabled, true);
  pKnob->SetAlpha(bEnabled ? 1.0f : 0.5f);
}

bool CDDModeWrld::IsEditedGeneralFixed() const {
  // A member of the army being edited, or a general on the way, keeps his type and soldiers.
  if (!m_bJoinArmyMode || m_nEditedArmyID < 0 || !m_pEditedGeneral) return false;
  return m_pEditedGeneral->m_nWorldArmyID == m_nEditedArmyID || m_pEditedGeneral->m_nBusyTurns > 0;
}

// Returns whether the id belongs to a unit-type button, not whether the type changed: a press
// refused for a fixed general still returns true.
bool CDDModeWrld::OnUnitTypeButtonPress(int32_t nButtonID) {
  int nType = -1;
  for (int t = 0; t <= 4; ++t)
    if (GetUnitTypeButtonID(t) == nButtonID) nType = t;
  if (nType < 0) return false;
  if (IsEditedGeneralFixed()) return true;
  SelectUnitTypeButton(nType);
  CPerson* pGeneral = m_pEditedGeneral;
  m_nEditedTroopType = nType;
  // Without a general or a castle only the edited type changes, and the display below then shows
  // the new type's maximum.
  if (pGeneral && m_pSelectedCastle) {
    // All his soldiers but one go home; he takes the new type's garrison up to its maximum.
    ReturnTroopsToGarrison(pGeneral);
    // Done after his soldiers are returned, while he still had the old type. The pool is read
    // later still, so pressing his present type again counts the men just sent home.
    pGeneral->SetTroopType(nType);
    int32_t* pPool = m_pSelectedCastle->GetUnitTypePool(nType);
    // The 1 is the soldier he kept. With 80 in the garrison and a maximum of 200 he gets 81; with
    // 500 he gets 200; with an empty garrison he stays at 1.
    AssignTroopsToGeneral(pGeneral, std::min((pPool ? *pPool : 0) + 1, static_cast<int>(GetMaxTroopsOfUnitType(nType))));
  }
  UpdateTroopCountDisplay();
  SetTroopKnobEnabled(true);
  return true;
}

void CDDModeWrld::SetEditedTroopCount(int nNew) {
  CCastle* pCastle = m_pSelectedCastle;
  if (!pCastle) return;
  // A pointer into the castle's own count, so the subtraction below changes the garrison directly.
  int32_t* pPool = pCastle->GetUnitTypePool(m_nEditedTroopType);
  // He can have at most his present soldiers plus the garrison, and never more than the type's
  // maximum. With 50 soldiers, 30 in the garrison and a maximum of 200, the limit is 80.
  const int nLimit = std::min(m_nEditedTroopCount + (pPool ? *pPool : 0),
                              static_cast<int>(GetMaxTroopsOfUnitType(m_nEditedTroopType)));
  // A count past the limits is refused whole.
  if (nNew == m_nEditedTroopCount || nNew < 1 || nNew > nLimit) return;
  // Signed: a rise takes men from the garrison, a fall sends them back, so the sum of both stays
  // the same. Going from 50 to 70 takes a pool of 30 down to 10.
  const int nStep = nNew - m_nEditedTroopCount;
  m_nEditedTroopCount = nNew;
  // With no general being edited the count still changes on the display, but the garrison is left
  // alone.
  if (m_pEditedGeneral && pPool) {
    *pPool -= nStep;
    m_pEditedGeneral->SetTroopType(m_nEditedTroopType);
    m_pEditedGeneral->SetTroopCount(m_nEditedTroopCount);
  }
  UpdateTroopCountDisplay();
  RefreshCastleInfoPanel(pCastle);
}

void CDDModeWrld::OnTroopSliderDrag(int nDx, int nTrackWidth) {
  const int nStep = SliderStep(nDx, GetMaxTroopsOfUnitType(m_nEditedTroopType), nTrackWidth);
  // The step is not clamped here, so a drag that would pass a limit is refused by
  // SetEditedTroopCount and the knob stays where it was.
  if (nStep != 0) SetEditedTroopCount(m_nEditedTroopCount + nStep);
}

void CDDModeWrld::OnSupplySliderDrag(int nDx, int nTrackWidth) {
  if (!m_pSelectedCastle) return;
  const int nAvailable = GetAvailableArmySupplies();
  // Unlike the troops, supplies are clamped, so a long drag stops at 0 or at the total. Only
  // m_nArmySupplies changes; the castle's stock is not touched here.
  m_nArmySupplies = std::clamp(m_nArmySupplies + SliderStep(nDx, nAvailable, nTrackWidth), 0, nAvailable);
  UpdateArmySuppliesDisplay();
}

void CDDModeWrld::OnSliderDrag(int32_t nKnobID) {
  CDDScrollScene* pScene = GetScrollScene();
  const CDDSprite* pKnob = pScene ? pScene->GetSprite(nKnobID) : nullptr;
  const CDDSprite* pTrack = pKnob ? pKnob->GetParent() : nullptr;
  if (!pTrack || IsKnobDisabled(pKnob)) return;
  // Movement since the previous mouse position, not since the drag began, so each call adds its
  // own step to the current value.
  const int nDx = m_ptMouse.m_nX - m_ptPrevMouse.m_nX;
  if (nKnobID == WRLD_SPRITE_TROOPS_KNOB) OnTroopSliderDrag(nDx, pTrack->m_nWidth);
  else if (nKnobID == WRLD_SPRITE_SUPPLIES_KNOB) OnSupplySliderDrag(nDx, pTrack->m_nWidth);
}

void CDDModeWrld::OnSliderTrackPress(int32_t nTrackID, const CPoint2i& pt) {
  CDDScrollScene* pScene = GetScrollScene();
  const CDDSprite* pTrack = pScene ? pScene->GetSprite(nTrackID) : nullptr;
  // Any id other than the troops track is handled as the supplies slider.
  const bool bTroops = nTrackID == WRLD_SPRITE_TROOPS_TRACK;
  const CDDSprite* pKnob = pScene ? pScene->GetSprite(bTroops ? WRLD_SPRITE_TROOPS_KNOB : WRLD_SPRITE_SUPPLIES_KNOB)
                                  : nullptr;
  if (!pTrack || IsKnobDisabled(pKnob) || !m_pSelectedCastle) return;
  // The value under the point, and the knob with it.
  const int nDx = std::clamp(pt.m_nX - pTrack->m_nX, 0, pTrack->m_nWidth);
  if (bTroops) {
    int32_t* pPool = m_pSelectedCastle->GetUnitTypePool(m_nEditedTroopType);
    const int nMax = GetMaxTroopsOfUnitType(m_nEditedTroopType);
    const int nLimit = std::min(m_nEditedTroopCount + (pPool ? *pPool : 0), nMax);
    // The distance from the track's left edge gives an absolute value. It is clamped first because
    // SetEditedTroopCount would refuse one out of range: with a limit of 80, a press at 150 gives
    // 80. The inner max keeps the upper bound from falling below 1.
    SetEditedTroopCount(std::clamp(SliderStep(nDx, nMax, pTrack->m_nWidth), 1, std::max(1, nLimit)));
    // Needed even after the call above, which returns without redrawing when the count is
    // unchanged.
    UpdateTroopCountDisplay();
  } else {
    const int nAvailable = GetAvailableArmySupplies();
    // Supplies may go down to 0, while a general keeps at least one soldier.
    m_nArmySupplies = std::clamp(SliderStep(nDx, nAvailable, pTrack->m_nWidth), 0, nAvailable);
    UpdateArmySuppliesDisplay();
  }
}
