/*
 * Builds the after-battle screen of the scripted campaign on top of the Brask one and answers its
 * mouse moves. Init does nearly all the work in a fixed order: scene, credits to the persons,
 * buttons and labels, the statistics pages, the reward items, and at last the choice of what is
 * visible at the start. Pages are built in full and then hidden, so changing page only switches
 * visibility. Captured items and joining persons go as dialogs into m_PendingDialogs and are not
 * opened on the spot. NextModeAfterOk turns the kind of battle into the mode that follows.
 */
#include "afterbattle/DDModeAfbtUlvo.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "afterbattle/records/AfbtInfo.h"
#include "campaign/CampaignData.h"
#include "campaigndlg/DDDlgPersonsList.h"
#include "campaigndlg/DDDlgSpecialItemsList.h"
#include "campaigndlg/DDDlgUlvoGeneralInfo.h"
#include "dialogs/DialogParts.h"
#include "engine2d/render/Renderer.h"
#include "engine2d/scene/DDCmdBtn.h"
#include "engine2d/scene/DDStaticScene.h"
#include "engine2d/scene/TextBlock.h"
#include "foundation/io/Log.h"
#include "foundation/math/RandStream.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "nations/WrldInfluenceMap.h"
#include "persons/Person.h"
#include "persons/SpecialItem.h"
#include "persons/SpecialItemList.h"
#include "campaign/Castle.h"
#include "platform/WinMessages.h"
#include "shell/CursorStyles.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/ModeIds.h"

namespace {
std::string UlvoVariant(const char* pszRelative) { return FILE_AddVariantFolder(pszRelative); }
}  // namespace

// Sets layout values only. The scene does not exist before Init, so nothing here may create texts
// or sprites.
CDDModeAfbtUlvo::CDDModeAfbtUlvo(CDDInterModeData* pHandOver) : CDDModeAfbtBrask(pHandOver) {
  m_nPanelSpriteBase = 29663;
  m_nLevelUpArrowBase = 29764;
  m_ptPanelBackground = CPoint2i(78, 0);
  // The rows closer to the panel's edge, in the Ulvo texts; the medals tell of themselves on the
  // hover line.
  m_nRowIndent = 3;
  const int32_t kLabels[5] = {0, 2846, 3774, 3775, 3773};
  std::copy(kLabels, kLabels + 5, m_anRowLabelTemplates);
  m_pszFirstRowLabelTag = "LOCALTEXT_Ulvo_GENERAL_INFO_CURRENT_DIV_GENERALS_LEVEL";
  m_nRowValueTemplate = m_nEnemyKillsTemplate = 2678;
  m_bMedalTooltipBars = false;
}

void CDDModeAfbtUlvo::ShowNationBattleStatistics() {
  CNation* pNation = GetTallyNation(true);
  // Without a nation to take the tallies from, the band is left out altogether.
  if (!pNation) return;
  NewTextFromTemplate(1853, 4307, CPoint2i(8, 5), nullptr);
  if (const CTextBlock* p = DLG_GetTextBlockByTag("LOCALTEXT_Ulvo_AFBT_BATTLE_STATISTICS"))
    m_pStaticScene->NewTextBlockLike(2422, p, CPoint2i(8, 59));
  // Opponents' B, own A, own B, opponents' A, in the order of the Brask band.
  const int32_t xs[4] = {8, 260, 513, 766};
  // Each entry is the index into m_anBattleTallies for the column at the same place in xs: the
  // second column, at x 260, reads tally 0.
  const int tallies[4] = {2, 0, 3, 1};
  for (int i = 0; i < 4; ++i) {
    NewTextFromTemplate(1854 + i, 4308 + i, CPoint2i(xs[i], 31), nullptr);
    // Numbers stand 202 pixels right of their labels, so the column at 260 has its number at 462.
    // Labels take ids 1854 to 1857 and numbers 1858 to 1861.
    NewNumberText(1858 + i, 2678, CPoint2i(xs[i] + 202, 31), pNation->m_anBattleTallies[tallies[i]]);
  }
}

CPoint2i CDDModeAfbtUlvo::GetGeneralPanelPos(int nIndex, int /*nCount*/) const {
  // Three panels to a row, 336 apart across and 132 down: index 4 falls in the second column of
  // the second row, at (347, 303).
  return {11 + 336 * (nIndex % 3), 171 + 132 * (nIndex / 3)};
}

// The lord matters only in a tournament, where his nation picks the banner. In other battles both
// main buttons get the same clan panel.
std::string CDDModeAfbtUlvo::SideButtonPicture(CPerson* pLord) const {
  const CAfbtInfo& info = *m_pAfbtInfo;
  const CCampaignData* pCampaign = info.m_pCampaignData;
  char path[260];
  if (info.m_nBattleKind == AFBT_BATTLE_TOURNAMENT) {
    const CNation* pNation = pLord && pCampaign ? pCampaign->m_nationList.GetNationByID(pLord->m_nNationID) : nullptr;
    int nBanner = pNation ? pNation->m_nFlagID : 0;
    // A missing nation keeps banner 0, while a flag outside 0..7 falls back to banner 1.
    if (nBanner < 0 || nBanner > 7) nBanner = 1;
    // The number is padded to three digits, so flag 5 reads "005". The variant folder is already
    // put in front here, which is why this path is returned as it is, while the mission path below
    // still goes through UlvoVariant.
    std::snprintf(path, sizeof path, "%simages\\cmn\\ulvo_cmn_btn_NationBanner%.3d.bmp", FILE_GetVariantFolder(), nBanner);
    return path;
  }
  // Any other battle shows the clan panel of the mission (mission 3's outside 1..30).
  int nStep = pCampaign ? pCampaign->m_nMissionStep : 0;
  if (nStep < 1 || nStep > 30) nStep = 3;
  std::snprintf(path, sizeof path, "images\\afbt\\afbt_ClanInfoPanel_mission%denemy.BMP", nStep);
  return UlvoVariant(path);
}

HRESULT CDDModeAfbtUlvo::Init() {
  CAfbtInfo& info = *m_pAfbtInfo;
  GAME_SetCursorStyle(CURSOR_STYLE_WAIT, true);
  if (info.m_pCampaignData) (void)info.m_pCampaignData->DataLooksGood();
  if (info.IsMultiplayer()) LoadMultiArmyRecord();
  CPerson* pPlayerLord = info.m_playerPersons.FindById(info.m_nPlayerLordID);
  CPerson* pEnemyLord = info.m_aEnemyPersons[0].FindById(info.m_anEnemyLordIDs[0]);
  // Both pointers name one scene. Texts are made through m_pStaticScene but hidden and looked up
  // through m_pScene, so both must be set before anything is built.
  m_pStaticScene = new CDDStaticScene;
  m_pScene = m_pStaticScene;
  // The one failure that ends Init; what is built further down does without a picture or tests for
  // it where needed.
  if (!m_pStaticScene->NewBackground(FILE_GetFileName(info.m_bPlayerWon ? 218 : 219).c_str())) return E_FAIL;
  m_pStaticScene->NewImageSet(UlvoVariant("images\\bttl\\interface\\bttl_icon_IfcMoraleStrengthBar.bmp").c_str(), 545,
                              20, 5, nullptr, false);
  // The credits come before the level check, so that CheckLevelUps sees what the persons gained in
  // this battle.
  ApplyResultsToPersons();
  CheckLevelUps();
  m_pOkButton = m_pStaticScene->NewRolloverCmb3(FILE_GetFileName(215).c_str(), 0, 0, 934, 747, 1, true, false, CPoint2i(2, 2));
  DLG_SetButtonLabel(m_pOkButton, "LOCALTEXT_Ulvo_BUTTON_LABEL_CONFIRM_OK", 1863, CPoint2i(0, 3));
  // Starts out empty; UpdateTooltip finds it by its id and fills it.
  if (CTextBlock* pLine = m_pStaticScene->NewTextBlock(AFBT_ULVO_HOVER_TEXT, 0, u"", CPoint2i(10, 710)))
    pLine->m_nZ = 110;
  const struct {
    int32_t nSet;
    const char* pszPath;
    int32_t nRows, nCols;
  } kSets[] = {{531, "images\\cmn\\cmn_unit_types.bmp", 5, 4},
               {532, "images\\cmn\\cmn_icon_GoldRewardStar.bmp", 5, 1},
               {535, "images\\cmn\\cmn_icon_bigRuler.bmp", 1, 1},
               {536, "images\\cmn\\cmn_icon_bigSpouse.bmp", 1, 1},
               {537, "images\\cmn\\cmn_icon_bigChild.bmp", 1, 1},
               {538, "images\\cmn\\cmn_icon_bigOtherRoyalFamilyMember.bmp", 1, 1}};
  for (const auto& s : kSets)
    m_pStaticScene->NewImageSet(UlvoVariant(s.pszPath).c_str(), s.nSet, s.nRows, s.nCols, nullptr, true);
  // A lord id of -1 means that the side took no part. These two flags decide on buttons, labels
  // and statistics below and on the nations whose items are collected, so they have to stand
  // before all of that.
  m_bHasAlly = info.m_anAllyLordIDs[0] != -1;
  m_bHasSecondEnemy = info.m_anEnemyLordIDs[1] != -1;
  const bool bTournament = info.m_nBattleKind == AFBT_BATTLE_TOURNAMENT;
  m_pStaticScene->NewImageSet(SideButtonPicture(pPlayerLord).c_str(), 546, 1, 3, nullptr, false);
  m_apSideButtons[0] = m_pStaticScene->NewCmb2(546, AFBT_PAGE_PLAYER, 5, 83, 0);
  if (bTournament && info.m_pCampaignData) ShowNationBanner(info.m_pCampaignData->m_nPlayerNationID);
  // The pressed button, m_pPressedSideButton and m_nCurrentPage must agree with the page shown at
  // the end of Init, which is the player's.
  if (m_apSideButtons[0]) m_apSideButtons[0]->SetPressed(true);
  m_pPressedSideButton = m_apSideButtons[0];
  m_nCurrentPage = AFBT_PAGE_PLAYER;
  m_pStaticScene->NewImageSet(SideButtonPicture(pEnemyLord).c_str(), 547, 1, 3, nullptr, false);
  m_apSideButtons[2] = m_pStaticScene->NewCmb2(547, AFBT_PAGE_ENEMY, 515, 83, 0);
  if (bTournament && pEnemyLord) ShowNationBanner(pEnemyLord->m_nNationID);
  // The side number picks both the lord and the slot in m_apSideButtons. A side without a known
  // nation gets flag 0.
  auto flagButton = [&](int nSide, int32_t nSet, int32_t nID, int32_t x) {
    CPerson* pLord = info.GetSidePersons(nSide).FindById(info.GetSideLordID(nSide));
    const CNation* pNation =
        pLord && info.m_pCampaignData ? info.m_pCampaignData->m_nationList.GetNationByID(pLord->m_nNationID) : nullptr;
    char path[260];
    std::snprintf(path, sizeof path, "%simages\\cmn\\nationflags\\cmn_btn_NationFlag%.3d.bmp", FILE_GetVariantFolder(),
                  pNation ? pNation->m_nFlagID : 0);
    m_apSideButtons[nSide] = m_pStaticScene->NewCmb3(path, nSet, nID, x, 83 + 95, 200, false);
  };
  if (m_bHasAlly) flagButton(1, 4, AFBT_PAGE_ALLY, 5);
  if (m_bHasSecondEnemy) flagButton(3, 5, AFBT_PAGE_SECOND_ENEMY, 515);
  const int32_t x0 = GetPanelOffset().m_nX;
  // The id nFirst + 3 is skipped, so the score's label sits at nFirst + 4 here just as in the
  // panels of five lines.
  auto labels4 = [&](int32_t nFirst, const CPoint2i& o) {
    NewTextFromTemplate(nFirst, 2678, o, nullptr);
    NewTextFromTemplate(nFirst + 1, 2675, o + CPoint2i(15, 15), nullptr);
    NewTextFromTemplate(nFirst + 2, 2676, o + CPoint2i(15, 30), nullptr);
    NewTextFromTemplate(nFirst + 4, 2846, o + CPoint2i(0, 45), nullptr);
  };
  auto labels5 = [&](int32_t nFirst, const CPoint2i& o) {
    NewTextFromTemplate(nFirst, 2678, o, nullptr);
    NewTextFromTemplate(nFirst + 1, 2675, o + CPoint2i(10, 15), nullptr);
    NewTextFromTemplate(nFirst + 2, 2676, o + CPoint2i(10, 30), nullptr);
    NewTextFromTemplate(nFirst + 3, 2677, o + CPoint2i(10, 45), nullptr);
    NewTextFromTemplate(nFirst + 4, 2846, o + CPoint2i(0, 60), nullptr);
  };
  // Labels take the panel offset here, whereas the statistics calls below add it themselves and
  // get a bare x. The own labels at offset + 126 thus have their numbers at offset + 306.
  labels4(2, CPoint2i(x0 + 126, 89));
  labels4(22, CPoint2i(x0 + 638, 89));
  if (m_bHasAlly) labels5(12, CPoint2i(x0 + 15, 178));
  if (m_bHasSecondEnemy) labels5(27, CPoint2i(x0 + 525, 178));
  ShowOwnStatistics(CPoint2i(116, 89));
  ShowEnemyStatistics(0, CPoint2i(628, 89));
  m_pStaticScene->NewImageSet(UlvoVariant("images\\afbt\\afbt_GeneralInfoPanel.bmp").c_str(), 543, 1, 1, nullptr, false);
  m_pStaticScene->NewImageSet(UlvoVariant("images\\cmn\\general_info_lvlUpArrow.bmp").c_str(), 544, 1, 8, nullptr, true);
  BuildUnitsPage();
  PlayResultMusic();
  BuildStatisticsPage();
  BuildSecondStatisticsPage();
  if (m_bHasAlly) {
    // The same point as for the player's numbers; ShowAllyStatistics moves down to the lower panel
    // by itself.
    ShowAllyStatistics(CPoint2i(116, 89));
    ShowAllySide(false);
  }
  if (m_bHasSecondEnemy) {
    ShowEnemyStatistics(1, CPoint2i(628, 89));
    ShowSecondEnemySide(false);
  }
  // Has to run before the medals are created, since it sets m_nRewardMedals from the score.
  CountRewardMedals();
  CreateRewardMedals(CPoint2i(12, 712));
  if (info.m_pCampaignData) {
    // Decides who gets the items and fills the list of captured ones that the dialog further down
    // shows; the player only learns of the outcome there.
    ChooseRewardItems();
    if (info.m_nBattleKind == AFBT_BATTLE_MISSION) ShowNationBattleStatistics();
  }
  // The opening view: the player's side, the first page of rows and the medals. It comes after all
  // pages are built, so that nothing made earlier stays visible by accident.
  ShowOwnSide(true);
  ShowEnemySide(false);
  ShowFirstPageRows(true);
  ShowSecondPageRows(false);
  ShowMedalPanel(true);
  if (!m_listCapturedItems.empty()) {
    m_PendingDialogs.AddTail(new CDDDlgSpecialItemsList(
        CPoint2i(72, 211), m_listCapturedItems,
        UlvoVariant("Images\\wrld\\dlg_bkgnd_default.bmp").c_str(),
        UlvoVariant("Images\\cmn\\dlg_special_items_upper_layer_big.bmp").c_str(),
        "LOCALTEXT_Ulvo_DIALOG_SPECIALITEMS_LIST_LABEL_FROM_ENEMY", CPoint2i(246, 242)));
  }
  // Queued behind the items' dialog, if there is one.
  ShowJoiningPersons();
  m_pStaticScene->NewSprite3(UlvoVariant("images\\cmn\\avi_bkgrnd.bmp").c_str(), 1049, 30067, 1, 1, 0, 0, 32667, false);
  if (CDDSprite* p = m_pStaticScene->GetSprite(30067)) p->SetVisible(false);
  m_pStaticScene->SetCursorVisible(true);
  // Takes back the wait cursor set at the start of Init.
  if (g_pRenderer) g_pRenderer->PopCursor();
  return 0;
}

int CDDModeAfbtUlvo::NextModeAfterOk() const {
  const CCampaignData* pCampaign = m_pAfbtInfo->m_pCampaignData;
  switch (m_pAfbtInfo->m_nBattleKind) {
    // Step 30 is the last mission. Without campaign data the answer is the mission screen.
    case AFBT_BATTLE_MISSION: return pCampaign && pCampaign->m_nMissionStep == 30 ? MODE_CMPGNEND : MODE_MISSION;
    case AFBT_BATTLE_TOURNAMENT: return MODE_TOURNAMENT;
    case AFBT_BATTLE_MULTIPLAYER: return MODE_MENU;
    // The scripted campaign has no other battles: OK does not leave.
    default: return -1;
  }
}

// Only mission steps 5, 8 and 12 bring new persons, through events 55, 56 and 57; after other
// steps nothing is applied and no dialog appears.
void CDDModeAfbtUlvo::ShowJoiningPersons() {
  CCampaignData* pCampaign = m_pAfbtInfo->m_pCampaignData;
  if (!pCampaign) return;
  const int nStep = pCampaign->m_nMissionStep;
  const int32_t nEvent = nStep == 5 ? 55 : nStep == 8 ? 56 : nStep == 12 ? 57 : -1;
  if (nEvent == -1) return;
  CIntList first, second;
  // This does more than ask: it applies the event to the campaign. The ids in the first list are
  // those shown as joining; the second is not used here.
  pCampaign->ApplyBattleOutcome(nEvent, 1, first, second);
  CPersonList joined;
  // Ids that are not among the campaign's persons are left out, and if none remains no dialog is
  // queued.
  for (int32_t id : first.m_lstValues)
    if (CPerson* p = pCampaign->m_personList.FindById(id)) joined.AddTail(p);
  if (joined.GetCount() == 0) return;
  m_PendingDialogs.AddTail(new CDDDlgPersonsList(
      CPoint2i(72, 211), joined, UlvoVariant("Images\\wrld\\dlg_bkgnd_default.bmp").c_str(),
      UlvoVariant("Images\\cmn\\dlg_special_items_upper_layer_big.bmp").c_str(),
      "LOCALTEXT_Ulvo_DIALOG_PERSON_LIST_LABEL_ENEMY_JOIN_US", CPoint2i(246, 242)));
}

// Settles the items of the fallen. After a victory with the flag set, the enemy's items are drawn
// for the player; otherwise the items of both sides are lost or scattered. Multiplayer battles
// change nothing.
void CDDModeAfbtUlvo::ChooseRewardItems() {
  CAfbtInfo& info = *m_pAfbtInfo;
  CCampaignData* pCampaign = info.m_pCampaignData;
  if (!pCampaign || info.IsMultiplayer()) return;
  m_listCapturedItems.clear();
  CPerson* pLord = info.m_playerPersons.FindById(info.m_nPlayerLordID);
  CSpecialItemList E;
  GetEnemyNationItems(E);
  if (info.m_bPlayerWon && info.m_playerResults.m_bFlag) {
    // The player's own fallen keep their items.
    DrawRewardItems(E);
    // A lord without a nation cannot pass the items on; they are listed all the same.
    if (pLord && pLord->m_nNationID != -1)
      for (CSpecialItem* pItem : m_listCapturedItems) pItem->GiveToNation(pLord->m_nNationID);
  } else {
    CSpecialItemList own;
    GetOwnNationItems(own);
    // Moves the nodes over and leaves the own list empty, so the loop below treats both sides'
    // items alike.
    E.m_lstItems.splice(E.m_lstItems.end(), own.m_lstItems);
    const bool bScripted = info.m_nBattleKind == AFBT_BATTLE_MISSION || info.m_nBattleKind == AFBT_BATTLE_TOURNAMENT;
    // Scripted battles never scatter items, so no castle is sought for them.
    CCastle* pCastle = bScripted ? nullptr : FindScatterCastle(pLord);
    for (CSpecialItem* pItem : E.m_lstItems) {
      if (!pItem) continue;
      // In a scripted battle each item ends up with no owner and no nation. Elsewhere a roll of 0
      // does the same and a roll of 1 puts the item in the castle; without a castle no number is
      // drawn and the item stays as it was.
      if (bScripted || (pCastle && RandomInt(0, 1, 0, __FILE__, __LINE__) == 0)) {
        pItem->m_nOwnerID = -1;
        pItem->m_nNationID = -1;
      } else if (pCastle) {
        pItem->PlaceInCastle(pCastle->m_nID);
      }
    }
  }
  // Drops the pointers only; the items themselves remain in the campaign's list.
  E.m_lstItems.clear();
}

void CDDModeAfbtUlvo::ShowGeneralInfo(CPerson* pPerson) {
  CPersonList* pSide = FindSideList(pPerson);
  // A person who is in none of the sides' lists gets no dialog.
  if (!pSide) return;
  // The player's own generals show every page; the others their biography and kills only.
  const bool bOwn = pSide == &m_pAfbtInfo->m_playerPersons;
  NewDialog(new CDDDlgUlvoGeneralInfo(CPoint2i(162, 88), pPerson, *pSide, m_pAfbtInfo->m_pCampaignData, true,
                                      bOwn, bOwn, bOwn, true, bOwn, false, false, false, false, false));
}

// Runs on each mouse move and writes into the one hover line. Over nothing, or over a sprite
// without a text of its own, the line is emptied.
void CDDModeAfbtUlvo::UpdateTooltip(const CPoint2i& pt) {
  CTextBlock* pLine = m_pScene ? m_pScene->GetTextBlock(AFBT_ULVO_HOVER_TEXT) : nullptr;
  if (!pLine) return;
  CDDSprite* p = m_pScene->GetSpriteAtPoint(pt, false, nullptr, false, false);
  // The -1 for no sprite must not match any case below, because id 0 is a real one: the OK button.
  const int32_t id = p ? p->m_nID : -1;
  const char* pszKey = nullptr;
  if (id == 0) pszKey = "LOCALTEXT_Irda_TOOLTIP_AFBT_OK";
  else if (id == AFBT_PAGE_PLAYER) pszKey = "LOCALTEXT_Irda_TOOLTIP_AFBT_MY_NATION_FLAG";
  else if (id == AFBT_PAGE_ENEMY) pszKey = "LOCALTEXT_Irda_TOOLTIP_AFBT_ENEMY_NATION_FLAG";
  else if (id >= AFBT_FIRST_MEDAL && id <= AFBT_FIRST_MEDAL + 5) pszKey = "LOCALTEXT_Ulvo_TOOLTIP_AFBT_REWARD_MEDAL";
  else if (id >= AFBT_FIRST_PORTRAIT && id <= 113) pszKey = "LOCALTEXT_Irda_TOOLTIP_AFBT_GENERALS";
  if (!pszKey) {
    pLine->SetText(u"");
    return;
  }
  const CTextBlock* pText = DLG_GetTextBlockByTag(pszKey);
  // A key is only chosen for a sprite's id, so p is set here. Over a translucent sprite, or when
  // the text is missing, the line keeps what it showed before.
  if (!(p->m_dwFlags & RF_TRANSLUCENT) && pText && pText->GetText()) pLine->SetText(pText->GetText());
}

LRESULT CDDModeAfbtUlvo::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  LogMessage(LOG_TRACE, "CDDModeAfbtUlvo::SpecificHandleMessage\n");
  // The base class still receives the move afterwards, so its own handling goes on as for other
  // messages.
  if (nMessage == plat::WM_MOUSEMOVE) UpdateTooltip(CPoint2i(plat::GET_X_LPARAM(lParam), plat::GET_Y_LPARAM(lParam)));
  return CDDModeAfbtBrask::SpecificHandleMessage(hwnd, nMessage, wParam, lParam);
}
