/*
 * Builds the Irda after-battle screen, switches between its side pages and lets the player drag
 * reward medals onto generals. Init creates the pages up front and leaves the player's page
 * showing; SwitchPage later only changes what is visible. SpecificHandleMessage passes mouse moves
 * to the hover code and button releases to DropMedal, the OK button and the side buttons.
 * DropMedal opens a dialog that HandleDialogClosing settles, and m_nDraggedMedalID ties the two
 * together, with -1 for no medal in hand. Leaving goes through SignalModeChange, which attaches
 * the battle's outcome for the campaign map.
 */
#include "afterbattle/DDModeAfbtIrda.h"

#include <cstdio>

#include "afterbattle/records/AfbtInfo.h"
#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "dialogs/DDDlgClickableImage.h"
#include "dialogs/DDDlgConfirm.h"
#include "dialogs/DialogParts.h"
#include "engine2d/render/Renderer.h"
#include "engine2d/scene/DDCmdBtn.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/DDStaticScene.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/io/Log.h"
#include "foundation/math/RandStream.h"
#include "menus/records/TournamentInfo.h"
#include "menus/records/WorldInfo.h"
#include "multiplayer/MultiArmyRecord.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"
#include "persons/SpecialItem.h"
#include "persons/SpecialItemList.h"
#include "platform/WinMessages.h"
#include "shell/CursorStyles.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/InterModeData.h"
#include "shell/ModeIds.h"

namespace {
constexpr int32_t kIrdaOkFile = 215;
// The player and the ally use the left anchor, both enemies the right one.
const CPoint2i kIrdaLeftAnchor(50, 35);
const CPoint2i kIrdaRightAnchor(700, 35);
const CPoint2i kIrdaDialogPos(213, 171);
// Looked up both when the dialog is opened and when it closes; the resulting text id doubles as
// the dialog's id, by which the closing dialog is recognised.
constexpr const char* kIrdaMedalTag = "LOCALTEXT_Irda_AFBT_CONFIRM_REWARD";

std::string IrdaVariant(const char* pszRelative) { return FILE_AddVariantFolder(pszRelative); }
}  // namespace

// The order of steps matters: the current page is set before the portraits are built, the panels
// exist before the rows that hang on them, and the other sides are hidden only after their sprites
// and texts exist.
HRESULT CDDModeAfbtIrda::Init() {
  CAfbtInfo& info = *m_pAfbtInfo;
  GAME_SetCursorStyle(CURSOR_STYLE_WAIT, true);
  if (info.m_pCampaignData) (void)info.m_pCampaignData->DataLooksGood();
  if (info.IsMultiplayer()) LoadMultiArmyRecord();
  CPerson* pPlayerLord = info.m_playerPersons.FindById(info.m_nPlayerLordID);
  CPerson* pEnemyLord = info.m_aEnemyPersons[0].FindById(info.m_anEnemyLordIDs[0]);
  m_pStaticScene = new CDDStaticScene;
  m_pScene = m_pStaticScene;
  // The background is the one image whose failure ends Init with E_FAIL; a missing button is
  // tolerated by the null checks further on.
  if (!m_pStaticScene->NewBackground(FILE_GetFileName(info.m_bPlayerWon ? 218 : 219).c_str())) return E_FAIL;
  // Comes before the pages are built, because their rows read level and merit straight from the
  // persons.
  ApplyResultsToPersons();
  m_pOkButton = m_pStaticScene->NewRolloverCmb3(FILE_GetFileName(kIrdaOkFile).c_str(), 0, 0, 934, 747, 1, true, false,
                                                CPoint2i(2, 2));
  // The last two numbers are rows, then columns: set 532 is a single column of five rows, which is
  // why AddPortraitIcons picks a star by row.
  const struct {
    int32_t nSet;
    const char* pszPath;
    int32_t nRows, nCols;
  } kSets[] = {{533, "images\\cmn\\cmn_icon_JobType.bmp", 1, 15},
               {531, "images\\cmn\\cmn_icon_DivType.bmp", 5, 5},
               {532, "images\\cmn\\cmn_icon_GoldRewardStar.bmp", 5, 1},
               {534, "images\\cmn\\cmn_icon_bigPortraitStatus.bmp", 20, 5},
               {535, "images\\cmn\\cmn_icon_bigRuler.bmp", 1, 1},
               {536, "images\\cmn\\cmn_icon_bigSpouse.bmp", 1, 1},
               {537, "images\\cmn\\cmn_icon_bigChild.bmp", 1, 1},
               {538, "images\\cmn\\cmn_icon_bigOtherRoyalFamilyMember.bmp", 1, 1}};
  for (const auto& s : kSets)
    m_pStaticScene->NewImageSet(IrdaVariant(s.pszPath).c_str(), s.nSet, s.nRows, s.nCols, nullptr, true);
  // A lord id of -1 means that the side did not take part; its button, label panel and statistics
  // are then left out.
  m_bHasAlly = info.m_anAllyLordIDs[0] != -1;
  m_bHasSecondEnemy = info.m_anEnemyLordIDs[1] != -1;
  // The side buttons show the flag of the lord's nation (0 without one).
  CCampaignData* pCampaign = info.m_pCampaignData;
  // The lord's own nation comes first. Only when that gives none, in multiplayer, does the army
  // record decide: side 0 takes its nation, and the other sides take the first id of its list, or
  // -1 when the list is empty.
  auto flagOf = [&](CPerson* pLord, int nSide) -> int32_t {
    CNation* pNation = pLord && pCampaign ? pCampaign->m_nationList.GetNationByID(pLord->m_nNationID) : nullptr;
    if (!pNation && info.IsMultiplayer() && m_pMultiArmyRecord && pCampaign) {
      const int32_t nID = nSide == 0 ? m_pMultiArmyRecord->m_nNationID
                          : m_pMultiArmyRecord->m_listIDs.IsEmpty() ? -1
                                                                    : m_pMultiArmyRecord->m_listIDs.GetFirst();
      pNation = pCampaign->m_nationList.GetNationByID(nID);
    }
    return pNation ? pNation->m_nFlagID : 0;
  };
  auto sideButton = [&](int nSide, int32_t nSet, int32_t nNumber, const CPoint2i& pt) {
    CPerson* pLord = info.GetSidePersons(nSide).FindById(info.GetSideLordID(nSide));
    char path[260];
    // The flag number is padded to three digits, so flag 7 gives cmn_btn_NationFlag007.bmp and a
    // side without a nation gives 000.
    std::snprintf(path, sizeof path, "%simages\\cmn\\nationflags\\cmn_btn_NationFlag%.3d.bmp", FILE_GetVariantFolder(),
                  flagOf(pLord, nSide));
    m_apSideButtons[nSide] = m_pStaticScene->NewCmb3(path, nSet, nNumber, pt.m_nX, pt.m_nY, 200, false);
  };
  sideButton(0, 2, AFBT_PAGE_PLAYER, CPoint2i(50, 52));
  if (m_apSideButtons[0]) m_apSideButtons[0]->SetPressed(true);
  m_pPressedSideButton = m_apSideButtons[0];
  // Has to be set before BuildUnitsPage, since AddPortraitIcons adds icons only while the player's
  // page is current.
  m_nCurrentPage = AFBT_PAGE_PLAYER;
  sideButton(2, 3, AFBT_PAGE_ENEMY, CPoint2i(700, 52));
  if (m_bHasAlly) sideButton(1, 4, AFBT_PAGE_ALLY, CPoint2i(50, 147));
  if (m_bHasSecondEnemy) sideButton(3, 5, AFBT_PAGE_SECOND_ENEMY, CPoint2i(700, 147));
  (void)pPlayerLord;
  (void)pEnemyLord;
  // The label panels beside the side buttons.
  auto x0Of = [&](int nSide, const CPoint2i& anchor) {
    // The text starts 10 pixels right of the button: with the anchor at 50 and a button 64 wide,
    // x0 is 124. A missing button counts as width 0.
    const CDDCmdBtn* p = m_apSideButtons[nSide];
    return anchor.m_nX + (p ? p->m_nWidth : 0) + 10;
  };
  // Leaves out id nFirst + 3, so that the last text has offset 4 here as in panel5. The two calls
  // use ids 2, 3, 4, 6 and 22, 23, 24, 26.
  auto panel4 = [&](int32_t nFirst, int32_t x0) {
    NewTextFromTemplate(nFirst, 2678, CPoint2i(x0, 35), nullptr);
    NewTextFromTemplate(nFirst + 1, 2675, CPoint2i(x0 + 10, 50), nullptr);
    NewTextFromTemplate(nFirst + 2, 2676, CPoint2i(x0 + 10, 65), nullptr);
    NewTextFromTemplate(nFirst + 4, 2846, CPoint2i(x0, 80), nullptr);
  };
  auto panel5 = [&](int32_t nFirst, int32_t x0) {
    NewTextFromTemplate(nFirst, 2678, CPoint2i(x0, 130), nullptr);
    NewTextFromTemplate(nFirst + 1, 2675, CPoint2i(x0 + 10, 145), nullptr);
    NewTextFromTemplate(nFirst + 2, 2676, CPoint2i(x0 + 10, 160), nullptr);
    NewTextFromTemplate(nFirst + 3, 2677, CPoint2i(x0 + 10, 175), nullptr);
    NewTextFromTemplate(nFirst + 4, 2846, CPoint2i(x0, 190), nullptr);
  };
  panel4(2, x0Of(0, kIrdaLeftAnchor));
  panel4(22, x0Of(2, kIrdaRightAnchor));
  if (m_bHasAlly) panel5(12, x0Of(1, kIrdaLeftAnchor));
  if (m_bHasSecondEnemy) panel5(27, x0Of(3, kIrdaRightAnchor));
  NewTextFromTemplate(46, 2846, CPoint2i(430, 140), nullptr);
  NewTextFromTemplate(47, 3774, CPoint2i(430, 155), nullptr);
  NewTextFromTemplate(48, 3775, CPoint2i(430, 170), nullptr);
  NewTextFromTemplate(49, 3773, CPoint2i(430, 185), nullptr);
  ShowOwnStatistics(kIrdaLeftAnchor);
  ShowEnemyStatistics(0, kIrdaRightAnchor);
  CreateStatIcons(0);
  CreateStatIcons(2);
  if (m_bHasAlly) CreateStatIcons(1);
  if (m_bHasSecondEnemy) CreateStatIcons(3);
  // Creates the panel sprites that both statistics pages look up by id, so it cannot move below
  // them.
  BuildUnitsPage();
  PlayResultMusic();
  BuildStatisticsPage();
  BuildSecondStatisticsPage();
  if (m_bHasAlly) {
    ShowAllyStatistics(kIrdaLeftAnchor);
    // The ally's sprites and texts have just been made and must not show over the player's page;
    // the second enemy is treated alike below.
    ShowAllySide(false);
  }
  if (m_bHasSecondEnemy) {
    ShowEnemyStatistics(1, kIrdaRightAnchor);
    ShowSecondEnemySide(false);
  }
  // The count comes first because CreateRewardMedals loops up to m_nRewardMedals.
  CountRewardMedals();
  CreateRewardMedals(CPoint2i(40, 650));
  if (pCampaign) {
    ChooseRewardItems();
    CreateRewardItemButtons();
  }
  // Sets the opening state to match the side button pressed above: the player's sprites, rows,
  // medals and items on, the enemy's sprites off.
  ShowOwnSide(true);
  ShowEnemySide(false);
  ShowFirstPageRows(true);
  ShowMedalPanel(true);
  ShowItemPanel(true);
  if (CTextBlock* p = m_pStaticScene->NewTextBlock(1851, 0, u"Printing World Mode Debug Info to file", CPoint2i(300, 10)))
    p->m_dwFlags |= RF_HIDDEN;
  if (CTextBlock* p = m_pStaticScene->NewTextBlock(1852, 0, u"Printing Battle Mode Debug Info to file", CPoint2i(300, 25)))
    p->m_dwFlags |= RF_HIDDEN;
  m_pStaticScene->SetCursorVisible(true);
  if (g_pRenderer) g_pRenderer->PopCursor();
  return 0;
}

// Pairs the texts of a page with the sprites of its side, so both have to be switched together.
// The medal and item panels belong to the player's page alone; an unknown page number changes
// nothing.
void CDDModeAfbtIrda::ShowPage(int32_t nPage, bool bShow) {
  switch (nPage) {
    case AFBT_PAGE_PLAYER:
      ShowFirstPageRows(bShow);
      ShowOwnSide(bShow);
      ShowMedalPanel(bShow);
      ShowItemPanel(bShow);
      break;
    case AFBT_PAGE_ALLY:
      ShowSecondPageTexts(bShow);
      ShowAllySide(bShow);
      break;
    case AFBT_PAGE_ENEMY:
      ShowSecondPageRows(bShow);
      ShowEnemySide(bShow);
      break;
    case AFBT_PAGE_SECOND_ENEMY:
      ShowThirdPageTexts(bShow);
      ShowSecondEnemySide(bShow);
      break;
    default:
      break;
  }
}

// The old page is hidden before the new one is shown, and its button is released while
// m_nCurrentPage still names it. The new button is not pressed here, because the caller switches
// only when it already is.
void CDDModeAfbtIrda::SwitchPage(int32_t nPage) {
  if (nPage == m_nCurrentPage) return;
  ShowPage(m_nCurrentPage, false);
  ShowPage(nPage, true);
  if (CDDCmdBtn* pOld = GetSideButton(m_nCurrentPage)) pOld->SetPressed(false);
  m_nCurrentPage = nPage;
  m_pPressedSideButton = GetSideButton(nPage);
  if (m_pOkButton) m_pOkButton->SetPressed(false);
}

void CDDModeAfbtIrda::HoverPanels(const CPoint2i& pt) {
  static const int kSideOfPage[4] = {0, 1, 2, 3};
  // Closes the panel left open by the previous mouse move, stopping at the first one found, before
  // a new one may open.
  for (int side : {0, 2, 1, 3}) {
    if ((side == 1 && !m_bHasAlly) || (side == 3 && !m_bHasSecondEnemy)) continue;
    if (m_anShownGeneralPanel[side] != -1) {
      ShowGeneralPanel(side, false, m_anShownGeneralPanel[side]);
      break;
    }
  }
  // While a medal is being dragged no panel opens, so none covers the portraits it could be
  // dropped on.
  if (m_nDraggedMedalID != -1 || !m_pScene) return;
  CDDSprite* pTop = m_pScene->GetSpriteAtPoint(pt, false, nullptr, false, false);
  if (!pTop || (pTop->m_nID >= 1 && pTop->m_nID <= 5)) return;
  // The page number less AFBT_PAGE_PLAYER serves as the side index, so the page constants have to
  // run in the order of the sides.
  const int side = kSideOfPage[m_nCurrentPage - AFBT_PAGE_PLAYER];
  const int32_t nBase = AFBT_FIRST_PORTRAIT + 25 * side;
  for (int i = 0; i < AFBT_DIVISIONS; ++i) {
    if (!m_pAfbtInfo->GetSideResults(side).m_apDivisions[i]) continue;
    // Both ids follow the same scheme of 25 per side: for side 2 and slot 4 this one is 8517 + 50
    // + 4 = 8571. A hit on either sprite opens the panel, but only if that sprite is visible.
    const CDDSprite* pMark = m_pScene->GetSprite(8517 + 25 * side + i);
    const CDDSprite* pPortrait = m_pScene->GetSprite(nBase + i);
    if ((pMark && pMark->IsVisible() && pMark->HitTest(pt, false, false, false)) ||
        (pPortrait && pPortrait->IsVisible() && pPortrait->HitTest(pt, false, false, false))) {
      ShowGeneralPanel(side, true, i);
      return;
    }
  }
}

// Shows the child icons marked m_bShowSeparately only while the cursor is over their portrait.
// m_nHighlightedPortrait remembers the last sprite, so that its icons can be hidden when the
// cursor moves on.
void CDDModeAfbtIrda::HighlightAt(const CPoint2i& pt) {
  if (!m_pScene) return;
  auto setChildren = [&](int32_t nID, bool bShow) {
    auto it = m_mapMarkToPortrait.find(nID);
    CDDSprite* p = m_pScene->GetSprite(it != m_mapMarkToPortrait.end() ? it->second : nID);
    if (!p || !((nID >= 7 && nID <= 515) || (nID >= 8517 && nID <= 8617))) return;
    // Hiding works in every case, but showing also needs a visible portrait, so icons cannot
    // appear on their own on a hidden page.
    for (CDDSprite* c : p->m_listChildren.m_lstSprites)
      if (c->m_bShowSeparately) c->SetVisible(bShow && p->IsVisible());
  };
  CDDSprite* s = m_pScene->GetSpriteAtPoint(pt, false, nullptr, false, false);
  if (!s) {
    if (m_nHighlightedPortrait != -1) setChildren(m_nHighlightedPortrait, false);
    m_nHighlightedPortrait = -1;
    return;
  }
  if (s->m_nID == m_nHighlightedPortrait) return;
  if (m_nHighlightedPortrait != -1) setChildren(m_nHighlightedPortrait, false);
  setChildren(s->m_nID, true);
  // Ids outside the ranges above are remembered as well; for those the later call to hide does
  // nothing.
  m_nHighlightedPortrait = s->m_nID;
}

// The screen's own reactions come first, and the message then goes to the base class in every
// case, handled here or not.
LRESULT CDDModeAfbtIrda::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  LogMessage(LOG_TRACE, "CDDModeAfbtIrda::SpecificHandleMessage\n");
  const CPoint2i pt(plat::GET_X_LPARAM(lParam), plat::GET_Y_LPARAM(lParam));
  CAfbtInfo& info = *m_pAfbtInfo;
  switch (nMessage) {
    case plat::WM_MOUSEMOVE:
      HoverPanels(pt);
      HighlightAt(pt);
      break;
    case plat::WM_LBUTTONUP: {
      if (m_nDraggedMedalID != -1) DropMedal(pt);
      // OK counts only if it was already pressed and the button is released over it; letting go
      // elsewhere leaves the screen open.
      if (m_pOkButton && m_pOkButton->IsPressed() && m_pOkButton->HitTest(pt, true, false, false)) {
        // Stays -1 when the screen must not be left yet, for instance in a mission battle whose
        // film player still exists.
        int nNext = -1;
        switch (info.m_nBattleKind) {
          case AFBT_BATTLE_QUICK: nNext = MODE_MENU; break;
          case AFBT_BATTLE_TOURNAMENT: nNext = MODE_TOURNAMENT; break;
          // A mission battle waits for its film when it has one; without one OK leaves at once.
          case AFBT_BATTLE_MISSION:
            if (!m_pAviPlayer) nNext = MODE_MISSION;
            break;
          case AFBT_BATTLE_MULTIPLAYER:
            (void)UpdateMultiArmyRecord();
            nNext = MODE_MCONN;
            break;
          default:
            if (!m_pAviPlayer) {
              (void)WritePersonsFile();
              nNext = MODE_WRLD;
            }
            break;
        }
        if (nNext != -1) SignalModeChange(nNext);
      }
      bool bSwitched = false;
      if (m_nPressedSideButton != -1) {
        CDDCmdBtn* pButton = GetSideButton(m_nPressedSideButton);
        if (pButton && pButton->IsPressed() && pButton->HitTest(pt, true, false, false)) {
          // Releasing over the button of another page switches to it. Releasing away from it lets
          // the button up again, while the current page's button stays down to mark the page.
          if (m_nPressedSideButton != m_nCurrentPage) {
            SwitchPage(m_nPressedSideButton);
            bSwitched = true;
          }
        } else if (pButton && m_nPressedSideButton != m_nCurrentPage) {
          pButton->SetPressed(false);
        }
      }
      if (!bSwitched && m_pOkButton) m_pOkButton->SetPressed(false);
      break;
    }
    case plat::WM_RBUTTONDOWN: {
      if (!m_pScene || !info.m_pCampaignData) break;
      CIntList skip;
      skip.AddTail(8517);
      skip.AddTail(8617);
      CDDSprite* pHit = m_pScene->GetSpriteAtPoint(pt, false, &skip, false, false);
      // For a portrait, the value read here is the person id stored by BuildUnitsPage. A sprite
      // whose value matches nobody in the campaign's list opens no dialog.
      if (pHit && pHit->m_nID >= 13 && pHit->m_nID <= 113)
        if (CPerson* p = info.m_pCampaignData->m_personList.FindById(GetSpriteValue(pHit->m_nID)))
          ShowGeneralInfo(p);
      break;
    }
    default:
      break;
  }
  return CDDModeAfbt::SpecificHandleMessage(hwnd, nMessage, wParam, lParam);
}

CDDInterModeData* CDDModeAfbtIrda::SignalModeChange(int nNextMode) {
  // Refuses a change that is not allowed or has already been signalled, so a second click on OK
  // cannot build a second battle return.
  if (!m_bModeChangeAllowed || m_bModeChangeSignalled) return nullptr;
  // Only the campaign map takes the outcome; every other screen leaves the campaign record with
  // the result record, which Release frees.
  if (nNextMode == MODE_WRLD) {
    if (!m_pInterModeData) m_pInterModeData = new CDDInterModeData;
    m_pInterModeData->SetData(NewBattleReturn());
  }
  return CDDModeAfbt::SignalModeChange(nNextMode);
}

// Puts the dragged medal back where the drag began and ends the drag. The id is cleared even if
// the sprite is no longer in the list.
void CDDModeAfbtIrda::ReturnMedal() {
  if (CDDSprite* p = m_listMedalSprites.FindByID(m_nDraggedMedalID)) {
    p->SetPosition(m_ptDragStart, false);
    if (auto* b = dynamic_cast<CDDCmdBtn*>(p)) b->SetPressed(false);
  }
  m_nDraggedMedalID = -1;
}

void CDDModeAfbtIrda::DropMedal(const CPoint2i& pt) {
  CAfbtInfo& info = *m_pAfbtInfo;
  for (CDDSprite* pPortrait : m_listPortraits.m_lstSprites) {
    const int i = pPortrait->m_nID - AFBT_FIRST_PORTRAIT;
    // Turns the portrait's id back into a division slot, which then indexes the player's general
    // ids.
    if (i < 0 || i >= AFBT_DIVISIONS) continue;
    CPerson* pGeneral = info.m_playerPersons.FindById(info.m_anPlayerGeneralIDs[i]);
    const CRect2i r(pPortrait->m_nX, pPortrait->m_nY, pPortrait->m_nX + pPortrait->m_nWidth,
                    pPortrait->m_nY + pPortrait->m_nHeight);
    if (!pGeneral || !pGeneral->m_bAlive || !r.Contains(pt)) continue;
    // A general below level 5 can take a medal, and so can one at level 5 or above who has been
    // granted none. At level 5 with one grant the notice below appears instead.
    if (pGeneral->m_reward.m_nRewardLevel < 5 || pGeneral->m_reward.m_nRewardsGranted < 1) {
      const int32_t nText = g_pLocalTextManager ? g_pLocalTextManager->FindByTag(kIrdaMedalTag) : -1;
      auto* p = new CDDDlgConfirm(kIrdaDialogPos, FILE_GetFileName(3457).c_str(), FILE_GetFileName(215).c_str(),
                                  FILE_GetFileName(216).c_str(), CPoint2i(50, 50), CPoint2i(333, 298), CPoint2i(433, 298),
                                  nText, -1, -1, -1, -1, 1539, false);
      // HandleDialogClosing compares this id to tell the medal question from other dialogs.
      p->m_nID = nText;
      NewDialog(p);
      m_pMedalPerson = pGeneral;
      m_pMedalPortrait = pPortrait;
      ++pGeneral->m_reward.m_nRewardsGranted;
      // Leaves without ReturnMedal on purpose: m_nDraggedMedalID must stay set until the dialog
      // closes, or the answer would be ignored.
      return;
    }
    auto* pNotice = new CDDDlgClickableImage(140, CPoint2i(pt.m_nX + 25, pt.m_nY), false);
    pNotice->NewTextBlockLike(645, DLG_GetTextBlock(2704), CPoint2i(10, 20));
    NewDialog(pNotice);
    break;
  }
  // Reached when the medal missed every living general and also after a refusal, so in both cases
  // it goes back to its place.
  ReturnMedal();
}

int CDDModeAfbtIrda::HandleDialogClosing(CDDDialog* pDialog) {
  auto* pConfirm = dynamic_cast<CDDDlgConfirm*>(pDialog);
  const int32_t nText = g_pLocalTextManager ? g_pLocalTextManager->FindByTag(kIrdaMedalTag) : -1;
  // The type, the id and a medal still in hand must all match; other dialogs pass straight on to
  // the base class.
  if (pConfirm && pDialog->m_nID == nText && m_nDraggedMedalID != -1) {
    if (pConfirm->m_bYes && m_pMedalPerson) {
      m_pMedalPerson->AdjustRewardLevel(1);
      // Follows the raised level, so that the star, arrow and texts are drawn from the new values.
      if (m_pMedalPortrait) AddPortraitIcons(m_pMedalPortrait, m_pMedalPortrait->m_nID - 7, m_pMedalPerson, true, false);
      if (CDDSprite* p = m_listMedalSprites.FindByID(m_nDraggedMedalID)) {
        p->SetVisible(false);
        // A spent medal leaves the list as well as the screen, so ReturnMedal can no longer find
        // it there.
        m_listMedalSprites.Remove(p);
      }
      m_nDraggedMedalID = -1;
    } else {
      ReturnMedal();
    }
  }
  return CDDModeAfbt::HandleDialogClosing(pDialog);
}
