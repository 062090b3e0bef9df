// The clan events of Irda and Ulvo: the questions of the Velmar, Varek and Dorrim clans asked of
// the player who leads one of them, and what his answers do.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "dialogs/DDDlgClickableImage.h"
#include "engine2d/scene/TextBlock.h"
#include "foundation/io/Log.h"
#include "foundation/math/RandStream.h"
#include "nations/Nation.h"
#include "nations/NationList.h"
#include "nations/WorldArmy.h"
#include "nations/WorldArmyList.h"
#include "persons/Person.h"
#include "persons/PersonList.h"
#include "worldmap/DDModeWrld.h"
#include "worldmap/DDModeWrldPanelIds.h"

namespace {

constexpr int32_t kIrdaVarek = 9;
constexpr int32_t kIrdaQuelm = 10;
constexpr int32_t kIrdaTeleth = 11;
constexpr int32_t kIrdaVelmar = 12;
constexpr int32_t kIrdaDorrim = 22;
constexpr int32_t kIrdaQuelmLord = 266;
constexpr int32_t kIrdaVelmarRuler = 312;
constexpr int32_t kIrdaVelmarHeir = 339;
constexpr int32_t kIrdaHeirsWife = 528;
constexpr int32_t kIrdaHostage = 242;
constexpr int32_t kIrdaHostageParent = 526;
constexpr int32_t kIrdaVarekRuler = 126;
constexpr int32_t kIrdaVarekLeader = 192;
constexpr int32_t kIrdaVarekBride = 524;
constexpr int32_t kIrdaBridesFather = 109;
constexpr int32_t kIrdaBrideClan = 8;
constexpr int32_t kIrdaAlliedLord = 100;
constexpr int32_t kIrdaAlliedClan = 6;
constexpr int32_t kIrdaVarekSister = 525;
constexpr int32_t kIrdaVarekCourt = 203;
constexpr int32_t kIrdaDorrimHeirs[] = {293, 505};
constexpr int32_t kIrdaLateDorrimLord = 495;
constexpr size_t kAdoptionAnswerLength = 255;

// The clan events, as the questions carry them (the event value of the question).
// The clan word's bits of the two warnings of the Quelm army.
constexpr uint32_t kFirstWarningAsked = 0x40;
constexpr uint32_t kSecondWarningAsked = 0x80;

enum EIrdaClanEvent : int32_t {
  kUseBodyDouble = 1,
  kAlliedWithTwoClans,
  kHeirsRebellion,
  kBodyDouble,
  kSickness,
  kChooseAlly,
  kCaptureHostage = 11,
  kReturnHostage,
  kSecondWarning,
  kLeadersMarriage,
  kSistersMarriage,
  kFirstWarning,
  kSeaPort = 21,
  kAllianceOffer,
  kFirstAdoption,
  kSecondAdoption,
};

std::string Upper(std::string s) {
  for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return s;
}

bool Alive(const CPerson* p) { return p && p->m_bAlive; }
bool Rules(const CPerson* p) { return Alive(p) && p->IsRuler(); }

// Each of the two raises its friendship towards the other.
void Befriend(CNation* a, CNation* b, int nAmount, uint32_t dwCause) {
  a->AdjustFriendship(b, nAmount, dwCause);
  b->AdjustFriendship(a, nAmount, dwCause);
}

void SignBoth(CNation* a, CNation* b, int nReason) {
  (void)a->SignMilitaryTreaty(b, nReason, 1.0, nullptr, 0.0, false);
  (void)b->SignMilitaryTreaty(a, nReason, 1.0, nullptr, 0.0, false);
}

void Favour(CPerson* a, CPerson* b) {
  if (!a->m_memory.m_listFavouredIDs.Contains(b->m_nID)) a->m_memory.m_listFavouredIDs.AddTail(b->m_nID);
  if (!b->m_memory.m_listFavouredIDs.Contains(a->m_nID)) b->m_memory.m_listFavouredIDs.AddTail(a->m_nID);
}

// The person is sent to the castle and keeps the job he had.
void SendKeepingJob(CPerson* p, CCastle* pTo) {
  CCastle* pFrom = p->GetBaseCastle();
  if (!pFrom || !pTo || pFrom == pTo) return;
  const uint32_t dwJob = p->m_dwJobFlag;
  pFrom->SendPersonToCastle(p, pTo, CPoint2i(-1000, -1000), true, false);
  p->m_dwJobFlag = dwJob;
  p->MarkChanged();
}

}  // namespace

int32_t& CDDModeWrld::DeathNewsYear(CCampaignData& c) { return c.m_aTotals[1]; }

void CDDModeWrld::AdjustNationSpirit(CCampaignData& c, int32_t nNationID, int nAmount) {
  for (CPerson* p : c.m_personList.m_lstPersons)
    if (p && p->m_bAlive && p->m_nNationID == nNationID)
      p->m_nSpareValueF = std::clamp(p->m_nSpareValueF + nAmount, 1, 99);
}

std::string CDDModeWrld::IrdaClanKey(int32_t nEvent, const char* pszPart) const {
  const CCampaignData& c = *m_pCampaignData;
  auto given = [&](int32_t nID) {
    const CPerson* p = c.m_personList.FindById(nID);
    return p ? Upper(p->GetPersonalName()) : std::string();
  };
  auto full = [&](int32_t nID) {
    const CPerson* p = c.m_personList.FindById(nID);
    return p ? Upper(std::string(p->GetFamilyName()) + p->GetPersonalName()) : std::string();
  };
  const std::string strVelmar = std::string("LOCALTEXT_Irda_EVENTS_VELMAR_") + pszPart + "_";
  const std::string strVarek = std::string("LOCALTEXT_Irda_EVENTS_VAREK_") + pszPart + "_";
  const std::string strDorrim = std::string("LOCALTEXT_Irda_EVENTS_DORRIM_") + pszPart + "_";
  switch (nEvent) {
    case kUseBodyDouble: return strVelmar + "USE_BODY_DOUBLE";
    case kAlliedWithTwoClans: return strVelmar + "ALLIED_WITH_TELETH_AND_QUELM";
    case kHeirsRebellion: return strVelmar + given(kIrdaVelmarHeir) + "_REBEL";
    case kBodyDouble: return strVelmar + "BODY_DOUBLE";
    case kSickness: return strVelmar + "SICKNESS_RETURN_TO_CAPITAL";
    case kChooseAlly: {
      // The clan of the Dorrim heir who founded his own.
      std::string strClan;
      for (int32_t nID : kIrdaDorrimHeirs)
        if (const CPerson* p = c.m_personList.FindById(nID); p && p->m_nNationID != kIrdaDorrim)
          if (const CNation* n = c.m_nationList.GetNationByID(p->m_nNationID)) strClan = Upper(n->m_strName.GetString());
      return strVelmar + "CHOOSE_ALLY_BETWEEN_TELETH_AND_" + strClan;
    }
    case kCaptureHostage: return strVarek + "CAPTURING_" + full(kIrdaHostage);
    case kReturnHostage: return strVarek + "RETURNING_" + full(kIrdaHostage);
    case kSecondWarning: return strVarek + "SECOND_WARNIING_OF_QUELM_ARMY";
    case kFirstWarning: return strVarek + "FIRST_WARNIING_OF_QUELM_ARMY";
    case kLeadersMarriage: return strVarek + given(kIrdaVarekLeader) + "_MARRIED_" + given(kIrdaVarekBride);
    case kSistersMarriage: return strVarek + given(kIrdaAlliedLord) + "_MARRIED_" + given(kIrdaVarekSister);
    case kSeaPort: {
      const CNation* pPlayer = c.m_nationList.GetNationByID(c.m_nPlayerNationID);
      const CCastle* pCapital = pPlayer ? pPlayer->GetCapital() : nullptr;
      return strDorrim + "REVITALIZING_SEAPORT_" + (pCapital ? Upper(pCapital->m_strName.GetString()) : "");
    }
    case kAllianceOffer: return strDorrim + "ALLY_WITH_TELETH_AGAINTS_VELMAR";
    case kFirstAdoption: return strDorrim + "ADOPT_" + given(kIrdaDorrimHeirs[0]);
    case kSecondAdoption: return strDorrim + "ADOPT_DORRIM_" + given(kIrdaDorrimHeirs[1]);
    default: return {};
  }
}

void CDDModeWrld::AskIrdaClanQuestion(int32_t nEvent, int32_t nBackgroundFileID, int32_t nCategory) {
  const std::string strKey = IrdaClanKey(nEvent, "QUESTION");
  m_turn.QueueNotice("clan event", strKey);
  if (m_turn.m_bAutoPlay || m_turn.m_bAllNationsByComputer) return;
  CDDDialog* pAsk = RaiseEventQuestion(strKey.c_str(), nBackgroundFileID, nCategory);
  // The event travels with the question: keys naming persons need not have a text to be told apart.
  pAsk->m_anOwnerData[WRLD_DLG_VALUE2] = nEvent;
}

CDDDialog* CDDModeWrld::ShowIrdaClanAnswer(int32_t nEvent, bool bYes, int32_t nPictureFileID) {
  const std::string strKey = IrdaClanKey(nEvent, "ANSWER") + (bYes ? "_YES" : "_NO");
  return ShowEventAnswer(nPictureFileID, strKey.c_str(), false);
}

void CDDModeWrld::CheckForVelmarClanEventsIrda() {
  LogMessage(LOG_ERROR, "Entering CDDModeWrld::CheckForVelmarClanEventsIrda()\n");
  CheckVelmarClanEventsIrda(RandomInt(1, 100, 0, __FILE__, __LINE__));
  LogMessage(LOG_ERROR, "Exiting CDDModeWrld::CheckForVelmarClanEventsIrda()\n");
}

void CDDModeWrld::CheckVelmarClanEventsIrda(int nRoll) {
  CCampaignData& c = *m_pCampaignData;
  uint32_t& a = c.m_dwEventFlags[WRLD_EVENT_WORD_CLAN];
  uint32_t& b = c.m_dwEventFlags[WRLD_EVENT_WORD_CLAN2];
  CNation* pPlayer = FindNation(c.m_nPlayerNationID);
  CNation* pQuelm = FindNation(kIrdaQuelm);
  CNation* pTeleth = FindNation(kIrdaTeleth);
  CNation* pDorrim = FindNation(kIrdaDorrim);
  CPerson* pQuelmLord = c.m_personList.FindById(kIrdaQuelmLord);
  CPerson* pWife = c.m_personList.FindById(kIrdaHeirsWife);
  CPerson* pHeir = c.m_personList.FindById(kIrdaVelmarHeir);
  CPerson* pRuler = c.m_personList.FindById(kIrdaVelmarRuler);
  const int nYear = c.m_date.m_nYear;

  if ((b & 0x4) && !Alive(pRuler) && !(a & 0x1)) {
    a |= 0x1;
    AskIrdaClanQuestion(kUseBodyDouble, 10034, WRLD_EVENT_VELMAR);
  }
  auto noTreaties = [](std::initializer_list<CNation*> nations) {
    for (CNation* x : nations)
      for (CNation* y : nations)
        if (x != y && x->HasMilitaryTreatyWith(y)) return false;
    return true;
  };
  if (!(a & 0x20) && !(b & 0x1) && pPlayer && pTeleth && pQuelm && noTreaties({pPlayer, pTeleth, pQuelm}) &&
      pHeir && pWife && (pHeir->GetMarriageObstacles(pWife) & 0x1) && Rules(pRuler) && Rules(pQuelmLord) &&
      nYear >= 1553 && nYear <= 1558) {
    a |= 0x20;
    b |= 0x1;
    AskIrdaClanQuestion(kAlliedWithTwoClans, 10035, WRLD_EVENT_VELMAR);
  }
  if (!(a & 0x4) && (b & 0x1) && Alive(pHeir) && Alive(pWife) && Rules(pRuler) && Rules(pQuelmLord) &&
      pPlayer && pQuelm && !pPlayer->HasMilitaryTreatyWith(pQuelm) && pHeir->m_nSpouseID == kIrdaHeirsWife) {
    a |= 0x4;
    AskIrdaClanQuestion(kHeirsRebellion, 10036, WRLD_EVENT_VELMAR);
  }
  if (!(a & 0x8) && pPlayer && Rules(pRuler) && nYear >= 1549 && nRoll < 10) {
    a |= 0x8;
    AskIrdaClanQuestion(kBodyDouble, 10037, WRLD_EVENT_VELMAR);
  }
  if (!(a & 0x10) && Rules(pRuler) && pRuler->GetAge(nYear) >= 50 && pRuler->IsWorldArmyCommander() &&
      c.m_date.m_nMonth >= 1 && c.m_date.m_nMonth <= 3) {
    a |= 0x10;
    AskIrdaClanQuestion(kSickness, 10038, WRLD_EVENT_VELMAR);
  }
  // The old ruler's double is found out three years after he was put in his place.
  if ((b & 0x10) && !(b & 0x40) && nYear == DeathNewsYear(c)) {
    b |= 0x40;
    if (pPlayer) pPlayer->SetAllPersonsValue(0.0);
    m_turn.QueueNotice("clan event", "the old ruler's death");
    if (!m_turn.m_bAutoPlay && !m_turn.m_bAllNationsByComputer)
      if (CDDDialog* pNews = ShowEventAnswer(10039, "LOCALTEXT_Irda_EVENTS_VELMAR_INFO_DEATH_NEWS", false)) {
        pNews->m_anOwnerData[WRLD_DLG_CATEGORY] = WRLD_EVENT_VELMAR;
        pNews->m_bOwnerFlag = true;
      }
  }
  if (!(b & 0x80) && (b & 0x400) && pPlayer && pTeleth && pDorrim && pPlayer->IsMilitaryAlly(pTeleth)) {
    CPerson* pFirst = c.m_personList.FindById(kIrdaDorrimHeirs[0]);
    CPerson* pSecond = c.m_personList.FindById(kIrdaDorrimHeirs[1]);
    CPerson* pRebel = nullptr;
    if (pFirst && pSecond && pFirst->m_nNationID == kIrdaDorrim && pSecond->m_nNationID == kIrdaDorrim) {
      if (pFirst->IsRuler() && pSecond->ConsiderRebellion(nullptr, 100, false, false)) pRebel = pSecond;
      if (pSecond->IsRuler() && pFirst->ConsiderRebellion(nullptr, 100, false, false)) pRebel = pFirst;
    }
    if (pRebel) {
      b |= 0x80;
      // He founds his clan before the player is asked, whatever the answer.
      (void)CreateNewNationWithRuler(pRebel, SRebellionRecord{});
      AskIrdaClanQuestion(kChooseAlly, 10040, WRLD_EVENT_VELMAR);
    }
  }
}

void CDDModeWrld::HandleEventIrdaVelmarAnswer(CDDDialog* pDialog, bool bYes) {
  LogMessage(LOG_ERROR, bYes ? "Entering CDDModeWrld::HandleEventVelmar2DlgConfirmClosingVelmarClanAnwerWasYes()\n"
                             : "Entering CDDModeWrld::HandleEventVelmar2DlgConfirmClosingVelmarClanAnwerWasNo()\n");
  CCampaignData& c = *m_pCampaignData;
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
  auto virtue = [&](int n) {
    if (pRuler) pRuler->AdjustVirtue(n);
  };
  switch (nEvent) {
    case kHeirsRebellion:
      if (bYes && pHeir && pWife) {
        (void)pHeir->RemoveFromCampaign(8, -1, true);
        (void)pWife->RemoveFromCampaign(8, -1, true);
        virtue(-10);
      } else if (!bYes && pQuelm && pHeir && pWife && pQuelm->GetCapital()) {
        CCastle* pCapital = pQuelm->GetCapital();
        CCastle* pFrom = pHeir->GetBaseCastle();
        pCapital->TransferPerson(pHeir);
        if (pFrom && pFrom != pCapital) {
          const uint32_t dwJob = pWife->m_dwJobFlag;
          pFrom->SendPersonToCastle(pWife, pCapital, CPoint2i(-1000, -1000), true, false);
          pWife->m_dwJobFlag = dwJob;
          pWife->MarkChanged();
        }
        pHeir->SetNationID(kIrdaQuelm);
        pWife->SetNationID(kIrdaQuelm);
        virtue(10);
      }
      ShowIrdaClanAnswer(nEvent, bYes, bYes ? 10062 : 10069);
      break;
    case kSickness:
      if (bYes) {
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
      if (bYes)
        virtue(-2);
      else
        b |= 0x4;
      ShowIrdaClanAnswer(nEvent, bYes, bYes ? 10068 : 10070);
      break;
    case kAlliedWithTwoClans:
      if (bYes) {
        if (pQuelm && pVelmar && pTeleth) {
          b |= 0x8;
          (void)FormThreeClanAlliance();
        }
        ShowIrdaClanAnswer(nEvent, true, 10067);
        if (CDDDialog* pNews = MakeEventAnswer(10061, "LOCALTEXT_Irda_EVENTS_VELMAR_INFO_HEIR_MARRIAGE", false))
          m_pendingDialogs.AddTail(pNews);
        if (pHeir && pWife) (void)pHeir->MarryPersons(pWife);
        break;
      }
      if (pQuelm && pVelmar && pTeleth) {
        Befriend(pQuelm, pVelmar, -30, 1);
        Befriend(pTeleth, pVelmar, -30, 1);
      }
      ShowIrdaClanAnswer(nEvent, false, 10104);
      break;
    case kUseBodyDouble:
      if (bYes) {
        b |= 0x10;
        DeathNewsYear(c) = c.m_date.m_nYear + 3;
      } else if (pVelmar) {
        pVelmar->SetAllPersonsValue(0.0);
      }
      ShowIrdaClanAnswer(nEvent, bYes, bYes ? 10063 : 10072);
      break;
    case kChooseAlly: {
      // Yes allies the Velmar clan with the Dorrim clan, No with the Teleth clan.
      CNation* pChosen = bYes ? pDorrim : pTeleth;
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

void CDDModeWrld::CheckForVarekClanEventsIrda() {
  LogMessage(LOG_ERROR, "Entering CDDModeWrld::CheckForVarekClanEventsIrda()\n");
  CheckVarekClanEventsIrda(RandomInt(1, 100, 0, __FILE__, __LINE__));
  LogMessage(LOG_ERROR, "Exiting CDDModeWrld::CheckForVarekClanEventsIrda()\n");
}

void CDDModeWrld::CheckVarekClanEventsIrda(int r) {
  CCampaignData& c = *m_pCampaignData;
  uint32_t& a = c.m_dwEventFlags[WRLD_EVENT_WORD_CLAN];
  const uint32_t b = c.m_dwEventFlags[WRLD_EVENT_WORD_CLAN2];
  CNation* pPlayer = FindNation(c.m_nPlayerNationID);
  const int nYear = c.m_date.m_nYear;
  const CPerson* pRuler = c.m_personList.FindById(kIrdaVarekRuler);
  const CPerson* pHostage = c.m_personList.FindById(kIrdaHostage);
  const CPerson* pParent = c.m_personList.FindById(kIrdaHostageParent);
  const bool bRules = pPlayer && Alive(pRuler) && pPlayer->GetRulerID(false) == kIrdaVarekRuler;
  const bool bAtWarWithQuelm = pPlayer && pPlayer->IsAtWarWith(FindNation(kIrdaQuelm));
  const bool bHostageLine = bRules && Alive(pHostage) && Alive(pParent) && bAtWarWithQuelm;
  if (!(a & 0x1) && nYear >= 1548 && nYear <= 1550 && bHostageLine && pHostage->m_nFatherID == kIrdaHostageParent) {
    a |= 0x1;
    AskIrdaClanQuestion(kCaptureHostage, 10027, WRLD_EVENT_VAREK);
  }
  if (!(a & 0x2) && (b & 0x1) && !(b & 0x2) && nYear >= 1549 && nYear <= 1556 && bHostageLine &&
      pPlayer->GetCapital() && pHostage->m_nBaseCastleID == pPlayer->GetCapital()->m_nID) {
    a |= 0x2;
    AskIrdaClanQuestion(kReturnHostage, 10028, WRLD_EVENT_VAREK);
  }
  // The two warnings of the Quelm army keep bits of their own: sharing the capture's bit, the
  // second warning kept the hostage line from ever starting (and the line it). The first warning
  // comes on the same pressure as the second (the rival's tally beats the draw) while the Quelm
  // lord, at war with the player, has no army in the field yet (its Yes raises the army the
  // second one warns of), and never after the second.
  const CPerson* pQuelmLord = c.m_personList.FindById(kIrdaQuelmLord);
  if (!(a & kFirstWarningAsked) && !(a & kSecondWarningAsked) && Alive(pQuelmLord) && !pQuelmLord->FindWorldArmy() &&
      FindNation(kIrdaQuelm) && bAtWarWithQuelm && RivalBattleTally(c) > r) {
    a |= kFirstWarningAsked;
    AskIrdaClanQuestion(kFirstWarning, 10029, WRLD_EVENT_VAREK);
  }
  if (!(a & kSecondWarningAsked) && pQuelmLord && pQuelmLord->FindWorldArmy() && RivalBattleTally(c) > r) {
    a |= kSecondWarningAsked;
    AskIrdaClanQuestion(kSecondWarning, 10030, WRLD_EVENT_VAREK);
  }
  const CNation* pBrideClan = FindNation(kIrdaBrideClan);
  const CPerson* pGroom = c.m_personList.FindById(kIrdaVarekLeader);
  const CPerson* pBride = c.m_personList.FindById(kIrdaVarekBride);
  if (!(a & 0x10) && nYear >= 1553 && pBrideClan && pGroom && pBride && (pGroom->GetMarriageObstacles(pBride) & 0x1) &&
      Alive(pRuler) && Alive(c.m_personList.FindById(kIrdaBridesFather)) && pPlayer &&
      !pPlayer->HasMilitaryTreatyWith(pBrideClan) && bRules &&
      pBrideClan->GetRulerID(false) == kIrdaBridesFather && r >= 30) {
    a |= 0x10;
    AskIrdaClanQuestion(kLeadersMarriage, 10031, WRLD_EVENT_VAREK);
  }
  const CNation* pAllied = FindNation(kIrdaAlliedClan);
  const CPerson* pLord = c.m_personList.FindById(kIrdaAlliedLord);
  const CPerson* pSister = c.m_personList.FindById(kIrdaVarekSister);
  if (!(a & 0x20) && nYear >= 1564 && pAllied && pLord && pSister && (pLord->GetMarriageObstacles(pSister) & 0x1) &&
      pPlayer && (pPlayer->IsNeutralTowards(pAllied) || pPlayer->IsAtWarWith(pAllied)) && r >= 30) {
    a |= 0x20;
    AskIrdaClanQuestion(kSistersMarriage, 10032, WRLD_EVENT_VAREK);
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
          for (int32_t nID : {14, 15, 16})
            if (CCastle* p = c.m_castleList.FindByID(nID); !pHome && p && p->GetNationID() == kIrdaQuelm) pHome = p;
          SendKeepingJob(pHostage, pHome ? pHome : pQuelm->GetCapital());
          pHostage->m_nNationID = kIrdaQuelm;
          if (CPerson* pLeader = c.m_personList.FindById(kIrdaVarekLeader)) Favour(pLeader, pHostage);
        }
        virtue(-15);
      } else {
        b |= 0x2;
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
        if (pGroom && pBride && pFather) {
          (void)pGroom->MarryPersons(pBride);
          Favour(pFather, pGroom);
          CNation* pHis = pGroom->GetNation();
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
        if (pPlayer && pAllied && pLord && pLeader && pSister && pPlayer != pAllied) {
          SignBoth(pPlayer, pAllied, 15);
          Befriend(pPlayer, pAllied, 50, 1);
          Favour(pLord, pLeader);
          (void)pLord->MarryPersons(pSister);
          if (pCourt) (void)pCourt->AdjustLoyalty(-30);
        }
      } else {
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

void CDDModeWrld::CheckForDorrimClanEventsIrda() {
  LogMessage(LOG_ERROR, "Entering CDDModeWrld::CheckForDorrimClanEventsIrda()\n");
  CCampaignData& c = *m_pCampaignData;
  uint32_t& a = c.m_dwEventFlags[WRLD_EVENT_WORD_CLAN];
  uint32_t& b = c.m_dwEventFlags[WRLD_EVENT_WORD_CLAN2];
  CNation* pPlayer = FindNation(c.m_nPlayerNationID);
  const int nYear = c.m_date.m_nYear;
  if (!pPlayer) return;
  const CCastle* pCapital = pPlayer->GetCapital();
  CPerson* pFirst = c.m_personList.FindById(kIrdaDorrimHeirs[0]);
  CPerson* pSecond = c.m_personList.FindById(kIrdaDorrimHeirs[1]);
  auto serves = [&](const CPerson* p) { return p && p->m_nNationID == pPlayer->m_nID; };
  if (!(a & 0x8) && nYear >= 1562 && pCapital && pCapital->m_resource.m_nGold >= 1000) {
    a |= 0x8;
    AskIrdaClanQuestion(kSeaPort, 10043, WRLD_EVENT_DORRIM);
  }
  CNation* pVelmar = FindNation(kIrdaVelmar);
  CNation* pTeleth = FindNation(kIrdaTeleth);
  if (!(a & 0x10) && nYear >= 1569 && nYear <= 1572 && pVelmar && pTeleth && pFirst && pFirst->IsAdult() &&
      pVelmar->IsAtWarWith(pTeleth) && pTeleth->GetMilitaryStrength() < pVelmar->GetMilitaryStrength() &&
      pTeleth->GetMilitaryStrength() < pPlayer->GetMilitaryStrength()) {
    a |= 0x10;
    AskIrdaClanQuestion(kAllianceOffer, 10044, WRLD_EVENT_DORRIM);
  }
  if (!(a & 0x20) && (a & 0x10) && nYear >= 1570 && pTeleth && pPlayer->GetFriendship(pTeleth) > 70 &&
      Alive(pFirst) && serves(pFirst)) {
    a |= 0x20;
    AskIrdaClanQuestion(kFirstAdoption, 10045, WRLD_EVENT_DORRIM);
  }
  if (!(b & 0x80) && nYear >= 1564 && serves(pSecond)) {
    b |= 0x80;
    AskIrdaClanQuestion(kSecondAdoption, 10046, WRLD_EVENT_DORRIM);
  }
  const CPerson* pRuler = pPlayer->GetRuler(false);
  if (!(b & 0x200) && pRuler && pRuler->m_nFatherID == kIrdaLateDorrimLord && serves(pFirst)) {
    b |= 0x200;
    CPersonList popular;
    pPlayer->CollectMostPopular(popular, 1, 1, true, true);
    const CPerson* pFavourite = popular.m_lstPersons.empty() ? nullptr : popular.m_lstPersons.front();
    if (pFavourite) {
      for (CPerson* pHeir : {pFirst, pSecond})
        if (serves(pHeir) && pHeir->m_nFatherID == kIrdaLateDorrimLord && !pHeir->IsRuler()) {
          pHeir->m_nPopularity = pFavourite->m_nPopularity;
          pHeir->m_nLoyalty = 25;
          break;
        }
      CPersonList governors;
      pPlayer->CollectGovernors(governors);
      for (CPerson* p : governors.m_lstPersons)
        if (p) (void)p->AdjustLoyalty(p->m_nIntegrity - 100);
      // Without a favourite there is no conflict to tell of.
      m_turn.QueueNotice("clan event", "Dorrim succession conflict");
      if (!m_turn.m_bAutoPlay && !m_turn.m_bAllNationsByComputer)
        if (CDDDialog* pNews = ShowEventAnswer(10112, "LOCALTEXT_Irda_EVENTS_DORRIM_INFO_SUCCESSOR_CONFLICT", false)) {
          pNews->m_anOwnerData[WRLD_DLG_CATEGORY] = WRLD_EVENT_VELMAR;
          pNews->m_bOwnerFlag = true;
        }
    }
  }
  LogMessage(LOG_ERROR, "Exiting CDDModeWrld::CheckForDorrimClanEventsIrda()\n");
}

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
        if (strText.size() > kAdoptionAnswerLength) pText->SetText(strText.substr(0, kAdoptionAnswerLength).c_str());
      }
      break;
    }
    default: break;
  }
  LogMessage(LOG_ERROR, "Exiting CDDModeWrld::HandleEventVelmar2DlgConfirmClosingDorrimClanAnwerWasNo()\n");
}
