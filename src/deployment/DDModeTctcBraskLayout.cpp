// The Brask deployment screen on the 1024 x 768 display: background, image sets, buttons with
// captions and tooltips, the detachment frames around the preview, the division slot markers
// with their behaviour icons, the general portraits with their decorations and the unit dots.
#include <algorithm>
#include <cstdio>
#include <numbers>

#include "battlefield/Battlefield.h"
#include "campaign/TroopLimits.h"
#include "deployment/DDModeTctcBrask.h"
#include "dialogs/DialogParts.h"
#include "engine2d/scene/DDCmdBtn.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/DDStaticScene.h"
#include "engine2d/scene/GameFlagsWords.h"
#include "engine2d/scene/TextBlock.h"
#include "foundation/io/Log.h"
#include "persons/Person.h"
#include "persons/PersonIcons.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

namespace {
// Where every tooltip of the screen shows.
const CPoint2i kTooltipPoint(0, 744);

std::string Variant(const char* pszRelative) { return FILE_AddVariantFolder(pszRelative); }

// Gives an empty string when the tag has no text block or the block has no text, so callers can
// use the result without a null test.
std::u16string TextOfTag(const char* pszTag) {
  const CTextBlock* p = DLG_GetTextBlockByTag(pszTag);
  return p && p->GetText() ? std::u16string(p->GetText()) : std::u16string();
}

// Image sets by data-file id: (set id, file id, columns).
struct SFileSet {
  int32_t nSet;
  int32_t nFile;
  // For sets 4, 5, 7 and 8 this count is replaced by the argument of LoadFileImageSets; the other
  // sets are cut as written in the table.
  int32_t nCols;
};
// The Irda screen loads this table too, through LoadFileImageSets, so a changed id or column count
// reaches both screens. InitSprites takes its detachment frames from sets 10 to 13 and 18 to 21,
// the unit dots from 75 and the plain slot marker from 2097.
const SFileSet kFileSets[] = {
    {10, 284, 1}, {11, 285, 1}, {12, 286, 1}, {13, 287, 1}, {14, 288, 1}, {15, 289, 1},
    {16, 290, 1}, {17, 291, 1}, {18, 292, 1}, {19, 293, 1}, {20, 294, 1}, {21, 295, 1},
    {4, 282, 3},  {5, 283, 3},  {7, 299, 3},  {8, 300, 3},  {2097, 322, 1}, {2100, 323, 1},
    {2101, 324, 1}, {2103, 325, 1}, {2102, 326, 1}, {75, 302, 3},
};
// Image sets by path in the variant folder: (set id, path, rows, columns).
struct SPathSet {
  int32_t nSet;
  const char* pszPath;
  int32_t nRows;
  int32_t nCols;
};
// Ids 2147 to 2155 must stay consecutive and in this order: ordinary, reserve, HQ, and within each
// group aggressive, defend, stand ground. SlotBehaviourIcon computes them as a base plus 0 to 2.
// The 5 rows of set 2110 and the 29 rows of set 2139 are relied on in UpdateDivSlotSprites.
const SPathSet kPathSets[] = {
    {6, "images\\tctc\\tctc_btn_autodeploy.bmp", 1, 3},
    {2144, "images\\tctc\\tctc_btn_autodeploy.bmp", 1, 3},
    {2098, "images\\tctc\\tctc_icon_HQDivSlot.bmp", 1, 1},
    {2099, "images\\tctc\\tctc_icon_ReserveDivSlot.bmp", 1, 1},
    {0, "images\\tctc\\tctc_btn_BttlReplay.bmp", 1, 3},
    {1, "images\\tctc\\tctc_btn_delCustArmyFormation.bmp", 1, 3},
    {2136, "images\\tctc\\tctc_btn_Next_General_Arrow.bmp", 1, 3},
    {2137, "images\\tctc\\tctc_btn_Prev_General_Arrow.bmp", 1, 3},
    {2110, "images\\cmn\\cmn_icon_GoldRewardStar.bmp", 5, 1},
    {2111, "images\\cmn\\cmn_icon_MiniGoldRewardStar.bmp", 5, 1},
    {2139, "images\\bttl\\interface\\bttl_icon_IfcMoraleStrengthBar.bmp", 29, 5},
    {2141, "images\\bttl\\interface\\bttl_icon_IfcHealthBar.bmp", 1, 20},
    {2143, "images\\bttl\\interface\\bttl_icon_IfcFatigueBar.BMP", 29, 1},
    {2147, "images\\tctc\\tctc_icon_divslot_aggressive.bmp", 1, 1},
    {2148, "images\\tctc\\tctc_icon_divslot_defend.bmp", 1, 1},
    {2149, "images\\tctc\\tctc_icon_divslot_standground.bmp", 1, 1},
    {2150, "images\\tctc\\tctc_icon_divslot_reserve_aggressive.bmp", 1, 1},
    {2151, "images\\tctc\\tctc_icon_divslot_reserve_defend.bmp", 1, 1},
    {2152, "images\\tctc\\tctc_icon_divslot_reserve_standground.bmp", 1, 1},
    {2153, "images\\tctc\\tctc_icon_divslot_HQ_aggressive.bmp", 1, 1},
    {2154, "images\\tctc\\tctc_icon_divslot_HQ_defend.bmp", 1, 1},
    {2155, "images\\tctc\\tctc_icon_divslot_HQ_standground.bmp", 1, 1},
    {2157, "images\\tctc\\tctc_btn_init_div_behaviour.bmp", 1, 3},
    {2158, "images\\tctc\\tctc_btn_attack_time.BMP", 1, 3},
    {2159, "images\\tctc\\tctc_btn_GeneralSort.BMP", 1, 3},
    {2160, "images\\tctc\\tctc_btn_formation_ability.BMP", 1, 3},
};

}  // namespace

// Throws the old scene away and starts a new one, so image sets and sprites have to be made again
// afterwards, in that order: InitImageSets, then InitSprites. The working formation must already
// be chosen, because its description is written into text block 5 here.
void CDDModeTctcBrask::UpdateFormationLabel() {
  delete m_pScene;
  auto* pScene = new CDDStaticScene;
  m_pScene = pScene;
  // A missing background is logged and the screen is still built.
  if (!pScene->NewBackground(FILE_GetFileName(280).c_str()))
    LogMessage(LOG_ERROR, "CDDModeTctcBrask::UpdateFormationLabel - no background\n");
  if (m_TctcInfo.m_nBattleKind == TCTC_KIND_MULTIPLAYER) {
    // The chat: its log, the line being typed and the caret.
    if (CTextBlock* p = pScene->NewTextBlock(0, 0, u"", CPoint2i(625, 594))) {
      p->m_nWidth = 140;
      p->m_nHeight = 100;
      p->m_nZ = 110;
    }
    // Block 2 is the typed line and starts empty, block 3 is the caret "_". Both start hidden at
    // the same point.
    for (int32_t id : {2, 3})
      if (CTextBlock* p = pScene->NewTextBlock(id, 0, id == 3 ? u"_" : u"", CPoint2i(630, 657))) {
        p->m_dwFlags |= RF_HIDDEN;
        p->m_nZ = 113;
      }
  }
  if (CTextBlock* p = pScene->NewTextBlockLike(4, DLG_GetTextBlockByTag("LOCALTEXT_STD_TCTC_FORMATION_LABEL"),
                                                CPoint2i(643, 197)))
    (void)p;
  if (CTextBlock* p = pScene->NewTextBlock(5, 0, GetFormationDescription(m_WorkFormation.m_nFormationID).c_str(),
                                           CPoint2i(643, 217))) {
    p->m_nWidth = 349;
    p->m_nHeight = 222;
    p->m_nZ = 110;
  }
}

// Loads the pictures that InitSprites refers to by id. It needs the scene from
// UpdateFormationLabel and filled general entries; entries without a person are skipped.
void CDDModeTctcBrask::InitImageSets() {
  auto* pScene = GetStaticScene();
  if (!pScene) return;
  for (int e = 0; e < TCTC_GENERAL_ENTRIES; ++e) {
    CPerson* p = m_aGeneralEntries[e].pPerson;
    if (!p) continue;
    const std::string strPortrait = p->GetPortraitFileName();
    // The portrait index fixes two ids, 95 + index for the portrait and 1096 + index for the small
    // drag picture. InitSprites computes the same sums, so the bases must change in both places.
    const int nIndex = GetPortraitIndex(strPortrait.c_str());
    pScene->NewImageSet(strPortrait.c_str(), 95 + nIndex, 1, 1, nullptr, false);
    // Cuts the four characters of the extension before adding the new ending: "P12.bmp" becomes
    // "P12Mini.bmp". A name shorter than four characters is kept whole, which keeps the length
    // given to substr from wrapping below zero.
    std::string strMini = strPortrait.size() >= 4 ? strPortrait.substr(0, strPortrait.size() - 4) : strPortrait;
    strMini += "Mini.bmp";
    pScene->NewImageSet(strMini.c_str(), 1096 + nIndex, 1, 3, nullptr, true);
  }
  pScene->NewImageSet(GetBattlefieldPreviewImage().c_str(), 22, 1, 1, nullptr, false);
  LoadFileImageSets(3);
  for (const SPathSet& f : kPathSets)
    pScene->NewImageSet(Variant(f.pszPath).c_str(), f.nSet, f.nRows, f.nCols, nullptr, true);
}

// nButtonCols is the number of button states in the pictures of the variant: this screen passes 3,
// the Irda screen 2. It applies to ids 4 to 8; the other sets keep the count of the table.
void CDDModeTctcBrask::LoadFileImageSets(int32_t nButtonCols) {
  auto* pScene = GetStaticScene();
  if (!pScene) return;
  for (const SFileSet& f : kFileSets)
    pScene->NewImageSet(FILE_GetFileName(f.nFile).c_str(), f.nSet, 1, f.nSet >= 4 && f.nSet <= 8 ? nButtonCols : f.nCols, nullptr, true);
}

// Ids from 1 to m_nMaxFormationID have a text of their own: id 3 reads the tag ending in
// "FORMATION_ID3". Zero, negative and higher ids get the "NONE" text.
std::u16string CDDModeTctcBrask::GetFormationDescription(int32_t nFormationID) {
  if (nFormationID >= 1 && nFormationID <= m_nMaxFormationID) {
    char tag[128];
    std::snprintf(tag, sizeof tag, "%s%d", "LOCALTEXT_Brask_TCTC_ARMY_FORMATION_DESC_FORMATION_ID", nFormationID);
    return TextOfTag(tag);
  }
  return TextOfTag("LOCALTEXT_Irda_TCTC_ARMY_FORMATION_DESC_NONE");
}

// Places the sprites and buttons on the scene. The image sets, the general entries, the player's
// army index and its facing must be ready before. Options that index a table of labels are first
// brought into range, and the corrected value is stored back in the member.
void CDDModeTctcBrask::InitSprites() {
  auto* pScene = GetStaticScene();
  if (!pScene) return;
  // A sprite that could not be made is passed over, so the calls below need no null test of their
  // own; caption works the same way.
  auto tooltip = [&](CDDSprite* p, const char* pszTag, const CPoint2i& pt = kTooltipPoint) {
    if (p) pScene->SetSpriteTooltip(p, DLG_GetTextBlockByTag(pszTag), pt.m_nX, pt.m_nY);
  };
  auto caption = [&](CDDCmdBtn* p, const char* pszTag, int32_t nID, const CPoint2i& off) {
    if (p) DLG_SetButtonLabel(p, pszTag, nID, off);
  };
  CDDSprite* pPreview = pScene->NewSprite1(22, TCTC_SPRITE_PREVIEW, 33, 185, -1);
  // The centre of the preview is the pivot for the detachment frames. Without a preview sprite its
  // corner at (33, 185) serves instead.
  CPoint2i C(33, 185);
  if (pPreview) C = CPoint2i(33 + pPreview->m_nWidth / 2, 185 + pPreview->m_nHeight / 2);
  // Detachment frames: left strike, right strike, left and right delay, turned with the army.
  static const CPoint2i kFrames[8] = {{373, 190}, {403, 190}, {433, 190}, {373, 727},
                                      {403, 727}, {433, 727}, {343, 190}, {343, 727}};
  // Directions 6, 4 and 0 turn the layout by a half or quarter turn and choose other frame
  // pictures. Direction 2 and the odd, diagonal ones keep the layout as the table gives it.
  const int dir = m_TctcInfo.m_Facings[m_nPlayerArmyIndex].GetDirectionIndex(8, false);
  int32_t sets[3] = {10, 11, 19};
  double angle = 0;
  if (dir == 6) sets[0] = 11, sets[1] = 10, sets[2] = 18, angle = std::numbers::pi;
  else if (dir == 4) sets[0] = 12, sets[1] = 13, sets[2] = 20, angle = std::numbers::pi / 2;
  else if (dir == 0) sets[0] = 13, sets[1] = 12, sets[2] = 21, angle = -std::numbers::pi / 2;
  for (int i = 0; i < 8; ++i) {
    // The turn is made about the preview centre: subtract it, rotate, add it back. With a preview
    // of 560 by 560 the centre is (313, 465); frame 0 at (373, 190) has the offset (60, -275), a
    // half turn makes that (-60, 275), and the frame lands at (253, 740), rounding aside.
    CPoint2i pt = kFrames[i] - C;
    if (angle != 0) pt.Rotate(angle, false);
    pt = pt + C;
    const int32_t set = i < 3 ? sets[0] : i < 6 ? sets[1] : sets[2];
    CDDSprite* pFrame = pScene->NewSprite1(set, TCTC_SPRITE_DETACH_FRAME + i, pt.m_nX, pt.m_nY, pt.m_nY + 970);
    if (pFrame) pFrame->SetPosition(pt, true);
    // The marker's depth is one more than that of its frame: at y 190 the frame gets 1160 and the
    // marker 1161. Both depths use the turned position, so they grow with y on the screen.
    CDDSprite* pMarker = pScene->NewSprite1(2097, TCTC_SPRITE_DETACH_MARKER + i, pt.m_nX, pt.m_nY, pt.m_nY + 971);
    if (!pMarker) continue;
    pMarker->SetPosition(pt, true);
    // Detachments follow the division slots in the same array: frame 0 is slot 12 and frame 7 is
    // slot 19. SetSlotBehaviourIcons relies on the same offset of 12.
    CTctcFormationSlot& slot = m_aFormationSlots[12 + i];
    slot.pMarker = pMarker;
    // The bounds are read after SetPosition, because GetFormationSlotPos derives the slot's centre
    // from them.
    slot.rcBounds = pMarker->GetBounds();
    tooltip(pMarker, i <= 5 ? "LOCALTEXT_STD_TOOLTIP_TCTC_DIV_SLOT_STRIKE" : "LOCALTEXT_STD_TOOLTIP_TCTC_DIV_SLOT_DELAY");
    const bool bAllowed = i < 3   ? IsLeftStrikeAllowed(m_nPlayerArmyIndex)
                          : i < 6 ? IsRightStrikeAllowed(m_nPlayerArmyIndex)
                          : i == 6 ? IsLeftDelayAllowed(m_nPlayerArmyIndex)
                                   : IsRightDelayAllowed(m_nPlayerArmyIndex);
    // A detachment the army may not use is hidden, but its slot keeps the marker and the bounds.
    if (!bAllowed) {
      if (pFrame) pFrame->SetVisible(false);
      pMarker->SetVisible(false);
    }
  }
  const CPoint2i kNoShift(0, 0);
  m_pOKButton = pScene->NewRolloverCmb2(4, TCTC_SPRITE_OK, 934, 747, -1, false, kNoShift);
  caption(m_pOKButton, "LOCALTEXT_STD_BUTTON_LABEL_CONFIRM_OK", 11, CPoint2i(0, 3));
  tooltip(m_pOKButton, "LOCALTEXT_STD_TOOLTIP_TCTC_BTN_OK");
  // Without this bit the replay button is not made and m_pReplayButton is not assigned here.
  if (g_dwGameFlags2 & 0x200) {
    m_pReplayButton = pScene->NewRolloverCmb2(0, TCTC_SPRITE_REPLAY, 734, 747, -1, false, kNoShift);
    caption(m_pReplayButton, "LOCALTEXT_Brask_BUTTON_LABEL_REPLAY_SAVE", 13, CPoint2i(0, 3));
    tooltip(m_pReplayButton, "LOCALTEXT_Irda_TOOLTIP_TCTC_RECORD_BATTLE", CPoint2i(28, 744));
  }
  m_pNextPageButton = pScene->NewRolloverCmb2(2136, TCTC_SPRITE_NEXT_PAGE, 986, 19, -1, false, kNoShift);
  tooltip(m_pNextPageButton, "LOCALTEXT_STD_TOOLTIP_TCTC_BTN_NEXT_GENERAL_ARROW");
  m_pPrevPageButton = pScene->NewRolloverCmb2(2137, TCTC_SPRITE_PREV_PAGE, 20, 19, -1, false, kNoShift);
  tooltip(m_pPrevPageButton, "LOCALTEXT_STD_TOOLTIP_TCTC_BTN_PREV_GENERAL_ARROW");
  // Eleven generals fill one page, so with 11 or fewer the arrows are dimmed to 0.4. They stay on
  // the screen, where the Irda screen hides them.
  for (CDDRolloverCmdBtn* p : {m_pNextPageButton, m_pPrevPageButton})
    if (p && m_nGeneralCount <= 11) {
      p->SetTranslucent(true, true);
      p->SetAlpha(0.4f);
    }
  auto* pAuto = pScene->NewRolloverCmb2(6, TCTC_SPRITE_AUTODEPLOY, 815, 151, 1000, false, kNoShift);
  caption(pAuto, "LOCALTEXT_Ulvo_BUTTON_LABEL_AUTODEPLOY", 14, CPoint2i(3, 3));
  tooltip(pAuto, "LOCALTEXT_STD_TOOLTIP_TCTC_BTN_AUTODEPLOY");
  m_pNextFormationButton = pScene->NewRolloverCmb2(7, TCTC_SPRITE_NEXT_FORMATION, 986, 225, -1, false, kNoShift);
  tooltip(m_pNextFormationButton, "LOCALTEXT_STD_TOOLTIP_TCTC_BTN_NEXTFORMATION");
  m_pPrevFormationButton = pScene->NewRolloverCmb2(8, TCTC_SPRITE_PREV_FORMATION, 624, 225, -1, false, kNoShift);
  tooltip(m_pPrevFormationButton, "LOCALTEXT_STD_TOOLTIP_TCTC_BTN_PREVFORMATION");
  // On castle and special battlefields the formation arrows are dimmed in the same way.
  if (m_pBattlefield && (m_pBattlefield->IsCastleBattlefield() || m_pBattlefield->IsSpecialBattlefield()))
    for (CDDRolloverCmdBtn* p : {m_pNextFormationButton, m_pPrevFormationButton})
      if (p) {
        p->SetTranslucent(true, true);
        p->SetAlpha(0.4f);
      }
  m_pDeleteFormationButton = pScene->NewCmb2(1, 1, 986, 464, -1);
  if (m_pDeleteFormationButton) m_pDeleteFormationButton->SetVisible(false);
  CreateSlotTooltips();
  // The general portraits, a page of eleven at a time, with their drag pictures.
  for (int e = 0; e < TCTC_GENERAL_ENTRIES; ++e) {
    CTctcGeneralEntry& entry = m_aGeneralEntries[e];
    CPerson* pPerson = entry.pPerson;
    if (!pPerson) continue;
    // Must give the same index as in InitImageSets, or the portrait and its drag picture would
    // look for sets that were loaded under other ids.
    const int nIndex = GetPortraitIndex(pPerson->GetPortraitFileName());
    CPoint2i pt(0, 17);
    int nRow = 0;
    // The place is counted within the page: entry 13 is place 2 of page 1, so it gets the same
    // position as entry 2.
    GetDivSlotScreenPos(e % 11, pt, nRow);
    entry.nVariantValue = e / 11;
    entry.ptHome = pt;
    entry.pPortrait = pScene->NewPortraitSprite2(95 + nIndex, TCTC_SPRITE_PORTRAIT + e, pPerson->GetShortDisplayName(),
                                                 30, pt.m_nX, pt.m_nY, -1, CPoint2i(-1, -1), true);
    tooltip(entry.pPortrait, "LOCALTEXT_STD_TOOLTIP_TCTC_ICON_PORTRAIT");
    // Hiding comes before UpdateDivSlotSprites, which returns at once for a hidden portrait.
    // Generals from entry 11 on therefore get no decorations at this point.
    if (entry.pPortrait && e >= 11) entry.pPortrait->SetVisible(false);
    UpdateDivSlotSprites(entry.pPortrait, e, pPerson);
    entry.pDragSprite = pScene->NewSprite1(1096 + nIndex, TCTC_SPRITE_DRAG + e, pt.m_nX, pt.m_nY, -1);
    if (entry.pDragSprite) {
      entry.pDragSprite->SetVisible(false);
      entry.pDragSprite->SetTranslucent(true, true);
      ShowRewardLevelIcon(entry.pDragSprite, e, pPerson);
      tooltip(entry.pDragSprite, "LOCALTEXT_STD_TOOLTIP_TCTC_ICON_MINIPORTRAIT");
    }
  }
  m_nFirstShownGeneral = 0;
  // The dots are made in advance and parked outside the screen at (-1000, -1000).
  for (int i = 0; i < TCTC_UNIT_DOTS; ++i) m_apUnitDots[i] = pScene->NewSprite1(75, TCTC_SPRITE_UNIT_DOT + i, -1000, -1000, -1);
  const struct {
    int32_t nSprite, nSet;
    const char* pszTip;
  } kArrows[] = {{129, 2101, "LOCALTEXT_STD_TOOLTIP_TCTC_ICON_DIVSLOTROTATE"},
                 {128, 2100, "LOCALTEXT_STD_TOOLTIP_TCTC_ICON_DIVSLOTMOVE"},
                 {130, 2102, "LOCALTEXT_STD_TOOLTIP_TCTC_ICON_DIVSLOTPREVFORM"},
                 {131, 2103, "LOCALTEXT_STD_TOOLTIP_TCTC_ICON_DIVSLOTNEXTFORM"}};
  for (const auto& a : kArrows)
    if (CDDSprite* p = pScene->NewSprite1(a.nSet, a.nSprite, -1, -1, 32667)) {
      p->SetVisible(false);
      tooltip(p, a.pszTip);
    }
  static const char* const kBehaviourTags[4] = {
      "LOCALTEXT_Ulvo_TCTC_INIT_DIV_BEHAVIOUR_PREDEFINED", "LOCALTEXT_Ulvo_TCTC_INIT_DIV_BEHAVIOUR_AGGRESSIVE",
      "LOCALTEXT_Ulvo_TCTC_INIT_DIV_BEHAVIOUR_DEFENSIVE", "LOCALTEXT_Ulvo_TCTC_INIT_DIV_BEHAVIOUR_STAND_GROUND"};
  // The value indexes kBehaviourTags and is added to text id 20, so it is brought into 0 to 3
  // first; 0 stands for the predefined behaviours. SetSlotBehaviourIcons takes the same numbers as
  // its mode.
  if (m_eInitDivBehaviour < 0 || m_eInitDivBehaviour > 3) m_eInitDivBehaviour = 0;
  // Right of the strike frames over the field's top edge (x 331 to 445), which at x 411 stood
  // over the button's caption.
  auto* pBehaviour = pScene->NewRolloverCmb2(2157, TCTC_SPRITE_BEHAVIOUR, 455, 163, 1000, false, kNoShift);
  caption(pBehaviour, kBehaviourTags[m_eInitDivBehaviour], 20 + m_eInitDivBehaviour, CPoint2i(2, 2));
  tooltip(pBehaviour, "LOCALTEXT_STD_TOOLTIP_TCTC_DIV_BEHAVIOUR_BUTTON");
  pScene->NewTextBlockLike(16, DLG_GetTextBlockByTag("LOCALTEXT_STD_TCTC_ARMY_FORMATION_UNIT_STANCE_LABEL"), CPoint2i(41, 163));
  // The valid times are 0, 1 and 3. Others, 2 included, become 3, so the last branch of the
  // caption below means 3 and nothing else.
  if (m_nAttackTime != 0 && m_nAttackTime != 1 && m_nAttackTime != 3) m_nAttackTime = 3;
  // Three rows lower than the layout's 565: there its top edge covered the foot of "Fog:".
  auto* pTime = pScene->NewRolloverCmb2(2158, TCTC_SPRITE_ATTACK_TIME, 814, 568, 1, false, kNoShift);
  caption(pTime,
          m_nAttackTime == 0   ? "LOCALTEXT_Brask_TCTC_BUTTON_LABEL_ATTACK_TIME_DAWN"
          : m_nAttackTime == 1 ? "LOCALTEXT_Brask_TCTC_BUTTON_LABEL_ATTACK_TIME_MORNING"
                               : "LOCALTEXT_Brask_TCTC_BUTTON_LABEL_ATTACK_TIME_AFTER_NOON",
          m_nAttackTime == 0 ? 26 : m_nAttackTime == 1 ? 27 : 28, CPoint2i(2, 2));
  const bool bMultiplayer = m_TctcInfo.m_nBattleKind == TCTC_KIND_MULTIPLAYER;
  tooltip(pTime, bMultiplayer ? "LOCALTEXT_STD_TOOLTIP_TCTC_ATTACK_TIME_BUTTON_MULTIPLAY"
                 : m_bEnemyChoseAttackTime ? "LOCALTEXT_STD_TOOLTIP_TCTC_ATTACK_TIME_BUTTON_DIMMED"
                                           : "LOCALTEXT_STD_TOOLTIP_TCTC_ATTACK_TIME_BUTTON");
  // The enemy's choice stays on the button, dimmed: beside "Attack" the player reads the hour.
  if (pTime && (bMultiplayer || m_bEnemyChoseAttackTime)) pTime->SetDisabled(true, 0.5f);
  pScene->NewTextBlockLike(17, DLG_GetTextBlockByTag("LOCALTEXT_STD_TCTC_ATTACK_TIME_LABEL"), CPoint2i(632, 567));
  auto* pHelp = pScene->NewRolloverCmb2(4, TCTC_SPRITE_HELP, 834, 747, -1, false, kNoShift);
  caption(pHelp, "LOCALTEXT_Brask_BTTL_BUTTON_LABEL_HELP", 30, CPoint2i(2, 2));
  tooltip(pHelp, "LOCALTEXT_STD_TOOLTIP_TCTC_BTN_HELP");
  // The rows must stand in the order of the sort keys, because m_nGeneralSortKey indexes the table
  // directly. The text ids do not follow that order (41, 44, 42, 43), which is why they are stored
  // per row.
  static const struct {
    int nKey, nText;
    const char* pszTag;
  } kSort[4] = {{0, 41, "LOCALTEXT_STD_TCTC_BUTTON_LABEL_SORT_BY_CAVALRY"},
                {1, 44, "LOCALTEXT_STD_TCTC_BUTTON_LABEL_SORT_BY_RIFLE"},
                {2, 42, "LOCALTEXT_STD_TCTC_BUTTON_LABEL_SORT_BY_BRAVERY"},
                {3, 43, "LOCALTEXT_STD_TCTC_BUTTON_LABEL_SORT_BY_INFANTRY"}};
  // An unknown key falls back to 2, bravery, before it is used as an index.
  if (m_nGeneralSortKey < 0 || m_nGeneralSortKey > 3) m_nGeneralSortKey = 2;
  auto* pSort = pScene->NewRolloverCmb2(2159, TCTC_SPRITE_SORT, 620, 151, 1, false, kNoShift);
  caption(pSort, kSort[m_nGeneralSortKey].pszTag, kSort[m_nGeneralSortKey].nText, CPoint2i(0, 2));
  tooltip(pSort, "LOCALTEXT_STD_TOOLTIP_TCTC_SORTING_BTN");
  // The height depends on bit 0x200 of g_dwGameFlags, a different word from the one that decides
  // the replay button.
  m_pFormationAbilityButton = pScene->NewRolloverCmb2(2160, TCTC_SPRITE_ABILITY, 850,
                                                      (g_dwGameFlags & 0x200) ? 325 : 245, 1, false, kNoShift);
  caption(m_pFormationAbilityButton, "LOCALTEXT_Brask_BTTL_BUTTON_LABEL_FORMATION_ABILITY", 46, CPoint2i(2, 2));
  tooltip(m_pFormationAbilityButton, "LOCALTEXT_STD_TOOLTIP_TCTC_BTN_HELP");
}

// Makes the markers of the division slots themselves, not just their tooltips. They begin with the
// stand ground icon of their kind (slot 0 HQ, 7 and 11 reserve, the others ordinary) and are
// parked outside the screen. A slot whose image set or sprite is missing gets no marker.
void CDDModeTctcBrask::CreateSlotTooltips() {
  auto* pScene = GetStaticScene();
  if (!pScene) return;
  for (int s = 0; s < TCTC_DIVISION_SLOTS; ++s) {
    const int32_t set = s == 0 ? 2155 : (s == 7 || s == 11) ? 2152 : 2149;
    if (!pScene->GetImageSet(set)) continue;
    CDDSprite* p = pScene->NewSprite1(set, TCTC_SPRITE_DIV_MARKER + s, -1000, -1000, -1);
    if (!p) continue;
    m_aFormationSlots[s].pMarker = p;
    // Every tooltip of the screen lies in the bar at the bottom, the ordinary slots' too.
    pScene->SetSpriteTooltip(p, DLG_GetTextBlockByTag(s == 0 ? "LOCALTEXT_STD_TOOLTIP_TCTC_DIV_SLOT_HQ"
                                                             : "LOCALTEXT_STD_TOOLTIP_TCTC_DIV_SLOT"),
                             kTooltipPoint.m_nX, kTooltipPoint.m_nY);
  }
}

// Translates a behaviour word into an image set: 2 is column 0, 512 is column 1, 128 is column 2.
// Slot 7 with 512 gives 2150 + 1 = 2151, the reserve icon for defending. Another word gives the
// plain marker 2097.
int32_t CDDModeTctcBrask::SlotBehaviourIcon(int nSlot, int nWord) const {
  const int column = nWord == 2 ? 0 : nWord == 512 ? 1 : nWord == 128 ? 2 : -1;
  if (column < 0) return 2097;
  if (nSlot == 0) return 2153 + column;
  if (nSlot == 7 || nSlot == 11) return 2150 + column;
  return 2147 + column;
}

// The reverse of SlotBehaviourIcon, and to be kept in step with it: 2151 gives 512. The plain
// marker 2097 and ids outside 2147 to 2155 give -1.
int CDDModeTctcBrask::SlotIconBehaviour(int32_t id) const {
  if (id == 2148 || id == 2151 || id == 2154) return 512;
  if (id == 2149 || id == 2152 || id == 2155) return 128;
  if (id == 2147 || id == 2150 || id == 2153) return 2;
  return -1;
}

// Optionally reloads the working formation, then shows a behaviour on the markers. Id -1 keeps the
// working formation as it is, as does an id that is not found. Modes 1 to 3 give the slots one
// common behaviour; other modes take the formation's own word per slot. The reload happens even
// when there is no scene.
void CDDModeTctcBrask::SetSlotBehaviourIcons(int32_t nFormationID, int nMode) {
  if (nFormationID != -1)
    if (const CArmyFormation* f = m_FormationSet.m_ArmyFormations.FindByID(nFormationID)) {
      m_WorkFormation.m_lstConditions.Clear(true);
      m_WorkFormation.Assign(*f, false);
    }
  if (!m_pScene) return;
  bool bLastFound = false;
  for (int s = 0; s < TCTC_DIVISION_SLOTS; ++s) {
    CDDSprite* p = m_pScene->GetSprite(TCTC_SPRITE_DIV_MARKER + s);
    if (!p) continue;
    int nWord;
    switch (nMode) {
      case 1: nWord = 2; break;
      case 2: nWord = 512; break;
      case 3: nWord = 128; break;
      default:
        nWord = m_WorkFormation.m_aSlotInitBehaviour[s];
        // A slot for which the formation names no behaviour keeps the icon it has.
        if (nWord == -1) continue;
        break;
    }
    CDDImageSet* pSet = m_pScene->GetImageSet(SlotBehaviourIcon(s, nWord));
    bLastFound = pSet != nullptr;
    if (pSet) p->m_pImageSet = pSet;
  }
  // The flag holds the result of the last image lookup made in the loop. If that one failed, or no
  // slot got as far as a lookup, the detachment markers keep their pictures.
  if (!bLastFound) return;
  // Slots 12 to 17 are the strikes, 18 and 19 the delays, matching frames 0 to 7 of InitSprites.
  for (int s = 12; s < TCTC_FORMATION_SLOTS; ++s)
    if (CDDSprite* p = m_pScene->GetSprite(TCTC_SPRITE_DETACH_MARKER + s - 12))
      if (CDDImageSet* pSet = m_pScene->GetImageSet(DetachmentMarkerIcon(s >= 18))) p->m_pImageSet = pSet;
}

// Takes the behaviours back from the pictures on the markers, so the displayed icon is the state
// that counts. If slot 3 shows the plain marker, slots 3 and up are written as 128 whatever slot 4
// shows; without a scene that happens to slot 0 and up.
void CDDModeTctcBrask::ReadSlotBehaviours() {
  bool bMissing = false;
  for (int s = 0; s < TCTC_DIVISION_SLOTS; ++s) {
    int nWord = 128;
    const CDDSprite* p = m_pScene ? m_pScene->GetSprite(TCTC_SPRITE_DIV_MARKER + s) : nullptr;
    // From the first slot without a behaviour icon on, every slot stands its ground.
    if (!bMissing) {
      const int w = SlotIconBehaviour(p && p->m_pImageSet ? p->m_pImageSet->m_nID : -1);
      if (w == -1) bMissing = true;
      else nWord = w;
    }
    m_WorkFormation.m_aSlotInitBehaviour[s] = nWord;
  }
}

// The icons come first because that step may also load the formation into m_WorkFormation. Passing
// m_eInitDivBehaviour carries the player's choice over to the new formation.
void CDDModeTctcBrask::UpdateFormationSlots(int32_t nFormationID) {
  SetSlotBehaviourIcons(nFormationID, m_eInitDivBehaviour);
  CDDModeTctc::UpdateFormationSlots(nFormationID);
}

void CDDModeTctcBrask::GetDivSlotScreenPos(int k, CPoint2i& pt, int& nRow) {
  // The width is 80 when set 95 is loaded, else 8. Place 1 then lies at x 46 + 85 = 131 and place
  // 10 at 896; with the small width the step is 13.
  const int w = m_pScene && m_pScene->GetImageSet(95) ? 80 : 8;
  if (k == 0) {
    nRow = -1;
    pt = CPoint2i(44, 17);
    return;
  }
  nRow = k / 12;
  pt.m_nX = 46 + k * (w + 5);
  pt.m_nY = 17;
}

// The centre of the slot's bounds, moved by (1, 4). Bounds from (100, 200) to (140, 240) give
// (121, 224). A slot number out of range gives (0, 0).
CPoint2i CDDModeTctcBrask::GetFormationSlotPos(int nSlot) {
  if (nSlot < 0 || nSlot >= TCTC_FORMATION_SLOTS) return {0, 0};
  const CRect2i& r = m_aFormationSlots[nSlot].rcBounds;
  return CPoint2i((r.m_nLeft + r.m_nRight) >> 1, (r.m_nTop + r.m_nBottom) >> 1) + CPoint2i(1, 4);
}

// The box is relative to the army's start point and in battlefield units, not pixels. Directions 4
// and 0 mirror each other in y: the longer reach of 2750 lies above the start for 4 and below it
// for 0.
CRect2i CDDModeTctcBrask::GetDeploymentBox(int nDirection) const {
  switch (nDirection) {
    case 2:
    case 6: return {-8000, -3000, 8000, 3000};
    case 4: return {-4000, -2750, 4000, 1500};
    default: return {-4000, -1500, 4000, 2750};  // 0, and the facings between the main directions
  }
}

// Turns a screen point into an offset from the army's start point, held within the deployment box.
// The early returns give (0, 0) and leave bInside unwritten, so the caller has to set it
// beforehand.
CPoint2i CDDModeTctcBrask::UpdateFormationPreview(const CPoint2i& ptIn, bool& bInside) {
  if (!m_pSlotArrows || !m_pBattlefield || !m_pScene) return {0, 0};
  const CDDSprite* pPreview = m_pScene->GetSprite(TCTC_SPRITE_PREVIEW);
  if (!pPreview || pPreview->m_nWidth <= 0 || m_pBattlefield->m_nWidth <= 0) return {0, 0};
  const int p = m_nPlayerArmyIndex;
  const COrientation& F = m_TctcInfo.m_Facings[p];
  const CPoint2i S = GetArmyStartPoint(m_TctcInfo.m_nStartDirections[p], F, p != 1);
  // One factor, taken from the widths, serves both axes. With a preview 512 wide and a field 32768
  // wide it is 1/64: a start x of 16384 and a box edge at -8000 give 8384 / 64 = 131 pixels from
  // the preview's left.
  const float fScale = static_cast<float>(pPreview->m_nWidth) / static_cast<float>(m_pBattlefield->m_nWidth);
  const CPoint2i O = pPreview->GetPosition();
  const CRect2i box = GetDeploymentBox(F.GetDirectionIndex(8, false));
  auto sx = [&](int v) { return O.m_nX + static_cast<int32_t>(fScale * (S.m_nX + v)); };
  auto sy = [&](int v) { return O.m_nY + static_cast<int32_t>(fScale * (S.m_nY + v)); };
  CRect2i zone(sx(box.m_nLeft), sy(box.m_nTop), sx(box.m_nRight), sy(box.m_nBottom));
  const CRect2i& rcSlot = m_aFormationSlots[m_pSlotArrows->nSlot >= 0 ? m_pSlotArrows->nSlot : 0].rcBounds;
  // The zone shrinks by the slot's width and height, so that the slot's picture is allowed for and
  // not just its centre. With no slot selected the size of slot 0 is used.
  zone.Deflate(rcSlot.m_nRight - rcSlot.m_nLeft, rcSlot.m_nBottom - rcSlot.m_nTop);
  bInside = zone.Contains(ptIn);
  const CPoint2i pt = bInside ? ptIn : zone.ClampPoint(ptIn);
  const float fBack = static_cast<float>(m_pBattlefield->m_nWidth) / static_cast<float>(pPreview->m_nWidth);
  const CPoint2i q = pt - PreviewOrigin();
  // The way back: 131 pixels times 64 is 8384, less the start of 16384 gives -8000, the box edge
  // again.
  return CPoint2i(static_cast<int32_t>(q.m_nX * fBack), static_cast<int32_t>(q.m_nY * fBack)) - S;
}

// Hidden portraits are left alone, so a portrait must be made visible before this call. The sprite
// ids are the person's id plus an offset, so a repeated call finds the decorations it made
// earlier.
void CDDModeTctcBrask::UpdateDivSlotSprites(CDDSprite* pPortrait, int /*nEntry*/, CPerson* pPerson) {
  auto* pScene = GetStaticScene();
  if (!pScene || !pPortrait || !pPerson || !pPortrait->IsVisible()) return;
  const int32_t h = pPortrait->m_nHeight;
  const bool bPemraOzul = GAME_GetVariant() == EGameVariant::Pemra || GAME_GetVariant() == EGameVariant::Ozul;
  // Each decoration is a child of the portrait, made on first use and kept.
  auto child = [&](int32_t nOffset, int32_t nSet, int32_t x, int32_t y, int32_t z) {
    CDDSprite* p = pScene->GetSprite(pPerson->m_nID + nOffset);
    if (!p) p = pScene->NewSprite1(pPortrait, nSet, pPerson->m_nID + nOffset, x, y, z);
    if (p) p->SetVisible(pPortrait->IsVisible());
    return p;
  };
  const int nLevel = pPerson->m_reward.m_nRewardLevel;
  // Level 1 shows row 0 and level 5 row 4; higher levels stay at row 4, the last of the picture's
  // five.
  if ((g_dwGameFlags2 & GAMEFLAG2_PERSON_REWARD_STAR) && nLevel > 0)
    if (CDDSprite* p = child(154201, 2110, 5, 72, 1)) p->SetRow(std::min(nLevel - 1, 4));
  if (g_dwGameFlags2 & GAMEFLAG2_PERSON_JOB_ICON)
    if (CDDSprite* p = child(104171, 2108, 46, 3, 1)) p->SetColumn(GAME_GetJobIconIndex(pPerson->m_dwJobFlag));
  if (m_TctcInfo.m_nBattleKind != TCTC_KIND_MULTIPLAYER && (g_dwGameFlags2 & GAMEFLAG2_PERSON_FAMILY_ICON)) {
    // Ruler, the ruler's spouse, his child, another member of his family.
    static const int32_t kFamily[4][2] = {{254234, 2113}, {304237, 2114}, {354240, 2115}, {404243, 2116}};
    const int nStatus = GAME_GetFamilyStatus(pPerson);
    if (nStatus >= 0 && nStatus < 4) child(kFamily[nStatus][0], kFamily[nStatus][1], 2, 2, 1);
  }
  if (CDDSprite* p = child(455386, 2139, 25, h - 23, 2)) {
    // The strength bar: his own troops against the most his troop type may have, in 29 steps.
    const int32_t nMax = GetMaxTroopsOfUnitType(pPerson->m_nTroopType);
    // A maximum of zero or less takes row 28, the last one, without asking for a fraction.
    p->SetRow(nMax <= 0 ? 28 : GAME_GetFractionFrame(pPerson->GetTroopCount(pPerson->m_nTroopType), nMax, 29));
    p->SetColumn(3);
  }
  if (CDDSprite* p = child(555392, 2141, 1, bPemraOzul ? 24 : 2, 2)) p->SetColumn(0);
  if (CDDSprite* p = child(655398, 2143, 25, h - 19, 2)) p->SetRow(0);
  if (pPerson->HasOwnTroops())
    if (CDDSprite* p = child(54141, 2106, bPemraOzul ? -4 : 1, bPemraOzul ? 104 : 105, 1)) {
      const CPoint2i cell =
          GAME_GetAbilityIconCell(pPerson->m_nTroopType, pPerson->GetUnitSkill(pPerson->m_nTroopType, false));
      p->SetColumn(cell.m_nX);
      p->SetRow(cell.m_nY);
      p->SetVisible(true);
    }
}

// Releases the sort and help buttons once the pointer has left them, then leaves the rest to
// CDDModeTctc. A sprite that is no command button goes back to column 0 instead.
void CDDModeTctcBrask::UpdateButtonRollover(const CPoint2i& pt) {
  if (m_pScene)
    for (int32_t id : {TCTC_SPRITE_SORT, TCTC_SPRITE_HELP}) {
      CDDSprite* p = m_pScene->GetSprite(id);
      if (!p || p->HitTest(pt, true, false, false)) continue;
      if (auto* b = dynamic_cast<CDDCmdBtn*>(p)) b->SetPressed(false);
      else p->SetColumn(0);
    }
  CDDModeTctc::UpdateButtonRollover(pt);
}
