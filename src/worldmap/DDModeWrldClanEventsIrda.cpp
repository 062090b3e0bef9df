// The clan events of Irda and Ulvo as the map shows them: the questions and news of the Velmar,
// Varek and Dorrim clans the turn raises, and what the player's answers do.
#include <algorithm>
#include <string>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "dialogs/DDDlgClickableImage.h"
#include "engine2d/scene/TextBlock.h"
#include "foundation/io/Log.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "nations/WorldArmyList.h"
#include "persons/Person.h"
#include "worldmap/DDModeWrld.h"
#include "worldmap/DDModeWrldPanelIds.h"

namespace {

using enum CCampaignEvents::EIrdaClanEvent;
using enum CCampaignEvents::EIrdaClanID;

// Carries out the player's answers to clan questions and puts the matching answer text on the map.
// OnClanEventQuestion stores the event number in the question dialog; once it is answered, a
// handler reads that number from the same owner word and switches on it. A case may change
// nations, persons, armies or bits of the clan word in m_dwEventFlags, and then shows its answer.
// Nations and persons are looked up again at that moment and may be missing, so the effects are
// guarded while the answer appears regardless.
constexpr size_t kAdoptionAnswerLength = 255;

// Each of the two raises its friendship towards the other.
void Befriend(CNation* a, CNation* b, int nAmount, uint32_t dwCause) {
  // Friendship is adjusted from each side separately, so both calls are needed. A negative amount
  // cools both sides by the same step. Neither pointer is tested here; the callers check both
  // nations first.
  a->AdjustFriendship(b, nAmount, dwCause);
  b->AdjustFriendship(a, nAmount, dwCause);
}

// Signs the same treaty from both sides with one reason code. The results are dropped, so a caller
// can't learn from this whether a signing took effect. Callers pass two different nations, neither
// of them null.
void SignBoth(CNation* a, CNation* b, int nReason) {
  (void)a->SignMilitaryTreaty(b, nReason, 1.0, nullptr, 0.0, false);
  (void)b->SignMilitaryTreaty(a, nReason, 1.0, nullptr, 0.0, false);
}

// Puts each person's ID in the other's list of favoured IDs. The Contains tests keep an ID from
// being entered twice, so a repeated call changes nothing. Both persons must exist.
void Favour(CPerson* a, CPerson* b) {
  if (!a->m_memory.m_listFavouredIDs.Contains(b->m_nID)) a->m_memory.m_listFavouredIDs.AddTail(b->m_nID);
  if (!b->m_memory.m_listFavouredIDs.Contains(a->m_nID)) b->m_memory.m_listFavouredIDs.AddTail(a->m_nID);
}

// The person is sent to the castle and keeps the job he had.
void SendKeepingJob(CPerson* p, CCastle* pTo) {
  CCastle* pFrom = p->GetBaseCastle();
  // Nothing happens when either castle is missing or the person is already based at the target.
  // Callers that also change the person's nation do so whether or not a move took place.
  if (!pFrom || !pTo || pFrom == pTo) return;
  const uint32_t dwJob = p->m_dwJobFlag;
  pFrom->SendPersonToCastle(p, pTo, CPoint2i(-1000, -1000), true, false);
  // Written back after the move, so whatever the transfer does to the job flag is undone.
  p->m_dwJobFlag = dwJob;
  p->MarkChanged();
}

}  // namespace

// Shifts m_nSpareValueF of the nation's living persons and holds it within 1 to 99. The step is
// cut near the ends: with 20, a value of 90 becomes 99, and with -10, a value of 5 becomes 1. A
// raise followed by an equal loss therefore need not restore the old value.
void CDDModeWrld::AdjustNationSpirit(CCampaignData& c, int32_t nNationID, int nAmount) {
  for (CPerson* p : c.m_personList.m_lstPersons)
    if (p && p->m_bAlive && p->m_nNationID == nNationID)
      p->m_nSpareValueF = std::clamp(p->m_nSpareValueF + nAmount, 1, 99);
}

// The handlers pick their case from the WRLD_DLG_VALUE2 word set here, so a question raised by any
// other route must fill the same word.
void CDDModeWrld::OnClanEventQuestion(const char* pszKey, int32_t nBackgroundFileID, int32_t nGroup,
                                      int32_t nEvent) {
  CDDDialog* pAsk = RaiseEventQuestion(pszKey, nBackgroundFileID, nGroup);
  // The event travels with the question: keys naming persons need not have a text to be told apart.
  pAsk->m_anOwnerData[WRLD_DLG_VALUE2] = nEvent;
}

void CDDModeWrld::OnClanEventNews(int32_t nPictureFileID, const char* pszKey, int32_t nGroup) {
  // News takes the same road as an answer and is marked with its group afterwards. When no dialog
  // comes back, there is nothing to mark.
  if (CDDDialog* pNews = ShowEventAnswer(nPictureFileID, pszKey, false)) {
    pNews->m_anOwnerData[WRLD_DLG_CATEGORY] = nGroup;
    pNews->m_bOwnerFlag = true;
  }
}

// Builds the text key from the event, the word ANSWER and an ending for Yes or No. The campaign
// must be loaded, as its data is used without a test. The dialog is returned so that a caller can
// still alter its text, as the adoption refusals do.
CDDDialog* CDDModeWrld::ShowIrdaClanAnswer(int32_t nEvent, bool bYes, int32_t nPictureFileID) {
  const std::string strKey = CCampaignTurn::IrdaClanKey(*m_pCampaignData, nEvent, "ANSWER") + (bYes ? "_YES" : "_NO");
  return ShowEventAnswer(nPictureFileID, strKey.c_str(), false);
}

void CDDModeWrld::HandleEventIrdaVelmarAnswer(CDDDialog* pDialog, bool bYes) {
  LogMessage(LOG_ERROR, bYes ? "Entering CDDModeWrld::HandleEventVelmar2DlgConfirmClosingVelmarClanAnwerWasYes()\n"
                             : "Entering CDDModeWrld::HandleEventVelmar2DlgConfirmClosingVelmarClanAnwerWasNo()\n");
  CCampaignData& c = *m_pCampaignData;
  // A reference, so the bits set in the cases below go straight into the campaign's own word.
  uint32_t& b = c.m_dwEventFlags[WRLD_EVENT_WORD_CLAN2];
  CNation* pPlayer = FindNation(c.m_nPlayerNationID);
  CPerson* pRuler = pPlayer ? pPlayer->GetRuler(false) : nullptr;
  CNation* pQuelm = FindNation(kIrdaQuelm);
  CNation* pTeleth = FindNation(kIrdaTeleth);
  CNation* pVelmar = FindNation(kIrdaVelmar);
  CNation* pDorrim = FindNation(kIrdaDorrim);
  CPerson* pHeir = c.m_personList.FindById(kIrdaVelmarHeir);
  CPerson* pWife = c.m_personList.FindById(kIrdaHeirsWife);
  CPerson* pOldRuler = c.m_personList.FindById(kIrdaVelmarRuler);
  const int32_t nEvent = pDialog->m_anOwnerData[WRLD_DLG_VALUE2];
  // Without a player nation or a ruler the change is quietly skipped, so the cases can call this
  // without a test.
  auto virtue = [&](int n) {
    if (pRuler) pRuler->AdjustVirtue(n);
  };
  switch (nEvent) {
    case kHeirsRebellion:
      // Both answers need the heir and his wife, and No also needs the Quelm clan to have a
      // capital. If one of these is missing, neither persons nor virtue change and only the answer
      // is shown.
      if (bYes && pHeir && pWife) {
        (void)pHeir->RemoveFromCampaign(8, -1, true);
        (void)pWife->RemoveFromCampaign(8, -1, true);
        virtue(-10);
      } else if (!bYes && pQuelm && pHeir && pWife && pQuelm->GetCapital()) {
        CCastle* pCapital = pQuelm->GetCapital();
        // Read before the heir is transferred, since his base castle may be the capital
        // afterwards. His wife is then sent from this castle, with her job flag kept across the
        // move.
        CCastle* pFrom = pHeir->GetBaseCastle();
        pCapital->TransferPerson(pHeir);
        if (pFrom && pFrom != pCapital) {
          const uint32_t dwJob = pWife->m_dwJobFlag;
          pFrom->SendPersonToCastle(pWife, pCapital, CPoint2i(-1000, -1000), true, false);
          pWife->m_dwJobFlag = dwJob;
          pWife->MarkChanged();
        }
        // The change of clan does not hang on the move: both persons join the Quelm even if the
        // heir was already at the capital.
        pHeir->SetNationID(kIrdaQuelm);
        pWife->SetNationID(kIrdaQuelm);
        virtue(10);
      }
      ShowIrdaClanAnswer(nEvent, bYes, bYes ? 10062 : 10069);
      break;
    case kSickness:
      if (bYes) {
        // Without the old ruler, or without an army found for him, Yes only shows the answer. The
        // break below keeps this path out of the code for No.
        if (CWorldArmy* pArmy = pOldRuler ? pOldRuler->FindWorldArmy() : nullptr) pArmy->Disband(0.0, false, 9, false);
        ShowEventAnswer(10064, "LOCALTEXT_Irda_EVENTS_VELMAR_ANSWER_SICKNESS_RETURN_TO_CAPITAL_YES", false);
        break;
      }
      // He stays with his army and will not live to be older (an age a person record can keep).
      if (pOldRuler)
        pOldRuler->m_nSpareRollF =
            std::clamp(pOldRuler->GetAge(c.m_date.m_nYear), -PERSON_MAX_RATING, PERSON_MAX_RATING);
      ShowIrdaClanAnswer(nEvent, false, 10071);
      break;
    case kBodyDouble:
      // Yes costs the ruler 2 virtue and leaves no mark; No sets a bit and leaves virtue alone.
      if (bYes)
        virtue(-2);
      else
        b |= 0x4;
      ShowIrdaClanAnswer(nEvent, bYes, bYes ? 10068 : 10070);
      break;
    case kAlliedWithTwoClans:
      if (bYes) {
        if (pQuelm && pVelmar && pTeleth) {
          // The bit is set before the alliance is formed and stays set whatever
          // FormThreeClanAlliance returns.
          b |= 0x8;
          (void)FormThreeClanAlliance();
        }
        ShowIrdaClanAnswer(nEvent, true, 10067);
        // The news waits in the pending list so that it follows the answer. The test keeps a null
        // dialog out of that list.
        if (CDDDialog* pNews = MakeEventAnswer(10061, "LOCALTEXT_Irda_EVENTS_VELMAR_INFO_HEIR_MARRIAGE", false))
          m_pendingDialogs.AddTail(pNews);
        if (pHeir && pWife) (void)pHeir->MarryPersons(pWife);
        break;
      }
      if (pQuelm && pVelmar && pTeleth) {
        // Only the ties with the Velmar clan cool, by 30 each way; the Quelm and Teleth keep their
        // friendship with each other.
        Befriend(pQuelm, pVelmar, -30, 1);
        Befriend(pTeleth, pVelmar, -30, 1);
      }
      ShowIrdaClanAnswer(nEvent, false, 10104);
      break;
    case kUseBodyDouble:
      if (bYes) {
        b |= 0x10;
        // DeathNewsYear gives a writable place, which takes the current year plus three: an answer
        // in 1200 stores 1203.
        CCampaignEvents::DeathNewsYear(c) = c.m_date.m_nYear + 3;
      } else if (pVelmar) {
        pVelmar->SetAllPersonsValue(0.0);
      }
      ShowIrdaClanAnswer(nEvent, bYes, bYes ? 10063 : 10072);
      break;
    case kChooseAlly: {
      // Yes allies the Velmar clan with the Dorrim clan, No with the Teleth clan.
      CNation* pChosen = bYes ? pDorrim : pTeleth;
      // The two clans swap roles with the answer. On Yes, Velmar and Dorrim sign and gain 70 each
      // way while Velmar and Teleth lose 30 each way; No reverses this. All three clans must exist
      // for either half to happen.
      CNation* pSpurned = bYes ? pTeleth : pDorrim;
      if (pVelmar && pDorrim && pTeleth) {
        SignBoth(pVelmar, pChosen, 15);
        Befriend(pVelmar, pChosen, 70, 1024);
        Befriend(pVelmar, pSpurned, -30, 1024);
      }
      ShowIrdaClanAnswer(nEvent, bYes, bYes ? 10066 : 10074);
      break;
    }
    default:
      break;
  }
}

void CDDModeWrld::HandleEventIrdaVarekAnswer(CDDDialog* pDialog, bool bYes) {
  LogMessage(LOG_ERROR, bYes ? "Entering CDDModeWrld::HandleEventVelmar2DlgConfirmClosingVarekClanAnwerWasYes()\n"
                             : "Entering CDDModeWrld::HandleEventVelmar2DlgConfirmClosingVarekClanAnwerWasNo()\n");
  CCampaignData& c = *m_pCampaignData;
  uint32_t& b = c.m_dwEventFlags[WRLD_EVENT_WORD_CLAN2];
  CNation* pPlayer = FindNation(c.m_nPlayerNationID);
  CPerson* pRuler = pPlayer ? pPlayer->GetRuler(false) : nullptr;
  CNation* pVarek = FindNation(kIrdaVarek);
  CNation* pQuelm = FindNation(kIrdaQuelm);
  CPerson* pHostage = c.m_personList.FindById(kIrdaHostage);
  const int32_t nEvent = pDialog->m_anOwnerData[WRLD_DLG_VALUE2];
  auto virtue = [&](int n) {
    if (pRuler) pRuler->AdjustVirtue(n);
  };
  switch (nEvent) {
    case kCaptureHostage:
      if (bYes) {
        b |= 0x1;
        if (pHostage && pVarek) {
          // The move comes before the change of nation, so the hostage still belongs to the former
          // clan while being transferred.
          SendKeepingJob(pHostage, pVarek->GetCapital());
          pHostage->m_nNationID = kIrdaVarek;
        }
        virtue(-5);
      } else {
        virtue(5);
      }
      ShowIrdaClanAnswer(nEvent, bYes, bYes ? 10075 : 10081);
      break;
    case kReturnHostage:
      if (bYes) {
        b |= 0x4;
        if (pHostage && pQuelm) {
          CCastle* pHome = nullptr;
          // Takes the first of castles 14, 15 and 16 that the Quelm still hold; the test of pHome
          // keeps a later one from replacing it. If 14 is lost but 15 and 16 are held, the hostage
          // goes to 15. If none is held, the capital is used.
          for (int32_t nID : {14, 15, 16})
            if (CCastle* p = c.m_castleList.FindByID(nID); !pHome && p && p->GetNationID() == kIrdaQuelm) pHome = p;
          SendKeepingJob(pHostage, pHome ? pHome : pQuelm->GetCapital());
          pHostage->m_nNationID = kIrdaQuelm;
          if (CPerson* pLeader = c.m_personList.FindById(kIrdaVarekLeader)) Favour(pLeader, pHostage);
        }
        virtue(-15);
      } else {
        b |= 0x2;
        // War is declared only between clans not yet at war. The hostage's removal and the gain in
        // virtue do not depend on it.
        if (pQuelm && pVarek && !pQuelm->IsAtWarWith(pVarek)) pQuelm->DeclareWar(pVarek, 22, 0, nullptr, nullptr);
        if (pHostage) (void)pHostage->RemoveFromCampaign(10, -1, true);
        virtue(15);
      }
      ShowIrdaClanAnswer(nEvent, bYes, bYes ? 10076 : 10082);
      break;
    case kFirstWarning:
      if (bYes) {
        AdjustNationSpirit(c, kIrdaVarek, 10);
        CPerson* pQuelmRuler = pQuelm ? pQuelm->GetRuler(false) : nullptr;
        // The Quelm army is made at the capital, led by the clan's ruler if there is one, and
        // given that same capital as its destination. When no army comes back, both steps are
        // skipped.
        if (CWorldArmy* pArmy = pQuelm ? CreateWorldArmyAtCastle(pQuelm->GetCapital(), ARMY_COMP_STANDARD, 3, 24) : nullptr) {
          if (pQuelmRuler) pArmy->m_nCommanderID = pQuelmRuler->m_nID;
          pArmy->SetDestination(pQuelm->GetCapital()->m_ptPosition, pQuelm->GetCapital());
        }
        ShowEventAnswer(10077, "LOCALTEXT_Irda_EVENTS_VAREK_ANSWER_FIRST_WARNIING_OF_QUELM_ARMY_YES", false);
      } else {
        b |= 0x8;
        AdjustNationSpirit(c, kIrdaVarek, -10);
        ShowIrdaClanAnswer(nEvent, false, 10083);
      }
      break;
    case kSecondWarning:
      if (bYes) {
        // The warned army of the Quelm is beaten and its lord falls.
        AdjustNationSpirit(c, kIrdaVarek, 20);
        if (pQuelm) {
          // The armies are gathered first and disbanded afterwards, because disbanding may take an
          // army out of the list being walked.
          std::vector<CWorldArmy*> quelm;
          for (CWorldArmy* p : c.m_worldArmyList.m_lstArmies)
            if (p && p->GetNationID() == kIrdaQuelm) quelm.push_back(p);
          for (CWorldArmy* p : quelm) p->Disband(0.05, true, 9, false);
          if (CPerson* pLord = c.m_personList.FindById(kIrdaQuelmLord)) (void)pLord->RemoveFromCampaign(10, -1, true);
        }
        ShowEventAnswer(10078, "LOCALTEXT_Irda_EVENTS_VAREK_ANSWER_SECOND_WARNIING_OF_QUELM_ARMY_YES", false);
      } else {
        b |= 0x10;
        AdjustNationSpirit(c, kIrdaVarek, -10);
        ShowIrdaClanAnswer(nEvent, false, 10084);
      }
      break;
    case kLeadersMarriage: {
      CPerson* pGroom = c.m_personList.FindById(kIrdaVarekLeader);
      CPerson* pBride = c.m_personList.FindById(kIrdaVarekBride);
      CPerson* pFather = c.m_personList.FindById(kIrdaBridesFather);
      CNation* pBrideClan = FindNation(kIrdaBrideClan);
      if (bYes) {
        b |= 0x20;
        // All three persons must be found before the wedding or its treaty and friendship take
        // effect; the bit above is set regardless.
        if (pGroom && pBride && pFather) {
          (void)pGroom->MarryPersons(pBride);
          Favour(pFather, pGroom);
          CNation* pHis = pGroom->GetNation();
          // The bride's side is taken from her father, so it does not depend on what the wedding
          // does to her own nation. A treaty is signed only if the two clans differ.
          CNation* pHers = pFather->GetNation();
          if (pHis && pHers && pHis != pHers) SignBoth(pHis, pHers, 15);
          if (pVarek && pBrideClan) Befriend(pVarek, pBrideClan, 50, 1);
        }
      } else if (pVarek && pBrideClan) {
        Befriend(pBrideClan, pVarek, -50, 0x80);
      }
      ShowIrdaClanAnswer(nEvent, bYes, bYes ? 10079 : 10085);
      break;
    }
    case kSistersMarriage: {
      CNation* pAllied = FindNation(kIrdaAlliedClan);
      CPerson* pLord = c.m_personList.FindById(kIrdaAlliedLord);
      CPerson* pLeader = c.m_personList.FindById(kIrdaVarekLeader);
      CPerson* pSister = c.m_personList.FindById(kIrdaVarekSister);
      CPerson* pCourt = c.m_personList.FindById(kIrdaVarekCourt);
      if (bYes) {
        b |= 0x40;
        // The last test keeps the player from signing with his own nation. The loyalty loss of 30
        // belongs to the wedding and falls away with it, while on No the gain of 100 needs only
        // pCourt.
        if (pPlayer && pAllied && pLord && pLeader && pSister && pPlayer != pAllied) {
          SignBoth(pPlayer, pAllied, 15);
          Befriend(pPlayer, pAllied, 50, 1);
          Favour(pLord, pLeader);
          (void)pLord->MarryPersons(pSister);
          if (pCourt) (void)pCourt->AdjustLoyalty(-30);
        }
      } else {
        // The refusal cools the allied clan towards the Varek clan, whichever nation the player
        // leads.
        if (pAllied && pVarek) Befriend(pAllied, pVarek, -50, 0x80);
        if (pCourt) (void)pCourt->AdjustLoyalty(100);
      }
      ShowIrdaClanAnswer(nEvent, bYes, bYes ? 10080 : 10086);
      break;
    }
    default:
      break;
  }
}

// Deals with refusals only. Event numbers without a case here change nothing and show no answer,
// but the leaving message is still logged.
void CDDModeWrld::HandleEventIrdaDorrimNo(CDDDialog* pDialog) {
  LogMessage(LOG_ERROR, "Entering CDDModeWrld::HandleEventVelmar2DlgConfirmClosingDorrimClanAnwerWasNo()\n");
  const int32_t nEvent = pDialog->m_anOwnerData[WRLD_DLG_VALUE2];
  switch (nEvent) {
    case kSeaPort: ShowIrdaClanAnswer(nEvent, false, 10095); break;
    case kAllianceOffer: {
      // Turning the Teleth clan down brings the Dorrim clan nearer the Velmar clan.
      CNation* pDorrim = FindNation(kIrdaDorrim);
      CNation* pVelmar = FindNation(kIrdaVelmar);
      CNation* pTeleth = FindNation(kIrdaTeleth);
      // Only the Dorrim clan's own feelings move; unlike Befriend, nothing is changed from the
      // other side.
      if (pDorrim && pVelmar) pDorrim->AdjustFriendship(pVelmar, 10, 0x8000);
      if (pDorrim && pTeleth) pDorrim->AdjustFriendship(pTeleth, -10, 0x8000);
      ShowIrdaClanAnswer(nEvent, false, 10096);
      break;
    }
    case kFirstAdoption:
    case kSecondAdoption: {
      // The refusal is written through a buffer of 255 characters: a longer text is cut.
      CDDDialog* pAnswer = ShowIrdaClanAnswer(nEvent, false, nEvent == kFirstAdoption ? 10097 : 10098);
      if (CTextBlock* pText = pAnswer ? pAnswer->GetTextBlock(0) : nullptr) {
        const std::u16string strText = pText->GetText();
        // The size counts UTF-16 units: a text of 300 keeps its first 255, while one of 255 or
        // fewer is left as it is.
        if (strText.size() > kAdoptionAnswerLength) pText->SetText(strText.substr(0, kAdoptionAnswerLength).c_str());
      }
      break;
    }
    default: break;
  }
  LogMessage(LOG_ERROR, "Exiting CDDModeWrld::HandleEventVelmar2DlgConfirmClosingDorrimClanAnwerWasNo()\n");
}
