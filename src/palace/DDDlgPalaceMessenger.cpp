// The messenger page of Pemra, Brask and Ozul: a messenger from the person list, a foreign nation
// from the flag strip and perhaps one of its castles or armies, one of the action buttons that
// fit the target and the messenger, and OK. The page's sprites lie above the frame's action
// panel (its layer is its top, 385), or they could neither be seen nor pressed.
#include <algorithm>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaigndlg/DlgHelp.h"
#include "campaigndlg/CampaignDlgTypes.h"
#include "dialogs/DialogParts.h"
#include "engine2d/render/Renderer.h"
#include "engine2d/scene/TextBlock.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "palace/DDDlgPalace.h"
#include "palace/DDDlgPalaceDiplomacy.h"
#include "palace/DDDlgPalaceText.h"
#include "persons/Person.h"
#include "shell/CursorStyles.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/NameLookup.h"
#include "shell/OptionsInfo.h"

using namespace palace_diplomacy;

namespace {

// The page's layers: above the frame's action panel.
constexpr int32_t kPanelLayer = 1190;
// Layers stack upwards: panel 1190, action header 1191 with its two texts 5 above it, buttons
// 1205, their captions 1206, arrows 1211. A new sprite needs a value above whatever it overlaps.
constexpr int32_t kButtonLayer = 1205;
constexpr int32_t kArrowLayer = 1211;

// One action set: its captions in button order (its first button id = 9827886 + 11 (set - 1)).
struct ActionSet {
  // Entries beyond nButtons are zero and name no caption, so loops must stop at nButtons rather
  // than at five.
  int32_t anCaptions[5];
  int32_t nButtons;
};
// Sets 1 to 3 act on a nation, 4 to 6 on a castle, 7 to 9 on an army. Within each group the middle
// set is for a friendly target. ActionSetOfTarget returns these numbers, counted from 1, so
// lookups here subtract 1.
constexpr ActionSet kSets[9] = {
    {{7349, 6747, 6748, 6749}, 4}, {{7349, 6747, 6748, 6749}, 4}, {{7349, 6747, 6748, 6749}, 4},
    {{6738, 6739, 6741, 6742, 6743}, 5}, {{6741}, 1}, {{6738, 6739, 6741, 6742, 6743}, 5},
    {{6733, 6734, 6735, 6736}, 4}, {{6733}, 1}, {{6733, 6734, 6735, 6736}, 4},
};
// Set 4 starts at 9827886 + 33 = 9827919, so its third button is 9827921. The stride of 11 leaves
// room beyond the five buttons a set can hold.
int32_t FirstButton(int32_t nSet) { return 9827886 + (nSet - 1) * 11; }
// The stride is the same as for the buttons, so the offset k within a set finds both a button and
// its caption. Set 4 starts at 3142104 here.
int32_t FirstCaption(int32_t nSet) { return 3142071 + (nSet - 1) * 11; }

// The castle actions (spy, damage, rumour, assassination, corruption) and the army actions
// (delay, false news, burn supplies, assassination): their confirmation keys.


}  // namespace

// Envoys are the messengers for actions on a whole nation and must not be guest characters,
// whereas ActionSetOfTarget demands a guest for castles and armies. Brask accepts any non-guest;
// elsewhere job bit 0x4000 is needed. Without the guest rules flag nobody qualifies, and the
// nation sets are never offered.
bool CDDDlgPalace::CanServeAsEnvoy(const CPerson* pPerson) {
  if (!pPerson || !(g_dwGameFlags & GAMEFLAG_GUEST_RULES) || pPerson->IsGuestCharacter()) return false;
  return GAME_GetVariant() == EGameVariant::Brask || (pPerson->m_dwJobFlag & 0x4000);
}

// Tests ability bit 0x800, which UpdateActionPanel requires before it shows the fifth castle
// button. A null person simply lacks the ability.
bool CDDDlgPalace::HasCorruptionAbility(const CPerson* pPerson) {
  return pPerson && (pPerson->GetSpecialAbilityFlags() & 0x800);
}

// Builds the page's sprites once and leaves them invisible; ShowMessengerPanel, UpdateActionPanel
// and the mouse handlers reveal them later. Ulvo and Irda get the treaty and covert pages instead,
// so the early return leaves none of the sprites below for them.
void CDDDlgPalace::InitMessengerImagesAndSprites() {
  if (IsUlvoOrIrda()) {
    InitTreatyPageTexts();
    InitTreatyTableHeaders();
    InitTreatyPageNationCards();
    InitCovertPage();
    return;
  }
  if (CDDSprite* p = NewSprite3(FILE_AddVariantFolder("images\\wrld\\dlgPalace_panel_messenger.BMP").c_str(), 205750,
                                kPanel, 1, 1, 612, 390, kPanelLayer, true))
    p->SetVisible(false);
  // The image set is looked up by id, so it has to be registered before this is called. The sprite
  // is returned because the caller needs its height to place a second arrow beneath it.
  auto arrow = [&](int32_t nSet, int32_t nID, int32_t x, int32_t y, int32_t nTip) -> CDDSprite* {
    CDDRolloverCmdBtn* p = NewRolloverCmb1(GetImageSet(nSet), nID, x, y, kArrowLayer, false, CPoint2i(0, 0));
    if (!p) return nullptr;
    p->SetVisible(false);
    if (nTip > 0)
      if (const CTextBlock* pTip = TextOfIndex(nTip)) SetSpriteTooltip(p, pTip, 2, 744);
    return p;
  };
  arrow(205754, kStripBack, 612, 391, 7049);
  arrow(205755, kStripForward, 972, 391, 7050);
  // Both sets must exist before the loop below, since the arrow helper finds them by these ids.
  NewImageSet(FILE_AddVariantFolder("images\\wrld\\dlgPalace_btn_uparrow_short.BMP").c_str(), 256264, 1, 3, true);
  NewImageSet(FILE_AddVariantFolder("images\\wrld\\dlgPalace_btn_dnarrow_short.BMP").c_str(), 256265, 1, 3, true);
  // Each pass makes one up and down pair with consecutive ids: 9817377 and 9817378 at x 790, then
  // 9817379 and 9817380 at x 978. The down arrow sits directly under the up arrow, and is not made
  // if the up arrow could not be.
  for (int32_t k = 0; k < 2; ++k) {
    const int32_t x = k == 0 ? 790 : 978;
    const int32_t nUp = k == 0 ? 9817377 : 9817379;
    if (CDDSprite* pUp = arrow(256264, nUp, x, 446, 0)) arrow(256265, nUp + 1, x, 446 + pUp->m_nHeight, 0);
  }
  CDDImageSet* pHeaderCells = NewImageSet(FILE_AddVariantFolder("images\\cmn\\cmn_btn_522.bmp").c_str(), 256291, 1, 3, true);
  auto header = [&](int32_t nID, int32_t x, int32_t nCaption, const char* pszKey) {
    CDDRolloverCmdBtn* p = NewRolloverCmb1(pHeaderCells, nID, x, 427, kButtonLayer, false, CPoint2i(0, 0));
    if (!p) return;
    p->SetVisible(false);
    // The header's own caption, so that it shows and hides with the header.
    CTextBlock* pCaption = DLG_CopyTextBlock(DLG_GetTextBlockByTag(pszKey), nCaption);
    DLG_SetButtonCaptions(p, pCaption, pCaption, CPoint2i(3, 0));
  };
  header(kCastleHeader, 615, 3142066, "LOCALTEXT_Pemra_PALACE_PERSONAL_SPREAD_SHEET_HEADING_CITY_NAME_LABEL");
  header(kArmyHeader, 802, 3142067, "LOCALTEXT_Pemra_PALACE_PERSONAL_SPREAD_SHEET_HEADING_ARMY_COMMANDER_NAME_LABEL");
  if (CDDSprite* p = NewSprite3(FILE_AddVariantFolder("images\\cmn\\cmn_btn_1140.bmp").c_str(), 256292, kActionHeader, 1, 1,
                                613, 564, kPanelLayer + 1, true)) {
    p->SetVisible(false);
    // The sprite's position includes the dialog's corner. Subtracting it gives back page
    // coordinates, which is what the text blocks are created with.
    const int32_t x = p->m_nX - m_rect.m_nLeft, y = p->m_nY - m_rect.m_nTop;
    if (CTextBlock* pLabel = NewTextBlockLike(
            kActionLabel,
            DLG_GetTextBlockByTag("LOCALTEXT_Pemra_PALACE_PERSONAL_SPREAD_SHEET_HEADING_MESSENGER_ACTION_TYPE_NATION_LABEL"),
            CPoint2i(x + 10, y))) {
      // Raised above the header so that the text is not covered by it, and hidden until
      // UpdateActionPanel has an action set to label.
      pLabel->m_nZ = p->m_nZ + 5;
      pLabel->m_dwFlags |= RF_HIDDEN;
    }
    // Starts empty because the text depends on the target; UpdateActionPanel fills it in whenever
    // a set is shown.
    if (CTextBlock* pName = NewTextBlock(kTargetName, 28, u"", CPoint2i(x + 210, y))) {
      pName->m_nZ = p->m_nZ + 5;
      pName->m_dwFlags |= RF_HIDDEN;
    }
  }
  // The nine action sets, stacked with 2 pixels between the buttons; the fourth and fifth button
  // start a second column 190 pixels to the right.
  CDDImageSet* pCells =
      NewImageSet(FILE_AddVariantFolder("Images\\wrld\\wrld_btn_selection_button.BMP").c_str(), 256263, 1, 2, true);
  // Every set starts at the same spot, 615, 585, so two visible sets would overlap. That is why
  // UpdateActionPanel hides all nine before showing one. In a five-button set, buttons 0 to 2 run
  // down x 615 and buttons 3 and 4 run down x 805, again from y 585.
  for (int32_t nSet = 1; nSet <= 9; ++nSet) {
    const ActionSet& set = kSets[nSet - 1];
    int32_t x = 615, y = 585;
    for (int32_t k = 0; k < set.nButtons; ++k) {
      if (k == 3) {
        x += 190;
        y = 585;
      }
      const int32_t nID = FirstButton(nSet) + k;
      CDDRolloverCmdBtn* p = NewRolloverCmb1(pCells, nID, x, y, kButtonLayer, true, CPoint2i(0, 0));
      if (!p) continue;
      p->SetVisible(false);
      // The caption takes the same offset k as its button, which ShowActionSet relies on to find
      // it. Its starting position and the offset given to the button below are both 30, 5 and
      // should be changed together.
      if (CTextBlock* pCaption = NewTextBlockLike(FirstCaption(nSet) + k, TextOfIndex(set.anCaptions[k]),
                                                  CPoint2i(x + 30, y + 5))) {
        pCaption->m_nZ = kButtonLayer + 1;
        p->SetCaption(pCaption);
        p->SetCaptionOffset(CPoint2i(30, 5));
      }
      y += p->m_nHeight + 2;
    }
  }
  NewImageSet(FILE_AddVariantFolder("images\\wrld\\dlgPalace_panel_info_slot_short.BMP").c_str(), 23, 1, 3, true);
  // Image set 15 may already have been registered elsewhere in the dialog, so it is reused if
  // present and loaded only otherwise.
  CDDImageSet* pOkCells = GetImageSet(15);
  if (!pOkCells) pOkCells = NewImageSet(FILE_AddVariantFolder("images\\cmn\\cmn_btn_Return.bmp").c_str(), 15, 1, 3, true);
  if (CDDRolloverCmdBtn* pOk = NewRolloverCmb1(pOkCells, kOk, 890, 655, kButtonLayer, false, CPoint2i(0, 0))) {
    if (CTextBlock* pCaption =
            NewTextBlockLike(3142070, DLG_GetTextBlockByTag("LOCALTEXT_CMN_BTN_OK_LABEL"), CPoint2i(890, 658))) {
      pCaption->m_nZ = kButtonLayer + 1;
      pOk->SetCaption(pCaption);
      pOk->SetCaptionOffset(CPoint2i(0, 3));
    }
    // OK stays out of sight until OnMessengerPageClick finds a messenger together with a nation or
    // an action.
    pOk->SetVisible(false);
  }
  InitNationStrip();
}

// Switches a set's buttons and captions together. Numbers outside 1 to 9, including the 0 that
// ActionSetOfTarget returns for no set, are ignored.
void CDDDlgPalace::ShowActionSet(int32_t nSet, bool bShow) {
  if (nSet < 1 || nSet > 9) return;
  // The sweep covers ten ids although a set has at most five buttons, so lookups that find no
  // sprite or text are routine here.
  for (int32_t nID = FirstButton(nSet) - 1; nID <= FirstButton(nSet) + 8; ++nID) {
    ShowSprite(GetSprite(nID), bShow);
    // Swaps the button base for the caption base while keeping the offset: in set 4, button
    // 9827921 leads to caption 3142106.
    palace_text::SetHidden(GetTextBlock(nID - FirstButton(nSet) + FirstCaption(nSet)), !bShow);
  }
}

// Opens the page with its panel, lists and headers in view. The order matters: the city list is
// built early on, but hidden again after RefreshPage, because this page works with castle rows
// instead.
bool CDDDlgPalace::ShowMessengerPage() {
  BeginPageOpening(0, true);
  BuildCityList(m_nCitySortKey);
  ShowForeignNationPanel(false, false);
  ShowSprite(GetSprite(kPanel), true);
  ShowNationStrip(true);
  ShowPersonList(true);
  ShowArmyRows(true);
  ShowCastleRows(true);
  UpdateActionPanel(true);
  // OK is hidden on opening and has to be earned by a selection made on the page.
  ShowSprite(GetSprite(kOk), false);
  for (int32_t nID : {kCastleHeader, kArmyHeader, kActionHeader}) ShowSprite(GetSprite(nID), true);
  RefreshPage(true, true);
  for (int32_t nID = 3091509; nID <= 3091524; ++nID) palace_text::SetHidden(GetTextBlock(nID), true);
  ShowCityList(false);
  // This id marks a person row whose press awaits its release. Clearing it keeps the first release
  // on the page from committing a row pressed earlier.
  m_nSelectedPersonID = -1;
  if (g_pRenderer) g_pRenderer->PopCursor();
  OpenPageHelpOnce(HELP_CONTEXT_PALACE_DIPLOMACY, 8);
  return false;
}

// Shows or hides the whole panel. Hiding also drops the nation selection, so the panel comes back
// without a chosen flag. bWithMapButtons matters only when showing, where it adds the treaty
// button; hiding leaves that button alone.
void CDDDlgPalace::ShowMessengerPanel(bool bShow, bool bWithMapButtons) {
  ShowSprite(GetSprite(kPanel), bShow);
  ShowNationStrip(bShow);
  if (bShow && bWithMapButtons) ShowSprite(GetSprite(PALACE_BTN_TREATY), true);
  ShowPersonList(bShow);
  ShowArmyRows(bShow);
  ShowCastleRows(bShow);
  UpdateActionPanel(bShow);
  if (!bShow) {
    // The old flag must be remembered and its sprite reset before the id becomes -1, as both steps
    // read it.
    m_nPreviousNationFlagID = m_nSelectedNationFlagID;
    if (CDDSprite* pFlag = GetSprite(m_nSelectedNationFlagID)) pFlag->SetColumn(0);
    m_nSelectedNationFlagID = -1;
    // The rows of the nation that was selected go out of view with it.
    for (CCastle* pCastle : m_lstCastleRows.m_lstCastles)
      if (pCastle) ShowSprite(GetSprite(kCastleRowBase + pCastle->m_nID), false);
    for (CWorldArmy* pArmy : m_lstArmyRows)
      if (pArmy) ShowSprite(GetSprite(kArmyRowBase + pArmy->m_nID), false);
    for (int32_t nID : {9817377, 9817378, 9817379, 9817380}) ShowSprite(GetSprite(nID), false);
  }
  // Hidden whichever way the panel is switched, so that OK never carries over from an earlier
  // selection.
  ShowSprite(GetSprite(kOk), false);
  for (int32_t nID : {kCastleHeader, kArmyHeader, kActionHeader}) ShowSprite(GetSprite(nID), bShow);
  if (!bShow) {
    palace_text::SetHidden(GetTextBlock(kActionLabel), true);
    palace_text::SetHidden(GetTextBlock(kTargetName), true);
    ShowNationCastleHighlights(-1, false);
    ShowArmyHighlight(nullptr, false);
  }
}

// Only the first selected person acts as messenger, even if several are selected. The result is
// null when the selection is empty or its first id is not in the person list, and callers check
// for that.
CPerson* CDDDlgPalace::SelectedMessenger() const {
  if (m_lstSelectedPersonIDs.IsEmpty()) return nullptr;
  const int32_t nID = m_lstSelectedPersonIDs.m_lstValues.front();
  return m_lstPersons.FindById(nID);
}

// Picks the action set from the target and the player's relation to it, and returns 0 if nothing
// can be done. A castle row takes precedence over an army row, and either over the bare nation.
// The mouse-down and click handlers both depend on this one answer, so that the buttons on view
// match the action carried out.
int32_t CDDDlgPalace::ActionSetOfTarget(CPerson* pMessenger) const {
  CCampaignData* pCampaign = Campaign();
  if (!pCampaign || !pMessenger || !m_pPlayerNation) return 0;
  const int32_t nPlayerID = m_pPlayerNation->m_nID;
  if (m_nSelectedCastleRowID != -1) {
    CCastle* pCastle = pCampaign->m_castleList.FindByID(m_nSelectedCastleRowID - kCastleRowBase);
    if (!pCastle || !pMessenger->IsGuestCharacter()) return 0;
    const CNation* pNation = pCastle->m_pNation;
    if (pCastle->GetNationID() == nPlayerID) return 0;
    // The treaty is tested before war, so it wins if both hold. A castle with no nation, or one
    // neither allied nor at war, falls through to set 6.
    if (pNation && m_pPlayerNation->HasMilitaryTreatyWith(pNation)) return 5;
    if (pNation && m_pPlayerNation->IsAtWarWith(pNation)) return 4;
    return 6;
  }
  if (m_nSelectedArmyRowID != -1) {
    CWorldArmy* pArmy = pCampaign->m_worldArmyList.FindByID(m_nSelectedArmyRowID - kArmyRowBase);
    if (!pArmy || !pMessenger->IsGuestCharacter()) return 0;
    const int32_t nArmyNation = pArmy->GetNationID();
    if (nArmyNation == nPlayerID) return 0;
    // Friendly gives 8 and neutral 9; anything else is treated as hostile and gives 7, including
    // an army whose nation is not found in the list.
    if (m_pPlayerNation->IsFriendlyWithID(nArmyNation)) return 8;
    const CNation* pNation = pCampaign->m_nationList.GetNationByID(nArmyNation);
    if (pNation && m_pPlayerNation->IsNeutralTowards(pNation)) return 9;
    return 7;
  }
  // Flag sprites are numbered from PALACE_BASE_NATION_FLAG by nation id, so subtracting the base
  // recovers the nation.
  const CNation* pNation = pCampaign->m_nationList.GetNationByID(m_nSelectedNationFlagID - PALACE_BASE_NATION_FLAG);
  if (!pNation || !CanServeAsEnvoy(pMessenger) || pNation == m_pPlayerNation) return 0;
  if (m_pPlayerNation->IsFriendlyWith(pNation)) return 2;
  if (m_pPlayerNation->IsNeutralTowards(pNation)) return 3;
  return 1;
}

// Rebuilds the action area from scratch out of the current selection, so it can be called after
// any change. All sets are hidden first, then at most one is shown with its label and the target's
// name.
void CDDDlgPalace::UpdateActionPanel(bool bShow) {
  for (int32_t nSet = 1; nSet <= 9; ++nSet) ShowActionSet(nSet, false);
  CTextBlock* pLabel = GetTextBlock(kActionLabel);
  CTextBlock* pName = GetTextBlock(kTargetName);
  CPerson* pMessenger = bShow ? SelectedMessenger() : nullptr;
  // A nation flag must be selected even for castle and army targets, since their rows belong to
  // that nation.
  const int32_t nSet = bShow && m_nSelectedNationFlagID != -1 ? ActionSetOfTarget(pMessenger) : 0;
  CCampaignData* pCampaign = Campaign();
  if (nSet == 0 || !pCampaign) {
    palace_text::SetHidden(pLabel, true);
    palace_text::SetHidden(pName, true);
    return;
  }
  ShowActionSet(nSet, true);
  const char* pszLabel = nullptr;
  std::u16string strName;
  const EGameVariant v = GAME_GetVariant();
  const bool bShort = v == EGameVariant::Brask || v == EGameVariant::Ozul;
  if (nSet <= 3) {
    pszLabel = "LOCALTEXT_Pemra_PALACE_PERSONAL_SPREAD_SHEET_HEADING_MESSENGER_ACTION_TYPE_NATION_LABEL";
    CNation* pNation = pCampaign->m_nationList.GetNationByID(m_nSelectedNationFlagID - PALACE_BASE_NATION_FLAG);
    // A nation with a text for its name shows that text. If no text id is found, the ruler's name
    // stands in, in its short form for Brask and Ozul.
    const int32_t nText = pNation ? GAME_GetNameTextId(pNation->GetName().m_strText.c_str()) : -1;
    if (nText > 0 && nText != NAME_TEXT_NOT_FOUND) {
      if (const CTextBlock* p = TextOfIndex(nText)) strName = p->GetText();
    } else if (CPerson* pRuler = pNation ? pNation->GetRuler(false) : nullptr) {
      const char16_t* psz = bShort ? pRuler->GetShortDisplayName() : pRuler->GetDisplayName();
      if (psz) strName = psz;
    }
  } else if (nSet >= 7) {
    pszLabel = "LOCALTEXT_Pemra_PALACE_PERSONAL_SPREAD_SHEET_HEADING_MESSENGER_ACTION_TYPE_WRLD_ARMY_LABEL";
    // An army is named after its commander; if the army or the commander cannot be found, the name
    // stays empty.
    if (CWorldArmy* pArmy = pCampaign->m_worldArmyList.FindByID(m_nSelectedArmyRowID - kArmyRowBase))
      if (CPerson* pCommander = pArmy->m_listPersons.FindById(pArmy->m_nCommanderID)) {
        const char16_t* psz = bShort ? pCommander->GetShortDisplayName() : pCommander->GetDisplayName();
        if (psz) strName = psz;
      }
  } else {
    pszLabel = "LOCALTEXT_Pemra_PALACE_PERSONAL_SPREAD_SHEET_HEADING_MESSENGER_ACTION_TYPE_CASTLE_LABEL";
    CCastle* pCastle = pCampaign->m_castleList.FindByID(m_nSelectedCastleRowID - kCastleRowBase);
    if (pCastle) {
      const int32_t nText = GAME_GetCityDisplayName(pCastle->GetName());
      if (const CTextBlock* p = nText > 0 ? TextOfIndex(nText) : nullptr) strName = p->GetText();
      // Set 5 has a single button, so there is no fourth or fifth to adjust.
      if (nSet != 5) {
        const int32_t nFirst = FirstButton(nSet);
        // Assassination, at offset 3, needs a victim: the castle must have a governor or be a
        // capital. Corruption, at offset 4, needs that and a messenger with the ability. So an
        // ungoverned castle that is no capital offers just the first three actions.
        const bool bTarget = pCastle->m_pGovernor || pCastle->IsCapital();
        ShowSprite(GetSprite(nFirst + 3), bTarget);
        palace_text::SetHidden(GetTextBlock(FirstCaption(nSet) + 3), !bTarget);
        const bool bCorruption = bTarget && HasCorruptionAbility(pMessenger);
        ShowSprite(GetSprite(nFirst + 4), bCorruption);
        palace_text::SetHidden(GetTextBlock(FirstCaption(nSet) + 4), !bCorruption);
      }
    }
  }
  if (pLabel) {
    if (const CTextBlock* p = DLG_GetTextBlockByTag(pszLabel)) pLabel->SetText(p->GetText());
    palace_text::SetHidden(pLabel, false);
  }
  if (pName) {
    // Written even when empty, so the previous target's name does not linger.
    pName->SetText(strName.c_str());
    palace_text::SetHidden(pName, false);
  }
}

// Handles the press: it selects rows, flags and actions and marks arrows and OK as pressed. The
// actual work, such as scrolling or sending the messenger, waits for OnMessengerPageClick, which
// acts on what was marked here.
void CDDDlgPalace::OnMessengerPageMouseDown(uint32_t dwKeyFlags, const CPoint2i& pt) {
  // An action id belongs to one set, so choosing another target must drop it. Button 9827888 of
  // set 1, for instance, would have offset -64 in set 7.
  auto releaseActions = [this]() {
    for (int32_t nID = kFirstAction; nID < kActionEnd; ++nID)
      if (CDDSprite* p = GetSprite(nID)) p->SetColumn(0);
    m_nSelectedActionID = -1;
  };
  auto pressArrow = [&](int32_t nID) {
    if (CDDSprite* p = HitSprite(nID, pt)) {
      p->SetColumn(2);
      return true;
    }
    return false;
  };
  // The selected id is passed by reference, so one helper serves both castle and army rows. The
  // old row is released only when the row changes.
  auto selectRow = [](int32_t& nSelected, CDDSprite* pRow, CDDDlgPalace& self) {
    if (pRow->m_nID != nSelected) {
      if (CDDSprite* pOld = self.GetSprite(nSelected)) pOld->SetColumn(0);
      nSelected = pRow->m_nID;
    }
    pRow->SetColumn(2);
  };
  // A press on the person list must not clear the target; otherwise the player could not choose
  // the target first and the messenger second.
  const bool bPersonRow = HitSpriteIn(PALACE_BASE_PERSON_ROW, 254052, pt) != nullptr;
  if (m_nSelectedNationFlagID != -1) {
    CDDSprite* pAction = HitSpriteIn(kFirstAction, kActionEnd - 1, pt);
    const bool bArmyArrow = pressArrow(kArmyUp) || pressArrow(kArmyDown);
    if (bArmyArrow) {
      // the release steps the army list
    } else if (CDDSprite* pArmyRow = HitArmyRow(pt)) {
      selectRow(m_nSelectedArmyRowID, pArmyRow, *this);
      // A castle and an army are never both kept as target: selecting either row releases the
      // other and clears its id.
      if (CDDSprite* pOld = GetSprite(m_nSelectedCastleRowID)) pOld->SetColumn(0);
      m_nSelectedCastleRowID = -1;
      releaseActions();
    } else if (pAction) {
      if (CDDSprite* pOld = GetSprite(m_nSelectedActionID)) pOld->SetColumn(0);
      m_nSelectedActionID = pAction->m_nID;
      // Action buttons are created from a two-column image set, where column 1 is the last one.
      // Column 2 is used only if the images have at least three.
      pAction->SetColumn(pAction->m_pImageSet && pAction->m_pImageSet->m_nCols >= 3 ? 2 : 1);
    } else if (!HitSprite(kOk, pt) && !bPersonRow) {
      releaseActions();
      if (CDDSprite* pOld = GetSprite(m_nSelectedArmyRowID)) pOld->SetColumn(0);
      m_nSelectedArmyRowID = -1;
    }
    const bool bCastleArrow = pressArrow(kCastleUp) || pressArrow(kCastleDown);
    if (bCastleArrow) {
      // the release pages the castle list
    } else if (CDDSprite* pHeader = HitSprite(kCastleHeader, pt)) {
      pHeader->SetColumn(2);
    } else if (CDDSprite* pCastleRow = HitCastleRow(pt)) {
      selectRow(m_nSelectedCastleRowID, pCastleRow, *this);
      if (CDDSprite* pOld = GetSprite(m_nSelectedArmyRowID)) pOld->SetColumn(0);
      m_nSelectedArmyRowID = -1;
      releaseActions();
    } else if (!pAction && !bPersonRow && !HitSpriteIn(7808612, 7808617, pt) && !HitSpriteIn(7808658, 7808704, pt) &&
               !HitSprite(kOk, pt) && m_nSelectedCastleRowID != -1) {
      if (CDDSprite* pOld = GetSprite(m_nSelectedCastleRowID)) pOld->SetColumn(0);
      m_nSelectedCastleRowID = -1;
    }
  }
  // The calls in this condition do more than test: they put the strip arrows and OK into the
  // pressed column, which the release checks for. They must stay even if the update were moved.
  if (!pressArrow(kStripBack) && !pressArrow(kStripForward) && !pressArrow(kOk)) UpdateActionPanel(true);
  if (CDDSprite* pFlag = HitNationFlag(pt)) {
    const int32_t nOwnFlag = m_pPlayerNation ? PALACE_BASE_NATION_FLAG + m_pPlayerNation->m_nID : -1;
    // The player's own flag cannot be newly selected here, and pressing the current flag again
    // changes nothing.
    if (pFlag->m_nID != m_nSelectedNationFlagID && pFlag->m_nID != nOwnFlag) {
      // The old nation's rows are hidden while both lists still hold them, before the selection
      // moves on.
      for (CCastle* pCastle : m_lstCastleRows.m_lstCastles)
        if (pCastle) ShowSprite(GetSprite(kCastleRowBase + pCastle->m_nID), false);
      for (CWorldArmy* pArmy : m_lstArmyRows)
        if (pArmy) ShowSprite(GetSprite(kArmyRowBase + pArmy->m_nID), false);
      m_nPreviousNationFlagID = m_nSelectedNationFlagID;
      if (CDDSprite* pOld = GetSprite(m_nSelectedNationFlagID)) pOld->SetColumn(0);
      m_nSelectedNationFlagID = pFlag->m_nID;
      pFlag->SetColumn(2);
      m_nSelectedNationID = pFlag->m_nID - PALACE_BASE_NATION_FLAG;
      // Row ids and scroll positions refer to the old nation's lists, so they are reset before the
      // new rows are shown.
      m_nSelectedCastleRowID = -1;
      m_nSelectedArmyRowID = -1;
      m_nCastleListTop = 0;
      m_nArmyListTop = 0;
      releaseActions();
      SetMapViewNation();
      ShowArmyRows(true);
      ShowCastleRows(true);
      UpdateActionPanel(true);
    } else if (pFlag->m_nID == nOwnFlag && pFlag->m_nID == m_nSelectedNationFlagID) {
      releaseActions();
    }
  }
  ShowSelectionHighlights(true);
  // Bit 0x0008 is the Ctrl bit of the Windows mouse flags. It is masked so that the shared handler
  // sees a plain press, without Ctrl.
  OnMainPageLButtonDown(dwKeyFlags & ~0x0008u, pt);
  // Repeated because the shared handler may have changed the selection on which the buttons
  // depend.
  UpdateActionPanel(true);
}

// Handles the release. List clicks and the person selection are settled first, so that the OK
// check further down sees the messenger chosen by this very click.
void CDDDlgPalace::OnMessengerPageClick(const CPoint2i& pt) {
  if (m_nSelectedNationFlagID != -1) {
    OnArmyListClick(pt);
    OnCastleListClick(pt);
  }
  if (m_nSelectedPersonID != -1) {
    // With Ctrl the press has already added the row; the release keeps that selection.
    if (!m_bAddToSelection) {
      m_lstSelectedPersonIDs.RemoveAll();
      m_lstSelectedPersonIDs.AddTail(m_nSelectedPersonID);
    }
    RefreshPage(true, true);
    // Cleared once committed, so a later release elsewhere does not select the same person again.
    m_nSelectedPersonID = -1;
  }
  if (m_pSelectedPortrait) OnPersonDropped(pt);
  SortPersonListByHeader(pt);
  for (int32_t nID : {PALACE_SPRITE_PERSON_DOWN, PALACE_SPRITE_PERSON_UP}) {
    CDDSprite* p = GetSprite(nID);
    if (!IsDown(p) || !p->HitTest(pt, true, false, false)) continue;
    // Ulvo and Irda move one row per click, the others a full page of rows.
    const int32_t nStep = IsUlvoOrIrda() ? 1 : PALACE_PERSON_ROWS;
    ScrollList(nStep, nID == PALACE_SPRITE_PERSON_DOWN);
    p->SetColumn(0);
  }
  CPerson* pMessenger = SelectedMessenger();
  CDDSprite* pOk = GetSprite(kOk);
  // OK appears with a messenger and either a nation or an action, but pressing it takes effect
  // only when both are set.
  if (pOk && pMessenger && (m_nSelectedActionID != -1 || m_nSelectedNationFlagID != -1)) pOk->SetVisible(true);
  CCampaignData* pCampaign = Campaign();
  if (IsDown(pOk) && pOk->HitTest(pt, true, false, false) && m_nSelectedActionID != -1 &&
      m_nSelectedNationFlagID != -1 && pMessenger && pCampaign && m_pPlayerNation) {
    CNation* pTarget = pCampaign->m_nationList.GetNationByID(m_nSelectedNationFlagID - PALACE_BASE_NATION_FLAG);
    // The set is worked out again from the current target instead of being remembered from the
    // press. With set 3, starting at 9827908, action 9827910 gives offset 2, the joint attack.
    const int32_t nSet = ActionSetOfTarget(pMessenger);
    const int32_t k = m_nSelectedActionID - FirstButton(nSet);
    // The test for 0 must come first, as kSets would otherwise be read at index -1. The bounds
    // also reject an action left over from another set, which keeps the key tables below from
    // being indexed with a stray k.
    const bool bInSet = nSet != 0 && k >= 0 && k < kSets[nSet - 1].nButtons;
    if (m_nSelectedCastleRowID == -1 && m_nSelectedArmyRowID == -1) {
      if (pTarget == m_pPlayerNation) {
        ShowNotice(5574, CPoint2i(50, 50), false, false);
      } else if (pTarget && bInSet && nSet <= 3) {
        if (k == 0) OpenTreatiesDialog(pTarget, pMessenger);
        else if (k == 1) RequestDeclarationOfWar(pTarget, pMessenger);
        else if (k == 2) RequestJointAttack(pTarget, pMessenger);
        else RequestAlliance(pTarget, pMessenger);
      }
    } else if (m_nSelectedArmyRowID != -1 && m_nSelectedCastleRowID == -1) {
      CWorldArmy* pArmy = pCampaign->m_worldArmyList.FindByID(m_nSelectedArmyRowID - kArmyRowBase);
      // The commander is handed to the confirmation, so an army without one gets no mission.
      CPerson* pCommander = pArmy ? pArmy->m_listPersons.FindById(pArmy->m_nCommanderID) : nullptr;
      if (pArmy && pArmy->GetNationID() == m_pPlayerNation->m_nID) {
        ShowNotice(5581, CPoint2i(50, 50), false, false);
      } else if (pArmy && pCommander && bInSet && nSet >= 7) {
        // A friendly army's set holds only the delay.
        ConfirmArmyMission(pMessenger, pArmy, kArmyMainKeys[k], kArmySpeechKeys[k], pCommander);
      }
    } else if (m_nSelectedCastleRowID != -1) {
      CCastle* pCastle = pCampaign->m_castleList.FindByID(m_nSelectedCastleRowID - kCastleRowBase);
      if (pCastle && pCastle->GetNationID() == m_pPlayerNation->m_nID) {
        ShowNotice(5574, CPoint2i(50, 50), false, false);
      } else if (pCastle && bInSet && nSet >= 4 && nSet <= 6) {
        // An ally's castle offers only the rumour.
        const int32_t nAction = nSet == 5 ? 2 : k;
        CPerson* pTargetPerson = CastleTargetPerson(pCastle);
        const bool bCapital = pCastle->IsCapital();
        // In a capital every action needs a target person; in other castles only assassination and
        // corruption, 3 and 4, do. When a needed person is missing, nothing is opened.
        const bool bNeedsTarget = bCapital || nAction >= 3;
        if (!bNeedsTarget || pTargetPerson) {
          // Corruption has two texts, one for a ruler in a capital and one for a governor, so it
          // bypasses the key table that serves actions 0 to 3.
          const char* pszMain = nAction == 4 ? (bCapital ? "LOCALTEXT_PALACE_DIPLOMACYMODE_CONFIRM_CORRUPTION_RULER"
                                                         : "LOCALTEXT_PALACE_DIPLOMACYMODE_CONFIRM_CORRUPTION_GOVERNOR")
                                             : kCastleMainKeys[nAction];
          ConfirmCastleMission(pMessenger, pCastle, pszMain, kCastleSpeechKeys[nAction], pTargetPerson);
        }
      }
    }
    pOk->SetColumn(0);
  }
  for (int32_t nID : {kStripBack, kStripForward}) {
    CDDSprite* p = GetSprite(nID);
    if (!IsDown(p) || !p->HitTest(pt, true, false, false)) continue;
    // A click during a running scroll starts no second one, but the arrow is still released below.
    if (!m_bStripScrolling) {
      UpdateNationStripVisibility();
      StartNationStripScroll(nID == kStripBack ? -6 : 6);
    }
    p->SetColumn(0);
  }
}
