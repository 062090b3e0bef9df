// The player's answers to the turn's questions other than the scripted events': the offers of
// computer nations (treaties, marriages, a nation joining him), the visitors, the treasure
// merchant, the store holder's offer, the officials of a castle he took, the plundering army,
// the court's questions and the special places' multiple choices. Each answer's rule is applied
// here; the screen only shows the question and what the answer has it show.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaignturn/CampaignEvents.h"
#include "campaignturn/CampaignTurn.h"
#include "campaignturn/CampaignTurnHooks.h"
#include "foundation/io/Log.h"
#include "foundation/math/RandStream.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "nations/WorldArmyList.h"
#include "persons/Person.h"
#include "persons/PersonList.h"
#include "persons/SpecialItem.h"
#include "persons/SpecialItemList.h"
#include "shell/GameFlags.h"

namespace {

using EAnswerLook = SAnswerShown::ELook;
using EAnswerWhen = SAnswerShown::EWhen;

// The store kinds' words in the keys of the store holder's offer.
const char* const kStoreKindWords[] = {"KSAM",    "ASHI",     "CAVALRY",
                                       "ARCHERS", "RIFLEMEN", "SUPPLIES"};
// Must match the number of words in kStoreKindWords, since AskStoreEnlargement checks a kind
// against it before using the kind as an index there.
constexpr int32_t kStoreKinds = 6;

// The foreign-policy matters a computer nation offers the player as treaties, with their keys.
struct STreatyOfferKind {
  // The number that AskTreatyOffer is called with, and that HandleTreatyOfferAnswer later reads
  // from the question's fourth value. A new row here needs a case in that handler's switch as
  // well, or a Yes to it does nothing.
  int nKind;
  const char* pszStdKey;
  const char* pszIrdaKey;
};
constexpr STreatyOfferKind kTreatyOfferKinds[] = {
    {1, "LOCALTEXT_STD_WRLD_MILITARY_TREATY_OFFER", "LOCALTEXT_Irda_WRLD_MILITARY_TREATY_OFFER"},
    {2, "LOCALTEXT_STD_WRLD_POLITICAL_TREATY_OFFER", "LOCALTEXT_Irda_WRLD_POLITICAL_TREATY_OFFER"},
    {3, "LOCALTEXT_STD_WRLD_TRADE_TREATY_OFFER", "LOCALTEXT_Irda_WRLD_TRADE_TREATY_OFFER"},
    {4, "LOCALTEXT_STD_WRLD_PEACE_TREATY_OFFER", "LOCALTEXT_Irda_WRLD_PEACE_TREATY_OFFER"},
};
// The title code of the first palace rank, whose prime minister offers the alliance.
constexpr int32_t kFirstPalaceRank = 0;
// Replaces the table's key for kind 1 only. It has no Irda form, so both variants look up this
// one.
constexpr const char* kPrimeMinisterOfferKey =
    "LOCALTEXT_STD_WRLD_MILITARY_TREATY_OFFER_PRIME_MINISTER";

// The visitors: where a guest is sent, and how the paying guests are paced.
const CPoint2i kAnswerNoPoint(-1000, -1000);
constexpr uint32_t kGuestCooldownStep = 6;
constexpr uint32_t kGuestCooldownFurious = 12;
constexpr uint32_t kGuestCooldownCeiling = 24;
// The ceiling is tested before the step is added, so it stops further growth but is no upper
// limit: 24 stays 24, while 23 with the furious step becomes 35.
void SlowerGuests(uint32_t& nCooldown, uint32_t nStep) {
  if (nCooldown < kGuestCooldownCeiling) nCooldown += nStep;
}

// A death with no report of its own.
constexpr int32_t kExecutionCause = 1;
// The nation's stored event word: bit of the free trade it allowed.
constexpr uint32_t kNationFreeTrade = 0x1000;

// Never below 0 nor past the largest amount.
void AddNationGold(CNation* pNation, int64_t nAmount) {
  // The sum is made in 64 bits and only then clamped, because a full treasury plus a reward could
  // overflow 32 bits. A payment larger than the treasury is cut without a word: 300 less 500 gives
  // 0. A caller that must refuse such a payment has to compare the amounts first, as
  // HandleRaiseMaxInventoryAnswer does.
  if (pNation)
    pNation->m_nTreasury = static_cast<int32_t>(
        std::clamp<int64_t>(int64_t{pNation->m_nTreasury} + nAmount, 0, INT32_MAX));
}

// The result key of a special place: places 1 to 7 replace _QUESTION, places 8 and 9 append to
// the question key (without its trailing blank).
std::string SpecialPlaceResultKey(int nPlace, bool bCorrect) {
  // Takes the place's index, counted from 1, and not its bit. For a right answer at place 3,
  // "X_QUESTION " is trimmed to "X_QUESTION" and becomes "X_RESULT_CORRECT"; at place 8 the same
  // text gives "X_QUESTION_RESULT_CORRECT".
  std::string stem = CCampaignEvents::GetSpecialPlace(nPlace).pszQuestion;
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  const char* pszResult = bCorrect ? "_RESULT_CORRECT" : "_RESULT_WRONG";
  if (nPlace >= 8) return stem + pszResult;
  // The last _QUESTION is the one replaced, and whatever follows it is dropped too. A key without
  // that word gets the result appended, as for places 8 and 9.
  const size_t n = stem.rfind("_QUESTION");
  return n == std::string::npos ? stem + pszResult : stem.substr(0, n) + pszResult;
}

constexpr const char* kBraskCourtStem =
    "LOCALTEXT_Brask_WRLD_SPECIAL_CHEAT_WORLD_MODE_SUPER_NINJAS_";

}  // namespace

// Without hooks nothing is shown, yet the handlers have still applied the answer's consequences.
// They can therefore call this without testing for a screen.
void CCampaignTurn::ShowAnswer(const SCampaignQuestion& q, const SAnswerShown& shown) {
  if (m_pHooks) m_pHooks->OnAnswerShown(q, shown);
}

void CCampaignTurn::ShowEventAnswer(const SCampaignQuestion& q, int32_t nPictureFileID,
                                    const std::string& strKey, bool bGeneralLayout,
                                    SAnswerShown::EWhen eWhen) {
  SAnswerShown shown;
  shown.eLook = EAnswerLook::EventPicture;
  shown.eWhen = eWhen;
  shown.nPictureFileID = nPictureFileID;
  shown.strKey = strKey;
  shown.bGeneralLayout = bGeneralLayout;
  ShowAnswer(q, shown);
}

void CCampaignTurn::AnswerQuestion(const SCampaignQuestion& q, const SCampaignAnswer& a) {
  if (!m_pCampaign) return;
  switch (q.eKind) {
    case ECampaignQuestion::Event:
      if (a.bYes)
        HandleEventDlgConfirmClosingAnwerWasYes(q);
      else
        HandleEventDlgConfirmClosingAnwerWasNo(q);
      break;
    case ECampaignQuestion::Keyed:
      (void)HandleCourtQuestionAnswer(q, a.bYes);
      break;
    case ECampaignQuestion::PlunderingArmy:
      HandlePlunderingArmyAnswer(q, a.bYes);
      break;
    case ECampaignQuestion::SpecialPlace:
      // The question carries the army first and the place's bit second, while the handler takes
      // the bit first; hence the crossed indices.
      HandleSpecialQuestionAnswerIrda(q.anValues[1], a.nOption, q.anValues[0]);
      break;
    case ECampaignQuestion::SpecialBrask:
      HandleSpecialQuestionAnswerBrask(a.nOption);
      break;
    case ECampaignQuestion::MerchantItem:
      HandleMerchantItemAnswer(q, a.bYes);
      break;
    case ECampaignQuestion::Visitor:
      HandleVisitorAnswer(q, a.bYes);
      break;
    case ECampaignQuestion::StoreEnlargement:
      HandleRaiseMaxInventoryAnswer(q, a.bYes);
      break;
    case ECampaignQuestion::CapturedPersonnel:
      HandleCapturedCityPersonnelAnswer(q, a.nOption);
      break;
    case ECampaignQuestion::NationJoins:
      HandleNationJoinAnswer(q, a.bYes);
      break;
    case ECampaignQuestion::TreatyOffer:
      HandleTreatyOfferAnswer(q, a.bYes);
      break;
    case ECampaignQuestion::MarriageOffer:
      HandleMarriageOfferAnswer(q, a.bYes);
      break;
  }
}

// ---- The offers of computer nations ----

void CCampaignTurn::AskTreatyOffer(int nKind, CNation& offering, CNation& player) {
  // The question carries the IDs of the offering nation, the receiving nation and the envoy, then
  // the kind. The handler looks the IDs up again, so a nation that falls before the player answers
  // is noticed there. The envoy is the offering nation's prime minister, or -1 when it has none.
  if (!m_pCampaign || !AsksPlayer() || &offering == &player) return;
  // Only nations the campaign still holds make or receive an offer.
  if (FindNation(offering.m_nID) != &offering || FindNation(player.m_nID) != &player) return;
  const STreatyOfferKind* pKind = nullptr;
  for (const STreatyOfferKind& k : kTreatyOfferKinds)
    if (k.nKind == nKind) pKind = &k;
  // A kind that is not in the table asks nothing.
  if (!pKind) return;
  std::string strKey = GAME_IsIrda() ? pKind->pszIrdaKey : pKind->pszStdKey;
  // A ruler of the first palace rank has his prime minister offer the alliance, in the standard
  // words of every variant.
  const CPerson* pRuler = offering.GetRuler(false);
  if (nKind == 1 && pRuler && pRuler->m_nTitle == kFirstPalaceRank) strKey = kPrimeMinisterOfferKey;
  const CPerson* pEnvoy = offering.GetPrimeMinister(false);
  m_pHooks->OnTreatyOffer(
      MakeCampaignQuestion(ECampaignQuestion::TreatyOffer, strKey,
                           {offering.m_nID, player.m_nID, pEnvoy ? pEnvoy->m_nID : -1, nKind}),
      nKind, offering, player);
}

void CCampaignTurn::HandleTreatyOfferAnswer(const SCampaignQuestion& q, bool bYes) {
  CNation* pOffering = FindNation(q.anValues[0]);
  CNation* pReceiving = FindNation(q.anValues[1]);
  CPerson* pEnvoy = m_pCampaign->m_personList.FindById(q.anValues[2]);
  // With either nation gone the answer is dropped whole: no treaty is signed and no refusal is
  // remembered. A missing envoy does not stop it; the treaty calls then receive a null envoy.
  if (!pOffering || !pReceiving) return;
  if (!bYes) {
    // It is the offering nation that remembers having been refused, not the player's.
    pOffering->RememberRefusal(pReceiving);
    return;
  }
  switch (q.anValues[3]) {
    case 1:
      (void)pOffering->SignMilitaryTreaty(pReceiving, 14, 1.0, pEnvoy, 0.0, true);
      break;
    case 2:
      (void)pOffering->SignPoliticalTreaty(pReceiving, 1.0, pEnvoy);
      break;
    case 3:
      (void)pOffering->SignTradeTreaty(pReceiving, 1.0, pEnvoy);
      break;
    case 4:
      (void)pOffering->MakePeace(pReceiving, 5, pEnvoy, 1.0, 0.0);
      break;
    default:
      break;
  }
}

// FindMarriagePair picks the two persons. The offer is made only if the list yields both a man and
// a woman, and the question carries the groom's ID first and the bride's second.
void CCampaignTurn::AskMarriageOffer(CNation& offering, CNation& player) {
  if (!m_pCampaign || !AsksPlayer() || &offering == &player) return;
  if (FindNation(offering.m_nID) != &offering || FindNation(player.m_nID) != &player) return;
  CPersonList pair;
  offering.FindMarriagePair(&player, pair);
  if (pair.GetCount(false, false) < 2) return;
  CPerson* pBride = nullptr;
  CPerson* pGroom = nullptr;
  // The conditional expression chooses which of the two pointers is assigned. Two men would both
  // land in pGroom, the later replacing the earlier, and leave pBride null, so the check below
  // ends the offer.
  for (CPerson* p : pair.m_lstPersons)
    if (p) (p->m_bMale ? pGroom : pBride) = p;
  if (!pBride || !pGroom) return;
  const char* pszKey =
      GAME_IsIrda() ? "LOCALTEXT_Irda_WRLD_MARRIAGE_OFFER" : "LOCALTEXT_STD_WRLD_MARRIAGE_OFFER";
  m_pHooks->OnMarriageOffer(MakeCampaignQuestion(ECampaignQuestion::MarriageOffer, pszKey,
                                                 {pGroom->m_nID, pBride->m_nID}),
                            offering, player);
}

void CCampaignTurn::HandleMarriageOfferAnswer(const SCampaignQuestion& q, bool bYes) {
  CCampaignData& c = *m_pCampaign;
  CPerson* pFirst = c.m_personList.FindById(q.anValues[0]);
  CPerson* pSecond = c.m_personList.FindById(q.anValues[1]);
  // The nations are those the two persons belong to when the answer comes, as the question holds
  // no nation IDs. If either person has gone or has no nation, nothing happens.
  CNation* pA = pFirst ? pFirst->GetNation() : nullptr;
  CNation* pB = pSecond ? pSecond->GetNation() : nullptr;
  if (!pA || !pB) return;
  if (bYes) {
    // Read before the wedding, so that the choice below rests on how the nations stood until then,
    // whatever the marriage itself changes. Flag 1 leads to peace and flag 16, a military
    // alliance, to 10 more friendship; with any other flag both nations sign a military treaty.
    const int nFlag = pB->GetRelationshipFlag(pA);
    (void)pFirst->MarryPersons(pSecond);
    if (nFlag == 1) {
      (void)pA->MakePeace(pB, 3, nullptr, 1.0, 0.0);
    } else if (nFlag == 16) {
      // The two nations share one friendship: "each towards the other" moves it once.
      pA->AdjustFriendship(pB, 10, 0x400000);
    } else {
      (void)pA->SignMilitaryTreaty(pB, 11, 1.0, nullptr, 0.0, false);
      (void)pB->SignMilitaryTreaty(pA, 11, 1.0, nullptr, 0.0, false);
    }
    QueueNotice("marriage",
                std::to_string(pFirst->m_nID) + " and " + std::to_string(pSecond->m_nID));
    return;
  }
  pA->AdjustFriendship(pB, -10, 0x400000);  // once for the pair's one friendship
  // Sorts the pair into the nation that made the offer (pO) and the one that refused (pR). If the
  // groom's nation pA is the player's, pO is pB; otherwise pO is pA.
  CNation* pO = pA->m_nID == c.m_nPlayerNationID ? pB : pA;
  CNation* pR = pO == pA ? pB : pA;
  pO->RememberRefusal(pR);
  // Tested after the loss above, so the refusal itself can bring the war. A friendship of 45 that
  // drops by the full 10 stands at 35 and war is declared; one of 50 drops to 40, which is not
  // below the limit. A nation already at war declares nothing and no text is shown.
  if (pO->GetFriendship(pR) < 40 && !pO->IsAtWarWith(pR)) {
    pO->DeclareWar(pR, 28, 0, nullptr, nullptr);
    ShowAnswer(
        q, SAnswerShown::PlainText("LOCALTEXT_STD_PALACE_MARRIAGEMODE_OTHER_NATION_DECLARES_WAR",
                                   65, 27, EAnswerWhen::NowOrQueued));
  }
}

// A No leaves both nations as they were, and no refusal is remembered. A Yes counts only while the
// joining nation still exists, is not the player's own and is not a special nation.
void CCampaignTurn::HandleNationJoinAnswer(const SCampaignQuestion& q, bool bYes) {
  CNation* pPlayer = FindNation(m_pCampaign->m_nPlayerNationID);
  CNation* pJoining = FindNation(q.anValues[0]);
  if (bYes && pPlayer && pJoining && pJoining != pPlayer && !pJoining->IsSpecialNation())
    ProcessNationAnnexation(pPlayer, pJoining);
}

// ---- Visitors, merchants and the store holder ----

void CCampaignTurn::HandleVisitorAnswer(const SCampaignQuestion& q, bool bYes) {
  CCampaignData& c = *m_pCampaign;
  CNation* pPlayer = FindNation(c.m_nPlayerNationID);
  // The visitor must still be a person of the campaign.
  CPerson* pVisitor = c.m_personList.FindById(q.anValues[0]);
  if (!pVisitor || !pPlayer) return;
  // A reference to the campaign's stored counter, so the changes made below last beyond this
  // answer.
  uint32_t& nCooldown = GuestVisitorCooldown(c);
  const EGameVariant eVariant = GAME_GetVariant();
  const bool bIrda = eVariant == EGameVariant::Irda;
  const bool bPaying = (pVisitor->m_dwStatusFlags & PERSON_STATUS_GUEST) != 0;
  const bool bGold = (g_dwGameFlags & GAMEFLAG_NATIONAL_TREASURY) != 0;
  CCastle* pCapital = pPlayer->GetCapital();
  // Filled in by the branches below and shown once at the end. The branches that find too little
  // money return early and show their plain text instead.
  SAnswerShown reaction;
  reaction.eLook = EAnswerLook::Visitor;
  reaction.eWhen = EAnswerWhen::NowOrQueued;
  reaction.pPerson = pVisitor;
  // Gives the visitor his job and sends him to the capital of the nation he belongs to, unless he
  // is there already or one of the two castles is missing. The job is set again after the move so
  // that he ends up with it whatever the move does to his job.
  auto accept = [&](uint32_t dwJob) {
    pVisitor->SetJobFlag(dwJob);
    CNation* pHome = pVisitor->GetNation();
    CCastle* pHomeCapital = pHome ? pHome->GetCapital() : nullptr;
    CCastle* pBase = pVisitor->GetBaseCastle();
    if (pBase && pHomeCapital && pBase != pHomeCapital)
      pBase->SendPersonToCastle(pVisitor, pHomeCapital, kAnswerNoPoint, false, false);
    pVisitor->SetJobFlag(dwJob);
  };
  auto shortOfMoney = [&](const char* pszKey) {
    ShowAnswer(q, SAnswerShown::PlainText(pszKey, 65, 27, EAnswerWhen::NowOrQueued));
  };
  if (bYes) {
    LogMessage(LOG_ERROR, "answer was yes..\n");
    reaction.strTitleKey = "LOCALTEXT_STD_WRLD_VISITORDLG_REACTION_ACCEPTED_AS_GUEST_MAIN_MSG";
    // Pemra and Ozul take in every visitor free of charge as a general, and Brask does so with
    // those who lack the guest status. Brask's guests with that status pay for themselves in the
    // next branch and become ninjas.
    if (eVariant == EGameVariant::Pemra || eVariant == EGameVariant::Ozul ||
        (eVariant == EGameVariant::Brask && !bPaying)) {
      accept(PERSON_JOB_GENERAL);
      reaction.strKey = "LOCALTEXT_STD_WRLD_VISITORDLG_REACTION_ACCEPTED_AS_GUEST";
    } else if (eVariant == EGameVariant::Brask) {
      // Tested before accept, so a guest the player cannot afford is neither given a job nor
      // moved. Failing to pay also slows later guests by 6, as much as an ordinary refusal does.
      if (PlayerMoney() < VISITOR_FEE) {
        shortOfMoney(bGold ? "LOCALTEXT_STD_EVENTS_GENERAL_ANSWER_MERCHANT_NOT_ENOUGH_GOLD"
                           : "LOCALTEXT_STD_EVENTS_GENERAL_ANSWER_MERCHANT_NOT_ENOUGH_SUPPLY");
        SlowerGuests(nCooldown, kGuestCooldownStep);
        return;
      }
      accept(PERSON_JOB_NINJA);
      pVisitor->m_nBusyTurns = 0;
      reaction.strKey = "LOCALTEXT_STD_WRLD_VISITORDLG_REACTION_ACCEPTED_AS_GUEST";
      (void)PayFromPlayerMoney(VISITOR_FEE);
      // The strict comparison keeps the unsigned counter from reaching 0 or wrapping round: 7
      // becomes 1, while 6 stays 6.
      if (nCooldown > kGuestCooldownStep) nCooldown -= kGuestCooldownStep;
    } else {
      // Ulvo and Irda weigh every visitor against the capital's gold or supplies.
      const int nMoney = !pCapital ? 0
                         : bGold   ? pCapital->m_resource.m_nGold
                                   : pCapital->m_resource.m_nSupplies;
      // A player without a capital counts as having 0, so with any fee above 0 he stops here and
      // pCapital is set by the time the fee is taken. Unlike the branch for Brask, a shortage
      // leaves the guest counter alone.
      if (nMoney < VISITOR_FEE) {
        shortOfMoney("LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_SPECIAL_ITEM_MERCHANT_NOT_ENOUGH_GOLD");
        return;
      }
      accept(PERSON_JOB_NINJA);
      reaction.strKey = bIrda ? "LOCALTEXT_Irda_VISITORDLG_REACTION_ACCEPTED_AS_GUEST"
                              : "LOCALTEXT_STD_WRLD_VISITORDLG_REACTION_ACCEPTED_AS_GUEST";
      // Every visitor was weighed against the fee, but only those with the guest status are
      // charged. The fee comes out of the same store that nMoney was read from, gold or supplies.
      if (bPaying)
        (bGold ? pCapital->m_resource.m_nGold : pCapital->m_resource.m_nSupplies) -= VISITOR_FEE;
    }
  } else {
    LogMessage(LOG_ERROR, "answer was no..\n");
    // A draw of 0 sends him off furious, any other quietly. The two differ in what they do to the
    // guest counter: fury adds 12, but only for a paying guest in Irda, while a quiet departure
    // adds 6 for a paying guest in whichever variant is played.
    if (RandomInt(0, 1, 0, __FILE__, __LINE__) == 0) {
      reaction.strTitleKey = "LOCALTEXT_STD_WRLD_VISITORDLG_REACTION_TURNED_AWAY_FURIOUS_MAIN_MSG";
      reaction.strKey = bIrda ? "LOCALTEXT_Irda_VISITORDLG_REACTION_TURNED_AWAY_FURIOUS"
                              : "LOCALTEXT_STD_WRLD_VISITORDLG_REACTION_TURNED_AWAY_FURIOUS";
      if (bIrda && bPaying) SlowerGuests(nCooldown, kGuestCooldownFurious);
    } else {
      reaction.strTitleKey = "LOCALTEXT_STD_WRLD_VISITORDLG_REACTION_TURNED_AWAY_MAIN_MSG";
      reaction.strKey = bIrda ? "LOCALTEXT_Irda_VISITORDLG_REACTION_TURNED_AWAY"
                              : "LOCALTEXT_STD_WRLD_VISITORDLG_REACTION_TURNED_AWAY";
      if (bPaying) SlowerGuests(nCooldown, kGuestCooldownStep);
    }
  }
  LogMessage(LOG_ERROR, "popping up visitor reaction dlg...\n");
  ShowAnswer(q, reaction);
}

void CCampaignTurn::HandleMerchantItemAnswer(const SCampaignQuestion& q, bool bYes) {
  // Only the two special item offers are handled; any other key is ignored without an answer being
  // shown.
  if (q.strKey != CCampaignEvents::kMerchantItemQuestionBrask &&
      q.strKey != CCampaignEvents::kMerchantItemQuestionIrda)
    return;
  const bool bIrda = GAME_IsIrda();
  const char* const pszMovesOn =
      bIrda ? "LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_SPECIAL_ITEM_MERCHANT_NO"
            : "LOCALTEXT_STD_EVENTS_GENERAL_ANSWER_MERCHANT_SPECITEM_NO";
  const char* pszKey = nullptr;
  CSpecialItem* pItem = m_pCampaign->m_specialItemList.FindById(q.anValues[0]);
  // The price is the one named in the offer and is not worked out again here.
  const int nPrice = q.anValues[1];
  if (!bYes || !pItem) {
    // An item gone since the offer is neither bought nor paid for, and the player is not told
    // he bought it: the merchant moves on as after a No.
    pszKey = pszMovesOn;
  } else if (PlayerMoney() < nPrice) {
    pszKey = bIrda ? "LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_SPECIAL_ITEM_MERCHANT_NOT_ENOUGH_GOLD"
             : (g_dwGameFlags & GAMEFLAG_NATIONAL_TREASURY)
                 ? "LOCALTEXT_STD_EVENTS_GENERAL_ANSWER_MERCHANT_NOT_ENOUGH_GOLD"
                 : "LOCALTEXT_STD_EVENTS_GENERAL_ANSWER_MERCHANT_NOT_ENOUGH_SUPPLY";
  } else {
    pszKey = bIrda ? "LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_SPECIAL_ITEM_MERCHANT_YES"
                   : "LOCALTEXT_STD_EVENTS_GENERAL_ANSWER_MERCHANT_SPECITEM_YES";
    (void)PayFromPlayerMoney(nPrice);
    // Reached only after PlayerMoney was found to cover the price, which is why the result of the
    // payment is not looked at. The item changes hands after the money does.
    pItem->GiveToNation(m_pCampaign->m_nPlayerNationID);
    pItem->m_bClaimed = true;
  }
  // The outcomes share one picture and differ only in their text.
  ShowEventAnswer(q, 3724, pszKey, false);
}

void CCampaignTurn::AskStoreEnlargement(CCastle& castle, CPerson& holder, int32_t nKind,
                                        int nAmount, int nCost) {
  // Guards the index into kStoreKindWords on the next line. A kind outside 0 to 5 makes no offer.
  if (nKind < 0 || nKind >= kStoreKinds) return;
  const std::string strKind = kStoreKindWords[nKind];
  // A castle that cannot pay is only told so.
  if (castle.m_resource.m_nGold < nCost) {
    // This notice asks nothing, so an empty question goes with it.
    const SCampaignQuestion none;
    ShowAnswer(
        none,
        SAnswerShown::PlainText(
            "LOCALTEXT_Irda_EVENTS_GENERAL_INFO_RAISE_MAX_INVENTORY_INSUFFICIENT_FUNDS_" + strKind,
            50, 50, EAnswerWhen::NowOrQueued));
    return;
  }
  m_pHooks->OnStoreEnlargementOffer(
      MakeCampaignQuestion(ECampaignQuestion::StoreEnlargement,
                           "LOCALTEXT_Irda_EVENTS_GENERAL_QUESTION_RAISE_MAX_INVENTORY_" + strKind,
                           {holder.m_nID, nKind, nAmount, nCost}),
      castle, holder, nKind, nAmount, nCost);
}

// The question's values are the holder's ID, the store kind, the amount and the cost. Without the
// holder there is nobody to show speaking, so the answer is dropped before anything is paid.
// Whether he is a ruler changes only the wording.
void CCampaignTurn::HandleRaiseMaxInventoryAnswer(const SCampaignQuestion& q, bool bYes) {
  CPerson* pLord = m_pCampaign->m_personList.FindById(q.anValues[0]);
  if (!pLord) return;
  CNation* pPlayer = FindNation(m_pCampaign->m_nPlayerNationID);
  const bool bRuler = pLord->IsRuler();
  CCastle* pCastle = pLord->GetBaseCastle();
  const int nCost = q.anValues[3];
  const char* pszKey = nullptr;
  if (!bYes) {
    pszKey = bRuler ? "LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_RAISE_MAX_INVENTORY_NO_RULER"
                    : "LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_RAISE_MAX_INVENTORY_NO";
  } else if (pPlayer && pPlayer->m_nTreasury >= nCost) {
    pszKey = bRuler ? "LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_RAISE_MAX_INVENTORY_YES_RULER"
                    : "LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_RAISE_MAX_INVENTORY_YES";
    // The treasury was just found to cover the cost, so the lower clamp in AddNationGold cannot
    // cut this payment short.
    AddNationGold(pPlayer, -int64_t{nCost});
    // AddResource takes the amount before the kind, the reverse of their order in the question.
    if (pCastle) (void)pCastle->AddResource(q.anValues[2], q.anValues[1], false);
  } else {
    pszKey = "LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_RAISE_MAX_INVENTORY_NOT_ENOUGH_MONEY";
  }
  SAnswerShown shown;
  shown.eLook = EAnswerLook::Portrait;
  shown.eWhen = EAnswerWhen::NowOrQueued;
  shown.strKey = pszKey;
  shown.pPerson = pLord;
  ShowAnswer(q, shown);
}

// ---- A castle taken, a plundering army, the court's questions ----

void CCampaignTurn::HandleCapturedCityPersonnelAnswer(const SCampaignQuestion& q, int32_t nOption) {
  CCampaignData& c = *m_pCampaign;
  CCastle* pCastle = c.m_castleList.FindByID(q.anValues[0]);
  CNation* pPlayer = FindNation(c.m_nPlayerNationID);
  if (!pCastle || !pPlayer) return;
  CPerson* pRuler = pPlayer->GetRuler(false);
  // The nations that are not the player's military allies resent a harsh treatment.
  auto resent = [&](int nDelta, uint32_t dwCause) {
    // The relationship is read from the other nation's side, and flag 16, a military alliance with
    // the player, spares him its resentment. Special nations and the player's own take no part.
    for (CNation* p : c.m_nationList.m_lstNations)
      if (p && p != pPlayer && !p->IsSpecialNation() && p->GetRelationshipFlag(pPlayer) != 16)
        p->AdjustFriendship(pPlayer, nDelta, dwCause);
  };
  // The options: kill, keep as governor, do nothing.
  switch (nOption) {
    // The harsher the option, the higher its price. Option 1 costs 5 friendship with each
    // resentful nation and 5 of the ruler's virtue, option 2 costs 2 and 3, and option 3 costs no
    // friendship and earns 1 virtue. Any other number leaves the castle's people as they are.
    case 1:
      pCastle->RemoveAllPersons(0);
      resent(-5, 16);
      if (pRuler) pRuler->AdjustVirtue(-5);
      break;
    case 2:
      pCastle->RemoveOfficials(0);
      resent(-2, 32);
      if (pRuler) pRuler->AdjustVirtue(-3);
      break;
    case 3:
      pCastle->ReleaseOfficials();
      if (pRuler) pRuler->AdjustVirtue(1);
      break;
    default:
      break;
  }
}

void CCampaignTurn::HandlePlunderingArmyAnswer(const SCampaignQuestion& q, bool bYes) {
  CNation* pPlayer = FindNation(m_pCampaign->m_nPlayerNationID);
  CPerson* pCommander = m_pCampaign->m_personList.FindById(q.anValues[0]);
  // The ruler is never put to death for his army; a commander gone since the question is spared.
  // The answer's picture tells of his death; no second report of it.
  if (pPlayer && pCommander && !pCommander->IsRuler() && bYes)
    (void)pCommander->RemoveFromCampaign(kExecutionCause, -1, false);
  // Picture and text follow the player's answer alone, even when nobody was put to death.
  ShowEventAnswer(q, bYes ? 10114 : 10115,
                  bYes ? "LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_PLUNDERING_ARMY_YES"
                       : "LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_PLUNDERING_ARMY_NO",
                  false);
}

// Returns true only for the two court questions known here, and only in Irda. AnswerQuestion
// ignores the result. Both questions have consequences on a Yes alone; a No just shows its
// picture.
bool CCampaignTurn::HandleCourtQuestionAnswer(const SCampaignQuestion& q, bool bYes) {
  if (!GAME_IsIrda()) return false;
  CNation* pPlayer = FindNation(m_pCampaign->m_nPlayerNationID);
  if (q.strKey == CCampaignEvents::kConvertsMurderQuestion) {
    // Punishing the villagers angers the governors of the castles where the converts live.
    if (pPlayer && bYes)
      for (CCastle* p : pPlayer->m_castleList.m_lstCastles)
        if (CPerson* pGovernor = p && !p->IsSpecialCastle() &&
                                         p->m_adPhilosophyWeights[CCampaignEvents::kNewReligion] >=
                                             CCampaignEvents::kConvertsShare
                                     ? p->GetGovernor(false)
                                     : nullptr)
          pGovernor->AdjustSatisfaction(-5, 12);
    ShowEventAnswer(q, bYes ? 10116 : 10117,
                    bYes ? "LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_CHRISTIANS_MURDERED_YES"
                         : "LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_CHRISTIANS_MURDERED_NO",
                    false);
    return true;
  }
  if (q.strKey == CCampaignEvents::kFreeTradeQuestion) {
    // The guilds lose their hold on the markets, and the governors their share of it.
    if (pPlayer && bYes) {
      // The bit stays on the nation as a record of the choice. Unlike the question above, this one
      // costs the governor of every castle that is not special 5 satisfaction, whatever the castle
      // believes.
      pPlayer->m_dwEventFlags |= kNationFreeTrade;
      for (CCastle* p : pPlayer->m_castleList.m_lstCastles)
        if (CPerson* pGovernor = p && !p->IsSpecialCastle() ? p->GetGovernor(false) : nullptr)
          pGovernor->AdjustSatisfaction(-5, 12);
    }
    ShowEventAnswer(q, bYes ? 10118 : 10119,
                    bYes ? "LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_FREE_TRADE_YES"
                         : "LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_FREE_TRADE_NO",
                    false);
    return true;
  }
  return false;
}

// ---- The special places and the Brask court's question ----

void CCampaignTurn::HandleSpecialQuestionAnswerIrda(int32_t nPlaceBit, int32_t nOption,
                                                    int32_t nArmyID) {
  // An option of -1 ends the matter without a reward or a result text.
  if (nOption == -1) return;
  CCampaignData& c = *m_pCampaign;
  // Index 0 means that the bit belongs to no special place. The army that raised the question must
  // also still exist, or its answer counts for nothing.
  const int k = CCampaignEvents::GetSpecialPlaceIndex(nPlaceBit);
  if (!k || !c.m_worldArmyList.FindByID(nArmyID)) return;
  const CCampaignEvents::SSpecialPlace& place = CCampaignEvents::GetSpecialPlace(k);
  const bool bCorrect = nOption == place.nRightOption;
  CNation* pPlayer = FindNation(c.m_nPlayerNationID);
  // The reward needs both the right option and a player nation, but the result text below is shown
  // for right and wrong answers alike.
  if (bCorrect && pPlayer) {
    switch (place.eReward) {
      case CCampaignEvents::ESpecialReward::Person:
        if (CPerson* p = c.m_personList.FindById(place.nReward)) {
          // Makes him 15 years old on joining: in the year 1560 his birth year becomes 1545. It is
          // set before he joins the capital, so he arrives with that age.
          p->m_nBirthYear = c.m_date.m_nYear - 15;
          CCampaignEvents::JoinCapital(p, pPlayer);
        }
        break;
      case CCampaignEvents::ESpecialReward::Item:
        if (CSpecialItem* pItem = c.m_specialItemList.FindById(place.nReward)) {
          pItem->m_bClaimed = true;
          pItem->GiveToNation(pPlayer->m_nID);
        }
        break;
      case CCampaignEvents::ESpecialReward::Gold:
        AddNationGold(pPlayer, place.nReward);
        break;
      case CCampaignEvents::ESpecialReward::None:
        break;
    }
  }
  // The handler is given only numbers, so the question is built anew for the screen, with the army
  // and the place's bit in the order AnswerQuestion reads them.
  const SCampaignQuestion q = MakeCampaignQuestion(ECampaignQuestion::SpecialPlace,
                                                   place.pszQuestion, {nArmyID, nPlaceBit});
  ShowAnswer(q, SAnswerShown::PlainText(SpecialPlaceResultKey(k, bCorrect), 50, 50,
                                        EAnswerWhen::NowOrQueued));
}

void CCampaignTurn::HandleSpecialQuestionAnswerBrask(int32_t nOption) {
  if (nOption == -1) return;
  CNation* pPlayer = FindNation(m_pCampaign->m_nPlayerNationID);
  SAnswerShown shown;
  shown.eLook = EAnswerLook::Speaker;
  shown.eWhen = EAnswerWhen::NowOrQueued;
  shown.pPerson = pPlayer ? pPlayer->GetBestCapitalPerson(false, false) : nullptr;
  if (nOption >= 1 && nOption <= 4) {
    // Each option has its own bit, upwards from kNationSpecialFirstChoice: option 1 sets that bit
    // itself and option 3 the one two places higher. The three bits above the first must therefore
    // stay free for this question.
    if (pPlayer)
      pPlayer->m_dwEventFlags |= CCampaignEvents::kNationSpecialFirstChoice << (nOption - 1);
    shown.strKey = std::string(kBraskCourtStem) + "RESULT_OPTION_" + std::to_string(nOption);
  }
  ShowAnswer(MakeCampaignQuestion(ECampaignQuestion::SpecialBrask,
                                  CCampaignEvents::kBraskCourtQuestion, {}, 0, -1, 4),
             shown);
}
