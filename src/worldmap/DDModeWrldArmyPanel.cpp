// The army management panel at the bottom of the campaign screen: its sprites, raising and
// lowering it for the selected castle, the castle's persons as rows, choosing generals in
// create-army mode, and the OK, cancel and marshal buttons that form the army or give up.
#include <algorithm>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "dialogs/DialogParts.h"
#include "engine2d/scene/DDCmdBtn.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/DDScrollScene.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/TextBlock.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "nations/WorldArmyList.h"
#include "persons/Person.h"
#include "persons/PersonList.h"
#include "platform/Clock.h"
#include "shell/GameFlags.h"
#include "worldmap/DDModeWrld.h"
#include "worldmap/DDModeWrldLookIds.h"
#include "worldmap/DDModeWrldPanelIds.h"

namespace {

// The kApSet constants number image sets; the others below number sprites, or give positions and
// limits.
constexpr int32_t kApSetPanel = 3020;
constexpr int32_t kApSetTab = 3129;
// The lowered panel shows its top 21 rows above the screen's bottom edge: the page tabs and the
// create-army button stand in that strip, one row below the panel's top, so that a player sees them
// whole (six rows down, as the tab strip was once laid, cut them at the edge).
constexpr int32_t kApTabTop = 1;
constexpr int32_t kApSetListBackground = 3128;
constexpr int32_t kApSetRow = 3130;
constexpr int32_t kApSetArrowUp = 3131;
constexpr int32_t kApSetArrowDown = 3132;
// The same sprite that BuildArmyManagementHeaders looks up as 104313; it is the parent of the
// headings and of the person rows.
constexpr int32_t kApListBackground = 104313;
// The five tabs take 104314 to 104318.
constexpr int32_t kApFirstTab = 104314;
constexpr int32_t kApArrowUp = 154321;
constexpr int32_t kApArrowDown = 154322;
// A base to which the person id is added; ClearArmyPanel deletes these sprites together with the
// rows.
constexpr int32_t kApPortrait = 354327;
constexpr int32_t kApMarshalMarker = 1604374;
constexpr int32_t kApSetMarshalMarker = 203184;
// Shown by OpenArmyPanel, and hidden again when the panel is closed or its army is confirmed.
constexpr int32_t kApMiniMapCover = 1805474;
// Must equal kWindowRows in the table's code, or the row buttons and their cells would show
// different windows.
constexpr int kApListRows = 12;
// Counts land armies only. A castle with four is refused another.
constexpr int kApMaxCastleArmies = 4;
// The top of the panel when it is down; raised, its top is this less its height.
constexpr int32_t kApPanelDown = 747;

struct ApButton {
  // nSet is the number under which the button's picture is loaded; x and y are measured within the
  // panel.
  int32_t nSprite, nSet;
  const char* pszFile;
  int32_t x, y;
  // Tooltip keys. The second one serves both Irda and Ulvo.
  const char* pszStd;
  const char* pszIrda;
};
// The create-army-mode button, then marshal, OK and cancel (hidden until create-army mode).
constexpr ApButton kApButtons[] = {
    {WRLD_SPRITE_BTN_CREATE_MODE, 203148, "images\\wrld\\wrld_icon_Army_create_panel.BMP", 470, kApTabTop,
     "LOCALTEXT_STD_TOOLTIP_ARMY_MANAGEMENT_CREATE_ARMY_MODE", "LOCALTEXT_Irda_TOOLTIP_ARMY_MANAGEMENT_CREATE_ARMY_MODE"},
    {WRLD_SPRITE_BTN_MARSHAL, 203151, "images\\wrld\\wrld_btn_marshall.BMP", 367, 42,
     "LOCALTEXT_STD_TOOLTIP_WRLD_CREATE_ARMY_SELECT_MARSHALL_BTN",
     "LOCALTEXT_Irda_TOOLTIP_ARMY_MANAGEMENT_CREATE_ARMY_ASSIGN_MARSHALL"},
    {WRLD_SPRITE_BTN_ARMY_OK, 203149, "images\\wrld\\wrld_btn_ok_small.BMP", 387, 42,
     "LOCALTEXT_STD_TOOLTIP_ARMY_MANAGEMENT_CREATE_ARMY_OK", "LOCALTEXT_Irda_TOOLTIP_ARMY_MANAGEMENT_CREATE_ARMY_OK"},
    {WRLD_SPRITE_BTN_ARMY_CANCEL, 203150, "images\\wrld\\wrld_btn_cancel_small.BMP", 481, 42,
     "LOCALTEXT_STD_TOOLTIP_ARMY_MANAGEMENT_CREATE_ARMY_CANCEL",
     "LOCALTEXT_Irda_TOOLTIP_ARMY_MANAGEMENT_CREATE_ARMY_CANCEL"},
};

// True for Irda alone. CreateArmyPanel widens its own flag to Ulvo for layout and tooltips, while
// the message texts go by this narrower test.
bool ApIsIrda() { return GAME_GetVariant() == EGameVariant::Irda; }

// Where the panel is first put, and the lowest point SlideArmyPanel lets it sink to. The raised
// position is worked out from kApPanelDown instead.
CPoint2i ApPanelHome() {
  switch (GAME_GetVariant()) {
    case EGameVariant::Ozul: return CPoint2i(412, 369);
    case EGameVariant::Ulvo:
    case EGameVariant::Irda: return CPoint2i(410, 769);
    default: return CPoint2i(412, kApPanelDown);
  }
}

// A sprite that doesn't exist is passed over, so callers need not know which parts have been made.
void ApShow(CDDScrollScene& s, int32_t nID, bool bShow) {
  if (CDDSprite* p = s.GetSprite(nID)) p->SetVisible(bShow);
}

// Travelling as an adult, on the way to an army, or serving in one: not to be chosen.
bool ApIsUnavailableForNewArmy(const CCampaignData& c, const CPerson& p) {
  // The same age rule as for the busy marker: a person under 15 with busy turns is not held back
  // by them.
  if (p.m_nBusyTurns > 0 && p.GetAge(p.GetCurrentYear()) >= 15) return true;
  // His army id points to an army that doesn't list him yet or any more, so he is on the road.
  if (const CWorldArmy* pArmy = c.m_worldArmyList.FindByID(p.m_nWorldArmyID))
    if (!pArmy->m_listPersons.Contains(&p)) return true;
  return c.m_worldArmyList.FindByPersonID(p.m_nID) != nullptr;
}

}  // namespace

// Builds the panel once; an existing panel sprite ends the call. The order matters: the panel is
// the parent of everything else, and the headings need the tabs and the list background.
void CDDModeWrld::CreateArmyPanel() {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene || pScene->GetSprite(WRLD_SPRITE_STRIP)) return;
  CDDImageSet* pPanelSet = pScene->NewImageSet(
      WrldLookPath("images\\wrld\\Wrld_icon_create_army_interface.BMP").c_str(), kApSetPanel, 1, 1, nullptr, true);
  const CPoint2i home = ApPanelHome();
  // Just below the panel buttons, level with the city panel it shares the bottom of the screen with.
  CDDSprite* pPanel = pScene->NewFixedSprite2(pPanelSet, WRLD_SPRITE_STRIP, home.m_nX, home.m_nY, WRLD_Z_BUTTONS - 2);
  if (!pPanel) return;
  CDDImageSet* pTabSet = pScene->NewImageSet(WrldLookPath("images\\wrld\\dlgArmyManagement_tab_top.BMP").c_str(),
                                             kApSetTab, 1, 3, nullptr, true);
  // Tabs stand 6 pixels apart from x 18 on: with pictures 100 wide they begin at 18, 124 and 230.
  int32_t x = 18;
  const int32_t nTabHeight = pTabSet ? pTabSet->m_nCellHeight : 0;
  for (int i = 0; i < 5; ++i) {
    pScene->NewFixedSlaveRolloverCmb(pPanel, pTabSet, kApFirstTab + i, x, kApTabTop, 1, false, CPoint2i(0, 0));
    x += (pTabSet ? pTabSet->m_nCellWidth : 0) + 6;
  }
  // The list's top is the tab height plus the tabs' own offset, so it touches the tabs' lower
  // edge.
  pScene->NewFixedChildSprite3(pPanel, WrldLookPath("images\\wrld\\dlgArmyManagement_tab_bkgrnd.BMP").c_str(),
                               kApSetListBackground, kApListBackground, 1, 1, 18, nTabHeight + kApTabTop, 1, false);
  // Only loaded here; BuildCastlePersonsList makes the row buttons from it and takes the row
  // height from its cells.
  pScene->NewImageSet(WrldLookPath("images\\cmn\\cmn_info_slot.bmp").c_str(), kApSetRow, 1, 3, nullptr, true);
  CDDImageSet* pUp = pScene->NewImageSet(WrldLookPath("images\\wrld\\dlgPalace_btn_uparrow.bmp").c_str(),
                                         kApSetArrowUp, 1, 3, nullptr, true);
  pScene->NewImageSet(WrldLookPath("images\\wrld\\dlgPalace_btn_dnarrow.bmp").c_str(), kApSetArrowDown, 1, 3,
                      nullptr, true);
  // The list's left edge, 560 pixels for the list and a gap of 3, which makes 581.
  const int32_t nArrowX = 18 + 560 + 3;
  pScene->NewFixedSlaveRolloverCmb(pPanel, pUp, kApArrowUp, nArrowX, 50, 3, false, CPoint2i(0, 0));
  // The down arrow stands directly below the up arrow, at 50 plus the height of its picture.
  pScene->NewFixedSlaveRolloverCmb(pPanel, pScene->GetImageSet(kApSetArrowDown), kApArrowDown, nArrowX,
                                   50 + (pUp ? pUp->m_nCellHeight : 0), 3, false, CPoint2i(0, 0));
  // Covers Ulvo too, which shares Irda's button places and tooltips.
  const bool bIrda = ApIsIrda() || GAME_GetVariant() == EGameVariant::Ulvo;
  for (const ApButton& b : kApButtons) {
    CDDImageSet* pSet = pScene->NewImageSet(WrldLookPath(b.pszFile).c_str(), b.nSet, 1, 3, nullptr, true);
    // In these two variants the marshal button moves from (367, 42) to (410, 41); the other
    // buttons keep the table's places.
    const int32_t bx = bIrda && b.nSprite == WRLD_SPRITE_BTN_MARSHAL ? 410 : b.x;
    const int32_t by = bIrda && b.nSprite == WRLD_SPRITE_BTN_MARSHAL ? 41 : b.y;
    CDDSprite* pButton = pScene->NewFixedSlaveRolloverCmb(pPanel, pSet, b.nSprite, bx, by, 3, false, CPoint2i(0, 0));
    if (!pButton) continue;
    if (const CTextBlock* pTip = DLG_GetTextBlockByTag(bIrda ? b.pszIrda : b.pszStd))
      pScene->SetSpriteTooltip(pButton, pTip, WRLD_TOOLTIP_X, WRLD_TOOLTIP_Y);
    // Irda's and Ulvo's OK and cancel pictures carry their words; the others are labelled.
    const bool bOk = b.nSprite == WRLD_SPRITE_BTN_ARMY_OK;
    if (!bIrda && (bOk || b.nSprite == WRLD_SPRITE_BTN_ARMY_CANCEL))
      if (auto* pCmd = dynamic_cast<CDDCmdBtn*>(pButton))
        DLG_SetButtonLabel(pCmd, bOk ? "LOCALTEXT_STD_BUTTON_LABEL_CONFIRM_OK" : "LOCALTEXT_STD_BUTTON_LABEL_CONFIRM_CANCEL",
                           0, CPoint2i(0, 3));
    // Marshal, OK and cancel wait for ShowArmyFormingButtons; the create-army button shows from
    // the start.
    if (b.nSprite != WRLD_SPRITE_BTN_CREATE_MODE) pButton->SetVisible(false);
  }
  pScene->NewImageSet(WrldLookPath("images\\wrld\\wrld_icon_army_icon.BMP").c_str(), 3133, 1, 3, nullptr, true);
  pScene->NewImageSet(WrldLookPath("images\\wrld\\wrld_icon_marshall.bmp").c_str(), kApSetMarshalMarker, 1, 1, nullptr,
                      true);
  // Must come after the list background and tabs, which it looks up by id and without which it
  // would do nothing.
  BuildArmyManagementHeaders();
  CreateUnitTypeBox();
  CreateArmyCreationControls();
}

// Deletes the old marker before anything else, so there is at most one, and a call with null
// simply removes it.
void CDDModeWrld::PlaceMarshalMarker(const CPerson* pMarshal) {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene) return;
  pScene->DeleteSprite(kApMarshalMarker, true);
  if (!pMarshal || !m_pCampaignData) return;
  // On the marshal's general row, made when the rows have not made it yet; it shows and hides
  // with the row's page.
  CDDSprite* pRow = MakeStripPortrait(m_pCampaignData->m_personList.FindById(pMarshal->m_nID), 55);
  if (!pRow) return;
  // A child of the row, set 20 pixels in and down, so it moves along with the row.
  if (CDDSprite* pMarker = pScene->NewFixedChildSprite1(pRow, kApSetMarshalMarker, kApMarshalMarker, 20, 20, 2))
    pMarker->SetVisible(pRow->IsVisible());
}

// Makes the strip of general rows match m_listArmyGeneralIDs, the true list of the chosen.
// m_listStripPersonIDs is a copy that the strip works from. With bShow false the rows hide but the
// choice is kept.
void CDDModeWrld::RebuildArmyGeneralRows(bool bShow) {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene || !m_pCampaignData) return;
  // The rows shown before of generals no longer chosen hide.
  for (int32_t nID : m_listStripPersonIDs.m_lstValues)
    if (!m_listArmyGeneralIDs.Contains(nID)) ApShow(*pScene, WRLD_SPRITE_STRIP_PERSON + nID, false);
  // Replaced only after the loop above, which needs the old ids to find the rows to hide.
  m_listStripPersonIDs.RemoveAll();
  for (int32_t nID : m_listArmyGeneralIDs.m_lstValues) m_listStripPersonIDs.AddTail(nID);
  // A lowered panel shows no general rows, whatever the caller asks for.
  const bool bShown = bShow && m_bArmyPanelOpen;
  // The page goes to UpdatePersonStrip through m_nStripPage and is read back afterwards, so any
  // change it makes to the page is kept in m_nArmyListPage.
  m_nStripPage = std::max(0, m_nArmyListPage);
  UpdatePersonStrip(bShown);
  m_nArmyListPage = m_nStripPage;
  if (!bShown) {
    ApShow(*pScene, WRLD_SPRITE_STRIP_PREV_PAGE, false);
    ApShow(*pScene, WRLD_SPRITE_STRIP_NEXT_PAGE, false);
  }
  // The highlight is put back on the edited general, so that a rebuild doesn't lose it.
  if (m_pEditedGeneral && m_listArmyGeneralIDs.Contains(m_pEditedGeneral->m_nID))
    if (CDDSprite* pRow = pScene->GetSprite(WRLD_SPRITE_STRIP_PERSON + m_pEditedGeneral->m_nID)) pRow->SetColumn(2);
  // m_nMarshalID alone is not enough: OnGeneralRowPress also sets it while no marshal is assigned.
  // He must be assigned and still among the chosen.
  const CPerson* pMarshal =
      m_bMarshalAssigned && m_listArmyGeneralIDs.Contains(m_nMarshalID)
          ? m_pCampaignData->m_personList.FindById(m_nMarshalID)
          : nullptr;
  PlaceMarshalMarker(pMarshal);
}

// Column 2 is the picture of a selected row and 0 the plain one. Setting every chosen general's
// row leaves at most one selected.
void CDDModeWrld::SelectGeneralRow(int32_t nRowID) {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene || !m_pCampaignData) return;
  for (int32_t nID : m_listArmyGeneralIDs.m_lstValues)
    if (CDDSprite* pRow = pScene->GetSprite(WRLD_SPRITE_STRIP_PERSON + nID))
      pRow->SetColumn(WRLD_SPRITE_STRIP_PERSON + nID == nRowID ? 2 : 0);
  // The row's sprite id less its base is the person id, so the type box follows the selection.
  ShowGeneralInTypeBox(m_pCampaignData->m_personList.FindById(nRowID - WRLD_SPRITE_STRIP_PERSON));
}

// True means that the press was meant for a general row, even if nothing could be done with it, so
// that OnArmyPanelPress doesn't try it as something else.
bool CDDModeWrld::OnGeneralRowPress(int32_t nRowID) {
  const int32_t nPersonID = nRowID - WRLD_SPRITE_STRIP_PERSON;
  // Other sprites are told apart by their id alone: only the base plus 0 to 50000 is a general
  // row.
  if (nPersonID < 0 || nPersonID > 50000) return false;
  CDDScrollScene* pScene = GetScrollScene();
  CPerson* pGeneral = m_pCampaignData ? m_pCampaignData->m_personList.FindById(nPersonID) : nullptr;
  CDDSprite* pRow = pScene ? pScene->GetSprite(nRowID) : nullptr;
  if (!pGeneral || !pRow || !IsArmyListActive() || !m_listArmyGeneralIDs.Contains(nPersonID)) return true;
  // The picture column doubles as the state: the first press on a row selects it, the second
  // removes the general.
  if (pRow->GetColumn() == 2) {
    // The selected row's general leaves the army, as a press on his persons-list row takes him out.
    ToggleArmyGeneral(pGeneral);
    MarkChosenGeneralRows();
  } else {
    m_pEditedGeneral = pGeneral;
    // Only a provisional choice. m_bMarshalAssigned stays false, and ConfirmArmyPanel refuses an
    // army until it is set.
    if (!m_bMarshalAssigned) m_nMarshalID = nPersonID;
    SelectGeneralRow(nRowID);
    // In an army being edited some generals are fixed, and for those the soldier knob is disabled.
    if (m_bJoinArmyMode) SetTroopKnobEnabled(!IsEditedGeneralFixed());
  }
  RefreshCastleInfoPanel(m_pSelectedCastle);
  return true;
}

// Only the lower end is held here: from page 0 a step of -1 stays at 0. RebuildArmyGeneralRows
// then stores the page the strip ended on.
void CDDModeWrld::TurnArmyListPage(int nStep) {
  m_nArmyListPage = std::max(0, m_nArmyListPage + nStep);
  RebuildArmyGeneralRows(true);
}

// Showing needs an open panel. Hiding also ends create-army mode, but it leaves
// m_listArmyGeneralIDs alone, so a caller that is done with the choice must empty it itself.
void CDDModeWrld::ShowArmyFormingButtons(bool bShow) {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene) return;
  for (int32_t nID : {WRLD_SPRITE_BTN_MARSHAL, WRLD_SPRITE_BTN_ARMY_OK, WRLD_SPRITE_BTN_ARMY_CANCEL})
    ApShow(*pScene, nID, bShow && m_bArmyPanelOpen);
  ShowSuppliesSlider(bShow, false);
  if (!bShow) {
    RebuildArmyGeneralRows(false);
    m_bCreateArmyMode = false;
    // Column 0 is what lets EnterCreateArmyMode treat the next press as a new start.
    if (CDDSprite* p = pScene->GetSprite(WRLD_SPRITE_BTN_CREATE_MODE)) p->SetColumn(0);
  }
}

void CDDModeWrld::OpenArmyPanel() {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene || !m_pCampaignData) return;
  if (!m_bArmyPanelOpen && !m_bArmyPanelSliding && !m_bPanelTransition && m_pSelectedCastle) {
    if (m_bCityPanelOpen) {
      // The city panel goes down first; the army panel rises once it is down. Its contents go
      // once it is down, as when its own button lowers it: its headers would stand cut by the
      // screen's bottom edge under the army panel.
      m_bRaiseArmyPanel = true;
      m_bCityPanelOpen = false;
      m_bClearCityPanelWhenDown = true;
    } else {
      m_dwArmyPanelTime = plat::GetTime();
      m_bArmyPanelOpen = true;
      if (m_pSelectedCastle->IsInfoVisibleToNation(FindNation(m_pCampaignData->m_nPlayerNationID)))
        BuildCastlePersonsList(m_pSelectedCastle);
      ApShow(*pScene, WRLD_SPRITE_BTN_LOWER_ARMY, false);
    }
  }
  m_nEligibleGeneralCount = CountEligibleGenerals(m_pSelectedCastle);
  m_nMarshalID = -1;
  m_bMarshalAssigned = false;
  ShowArmyFormingButtons(false);
  ApShow(*pScene, kApMiniMapCover, true);
}

// The first part needs a panel at rest in its raised position; the return to the castle
// information below it runs in any case.
void CDDModeWrld::CloseArmyPanelToCastleInfo() {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene) return;
  if (!m_bArmyPanelSliding && m_bArmyPanelOpen && !m_bPanelTransition && m_pSelectedCastle) {
    // With the goal set to down, SlideArmyPanel lowers the panel and clears it afterwards.
    m_bArmyPanelOpen = false;
    m_bCityPanelOpen = false;
    ApShow(*pScene, WRLD_SPRITE_BTN_RAISE_ARMY, false);
    // The castle browsing the raised panel hid comes back for a nation of several castles.
    int nCastles = 0;
    // Counts the ordinary castles of the selected castle's nation. Special castles are left out,
    // so one ordinary and one special castle give no browsing buttons.
    if (m_pCampaignData)
      for (const CCastle* p : m_pCampaignData->m_castleList.m_lstCastles)
        if (p && !p->IsSpecialCastle() && p->GetNationID() == m_pSelectedCastle->GetNationID()) ++nCastles;
    ShowCastleShiftButtons(nCastles > 1);
  }
  // Back to the castle information, whether or not the panel was still to go down: the city
  // buttons stay only for a calm castle the player commands.
  if (const CCastle* pCastle = m_pSelectedCastle) {
    ShowCastleInfoToPlayer(pCastle);
    // All must hold: no revolt, the player's own castle, and none of the three lowest flag bits
    // set, the same test SlideArmyPanel uses for bManual.
    m_bCityButtonsShown = !pCastle->m_bRevolt && m_pCampaignData &&
                          pCastle->GetNationID() == m_pCampaignData->m_nPlayerNationID &&
                          (pCastle->m_dwFlags & 0x7u) == 0;
  }
  // An army being joined is let go with its controls.
  ShowJoinArmyControls(false);
  ApShow(*pScene, kApMiniMapCover, false);
}

void CDDModeWrld::SlideArmyPanel() {
  CDDScrollScene* pScene = GetScrollScene();
  CDDSprite* pPanel = pScene ? pScene->GetSprite(WRLD_SPRITE_STRIP) : nullptr;
  if (!pPanel) return;
  const int32_t h = pPanel->m_nHeight;
  const int32_t nUp = kApPanelDown - h;
  const int32_t nStep = std::max(1, kApPanelDown - h);
  const bool bManual = m_pSelectedCastle && (m_pSelectedCastle->m_dwFlags & 0x7u) == 0;
  const bool bOwn = m_pSelectedCastle && m_pCampaignData &&
                    m_pSelectedCastle->GetNationID() == m_pCampaignData->m_nPlayerNationID;
  if (!m_bArmyPanelOpen && pPanel->m_nY > kApPanelDown - 1) {
    if (!m_bArmyPanelSliding) return;
    // Down: the panel's button comes back for a castle the player commands.
    ApShow(*pScene, WRLD_SPRITE_BTN_RAISE_ARMY, m_bCityButtonsShown && bManual && bOwn);
    ApShow(*pScene, WRLD_SPRITE_BTN_LOWER_ARMY, false);
    m_bArmyPanelSliding = false;
    if (m_bClearArmyPanelOnClose) ClearArmyPanel();
    ShowArmyFormingButtons(false);
    // The city panel waited for the army panel to go down.
    if (m_bCityPanelOpenPending) {
      m_bCityPanelOpenPending = false;
      OpenCityManagementPanel();
    }
    return;
  }
  if (m_bArmyPanelOpen && pPanel->m_nY <= nUp) {
    if (!m_bArmyPanelSliding) return;
    LayoutPersonListPage();
    ApShow(*pScene, WRLD_SPRITE_BTN_LOWER_CITY, false);
    ApShow(*pScene, WRLD_SPRITE_BTN_RAISE_CITY, bOwn);
    ApShow(*pScene, WRLD_SPRITE_BTN_LOWER_ARMY, m_bCityButtonsShown && bManual);
    ApShow(*pScene, WRLD_SPRITE_BTN_AUTO_ARMY, false);
    ApShow(*pScene, WRLD_SPRITE_BTN_RAISE_ARMY, false);
    m_bArmyPanelSliding = false;
    return;
  }
  m_bArmyPanelSliding = true;
  ShowGeneralInTypeBox(m_bArmyPanelOpen && m_pCampaignData && !m_listArmyGeneralIDs.IsEmpty()
                           ? m_pCampaignData->m_personList.FindById(m_listArmyGeneralIDs.GetFirst())
                           : nullptr);
  if (m_bArmyPanelOpen && !m_bClearArmyPanelOnClose && m_pSelectedCastle && m_pCampaignData &&
      m_pSelectedCastle->IsInfoVisibleToNation(FindNation(m_pCampaignData->m_nPlayerNationID)))
    BuildCastlePersonsList(m_pSelectedCastle);
  // Lowered, every variant's panel ends down at the bottom, Ozul's too, whose panel is made raised.
  const int32_t nTop = m_bArmyPanelOpen ? std::max(pPanel->m_nY - nStep, nUp) : std::min(pPanel->m_nY + nStep, kApPanelDown);
  pPanel->SetPosition(pPanel->m_nX, nTop, false);
  PlaceStatusAreaOnPanel(nTop);
  // The rows follow the panel (the person texts are placed when the page is laid out).
  SetPersonListScroll(m_nPersonListScroll);
}

void CDDModeWrld::BuildCastlePersonsList(CCastle* pCastle) {
  CDDScrollScene* pScene = GetScrollScene();
  CDDSprite* pBackground = pScene ? pScene->GetSprite(kApListBackground) : nullptr;
  if (!pBackground || !pCastle || !m_pCampaignData) return;
  CPersonList persons;
  CollectCastlePersons(pCastle, persons);
  persons.SortByJobRankDescending();
  m_castlePersons.assign(persons.m_lstPersons.begin(), persons.m_lstPersons.end());
  persons.Clear(false);
  m_nPersonListSortKey = 2;
  m_abSortFlags[2] = false;
  const bool bArrows = m_castlePersons.size() > static_cast<size_t>(kApListRows);
  ApShow(*pScene, kApArrowUp, bArrows);
  ApShow(*pScene, kApArrowDown, bArrows);
  CDDImageSet* pRowSet = pScene->GetImageSet(kApSetRow);
  const int32_t nRowHeight = pRowSet && pRowSet->m_nCellHeight > 0 ? pRowSet->m_nCellHeight : 22;
  int nIndex = 0;
  for (CPerson* pPerson : m_castlePersons) {
    if (!pPerson) continue;
    const int32_t nRowID = WRLD_SPRITE_PERSON_ROW + pPerson->m_nID;
    CDDSprite* pRow = pScene->GetSprite(nRowID);
    if (!pRow) {
      pRow = pScene->NewFixedSlaveRolloverCmb(pBackground, pRowSet, nRowID, 3, 20 + nIndex * nRowHeight, 1, false,
                                              CPoint2i(0, 0));
      if (!pRow) continue;
      // The name cell: the row button carries the person's name as its caption.
      if (auto* pButton = dynamic_cast<CDDCmdBtn*>(pRow); pButton && !pButton->m_pNormalCaption) {
        auto* pName = new CTextBlock;
        pName->m_nFontID = 28;
        pName->SetText(pPerson->GetDisplayName());
        pName->m_nX = 24;
        pName->m_nY = 3;
        pButton->m_pNormalCaption = pButton->m_pPressedCaption = pButton->m_pCaption = pName;
      }
    }
    pRow->SetVisible(nIndex < kApListRows);
    // Every page's columns are made now; the page shown decides which of them appear.
    const int32_t y = pBackground->m_nY + 20 + nIndex * nRowHeight;
    FillPersonRowPage1(pCastle, pPerson, y);
    InitPersonRowCommon(1, pPerson);
    InitPersonRowSkills(pPerson, y);
    InitPersonRowRecord(pPerson, y);
    InitPersonRowTitle(pPerson, y);
    InitPersonRowFamily(pPerson, y);
    UpdatePersonStatusColumn(pPerson, nIndex < kApListRows);
    if (ApIsUnavailableForNewArmy(*m_pCampaignData, *pPerson)) {
      pRow->SetTranslucent(true, true);
      pRow->SetAlpha(0.5f);
    }
    ++nIndex;
  }
  ShowCastleArmyEntries(pCastle, true);
  m_bClearArmyPanelOnClose = true;
  SetPersonListScroll(0);
}

void CDDModeWrld::ClearArmyPanel() {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene) return;
  pScene->DeleteSprite(kApMarshalMarker, true);
  for (CPerson* pPerson : m_castlePersons) {
    if (!pPerson) continue;
    for (int32_t nBase : {WRLD_SPRITE_PERSON_TINY, WRLD_SPRITE_PERSON_ROW, kApPortrait, WRLD_SPRITE_STRIP_PERSON})
      pScene->DeleteSprite(nBase + pPerson->m_nID, true);
    for (int nKind = 1; nKind <= 5; ++nKind) DeletePersonRowTexts(nKind, pPerson);
  }
  m_castlePersons.clear();
  DeleteArmyEntries();
  m_listArmyGeneralIDs.RemoveAll();
  m_listStripPersonIDs.RemoveAll();
  m_nArmyListPage = 0;
  m_nEditedTroopType = 0;
  m_nEditedTroopCount = 1;
  m_pEditedGeneral = nullptr;
  ShowGeneralInTypeBox(nullptr);
  SelectUnitTypeButton(0);
  UpdateTroopCountDisplay();
  m_bClearArmyPanelOnClose = false;
}

void CDDModeWrld::MarkChosenGeneralRows() {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene) return;
  for (const CPerson* pPerson : m_castlePersons)
    if (pPerson)
      if (CDDSprite* pRow = pScene->GetSprite(WRLD_SPRITE_PERSON_ROW + pPerson->m_nID))
        pRow->SetColumn(m_listArmyGeneralIDs.Contains(pPerson->m_nID) ? 2 : 0);
}

// The button's column tells a new start from a repeated press. A press while the mode is on only
// refreshes the rows and keeps supplies and generals.
void CDDModeWrld::EnterCreateArmyMode() {
  CDDScrollScene* pScene = GetScrollScene();
  CDDSprite* pButton = pScene ? pScene->GetSprite(WRLD_SPRITE_BTN_CREATE_MODE) : nullptr;
  if (!pButton || !m_pSelectedCastle || !m_pCampaignData) return;
  m_bCreateArmyMode = true;
  if (pButton->GetColumn() != 2) {
    m_nArmySupplies = 0;
    m_nArmyListPage = 0;
    ShowArmyFormingButtons(true);
    // A person chosen before the mode began becomes a general with his default soldiers.
    const std::list<int32_t> chosen = m_listArmyGeneralIDs.m_lstValues;
    // Emptied before the loop, because ToggleArmyGeneral takes out a person who is already listed.
    // The loop runs over a copy, as the toggling changes the list itself.
    m_listArmyGeneralIDs.RemoveAll();
    for (int32_t nID : chosen)
      if (CPerson* pPerson = m_pCampaignData->m_personList.FindById(nID)) ToggleArmyGeneral(pPerson);
  }
  // Set after the test above; from now on column 2 means that the mode is on.
  pButton->SetColumn(2);
  MarkChosenGeneralRows();
  RebuildArmyGeneralRows(true);
}

// Tries each kind of sprite in turn and returns true once the press is used up. Person rows come
// last, and false leaves the press to the caller.
bool CDDModeWrld::OnArmyPanelPress(CDDSprite* pSprite) {
  if (!pSprite || !m_bArmyPanelOpen || !m_pCampaignData) return false;
  const int32_t nID = pSprite->m_nID;
  if (nID == WRLD_SPRITE_BTN_CREATE_MODE) {
    // The press is used up even when the list is not active, so nothing else reacts to it.
    if (IsArmyListActive()) EnterCreateArmyMode();
    return true;
  }
  if (OnUnitTypeButtonPress(nID)) return true;
  if (OnGeneralRowPress(nID)) return true;
  // A negative result means that the sprite is not an army entry.
  if (ArmyIDOfEntry(nID) >= 0) {
    if (IsArmyListActive()) SelectArmyToJoin(pSprite);
    return true;
  }
  if (nID == WRLD_SPRITE_TROOPS_TRACK || nID == WRLD_SPRITE_SUPPLIES_TRACK) {
    OnSliderTrackPress(nID, m_ptMouse);
    return true;
  }
  // The range is the row base plus 0 to 50000, matching the person ids.
  if (nID < WRLD_SPRITE_PERSON_ROW || nID > WRLD_SPRITE_PERSON_ROW + 50000 || !IsArmyListActive()) return false;
  CPerson* pPerson = m_pCampaignData->m_personList.FindById(nID - WRLD_SPRITE_PERSON_ROW);
  if (!pPerson) return false;
  // In create-army mode a press adds or removes a general; otherwise it replaces the single
  // choice.
  if (m_bCreateArmyMode) {
    ToggleArmyGeneral(pPerson);
  } else if (!ApIsUnavailableForNewArmy(*m_pCampaignData, *pPerson)) {
    // Outside create-army mode the row only becomes the one chosen; no general rows show.
    m_pEditedGeneral = pPerson;
    m_listArmyGeneralIDs.RemoveAll();
    // Called while the list is empty, so that all the general rows hide. The person is added only
    // afterwards and gets no row until create-army mode begins.
    RebuildArmyGeneralRows(false);
    m_listArmyGeneralIDs.AddTail(pPerson->m_nID);
  }
  MarkChosenGeneralRows();
  RefreshCastleInfoPanel(m_pSelectedCastle);
  return true;
}

// Returns the new or edited army, or null when refused. The checks come before anything is
// created, and after a refusal message the choice stays as it was, so the player can correct it
// and press OK again.
CWorldArmy* CDDModeWrld::ConfirmArmyPanel() {
  CDDScrollScene* pScene = GetScrollScene();
  CCastle* pCastle = m_pSelectedCastle;
  if (!pScene || !pCastle || !m_pCampaignData || !IsArmyListActive()) return nullptr;
  ApShow(*pScene, kApMiniMapCover, false);
  // A provisional m_nMarshalID is ignored; only an assigned marshal counts.
  CPerson* pMarshal = m_bMarshalAssigned ? m_pCampaignData->m_personList.FindById(m_nMarshalID) : nullptr;
  // An army being edited may be emptied: OK then disbands it.
  const bool bEmptied = m_bJoinArmyMode && m_listArmyGeneralIDs.IsEmpty();
  // The marshal must also still be among the chosen, as he may have been taken out after he was
  // assigned.
  if (!bEmptied && (!pMarshal || !m_listArmyGeneralIDs.Contains(m_nMarshalID))) {
    ShowArmyPanelMessage(ApIsIrda() ? "LOCALTEXT_Irda_ARMY_MANAGEMENT_POP_UP_ASSIGN_MARSHALL"
                                    : "LOCALTEXT_STD_WRLD_ARMY_MANAGEMENT_POPUP_ASSIGN_MARSHALL");
    return nullptr;
  }
  // An edited army takes its own way through ConfirmArmyEdit, and the limit on new armies is not
  // applied to it.
  if (m_bJoinArmyMode) {
    CWorldArmy* pEdited = ConfirmArmyEdit();
    // Emptied only after ConfirmArmyEdit, so that the choice is still there while the edit is
    // carried out.
    m_listArmyGeneralIDs.RemoveAll();
    m_nMarshalID = -1;
    m_bMarshalAssigned = false;
    m_bArmyPanelOpen = false;
    m_bCityPanelOpen = false;
    ShowJoinArmyControls(false);
    RefreshCastleInfoPanel(pCastle);
    return pEdited;
  }
  // Tested before the army is made, so a refusal leaves no empty army behind.
  if (pCastle->m_listArmies.CountByType(WORLD_ARMY_TYPE_LAND) >= kApMaxCastleArmies) {
    ShowArmyPanelMessage("LOCALTEXT_STD_ARMY_MANAGEMENT_CANNOT_CREATE_ANYMORE_ARMIES");
    return nullptr;
  }
  CWorldArmy* pArmy = m_pCampaignData->CreateWorldArmy(-1);
  if (!pArmy) return nullptr;
  pArmy->m_ptLocation = pCastle->m_ptPosition;
  pArmy->m_bComputerControlled = pCastle->IsAIControlled();
  pArmy->Init(pCastle, WORLD_ARMY_TYPE_LAND);
  m_nEditedArmyID = pArmy->m_nID;
  // The marshal is the general whose id equals m_nMarshalID. An id without a person is skipped.
  for (int32_t nID : m_listArmyGeneralIDs.m_lstValues)
    if (CPerson* pPerson = m_pCampaignData->m_personList.FindById(nID))
      pCastle->AddGeneralToArmy(pArmy, pPerson, nID == m_nMarshalID);
  pCastle->m_listArmies.Add(pArmy);
  // Takes over the mission flags the castle keeps for its governor, except bit 0x10000, which is
  // cleared.
  pArmy->m_dwMissionFlags = pCastle->m_dwWorldArmyMissionExecutedByGovernor & ~0x10000u;
  // The supplies go with the army, never more than the castle holds.
  const int nSupplies = std::clamp(m_nArmySupplies, 0, std::max(0, pCastle->GetResourceAmount(5)));
  // Castle and army change by the same amount, so the total stays equal: with 500 asked for and
  // 300 in the castle, 300 move. The inner max keeps the clamp's upper end from falling below 0.
  pCastle->AddResource(-nSupplies, 5, true);
  pArmy->m_nSupplies = nSupplies;
  m_nArmySupplies = 0;
  // The sprite is made last, when the army has its place, generals and supplies.
  CreateArmySprite(pArmy);
  UpdateArmySprite(pArmy, -1);
  m_listArmyGeneralIDs.RemoveAll();
  m_nMarshalID = -1;
  m_bMarshalAssigned = false;
  // Must be false before ShowArmyFormingButtons; SlideArmyPanel then lowers the panel and clears
  // its rows.
  m_bArmyPanelOpen = false;
  m_bCityPanelOpen = false;
  ShowArmyFormingButtons(false);
  RefreshCastleInfoPanel(pCastle);
  return pArmy;
}

// Undoes the choice and gives soldiers back, but doesn't itself set the panel to go down. Without
// an active list it does nothing.
void CDDModeWrld::CancelArmyPanel() {
  if (!IsArmyListActive() || !m_pCampaignData) return;
  ShowJoinArmyControls(false);
  if (CDDScrollScene* pScene = GetScrollScene())
    for (int32_t nID : m_listArmyEntryIDs.m_lstValues)
      if (CDDSprite* p = pScene->GetSprite(nID)) p->SetColumn(0);
  m_nEligibleGeneralCount = CountEligibleGenerals(m_pSelectedCastle);
  // Only generals who belong to no army return their soldiers; one already serving keeps his. This
  // must run before the list is emptied, as the ids come from it.
  for (int32_t nID : m_listArmyGeneralIDs.m_lstValues)
    if (CPerson* pPerson = m_pCampaignData->m_personList.FindById(nID))
      if (!m_pCampaignData->m_worldArmyList.FindByPersonID(nID)) ReturnTroopsToGarrison(pPerson);
  m_listArmyGeneralIDs.RemoveAll();
  m_pEditedGeneral = nullptr;
  // Called after m_pEditedGeneral is cleared, so the box no longer shows a general who was let go.
  ShowGeneralInTypeBox(nullptr);
  MarkChosenGeneralRows();
  if (CDDScrollScene* pScene = GetScrollScene()) pScene->DeleteSprite(kApMarshalMarker, true);
  m_nMarshalID = -1;
  m_bMarshalAssigned = false;
}

// Either explains why there is no choice to make, or hands the edited general to AssignMarshal.
void CDDModeWrld::OnMarshalButton() {
  if (!IsArmyListActive() || !m_pCampaignData || !m_pSelectedCastle) return;
  // The press only brings a message in this case; the marshal is not changed here.
  if (HasRulerOrGovernorAmongChosen()) {
    // The ruler or the governor leads any army he is in; the ruler's message when he is there.
    bool bRuler = false;
    for (int32_t nID : m_listArmyGeneralIDs.m_lstValues)
      if (const CPerson* p = m_pCampaignData->m_personList.FindById(nID); p && p->IsRuler()) bRuler = true;
    // Two choices, variant and ruler or governor, pick one of four texts. With both among the
    // chosen, the ruler's text wins.
    ShowArmyPanelMessage(ApIsIrda() ? (bRuler ? "LOCALTEXT_Irda_ARMY_MANAGEMENT_POP_UP_RULER_MUST_BE_MARSHALL"
                                              : "LOCALTEXT_Irda_ARMY_MANAGEMENT_POP_UP_GOVERNOR_MUST_BE_MARSHALL")
                                    : (bRuler ? "LOCALTEXT_STD_WRLD_ARMY_MANAGEMENT_POPUP_RULER_MUST_BE_MARSHALL"
                                              : "LOCALTEXT_STD_WRLD_ARMY_MANAGEMENT_POPUP_GOVERNOR_MUST_BE_MARSHALL"));
    return;
  }
  // The general last chosen or edited becomes marshal; without one the player is asked to choose.
  CPerson* pChosen = m_pEditedGeneral && m_listArmyGeneralIDs.Contains(m_pEditedGeneral->m_nID) ? m_pEditedGeneral
                                                                                                : nullptr;
  // The edited general counts only while he is still among the chosen; otherwise null is passed.
  AssignMarshal(pChosen);
}
