// The player's answers to the scripted event questions: the two dispatchers by variant and group
// code, the general and clan answers of Brask, and those of Irda and Ulvo. Each applies the
// answer's consequences and has its answer picture shown.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/CampaignIds.h"
#include "campaign/Castle.h"
#include "campaignturn/CampaignEvents.h"
#include "campaignturn/CampaignTurn.h"
#include "foundation/io/Log.h"
#include "nations/Government.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "nations/WorldArmyList.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"

namespace {

using EAnswerLook = SAnswerShown::ELook;
using EAnswerWhen = SAnswerShown::EWhen;

// ---- Brask ----
constexpr int32_t kAnswerShogunateID = 4;
// These are the kind numbers that AddResource takes, the same as the indices of kStoreKindWords,
// where 4 is RIFLEMEN and 2 is CAVALRY.
constexpr int kAnswerTraderRifles = 4;
constexpr int kAnswerTraderHorses = 2;
// A No adds this step to a visitor's counter and a Yes takes it off again. The ceiling only stops
// further additions: 24 stays 24, but 20 still becomes 26.
constexpr int kAnswerCounterStep = 6;
constexpr int kAnswerCounterCeiling = 24;
// Only the sum the treasury must hold before the gift is made. GiveGoldToPeasants is passed no
// amount, so a change here moves the test and not the gift.
constexpr int kAnswerPeasantsGift = 1000;
// The couples wed when the Velmar ruler agrees to the alliance: heir and bride first.
constexpr int32_t kAnswerAllianceCouples[][2] = {
    {CampaignIds::kVelmarHeir, CampaignIds::kHeirsWife}, {271, 10002}, {290, 10003}};
// The clan-event word's bits: the refuge granted, the three-clan alliance.
constexpr uint32_t kClan2RefugeGranted = 0x1;
// What a bit of this word stands for depends on the variant and on the clan whose question set it.
// The Velmar answers of Irda also set 0x8 for the alliance, but the Varek answers set it when the
// first warning is turned down. Check all the setters before giving a bit a new use.
constexpr uint32_t kClan2ThreeClanAlliance = 0x8;

const char* const kMissionaryPortrait =
    "Brask\\images\\cmn\\portraits\\japan\\Missionary_PortraitMedium.bmp";
const char* const kMerchantPortrait =
    "Brask\\images\\cmn\\portraits\\japan\\Merchant_PortraitMedium.bmp";
const char* const kPeasantPortrait =
    "Brask\\images\\cmn\\portraits\\japan\\Peasant_PortraitMedium.bmp";

// A trader's or the peasants' answer: the visitor's portrait and spoken line on the answer's
// background, the answer's text above, and its value rows.
SAnswerShown TraderAnswer(const char* pszPortrait, const char* pszBackground, const char* pszTalk,
                          const char* pszKey, int nRows = 0, int nQuantity = 0, int nPrice = 0) {
  // Only a completed trade passes value rows, two of them with the quantity and the price. The
  // other answers leave the row count and both amounts at 0. The moment of showing is not set here
  // and keeps its default.
  SAnswerShown shown;
  shown.eLook = EAnswerLook::Trader;
  shown.strPortrait = pszPortrait;
  shown.strBackground = pszBackground;
  shown.strTalkKey = pszTalk;
  shown.strKey = pszKey;
  shown.nRows = nRows;
  shown.anRows[0] = nQuantity;
  shown.anRows[1] = nPrice;
  return shown;
}

// The name part of the refuge keys: the refugee lord's family and given name.
std::string RefugeeKeyName(const CCampaignData* pCampaign) {
  const CPerson* pLord =
      pCampaign ? pCampaign->m_personList.FindById(CampaignIds::kRefugeeLord) : nullptr;
  // With no campaign or no such lord the name is empty, and the keys built from it then end or
  // continue right after "SAVE_". Otherwise the family name and given name are joined without a
  // separator.
  if (!pLord) return {};
  std::string s = pLord->GetFamilyName();
  s += pLord->GetPersonalName();
  return s;
}

// ---- Irda and Ulvo ----
using enum CCampaignEvents::EIrdaClanEvent;

constexpr size_t kAdoptionAnswerLength = 255;

// The two raise their friendship towards each other. A pair's friendship is one number, moved
// for both by one change: the amount moves it once, whichever side is named first.
void Befriend(CNation* a, CNation* b, int nAmount, uint32_t dwCause) { a->AdjustFriendship(b, nAmount, dwCause); }

// A treaty is signed once from each side, unlike a friendship, which one call to Befriend moves
// for both. The callers see to it that both nations exist.
void SignBoth(CNation* a, CNation* b, int nReason) {
  (void)a->SignMilitaryTreaty(b, nReason, 1.0, nullptr, 0.0, false);
  (void)b->SignMilitaryTreaty(a, nReason, 1.0, nullptr, 0.0, false);
}

// The favour is mutual. Each list is searched first, so a second favour between the same two
// persons adds no duplicate.
void Favour(CPerson* a, CPerson* b) {
  if (!a->m_memory.m_listFavouredIDs.Contains(b->m_nID))
    a->m_memory.m_listFavouredIDs.AddTail(b->m_nID);
  if (!b->m_memory.m_listFavouredIDs.Contains(a->m_nID))
    b->m_memory.m_listFavouredIDs.AddTail(a->m_nID);
}

// The person is sent to the castle and keeps the job he had.
void SendKeepingJob(CPerson* p, CCastle* pTo) {
  // Nothing happens if he has no castle, if no destination is given or if he is already there.
  // Otherwise the job is noted before the move and written back after it, so the move cannot cost
  // him his job. The field is written directly, hence the MarkChanged that follows.
  CCastle* pFrom = p->GetBaseCastle();
  if (!pFrom || !pTo || pFrom == pTo) return;
  const uint32_t dwJob = p->m_dwJobFlag;
  pFrom->SendPersonToCastle(p, pTo, CPoint2i(-1000, -1000), true, false);
  p->m_dwJobFlag = dwJob;
  p->MarkChanged();
}

// Every army of the nation is beaten and the lord falls.
void BeatArmiesAndLord(CCampaignData& c, int32_t nNationID, int32_t nLordID) {
  // The armies are gathered first and disbanded afterwards, so that disbanding one cannot disturb
  // the campaign's list while it is being walked. The lord is removed last, and a lord already
  // gone is passed over.
  std::vector<CWorldArmy*> beaten;
  for (CWorldArmy* p : c.m_worldArmyList.m_lstArmies)
    if (p && p->GetNationID() == nNationID) beaten.push_back(p);
  for (CWorldArmy* p : beaten) p->Disband(0.05, true, 9, false);
  if (CPerson* pLord = c.m_personList.FindById(nLordID))
    (void)pLord->RemoveFromCampaign(10, -1, true);
}

}  // namespace

// Only chooses the handler, from its two arguments alone; HandleEventDlgConfirmClosingAnwerWasYes
// makes the call. A variant other than Irda and Brask, or a group code not listed, yields None,
// and a Yes then changes nothing.
CCampaignTurn::EEventYesHandler CCampaignTurn::GetEventYesHandler(EGameVariant eVariant,
                                                                  int32_t nGroupCode) {
  using H = EEventYesHandler;
  if (eVariant == EGameVariant::Irda) {
    switch (nGroupCode) {
      case CCampaignEvents::kGroupGeneral:
        return H::GeneralIrda;
      case CCampaignEvents::kGroupVarek:
        return H::VarekClanIrda;
      case CCampaignEvents::kGroupVelmar:
        return H::VelmarClanIrda;
      default:
        return H::None;  // the Dorrim answers of Irda take no Yes
    }
  }
  if (eVariant == EGameVariant::Brask) {
    switch (nGroupCode) {
      case CCampaignEvents::kGroupGeneral:
        return H::GeneralBrask;
      case CCampaignEvents::kGroupVarek:
        return H::VarekClanBrask;
      // The Quelm and Teleth questions are answered as the Velmar clan's.
      case CCampaignEvents::kGroupVelmar:
      case CCampaignEvents::kGroupQuelm:
      case CCampaignEvents::kGroupTeleth:
        return H::VelmarClanBrask;
      case CCampaignEvents::kGroupDorrim:
        return H::DorrimClanBrask;
      default:
        return H::None;
    }
  }
  return H::None;
}

void CCampaignTurn::HandleEventDlgConfirmClosingAnwerWasYes(const SCampaignQuestion& q) {
  LogMessage(LOG_ERROR, "Entering CDDModeWrld::HandleEventDlgConfirmClosingAnwerWasYes()\n");
  switch (GetEventYesHandler(GAME_GetVariant(), q.nGroup)) {
    case EEventYesHandler::VelmarClanBrask:
      HandleEventBraskDlgConfirmClosingVelmarClanAnwerWasYes(q);
      break;
    case EEventYesHandler::VarekClanBrask:
      HandleEventBraskDlgConfirmClosingVarekClanAnwerWasYes(q);
      break;
    case EEventYesHandler::DorrimClanBrask:
      HandleEventVelmar2DlgConfirmClosingDorrimClanAnwerWasYes(q);
      break;
    case EEventYesHandler::GeneralBrask:
      HandleEventBraskDlgConfirmClosingGeneralAnwerWasYes(q);
      break;
    case EEventYesHandler::GeneralIrda:
      HandleEventVelmar2DlgConfirmClosingGeneralAnwerWasYes(q);
      break;
    case EEventYesHandler::VelmarClanIrda:
      HandleEventVelmar2DlgConfirmClosingVelmarClanAnwerWasYes(q);
      break;
    case EEventYesHandler::VarekClanIrda:
      HandleEventVelmar2DlgConfirmClosingVarekClanAnwerWasYes(q);
      break;
    case EEventYesHandler::None:
      break;
  }
  LogMessage(LOG_ERROR, "Exiting CDDModeWrld::HandleEventDlgConfirmClosingAnwerWasYes()\n");
}

void CCampaignTurn::HandleEventDlgConfirmClosingAnwerWasNo(const SCampaignQuestion& q) {
  LogMessage(LOG_ERROR, "Entering CDDModeWrld::HandleEventDlgConfirmClosingAnwerWasNo()\n");
  // The groups are split differently from the Yes side. In Irda the Dorrim group has a handler
  // here, though GetEventYesHandler gives it none, and in Brask the Quelm and Teleth groups have
  // handlers of their own instead of sharing the Velmar clan's.
  if (GAME_IsIrda()) {
    switch (q.nGroup) {
      case CCampaignEvents::kGroupGeneral:
        HandleEventVelmar2DlgConfirmClosingGeneralAnwerWasNo(q);
        break;
      case CCampaignEvents::kGroupVarek:
        HandleEventVelmar2DlgConfirmClosingVarekClanAnwerWasNo(q);
        break;
      case CCampaignEvents::kGroupVelmar:
        HandleEventVelmar2DlgConfirmClosingVelmarClanAnwerWasNo(q);
        break;
      case CCampaignEvents::kGroupDorrim:
        HandleEventVelmar2DlgConfirmClosingDorrimClanAnwerWasNo(q);
        break;
      default:
        break;
    }
  } else if (GAME_GetVariant() == EGameVariant::Brask) {
    switch (q.nGroup) {
      case CCampaignEvents::kGroupGeneral:
        HandleEventBraskDlgConfirmClosingGeneralAnwerWasNo(q);
        break;
      case CCampaignEvents::kGroupVarek:
        HandleEventBraskDlgConfirmClosingVarekClanAnwerWasNo(q);
        break;
      case CCampaignEvents::kGroupVelmar:
        HandleEventBraskDlgConfirmClosingVelmarClanAnwerWasNo(q);
        break;
      case CCampaignEvents::kGroupQuelm:
        HandleEventBraskDlgConfirmClosingQuelmClanAnwerWasNo(q);
        break;
      case CCampaignEvents::kGroupTeleth:
        HandleEventBraskDlgConfirmClosingTelethClanAnwerWasNo(q);
        break;
      case CCampaignEvents::kGroupDorrim:
        HandleEventBraskDlgConfirmClosingDorrimClanAnwerWasNo(q);
        break;
      default:
        break;
    }
  }
  LogMessage(LOG_ERROR, "Exiting CDDModeWrld::HandleEventDlgConfirmClosingAnwerWasNo()\n");
}

void CCampaignTurn::AdjustNationSpirit(CCampaignData& c, int32_t nNationID, int nAmount) {
  // Each living person of the nation is moved separately and kept within 1 to 99, so 90 raised by
  // 20 becomes 99 and 5 lowered by 10 becomes 1. Because of the limits, a rise followed by an
  // equal fall need not restore the old value.
  for (CPerson* p : c.m_personList.m_lstPersons)
    if (p && p->m_bAlive && p->m_nNationID == nNationID)
      p->m_nSpareValueF = std::clamp(p->m_nSpareValueF + nAmount, 1, 99);
}

std::string CCampaignTurn::GetRefugeQuestionKey() const {
  // Also used to recognise the answer: the Dorrim handlers build this key again and compare it
  // with the question's. A lord whose name changed in between would no longer match.
  return "LOCALTEXT_STD_EVENTS_DORRIM_QUESTION_SAVE_" + RefugeeKeyName(m_pCampaign);
}

namespace {
// The fallen lord's nation, its ruler's task while the lord runs it, and the refuge: the heir's
// task, the lord's post in the heir's nation and the picture of the news.
constexpr int32_t kRefugeFallenLordNation = 16;
constexpr int32_t kRefugeRulerAway = 4;
constexpr int32_t kRefugeHeirBusy = 15;
// The same post number appears in the Dorrim player's Yes, where it goes to the heir instead of
// the lord.
constexpr int kRefugePost = 4;
constexpr int32_t kRefugeNewsPicture = 10087;
}  // namespace

CCampaignTurn::SFallenLordRefuge CCampaignTurn::TakeInFallenLord(const CNation* pOld,
                                                                 const CNation* pNew) {
  // A question comes back only when the player leads the Dorrim clan; the caller then has to put
  // it to him, and HandleEventVelmar2DlgConfirmClosingDorrimClanAnwerWasYes does the rest. For a
  // computer nation the refuge is carried out here at once. The other exits return the result as
  // it was constructed.
  SFallenLordRefuge refuge;
  if (!m_pCampaign || !pOld || !pNew || (m_bAllNationsByComputer && !m_bPlayerAnswers))
    return refuge;
  CCampaignData& c = *m_pCampaign;
  // Only the fall of nation 16 counts, and only when the nation that takes its place is not the
  // player's.
  if (pOld->m_nID != kRefugeFallenLordNation || pNew->m_nID == c.m_nPlayerNationID) return refuge;
  const CPerson* pInCharge = pOld->GetPersonInCharge(true);
  const CPerson* pRuler = pOld->GetRuler(false);
  // The refugee lord must be the one in charge of the fallen nation while its ruler is away. The
  // ruler's busy turns are compared for equality with 4, so they serve here as a mark of his task
  // and not as a count.
  if (!pInCharge || pInCharge->m_nID != CampaignIds::kRefugeeLord || !pRuler ||
      pRuler->m_nBusyTurns != kRefugeRulerAway)
    return refuge;
  uint32_t& dwClan2 = c.m_dwEventFlags[CCampaignEvents::kEventWordClan2];
  // Once: the lord is taken in, or the player was asked, only the first time.
  if (dwClan2 & kClan2RefugeGranted) return refuge;
  // The refuge flag is left alone on this path. It is the Yes handler that sets it.
  if (c.m_nPlayerNationID == CampaignIds::kDorrim) {
    refuge.bAsk = true;
    refuge.question = MakeCampaignQuestion(ECampaignQuestion::Event, GetRefugeQuestionKey(), {},
                                           CCampaignEvents::kGroupDorrim);
    return refuge;
  }
  CPerson* pLord = c.m_personList.FindById(CampaignIds::kRefugeeLord);
  CPerson* pHeir = c.m_personList.FindById(CampaignIds::kDorrimLord);
  CCastle* pRefuge = pHeir ? pHeir->GetBaseCastle() : nullptr;
  CCastle* pFrom = pLord ? pLord->GetBaseCastle() : nullptr;
  // All three are required before the flag is set. A refuge that fails for want of a lord or a
  // castle thus leaves the flag clear and does not use up the one chance.
  if (!pLord || !pRefuge || !pFrom) return refuge;
  dwClan2 |= kClan2RefugeGranted;
  pHeir->m_nBusyTurns = kRefugeHeirBusy;
  pFrom->SendPersonToCastle(pLord, pRefuge, CPoint2i(-1000, -1000), true, false);
  // The lord is moved first and then given his post in the nation the heir belongs to. If that
  // nation cannot be found he still has his refuge, only without a post.
  if (CNation* pHeirs = FindNation(pHeir->m_nNationID)) {
    int nResult = 0, nDisplaced = -1;
    (void)pHeirs->m_government.AppointPerson(kRefugePost, pLord, &nResult, &nDisplaced, false);
  }
  // During automatic play the refuge takes place all the same and only its news is withheld. The
  // news is queued, and since no question led to it an empty one goes with it.
  if (!m_bAutoPlay)
    ShowEventAnswer(
        SCampaignQuestion{}, kRefugeNewsPicture,
        "LOCALTEXT_STD_EVENTS_DORRIM_ANSWER_SAVE_" + RefugeeKeyName(m_pCampaign) + "_YES", false,
        EAnswerWhen::Queued);
  return refuge;
}

// ---- The general answers of Brask ----

void CCampaignTurn::HandleEventBraskDlgConfirmClosingGeneralAnwerWasYes(
    const SCampaignQuestion& q) {
  LogMessage(LOG_ERROR,
             "Entering CDDModeWrld::HandleEventBraskDlgConfirmClosingGeneralAnwerWasYes()\n");
  CCampaignData& c = *m_pCampaign;
  CNation* pPlayer = FindNation(c.m_nPlayerNationID);
  // The question is recognised by its key alone. A key that matches none of the branches changes
  // nothing.
  if (q.strKey == CCampaignEvents::kShogunQuestion) {
    CNation* pShogun = FindNation(kAnswerShogunateID);
    CNation* pTarget = FindNation(q.anValues[0]);
    // With a nation gone the call has ended: nothing is signed and nothing shown.
    if (pShogun && pPlayer && pTarget && pTarget != pPlayer) {
      (void)pShogun->SignJointAttack(pPlayer, 1.0, nullptr, pTarget);
      ShowEventAnswer(q, 10253, "LOCALTEXT_STD_EVENTS_ANSWER_SHOGUN_JOIN_ATTACK_YES", true);
    }
  } else if (q.strKey == CCampaignEvents::kRifleQuestion ||
             q.strKey == CCampaignEvents::kHorseQuestion) {
    // Both traders share this branch: the question carries the quantity and then the price, and
    // bRifles picks the store, the counter and the texts.
    const bool bRifles = q.strKey == CCampaignEvents::kRifleQuestion;
    const int nQuantity = q.anValues[0];
    const int nPrice = q.anValues[1];
    int32_t& nCounter = bRifles ? RifleMerchantCounter(c) : CavalryMerchantCounter(c);
    // The payment is attempted first and its result decides the rest, so nothing is delivered for
    // money that could not be paid.
    if (PayFromPlayerMoney(nPrice)) {
      if (CCastle* pCapital = pPlayer ? pPlayer->GetCapital() : nullptr)
        (void)pCapital->AddResource(nQuantity, bRifles ? kAnswerTraderRifles : kAnswerTraderHorses,
                                    false);
      ShowAnswer(
          q,
          bRifles
              ? TraderAnswer(kMissionaryPortrait,
                             "Brask\\images\\wrld\\dlgEvent_bkgnd_DlgTradeRiflesYes.bmp",
                             "LOCALTEXT_Brask_EVENTS_ANSWER_TRADE_RIFLES_YES_TALK",
                             "LOCALTEXT_STD_EVENTS_ANSWER_TRADE_RIFLES_YES", 2, nQuantity, nPrice)
              : TraderAnswer(kMerchantPortrait,
                             "Brask\\images\\wrld\\dlgEvent_bkgnd_DlgTradeHorsesYes.bmp",
                             "LOCALTEXT_Brask_EVENTS_ANSWER_TRADE_HORSE_YES_TALK",
                             "LOCALTEXT_STD_EVENTS_ANSWER_TRADE_HORSE_YES", 2, nQuantity, nPrice));
    } else {
      ShowAnswer(q, SAnswerShown::PlainText(
                        "LOCALTEXT_STD_EVENTS_GENERAL_ANSWER_MERCHANT_NOT_ENOUGH_GOLD"));
    }
    // The counter falls even when the player could not pay, because he did say Yes. The strict
    // comparison keeps it above 0: 12 becomes 6, but 6 stays 6.
    if (nCounter > kAnswerCounterStep) nCounter -= kAnswerCounterStep;
  } else if (q.strKey == CCampaignEvents::kPeasantsQuestionBrask) {
    // The gift is weighed against the nation's treasury whoever pays it.
    if (pPlayer && pPlayer->m_nTreasury >= kAnswerPeasantsGift) {
      // A treasury of exactly 1000 is enough.
      pPlayer->GiveGoldToPeasants(true);
      ShowAnswer(q, TraderAnswer(kPeasantPortrait,
                                 "Brask\\images\\wrld\\dlgEvent_bkgnd_DlgGivePoorPeasantsGold.bmp",
                                 "LOCALTEXT_Brask_EVENTS_GENERAL_ANSWER_HUNGRY_PEASANT_YES_TALK",
                                 "LOCALTEXT_Brask_EVENTS_GENERAL_ANSWER_HUNGRY_PEASANT_YES"));
    } else {
      ShowAnswer(q, SAnswerShown::PlainText(
                        "LOCALTEXT_STD_EVENTS_GENERAL_ANSWER_PEASANT_NOT_ENOUGH_GOLD"));
    }
    // As with the traders, the counter falls by 6 whether or not the gold sufficed.
    int32_t& nCounter = PeasantsCounter(c);
    if (nCounter > kAnswerCounterStep) nCounter -= kAnswerCounterStep;
  }
  LogMessage(LOG_ERROR,
             "Exiting CDDModeWrld::HandleEventBraskDlgConfirmClosingGeneralAnwerWasYes()\n");
}

void CCampaignTurn::HandleEventBraskDlgConfirmClosingGeneralAnwerWasNo(const SCampaignQuestion& q) {
  LogMessage(LOG_ERROR,
             "Entering CDDModeWrld::HandleEventBraskDlgConfirmClosingGeneralAnwerWasNo()\n");
  CCampaignData& c = *m_pCampaign;
  // Mirrors the step taken off by a Yes, so that a refusal and a later consent cancel out between
  // the limits: 12 becomes 18 and then 12 again.
  auto slower = [](int32_t& nCounter) {
    if (nCounter < kAnswerCounterCeiling) nCounter += kAnswerCounterStep;
  };
  if (q.strKey == CCampaignEvents::kShogunQuestion) {
    // Declining the joint attack has no consequence here beyond the picture.
    ShowEventAnswer(q, 10254, "LOCALTEXT_STD_EVENTS_ANSWER_SHOGUN_JOIN_ATTACK_NO", true);
  } else if (q.strKey == CCampaignEvents::kRifleQuestion) {
    slower(RifleMerchantCounter(c));
    ShowAnswer(q, TraderAnswer(kMissionaryPortrait,
                               "Brask\\images\\wrld\\dlgEvent_bkgnd_DlgTradeRiflesNo.bmp",
                               "LOCALTEXT_Brask_EVENTS_ANSWER_TRADE_RIFLES_NO_TALK",
                               "LOCALTEXT_STD_EVENTS_ANSWER_TRADE_RIFLES_NO"));
  } else if (q.strKey == CCampaignEvents::kHorseQuestion) {
    slower(CavalryMerchantCounter(c));
    ShowAnswer(q, TraderAnswer(kMerchantPortrait,
                               "Brask\\images\\wrld\\dlgEvent_bkgnd_DlgTradeHorsesNo.bmp",
                               "LOCALTEXT_Brask_EVENTS_ANSWER_TRADE_HORSE_NO_TALK",
                               "LOCALTEXT_STD_EVENTS_ANSWER_TRADE_HORSE_NO"));
  } else if (q.strKey == CCampaignEvents::kPeasantsQuestionBrask) {
    slower(PeasantsCounter(c));
    ShowAnswer(q,
               TraderAnswer(kPeasantPortrait,
                            "Brask\\images\\wrld\\dlgEvent_bkgnd_DlgDoNotGivePoorPeasantsGold.bmp",
                            "LOCALTEXT_Brask_EVENTS_GENERAL_ANSWER_HUNGRY_PEASANT_NO_TALK",
                            "LOCALTEXT_Brask_EVENTS_GENERAL_ANSWER_HUNGRY_PEASANT_NO"));
  }
  LogMessage(LOG_ERROR,
             "Exiting CDDModeWrld::HandleEventBraskDlgConfirmClosingGeneralAnwerWasNo()\n");
}

// ---- The clan answers of Brask ----

void CCampaignTurn::HandleEventBraskDlgConfirmClosingVelmarClanAnwerWasYes(
    const SCampaignQuestion& q) {
  LogMessage(LOG_ERROR,
             "Entering CDDModeWrld::HandleEventBraskDlgConfirmClosingVelmarClanAnwerWasYes()\n");
  // The Quelm and Teleth players are asked the same alliance in their own words, and their Yes
  // comes here too.
  if (q.strKey != "LOCALTEXT_STD_EVENTS_VELMAR_QUESTION_THREE_KINGDOM_ALLIANCE" &&
      q.strKey != "LOCALTEXT_STD_EVENTS_QUELM_QUESTION_THREE_KINGDOM_ALLIANCE" &&
      q.strKey != "LOCALTEXT_STD_EVENTS_TELETH_QUESTION_THREE_KINGDOM_ALLIANCE")
    return;
  CCampaignData& c = *m_pCampaign;
  // The flag and the weddings depend on the alliance having come about. Both pictures below are
  // shown in either case.
  if (FormThreeClanAlliance()) {
    c.m_dwEventFlags[CCampaignEvents::kEventWordClan2] |= kClan2ThreeClanAlliance;
    CPerson* apCouples[3][2] = {};
    bool bAll = true;
    // The lookup stands to the left of && so that it runs for all six persons even after one was
    // missing; the other way round, the first gap would leave the remaining entries null. One
    // missing person cancels all three weddings.
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 2; ++j)
        bAll = (apCouples[i][j] = c.m_personList.FindById(kAnswerAllianceCouples[i][j])) && bAll;
    if (bAll)
      for (auto& couple : apCouples) (void)couple[0]->MarryPersons(couple[1]);
  }
  ShowEventAnswer(q, 10067, "LOCALTEXT_STD_EVENTS_ANSWER_THREE_KINGDOMS_ALLIANCE_YES", false);
  // The weddings' news follows the answer.
  ShowEventAnswer(q, 10061, "LOCALTEXT_STD_EVENTS_INFO_THREE_KINGDOMS_ALLIANCE_MARRIGES", false,
                  EAnswerWhen::Queued);
}

void CCampaignTurn::HandleEventBraskAllianceNo(const SCampaignQuestion& q) {
  // Serves the refusals of three clans. The group decides which wording of the question is
  // expected, and a group other than Velmar and Quelm is taken as Teleth. If the question's key is
  // not the expected one, nothing happens.
  const int32_t nGroup = q.nGroup;
  const char* pszKey = nGroup == CCampaignEvents::kGroupVelmar
                           ? "LOCALTEXT_STD_EVENTS_VELMAR_QUESTION_THREE_KINGDOM_ALLIANCE"
                       : nGroup == CCampaignEvents::kGroupQuelm
                           ? "LOCALTEXT_STD_EVENTS_QUELM_QUESTION_THREE_KINGDOM_ALLIANCE"
                           : "LOCALTEXT_STD_EVENTS_TELETH_QUESTION_THREE_KINGDOM_ALLIANCE";
  LogMessage(
      LOG_ERROR,
      nGroup == CCampaignEvents::kGroupVelmar
          ? "Entering CDDModeWrld::HandleEventBraskDlgConfirmClosingVelmarClanAnwerWasNo()\n"
      : nGroup == CCampaignEvents::kGroupQuelm
          ? "Entering CDDModeWrld::HandleEventBraskDlgConfirmClosingQuelmClanAnwerWasNo()\n"
          : "Entering CDDModeWrld::HandleEventBraskDlgConfirmClosingTelethClanAnwerWasNo()\n");
  if (q.strKey != pszKey) return;
  CNation* pQuelm = FindNation(CampaignIds::kQuelm);
  CNation* pVelmar = FindNation(CampaignIds::kVelmar);
  CNation* pTeleth = FindNation(CampaignIds::kTeleth);
  if (pQuelm && pVelmar && pTeleth) {
    // Three nations make three pairs, and each pair's shared friendship falls once by 30. If one
    // nation is gone, none of the pairs changes, though the picture is still shown.
    Befriend(pQuelm, pVelmar, -30, 1);
    Befriend(pTeleth, pVelmar, -30, 1);
    Befriend(pTeleth, pQuelm, -30, 1);
  }
  ShowEventAnswer(q, 10104, "LOCALTEXT_STD_EVENTS_ANSWER_THREE_KINGDOMS_ALLIANCE_NO", false);
}

void CCampaignTurn::HandleEventBraskDlgConfirmClosingVarekClanAnwerWasYes(
    const SCampaignQuestion& q) {
  LogMessage(LOG_ERROR,
             "Entering CDDModeWrld::HandleEventBraskDlgConfirmClosingVarekClanAnwerWasYes()\n");
  // The key is compared as text, so its spelling must stay identical to that of the question
  // raised.
  if (q.strKey != "LOCALTEXT_STD_EVENTS_VAREK_QUESTION_WARNIING_OF_QUELM_ARMY") return;
  CCampaignData& c = *m_pCampaign;
  // The Varek clan takes heart; the warned army of the Quelm is beaten and its lord falls.
  AdjustNationSpirit(c, CampaignIds::kVarek, 20);
  // With the Quelm nation gone its lord is spared too, because both losses hang on this test. The
  // Varek clan's gain of 20 does not depend on it.
  if (FindNation(CampaignIds::kQuelm))
    BeatArmiesAndLord(c, CampaignIds::kQuelm, CampaignIds::kQuelmLord);
  ShowEventAnswer(q, 10078, "LOCALTEXT_STD_EVENTS_VAREK_ANSWER_WARNING_OF_QUELM_ARMY_YES", false);
}

void CCampaignTurn::HandleEventBraskDlgConfirmClosingVarekClanAnwerWasNo(
    const SCampaignQuestion& q) {
  LogMessage(LOG_ERROR,
             "Entering CDDModeWrld::HandleEventBraskDlgConfirmClosingVarekClanAnwerWasNo()\n");
  if (q.strKey != "LOCALTEXT_STD_EVENTS_VAREK_QUESTION_WARNIING_OF_QUELM_ARMY") return;
  // The Varek clan loses heart.
  AdjustNationSpirit(*m_pCampaign, CampaignIds::kVarek, -10);
  ShowEventAnswer(q, 10084, "LOCALTEXT_STD_EVENTS_VAREK_ANSWER_WARNIING_OF_QUELM_ARMY_NO", false);
}

void CCampaignTurn::HandleEventVelmar2DlgConfirmClosingDorrimClanAnwerWasYes(
    const SCampaignQuestion& q) {
  LogMessage(LOG_ERROR,
             "Entering CDDModeWrld::HandleEventVelmar2DlgConfirmClosingDorrimClanAnwerWasYes()\n");
  if (q.strKey != GetRefugeQuestionKey()) return;
  CCampaignData& c = *m_pCampaign;
  // Built before the adoption below, so that the answer carries the name the question was asked
  // with, whatever the adoption does to the lord.
  const std::string strAnswer =
      "LOCALTEXT_STD_EVENTS_DORRIM_ANSWER_SAVE_" + RefugeeKeyName(m_pCampaign) + "_YES";
  // The same flag that TakeInFallenLord tests, so once he has been granted refuge neither the
  // question nor the computer's version of the event comes again.
  c.m_dwEventFlags[CCampaignEvents::kEventWordClan2] |= kClan2RefugeGranted;
  CNation* pPlayer = FindNation(c.m_nPlayerNationID);
  if (pPlayer)
    if (CPerson* pRuler = pPlayer->GetRuler(false)) pRuler->AdjustVirtue(15);
  CPerson* pLord = c.m_personList.FindById(CampaignIds::kRefugeeLord);
  CPerson* pHeir = c.m_personList.FindById(CampaignIds::kDorrimLord);
  CNation* pDorrim = FindNation(CampaignIds::kDorrim);
  if (pLord) {
    CCastle* pBase = pLord->GetBaseCastle();
    // The player's refuge is the capital of the Dorrim nation, whereas TakeInFallenLord uses the
    // castle where the heir lives. If either castle is missing the lord stays where he is, but the
    // adoption still goes ahead.
    CCastle* pRefuge = pDorrim ? pDorrim->GetCapital() : nullptr;
    if (pBase && pRefuge)
      pBase->SendPersonToCastle(pLord, pRefuge, CPoint2i(-1000, -1000), true, false);
    if (pHeir) pLord->AdoptAsChild(*pHeir);
  }
  // Here the heir is given the post, in the government of the player's mirror nation. When the
  // computer decides, the lord receives it in the heir's nation. Without a mirror nation nobody is
  // appointed.
  CNation* pMirror = pPlayer ? FindNation(pPlayer->m_nMirrorNationID) : nullptr;
  if (pHeir && pDorrim && pMirror) {
    int nResult = 0, nDisplaced = -1;
    (void)pMirror->m_government.AppointPerson(4, pHeir, &nResult, &nDisplaced, false);
  }
  ShowEventAnswer(q, 10087, strAnswer, false);
}

void CCampaignTurn::HandleEventBraskDlgConfirmClosingDorrimClanAnwerWasNo(
    const SCampaignQuestion& q) {
  LogMessage(LOG_ERROR,
             "Entering CDDModeWrld::HandleEventBraskDlgConfirmClosingDorrimClanAnwerWasNo()\n");
  if (q.strKey != GetRefugeQuestionKey()) return;
  ShowEventAnswer(q, 10093,
                  "LOCALTEXT_STD_EVENTS_DORRIM_ANSWER_SAVE_" + RefugeeKeyName(m_pCampaign) + "_NO",
                  false);
}

// ---- The general answers of Irda and Ulvo ----

void CCampaignTurn::HandleEventIrdaGeneralAnswer(const SCampaignQuestion& q, bool bYes) {
  CCampaignData& c = *m_pCampaign;
  CNation* pPlayer = FindNation(c.m_nPlayerNationID);
  CPerson* pRuler = pPlayer ? pPlayer->GetRuler(false) : nullptr;
  // The league may be missing, or may be the player's own nation; the branches below then leave
  // out its reaction but still apply the rest of the answer.
  CNation* pLeague = ReligiousLeague();
  if (!pPlayer) return;
  if (q.strKey == CCampaignEvents::kConversionQuestion) {
    if (!bYes) {
      ShowEventAnswer(q, 10056, "LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_BECOME_CHRISTIAN_NO", false);
      return;
    }
    c.m_dwEventFlags[CCampaignEvents::kEventWordGeneral] |= CCampaignEvents::kGeneralConverted;
    if (pRuler) pRuler->m_nReligion = CCampaignEvents::kNewReligion;
    // True only if this very answer started a war. A league that was already fighting the player
    // starts no second one, and the ordinary Yes text is shown.
    bool bWar = false;
    if (pLeague && pLeague != pPlayer) {
      if (!pLeague->IsAtWarWith(pPlayer)) bWar = StartSectWar(pPlayer);
      pLeague->AdjustFriendship(pPlayer, -50, 128);
    }
    ShowEventAnswer(q, 10051,
                    bWar ? "LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_BECOME_CHRISTIAN_YES_WAR"
                         : "LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_BECOME_CHRISTIAN_YES",
                    false);
  } else if (q.strKey == CCampaignEvents::kMissionQuestion) {
    if (!bYes) {
      ShowEventAnswer(q, 10059, "LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_PROMOTE_CHRISTIAN_NO", false);
      return;
    }
    // The first castle by its rulers' religion, lowest first; equal ones in the nation's order.
    CCastle* pMission = nullptr;
    for (CCastle* p : pPlayer->m_castleList.m_lstCastles)
      if (p && !p->IsSpecialCastle() && (!pMission || p->m_nPhilosophy < pMission->m_nPhilosophy))
        pMission = p;
    if (pMission) {
      // The new religion gains 5 while weights 0 and 1 lose 2.5 each, so the sum of the castle's
      // weights stays the same. A player with only special castles has no mission castle and
      // nothing is changed.
      pMission->m_adPhilosophyWeights[CCampaignEvents::kNewReligion] += 5.0;
      pMission->m_adPhilosophyWeights[0] -= 2.5;
      pMission->m_adPhilosophyWeights[1] -= 2.5;
    }
    // Filled in by hand because ShowEventAnswer has no way to pass a castle. Without a mission
    // castle the ID is -1.
    SAnswerShown shown;
    shown.eLook = EAnswerLook::EventPicture;
    shown.nPictureFileID = 10054;
    shown.strKey = "LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_PROMOTE_CHRISTIAN_YES";
    shown.nCastleID = pMission ? pMission->m_nID : -1;
    ShowAnswer(q, shown);
  } else if (q.strKey == CCampaignEvents::kNameQuestion) {
    if (!bYes) {
      ShowEventAnswer(q, 10060, "LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_CHANGE_BUDDIST_NAME_NO",
                      false);
      return;
    }
    c.m_dwEventFlags[CCampaignEvents::kEventWordGeneral] |= CCampaignEvents::kGeneralReligiousName;
    if (pRuler) {
      pRuler->PickBuddhistName(nullptr);
      pRuler->AdjustVirtue(20);
    }
    // A league led by the player himself is left out, as it would be befriending itself.
    if (pLeague && pLeague != pPlayer) Befriend(pLeague, pPlayer, 50, 1);
    ShowEventAnswer(q, 10055, "LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_CHANGE_BUDDIST_NAME_YES",
                    false);
  }
}

// ---- The clan answers of Irda and Ulvo ----

void CCampaignTurn::ShowIrdaClanAnswer(const SCampaignQuestion& q, bool bYes,
                                       int32_t nPictureFileID) {
  // The text key is derived from the event, with "_YES" or "_NO" added. Answers whose key is
  // spelled otherwise pass it whole to ShowEventAnswer, as the Yes to kSickness and to the two
  // warnings does.
  ShowEventAnswer(q, nPictureFileID,
                  IrdaClanKey(*m_pCampaign, q.nEvent, "ANSWER") + (bYes ? "_YES" : "_NO"), false);
}

void CCampaignTurn::HandleEventIrdaVelmarAnswer(const SCampaignQuestion& q, bool bYes) {
  LogMessage(
      LOG_ERROR,
      bYes ? "Entering CDDModeWrld::HandleEventVelmar2DlgConfirmClosingVelmarClanAnwerWasYes()\n"
           : "Entering CDDModeWrld::HandleEventVelmar2DlgConfirmClosingVelmarClanAnwerWasNo()\n");
  CCampaignData& c = *m_pCampaign;
  // A reference, so the bits set in the cases below go straight into the campaign's event word.
  uint32_t& b = c.m_dwEventFlags[CCampaignEvents::kEventWordClan2];
  // Everyone and everything the cases may need is looked up in advance. Any of them can be null by
  // now, so each case tests those it uses, and the answer's picture is shown even when such a test
  // fails.
  CNation* pPlayer = FindNation(c.m_nPlayerNationID);
  CPerson* pRuler = pPlayer ? pPlayer->GetRuler(false) : nullptr;
  CNation* pQuelm = FindNation(CampaignIds::kQuelm);
  CNation* pTeleth = FindNation(CampaignIds::kTeleth);
  CNation* pVelmar = FindNation(CampaignIds::kVelmar);
  CNation* pDorrim = FindNation(CampaignIds::kDorrim);
  CPerson* pHeir = c.m_personList.FindById(CampaignIds::kVelmarHeir);
  CPerson* pWife = c.m_personList.FindById(CampaignIds::kHeirsWife);
  CPerson* pOldRuler = c.m_personList.FindById(CampaignIds::kVelmarRuler);
  const int32_t nEvent = q.nEvent;
  auto virtue = [&](int n) {
    if (pRuler) pRuler->AdjustVirtue(n);
  };
  switch (nEvent) {
    case kHeirsRebellion:
      // A Yes removes the heir and his wife from the campaign and costs 10 virtue. A No moves both
      // to the Quelm nation and earns 10, provided that nation still has a capital. Without the
      // persons needed the virtue stays unchanged too.
      if (bYes && pHeir && pWife) {
        (void)pHeir->RemoveFromCampaign(8, -1, true);
        (void)pWife->RemoveFromCampaign(8, -1, true);
        virtue(-10);
      } else if (!bYes && pQuelm && pHeir && pWife && pQuelm->GetCapital()) {
        CCastle* pCapital = pQuelm->GetCapital();
        // Read before the heir is transferred, because afterwards his base castle may already be
        // the new one. His wife is sent from this old castle.
        CCastle* pFrom = pHeir->GetBaseCastle();
        pCapital->TransferPerson(pHeir);
        if (pFrom && pFrom != pCapital) {
          // Her job is noted before the move and written back after it, as SendKeepingJob does.
          // The move is skipped when the heir had no castle or was already in the Quelm capital.
          const uint32_t dwJob = pWife->m_dwJobFlag;
          pFrom->SendPersonToCastle(pWife, pCapital, CPoint2i(-1000, -1000), true, false);
          pWife->m_dwJobFlag = dwJob;
          pWife->MarkChanged();
        }
        pHeir->SetNationID(CampaignIds::kQuelm);
        pWife->SetNationID(CampaignIds::kQuelm);
        virtue(10);
      }
      ShowIrdaClanAnswer(q, bYes, bYes ? 10062 : 10069);
      break;
    case kSickness:
      if (bYes) {
        if (CWorldArmy* pArmy = pOldRuler ? pOldRuler->FindWorldArmy() : nullptr)
          pArmy->Disband(0.0, false, 9, false);
        ShowEventAnswer(
            q, 10064, "LOCALTEXT_Irda_EVENTS_VELMAR_ANSWER_SICKNESS_RETURN_TO_CAPITAL_YES", false);
        break;
      }
      // He stays with his army and will not live to be older (an age a person record can keep).
      if (pOldRuler)
        pOldRuler->m_nSpareRollF =
            std::clamp(pOldRuler->GetAge(c.m_date.m_nYear), -PERSON_MAX_RATING, PERSON_MAX_RATING);
      ShowIrdaClanAnswer(q, false, 10071);
      break;
    case kBodyDouble:
      // The bit records the refusal: a Yes costs 2 virtue and leaves the event word as it is.
      if (bYes)
        virtue(-2);
      else
        b |= 0x4;
      ShowIrdaClanAnswer(q, bYes, bYes ? 10068 : 10070);
      break;
    case kAlliedWithTwoClans:
      if (bYes) {
        // The flag and the alliance need all three nations. The wedding further down needs only
        // the couple, so it can take place without the alliance.
        if (pQuelm && pVelmar && pTeleth) {
          b |= 0x8;
          (void)FormThreeClanAlliance();
        }
        ShowIrdaClanAnswer(q, true, 10067);
        // Queued, so that the news of the marriage follows the answer's own picture. Only the heir
        // and his wife marry here, not the three couples of Brask.
        ShowEventAnswer(q, 10061, "LOCALTEXT_Irda_EVENTS_VELMAR_INFO_HEIR_MARRIAGE", false,
                        EAnswerWhen::Queued);
        if (pHeir && pWife) (void)pHeir->MarryPersons(pWife);
        break;
      }
      // Only the two friendships with the Velmar clan suffer. The Teleth and Quelm clans keep
      // theirs, unlike in HandleEventBraskAllianceNo, which lowers all three.
      if (pQuelm && pVelmar && pTeleth) {
        Befriend(pQuelm, pVelmar, -30, 1);
        Befriend(pTeleth, pVelmar, -30, 1);
      }
      ShowIrdaClanAnswer(q, false, 10104);
      break;
    case kUseBodyDouble:
      if (bYes) {
        b |= 0x10;
        // Stores the year three years on: an answer given in 1560 sets 1563.
        CCampaignEvents::DeathNewsYear(c) = c.m_date.m_nYear + 3;
      } else if (pVelmar) {
        pVelmar->SetAllPersonsValue(0.0);
      }
      ShowIrdaClanAnswer(q, bYes, bYes ? 10063 : 10072);
      break;
    case kChooseAlly: {
      // Yes allies the Velmar clan with the Dorrim clan, No with the Teleth clan.
      CNation* pChosen = bYes ? pDorrim : pTeleth;
      CNation* pSpurned = bYes ? pTeleth : pDorrim;
      // All three nations must exist for any of this to happen. The chosen clan gets the treaty
      // and 70 friendship, the other loses 30, and each friendship is moved by a single call.
      if (pVelmar && pDorrim && pTeleth) {
        SignBoth(pVelmar, pChosen, 15);
        Befriend(pVelmar, pChosen, 70, 1024);
        Befriend(pVelmar, pSpurned, -30, 1024);
      }
      ShowIrdaClanAnswer(q, bYes, bYes ? 10066 : 10074);
      break;
    }
    default:
      break;
  }
}

void CCampaignTurn::HandleEventIrdaVarekAnswer(const SCampaignQuestion& q, bool bYes) {
  LogMessage(
      LOG_ERROR,
      bYes ? "Entering CDDModeWrld::HandleEventVelmar2DlgConfirmClosingVarekClanAnwerWasYes()\n"
           : "Entering CDDModeWrld::HandleEventVelmar2DlgConfirmClosingVarekClanAnwerWasNo()\n");
  CCampaignData& c = *m_pCampaign;
  uint32_t& b = c.m_dwEventFlags[CCampaignEvents::kEventWordClan2];
  CNation* pPlayer = FindNation(c.m_nPlayerNationID);
  CPerson* pRuler = pPlayer ? pPlayer->GetRuler(false) : nullptr;
  CNation* pVarek = FindNation(CampaignIds::kVarek);
  CNation* pQuelm = FindNation(CampaignIds::kQuelm);
  CPerson* pHostage = c.m_personList.FindById(CampaignIds::kHostage);
  const int32_t nEvent = q.nEvent;
  // Without a player nation or a ruler the change of virtue is simply left out, and the rest of
  // the case goes on.
  auto virtue = [&](int n) {
    if (pRuler) pRuler->AdjustVirtue(n);
  };
  switch (nEvent) {
    case kCaptureHostage:
      if (bYes) {
        // Set whether or not the hostage can be found. His nation is changed only after he has
        // been sent to the Varek capital. The choice costs 5 virtue, while letting him go earns 5.
        b |= 0x1;
        if (pHostage && pVarek) {
          SendKeepingJob(pHostage, pVarek->GetCapital());
          pHostage->m_nNationID = CampaignIds::kVarek;
        }
        virtue(-5);
      } else {
        virtue(5);
      }
      ShowIrdaClanAnswer(q, bYes, bYes ? 10075 : 10081);
      break;
    case kReturnHostage:
      if (bYes) {
        b |= 0x4;
        if (pHostage && pQuelm) {
          // The hostage goes to the first of the castles 14, 15 and 16 that the Quelm nation still
          // holds, or to its capital if it holds none. With 14 lost and 15 and 16 held, he goes to
          // 15.
          CCastle* pHome = nullptr;
          for (int32_t nID : {14, 15, 16})
            if (CCastle* p = c.m_castleList.FindByID(nID);
                !pHome && p && p->GetNationID() == CampaignIds::kQuelm)
              pHome = p;
          SendKeepingJob(pHostage, pHome ? pHome : pQuelm->GetCapital());
          pHostage->m_nNationID = CampaignIds::kQuelm;
          if (CPerson* pLeader = c.m_personList.FindById(CampaignIds::kVarekLeader))
            Favour(pLeader, pHostage);
        }
        virtue(-15);
      } else {
        // A refusal has its own bit, 0x2, beside the 0x4 of a Yes. The war is declared only if the
        // two nations are not fighting already, but the hostage is removed and 15 virtue gained in
        // any case.
        b |= 0x2;
        if (pQuelm && pVarek && !pQuelm->IsAtWarWith(pVarek))
          pQuelm->DeclareWar(pVarek, 22, 0, nullptr, nullptr);
        if (pHostage) (void)pHostage->RemoveFromCampaign(10, -1, true);
        virtue(15);
      }
      ShowIrdaClanAnswer(q, bYes, bYes ? 10076 : 10082);
      break;
    case kFirstWarning:
      if (bYes) {
        AdjustNationSpirit(c, CampaignIds::kVarek, 10);
        CPerson* pQuelmRuler = pQuelm ? pQuelm->GetRuler(false) : nullptr;
        if (CWorldArmy* pArmy =
                pQuelm ? CreateWorldArmyAtCastle(pQuelm->GetCapital(), ARMY_COMP_STANDARD, 3, 24)
                       : nullptr) {
          if (pQuelmRuler) pArmy->m_nCommanderID = pQuelmRuler->m_nID;
          // The new army is raised at the Quelm capital and has that same castle as its
          // destination. The nation's ruler is made its commander if there is one.
          pArmy->SetDestination(pQuelm->GetCapital()->m_ptPosition, pQuelm->GetCapital());
        }
        ShowEventAnswer(
            q, 10077, "LOCALTEXT_Irda_EVENTS_VAREK_ANSWER_FIRST_WARNIING_OF_QUELM_ARMY_YES", false);
      } else {
        // The bit records the warning turned down; a Yes sets none. The second warning does the
        // same with 0x10.
        b |= 0x8;
        AdjustNationSpirit(c, CampaignIds::kVarek, -10);
        ShowIrdaClanAnswer(q, false, 10083);
      }
      break;
    case kSecondWarning:
      if (bYes) {
        // The warned army of the Quelm is beaten and its lord falls.
        AdjustNationSpirit(c, CampaignIds::kVarek, 20);
        // The second warning raises the Varek spirit by 20, twice as much as the first, and also
        // costs the Quelm nation its armies and its lord. Refusing either one lowers the spirit by
        // 10.
        if (pQuelm) BeatArmiesAndLord(c, CampaignIds::kQuelm, CampaignIds::kQuelmLord);
        ShowEventAnswer(q, 10078,
                        "LOCALTEXT_Irda_EVENTS_VAREK_ANSWER_SECOND_WARNIING_OF_QUELM_ARMY_YES",
                        false);
      } else {
        b |= 0x10;
        AdjustNationSpirit(c, CampaignIds::kVarek, -10);
        ShowIrdaClanAnswer(q, false, 10084);
      }
      break;
    case kLeadersMarriage: {
      CPerson* pGroom = c.m_personList.FindById(CampaignIds::kVarekLeader);
      CPerson* pBride = c.m_personList.FindById(CampaignIds::kVarekBride);
      CPerson* pFather = c.m_personList.FindById(CampaignIds::kBridesFather);
      CNation* pBrideClan = FindNation(CampaignIds::kBrideClan);
      if (bYes) {
        // The bit is set even if one of the persons is missing. The wedding, the favour, the
        // treaties and the friendship need the groom, the bride and her father.
        b |= 0x20;
        if (pGroom && pBride && pFather) {
          (void)pGroom->MarryPersons(pBride);
          Favour(pFather, pGroom);
          // The treaties join the nations the groom and the father belong to at this moment, while
          // the friendship goes by the fixed IDs of the two clans. If both men serve the same
          // nation no treaty is signed, since a nation would be signing with itself.
          CNation* pHis = pGroom->GetNation();
          CNation* pHers = pFather->GetNation();
          if (pHis && pHers && pHis != pHers) SignBoth(pHis, pHers, 15);
          if (pVarek && pBrideClan) Befriend(pVarek, pBrideClan, 50, 1);
        }
      } else if (pVarek && pBrideClan) {
        Befriend(pBrideClan, pVarek, -50, 0x80);
      }
      ShowIrdaClanAnswer(q, bYes, bYes ? 10079 : 10085);
      break;
    }
    case kSistersMarriage: {
      CNation* pAllied = FindNation(CampaignIds::kAlliedClan);
      CPerson* pLord = c.m_personList.FindById(CampaignIds::kAlliedLord);
      CPerson* pLeader = c.m_personList.FindById(CampaignIds::kVarekLeader);
      CPerson* pSister = c.m_personList.FindById(CampaignIds::kVarekSister);
      CPerson* pCourt = c.m_personList.FindById(CampaignIds::kVarekCourt);
      if (bYes) {
        b |= 0x40;
        // The wedding and all that follows from it need every one of these, and the allied clan
        // must not be the player's own. The bit above is set regardless.
        if (pPlayer && pAllied && pLord && pLeader && pSister && pPlayer != pAllied) {
          SignBoth(pPlayer, pAllied, 15);
          Befriend(pPlayer, pAllied, 50, 1);
          Favour(pLord, pLeader);
          (void)pLord->MarryPersons(pSister);
          // He loses 30 loyalty only if the wedding took place. After a refusal he gains 100
          // without any such condition.
          if (pCourt) (void)pCourt->AdjustLoyalty(-30);
        }
      } else {
        if (pAllied && pVarek) Befriend(pAllied, pVarek, -50, 0x80);
        if (pCourt) (void)pCourt->AdjustLoyalty(100);
      }
      ShowIrdaClanAnswer(q, bYes, bYes ? 10080 : 10086);
      break;
    }
    default:
      break;
  }
}

void CCampaignTurn::HandleEventIrdaDorrimNo(const SCampaignQuestion& q) {
  LogMessage(LOG_ERROR,
             "Entering CDDModeWrld::HandleEventVelmar2DlgConfirmClosingDorrimClanAnwerWasNo()\n");
  CCampaignData& c = *m_pCampaign;
  // An event that is not listed in the switch leaves the nations unchanged and shows nothing.
  const int32_t nEvent = q.nEvent;
  // The same text that ShowIrdaClanAnswer would derive. It is needed here for the adoptions, which
  // fill in their answer by hand to set a length limit.
  const std::string strNo = IrdaClanKey(c, nEvent, "ANSWER") + "_NO";
  switch (nEvent) {
    case kSeaPort:
      ShowIrdaClanAnswer(q, false, 10095);
      break;
    case kAllianceOffer: {
      // Turning the Teleth clan down brings the Dorrim clan nearer the Velmar clan.
      CNation* pDorrim = FindNation(CampaignIds::kDorrim);
      CNation* pVelmar = FindNation(CampaignIds::kVelmar);
      CNation* pTeleth = FindNation(CampaignIds::kTeleth);
      // Each pair is tested by itself, so with the Teleth nation gone the Dorrim and Velmar clans
      // still come 10 closer, and the other way round.
      if (pDorrim && pVelmar) pDorrim->AdjustFriendship(pVelmar, 10, 0x8000);
      if (pDorrim && pTeleth) pDorrim->AdjustFriendship(pTeleth, -10, 0x8000);
      ShowIrdaClanAnswer(q, false, 10096);
      break;
    }
    case kFirstAdoption:
    case kSecondAdoption: {
      // The refusal is written through a buffer of 255 characters: a longer text is cut.
      SAnswerShown shown;
      shown.eLook = EAnswerLook::EventPicture;
      shown.nPictureFileID = nEvent == kFirstAdoption ? 10097 : 10098;
      shown.strKey = strNo;
      shown.nMaxLength = kAdoptionAnswerLength;
      ShowAnswer(q, shown);
      break;
    }
    default:
      break;
  }
  LogMessage(LOG_ERROR,
             "Exiting CDDModeWrld::HandleEventVelmar2DlgConfirmClosingDorrimClanAnwerWasNo()\n");
}
