// The palace's frame: construction, the shared sprites and the order the pages build theirs, the
// first-visit help, the frame step (fades, sliding strips, redecorated rows, queued dialogs) and
// the destruction.
#include "palace/DDDlgPalace.h"

#include <algorithm>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaigndlg/DlgHelp.h"
#include "campaigndlg/WorldModeInterface.h"
#include "dialogs/DialogParts.h"
#include "engine2d/render/Renderer.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/io/Log.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "platform/Clock.h"
#include "shell/CursorStyles.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/OptionsInfo.h"

namespace {

// The tab buttons left to right: id, caption sprite, label and tooltip text indices.
struct TabButton {
  // Doubles as the page id: the button sprite gets this id, and page switches such as EnterPage
  // are called with it.
  int32_t nID;
  // The id given to the caption's text block when it is made; the words themselves come from
  // nLabel.
  int32_t nCaption;
  int32_t nLabel;
  int32_t nTooltip;
};
// The order here is the order on screen, since InitFrameSprites places each button from the right
// edge of the one before. The ids are not ascending, so sorting the table by id would rearrange
// the tabs.
constexpr TabButton kTabs[] = {
    {PALACE_TAB_MAIN, 2137345, 6703, 7024},      {PALACE_TAB_MESSENGER, 2137353, 6704, 7025},
    {PALACE_TAB_GOVERNOR, 2137348, 6705, 7026},  {PALACE_TAB_ITEMS, 2137351, 6706, 7027},
    {PALACE_TAB_MARRIAGE, 2137347, 6707, 7028},  {PALACE_TAB_RANKING, 2137350, 6708, 7029},
    {PALACE_TAB_FOREIGN, 2137355, 6710, 7031},
};

// Row and icon image sets the frame loads up front: id, picture, rows, columns, colour key.
struct FrameSet {
  int32_t nID;
  const char* pszPath;
  int32_t nRows;
  int32_t nCols;
  bool bKey;
};
// Later code fetches these sets by id alone: InitFrameSprites takes 203098 for a box and
// InitListSprites takes 201572 and 201573 for the person list's arrows. An id changed here must be
// changed there too. The paths are given without the variant's folder, which is added at loading.
constexpr FrameSet kFrameSets[] = {
    {201554, "images\\wrld\\dlgpalace_icon_PortraitHolder.bmp", 1, 1, false},
    {201572, "images\\wrld\\dlgpalace_btn_uparrow.bmp", 1, 3, true},
    {201573, "images\\wrld\\dlgpalace_btn_dnarrow.bmp", 1, 3, true},
    {203098, "images\\wrld\\dlgPalace_icon_PanelBoxFull.bmp", 1, 1, true},
    {203111, "images\\wrld\\dlgPalace_icon_arrivingPerson.bmp", 1, 1, true},
    {203113, "images\\wrld\\dlgPalace_icon_inArmy.bmp", 1, 1, true},
    {203112, "images\\wrld\\dlgPalace_icon_inCity.bmp", 1, 1, true},
    {205738, "images\\wrld\\wrld_icon_personSpecialAblEscFrmBttl.bmp", 1, 1, false},
    {205739, "images\\wrld\\wrld_icon_personSpecialAblDev.bmp", 1, 1, false},
    {205740, "images\\wrld\\wrld_icon_personSpecialAblTctc.bmp", 1, 1, false},
    {205741, "images\\wrld\\wrld_icon_personSpecialAblScout.bmp", 1, 1, false},
    {205742, "images\\wrld\\wrld_icon_personSpecialAblMorale.bmp", 1, 1, false},
    {205743, "images\\wrld\\wrld_icon_personSpecialAblFear.bmp", 1, 1, false},
    {5, "images\\wrld\\dlgPalace_btn_menuItemAction.bmp", 1, 2, true},
    {17, "images\\wrld\\dlgPalace_icon_capital.bmp", 1, 1, true},
    {201568, "Images\\cmn\\dlgEventWithOptions_btn_radio.bmp", 1, 2, true},
    {201567, "Images\\wrld\\dlgPalace_btn_tinyCheckBox.bmp", 1, 2, false},
    {203109, "images\\wrld\\dlgPalace_icon_noGovernorPortraitTiny.bmp", 1, 1, true},
    {203110, "images\\wrld\\dlgPalace_icon_noGovernorPortraitMini.bmp", 1, 1, true},
    {203122, "images\\cmn\\cmn_icon_GoldRewardStar.bmp", 5, 1, true},
    {203125, "images\\cmn\\cmn_icon_MiniGoldRewardStar.bmp", 5, 1, true},
    {203123, "images\\cmn\\cmn_icon_JobType.bmp", 1, 15, false},
    {203124, "images\\cmn\\cmn_icon_MiniJobType.bmp", 1, 15, false},
    {203127, "images\\cmn\\cmn_icon_bigRuler.bmp", 1, 1, true},
    {203128, "images\\cmn\\cmn_icon_bigSpouse.bmp", 1, 1, true},
    {203129, "images\\cmn\\cmn_icon_bigChild.bmp", 1, 1, true},
    {203130, "images\\cmn\\cmn_icon_bigOtherRoyalFamilyMember.bmp", 1, 1, true},
    {203131, "images\\cmn\\cmn_icon_miniRuler.bmp", 1, 1, true},
    {203132, "images\\cmn\\cmn_icon_miniSpouse.bmp", 1, 1, true},
    {203133, "images\\cmn\\cmn_icon_miniChild.bmp", 1, 1, true},
    {203134, "images\\cmn\\cmn_icon_miniOtherRoyalFamilyMember.bmp", 1, 1, true},
    {203135, "images\\cmn\\cmn_icon_bigPortraitStatus.bmp", 20, 5, true},
    {203136, "images\\wrld\\dlgPalace_btn_sortingName.bmp", 1, 2, true},
    {203137, "images\\wrld\\dlgPalace_btn_sortingLeadership.bmp", 1, 2, true},
    {203138, "images\\wrld\\dlgPalace_btn_sortingPop.bmp", 1, 2, true},
    {203139, "images\\wrld\\dlgPalace_btn_sortingParty.bmp", 1, 2, true},
    {203140, "images\\wrld\\dlgPalace_btn_sortingLeadership.bmp", 1, 2, true},
    {203141, "images\\wrld\\dlgPalace_btn_sortingJob.bmp", 1, 2, true},
    {203142, "images\\wrld\\dlgPalace_btn_sortingHappiness.bmp", 1, 2, true},
    {203143, "images\\wrld\\dlgPalace_btn_sortingCtrlStatus.bmp", 1, 2, true},
    {205735, "images\\wrld\\dlgPalace_icon_arrivingPerson.bmp", 1, 1, true},
    {205736, "images\\wrld\\dlgPalace_icon_inArmy.bmp", 1, 1, true},
    {205737, "images\\wrld\\dlgPalace_icon_inCity.bmp", 1, 1, true},
    {205754, "images\\wrld\\dlgPalace_btn_scroll_left.bmp", 1, 3, false},
    {205755, "images\\wrld\\dlgPalace_btn_scroll_right.bmp", 1, 3, false},
    {256260, "images\\cmn\\dlg_special_items_upper_layer.bmp", 1, 1, false},
};

// The fade of the info pop-up and of the big flag: 0.04 a frame.
constexpr float kFadeStep = 0.04f;
constexpr int32_t kPopupLayer = 1600;
// Below the action panel's layer 0 and the panel box's layer -1, so a fully faded pop-up lies
// under both.
constexpr int32_t kPopupHiddenLayer = -5;
// The person-row portraits the frame step redecorates: their id less the base lies in these.
constexpr int32_t kRowPortraitSpan = 300523;
// Added to PALACE_BASE_MINI_PORTRAIT this gives 306563 + 412015 = 718578, which ends just below
// the tiny governor portraits starting at 718580.
constexpr int32_t kMiniPortraitSpan = 412015;

// Moves the sprite one step towards shown or hidden and is meant to be called once a frame; a full
// fade takes about 25 calls (1 / 0.04). Reversing bIn halfway continues from the current alpha, so
// there is no jump. A null sprite is ignored.
void FadeSprite(CDDSprite* pSprite, bool bIn) {
  if (!pSprite) return;
  float fAlpha = pSprite->GetAlpha();
  // At alpha 1 neither branch runs, so a fully shown sprite keeps whatever layer it was given
  // since.
  if (bIn && fAlpha < 1.0f) {
    // Raised on the first step already, otherwise the sprite would fade in underneath the map and
    // panels.
    pSprite->SetZOrder(kPopupLayer);
    pSprite->SetAlpha(std::min(1.0f, fAlpha + kFadeStep));
  } else if (!bIn && fAlpha > 0.0f) {
    fAlpha -= kFadeStep;
    // The layer drops only once the alpha reaches 0, so the sprite stays on top while it is still
    // partly visible. The clamp also keeps a rounding remainder from giving a negative alpha.
    if (fAlpha <= 0.0f) {
      pSprite->SetZOrder(kPopupHiddenLayer);
      fAlpha = 0.0f;
    }
    pSprite->SetAlpha(fAlpha);
  }
}

}  // namespace

// Everything Init reads has to be set in this body first: the player's nation, its capital, the
// sort directions and the strip rectangles. Without a campaign the nation and capital stay null,
// and the palace is built with nation id -1 and castle id -1.
CDDDlgPalace::CDDDlgPalace(CWorldModeInterface* pWorldMode)
    : CDDDialog(CPoint2i(0, 0), DIALOG_TYPE_PALACE, false), m_pWorldMode(pWorldMode) {
  m_nType = DIALOG_TYPE_PALACE;
  m_bBlocking = true;
  // Neither direction array has a default value in the class, so both must be filled before Init
  // builds the sorted lists. Person keys 15 and 32 and city key 0 start in the opposite direction
  // to the rest.
  std::fill(std::begin(m_abPersonSortDirection), std::end(m_abPersonSortDirection), true);
  m_abPersonSortDirection[15] = false;
  m_abPersonSortDirection[32] = false;
  std::fill(std::begin(m_abCitySortDirection), std::end(m_abCitySortDirection), true);
  m_abCitySortDirection[0] = false;
  if (CCampaignData* pCampaign = Campaign()) {
    m_pPlayerNation = pCampaign->m_nationList.GetNationByID(pCampaign->m_nPlayerNationID);
    if (m_pPlayerNation)
      m_pCapitalCastle = pCampaign->m_castleList.FindCapitalOfNation(m_pPlayerNation);
  }
  // Both strips use the same area because they belong to different pages. StepStrip hides a flag
  // or item as soon as it no longer meets this rectangle.
  m_rcNationStrip = CRect2i(643, 390, 955, 430);
  m_rcItemStrip = CRect2i(643, 390, 955, 430);
  m_rcItemSlots = CRect2i(612, 600, 993, 680);
  // Init is virtual, but during construction the call runs this class's version, even if a class
  // were derived from this one.
  Init();
}

// The person, castle and sprite lists only refer to objects owned elsewhere, so they are emptied
// without deleting. The queued dialogs are the exception: those not yet shown still belong to the
// palace and are deleted here.
CDDDlgPalace::~CDDDlgPalace() {
  m_lstPersons.Clear(false);
  m_listCities.m_lstCastles.clear();
  m_lstTransferPersons.Clear(false);
  m_lstGovernorCandidates.Clear(false);
  m_lstMarriageCandidates.Clear(false);
  m_lstRulersFamily.Clear(false);
  m_lstNationFlags.clear();
  m_lstItemStrip.clear();
  while (CDDDialog* pDialog = m_qPendingDialogs.PopFront()) delete pDialog;
}

bool CDDDlgPalace::IsUlvoOrIrda() {
  const EGameVariant v = GAME_GetVariant();
  return v == EGameVariant::Ulvo || v == EGameVariant::Irda;
}

CTextBlock* CDDDlgPalace::TextOfIndex(int32_t nIndex) {
  return g_pLocalTextManager ? g_pLocalTextManager->GetTextBlock(nIndex) : nullptr;
}

CDDSprite* CDDDlgPalace::NewListHeader(CDDSprite* pParent, int32_t nID, int32_t nSet, const char* pszCells,
                                       const char* pszCaptionKey, int32_t x, int32_t y, int32_t z) {
  // The set is made on each call, so every header needs a set id of its own, even where two
  // headers use the same picture.
  CDDImageSet* pCells = NewImageSet(FILE_AddVariantFolder(pszCells).c_str(), nSet, 1, 3, true);
  CDDSprite* pHeader = pParent ? NewSprite2(pParent, pCells, nID, x, y, z) : NewSprite2(pCells, nID, x, y, z);
  if (!pHeader) return nullptr;
  // A missing caption key still gives a working header, with an empty caption in font 0.
  const CTextBlock* pText = DLG_GetTextBlockByTag(pszCaptionKey);
  pHeader->SetCaption(
      NewPortraitCaption(*pHeader, pText ? pText->GetText() : u"", pText ? pText->m_nFontID : 0, CPoint2i(3, 2)));
  return pHeader;
}

CCampaignData* CDDDlgPalace::Campaign() const {
  return m_pWorldMode ? m_pWorldMode->GetCampaignData() : nullptr;
}

// The cursor set first is taken off again by PopCursor once the slow building is done, so a return
// added in between would leave it in place. The help comes last because it opens as a child over
// the finished palace.
int CDDDlgPalace::Init() {
  GAME_SetCursorStyle(2, true);
  InitImagesAndSprites();
  UpdateNationSummary();
  if (g_pRenderer) g_pRenderer->PopCursor();
  if (g_pOptions && !g_pOptions->m_abHelpShown[PALACE_HELP_SHOWN_INDEX]) OpenPalaceHelp();
  return 0;
}

void CDDDlgPalace::WriteOptions() {
  if (!g_pOptions) return;
  // The flags stay set in memory whatever the write does; a failure is only told in the log.
  if (!GAME_WriteOptionsFile(*g_pOptions))
    LogMessage(LOG_ERROR, "CDDDlgPalace - the options file could not be written\n");
}

// The shown flag is set when the help opens, not when it closes, and before the write, because the
// write stores the whole options record. Without an options record the help still opens but
// nothing is remembered.
void CDDDlgPalace::OpenPalaceHelp() {
  SetChildDialog(new CDlgHelp(PALACE_HELP_CONTEXT, true));
  if (!g_pOptions) return;
  g_pOptions->m_abHelpShown[PALACE_HELP_SHOWN_INDEX] = true;
  WriteOptions();
}

void CDDDlgPalace::InitFrameSprites() {
  NewBackground(FILE_AddVariantFolder("images\\wrld\\dlgPalace_bkgnd.bmp").c_str());
  // Loaded only when the dialog does not have this set yet.
  if (!GetImageSet(205734))
    NewImageSet(FILE_AddVariantFolder("images\\options\\options_btn_MenuItem.bmp").c_str(), 205734, 1, 2,
                true);
  CDDImageSet* pTabCells = NewImageSet(
      FILE_AddVariantFolder("images\\wrld\\dlgPalace_actionpaneltab.BMP").c_str(), PALACE_SET_TAB_CELLS, 1,
      3, true);
  // The action panel carries the lists and their tabs: it lies under all of them.
  NewSprite3(FILE_AddVariantFolder("images\\wrld\\dlgPalace_actionpanel.BMP").c_str(), 205746,
             PALACE_SPRITE_ACTION_PANEL, 1, 1, 24, 385, 0, true);

  // The info pop-up starts invisible: it fades in over a castle of the map.
  if (CDDSprite* pPopup = NewSprite3(FILE_AddVariantFolder("images\\wrld\\dlgPalace_info_popup.BMP").c_str(),
                                     205747, PALACE_SPRITE_INFO_POPUP, 1, 1, 30, 209, kPopupLayer,
                                     true)) {
    // Translucency is switched on together with alpha 0, which is the state FadeSprite starts a
    // fade-in from.
    pPopup->SetTranslucent(true, false);
    pPopup->SetAlpha(0.0f);
    NewImageSet(FILE_AddVariantFolder("images\\wrld\\dlgPalace_info_popup_alpha.BMP").c_str(), 205748, 1,
                1, true);
  }

  // The seven tabs along the bottom, each 5 pixels right of the one before.
  int32_t x = 29;
  // A tab that cannot be made is skipped without moving x, so the next one takes its place and
  // leaves no gap.
  for (const TabButton& tab : kTabs) {
    CDDRolloverCmdBtn* pTab = NewRolloverCmb1(pTabCells, tab.nID, x, 706, 2005, true, CPoint2i(0, 0));
    if (!pTab) continue;
    if (const CTextBlock* pLabel = TextOfIndex(tab.nLabel)) {
      // The caption is a text block of its own, 5 pixels right of and 3 below the tab's corner, on
      // layer 2006 so that it is drawn over the tab at 2005.
      if (CTextBlock* pCaption = NewTextBlockLike(tab.nCaption, pLabel, CPoint2i(x + 5, 709)))
        pCaption->m_nZ = 2006;
    }
    if (const CTextBlock* pTip = TextOfIndex(tab.nTooltip)) SetSpriteTooltip(pTab, pTip, 2, 744);
    // The left edge of the dialog is taken off because m_nX includes it while NewRolloverCmb1 is
    // given positions within the dialog. With a tab 100 pixels wide the second one would start at
    // 29 + 100 + 5 = 134.
    x = pTab->m_nX + pTab->m_nWidth + 5 - m_rect.m_nLeft;
  }

  CDDImageSet* pReturn = NewImageSet(FILE_AddVariantFolder("images\\wrld\\palace_return_button.BMP").c_str(),
                                     PALACE_SET_RETURN, 1, 3, true);
  if (CDDRolloverCmdBtn* pBtn =
          NewRolloverCmb1(pReturn, PALACE_SPRITE_RETURN, 934, 745, 2005, false, CPoint2i(0, 0))) {
    if (const CTextBlock* pTip = TextOfIndex(7051)) SetSpriteTooltip(pBtn, pTip, 2, 744);
  }
  for (const FrameSet& set : kFrameSets)
    NewImageSet(FILE_AddVariantFolder(set.pszPath).c_str(), set.nID, set.nRows, set.nCols, set.bKey);
  // Pemra's division icons are cut 5 x 4, the others' 5 x 5.
  if (GAME_GetVariant() == EGameVariant::Pemra)
    NewImageSet(FILE_AddVariantFolder("images\\cmn\\cmn_unit_types.bmp").c_str(), 203121, 5, 4, true);
  else
    NewImageSet(FILE_AddVariantFolder("images\\cmn\\cmn_icon_DivType.bmp").c_str(), 203121, 5, 5, true);
  // Has to come after the table's loop, which loads set 203098.
  if (CDDSprite* pBox = NewSprite2(GetImageSet(203098), 2015739, 43, 302, -1)) pBox->SetVisible(false);
  CDDImageSet* pAdvisor = NewImageSet(FILE_AddVariantFolder("images\\cmn\\advisor_btn.bmp").c_str(),
                                      PALACE_SET_ADVISOR, 1, 3, true);
  // In the top right corner, at the screen's top edge (7 rows higher it was cut by the edge).
  NewRolloverCmb1(pAdvisor, PALACE_SPRITE_ADVISOR, 963, 0, 32667, false, CPoint2i(0, 0));
}

// Builds the three map overlays. Where EnsureMask returns null, that overlay is left out and the
// others are still made. The treaty overlay is painted for m_nMaskNationID, so that must be set
// before this call.
void CDDDlgPalace::InitOverlays() {
  if (CDDSprite* pTreaty = EnsureMask(PALACE_SET_TREATY_MASK, PALACE_SPRITE_TREATY_MASK)) {
    pTreaty->SetZOrder(1000);
    PaintTreatyMask(m_nMaskNationID, false);
  }
  if (CDDSprite* pInfluence = EnsureMask(PALACE_SET_INFLUENCE_MASK, PALACE_SPRITE_INFLUENCE_MASK)) {
    pInfluence->SetZOrder(1000);
    pInfluence->SetTranslucent(true, false);
    // At 0.4 the map stays readable beneath the influence colours.
    pInfluence->SetAlpha(0.4f);
    PaintInfluenceMask();
  }
  if (CDDSprite* pTrade = EnsureMask(PALACE_SET_TRADE_MASK, PALACE_SPRITE_TRADE_MASK)) {
    // One layer above the other two overlays, so trade routes are drawn over them.
    pTrade->SetZOrder(1001);
    PaintTradeMask();
  }
}

// Builds the sprites of all pages once, then enters the first page and resets selection and
// scrolling. The order matters: the frame loads image sets that later steps fetch by id, and the
// page can be entered only when its sprites exist.
void CDDDlgPalace::InitImagesAndSprites() {
  const int32_t nPlayerID = m_pPlayerNation ? m_pPlayerNation->m_nID : -1;
  m_nSelectedNationID = nPlayerID;
  m_nMaskNationID = nPlayerID;
  // Changes noted before the palace opened are dropped, since the portraits are about to be built
  // from the persons' present state.
  if (CCampaignData* pCampaign = Campaign()) pCampaign->m_listChangedPersons.Clear(false);
  InitFrameSprites();
  InitOverlays();

  LogMessage(LOG_ERROR, "CDDDlgPalace::InitImagesAndSprites() - InitMapImagesAndSprites\n");
  // The clock counts milliseconds; the factor 0.001 below turns 2500 into 2.5 seconds for the log.
  const uint32_t dwStart = plat::GetTime();
  InitMapImagesAndSprites();
  LogMessage(LOG_ERROR, " - Done after %f seconds\n",
             static_cast<double>(plat::GetTime() - dwStart) * 0.001);
  LogMessage(LOG_ERROR, "CDDDlgPalace::InitImagesAndSprites() - InitPersonnelImagesAndSprites\n");
  // Goes before the personnel sprites because it moves m_nColumnSet from -1 to 1, and person rows
  // are made for the current column set.
  InitListSprites();
  InitPersonnelImagesAndSprites();
  InitGovernorImagesAndSprites();
  InitTransferImagesAndSprites();
  InitPlayersInfoImagesAndSprites();
  InitMessengerImagesAndSprites();
  InitMarriageImagesAndSprites();
  InitTechTreeImagesAndSprites();
  InitRankingImagesAndSprites();
  InitSpecialItemsImagesAndSprites();

  // The messenger page is always the first one shown.
  m_nSelectedCastleID = m_pCapitalCastle ? m_pCapitalCastle->m_nID : -1;
  m_nFocusCastleID = m_nSelectedCastleID;
  EnterPage(PALACE_TAB_MESSENGER);
  // Entering a page clears the castle selection, so the capital is selected a second time here.
  m_nSelectedCastleID = m_pCapitalCastle ? m_pCapitalCastle->m_nID : -1;
  m_nFocusCastleID = m_nSelectedCastleID;
  m_nFirstRow = 0;
  m_nFirstCityRow = 0;
  m_lstSelectedRows.RemoveAll();
  m_lstSelectedPersonIDs.RemoveAll();
  m_lstSelectedCastleIDs.RemoveAll();
  // Set again before RefreshPage, whose second argument asks for the masks to be repainted.
  m_nMaskNationID = nPlayerID;
  RefreshPage(true, true);
  BuildPersonList(m_nPersonSortKey);
  BuildCityList(m_nCitySortKey);
}

void CDDDlgPalace::InitListSprites() {
  // The arrows of the person list and the city list; the panels around them come with the
  // pages that show them. Each down arrow stands directly below its up arrow; the city list's
  // arrows have pictures of their own.
  m_nColumnSet = 1;
  // Set and sub-set start at 1; the class default of -1 names no group of columns.
  m_nCitySet = 1;
  m_nCitySubSet = 1;
  // These two sets are not in kFrameSets, so they must be loaded before the loop below asks for
  // them.
  NewImageSet(FILE_AddVariantFolder("images\\wrld\\dlgPalace_btn_uparrow_transfer.BMP").c_str(), 201574, 1, 3, true);
  NewImageSet(FILE_AddVariantFolder("images\\wrld\\dlgPalace_btn_dnarrow_transfer.BMP").c_str(), 201575, 1, 3, true);
  struct Arrows {
    int32_t nUpSet;
    int32_t nDownSet;
    int32_t nUp;
    int32_t nDown;
    int32_t x;
    int32_t y;
  };
  constexpr Arrows kArrows[] = {{201572, 201573, PALACE_SPRITE_PERSON_UP, PALACE_SPRITE_PERSON_DOWN, 592, 434},
                                {201574, 201575, PALACE_SPRITE_CITY_UP, PALACE_SPRITE_CITY_DOWN, 980, 438}};
  for (const Arrows& a : kArrows) {
    CDDCmdBtn* pUp = NewCmb1(GetImageSet(a.nUpSet), a.nUp, a.x, a.y, 1210);
    if (pUp) pUp->SetVisible(false);
    // With an up arrow 16 pixels high the person list's down arrow lands at 434 + 16 = 450. If the
    // up arrow could not be made, the down arrow takes its place.
    const int32_t nBelow = a.y + (pUp ? pUp->m_nHeight : 0);
    if (CDDCmdBtn* pDown = NewCmb1(GetImageSet(a.nDownSet), a.nDown, a.x, nBelow, 1210)) pDown->SetVisible(false);
  }
}

bool CDDDlgPalace::StepStrip(std::vector<CDDSprite*>& sprites, bool& bScrolling, bool bBack,
                             int32_t& nPixels, int32_t& nFirstIndex, int32_t& nTargetIndex,
                             const CRect2i& rcClip) {
  // An idle strip costs nothing, so SpecificAction can call this every frame. False means either
  // idle or still moving.
  if (!bScrolling) return false;
  // The last step is shortened so that the strip stops exactly on target: a slide of 60 pixels
  // moves 25, 25 and then 10.
  int32_t nStep = std::min(nPixels, PALACE_STRIP_STEP);
  if (!bBack) nStep = -nStep;
  for (CDDSprite* pSprite : sprites) {
    if (!pSprite) continue;
    pSprite->SetX(pSprite->m_nX + nStep);
    pSprite->SetVisible(pSprite->GetBounds().Intersects(rcClip));
  }
  // The full step is taken off even when the move was shorter. In the 60 pixel slide the rest goes
  // 35, 10, -15; zero or less ends the slide, and it is then set to 0.
  nPixels -= PALACE_STRIP_STEP;
  if (nPixels > 0) return false;
  nPixels = 0;
  bScrolling = false;
  // The first index changes only when the slide ends, so during a slide it still names the old
  // position.
  nFirstIndex = nTargetIndex;
  nTargetIndex = -1;
  return true;
}

// The sign is split off into m_bStripScrollBack, and a positive count moves the flags to the
// right. For example, -74 stores 74 and moves them left by 25, 25 and 24. Zero starts no slide,
// and StepStrip then leaves the first index as it was.
void CDDDlgPalace::StartStripSlide(int32_t nPixels, int32_t nTargetIndex) {
  m_bStripScrolling = nPixels != 0;
  m_bStripScrollBack = nPixels > 0;
  m_nStripScrollPixels = nPixels < 0 ? -nPixels : nPixels;
  m_nStripTargetIndex = nTargetIndex;
}

// Runs once a frame. The fades, strips and selection upkeep are for Brask and Ozul only; the
// redecorated portraits and the dialog queue serve every variant.
int CDDDlgPalace::SpecificAction() {
  const EGameVariant v = GAME_GetVariant();
  if (v == EGameVariant::Brask || v == EGameVariant::Ozul) {
    FadeSprite(GetSprite(PALACE_SPRITE_INFO_POPUP), m_bShowInfoPopup);
    FadeSprite(GetSprite(PALACE_SPRITE_BIG_FLAG), m_bShowInfoPopup);
    // The city pop-up's rows go with its box: a page that hides the box (the titles page over
    // the map) showed the rows alone over its own lists.
    const CDDSprite* pPopup = GetSprite(PALACE_SPRITE_INFO_POPUP);
    // The flag alone is not enough: the box can be hidden by a page while the flag is still set,
    // and the ten rows must follow the box.
    const bool bPopupShown = m_bShowInfoPopup && pPopup && pPopup->IsVisible();
    for (int32_t nID = 3091525; nID < 3091535; ++nID)
      if (CTextBlock* pRow = GetTextBlock(nID)) {
        if (bPopupShown)
          pRow->m_dwFlags &= ~RF_HIDDEN;
        else
          pRow->m_dwFlags |= RF_HIDDEN;
      }
    StepStrip(m_lstNationFlags, m_bStripScrolling, m_bStripScrollBack, m_nStripScrollPixels,
              m_nStripFirstIndex, m_nStripTargetIndex, m_rcNationStrip);
    if (m_nSelectedNationFlagID != -1) {
      const int32_t nTab = GetActiveModeTab();
      // The selected flag is put back on its column 2 each frame, so another change of its cell
      // does not last. Other pages leave the flag alone.
      if (CDDSprite* pFlag = GetSprite(m_nSelectedNationFlagID);
          pFlag && (nTab == PALACE_TAB_MESSENGER || nTab == PALACE_TAB_MARRIAGE))
        pFlag->SetColumn(2);
      if (nTab == PALACE_TAB_MESSENGER) {
        // The button appears only with both a nation flag and a person selected; this step never
        // hides it.
        if (CDDSprite* pOk = GetSprite(9827883); pOk && m_nSelectedPersonID != -1)
          pOk->SetVisible(true);
        bool bAnimating = false;
        // Goes through the 98 ids 9827885 to 9827982, skips those without a sprite and stops at
        // the first one on its last cell. While one is found the selected action is kept;
        // otherwise it is moved to m_nLastActionID and cleared.
        for (int32_t nID = 9827885; nID < 9827983 && !bAnimating; ++nID)
          if (const CDDSprite* pCell = GetSprite(nID)) bAnimating = pCell->IsOnLastCell();
        if (!bAnimating) {
          m_nLastActionID = m_nSelectedActionID;
          m_nSelectedActionID = -1;
        }
      }
    }
    StepStrip(m_lstItemStrip, m_bItemStripScrolling, m_bItemStripScrollBack,
              m_nItemStripScrollPixels, m_nItemStripFirstIndex, m_nItemStripTargetIndex,
              m_rcItemStrip);
  }

  // Persons whose reward, troops or troop kind changed: their visible row portraits are
  // decorated again.
  if (CCampaignData* pCampaign = Campaign(); pCampaign && pCampaign->m_listChangedPersons.GetCount()) {
    for (CPerson* pPerson : pCampaign->m_listChangedPersons.m_lstPersons) {
      if (!pPerson) continue;
      // The map leads from sprite to person, so it is searched in full: one person can have
      // several portraits on the pages.
      for (const auto& [nSpriteID, nPersonID] : m_mapSpritePerson) {
        if (nPersonID != pPerson->m_nID) continue;
        CDDSprite* pSprite = GetSprite(nSpriteID);
        if (!pSprite || !pSprite->IsVisible()) continue;
        // The id less the base tells the two portrait families apart. Sprite 1220700 gives row 56,
        // while its mini value 914137 is past the span; sprite 306600 gives a negative row and
        // mini 37. Tagged sprites outside both ranges are left as they are.
        const int32_t nRow = nSpriteID - PALACE_BASE_ROW_PORTRAIT;
        const int32_t nMini = nSpriteID - PALACE_BASE_MINI_PORTRAIT;
        if (nRow >= 0 && nRow <= kRowPortraitSpan)
          DecorateRowPortrait(pSprite, nRow, pPerson, false);
        else if (nMini >= 0 && nMini <= kMiniPortraitSpan)
          DecorateMiniPortrait(pSprite, nMini, pPerson, false);
      }
    }
    // Emptied after the loop so that each change is handled once and not again in every frame. The
    // persons themselves are not deleted.
    pCampaign->m_listChangedPersons.Clear(false);
  }

  // One queued dialog is opened at a time, in queue order, and nothing is taken from the queue
  // while a child is open. Once popped, the dialog is no longer among those the destructor deletes
  // from the queue.
  if (!m_pChildDialog)
    if (CDDDialog* pNext = m_qPendingDialogs.PopFront()) SetChildDialog(pNext);
  return CDDDialog::SpecificAction();
}
