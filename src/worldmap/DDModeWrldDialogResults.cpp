// What the closing of a dialog on the map changes in the campaign: treaty and marriage offers,
// the command-the-battle prompt, the notices that clear their alert, the special questions, the
// larger-inventory offer and the palace's return to the map.
#include <algorithm>
#include <cstdint>
#include <string>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaigndlg/DDDlgWrldCommandBttleIrda.h"
#include "campaigndlg/DlgConfirmRaiseMaxInventory.h"
#include "campaigndlg/DlgConfirmSpecialItem.h"
#include "campaigndlg/DlgNationEliminated.h"
#include "campaigndlg/DlgNewNation.h"
#include "campaigndlg/DlgNonVendorVisitor.h"
#include "campaigndlg/DlgRebellion.h"
#include "dialogs/DDDlgClickableImage.h"
#include "dialogs/DDDlgCapturedCityPersonnelChoice.h"
#include "dialogs/DDDlgConfirm.h"
#include "dialogs/DDDlgConfirmWithPortrait.h"
#include "dialogs/DDDlgMessageWithOptions.h"
#include "dialogs/DialogParts.h"
#include "engine2d/scene/DDScrollScene.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/io/Log.h"
#include "nations/Nation.h"
#include "palace/DDDlgPalace.h"
#include "nations/WorldArmy.h"
#include "nations/WorldArmyList.h"
#include "persons/Person.h"
#include "shell/FileDefs.h"
#include "worldmap/DDModeWrld.h"
#include "worldmap/DDModeWrldPanelIds.h"

namespace {

// Turns the outcome of a closed map dialog into changes to the campaign. HandleMapDialogResult
// switches on the dialog's type and, where one type serves many questions, on the text index in
// m_nID, which IsKey compares with a text key. What a question was about comes back in the
// dialog's owner words, so AskRaiseMaxInventory and the case that answers it must agree on their
// layout. Persons and nations travel as IDs and are looked up again, since they may be gone by
// then. Several cases also clear their alert bits and refresh the map once the change is made.
const CPoint2i kResultPopupAt(213, 171);
// Alert bits the offers and notices set.
constexpr uint32_t kAlertMilitaryOffer = 0x2;
constexpr uint32_t kAlertPoliticalOffer = 0x4;
constexpr uint32_t kAlertPeaceOffer = 0x8;
constexpr uint32_t kAlertMarriageOffer = 0x100;
// The three bits together make 0xB0 and are cleared in one step, whichever of them was set.
constexpr uint32_t kAlertPictureBits = 0x80 | 0x10 | 0x20;
// Where the larger-inventory offer keeps its values.
constexpr int kRaiseKindWord = 2;
// Kind and person are kept in m_anOwnerData, cost and amount in m_anOwnerData2. The asking and the
// answering code both use these indexes, so a change here moves both sides together.
constexpr int kRaisePersonWord = 3;
constexpr int kRaiseCostWord = 0;    // of the second owner words
constexpr int kRaiseAmountWord = 1;  // of the second owner words

// Tells whether a dialog's ID is the text index of the given key. A key without the LOCALTEXT_
// beginning is first completed by GAME_GetLocalTextKey; a full key is used as it stands. An index
// of 0 or less is no match, so a key that isn't found can't be taken for a dialog whose ID is -1.
bool IsKey(int32_t nRequestID, const char* pszKey) {
  if (!g_pLocalTextManager || !pszKey) return false;
  const std::string strKey =
      std::string(pszKey).rfind("LOCALTEXT_", 0) == 0 ? pszKey : GAME_GetLocalTextKey(pszKey, false);
  const int32_t nIndex = g_pLocalTextManager->FindByTag(strKey.c_str());
  return nIndex > 0 && nIndex == nRequestID;
}

// A missing nation counts as having no gold, so it can't meet a cost above 0.
int NationGold(const CNation* pNation) { return pNation ? pNation->m_nTreasury : 0; }
// Never below 0 nor past the largest amount.
void AddNationGold(CNation* pNation, int nAmount) {
  // The sum is made in 64 bits before it is clamped. A treasury of 2147483000 plus 1000 would not
  // fit in 32 bits and ends at 2147483647; a treasury of 50 less 80 ends at 0.
  if (pNation)
    pNation->m_nTreasury = static_cast<int32_t>(
        std::clamp<int64_t>(int64_t{pNation->m_nTreasury} + nAmount, 0, INT32_MAX));
}

// The person's portrait beside the text of the key, on the plain event background.
CDDDialog* PortraitPopup(CPerson* pPerson, const char* pszKey) {
  return new CDDDlgClickableImage(
      FILE_AddVariantFolder("images\\wrld\\dlg_bkgnd_default.bmp").c_str(),
      FILE_AddVariantFolder("images\\wrld\\dlgEventWithOptions_DialogRightBig.bmp").c_str(), kResultPopupAt,
      CPoint2i(245, 0), CPoint2i(36, 65), CPoint2i(65, 27), pszKey, pPerson, 0, true, false);
}

// The armies of a prompt's list that are still on the map.
void KeepLiving(const CWorldArmyList& from, const CWorldArmyList& campaign, CWorldArmyList& out) {
  // Keeps the order of the prompt's list and drops null entries along with the armies no longer in
  // the campaign's list.
  for (CWorldArmy* p : from.m_lstArmies)
    if (p && campaign.Contains(p)) out.Add(p);
}

}  // namespace

// Shows either a notice that the castle has too little gold or the question itself, and returns
// the dialog shown. A missing castle or lord, or a kind out of range, gives null and shows
// nothing. Only the question carries owner words, as the notice needs no answer.
CDDDialog* CDDModeWrld::AskRaiseMaxInventory(CCastle* pCastle, CPerson* pLord, int32_t nKind,
                                             int nAmount, int nCost) {
  // Indexed by nKind, so the order must match the kind numbers from 0 to 5. The word found here
  // ends the text key of both the notice and the question.
  static const char* const kKindKeys[] = {"KSAM", "ASHI", "CAVALRY", "ARCHERS", "RIFLEMEN", "SUPPLIES"};
  if (!pCastle || !pLord || nKind < 0 || nKind > RAISE_KIND_SUPPLIES) return nullptr;
  const std::string strKind = kKindKeys[nKind];
  CDDDialog* pDialog = nullptr;
  if (pCastle->m_resource.m_nGold < nCost) {
    const std::string strKey =
        "LOCALTEXT_Irda_EVENTS_GENERAL_INFO_RAISE_MAX_INVENTORY_INSUFFICIENT_FUNDS_" + strKind;
    pDialog = new CDDDlgClickableImage(kResultPopupAt, strKey.c_str(),
                                       FILE_AddVariantFolder("images\\wrld\\dlg_bkgnd_default.bmp").c_str(),
                                       CPoint2i(50, 50), false);
  } else {
    const std::string strKey = "LOCALTEXT_Irda_EVENTS_GENERAL_QUESTION_RAISE_MAX_INVENTORY_" + strKind;
    const std::string strBackground = EventBackground(10026);
    pDialog = new CDlgConfirmRaiseMaxInventory(
        pLord, nCost, nAmount, kResultPopupAt, CPoint2i(50, 50), strBackground.c_str(),
        FILE_AddVariantFolder("images\\wrld\\dlgEventWithOptions_DialogRightBig.bmp").c_str(),
        CPoint2i(166, 60), CPoint2i(333, 298), CPoint2i(433, 298), CPoint2i(130, 50), nKind,
        strKey.c_str(), this, false);
    // The offer's terms travel in the dialog, so the answer can be carried out later without the
    // mode remembering them. The lord goes as an ID, to be looked up again when the dialog closes.
    pDialog->m_anOwnerData[kRaiseKindWord] = nKind;
    pDialog->m_anOwnerData[kRaisePersonWord] = pLord->m_nID;
    pDialog->m_anOwnerData2[kRaiseCostWord] = nCost;
    pDialog->m_anOwnerData2[kRaiseAmountWord] = nAmount;
  }
  ShowOrQueueDialog(pDialog);
  return pDialog;
}

// Returns true for a type that has a case here, even if that case gave up early because a cast
// failed or a party was gone. True therefore does not mean that something changed; false means a
// null dialog or a type without a case.
bool CDDModeWrld::HandleMapDialogResult(CDDDialog* pDialog) {
  if (!pDialog) return false;
  CCampaignData* pCampaign = m_pCampaignData;
  CNation* pPlayer = pCampaign ? FindNation(pCampaign->m_nPlayerNationID) : nullptr;
  const int32_t nRequest = pDialog->m_nID;
  bool bKnown = true;
  switch (pDialog->m_nType) {
    case DIALOG_TYPE_CONFIRM: {
      const auto* pConfirm = dynamic_cast<const CDDDlgConfirm*>(pDialog);
      if (!pConfirm || !pCampaign) break;
      if (IsKey(nRequest, "WRLD_CONFIRM_DISBAND_ARMY") || IsKey(nRequest, "WRLD_CONFIRM_DISBAND_ARMY_OTHER_CASTLE") ||
          IsKey(nRequest, "LOCALTEXT_Irda_WRLD_CONFIRM_DISBAND_ARMY")) {
        // The army disbanded is the one selected when the dialog closes; the dialog itself is not
        // asked which army was meant.
        if (pConfirm->m_bYes && m_pSelectedArmy) DisbandArmyAndRefresh(m_pSelectedArmy, true);
        break;
      }
      if (IsKey(nRequest, "LOCALTEXT_STD_WRLD_CONFIRM_BUILD_DELAY_TERRAIN")) {
        // BuildDelayTerrain tests the place again and returns null if it no longer fits, so the
        // button is hidden only after the terrain has really been built.
        if (pConfirm->m_bYes && m_pSelectedArmy && BuildDelayTerrain(m_pSelectedArmy))
          if (CDDSprite* p = GetScrollScene() ? GetScrollScene()->GetSprite(WRLD_SPRITE_BTN_FORTIFY) : nullptr)
            p->SetVisible(false);
        break;
      }
      // Court questions are tried before the offers below; once one is recognised, nothing else
      // looks at the dialog.
      if (HandleCourtQuestionAnswer(pDialog, pConfirm->m_bYes)) break;
      if (IsKey(nRequest, "WRLD_NATION_JOIN_PLAYERS_SURRENDER") ||
          IsKey(nRequest, "WRLD_NATION_JOIN_PLAYERS_PEACEFULLY")) {
        // Either answer settles the question, so its alert stops; Yes takes the nation in.
        m_dwAlertFlags &= ~WRLD_ALERT_PEACEFUL_CHANGE;
        CNation* pJoining = FindNation(pDialog->m_anOwnerData[0]);
        // Only a Yes between two different nations, both found and the joining one not special,
        // leads to annexation. The map's influence is redrawn after it, when there is a scene.
        if (pConfirm->m_bYes && pPlayer && pJoining && pJoining != pPlayer && !pJoining->IsSpecialNation()) {
          ProcessNationAnnexation(pPlayer, pJoining);
          if (GetScrollScene()) UpdateInfluenceMap();
        }
        break;
      }
      // For treaties, the owner words hold the offering nation, the receiving nation and the
      // envoy. A marriage offer keeps two persons in the first two words, so it ignores these
      // lookups and makes its own.
      CNation* pOffering = FindNation(pDialog->m_anOwnerData[0]);
      CNation* pReceiving = FindNation(pDialog->m_anOwnerData[1]);
      CPerson* pEnvoy = pCampaign->m_personList.FindById(pDialog->m_anOwnerData[2]);
      // One row for each key, so another key for one of these four kinds needs only a new row. A
      // row with alert 0 clears nothing, because ~0 keeps every bit.
      const struct {
        const char* pszKey;
        uint32_t dwAlert;
        int nKind;  // 0 military, 1 political, 2 trade, 3 peace
      } offers[] = {{"WRLD_MILITARY_TREATY_OFFER", kAlertMilitaryOffer, 0},
                    {"WRLD_MILITARY_TREATY_OFFER_PRIME_MINISTER", 0, 0},
                    // The prime minister's offer keeps its standard key in every variant.
                    {"LOCALTEXT_STD_WRLD_MILITARY_TREATY_OFFER_PRIME_MINISTER", 0, 0},
                    {"WRLD_POLITICAL_TREATY_OFFER", kAlertPoliticalOffer, 1},
                    {"WRLD_TRADE_TREATY_OFFER", 0, 2},
                    {"WRLD_PEACE_TREATY_OFFER", kAlertPeaceOffer, 3}};
      // Remembers that a treaty key matched even when the loop stops early for a missing nation or
      // a refusal, so the marriage code is not tried on a treaty dialog.
      bool bDone = false;
      for (const auto& offer : offers) {
        if (!IsKey(nRequest, offer.pszKey)) continue;
        bDone = true;
        // Trade offers and a prime minister's offers have no alert of their own.
        m_dwAlertFlags &= ~offer.dwAlert;
        if (!pOffering || !pReceiving) break;
        if (!pConfirm->m_bYes) {
          // The offering nation remembers who turned it down. The break skips the redraw below, as
          // nothing was signed.
          pOffering->RememberRefusal(pReceiving);
          break;
        }
        switch (offer.nKind) {
          // The treaty is made by one call from the offering nation, unlike the marriage case,
          // which signs from both sides. The envoy may be null when the third word names no known
          // person.
          case 0: (void)pOffering->SignMilitaryTreaty(pReceiving, 14, 1.0, pEnvoy, 0.0, true); break;
          case 1: (void)pOffering->SignPoliticalTreaty(pReceiving, 1.0, pEnvoy); break;
          case 2: (void)pOffering->SignTradeTreaty(pReceiving, 1.0, pEnvoy); break;
          default: (void)pOffering->MakePeace(pReceiving, 5, pEnvoy, 1.0, 0.0); break;
        }
        if (GetScrollScene()) UpdateInfluenceMap();
        break;
      }
      if (bDone || !IsKey(nRequest, "WRLD_MARRIAGE_OFFER")) break;
      m_dwAlertFlags &= ~kAlertMarriageOffer;
      CPerson* pFirst = pCampaign->m_personList.FindById(pDialog->m_anOwnerData[0]);
      CPerson* pSecond = pCampaign->m_personList.FindById(pDialog->m_anOwnerData[1]);
      CNation* pA = pFirst ? pFirst->GetNation() : nullptr;
      CNation* pB = pSecond ? pSecond->GetNation() : nullptr;
      // The alert has already been cleared here, so it stops even if one of the two persons is
      // gone or has no nation.
      if (!pA || !pB) break;
      if (pConfirm->m_bYes) {
        // Read before the wedding, because the marriage may change how the two nations stand to
        // each other.
        const int nFlag = pB->GetRelationshipFlag(pA);
        (void)pFirst->MarryPersons(pSecond);
        // The old relation decides what the wedding brings. Nations with flag 1 make peace, those
        // with flag 16, already military allies, gain 10 friendship each way, and in any other
        // relation a military treaty is signed from both sides.
        if (nFlag == 1) {
          (void)pA->MakePeace(pB, 3, nullptr, 1.0, 0.0);
        } else if (nFlag == 16) {
          pA->AdjustFriendship(pB, 10, 0x400000);
          pB->AdjustFriendship(pA, 10, 0x400000);
        } else {
          (void)pA->SignMilitaryTreaty(pB, 11, 1.0, nullptr, 0.0, false);
          (void)pB->SignMilitaryTreaty(pA, 11, 1.0, nullptr, 0.0, false);
        }
        // The notice names the couple by ID: persons 12 and 34 give the text "12 and 34".
        m_turn.QueueNotice("marriage", std::to_string(pFirst->m_nID) + " and " + std::to_string(pSecond->m_nID));
      } else {
        pA->AdjustFriendship(pB, -10, 0x400000);
        pB->AdjustFriendship(pA, -10, 0x400000);
        // pO becomes the nation that is not the player's and pR the other one. If the player has
        // no part in the match, pO is the first person's nation.
        CNation* pO = pA->m_nID == pCampaign->m_nPlayerNationID ? pB : pA;
        CNation* pR = pO == pA ? pB : pA;
        pO->RememberRefusal(pR);
        // Friendship is read after the loss of 10 above. If that loss counts in full, a nation at
        // 45 falls to 35 and declares war, while one at 50 stands at 40 and does not. A war
        // already under way is not declared again.
        if (pO->GetFriendship(pR) < 40 && !pO->IsAtWarWith(pR)) {
          pO->DeclareWar(pR, 28, 0, nullptr, nullptr);
          ShowOrQueueDialog(new CDDDlgClickableImage(
              kResultPopupAt, "LOCALTEXT_STD_PALACE_MARRIAGEMODE_OTHER_NATION_DECLARES_WAR",
              FILE_AddVariantFolder("images\\wrld\\dlg_bkgnd_default.bmp").c_str(), CPoint2i(65, 27), false));
        }
      }
      if (GetScrollScene()) UpdateInfluenceMap();
      break;
    }
    case DIALOG_TYPE_CLICKABLE_IMAGE:
      m_dwAlertFlags &= ~kAlertPictureBits;
      break;
    case DIALOG_TYPE_COMMAND_BATTLE: {
      auto* pPrompt = dynamic_cast<CDDDlgWrldCommandBttleIrda*>(pDialog);
      m_dwAlertFlags &= ~WRLD_ALERT_ARMY_CONTACT;
      CWorldArmy* pArmy =
          pPrompt && pCampaign ? pCampaign->m_worldArmyList.FindByID(pPrompt->m_anOwnerData[0]) : nullptr;
      if (pArmy) {
        // Armies that left the map while the prompt waited take no part.
        CWorldArmyList first, second;
        // Both sides are filtered before the fight; if either is left empty, no battle takes
        // place.
        KeepLiving(pPrompt->m_listFirstArmies, pCampaign->m_worldArmyList, first);
        KeepLiving(pPrompt->m_listSecondArmies, pCampaign->m_worldArmyList, second);
        CCastle* pCastle = pPrompt->m_pCastle;
        // Yes means the player commands the battle himself, so any other answer has it simulated.
        const bool bSimulate = !pPrompt->m_bYes;
        // The attacker's nation and the castle's owner are noted before the fight, since the
        // battle may remove the army or change who holds the castle, and the settling below needs
        // the earlier state.
        const int32_t nAttackerID = pArmy->GetNationID();
        const int32_t nOwnerID = pCastle ? pCastle->GetNationID() : -1;
        if (first.GetCount() > 0 && second.GetCount() > 0) {
          CCampaignEngagements& engagements = m_turn.Engagements();
          const bool bWon = engagements.HandleEngagement(first, second, pArmy, bSimulate, pCastle != nullptr,
                                                         pCastle ? pCastle->m_nID : -1,
                                                         pPrompt->m_nDefendingGeneralID, pPrompt->m_nSelectedArmyID,
                                                         CCampaignEngagements::CastleFactor(pCastle));
          // A simulated siege is settled as one decided on the map; a commanded one when the
          // battle is over.
          if (bSimulate && pCastle)
            engagements.SettleCastleEngagement(pCastle, pArmy, nAttackerID, nOwnerID, bWon, false);
        }
      }
      // Done even when the army is gone or no battle took place, so the turn does not stay tied to
      // an army whose prompt has closed.
      m_turn.m_pMovingArmy = nullptr;
      break;
    }
    case DIALOG_TYPE_MESSAGE_WITH_OPTIONS: {
      const auto* pOptions = dynamic_cast<const CDDDlgMessageWithOptions*>(pDialog);
      // Other dialogs of this type count as known but change nothing here.
      if (!pOptions || nRequest != WRLD_REQUEST_SPECIAL_QUESTION) break;
      // The options are counted from 1; none chosen is -1.
      const int32_t nOption =
          pOptions->m_bConfirmed && pOptions->m_nResultOption >= 0 ? pOptions->m_nResultOption + 1 : -1;
      // The third option, stored as 2, arrives as 3; a dialog closed without confirming arrives as
      // -1. The Brask handler needs only this number, while the other one also gets the event and
      // a second value from the owner words.
      if (GAME_GetVariant() == EGameVariant::Brask)
        HandleSpecialQuestionAnswerBrask(nOption);
      else
        HandleSpecialQuestionAnswerIrda(pDialog->m_anOwnerData[WRLD_DLG_VALUE2], nOption,
                                        pDialog->m_anOwnerData[WRLD_DLG_VALUE1]);
      break;
    }
    case DIALOG_TYPE_NATION_ELIMINATED:
      // One notice clears one alert, the conquest first. If both bits are set, the peaceful change
      // stays until another such notice closes.
      if (m_dwAlertFlags & WRLD_ALERT_NATION_CONQUERED)
        m_dwAlertFlags &= ~WRLD_ALERT_NATION_CONQUERED;
      else
        m_dwAlertFlags &= ~WRLD_ALERT_PEACEFUL_CHANGE;
      break;
    case DIALOG_TYPE_NEW_NATION:
      m_dwAlertFlags &= ~WRLD_ALERT_NEW_NATION;
      break;
    case DIALOG_TYPE_REBELLION: {
      const auto* pNotice = dynamic_cast<const CDlgRebellion*>(pDialog);
      if (!pNotice) break;
      // The message key tells which alert raised the notice: going over to an existing nation
      // belongs to the peaceful change, and the remaining two messages to the new nation. Any
      // other key leaves both bits alone.
      const std::string& k = pNotice->m_strMessageKey;
      if (k == "LOCALTEXT_STD_WRLD_REBELLIONDLG_MSG_DEFECT_TO_ENEMY" ||
          k == "LOCALTEXT_STD_WRLD_REBELLIONDLG_MSG_JOIN" ||
          k == "LOCALTEXT_STD_WRLD_REBELLIONDLG_MSG_JOIN_US")
        m_dwAlertFlags &= ~WRLD_ALERT_PEACEFUL_CHANGE;
      else if (k == "LOCALTEXT_STD_WRLD_REBELLIONDLG_MSG_DEFECT_TO_NEW_NATION" ||
               k == "LOCALTEXT_STD_WRLD_REBELLIONDLG_MSG")
        m_dwAlertFlags &= ~WRLD_ALERT_NEW_NATION;
      break;
    }
    case DIALOG_TYPE_RAISE_MAX_INVENTORY: {
      const auto* pOffer = dynamic_cast<const CDlgConfirmRaiseMaxInventory*>(pDialog);
      CPerson* pLord = pOffer && pCampaign
                           ? pCampaign->m_personList.FindById(pDialog->m_anOwnerData[kRaisePersonWord])
                           : nullptr;
      // If the lord can no longer be found, the offer lapses: no gold is taken and no answer is
      // shown.
      if (!pLord) break;
      const bool bRuler = pLord->IsRuler();
      CCastle* pCastle = pLord->GetBaseCastle();
      const int nCost = pDialog->m_anOwnerData2[kRaiseCostWord];
      const char* pszKey = nullptr;
      // There are three outcomes: refused, paid, or too little gold. A ruler has texts of his own
      // for the first two, while the lack of money reads the same for everyone.
      if (!pOffer->m_bYes) {
        pszKey = bRuler ? "LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_RAISE_MAX_INVENTORY_NO_RULER"
                        : "LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_RAISE_MAX_INVENTORY_NO";
      } else if (NationGold(pPlayer) >= nCost) {
        pszKey = bRuler ? "LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_RAISE_MAX_INVENTORY_YES_RULER"
                        : "LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_RAISE_MAX_INVENTORY_YES";
        // The test above ensures the cost is covered: with 500 gold and a cost of 300, 200 remain.
        AddNationGold(pPlayer, -nCost);
        // The raised amount goes to the lord's present base castle, looked up at the answer and
        // not remembered from the offer.
        if (pCastle)
          (void)pCastle->AddResource(pDialog->m_anOwnerData2[kRaiseAmountWord],
                                     pDialog->m_anOwnerData[kRaiseKindWord], false);
      } else {
        pszKey = "LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_RAISE_MAX_INVENTORY_NOT_ENOUGH_MONEY";
      }
      ShowOrQueueDialog(PortraitPopup(pLord, pszKey));
      break;
    }
    case DIALOG_TYPE_CAPTURED_CITY_PERSONNEL:
      HandleCapturedCityPersonnelAnswer(pDialog);
      break;
    case DIALOG_TYPE_CONFIRM_WITH_PORTRAIT:
      // The answer is passed on only if the dialog really is of this class, as the Yes flag is
      // read from it.
      if (const auto* pAsk = dynamic_cast<const CDDDlgConfirmWithPortrait*>(pDialog))
        HandlePlunderingArmyAnswer(pDialog, pAsk->m_bYes);
      break;
    case DIALOG_TYPE_NON_VENDOR_VISITOR:
      HandleVisitorAnswer(pDialog);
      break;
    case DIALOG_TYPE_CONFIRM_SPECIAL_ITEM:
      HandleMerchantItemAnswer(pDialog);
      break;
    case DIALOG_TYPE_PALACE: {
      // What the palace changed (treaties, marriages, posts, gold) shows on the map.
      if (!pCampaign) break;
      // The selected army is looked for in the campaign's list before anything is read from it,
      // since it may have gone while the palace was open. Only an army of the player's own nation
      // is refreshed.
      if (m_pSelectedArmy && pCampaign->m_worldArmyList.Contains(m_pSelectedArmy) &&
          m_pSelectedArmy->GetNationID() == pCampaign->m_nPlayerNationID) {
        RefreshSelection(m_pSelectedArmy, true, GetSelectionToggles());
        UpdateArmySprite(m_pSelectedArmy, -1);
      }
      if (GetScrollScene()) UpdateInfluenceMap();
      if (m_pSelectedCastle) RefreshCastleInfoPanel(m_pSelectedCastle);
      UpdateGameMenuTexts();
      break;
    }
    default:
      // Tells the caller that this type has no case here and that nothing was done with the
      // dialog.
      bKnown = false;
      break;
  }
  return bKnown;
}

// Carries out what the player chose for the people of a captured castle, which owner word 0 names
// by ID. Closing the dialog without confirming changes nothing, and neither does a dialog with
// another text key or a castle or player nation that can't be found.
void CDDModeWrld::HandleCapturedCityPersonnelAnswer(CDDDialog* pDialog) {
  const auto* pChoice = dynamic_cast<const CDDDlgCapturedCityPersonnelChoice*>(pDialog);
  if (!pChoice || !pChoice->m_bConfirmed || !m_pCampaignData) return;
  if (!IsKey(pDialog->m_nID, "LOCALTEXT_Irda_WRLD_CAPTURED_CITY_PERSONNEL_QUESTION") &&
      !IsKey(pDialog->m_nID, "LOCALTEXT_STD_WRLD_CAPTURED_CITY_PERSONNEL_QUESTION"))
    return;
  CCastle* pCastle = m_pCampaignData->m_castleList.FindByID(pDialog->m_anOwnerData[0]);
  CNation* pPlayer = FindNation(m_pCampaignData->m_nPlayerNationID);
  if (!pCastle || !pPlayer) return;
  CPerson* pRuler = pPlayer->GetRuler(false);
  // The nations that are not the player's military allies resent a harsh treatment.
  auto resent = [&](int nDelta, uint32_t dwCause) {
    // The loss goes one way, from the other nation towards the player. Special nations and those
    // with flag 16 are passed over.
    for (CNation* p : m_pCampaignData->m_nationList.m_lstNations)
      if (p && p != pPlayer && !p->IsSpecialNation() && p->GetRelationshipFlag(pPlayer) != 16)
        p->AdjustFriendship(pPlayer, nDelta, dwCause);
  };
  // The options are counted from 0 here: kill, keep as governor, do nothing.
  switch (pChoice->m_nResultOption) {
    // The price falls with the harshness of the choice: the first costs 5 friendship and 5 virtue,
    // the second 2 and 3, and the last costs no friendship and earns 1 virtue. Virtue is skipped
    // when the nation has no ruler.
    case 0:
      pCastle->RemoveAllPersons(0);
      resent(-5, 16);
      if (pRuler) pRuler->AdjustVirtue(-5);
      break;
    case 1:
      pCastle->RemoveOfficials(0);
      resent(-2, 32);
      if (pRuler) pRuler->AdjustVirtue(-3);
      break;
    case 2:
      pCastle->ReleaseOfficials();
      if (pRuler) pRuler->AdjustVirtue(1);
      break;
    default:
      break;
  }
  // Comes after the choice so that the panel shows who is left, and only if that panel is showing
  // this castle.
  if (GetScrollScene() && m_pSelectedCastle == pCastle) RefreshCastleInfoPanel(pCastle);
}
