/*
 * Leads the player through one negotiation between two nations as a chain of child dialogs. The
 * constructor opens the list of possible steps; whenever a child closes, HandleDialogClosing uses
 * its type and m_nID to decide whether to ask a further question, carry out the step or cancel.
 * Each nested question gets the text index of its key as m_nID, and Outcome compares against the
 * same keys. A step that is carried out ends in a result pop-up, and closing that pop-up closes
 * the whole dialog. The result is left in m_bCancelled, m_bSucceeded and the two messenger flags.
 */
#include "campaigndlg/DDDlgTreaties.h"

#include <algorithm>
#include <string>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaigndlg/DDDlgConfirmTreaty.h"
#include "campaigndlg/WorldModeInterface.h"
#include "dialogs/DDDlgClickableImage.h"
#include "dialogs/DDDlgConfirm.h"
#include "dialogs/DDDlgMessageWithOptions.h"
#include "dialogs/DialogParts.h"
#include "engine2d/text/LocalTextManager.h"
#include "engine2d/text/TextFitting.h"
#include "foundation/containers/IntList.h"
#include "foundation/math/RandStream.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/NameLookup.h"

namespace {

constexpr uint32_t kTreatyButtons = 1539;  // a yes and a no button with their labels
constexpr int32_t kTreatiesTitle1 = 1;
constexpr int kTreatiesMaskAtWar = 1;

// These keys do double duty: they name the text to show, and their indices identify the nested
// dialogs when they close.
const char* const kMainMessage = "LOCALTEXT_STD_TREATY_MAIN_MESSAGE";
const char* const kConfirmWar = "LOCALTEXT_STD_TREATY_NEGOTIATE_CONFIRM_DECLARE_WAR";
const char* const kConfirmBreak = "LOCALTEXT_STD_TREATY_NEGOTIATE_CONFIRM_BREAK_MILIT";
const char* const kConfirmSign = "LOCALTEXT_STD_TREATY_NEGOTIATE_CONFIRM_SIGN_MILITARY";
const char* const kConfirmPeace = "LOCALTEXT_STD_TREATY_NEGOTIATE_CONFIRM_SIGN_PEACE_OFFERING";
const char* const kRequestGold = "LOCALTEXT_STD_TREATY_NEGOTIATE_REQUEST_GOLD";
const char* const kJointAttack = "LOCALTEXT_STD_TREATY_OPTION_JOINT_MILITARY_ATTACK";

// The text index of the key: the request id of the nested dialog that asks it.
int32_t KeyIndex(const char* pszKey) {
  return g_pLocalTextManager ? g_pLocalTextManager->FindByTag(pszKey) : -1;
}

// Pemra, Brask and Ozul take the price of peace without asking and sign a joint attack at once.
bool PaysWithoutAsking() { return DLG_IsStampVariant(); }

// The point (relative to the dialog) 10 pixels under the block's wrapped text, at its left edge.
CPoint2i BelowText(const CDDDialog& dialog, CTextBlock* pBlock) {
  // A missing block gives the dialog's own corner, so callers can still place their text.
  if (!pBlock) return CPoint2i(0, 0);
  const int32_t nHeight = GAME_GetTextSize(pBlock, -1, true).m_nCY;
  // The block's position is on the screen, so the dialog's corner is subtracted. A block at (278,
  // 198) with text 40 high, in a dialog at (213, 171), gives (65, 77).
  return CPoint2i(pBlock->m_nX - dialog.m_rect.m_nLeft,
                  pBlock->m_nY - dialog.m_rect.m_nTop + nHeight + 10);
}

// The result pop-ups' background and the speech bubble beside the speaker.
std::string PopupBackground() { return FILE_GetFileName(3724); }
std::string PopupPicture() { return FILE_AddVariantFolder("images\\wrld\\dlgEventWithOptions_DialogRight.bmp"); }

}  // namespace

// The first child dialog is created here already, so a new object either has its option list open
// or has asked to be closed.
CDDDlgTreaties::CDDDlgTreaties(CNation* pOffering, CNation* pReceiving, CPerson* pMessenger,
                               CWorldModeInterface* pWorldMode, const char* pszOptionBackground,
                               bool bShowFriendliness, bool bShowCancel, CPoint2i ptFirstOption)
    : CDDDialog(CPoint2i(305, 88), DIALOG_TYPE_TREATIES, false),
      m_pMessenger(pMessenger),
      m_pOfferingNation(pOffering),
      m_pReceivingNation(pReceiving),
      m_pWorldMode(pWorldMode) {
  m_bBlocking = false;
  BuildOptions(pszOptionBackground, bShowFriendliness, bShowCancel, ptFirstOption);
}

// Empties the list of borrowed nations first, so that the list's own destructor finds none left in
// it.
CDDDlgTreaties::~CDDDlgTreaties() { m_listJointAttackTargets.m_lstNations.clear(); }

// Decides two things: whether a joint attack is offered at all, and on which terms a military
// treaty is signed. A nation without a ruler counts as not holding the title.
bool CDDDlgTreaties::RulerHoldsTitle1() const {
  const CPerson* pRuler = m_pOfferingNation ? m_pOfferingNation->GetRuler(false) : nullptr;
  return pRuler && pRuler->m_nTitle == kTreatiesTitle1;
}

// Worked out anew on each call, never stored: for the offer, for the amount shown in the gold
// question and again for the payment. The demand can raise the price above kLeastPeacePrice but
// not lower it.
int CDDDlgTreaties::GetPeacePrice() const {
  if (!m_pReceivingNation) return kLeastPeacePrice;
  return std::max(kLeastPeacePrice, m_pReceivingNation->GetPeaceGoldDemand(m_pOfferingNation));
}

void CDDDlgTreaties::Cancel() {
  m_bCancelled = true;
  m_bCloseRequested = true;
}

void CDDDlgTreaties::BuildOptions(const char* pszBackground, bool bShowFriendliness,
                                  bool bShowCancel, CPoint2i ptFirstOption) {
  CNation* A = m_pOfferingNation;
  CNation* B = m_pReceivingNation;
  // A missing nation, or a nation facing itself, leaves nothing to negotiate. The dialog asks to
  // close without being marked as cancelled, and no child is opened.
  if (!A || !B || A == B) {
    m_bCloseRequested = true;
    return;
  }
  const bool bAWar = A->IsAtWarWith(B);
  const bool bBWar = B->IsAtWarWith(A);
  // Peace needs war on both sides and a declaration needs war on neither, so a one-sided war
  // offers neither of the two. The order of the pushes is the order of the options on the screen,
  // and HandleDialogClosing relies on it: with declare, break and joint attack listed, option 3 is
  // m_steps[2].
  if (bAWar && bBWar) m_steps.push_back(STEP_MAKE_PEACE);
  if (!bAWar && !bBWar) m_steps.push_back(STEP_DECLARE_WAR);
  if (A->IsMilitaryAlly(B)) {
    m_steps.push_back(STEP_BREAK_MILITARY);
    if (RulerHoldsTitle1() && A->m_pCampaignData) {
      A->m_pCampaignData->m_nationList.GetNationsByRelationship(m_listJointAttackTargets, A,
                                                                kTreatiesMaskAtWar);
      // The sorted order is kept until the end, because both the choice of targets and the
      // evaluation of that choice count through this list.
      m_listJointAttackTargets.SortByStrength();
      if (!m_listJointAttackTargets.IsEmpty()) m_steps.push_back(STEP_JOINT_ATTACK);
    }
  } else if (!bAWar && !bBWar) {
    m_steps.push_back(STEP_SIGN_MILITARY);
  }
  // Indexed by EStep, so the keys must stand in the order of its enumerators.
  static const char* const kStepKeys[] = {
      "LOCALTEXT_STD_TREATY_OPTION_MAKE_PEACE", "LOCALTEXT_STD_TREATY_OPTION_DECLARE_WAR",
      "LOCALTEXT_STD_TREATY_OPTION_BREAK_MILITARY", "LOCALTEXT_STD_TREATY_OPTION_SIGN_MILITARY",
      kJointAttack};
  CIntList options;
  for (EStep step : m_steps) options.AddTail(KeyIndex(kStepKeys[step]));
  const std::string strBackground = pszBackground ? pszBackground : FILE_GetFileName(3457);
  // Both coordinates must be -1 to ask for the default place; a point such as (-1, 40) is used as
  // it is.
  const CPoint2i ptFirst =
      ptFirstOption.m_nX == -1 && ptFirstOption.m_nY == -1 ? CPoint2i(275, 275) : ptFirstOption;
  auto* pOptions = new CDDDlgMessageWithOptions(
      CPoint2i(213, 171), bShowFriendliness ? kMainMessage : nullptr, options,
      strBackground.c_str(), ptFirst, 10, nullptr, 10, CPoint2i(333, 298), CPoint2i(433, 298), true,
      bShowCancel, 195, CPoint2i(65, 27), 2, 0x1800);
  // Set by hand, because HandleDialogClosing tells this list from the choice of targets by its id;
  // both have the same dialog type.
  pOptions->m_nID = KeyIndex(kMainMessage);
  if (bShowFriendliness) {
    // Block 0 is measured so that the friendship line comes below the main message however many
    // lines it wraps to. The value then starts 10 pixels after the end of its label.
    const CPoint2i pt = BelowText(*pOptions, pOptions->GetTextBlock(0));
    CTextBlock* pLabel =
        pOptions->NewTextBlockLike(228, DLG_GetTextBlockByTag("LOCALTEXT_STD_TREATY_NATIONFRIENDLINESS"), pt);
    const std::u16string strValue = DLG_Decimal(A->GetFriendship(B)) + u" / 100";
    pOptions->NewTextBlock(229, pLabel ? pLabel->m_nFontID : 0, strValue.c_str(),
                           CPoint2i(pt.m_nX + GAME_GetTextWidth(pLabel, -1) + 10, pt.m_nY));
  }
  SetChildDialog(pOptions);
}

// Every move from one dialog to the next passes through here. The pop-up positions and the speaker
// are set before anything else, since the steps started below use them for their result messages.
int CDDDlgTreaties::HandleDialogClosing(CDDDialog* pChild) {
  const bool bIrda = GAME_IsIrda();
  m_aptPopup[0] = bIrda ? CPoint2i(305, 88) : CPoint2i(213, 171);
  m_aptPopup[1] = bIrda ? CPoint2i(110, 30) : CPoint2i(245, 60);
  m_aptPopup[2] = bIrda ? CPoint2i(30, 30) : CPoint2i(36, 65);
  m_aptPopup[3] = bIrda ? CPoint2i(146, 40) : CPoint2i(281, 70);
  // The speaker is chosen at every closing, so that the draws it makes come in a fixed order.
  m_pSpeaker = m_pReceivingNation ? m_pReceivingNation->GetBestCapitalPerson(true, true) : nullptr;
  if (!pChild) return 0;
  switch (pChild->m_nType) {
    // Only result pop-ups have this type, so there is nothing left to do once one is closed.
    case DIALOG_TYPE_CLICKABLE_IMAGE:
      m_bCloseRequested = true;
      break;
    case DIALOG_TYPE_MESSAGE_WITH_OPTIONS: {
      auto* pOptions = static_cast<CDDDlgMessageWithOptions*>(pChild);
      // Options are numbered from 1, which is why the range test starts there and the step is
      // taken at n - 1.
      if (pChild->m_nID == KeyIndex(kMainMessage)) {
        const int32_t n = pOptions->m_nResultOption;
        // Backing out, and confirming without a step to take, close the negotiation unchanged.
        if (!pOptions->m_bConfirmed || n < 1 || n > static_cast<int32_t>(m_steps.size()))
          Cancel();
        else
          OpenStep(m_steps[static_cast<size_t>(n - 1)]);
      } else if (pChild->m_nID == KeyIndex(kJointAttack)) {
        // The chosen number is passed on unchecked, as JointAttack itself deals with a number that
        // matches no target.
        if (!pOptions->m_bConfirmed)
          Cancel();
        else
          JointAttack(pOptions->m_nResultOption);
      }
      break;
    }
    case DIALOG_TYPE_CONFIRM:
      // A no to any of the questions ends the whole negotiation; it does not lead back to the list
      // of steps.
      if (!static_cast<CDDDlgConfirm*>(pChild)->m_bYes)
        Cancel();
      else
        Outcome(pChild->m_nID);
      break;
    default:
      break;
  }
  return 0;
}

void CDDDlgTreaties::OpenStep(EStep step) {
  switch (step) {
    case STEP_MAKE_PEACE:
      OpenTreatyQuestion(kConfirmPeace, CPoint2i(65, 35));
      break;
    case STEP_DECLARE_WAR:
      OpenWarQuestion();
      break;
    case STEP_BREAK_MILITARY:
      OpenTreatyQuestion(kConfirmBreak, CPoint2i(65, 35));
      break;
    case STEP_SIGN_MILITARY:
      OpenTreatyQuestion(kConfirmSign, CPoint2i(65, 35));
      break;
    case STEP_JOINT_ATTACK:
      OpenTargetChoice();
      break;
  }
}

void CDDDlgTreaties::OpenTreatyQuestion(const char* pszKey, CPoint2i ptText) {
  auto* pQuestion = new CDDDlgConfirmTreaty(
      nullptr, m_pOfferingNation, m_pReceivingNation, m_pWorldMode, CPoint2i(213, 171),
      std::string(FILE_GetFileName(3457)).c_str(), 215, 216, ptText, CPoint2i(333, 298), CPoint2i(433, 298), pszKey,
      false, true, false, kTreatyButtons);
  // The key shown is also the request id, so a key that Outcome does not compare against would
  // make a yes do nothing. OpenWarQuestion replaces the id for that reason.
  pQuestion->m_nID = KeyIndex(pszKey);
  SetChildDialog(pQuestion);
}

void CDDDlgTreaties::OpenWarQuestion() {
  CNation* A = m_pOfferingNation;
  CNation* B = m_pReceivingNation;
  // Set when the two are not allied and one of B's armies stands in A's territory; the war
  // question is then asked without a warning. For an ally the armies are not examined, so the
  // warnings below stay possible.
  bool bPlain = false;
  if (!A->IsMilitaryAlly(B)) {
    // B's armies in the field and in its castles' garrisons.
    auto inTerritory = [A](const CWorldArmyList& list) {
      return std::any_of(list.m_lstArmies.begin(), list.m_lstArmies.end(),
                         [A](const CWorldArmy* p) { return A->IsArmyInTerritory(p); });
    };
    bPlain = inTerritory(B->m_listWorldArmies);
    // Garrisons are searched only while no army has been found, and special castles are left out.
    for (const CCastle* pCastle : B->m_castleList.m_lstCastles)
      if (!bPlain && pCastle && !pCastle->IsSpecialCastle()) bPlain = inTerritory(pCastle->m_listArmies);
  }
  const char* pszWarning = nullptr;
  if (!bPlain) {
    // Only one warning is shown, and a recent military treaty takes precedence over mere
    // friendship.
    if (A->HasRecentMilitaryTreaty(B, 2))
      pszWarning = "LOCALTEXT_STD_TREATY_DECLARE_WAR_WITH_TREATY_MADE";
    else if (A->IsFriendlyWith(B))
      pszWarning = "LOCALTEXT_STD_TREATY_DECLARE_WAR_WITH_FRIENDLY";
  }
  OpenTreatyQuestion(pszWarning ? pszWarning : kConfirmWar,
                     pszWarning ? CPoint2i(65, 18) : CPoint2i(65, 30));
  // With a warning, the question was opened under the warning's key. The id is set back to that of
  // the war question so that a yes reaches DeclareWar.
  CDDDialog* pQuestion = GetChildDialog();
  pQuestion->m_nID = KeyIndex(kConfirmWar);
  // The warning has taken the place of the question, so the question itself is added below it.
  if (pszWarning)
    pQuestion->NewTextBlockLike(10, DLG_GetTextBlockByTag(kConfirmWar),
                                BelowText(*pQuestion, pQuestion->GetTextBlock(CONFIRM_MESSAGE_ID)));
}

void CDDDlgTreaties::OpenTargetChoice() {
  CIntList options;
  int nCount = 0;
  for (const CNation* p : m_listJointAttackTargets.m_lstNations) {
    // Null entries and special nations get no option and no number. JointAttack must skip the same
    // entries and stop at the same limit, or the chosen number would point to another nation: with
    // a special nation first in the list, option 1 is the second entry.
    if (!p || p->IsSpecialNation()) continue;
    if (nCount++ == kMaxJointAttackTargets) break;
    int32_t nTextID = GAME_GetNameTextId(p->GetName().GetString());
    // A nation whose name has no usable text id is listed under its ruler's full name. Even
    // without a ruler an entry of -1 is added, so that the numbering of the later options does not
    // shift.
    if (nTextID < 1 || nTextID == NAME_TEXT_NOT_FOUND) {
      const CPerson* pRuler = p->GetRuler(false);
      nTextID = pRuler ? KeyIndex(pRuler->GetFullNameTextKey()) : -1;
    }
    options.AddTail(nTextID);
  }
  auto* pChoice = new CDDDlgMessageWithOptions(
      CPoint2i(330, 80), kJointAttack, options,
      std::string(FILE_AddVariantFolder("images\\wrld\\dlgEventWithOptions_bkgnd.bmp")).c_str(), CPoint2i(350, 150), 10,
      nullptr, 5, CPoint2i(-1, -1), CPoint2i(-1, -1), true, true, 195, CPoint2i(65, 27), 2, 0x1800);
  pChoice->m_nID = KeyIndex(kJointAttack);
  SetChildDialog(pChoice);
}

// The ids are looked up at run time, hence the chain of comparisons in place of a switch. An id
// that matches none of them has no effect.
void CDDDlgTreaties::Outcome(int32_t nRequestID) {
  if (nRequestID == KeyIndex(kConfirmWar))
    DeclareWar();
  else if (nRequestID == KeyIndex(kConfirmBreak))
    BreakMilitaryTreaty();
  else if (nRequestID == KeyIndex(kConfirmSign))
    SignMilitaryTreaty();
  else if (nRequestID == KeyIndex(kConfirmPeace))
    OfferPeace();
  else if (nRequestID == KeyIndex(kRequestGold))
    PayForPeace();
}

// Sets exactly one of the two flags if there is a messenger, and neither if there is none.
void CDDDlgTreaties::DecideMessengersFate() {
  if (!m_pMessenger) return;
  if (m_pReceivingNation->DecidesToExecuteMessenger(m_pOfferingNation, m_pMessenger))
    m_bMessengerExecuted = true;
  else
    m_bMessengerKept = true;
}

// Uses the positions in m_aptPopup, so it relies on HandleDialogClosing having filled them. The
// new pop-up becomes the child dialog, and closing it later ends the negotiation.
CDDDialog* CDDDlgTreaties::ShowMessage(const char* pszMessageKey, const char* pszSpeechKey,
                                       CPerson* pSpeaker) {
  CIntList messages;
  messages.AddTail(KeyIndex(pszMessageKey));
  auto* pPopup = new CDDDlgClickableImage(
      PopupBackground().c_str(), PopupPicture().c_str(),
      m_aptPopup[0], messages, CPoint2i(65, 27), m_aptPopup[1], m_aptPopup[2], m_aptPopup[3],
      pszSpeechKey, pSpeaker, 0, true, false);
  SetChildDialog(pPopup);
  return pPopup;
}

CDDDialog* CDDDlgTreaties::ShowSpeech(const char* pszSpeechKey, CPerson* pSpeaker) {
  auto* pPopup = new CDDDlgClickableImage(
      PopupBackground().c_str(), PopupPicture().c_str(),
      m_aptPopup[0], m_aptPopup[1], m_aptPopup[2], m_aptPopup[3], pszSpeechKey, pSpeaker, 0, false,
      false);
  SetChildDialog(pPopup);
  return pPopup;
}

void CDDDlgTreaties::DeclareWar() {
  bool bReacted = false;
  // bReacted only receives an output of the call; nothing here depends on it.
  m_pOfferingNation->DeclareWar(m_pReceivingNation, 27, 0, &bReacted, nullptr);
  ShowMessage("LOCALTEXT_STD_TREATY_DECLARE_WAR_RESULT",
              "LOCALTEXT_STD_TREATY_DECLARE_WAR_RESULT_MESSENGER_SPEECH", m_pMessenger);
  m_bSucceeded = true;
  DecideMessengersFate();
}

void CDDDlgTreaties::BreakMilitaryTreaty() {
  CNation* A = m_pOfferingNation;
  CNation* B = m_pReceivingNation;
  // Takes effect at once and returns nothing that is tested, so breaking a treaty counts as a
  // success in every case.
  A->BreakMilitaryTreaty(B, 21, 0, true);
  ShowMessage("LOCALTEXT_STD_TREATY_NEGOTIATE_BREAK_MILIT_RESULT",
              "LOCALTEXT_STD_TREATY_NEGOTIATE_BREAK_MILIT_RESULT_ADVISOR_SPEECH", m_pSpeaker);
  m_bSucceeded = true;
  DecideMessengersFate();
  // The player broke it himself: the nations' turn reports no change of this treaty.
  B->m_setBrokenMilitaryTreaties.Erase(A->m_nID);
  A->m_setBrokenMilitaryTreaties.Erase(B->m_nID);
}

void CDDDlgTreaties::SignMilitaryTreaty() {
  const bool bTitle1 = RulerHoldsTitle1();
  // The title changes three arguments together: 12, 1.0 and true with it, 14, -1.0 and false
  // without it.
  const bool bSigned = m_pOfferingNation->SignMilitaryTreaty(
      m_pReceivingNation, bTitle1 ? 12 : 14, bTitle1 ? 1.0 : -1.0, m_pMessenger, 0.0, bTitle1);
  if (bSigned) {
    ShowMessage("LOCALTEXT_STD_TREATY_NEGOTIATE_SIGN_MILIT_SUCC",
                "LOCALTEXT_STD_TREATY_NEGOTIATE_SIGN_MILIT_SUCC_MESSENGER_SPEECH", m_pMessenger);
    m_bSucceeded = true;
    // After a signed treaty the messenger is kept without asking; only a refusal puts his fate to
    // the receiving nation.
    if (m_pMessenger) m_bMessengerKept = true;
  } else {
    ShowMessage("LOCALTEXT_STD_TREATY_NEGOTIATE_SIGN_MILIT_FAIL",
                "LOCALTEXT_STD_TREATY_NEGOTIATE_SIGN_MILIT_FAIL_ADVISOR_SPEECH", m_pSpeaker);
    DecideMessengersFate();
  }
}

void CDDDlgTreaties::OfferPeace() {
  CNation* A = m_pOfferingNation;
  CNation* B = m_pReceivingNation;
  const int nPrice = GetPeacePrice();
  const double dChance = B->GetChanceOfSigningTreatySuccessfully(A, 4, A->GetRuler(false), 0.0, nullptr);
  // The chance is doubled and cut to a whole percentage: 0.25 gives 50, so a draw of 50 or less
  // accepts, and from 0.5 upwards the draw cannot fail. The number is drawn before the branch
  // below, which does not use it, so both kinds of build take one draw here.
  const bool bAccepted = RandomInt(1, 100, 0, __FILE__, __LINE__) <= static_cast<int>(2 * dChance * 100);
  if (PaysWithoutAsking()) {
    // The price is taken at once; a treasury that cannot bear it buys no peace.
    if (A->m_nTreasury < nPrice) {
      ShowMessage("LOCALTEXT_STD_TREATY_NOT_ENOUGH_GOLD", "LOCALTEXT_STD_TREATY_NOT_ENOUGH_GOLD_SPEECH",
                  m_pSpeaker);
      return;
    }
    // In this branch the answer comes from MakePeace alone, not from the draw above.
    if (B->MakePeace(A, 5, m_pMessenger, -1.0, 0.0)) {
      PeaceMade(nPrice);
    } else {
      ShowMessage("LOCALTEXT_STD_TREATY_NEGOTIATE_PEACE_OFFER_FAIL",
                  "LOCALTEXT_STD_TREATY_NEGOTIATE_PEACE_OFFER_FAIL_ADVISOR_SPEECH", m_pSpeaker);
      DecideMessengersFate();
    }
    return;
  }
  if (!bAccepted) {
    // B will not hear of peace: the refusal ends the negotiation.
    ShowMessage("LOCALTEXT_STD_TREATY_NEGOTIATE_PEACE_OFFER_FAIL",
                "LOCALTEXT_STD_TREATY_NEGOTIATE_PEACE_OFFER_FAIL_ADVISOR_SPEECH", m_pSpeaker);
    DecideMessengersFate();
    return;
  }
  // Acceptance only leads to the demand for gold. Neither the treasury nor the state of war
  // changes until this question is answered with yes and PayForPeace runs.
  auto* pGold = new CDDDlgConfirm(CPoint2i(213, 171),
                                  std::string(FILE_AddVariantFolder("images\\wrld\\dlgEngageArmy_bkgnd.bmp")).c_str(),
                                  std::string(FILE_GetFileName(215)).c_str(),
                                  std::string(FILE_GetFileName(216)).c_str(), CPoint2i(65, 27),
                                  CPoint2i(333, 298), CPoint2i(433, 298), kRequestGold, false,
                                  kTreatyButtons, false);
  pGold->m_bBlocking = false;
  CTextBlock* pQuestion = pGold->GetTextBlock(CONFIRM_MESSAGE_ID);
  // The amount is placed below the question's wrapped text and takes over its font, or font 0 if
  // the question has no block.
  pGold->NewTextBlock(10, pQuestion ? pQuestion->m_nFontID : 0, DLG_Decimal(GetPeacePrice()).c_str(),
                      BelowText(*pGold, pQuestion));
  pGold->m_nID = KeyIndex(kRequestGold);
  SetChildDialog(pGold);
}

void CDDDlgTreaties::PayForPeace() {
  const int nPrice = GetPeacePrice();
  // A treasury equal to the price is enough. A shortfall ends with a message, without success and
  // without a decision about the messenger.
  if (m_pOfferingNation->m_nTreasury < nPrice) {
    ShowMessage("LOCALTEXT_STD_TREATY_NOT_ENOUGH_GOLD", "LOCALTEXT_STD_TREATY_NOT_ENOUGH_GOLD_SPEECH",
                m_pSpeaker);
    return;
  }
  if (m_pReceivingNation->MakePeace(m_pOfferingNation, 5, m_pMessenger, 1.0, 0.0)) {
    PeaceMade(nPrice);
  } else {
    ShowMessage("LOCALTEXT_STD_TREATY_NEGOTIATE_PEACE_OFFER_FAIL",
                "LOCALTEXT_STD_TREATY_NEGOTIATE_PEACE_OFFER_FAIL_ADVISOR_SPEECH", m_pSpeaker);
    DecideMessengersFate();
  }
}

void CDDDlgTreaties::PeaceMade(int nPrice) {
  CNation* A = m_pOfferingNation;
  CNation* B = m_pReceivingNation;
  ShowMessage("LOCALTEXT_STD_TREATY_NEGOTIATE_PEACE_OFFER_SUCC",
              "LOCALTEXT_STD_TREATY_NEGOTIATE_PEACE_OFFER_SUCC_MESSENGER_SPEECH", m_pMessenger);
  m_bSucceeded = true;
  // Each nation keeps its own set of enemies, so the war has to be removed on both sides. If one
  // entry stayed, BuildOptions would see a one-sided war next time and offer neither peace nor
  // war.
  B->m_setAtWar.Erase(A->m_nID);
  A->m_setAtWar.Erase(B->m_nID);
  // Both callers have compared the treasury with the price before making peace; the floor of 0
  // also covers a treasury that has become smaller since then.
  A->m_nTreasury = std::max(0, A->m_nTreasury - nPrice);
}

// Counts through the targets exactly as OpenTargetChoice listed them, from 1 and without null or
// special entries, to turn the option number back into a nation.
void CDDDlgTreaties::JointAttack(int32_t nChosenOption) {
  CNation* pTarget = nullptr;
  int n = 0;
  for (CNation* p : m_listJointAttackTargets.m_lstNations) {
    if (!p || p->IsSpecialNation()) continue;
    if (++n > kMaxJointAttackTargets) break;
    if (n == nChosenOption) pTarget = p;
  }
  if (!pTarget) {
    // Confirmed without a target: nothing to ask B about.
    Cancel();
    return;
  }
  int nGold = 0, nLoss = 0;
  if (!m_pReceivingNation->AgreesToJointAttack(m_pOfferingNation, pTarget, &nGold, &nLoss)) {
    CDDDialog* pPopup = ShowSpeech("LOCALTEXT_STD_TREATY_JOINT_MILITARY_ATTACK_FAIL", m_pSpeaker);
    // The refusal's text takes the speech's place, with the friendship lost under it.
    delete pPopup->m_mapTextBlocks.Remove(0);
    // The new text reuses id 0, which is free because the speech's block has just been removed and
    // deleted.
    CTextBlock* pText = pPopup->NewTextBlockLike(
        0, DLG_GetTextBlockByTag("LOCALTEXT_STD_TREATY_JOINT_MILITARY_ATTACK_FAIL"), CPoint2i(50, 50));
    const int32_t nHeight = pText ? GAME_GetTextSize(pText, -1, true).m_nCY : 0;
    // The loss is shown with its sign turned, so a loss of 5 appears as -5. It stands 10 pixels
    // below the refusal, or at y = 60 if that text could not be made.
    pPopup->NewTextBlock(1, pText ? pText->m_nFontID : 0, DLG_Decimal(-nLoss).c_str(),
                         CPoint2i(50, 50 + nHeight + 10));
    return;
  }
  // B names no price for its part, so every build signs an agreed attack at once.
  if (m_pOfferingNation->SignJointAttack(m_pReceivingNation, 1.0, m_pMessenger, pTarget)) {
    ShowSpeech("LOCALTEXT_STD_TREATY_JOINT_MILITARY_ATTACK_SUCC", m_pMessenger);
    m_bSucceeded = true;
  } else {
    // An agreed attack can still fail at the signing; m_bSucceeded then stays unset and the
    // receiving side's speaker gives the answer.
    ShowSpeech("LOCALTEXT_STD_TREATY_JOINT_MILITARY_ATTACK_SIGNING_FAIL", m_pSpeaker);
  }
}
