// The answers of the messenger's dialogs: the nation actions and the third nation chosen for a
// request, the request's confirmation with its chance and the asked nation's spoken answer, the
// messenger's journey to the asked nation's capital, the closed treaty negotiation, the covert
// option lists and confirmations, and the mission carried out at once.
#include <algorithm>
#include <string>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaigndlg/DDDlgConfirmTreaty.h"
#include "campaigndlg/DDDlgTreaties.h"
#include "dialogs/DDDlgClickableImage.h"
#include "dialogs/DDDlgConfirmWithPortrait.h"
#include "dialogs/DDDlgMessageWithOptions.h"
#include "foundation/math/RandStream.h"
#include "nations/Job.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "palace/DDDlgPalace.h"
#include "palace/DDDlgPalaceDiplomacy.h"
#include "palace/DDDlgPalaceText.h"
#include "persons/Person.h"
#include "shell/FileDefs.h"

using namespace palace_diplomacy;

namespace {

// Carries a choice in a child dialog through to its effect. OnDiplomacyDialogClosed is the centre:
// it tells dialogs apart by request id and class, and takes the target and the acting person from
// the words stored in the dialog. A menu choice opens a confirmation that carries the same ids on,
// and only a confirmed one reaches RequestAcceptChance or RunMission. Persons are looked up by id
// at each step, since they may be gone by the time a dialog closes. Finished errands put the
// portrait down before the lists are rebuilt.
const CPoint2i kAnswerAt(213, 171);

// Ties one request's two dialogs together: the same entry is matched first by nList, when the
// third nation is chosen, and then by nConfirm, when the player has answered.
struct RequestKeys {
  int32_t nList;     // the list of third nations
  int32_t nConfirm;  // its confirmation
  // 0 is a war, 1 a joint attack and 2 an alliance; the value also picks the action carried out
  // and the set of refusal speeches.
  int32_t nKind;     // the kind the acceptance chance weighs
  const char* pszConfirmKey;
};
constexpr RequestKeys kRequests[] = {
    {7538, 6846, 0, "LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_CONFIRM_NATION_ACTION_A_WAR_B_MAIN_MSG"},
    {7350, 6847, 1, "LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_CONFIRM_NATION_ACTION_A_HELP_B_MAIN_MSG"},
    {7354, 6848, 2, "LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_CONFIRM_NATION_ACTION_A_ALLY_B_MAIN_MSG"},
};

// The refusal's speech keys by reason: war and joint attack, then alliance.
constexpr const char* kRefusalKeys[2][4] = {
    {"LOCALTEXT_STD_TREATY_OPTION_REQUEST_DECLARE_WAR_FAIL_ADVISOR_SPEECH_LOW_INT_MESSENGER",
     "LOCALTEXT_STD_TREATY_OPTION_REQUEST_DECLARE_WAR_FAIL_ADVISOR_SPEECH_HARD_TARGET",
     "LOCALTEXT_STD_TREATY_OPTION_REQUEST_DECLARE_WAR_FAIL_RULER_SPEECH_RULER_HATES_YOU",
     "LOCALTEXT_STD_TREATY_OPTION_REQUEST_DECLARE_WAR_FAIL_ADVISOR_SPEECH_NATION_FRIENDLINESS"},
    {"LOCALTEXT_STD_TREATY_OPTION_REQUEST_ALLY_FAIL_ADVISOR_SPEECH_LOW_INT_MESSENGER",
     "LOCALTEXT_STD_TREATY_OPTION_REQUEST_ALLY_FAIL_ADVISOR_SPEECH_HARD_TARGET",
     "LOCALTEXT_STD_TREATY_OPTION_REQUEST_ALLY_FAIL_RULER_SPEECH_RULER_HATES_YOU",
     "LOCALTEXT_STD_TREATY_OPTION_REQUEST_ALLY_FAIL_ADVISOR_SPEECH_NATION_FRIENDLINESS"},
};

// The castle actions' keys by option (1 spy .. 5 corruption) and the army actions' (1 .. 4).

// The mission confirmations: request id and mission kind.
struct MissionRequest {
  int32_t nRequest;
  uint32_t dwKind;
};
constexpr MissionRequest kMissionRequests[] = {
    {6836, 1},   {6837, 2},   {6838, 8},   {6839, 16},   {6841, 32},
    {6842, 64},  {6843, 256}, {6844, 512}, {6824, 4096}, {6825, 4096},
};

// True only for a yes in one of the two confirmation classes; a null pointer or any other dialog
// makes both casts null and counts as no.
bool Confirmed(const CDDDialog* pChild) {
  const auto* pPortrait = dynamic_cast<const CDDDlgConfirmWithPortrait*>(pChild);
  const auto* pTreaty = dynamic_cast<const CDDDlgConfirmTreaty*>(pChild);
  return (pPortrait && pPortrait->m_bYes) || (pTreaty && pTreaty->m_bYes);
}

}  // namespace

// Returns a chance from 0 to 100 and gives the reason a refusal would be spoken with: 0 the
// messenger's wits, 1 a target too strong, 2 hatred, 3 friendship in general. The first test that
// holds decides, so hatred hides a strong target. The reason is set even when the chance is good;
// the caller uses it only after a lost roll.
int32_t CDDDlgPalace::RequestAcceptChance(const CNation* pAsked, const CNation* pAsker, const CPerson* pMessenger,
                                          const CNation* pThird, int32_t nKind, int32_t* pnReason) {
  // The asked nation weighs its friendship with the asker, the messenger's wits and, for a war
  // or a joint attack, how hard the third nation is to beat.
  int32_t nReason = 3;
  if (!pAsked || !pAsker || !pThird) {
    if (pnReason) *pnReason = nReason;
    return 0;
  }
  const int32_t nFriendship = pAsked->GetFriendship(pAsker);
  const int32_t nWits = pMessenger ? pMessenger->m_nIntelligence : 0;
  // Friendship 60 and wits 70 give 30 + 10 = 40. Without a messenger the wits are 0 and cost 25
  // points, so friendship 60 leaves 5.
  int32_t nChance = nFriendship - 30 + (nWits - 50) / 2;
  if (nFriendship < 30) {
    nReason = 2;
    nChance = 0;
  } else if (nKind != 2 && pThird->GetStrength() > 2 * std::max(1, pAsked->GetStrength())) {
    nReason = 1;
    nChance = std::min(nChance, 10);
  } else if (nKind == 2 && pAsked->IsAtWarWith(pThird)) {
    nChance = 0;
  } else if (nWits < 40) {
    nReason = 0;
  }
  if (pnReason) *pnReason = nReason;
  return std::clamp(nChance, 0, 100);
}

// A negative nTextID leaves the list of texts empty, so the dialog opens with the speech key
// alone.
void CDDDlgPalace::ShowSpeech(int32_t nTextID, const char* pszSpeechKey, CPerson* pSpeaker) {
  CIntList texts;
  if (nTextID >= 0) texts.AddTail(nTextID);
  const std::string strBackground = palace_text::DataFileName(3724);
  const std::string strSide = FILE_AddVariantFolder("images\\wrld\\dlgEventWithOptions_DialogRight.bmp");
  SetChildDialog(new CDDDlgClickableImage(strBackground.c_str(), strSide.c_str(), kAnswerAt, texts, CPoint2i(65, 27),
                                          CPoint2i(281, 80), CPoint2i(36, 65), CPoint2i(245, 70), pszSpeechKey,
                                          pSpeaker, 1, true, false));
}

void CDDDlgPalace::SendMessengerToCapital(CPerson* pMessenger, CCastle* pCapital) {
  if (!pMessenger || !pCapital) return;
  CCastle* pBase = pMessenger->GetBaseCastle();
  if (!pBase) return;
  // The job flag is kept across the journey and put back afterwards, so the messenger has the same
  // job after the call as before, whatever the sending does to it.
  const uint32_t dwJob = pMessenger->m_dwJobFlag;
  pBase->SendPersonToCastle(pMessenger, pBase, pCapital->GetPosition(), true, false);
  pMessenger->m_dwJobFlag = dwJob;
}

// Takes causes 0 to 12 and ignores others. OnPersonDied runs first, while the person still exists.
// nArgument counts only for cause 0; every other cause passes -1. Callers must not use the pointer
// afterwards.
void CDDDlgPalace::RemovePersonFromCampaign(CPerson* pPerson, int32_t nCause, int32_t nArgument) {
  if (!pPerson || nCause < 0 || nCause > 12) return;
  OnPersonDied(pPerson);
  pPerson->RemoveFromCampaign(nCause, nCause == 0 ? nArgument : -1, true);
}

// Creates the job, files it with the person, carries it out and shows the result. Returns null if
// the job could not be made. The caller can't rely on pPerson after the call, since the mission
// may have removed him.
CJob* CDDDlgPalace::RunMission(CPerson* pPerson, uint32_t dwKind, int32_t nTargetID) {
  CCampaignData* pCampaign = Campaign();
  if (!pCampaign || !pPerson) return nullptr;
  CJob* pJob = pCampaign->CreateJob(pPerson, dwKind, nTargetID, -1);
  if (!pJob) return nullptr;
  pPerson->m_listMissions.AddTail(pJob);
  // Read before the mission runs, because the pointer may no longer be valid after it; the id is
  // what the search below goes by.
  const int32_t nID = pPerson->m_nID;
  // The mission grows the agent's experience itself; an agent it kills may be deleted.
  pJob->ExecuteMission(dwKind, nTargetID);
  CPerson* pStill = pCampaign->m_personList.FindById(nID);
  if (!pStill) {
    // Only the pointer is compared: the person is gone.
    m_lstPersons.m_lstPersons.remove(pPerson);
    m_lstTransferPersons.m_lstPersons.remove(pPerson);
    m_lstSelectedPersonIDs.m_lstValues.remove(nID);
    // These are places in the list, which have shifted now that an entry is gone.
    m_lstSelectedRows.RemoveAll();
    RemovePersonSprites(nID);
    ShowMissionResult(nullptr, pJob);
    RefreshActivePage();
  } else if (pJob->m_bAttackingNinjaKilled || !pStill->m_bAlive) {
    ShowMissionResult(nullptr, pJob);
    OnPersonDied(pStill);
  } else {
    ShowMissionResult(pStill, pJob);
  }
  return pJob;
}

// The person list is rebuilt before it is shown, and the selection is emptied because its rows
// refer to the list as it was.
void CDDDlgPalace::ResetAfterErrand() {
  BuildPersonList(m_nPersonSortKey);
  ShowPersonList(true);
  ClearRowSelection();
  m_lstSelectedRows.RemoveAll();
  m_lstSelectedPersonIDs.RemoveAll();
  UpdateActionPanel(false);
}

// Returns true once a dialog has been dealt with, including one that was cancelled or whose target
// is gone, and false if it matches no case here. Word 0 holds the target's id and word 1 the
// person's; word 2 holds the third nation in a request and a castle in a treaty negotiation.
bool CDDDlgPalace::OnDiplomacyDialogClosed(CDDDialog* pChild) {
  CCampaignData* pCampaign = Campaign();
  if (!pChild || !pCampaign) return false;
  const int32_t nRequest = pChild->m_nID;
  const int32_t nWord1 = pChild->m_anOwnerData[0];
  const int32_t nWord2 = pChild->m_anOwnerData[1];
  auto person = [&](int32_t nID) { return pCampaign->m_personList.FindById(nID); };
  // The acting person: the lifted portrait's when one is lifted, else word 2's.
  auto actor = [&]() -> CPerson* {
    if (m_pSelectedPortrait)
      if (CPerson* p = person(GetSpriteTag(m_pSelectedPortrait->m_nID))) return p;
    return person(nWord2);
  };
  const auto* pOptions = dynamic_cast<const CDDDlgMessageWithOptions*>(pChild);
  // Results count from 0, so one is added to leave 0 for "cancelled": the first entry becomes
  // option 1.
  const int32_t nOption = pOptions && pOptions->m_bConfirmed ? pOptions->m_nResultOption + 1 : 0;

  // The nation actions.
  if (pOptions && (nRequest == 6826 || nRequest == 6827 || nRequest == 6828)) {
    if (nOption == 0) {
      DropSelectedPortrait();
      return true;
    }
    CNation* pTarget = pCampaign->m_nationList.GetNationByID(nWord1);
    CPerson* pMessenger = actor();
    if (!pTarget || !pMessenger) return true;
    switch (nOption) {
      case 1: OpenTreatiesDialog(pTarget, pMessenger); break;
      case 2: RequestDeclarationOfWar(pTarget, pMessenger); break;
      case 3: RequestJointAttack(pTarget, pMessenger); break;
      case 4: RequestAlliance(pTarget, pMessenger); break;
      default: break;
    }
    return true;
  }

  for (const RequestKeys& r : kRequests) {
    // The third nation chosen: the request is confirmed before the messenger sets out.
    if (pOptions && nRequest == r.nList) {
      if (nOption == 0) return true;
      CNation* pAsked = pCampaign->m_nationList.GetNationByID(nWord1);
      // m_nResultValue is the chosen nation's id, not its place in the list.
      CNation* pThird = pCampaign->m_nationList.GetNationByID(pOptions->m_nResultValue);
      if (!pThird || !m_pPlayerNation) return true;
      CPerson* pMessenger = actor();
      auto* pConfirm = new CDDDlgConfirmTreaty(nullptr, pAsked, pThird, m_pWorldMode, kAnswerAt,
                                               palace_text::DataFileName(3457).c_str(), 215, 216, CPoint2i(65, 27),
                                               CPoint2i(333, 298), CPoint2i(433, 298), r.pszConfirmKey, false, true,
                                               false, 1539);
      pConfirm->m_nID = r.nConfirm;
      pConfirm->m_anOwnerData[0] = nWord1;
      // The messenger is written down here, so the confirmation below can find him by id without
      // the lifted portrait.
      pConfirm->m_anOwnerData[1] = pMessenger ? pMessenger->m_nID : nWord2;
      pConfirm->m_anOwnerData[2] = pThird->m_nID;
      SetChildDialog(pConfirm);
      return true;
    }
    if (nRequest != r.nConfirm || !dynamic_cast<const CDDDlgConfirmTreaty*>(pChild)) continue;
    if (!Confirmed(pChild)) {
      CancelPendingAction();
      return true;
    }
    CNation* pAsked = pCampaign->m_nationList.GetNationByID(nWord1);
    CPerson* pMessenger = person(nWord2);
    if (!pAsked || !pMessenger || !m_pPlayerNation) return true;
    if (CNation* pThird = pCampaign->m_nationList.GetNationByID(pChild->m_anOwnerData[2])) {
      int32_t nReason = 3;
      const int32_t nChance = RequestAcceptChance(pAsked, m_pPlayerNation, pMessenger, pThird, r.nKind, &nReason);
      const int32_t nRoll = RandomInt(1, 100, 0, __FILE__, __LINE__);
      // The chance must exceed the roll: 40 wins against 39 and loses against 40, and a chance of
      // 0 can't beat even a roll of 1.
      if (nChance > nRoll) {
        if (r.nKind == 0) {
          pAsked->DeclareWar(pThird, 27, 0, nullptr, nullptr);
          ShowSpeech(7542, "LOCALTEXT_STD_TREATY_OPTION_REQUEST_DECLARE_WAR_SUCC_MESSENGER_SPEECH", pMessenger);
        } else if (r.nKind == 1) {
          // A won roll is not yet a treaty: signing can still fail, and then the refusal speech is
          // shown instead. The alliance below works the same way.
          if (m_pPlayerNation->SignJointAttack(pAsked, 1.0, pMessenger, pThird))
            ShowSpeech(7415, "LOCALTEXT_STD_TREATY_JOINT_MILITARY_ATTACK_SUCC_MESSENGER_SPEECH", pMessenger);
          else
            ShowSpeech(7414, "LOCALTEXT_STD_TREATY_OPTION_REQUEST_DECLARE_WAR_FAIL_ADVISOR_SPEECH_HARD_TARGET",
                       pMessenger);
        } else if (pAsked->SignMilitaryTreaty(pThird, 14, -1.0, nullptr, 0.0, false)) {
          ShowSpeech(7540, "LOCALTEXT_STD_TREATY_OPTION_REQUEST_ALLY_SUCC_MESSENGER_SPEECH", pMessenger);
        } else {
          ShowSpeech(7539, "LOCALTEXT_STD_TREATY_OPTION_REQUEST_ALLY_FAIL_ADVISOR_SPEECH_HARD_TARGET", pMessenger);
        }
      } else {
        const int32_t nText = r.nKind == 0 ? 7541 : r.nKind == 1 ? 7413 : 7539;
        // Hatred is voiced by the ruler himself, the other reasons by the person chosen at the
        // capital.
        CPerson* pSpeaker =
            nReason == 2 ? pAsked->GetRuler(false) : pAsked->GetBestCapitalPerson(true, true);
        ShowSpeech(nText, kRefusalKeys[r.nKind == 2 ? 1 : 0][std::clamp(nReason, 0, 3)], pSpeaker);
      }
    }
    // Reached after a yes and a refusal alike, so the messenger makes the journey either way.
    DropSelectedPortrait();
    SendMessengerToCapital(pMessenger, pAsked->GetCapital());
    ResetAfterErrand();
    return true;
  }

  if (auto* pTreaties = dynamic_cast<CDDDlgTreaties*>(pChild)) {
    CPerson* pMessenger = pTreaties->m_pMessenger;
    // Other nations' messengers either stay, which cancels the pending action and skips the
    // repainting below, or travel to the castle in word 2 if still alive. For Ulvo and Irda only a
    // person with the ninja job is affected: executed or kept, he leaves the campaign.
    if (!IsUlvoOrIrda()) {
      if (pMessenger && pTreaties->m_bMessengerKept) {
        CancelPendingAction();
        return true;
      }
      if (pMessenger && pMessenger->m_bAlive)
        SendMessengerToCapital(pMessenger, pCampaign->m_castleList.FindByID(pChild->m_anOwnerData[2]));
    } else if (pMessenger && (pMessenger->m_dwJobFlag & PERSON_JOB_NINJA)) {
      if (pTreaties->m_bMessengerExecuted) {
        // Cause 5 is the execution, which also costs 100 friendship with the selected nation; a
        // kept messenger goes with cause 0 and argument 1.
        RemovePersonFromCampaign(pMessenger, 5, -1);
        if (CNation* pNation = pCampaign->m_nationList.GetNationByID(m_nSelectedNationID); pNation && m_pPlayerNation)
          m_pPlayerNation->AdjustFriendship(pNation, -100, 4);
        ShowNotice(5325, CPoint2i(50, 50), false, false);
      } else if (pTreaties->m_bMessengerKept) {
        RemovePersonFromCampaign(pMessenger, 0, 1);
      }
    }
    const CDDSprite* pFriendliness = GetSprite(PALACE_BTN_FRIENDLINESS);
    // The negotiation may have changed trade and treaties, so both map masks are painted again;
    // the friendliness button's state decides how the treaty mask is drawn.
    PaintTradeMask();
    if (m_pPlayerNation) PaintTreatyMask(m_pPlayerNation->m_nID, pFriendliness && pFriendliness->GetColumn() == 2);
    DropSelectedPortrait();
    ResetAfterErrand();
    return true;
  }

  // The covert option lists.
  if (pOptions && nRequest >= 6727 && nRequest <= 6732) {
    if (nOption == 0) {
      DropSelectedPortrait();
      return true;
    }
    // Requests 6727 to 6729 are castle lists, 6730 to 6732 army lists.
    if (nRequest <= 6729) {
      CCastle* pCastle = pCampaign->m_castleList.FindByID(nWord1);
      CPerson* pAgent = actor();
      if (!pCastle || !pAgent) return true;
      // An ally's castle offers only the rumour.
      const int32_t nAction = nRequest == 6728 ? (nOption == 1 ? 3 : 0) : nOption;
      if (nAction < 1 || nAction > 5) return true;
      CPerson* pTarget = CastleTargetPerson(pCastle);
      // A capital without a target person allows no action at all. Elsewhere spying, damage and
      // rumour go ahead without one, but assassination and corruption need somebody to aim at.
      if (pCastle->IsCapital() && !pTarget) return true;
      if (nAction >= 4 && !pTarget) return true;
      const char* pszMain = nAction == 5 ? (pCastle->IsCapital() ? "LOCALTEXT_PALACE_DIPLOMACYMODE_CONFIRM_CORRUPTION_RULER"
                                                                 : "LOCALTEXT_PALACE_DIPLOMACYMODE_CONFIRM_CORRUPTION_GOVERNOR")
                                         : kCastleMainKeys[nAction - 1];
      ConfirmCastleMission(pAgent, pCastle, pszMain, kCastleSpeechKeys[nAction - 1], pTarget);
    } else {
      CWorldArmy* pArmy = pCampaign->m_worldArmyList.FindByID(nWord1);
      // An army whose commander is not among its persons can't be a target, not even for a delay.
      CPerson* pCommander = pArmy ? pArmy->m_listPersons.FindById(pArmy->m_nCommanderID) : nullptr;
      CPerson* pAgent = person(nWord2);
      if (!pArmy || !pCommander || nOption > 4) return true;
      ConfirmArmyMission(pAgent, pArmy, kArmyMainKeys[nOption - 1], kArmySpeechKeys[nOption - 1], pCommander);
    }
    return true;
  }

  // The confirmed missions.
  for (const MissionRequest& m : kMissionRequests) {
    if (nRequest != m.nRequest || !dynamic_cast<const CDDDlgConfirmWithPortrait*>(pChild)) continue;
    if (!Confirmed(pChild)) {
      CancelPendingAction();
      return true;
    }
    // The corruption's agent always comes from word 2, even if a portrait is lifted.
    CPerson* pAgent = m.dwKind == 4096 ? person(nWord2) : actor();
    if (!pAgent) return true;
    if (m.dwKind == 4096) {
      if (nWord1 == -1) return true;
    } else if (m.dwKind & NINJA_ACTION_CASTLE_MISSION) {
      CCastle* pCastle = pCampaign->m_castleList.FindByID(nWord1);
      if (!pCastle) return true;
      // A castle already spied on by the agent's nation gets a notice and no second spy; the army
      // delay below is checked the same way, by turns still running.
      if (m.dwKind == 1 && pCastle->IsSpiedOnByNation(pAgent->GetNation())) {
        ShowNotice(5628, CPoint2i(50, 50), false, false);
        return true;
      }
    } else {
      CWorldArmy* pArmy = pCampaign->m_worldArmyList.FindByID(nWord1);
      if (!pArmy) return true;
      if (m.dwKind == 32 && pArmy->m_nDelayTurns != 0) {
        ShowNotice(7962, CPoint2i(50, 50), false, false);
        return true;
      }
    }
    // The portrait is put down before the mission runs, since RunMission may remove the agent and
    // his sprites.
    DropSelectedPortrait();
    RunMission(pAgent, m.dwKind, nWord1);
    // After a corruption the person list is filled again and the selection cleared; pAgent is not
    // touched here, as he may be gone.
    if (m.dwKind == 4096) {
      FillPersonListRows(true);
      ClearRowSelection();
      m_lstSelectedRows.RemoveAll();
      m_lstSelectedPersonIDs.RemoveAll();
      UpdateActionPanel(false);
    }
    return true;
  }
  return false;
}
