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
#include "engine2d/scene/TextBlock.h"
#include "foundation/containers/IntList.h"
#include "shell/NameLookup.h"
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

const CPoint2i kResultPopupAt(213, 171);
// Alert bits that go out together when a clickable picture closes, whichever of them was lit. The
// other bits of the alert word have their own dialog types below.
constexpr uint32_t kAlertPictureBits = 0x80 | 0x10 | 0x20;

// Tells whether a dialog's request number stands for the given text key. Dialogs carry the index
// of their text as m_nID, so the key is looked up again and the two indices compared. An index of
// 0 or below never matches; otherwise a dialog left at -1 could be taken for a prompt whose text
// is not loaded.
bool IsKey(int32_t nRequestID, const char* pszKey) {
  if (!g_pLocalTextManager || !pszKey) return false;
  // rfind at position 0 tests the prefix only. A full key such as
  // LOCALTEXT_Irda_WRLD_CONFIRM_DISBAND_ARMY is used as it stands, while the short
  // WRLD_CONFIRM_DISBAND_ARMY goes through GAME_GetLocalTextKey first.
  const std::string strKey =
      std::string(pszKey).rfind("LOCALTEXT_", 0) == 0 ? pszKey : GAME_GetLocalTextKey(pszKey, false);
  const int32_t nIndex = g_pLocalTextManager->FindByTag(strKey.c_str());
  return nIndex > 0 && nIndex == nRequestID;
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
  for (CWorldArmy* p : from.m_lstArmies)
    if (p && campaign.Contains(p)) out.Add(p);
}

}  // namespace

// The dialog comes back by a detour: the turn raises the offer through OnStoreEnlargementOffer,
// and the caller gets whatever m_pLastQuestionDialog holds afterwards. The member is cleared
// first, so a turn that raises no question yields null and not the dialog of an earlier question.
CDDDialog* CDDModeWrld::AskRaiseMaxInventory(CCastle* pCastle, CPerson* pLord, int32_t nKind,
                                             int nAmount, int nCost) {
  if (!pCastle || !pLord) return nullptr;
  m_pLastQuestionDialog = nullptr;
  m_turn.AskStoreEnlargement(*pCastle, *pLord, nKind, nAmount, nCost);
  return m_pLastQuestionDialog;
}

void CDDModeWrld::OnStoreEnlargementOffer(const SCampaignQuestion& q, CCastle& /*castle*/, CPerson& holder,
                                          int32_t nKind, int nAmount, int nCost) {
  const std::string strBackground = EventBackground(10026);
  CDDDialog* pDialog = new CDlgConfirmRaiseMaxInventory(
      &holder, nCost, nAmount, kResultPopupAt, CPoint2i(50, 50), strBackground.c_str(),
      FILE_AddVariantFolder("images\\wrld\\dlgEventWithOptions_DialogRightBig.bmp").c_str(), CPoint2i(166, 60),
      CPoint2i(333, 298), CPoint2i(433, 298), CPoint2i(130, 50), nKind, q.strKey.c_str(), this, false);
  // The offer's kind and holder, as the dialog tells them.
  pDialog->m_anOwnerData[2] = nKind;
  pDialog->m_anOwnerData[3] = holder.m_nID;
  // Price and amount go in the second set of owner words. All four words are filled before
  // AskQuestion and before the dialog is shown, so whoever reads them finds them complete.
  pDialog->m_anOwnerData2[0] = nCost;
  pDialog->m_anOwnerData2[1] = nAmount;
  AskQuestion(pDialog, q);
  ShowOrQueueDialog(pDialog);
}

// Shows the answer to a campaign question in two independent steps: eLook chooses which pop-up is
// built, eWhen chooses whether it opens or waits. A new look needs only a case in the first
// switch; a look without one leaves the pointer null and nothing is shown.
void CDDModeWrld::OnAnswerShown(const SCampaignQuestion& /*question*/, const SAnswerShown& shown) {
  using ELook = SAnswerShown::ELook;
  CDDDialog* pDialog = nullptr;
  switch (shown.eLook) {
    case ELook::EventPicture: {
      pDialog = MakeEventAnswer(shown.nPictureFileID, shown.strKey.c_str(), shown.bGeneralLayout);
      // The castle the answer names, under its text.
      const CCastle* pCastle = shown.nCastleID >= 0 && m_pCampaignData
                                   ? m_pCampaignData->m_castleList.FindByID(shown.nCastleID)
                                   : nullptr;
      // A negative castle ID, or one the campaign does not find, leaves the answer without these
      // lines. Block 0 is the answer's own text, so the label takes number 1 and the name number
      // 2.
      if (pCastle && g_pLocalTextManager) {
        if (const CTextBlock* p = g_pLocalTextManager->GetTextBlockByTag("LOCALTEXT_Irda_DLGCONFIRMDEVABILITY_TARGET_CASTLE"))
          pDialog->NewTextBlockLike(1, p, CPoint2i(50, 100));
        // The display name is a text index. Zero or less means there is no text to show, and the
        // label then stands alone.
        const int32_t nName = GAME_GetCityDisplayName(pCastle->GetName());
        if (const CTextBlock* p = nName > 0 ? g_pLocalTextManager->GetTextBlock(nName) : nullptr)
          pDialog->NewTextBlockLike(2, p, CPoint2i(150, 100));
      }
      // A maximum length of 0 means no limit. The length counts UTF-16 units: with a limit of 100,
      // a text of 130 units keeps its first 100 and one of 80 is left alone.
      if (CTextBlock* pText = shown.nMaxLength ? pDialog->GetTextBlock(0) : nullptr) {
        const std::u16string strText = pText->GetText();
        if (strText.size() > shown.nMaxLength) pText->SetText(strText.substr(0, shown.nMaxLength).c_str());
      }
      break;
    }
    case ELook::PlainText:
      pDialog = new CDDDlgClickableImage(kResultPopupAt, shown.strKey.c_str(),
                                         FILE_AddVariantFolder("images\\wrld\\dlg_bkgnd_default.bmp").c_str(),
                                         CPoint2i(shown.nTextX, shown.nTextY), false);
      break;
    case ELook::Portrait: pDialog = PortraitPopup(shown.pPerson, shown.strKey.c_str()); break;
    case ELook::Trader: pDialog = MakeTraderAnswer(shown); break;
    case ELook::Visitor: {
      // This constructor takes its title as a list of text indices, so the single title is wrapped
      // in a list of one.
      CIntList messages;
      messages.AddTail(EventTextIndex(shown.strTitleKey.c_str()));
      const std::string strBackground = FILE_GetFileName(3724);
      const std::string strSide = FILE_AddVariantFolder("images\\wrld\\dlgEventWithOptions_DialogRight.bmp");
      pDialog = new CDDDlgClickableImage(strBackground.c_str(), strSide.c_str(), kResultPopupAt, messages,
                                         CPoint2i(65, 27), CPoint2i(281, 80), CPoint2i(36, 65), CPoint2i(245, 70),
                                         shown.strKey.c_str(), shown.pPerson, 1, true, false);
      break;
    }
    case ELook::Speaker:
      pDialog = new CDDDlgClickableImage(
          FILE_AddVariantFolder("images\\wrld\\dlg_bkgnd_default.bmp").c_str(),
          FILE_AddVariantFolder("images\\wrld\\dlgEventWithOptions_DialogRight.bmp").c_str(), kResultPopupAt,
          CPoint2i(245, 60), CPoint2i(36, 65), CPoint2i(65, 27), shown.strKey.c_str(), shown.pPerson, 0, true, false);
      break;
  }
  if (!pDialog) return;
  // From here the pop-up belongs to the map. Queued puts it at the tail of the waiting dialogs
  // even when nothing is open, which keeps it behind those already there.
  switch (shown.eWhen) {
    case SAnswerShown::EWhen::Now: ShowEventDialog(pDialog); break;
    case SAnswerShown::EWhen::Queued: m_pendingDialogs.AddTail(pDialog); break;
    case SAnswerShown::EWhen::NowOrQueued: ShowOrQueueDialog(pDialog); break;
  }
}

// Applies a closed dialog's answer to the campaign. The result says only that the dialog's type is
// handled here, not that anything changed: a prompt answered with no, or one whose cast fails,
// still returns true. Null and types without a case return false.
bool CDDModeWrld::HandleMapDialogResult(CDDDialog* pDialog) {
  if (!pDialog) return false;
  CCampaignData* pCampaign = m_pCampaignData;
  const int32_t nRequest = pDialog->m_nID;
  bool bKnown = true;
  switch (pDialog->m_nType) {
    case DIALOG_TYPE_CONFIRM: {
      const auto* pConfirm = dynamic_cast<const CDDDlgConfirm*>(pDialog);
      if (!pConfirm || !pCampaign) break;
      // The prompt is known by its text, and there are several wordings for the same question. The
      // army disbanded is the one selected when the dialog closes, as the prompt itself is not
      // asked which army it meant.
      if (IsKey(nRequest, "WRLD_CONFIRM_DISBAND_ARMY") || IsKey(nRequest, "WRLD_CONFIRM_DISBAND_ARMY_OTHER_CASTLE") ||
          IsKey(nRequest, "LOCALTEXT_Irda_WRLD_CONFIRM_DISBAND_ARMY")) {
        if (pConfirm->m_bYes && m_pSelectedArmy) DisbandArmyAndRefresh(m_pSelectedArmy, true);
        break;
      }
      if (IsKey(nRequest, "LOCALTEXT_STD_WRLD_CONFIRM_BUILD_DELAY_TERRAIN")) {
        // BuildDelayTerrain tests the ground once more and returns null if the place no longer
        // allows it. The stone button is hidden only after terrain was really built, so a failed
        // attempt leaves it in view.
        if (pConfirm->m_bYes && m_pSelectedArmy && BuildDelayTerrain(m_pSelectedArmy))
          if (CDDSprite* p = GetScrollScene() ? GetScrollScene()->GetSprite(WRLD_SPRITE_BTN_FORTIFY) : nullptr)
            p->SetVisible(false);
        break;
      }
      break;
    }
    case DIALOG_TYPE_CLICKABLE_IMAGE:
      // Many kinds of news share this dialog type, so the bits are cleared for each of them. The
      // morale call after it recognises its own pop-ups by their text and does nothing for the
      // rest, which is why its result is dropped.
      m_dwAlertFlags &= ~kAlertPictureBits;
      (void)StartMoraleBoostEffect(*pDialog);
      break;
    case DIALOG_TYPE_COMMAND_BATTLE: {
      auto* pPrompt = dynamic_cast<CDDDlgWrldCommandBttleIrda*>(pDialog);
      // The contact alert goes out before the prompt is examined, so it does not stay lit when the
      // army is gone or the cast fails.
      m_dwAlertFlags &= ~WRLD_ALERT_ARMY_CONTACT;
      CWorldArmy* pArmy =
          pPrompt && pCampaign ? pCampaign->m_worldArmyList.FindByID(pPrompt->m_anOwnerData[0]) : nullptr;
      if (pArmy) {
        // Armies that left the map while the prompt waited take no part.
        CWorldArmyList first, second;
        // The prompt may have waited behind other dialogs while armies were disbanded. Its lists
        // are therefore filtered against the campaign's before any army in them is used.
        KeepLiving(pPrompt->m_listFirstArmies, pCampaign->m_worldArmyList, first);
        KeepLiving(pPrompt->m_listSecondArmies, pCampaign->m_worldArmyList, second);
        CCastle* pCastle = pPrompt->m_pCastle;
        // Yes means the player commands the battle, no means it is simulated.
        const bool bSimulate = !pPrompt->m_bYes;
        // Both nations are read before the engagement, because its outcome can remove the army or
        // change the castle's owner, and the settlement needs them as they stood when the fight
        // began. In the field the owner is -1.
        const int32_t nAttackerID = pArmy->GetNationID();
        const int32_t nOwnerID = pCastle ? pCastle->GetNationID() : -1;
        // If either side has no army left, the prompt lapses without a fight.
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
      // The moving army is released on every path, also when the engagement lapsed or its army was
      // not found.
      m_turn.m_pMovingArmy = nullptr;
      break;
    }
    case DIALOG_TYPE_NATION_ELIMINATED:
      // One closing clears one bit, conquest first. If both are lit, the first notice to close
      // clears the conquest and the second the peaceful change.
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
      // Going over to an existing nation is a peaceful change, while founding one raised the
      // new-nation alert, so the message key decides which bit goes out. A key outside these five
      // clears nothing.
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
    case DIALOG_TYPE_PALACE: {
      // What the palace changed (treaties, marriages, posts, gold) shows on the map.
      if (!pCampaign) break;
      // The order of the tests matters: the army must be found in the campaign's list before its
      // nation is read, since the selection may point to one that has left. Only the player's own
      // army has its panel and sprite refreshed.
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
    // Types without a case are reported as not handled, so the caller can tell them from those
    // dealt with here.
    default:
      bKnown = false;
      break;
  }
  return bKnown;
}
