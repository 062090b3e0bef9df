// What the player does on the Brask after-battle screen (medals and items dropped on generals,
// side pages, OK, right clicks, the questions about captives) and what the screen decides for
// him: the reward items, the prisoners who join the winner and the persons who join after a
// castle is won.
#include <algorithm>
#include <cstdio>
#include <string>

#include "afterbattle/DDModeAfbtBrask.h"
#include "afterbattle/records/AfbtInfo.h"
#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaign/TroopLimits.h"
#include "campaigndlg/DDDlgPersonsList.h"
#include "campaigndlg/DlgHelp.h"
#include "campaigndlg/DlgSpecialItemInfo.h"
#include "dialogs/DDDlgCapturedCityPersonnelChoice.h"
#include "dialogs/DDDlgClickableImage.h"
#include "dialogs/DDDlgConfirm.h"
#include "dialogs/DialogParts.h"
#include "engine2d/scene/DDCmdBtn.h"
#include "engine2d/scene/DDStaticScene.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/math/RandStream.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "nations/WrldInfluenceMap.h"
#include "persons/Person.h"
#include "persons/SpecialItem.h"
#include "persons/SpecialItemList.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/ModeIds.h"

namespace {
// Purpose ids of the screen's questions: the indexes of their tags in the text definitions.
constexpr int32_t kMedalQuestion = 5331;
constexpr int32_t kItemQuestion = 5634;
constexpr int32_t kCaptiveQuestion = 7514;
// Closing a clickable picture with this id leaves the screen for the main menu; see
// HandleDialogClosing.
constexpr int32_t kEndingPopup = 71;
constexpr const char* kMedalTag = "LOCALTEXT_Irda_AFBT_CONFIRM_REWARD";
constexpr const char* kItemTag = "LOCALTEXT_Irda_PALACE_SPECIALITEMSMODE_ASSIGN_USER_TO_ITEM_CONFIRM";
constexpr const char* kCaptiveTag = "LOCALTEXT_STD_AFBT_CAPTURED_PERSONNEL_QUESTION";
constexpr int32_t kPopupBackground = 3724;
constexpr int32_t kConfirmBackground = 3457;
constexpr int32_t kYesButton = 215;
constexpr int32_t kNoButton = 216;
const CPoint2i kDialogPos(213, 171);
// Prisoners join the winner's generals of this unit type, in steps of this share of the most a
// general may lead.
constexpr int kPrisonerUnitType = 0;
// For a most of 1000 troops, one step is 200.
constexpr int kPrisonerStepPercent = 20;
// The nation's flag bit: its winning armies take prisoners in.
constexpr uint32_t kAbsorbsPrisoners = 0x20;

// Gives -1 when there is no text manager, an id that matches none of the question ids above.
int TagIndex(const char* pszTag) {
  return g_pLocalTextManager ? g_pLocalTextManager->FindByTag(pszTag) : -1;
}

CDDDlgConfirm* NewQuestion(const char* pszTag, bool bMedal) {
  const int32_t nText = TagIndex(pszTag);
  auto* p = new CDDDlgConfirm(kDialogPos, FILE_GetFileName(kConfirmBackground).c_str(),
                              FILE_GetFileName(kYesButton).c_str(), FILE_GetFileName(kNoButton).c_str(),
                              CPoint2i(65, 27), CPoint2i(333, 298), CPoint2i(433, 298), nText, -1,
                              -1, -1, -1, 1539, bMedal);
  // The text index doubles as the dialog's id, and HandleDialogClosing compares it with
  // kMedalQuestion and kItemQuestion. If the tags move in the text definitions, those constants
  // must follow, or the answers are no longer recognised.
  p->m_nID = nText;
  return p;
}

// Spreads the troops over the army's generals of the unit type, each step at most the share of
// the type's most; what finds no room is lost.
void AddTroopsOfType(CWorldArmy& army, int nUnitType, int nTroops, int nPercent) {
  const int nMax = GetMaxTroopsOfUnitType(nUnitType);
  const int nStep = nMax * nPercent / 100;
  // A most so small that the share rounds down to 0 has to stop here: steps of 0 would leave
  // nTroops unchanged while bRoom stayed true, and the loop below would not end.
  if (nStep <= 0) return;
  bool bRoom = true;
  // Each pass gives every fitting general one step, so the troops spread out instead of filling
  // the first man. With a most of 100, a step of 20, generals at 90 and 50 and 70 troops, the
  // first pass adds 10 and 20, the second 20 and the third 10, all to the second man after the
  // first pass. Both are then full, the fourth pass finds no room and 10 troops are lost.
  while (nTroops > 0 && bRoom) {
    bRoom = false;
    for (CPerson* p : army.m_listPersons.m_lstPersons) {
      if (!p || !p->m_bAlive || p->m_nTroopType != nUnitType || nTroops <= 0) continue;
      // A general already at or above the most gives 0 or less and is passed over, so his count is
      // not cut down.
      const int nFree = nMax - p->m_nTroopCount;
      if (nFree <= 0) continue;
      const int nAdd = std::min({nFree, nStep, nTroops});
      p->SetTroopCount(p->m_nTroopCount + nAdd);
      nTroops -= nAdd;
      bRoom = true;
    }
  }
}
}  // namespace

// Writes *ppGeneral just when it returns a portrait; on null the caller's value is untouched.
CDDSprite* CDDModeAfbtBrask::FindPortraitAt(const CPoint2i& pt, CPerson** ppGeneral) {
  for (CDDSprite* pPortrait : m_listPortraits.m_lstSprites) {
    CRect2i r;
    pPortrait->GetRect(r);
    // The right and bottom edges lie outside, so a point on the border of two touching portraits
    // belongs to one of them.
    if (pt.m_nX < r.m_nLeft || pt.m_nX >= r.m_nRight || pt.m_nY < r.m_nTop || pt.m_nY >= r.m_nBottom)
      continue;
    // A portrait's id is AFBT_FIRST_PORTRAIT plus the general's division number, and side 0 is the
    // player's. Ids that give no general are skipped.
    CPerson* pGeneral = m_pAfbtInfo->GetSideGeneral(0, pPortrait->m_nID - AFBT_FIRST_PORTRAIT);
    if (!pGeneral || !pGeneral->m_bAlive) continue;
    *ppGeneral = pGeneral;
    return pPortrait;
  }
  return nullptr;
}

// The text takes its look from the template block. The pop-up becomes the current dialog at once
// and does not go through the queue.
void CDDModeAfbtBrask::ShowRefusal(int32_t nTextID, int32_t nTemplate, const CPoint2i& ptText) {
  auto* p = new CDDDlgClickableImage(kPopupBackground, kDialogPos, false);
  p->NewTextBlockLike(nTextID, DLG_GetTextBlock(nTemplate), ptText);
  NewDialog(p);
}

// Ends an item drag without a gift: the picture jumps back to where it was taken up. The dragged
// id is cleared even if the sprite is no longer in the list, so that no drag is left hanging.
void CDDModeAfbtBrask::ReturnItem() {
  if (CDDSprite* p = m_listItemSprites.FindByID(m_nDraggedItemID)) {
    p->SetPosition(m_ptItemDragStart, false);
    if (auto* pButton = dynamic_cast<CDDCmdBtn*>(p)) pButton->SetPressed(false);
  }
  m_nDraggedItemID = -1;
}

// The medals' counterpart of ReturnItem, with its own start point and dragged id, so the two kinds
// of drag do not disturb each other.
void CDDModeAfbtBrask::ReturnMedal() {
  if (CDDSprite* p = m_listMedalSprites.FindByID(m_nDraggedMedalID)) {
    p->SetPosition(m_ptDragStart, false);
    if (auto* pButton = dynamic_cast<CDDCmdBtn*>(p)) pButton->SetPressed(false);
  }
  m_nDraggedMedalID = -1;
}

// Three outcomes: off the portraits the item just goes back, on a general with a full list it goes
// back with a refusal, and otherwise a question opens and the drag stays pending.
void CDDModeAfbtBrask::DropItem(const CPoint2i& pt) {
  CPerson* pGeneral = nullptr;
  if (FindPortraitAt(pt, &pGeneral)) {
    if (pGeneral->m_listSpecialItems.GetCount() >= SPECIAL_ITEM_PERSON_LIMIT) {
      ShowRefusal(0, 5635, CPoint2i(50, 35));
    } else {
      CDDDlgConfirm* p = NewQuestion(kItemTag, false);
      p->m_anOwnerData[0] = pGeneral->m_nID;
      p->m_anOwnerData[1] = m_nDraggedItemID;
      NewDialog(p);
      m_bEscBlocked = false;
      // HandleDialogClosing gives the item to this person and finds it by m_nDraggedItemID, so
      // both must keep their values while the question is open.
      m_pItemPerson = pGeneral;
      return;  // the drag ends when the question closes
    }
  }
  ReturnItem();
}

void CDDModeAfbtBrask::DropMedal(const CPoint2i& pt) {
  CPerson* pGeneral = nullptr;
  if (CDDSprite* pPortrait = FindPortraitAt(pt, &pGeneral)) {
    // A medal needs a reward level of 4 or less and a general who has had none on this screen. A
    // yes to the question raises the counter to 1, so a second medal for the same man is refused.
    if (pGeneral->m_reward.m_nRewardLevel < 5 && pGeneral->m_reward.GetRewardsGranted() < 1) {
      NewDialog(NewQuestion(kMedalTag, true));
      m_bEscBlocked = false;
      m_pMedalPerson = pGeneral;
      m_pMedalPortrait = pPortrait;
      return;  // the drag ends when the question closes
    }
    ShowRefusal(645, 5285, CPoint2i(65, 27));
  }
  ReturnMedal();
}

// The one place that knows which parts make up a page. The player's page has the medals and items
// besides its rows and side panel; a number that is no page does nothing.
void CDDModeAfbtBrask::ShowPage(int nPage, bool bShow) {
  switch (nPage) {
    case AFBT_PAGE_PLAYER:
      ShowFirstPageRows(bShow);
      ShowOwnSide(bShow);
      ShowMedalPanel(bShow);
      ShowItemPanel(bShow);
      break;
    case AFBT_PAGE_ALLY:
      ShowAllySide(bShow);
      break;
    case AFBT_PAGE_ENEMY:
      ShowSecondPageRows(bShow);
      ShowEnemySide(bShow);
      break;
    case AFBT_PAGE_SECOND_ENEMY:
      ShowSecondEnemySide(bShow);
      break;
    default:
      break;
  }
}

LRESULT CDDModeAfbtBrask::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                                LPARAM lParam) {
  // Read for every message, but it is a mouse position in the mouse messages alone; the key case
  // does not use it.
  const CPoint2i pt(plat::GET_X_LPARAM(lParam), plat::GET_Y_LPARAM(lParam));
  switch (nMessage) {
    case plat::WM_KEYDOWN:
      if (wParam == static_cast<WPARAM>(plat::VK_F1)) NewDialog(new CDlgHelp(5, true));
      break;
    case plat::WM_MOUSEMOVE:
      // In column 2 the button keeps its look, so moving the mouse does not replace it with the
      // rollover picture.
      if (m_pOkButton && m_pOkButton->GetColumn() != 2)
        m_pOkButton->SetRollover(m_pOkButton->HitTest(m_ptMouse, true, false, false));
      // The item's position is set to the pointer itself, without regard to where inside the
      // picture it was taken up.
      if (m_nDraggedItemID != -1)
        if (CDDSprite* p = m_listItemSprites.FindByID(m_nDraggedItemID)) p->SetPosition(pt, false);
      break;
    case plat::WM_LBUTTONDOWN: {
      if (!m_pScene) break;
      CDDSprite* pHit = m_pScene->GetSpriteAtPoint(pt, false, nullptr, false, false);
      auto isItem = [](const CDDSprite* p) {
        return p && p->m_nID >= AFBT_FIRST_ITEM && p->m_nID <= AFBT_LAST_ITEM;
      };
      if (pHit && pHit == m_pOkButton) {
        m_pOkButton->SetPressed(true);
      } else if (!m_listItemSprites.IsEmpty()) {
        // An item is taken up where its picture is opaque, or where nothing else is.
        CDDSprite* pItem =
            isItem(pHit) ? pHit : pHit ? nullptr : m_pScene->GetSpriteAtPoint(pt, true, nullptr, false, false);
        // The sprite must still be in the list: an item given away is hidden and removed from it,
        // and must not be taken up again.
        if (isItem(pItem) && m_listItemSprites.FindByID(pItem->m_nID)) {
          m_nDraggedItemID = pItem->m_nID;
          if (auto* pButton = dynamic_cast<CDDCmdBtn*>(pItem)) pButton->SetPressed(true);
          // ReturnItem puts the item back at this point if the drop comes to nothing.
          m_ptItemDragStart = pItem->GetPosition();
        }
      }
      break;
    }
    case plat::WM_LBUTTONUP: {
      // Drops are settled before the side buttons and OK, so a drag is dealt with before the page
      // or the screen can change.
      if (m_nDraggedItemID != -1) DropItem(pt);
      if (m_nDraggedMedalID != -1) DropMedal(pt);
      CDDCmdBtn* pSide = m_nPressedSideButton != -1 ? GetSideButton(m_nPressedSideButton) : nullptr;
      if (pSide && m_nPressedSideButton != m_nCurrentPage) {
        // The page changes when the mouse is released over the button that was pressed. The old
        // page is hidden before the new one is shown.
        if (pSide->IsPressed() && pSide->HitTest(pt, true, false, false)) {
          ShowPage(m_nCurrentPage, false);
          ShowPage(m_nPressedSideButton, true);
          if (CDDCmdBtn* pOld = GetSideButton(m_nCurrentPage)) pOld->SetPressed(false);
          m_pPressedSideButton = pSide;
          // Set last, because hiding the old page and raising its button above still go by the old
          // number.
          m_nCurrentPage = m_nPressedSideButton;
        } else {
          // Released elsewhere, the button springs back and the page stays.
          pSide->SetPressed(false);
        }
      }
      if (m_pOkButton && m_pOkButton->IsPressed() && m_pOkButton->HitTest(pt, true, false, false)) {
        const int nNext = NextModeAfterOk();
        m_pOkButton->SetPressed(false);
        // An answer of -1 keeps the player on the screen.
        if (nNext != -1) (void)SignalModeChange(nNext);
      }
      break;
    }
    case plat::WM_RBUTTONDOWN: {
      if (!m_pScene) break;
      CIntList excluded;
      for (int32_t id : {8517, 8517, 8617, 8617}) excluded.AddTail(id);
      if (CDDSprite* pHit = m_pScene->GetSpriteAtPoint(pt, false, &excluded, true, true)) {
        for (int32_t id = AFBT_FIRST_PORTRAIT; id <= AFBT_LAST_PORTRAIT; ++id) {
          CDDSprite* pPortrait = m_pScene->GetSprite(id);
          // A hit on something attached to a portrait, such as a child sprite, counts as a hit on
          // the portrait.
          if (!pPortrait || (pPortrait != pHit && !pHit->IsChildOf(pPortrait))) continue;
          const int32_t nPerson = GetSpriteValue(id);
          CPerson* pPerson = nullptr;
          // The portrait's value is a person's id. A multiplayer battle looks it up in the
          // record's own lists, player, first enemy, then first ally; other battles use the
          // campaign's list.
          if (m_pAfbtInfo->IsMultiplayer()) {
            pPerson = m_pAfbtInfo->m_playerPersons.FindById(nPerson);
            if (!pPerson) pPerson = m_pAfbtInfo->m_aEnemyPersons[0].FindById(nPerson);
            if (!pPerson) pPerson = m_pAfbtInfo->m_aAllyPersons[0].FindById(nPerson);
          } else if (m_pAfbtInfo->m_pCampaignData) {
            pPerson = m_pAfbtInfo->m_pCampaignData->m_personList.FindById(nPerson);
          }
          if (pPerson) ShowGeneralInfo(pPerson);
        }
      }
      if (!m_listItemSprites.IsEmpty() && m_pAfbtInfo->m_pCampaignData) {
        const CDDSprite* pItem = m_pScene->GetSpriteAtPoint(pt, true, nullptr, false, false);
        // Shows the item's details on a right click. The sprite's value is the item's id, stored
        // by ChooseRewardItems when the button was made.
        if (pItem && pItem->m_nID >= AFBT_FIRST_ITEM && pItem->m_nID <= AFBT_FIRST_ITEM + 4)
          if (CSpecialItem* p = m_pAfbtInfo->m_pCampaignData->m_specialItemList.FindById(
                  GetSpriteValue(pItem->m_nID)))
            NewDialog(new CDlgSpecialItemInfo(p));
      }
      break;
    }
    default:
      break;
  }
  // The base class sees every message too, after this class has acted on it.
  return CDDModeAfbt::SpecificHandleMessage(hwnd, nMessage, wParam, lParam);
}

// Carries out the player's answers. The dialog's type is tested before each cast, and its id then
// tells which question it was. Medal and item answers count just while a drag is pending.
int CDDModeAfbtBrask::HandleDialogClosing(CDDDialog* pDialog) {
  if (!pDialog) return 0;
  if (pDialog->m_nType == DIALOG_TYPE_CONFIRM) {
    const bool bYes = static_cast<CDDDlgConfirm*>(pDialog)->m_bYes;
    if (pDialog->m_nID == kMedalQuestion && m_nDraggedMedalID != -1) {
      if (bYes && m_pMedalPerson) {
        // The reward level goes up before CheckLevelUps runs below, so the check sees the new
        // level. The counter makes DropMedal refuse this general from now on.
        m_pMedalPerson->AdjustRewardLevel(1);
        m_pMedalPerson->m_reward.AddRewardsGranted(1);
        if (CDDSprite* p = m_listMedalSprites.FindByID(m_nDraggedMedalID)) {
          p->SetVisible(false);
          m_listMedalSprites.Remove(p);
        }
        // Cleared after the sprite has been removed, since the search above needs the id.
        m_nDraggedMedalID = -1;
        CheckLevelUps();
        if (m_pMedalPortrait)
          AddPortraitIcons(m_pMedalPortrait, m_pMedalPortrait->m_nID - 7, m_pMedalPerson, true, false);
      } else {
        // A no, or a missing person, sends the medal back to its place.
        ReturnMedal();
        m_pMedalPerson = nullptr;
      }
    } else if (pDialog->m_nID == kItemQuestion && m_nDraggedItemID != -1) {
      CCampaignData* pCampaign = m_pAfbtInfo->m_pCampaignData;
      CSpecialItem* pItem = pCampaign ? pCampaign->m_specialItemList.FindById(GetSpriteValue(m_nDraggedItemID))
                                      : nullptr;
      // GiveToPerson stands last in the condition, so it runs, and the item can change hands,
      // after a yes with both item and general known.
      if (bYes && pItem && m_pItemPerson && pItem->GiveToPerson(m_pItemPerson, true)) {
        if (CDDSprite* p = m_listItemSprites.FindByID(m_nDraggedItemID)) {
          p->SetVisible(false);
          m_listItemSprites.Remove(p);
        }
        m_nDraggedItemID = -1;
      } else {
        // Refused, or the general has no room for the item's class: it goes back.
        ReturnItem();
      }
      m_pItemPerson = nullptr;
    }
  } else if (pDialog->m_nType == DIALOG_TYPE_CLICKABLE_IMAGE && pDialog->m_nID == kEndingPopup) {
    (void)SignalModeChange(MODE_MENU);
  } else if (pDialog->m_nType == DIALOG_TYPE_CAPTURED_CITY_PERSONNEL && pDialog->m_nID == kCaptiveQuestion) {
    auto* pChoice = static_cast<CDDDlgCapturedCityPersonnelChoice*>(pDialog);
    if (pChoice->m_bConfirmed && pChoice->m_pPerson) {
      // The option numbers follow the order in which AskCapturedPersonnel adds the tags: 0 kill, 1
      // hire, 2 release. Change both together.
      switch (pChoice->m_nResultOption) {
        case 0:
          // The choice is just noted here. CollectCaptiveIDs turns the killed and hired lists into
          // ids when the campaign map follows.
          m_listKilledCaptives.AddTail(pChoice->m_pPerson);
          AddPortraitSprites(pChoice->m_pPerson, 541, 29562, 29662);
          break;
        case 1:
          m_listHiredCaptives.AddTail(pChoice->m_pPerson);
          AddPortraitSprites(pChoice->m_pPerson, 542, 29663, 29763);
          break;
        case 2:
          m_listReleasedCaptives.AddTail(pChoice->m_pPerson);
          break;
        default:
          break;
      }
    }
  }
  return CDDModeAfbt::HandleDialogClosing(pDialog);
}

void CDDModeAfbtBrask::AskCapturedPersonnel() {
  CPersonList captives = m_pAfbtInfo->m_aEnemyPersons[0];
  // One less than the count, so at least one person is left without a question: a count of 4
  // allows 3 questions, a count of 1 none.
  int nAllowed = captives.GetCount(true) - 1;
  CIntList options;
  for (const char* pszTag : {"LOCALTEXT_STD_AFBT_CAPTURED_PERSONNEL_OPTION_KILL",
                             "LOCALTEXT_STD_AFBT_CAPTURED_PERSONNEL_OPTION_HIRE",
                             "LOCALTEXT_STD_AFBT_CAPTURED_PERSONNEL_OPTION_RELEASE"})
    options.AddTail(TagIndex(pszTag));
  for (CPerson* p : captives.m_lstPersons) {
    if (nAllowed <= 0) break;
    // Dead persons, rulers and those not marked historical are passed over without using up a
    // question.
    if (!p || !p->m_bAlive || p->IsRuler() || !p->m_bHistorical) continue;
    // A person for whom RollDeath gives false is not asked about, and the allowance stays as it
    // was.
    if (!p->RollDeath(1)) continue;
    auto* pQuestion = new CDDDlgCapturedCityPersonnelChoice(kCaptiveTag, p, options, false,
                                                           CPoint2i(515, 255), CPoint2i(488, 290),
                                                           true, 2);
    pQuestion->m_nID = kCaptiveQuestion;
    // The questions wait in the queue and open one after another, so the answers reach
    // HandleDialogClosing one at a time.
    m_PendingDialogs.AddTail(pQuestion);
    --nAllowed;
  }
}

CCastle* CDDModeAfbtBrask::FindScatterCastle(const CPerson* pLord) const {
  CCampaignData* pCampaign = m_pAfbtInfo->m_pCampaignData;
  if (!pCampaign || !pLord) return nullptr;
  CWorldArmy* pArmy = pCampaign->m_worldArmyList.FindByPersonID(pLord->m_nID);
  if (!pArmy) return nullptr;
  CPoint2i cell;
  // The army's cell is looked up in the influence map, so the castle found is the one that covers
  // the cell, not necessarily one the army stands in.
  pArmy->GetLocation(cell, false);
  return pCampaign->m_influenceMap.GetCityAt(cell);
}

void CDDModeAfbtBrask::ChooseRewardItems() {
  CAfbtInfo& info = *m_pAfbtInfo;
  CCampaignData* pCampaign = info.m_pCampaignData;
  if (!pCampaign || info.IsMultiplayer()) return;
  const EGameVariant v = GAME_GetVariant();
  // These builds draw no items here and make no item buttons. With an engagement castle the list
  // is emptied; without one it keeps what it held, and Init then shows that.
  if (v == EGameVariant::Ozul || (v == EGameVariant::Brask && !g_bBuildClassicWorldMap)) {
    if (info.m_nEngagementCastleID != -1) m_listCapturedItems.clear();
    return;
  }
  m_listCapturedItems.clear();
  CPerson* pLord = info.m_playerPersons.FindById(info.m_nPlayerLordID);
  // The castle whose influence covers the player lord's world army: fallen persons' items are
  // left there or lost.
  CCastle* pScatterCastle = FindScatterCastle(pLord);
  auto scatter = [&](CSpecialItem* pItem) {
    if (!pScatterCastle) return;
    // A draw of 0 strips the item of owner and nation, a draw of 1 puts it in the castle. Without
    // a castle the item is left untouched.
    if (RandomInt(0, 1, 0, __FILE__, __LINE__) == 0) {
      pItem->m_nOwnerID = -1;
      pItem->m_nNationID = -1;
    } else {
      pItem->PlaceInCastle(pScatterCastle->m_nID);
    }
  };
  if (info.m_bPlayerWon && info.m_playerResults.m_bFlag) {
    CSpecialItemList candidates;
    GetEnemyNationItems(candidates);
    DrawRewardItems(candidates);
    // The captured items belong to the player's nation first; a general gets one later, when it is
    // dropped on him and the question is answered with yes.
    if (pLord && pLord->m_nNationID != -1)
      for (CSpecialItem* pItem : m_listCapturedItems) pItem->GiveToNation(pLord->m_nNationID);
    CSpecialItemList own;
    GetOwnNationItems(own);
    for (CSpecialItem* pItem : own.m_lstItems) scatter(pItem);
  } else {
    CSpecialItemList fallen;
    GetEnemyNationItems(fallen);
    CSpecialItemList own;
    GetOwnNationItems(own);
    // Without a flagged victory nobody captures anything, so both sides' items share one fate:
    // ownerless after a mission, untouched after a quick battle, scattered otherwise.
    fallen.AppendAll(own);
    for (CSpecialItem* pItem : fallen.m_lstItems) {
      if (info.m_nBattleKind == AFBT_BATTLE_MISSION) {
        pItem->m_nOwnerID = -1;
        pItem->m_nNationID = -1;
      } else if (info.m_nBattleKind != AFBT_BATTLE_QUICK) {
        scatter(pItem);
      }
    }
  }
  // The captured items wait on the player's page for his generals.
  int i = 0;
  for (CSpecialItem* pItem : m_listCapturedItems) {
    // The sprite id, image set and place all follow from the index: the third item has set 1102
    // and stands at x = 520 + 120 = 640.
    const int32_t nID = AFBT_FIRST_ITEM + i;
    CDDImageSet* pSet = m_pStaticScene->NewImageSet(pItem->GetImageFileName(), 1100 + i, 1, 1, nullptr, false);
    if (CDDCmdBtn* pSprite = m_pStaticScene->NewCmb1(pSet, nID, 520 + 60 * i, 700, 301)) {
      // Ties the button to its item; the drop question and the right click find the item through
      // this value.
      SetSpriteValue(nID, pItem->m_nID);
      m_listItemSprites.Add(pSprite);
    }
    ++i;
  }
}

// Either side can win here, and the winner's nation decides. Without the lord, his nation, its
// policy flag or his world army nothing is added.
void CDDModeAfbtBrask::AddPrisonersToWinner() {
  CAfbtInfo& info = *m_pAfbtInfo;
  CCampaignData* pCampaign = info.m_pCampaignData;
  if (!pCampaign) return;
  CPerson* pLord = info.m_playerPersons.FindById(info.m_nPlayerLordID);
  CPerson* pEnemy = info.m_aEnemyPersons[0].FindById(info.m_anEnemyLordIDs[0]);
  CPerson* pWinner = info.m_bPlayerWon ? pLord : pEnemy;
  if (!pWinner) return;
  CNation* pNation = pCampaign->m_nationList.GetNationByID(pWinner->m_nNationID);
  if (!pNation || !(pNation->m_dwPolicyFlags & kAbsorbsPrisoners)) return;
  CWorldArmy* pArmy = pNation->FindWorldArmyOfPerson(pWinner);
  if (!pArmy) return;
  // The loser's lost-alive troops join the winner: the enemy's after a victory, the player's own
  // after a defeat.
  const int nPrisoners =
      info.m_bPlayerWon ? info.m_aEnemyResults[0].m_nLost : info.m_playerResults.m_nLost;
  AddTroopsOfType(*pArmy, kPrisonerUnitType, nPrisoners, kPrisonerStepPercent);
}

// Of these screens MODE_MENU gets no payload from SignalModeChange; the other three take the
// campaign record over.
int CDDModeAfbtBrask::NextModeAfterOk() const {
  switch (m_pAfbtInfo->m_nBattleKind) {
    case AFBT_BATTLE_CAMPAIGN: return MODE_WRLD;
    case AFBT_BATTLE_TOURNAMENT: return MODE_TOURNAMENT;
    case AFBT_BATTLE_QUICK:  // a quick battle came from the main menu and goes back to it
    case AFBT_BATTLE_MULTIPLAYER: return MODE_MENU;
    case AFBT_BATTLE_MISSION: return MODE_MISSION;
    default: return -1;
  }
}

void CDDModeAfbtBrask::ShowJoiningPersons() {
  CAfbtInfo& info = *m_pAfbtInfo;
  CCampaignData* pCampaign = info.m_pCampaignData;
  if (!pCampaign || info.m_nEngagementCastleID == -1 || !info.m_bPlayerWon) return;
  CCastle* pCastle = pCampaign->m_castleList.FindByID(info.m_nEngagementCastleID);
  // A castle the player's nation already holds brings nobody over. An id that matches no castle
  // does not stop the method.
  if (pCastle && pCastle->GetNationID() == pCampaign->m_nPlayerNationID) return;
  CIntList first, second;
  // Runs before it is known whether somebody joins, so whatever it changes in the campaign stands
  // even if no dialog follows. Just the first list is shown.
  pCampaign->ApplyBattleOutcome(info.m_nEngagementCastleID, 1, first, second);
  CPersonList joined;
  for (int32_t id : first.m_lstValues)
    if (CPerson* p = pCampaign->m_personList.FindById(id)) joined.AddTail(p);
  if (joined.GetCount() == 0) return;
  // Queued rather than opened, so it follows the list of captured items if there is one.
  m_PendingDialogs.AddTail(new CDDDlgPersonsList(
      CPoint2i(72, 211), joined, FILE_AddVariantFolder("Images\\wrld\\dlg_bkgnd_default.bmp").c_str(),
      FILE_AddVariantFolder("Images\\cmn\\dlg_special_items_upper_layer_big.bmp").c_str(),
      "LOCALTEXT_Brask_DIALOG_PERSON_LIST_LABEL_ENEMY_JOIN_US", CPoint2i(246, 242)));
}
