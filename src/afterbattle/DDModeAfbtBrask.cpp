/*
 * Builds and runs the after-battle screen: it applies the results to the persons, puts up side
 * buttons, statistics and rewards, and animates the level-up arrows. Init builds the scene in an
 * order that matters, because later steps read what earlier ones leave: persons are updated before
 * the generals' page is built, and reward items are settled before their dialog is queued. Dialogs
 * that must wait go into m_PendingDialogs, and SpecificAction opens the next one when none is
 * open. The methods share the after-battle record, which holds the campaign record until the
 * screen is left.
 */
#include "afterbattle/DDModeAfbtBrask.h"

#include <cstdio>
#include <string>

#include "afterbattle/records/AfbtInfo.h"
#include "campaign/CampaignData.h"
#include "campaigndlg/DDDlgSpecialItemsList.h"
#include "campaigndlg/DlgHelp.h"
#include "dialogs/DialogParts.h"
#include "engine2d/render/Renderer.h"
#include "engine2d/scene/DDCmdBtn.h"
#include "engine2d/scene/DDDialog.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/DDStaticScene.h"
#include "engine2d/scene/TextBlock.h"
#include "foundation/io/Log.h"
#include "multiplayer/MultiArmyRecord.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "shell/CursorStyles.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/OptionsInfo.h"

namespace {
constexpr int32_t kBackgroundWon = 218;
constexpr int32_t kBackgroundLost = 219;
constexpr int32_t kOkButtonFile = 215;
constexpr int32_t kOkCaption = 1863;
constexpr int32_t kHintText = 2423;
constexpr int32_t kMovieBackground = 30168;
// The after-battle help set and its page in the options record's shown flags.
constexpr int32_t kHelpSet = 5;
// Tooltips of the player's and the enemy's side buttons.
constexpr int32_t kPlayerSideTooltip = 7033;
constexpr int32_t kEnemySideTooltip = 7034;
const CPoint2i kTooltipPos(30, 741);

std::string Variant(const char* pszRelative) { return FILE_AddVariantFolder(pszRelative); }
}  // namespace

CDDModeAfbtBrask::CDDModeAfbtBrask(CDDInterModeData* pHandOver) : CDDModeAfbt(pHandOver) {
  // The step moves on as soon as the screen is made, won or lost, so the campaign record that
  // SignalModeChange hands to the mission screen already carries it.
  if (GAME_GetVariant() == EGameVariant::Ozul && m_pAfbtInfo->m_nBattleKind == AFBT_BATTLE_MISSION &&
      m_pAfbtInfo->m_pCampaignData)
    ++m_pAfbtInfo->m_pCampaignData->m_nMissionStep;
}

CDDModeAfbtBrask::~CDDModeAfbtBrask() {
  // The walk reads m_pAfbtInfo without a check of its own, so it is guarded here. DropMedal
  // refuses a general whose counter is 1 or more; a counter left standing would bar him from his
  // next medal.
  if (m_pAfbtInfo)
    ForEachShownGeneral([](CPerson& p) {
      p.SetLevelUpPending(false);
      p.m_reward.SetRewardsGranted(0);
    });
  while (CDDDialog* p = m_PendingDialogs.PopFront()) delete p;
  Release();
}

// Empty division slots give null and are skipped, so the callback can take a reference.
template <class F>
void CDDModeAfbtBrask::ForEachShownGeneral(F&& f) {
  for (int side = 0; side < AFBT_SIDES; ++side)
    for (int k = 0; k < AFBT_DIVISIONS; ++k)
      if (CPerson* p = m_pAfbtInfo->GetSideGeneral(side, k)) f(*p);
}

void CDDModeAfbtBrask::CheckLevelUps() {
  ForEachShownGeneral([](CPerson& p) { (void)p.CheckLevelUp(); });
}

// Panels fill rows of three: index 4 falls in column 1 of row 1, at x = 12 + 336 = 348 and y = 180
// + 132 = 312. The count plays no part here.
CPoint2i CDDModeAfbtBrask::GetGeneralPanelPos(int nIndex, int /*nCount*/) const {
  return {12 + 336 * (nIndex % 3), 180 + 132 * (nIndex / 3)};
}

CPoint2i CDDModeAfbtBrask::GetPanelOrigin() const {
  return GAME_GetVariant() == EGameVariant::Brask ? CPoint2i(1, 105) : CPoint2i(-4, 104);
}

// The flag comes from the lord's nation. In a multiplayer battle without one it comes from the
// army record, so Init loads that record before asking for banners.
std::string CDDModeAfbtBrask::BannerFile(CPerson* pLord, bool bPlayer) const {
  CAfbtInfo& info = *m_pAfbtInfo;
  CCampaignData* pCampaign = info.m_pCampaignData;
  CNation* pNation =
      pLord && pCampaign ? pCampaign->m_nationList.GetNationByID(pLord->m_nNationID) : nullptr;
  int32_t nBanner = pNation ? pNation->m_nFlagID : -1;
  if (!pNation && info.IsMultiplayer() && m_pMultiArmyRecord && pCampaign) {
    const int32_t nNationID =
        bPlayer ? m_pMultiArmyRecord->m_nNationID : m_pMultiArmyRecord->m_listIDs.GetLast();
    if (CNation* p = pCampaign->m_nationList.GetNationByID(nNationID)) nBanner = p->m_nFlagID;
  }
  // Without the army record a multiplayer battle gets no banner file, even if the lord's nation
  // was found above.
  if (info.IsMultiplayer() && !m_pMultiArmyRecord) return "";
  char path[260];
  std::snprintf(path, sizeof path, "images\\cmn\\nationflags\\pemra_cmn_btn_NationBanner%.3d.bmp",
                nBanner);
  return Variant(path);
}

// Swaps the picture of a side button that already exists, so Init calls it after making the
// button. An unknown nation leaves the button as it was.
void CDDModeAfbtBrask::ShowNationBanner(int32_t nNationID) {
  CCampaignData* pCampaign = m_pAfbtInfo->m_pCampaignData;
  CNation* pNation = pCampaign ? pCampaign->m_nationList.GetNationByID(nNationID) : nullptr;
  if (!pNation || !m_pStaticScene) return;
  char path[260];
  std::snprintf(path, sizeof path, "images\\cmn\\nationflags\\brask_cmn_btn_NationBanner%.3d.bmp",
                pNation->m_nFlagID);
  CDDImageSet* pSet = m_pStaticScene->NewImageSet(Variant(path).c_str(), nNationID + 549, 1, 3,
                                                  nullptr, false);
  // A nation other than the player's lands on the first enemy's button. The campaign cannot be
  // null here, since the nation was found in it.
  CDDCmdBtn* pButton = nNationID == pCampaign->m_nPlayerNationID ? m_apSideButtons[0] : m_apSideButtons[2];
  if (!pButton || !pSet) return;
  pButton->m_pImageSet = pSet;
  pButton->SetVisible(true);
}

HRESULT CDDModeAfbtBrask::Init() {
  CAfbtInfo& info = *m_pAfbtInfo;
  GAME_SetCursorStyle(CURSOR_STYLE_WAIT, true);
  if (info.m_pCampaignData) (void)info.m_pCampaignData->DataLooksGood();
  LoadMultiArmyRecord();
  CPerson* pPlayerLord = info.m_playerPersons.FindById(info.m_nPlayerLordID);
  CPerson* pEnemyLord = info.m_aEnemyPersons[0].FindById(info.m_anEnemyLordIDs[0]);

  m_pStaticScene = new CDDStaticScene;
  m_pScene = m_pStaticScene;
  // A missing background is the one failure that makes Init give up; the other pictures are loaded
  // without a check that stops it.
  if (!m_pStaticScene->NewBackground(FILE_GetFileName(info.m_bPlayerWon ? kBackgroundWon : kBackgroundLost).c_str()))
    return E_FAIL;
  m_pStaticScene->NewImageSet(Variant("images\\bttl\\interface\\bttl_icon_IfcMoraleStrengthBar.bmp").c_str(),
                              546, 29, 5, nullptr, false);
  // The results go onto the persons first, so that the level check works on their updated state.
  ApplyResultsToPersons();
  CheckLevelUps();

  m_pOkButton = m_pStaticScene->NewRolloverCmb3(FILE_GetFileName(kOkButtonFile).c_str(), 0, 0, 934, 747, 1,
                                                true, false, CPoint2i(2, 2));
  // The button's own caption, pressed and normal: a block of the scene would be drawn at the
  // screen's corner instead.
  DLG_SetButtonLabel(m_pOkButton, "LOCALTEXT_STD_BUTTON_LABEL_CONFIRM_OK", kOkCaption, CPoint2i(0, 3));
  if (CTextBlock* pHint = m_pStaticScene->NewTextBlock(kHintText, 0, u"", CPoint2i(32, 740))) {
    pHint->m_nHeight = 20;
    pHint->m_nZ = 110;
  }
  if (GAME_GetVariant() == EGameVariant::Pemra)
    m_pStaticScene->NewImageSet(Variant("images\\cmn\\cmn_unit_types.bmp").c_str(), 531, 5, 4, nullptr, true);
  else
    m_pStaticScene->NewImageSet(Variant("images\\cmn\\cmn_icon_DivType.bmp").c_str(), 531, 5, 5, nullptr, true);
  m_pStaticScene->NewImageSet(Variant("images\\cmn\\cmn_icon_GoldRewardStar.bmp").c_str(), 532, 5, 1, nullptr, true);
  m_pStaticScene->NewImageSet(Variant("images\\cmn\\cmn_icon_bigRuler.bmp").c_str(), 535, 1, 1, nullptr, true);
  m_pStaticScene->NewImageSet(Variant("images\\cmn\\cmn_icon_bigSpouse.bmp").c_str(), 536, 1, 1, nullptr, true);
  m_pStaticScene->NewImageSet(Variant("images\\cmn\\cmn_icon_bigChild.bmp").c_str(), 537, 1, 1, nullptr, true);
  m_pStaticScene->NewImageSet(Variant("images\\cmn\\cmn_icon_bigOtherRoyalFamilyMember.bmp").c_str(), 538, 1,
                              1, nullptr, true);

  // An id of -1 marks an empty slot. These two flags decide below whether a side gets its button,
  // labels and page.
  m_bHasAlly = info.m_anAllyLordIDs[0] != -1;
  m_bHasSecondEnemy = info.m_anEnemyLordIDs[1] != -1;

  // The player's and the first enemy's banners.
  m_pStaticScene->NewImageSet(BannerFile(pPlayerLord, true).c_str(), 547, 1, 3, nullptr, false);
  // The button's id is the page it opens. The array's slots run player, ally, first enemy, second
  // enemy.
  m_apSideButtons[0] = m_pStaticScene->NewCmb2(547, AFBT_PAGE_PLAYER, 17, 90, 0);
  if (m_apSideButtons[0])
    m_pStaticScene->SetSpriteTooltip(m_apSideButtons[0], DLG_GetTextBlock(kPlayerSideTooltip),
                                     kTooltipPos.m_nX, kTooltipPos.m_nY);
  if (info.m_nBattleKind == AFBT_BATTLE_TOURNAMENT && info.m_pCampaignData)
    ShowNationBanner(info.m_pCampaignData->m_nPlayerNationID);
  // The pressed button, the remembered button and the current page must agree from the start,
  // since a click on the current page's button changes nothing.
  if (m_apSideButtons[0]) m_apSideButtons[0]->SetPressed(true);
  m_pPressedSideButton = m_apSideButtons[0];
  m_nCurrentPage = AFBT_PAGE_PLAYER;
  m_pStaticScene->NewImageSet(BannerFile(pEnemyLord, false).c_str(), 548, 1, 3, nullptr, false);
  m_apSideButtons[2] = m_pStaticScene->NewCmb2(548, AFBT_PAGE_ENEMY, 519, 90, 0);
  if (m_apSideButtons[2])
    m_pStaticScene->SetSpriteTooltip(m_apSideButtons[2], DLG_GetTextBlock(kEnemySideTooltip),
                                     kTooltipPos.m_nX, kTooltipPos.m_nY);
  if (info.m_nBattleKind == AFBT_BATTLE_TOURNAMENT && pEnemyLord)
    ShowNationBanner(pEnemyLord->m_nNationID);
  // The ally's and the second enemy's flags.
  auto flagButton = [&](int nSide, int32_t nSet, int32_t nID, int32_t x) {
    CPerson* pLord = info.GetSidePersons(nSide).FindById(info.GetSideLordID(nSide));
    CNation* pNation = pLord && info.m_pCampaignData
                           ? info.m_pCampaignData->m_nationList.GetNationByID(pLord->m_nNationID)
                           : nullptr;
    char path[260];
    // An unknown lord or nation falls back to flag 000, so the side still gets a button that opens
    // its page.
    std::snprintf(path, sizeof path, "images\\cmn\\nationflags\\cmn_btn_NationFlag%.3d.bmp",
                  pNation ? pNation->m_nFlagID : 0);
    m_apSideButtons[nSide] = m_pStaticScene->NewCmb3(Variant(path).c_str(), nSet, nID, x, 185, 200, false);
  };
  if (m_bHasAlly) flagButton(1, 4, AFBT_PAGE_ALLY, 17);
  if (m_bHasSecondEnemy) flagButton(3, 5, AFBT_PAGE_SECOND_ENEMY, 519);

  // The side panels' labels.
  const int32_t x0 = GetPanelOffset().m_nX;
  // Skips nFirst + 3, the id labels5 gives to its extra line, so an offset means the same label in
  // both layouts. Starting at 2, this makes ids 2, 3, 4 and 6.
  auto labels4 = [&](int32_t nFirst, const CPoint2i& o) {
    NewTextFromTemplate(nFirst, 7174, o, nullptr);
    NewTextFromTemplate(nFirst + 1, 7179, CPoint2i(o.m_nX + 15, o.m_nY + 15), nullptr);
    NewTextFromTemplate(nFirst + 2, 7176, CPoint2i(o.m_nX + 15, o.m_nY + 30), nullptr);
    NewTextFromTemplate(nFirst + 4, 7175, CPoint2i(o.m_nX, o.m_nY + 45), nullptr);
  };
  auto labels5 = [&](int32_t nFirst, const CPoint2i& o) {
    NewTextFromTemplate(nFirst, 7174, o, nullptr);
    NewTextFromTemplate(nFirst + 1, 7179, CPoint2i(o.m_nX + 10, o.m_nY + 15), nullptr);
    NewTextFromTemplate(nFirst + 2, 7176, CPoint2i(o.m_nX + 10, o.m_nY + 30), nullptr);
    NewTextFromTemplate(nFirst + 3, 7181, CPoint2i(o.m_nX + 10, o.m_nY + 45), nullptr);
    NewTextFromTemplate(nFirst + 4, 7175, CPoint2i(o.m_nX, o.m_nY + 60), nullptr);
  };
  // With this class's panel offset of 32 the two columns start at x = 158 and 670.
  labels4(2, CPoint2i(x0 + 126, 89));
  labels4(22, CPoint2i(x0 + 638, 89));
  if (m_bHasAlly) labels5(12, CPoint2i(x0 + 27, 185));
  if (m_bHasSecondEnemy) labels5(27, CPoint2i(x0 + 529, 185));
  ShowOwnStatistics(CPoint2i(116, 89));
  ShowEnemyStatistics(0, CPoint2i(628, 89));

  m_pStaticScene->NewImageSet(Variant("images\\afbt\\afbt_GeneralInfoPanel.bmp").c_str(), 543, 1, 1, nullptr, false);
  m_pStaticScene->NewImageSet(Variant("images\\cmn\\general_info_lvlUpArrow.bmp").c_str(), 544, 1, 8, nullptr, true);
  BuildUnitsPage();
  PlayResultMusic();
  BuildStatisticsPage();
  BuildSecondStatisticsPage();
  // The extra sides' pages are built now but hidden; ShowPage brings them up when their button is
  // clicked.
  if (m_bHasAlly) {
    ShowAllyStatistics(CPoint2i(116, 89));
    ShowAllySide(false);
  }
  if (m_bHasSecondEnemy) {
    ShowEnemyStatistics(1, CPoint2i(628, 89));
    ShowSecondEnemySide(false);
  }
  // Medals, spoils and the nation's tallies belong to a battle of the campaign alone: a quick
  // battle carries a campaign record too, but nothing of it is the player's to reward.
  if (info.m_nBattleKind == AFBT_BATTLE_CAMPAIGN) {
    CountRewardMedals();
    CreateRewardMedals(CPoint2i(12, 690));
    if (info.m_pCampaignData) {
      // Settles m_listCapturedItems, which is tested further down for the dialog, so it has to run
      // before that.
      ChooseRewardItems();
      AddPrisonersToWinner();
      ShowNationBattleStatistics();
    }
  }
  ShowOwnSide(true);
  ShowEnemySide(false);
  ShowFirstPageRows(true);
  ShowSecondPageRows(false);
  ShowMedalPanel(true);

  // Queued dialogs open in the order they are added: captured items, then joining persons, then
  // the questions about captives.
  if (!m_listCapturedItems.empty()) {
    m_PendingDialogs.AddTail(new CDDDlgSpecialItemsList(
        CPoint2i(213, 171), m_listCapturedItems,
        Variant("Images\\wrld\\dlgEngageArmy_bkgnd.bmp").c_str(),
        Variant("Images\\cmn\\dlg_special_items_upper_layer_big.bmp").c_str(),
        "LOCALTEXT_Ulvo_DIALOG_SPECIALITEMS_LIST_LABEL_FROM_ENEMY", CPoint2i(65, 35)));
  }
  if (!g_bBuildClassicWorldMap &&
      (info.m_nEngagementCastleID == 16 || info.m_nEngagementCastleID == 23))
    ShowJoiningPersons();
  m_pStaticScene->NewSprite3(Variant("images\\cmn\\avi_bkgrnd.bmp").c_str(), 1050, kMovieBackground, 1, 1,
                             0, 0, 32667, false);
  if (CDDSprite* p = m_pStaticScene->GetSprite(kMovieBackground)) p->SetVisible(false);
  m_pStaticScene->SetCursorVisible(true);
  if (!info.IsMultiplayer() && info.m_bPlayerWon) AskCapturedPersonnel();
  if (g_pRenderer) g_pRenderer->PopCursor();
  // Opened directly rather than queued, so it comes up ahead of the waiting dialogs. The flag is
  // written to the options file at once, so that the help does not open by itself after later
  // battles.
  if (g_pOptions && !g_pOptions->m_abHelpShown[kHelpSet]) {
    NewDialog(new CDlgHelp(kHelpSet, true));
    g_pOptions->m_abHelpShown[kHelpSet] = true;
    (void)GAME_WriteOptionsFile(*g_pOptions);
  }
  return 0;
}

HRESULT CDDModeAfbtBrask::SpecificAction() {
  // At most one queued dialog opens per call, and not before the current one has gone.
  if (!m_pCurrentDialog && m_PendingDialogs.GetCount() > 0) NewDialog(m_PendingDialogs.PopFront());
  if (m_pScene) {
    for (int32_t id = m_nLevelUpArrowBase; id < m_nLevelUpArrowBase + 100; ++id) {
      CDDSprite* p = m_pScene->GetSprite(id);
      if (!p) continue;
      if (m_pCurrentDialog) {
        p->SetVisible(false);
      } else if (p->IsVisible() && m_nFrameCounter % 3 == 0) {
        // The arrow moves one column every third frame and wraps to 0 after the last: with 8
        // columns, 7 is followed by 0. Without an image set it counts as one column and stays at
        // 0.
        const int32_t nCols = p->m_pImageSet ? p->m_pImageSet->m_nCols : 1;
        p->SetColumn(p->GetColumn() + 1 >= nCols ? 0 : p->GetColumn() + 1);
      }
    }
  }
  ++m_nFrameCounter;
  return CDDMode::SpecificAction();
}

// The menu needs no payload, so SignalModeChange leaves the campaign record where it is.
void CDDModeAfbtBrask::OnVideoFinished() { (void)SignalModeChange(MODE_MENU); }
