// The clan events of Irda and Ulvo: the questions of the Velmar, Varek and Dorrim clans asked of
// the player who leads one of them, each once a campaign, and the news the clans' fortunes bring.
// The answers come back through whoever asked the player.
#include <cctype>
#include <initializer_list>
#include <string>

#include "campaign/CampaignData.h"
#include "campaign/CampaignIds.h"
#include "campaign/Castle.h"
#include "campaignturn/CampaignEvents.h"
#include "campaignturn/CampaignTurn.h"
#include "campaignturn/CampaignTurnHooks.h"
#include "foundation/io/Log.h"
#include "foundation/math/RandStream.h"
#include "nations/Nation.h"
#include "nations/NationList.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"
#include "persons/PersonList.h"

namespace {

using enum CCampaignEvents::EIrdaClanEvent;

// The late Dorrim lord's sons, the first his heir.
constexpr int32_t kIrdaDorrimHeirs[] = {CampaignIds::kDorrimFirstHeir,
                                        CampaignIds::kDorrimSecondHeir};

// The clan word's bits of the two warnings of the Quelm army.
constexpr uint32_t kFirstWarningAsked = 0x40;
// Bits 0x40 and 0x80 stay clear of 0x1, 0x2, 0x10 and 0x20, which the Varek check also keeps in
// the first clan word. A new Varek event needs a bit outside all six.
constexpr uint32_t kSecondWarningAsked = 0x80;

// A null person counts as not alive, so results of FindById can be passed in unchecked. A true
// answer also proves the pointer is not null, and the checks below rely on that before they
// dereference it.
bool IsAlive(const CPerson* p) { return p && p->m_bAlive; }
bool IsRuling(const CPerson* p) { return IsAlive(p) && p->IsRuler(); }

std::string UpperCase(std::string s) {
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char can hold for bytes above 127.
  for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return s;
}

}  // namespace

// Builds a text key from a clan prefix, the part asked for and an event tail: kSickness with
// "QUESTION" gives LOCALTEXT_Irda_EVENTS_VELMAR_QUESTION_SICKNESS_RETURN_TO_CAPITAL. Several tails
// hold names read from the campaign at the moment of the call, so a changed name gives a different
// key. An event without a case gives an empty string.
std::string CCampaignTurn::IrdaClanKey(const CCampaignData& c, int32_t nEvent, const char* pszPart) {
  // A person who is not found adds nothing, but the fixed text around the name stays: the
  // rebellion key would then end in "__REBEL".
  auto given = [&](int32_t nID) {
    const CPerson* p = c.m_personList.FindById(nID);
    return p ? UpperCase(p->GetPersonalName()) : std::string();
  };
  // Family and personal name are joined without a separator, so the key holds them as one word.
  auto full = [&](int32_t nID) {
    const CPerson* p = c.m_personList.FindById(nID);
    return p ? UpperCase(std::string(p->GetFamilyName()) + p->GetPersonalName()) : std::string();
  };
  const std::string strVelmar = std::string("LOCALTEXT_Irda_EVENTS_VELMAR_") + pszPart + "_";
  const std::string strVarek = std::string("LOCALTEXT_Irda_EVENTS_VAREK_") + pszPart + "_";
  const std::string strDorrim = std::string("LOCALTEXT_Irda_EVENTS_DORRIM_") + pszPart + "_";
  switch (nEvent) {
    case kUseBodyDouble: return strVelmar + "USE_BODY_DOUBLE";
    case kAlliedWithTwoClans: return strVelmar + "ALLIED_WITH_TELETH_AND_QUELM";
    case kHeirsRebellion:
      return strVelmar + given(CampaignIds::kVelmarHeir) + "_REBEL";
    case kBodyDouble: return strVelmar + "BODY_DOUBLE";
    case kSickness: return strVelmar + "SICKNESS_RETURN_TO_CAPITAL";
    case kChooseAlly: {
      // The clan of the Dorrim heir who founded his own.
      std::string strClan;
      // An heir counts once his nation is no longer Dorrim, so the new clan must exist before this
      // key is built. If both have left, the second overwrites the first; if neither has, the key
      // ends in "AND_".
      for (int32_t nID : kIrdaDorrimHeirs)
        if (const CPerson* p = c.m_personList.FindById(nID);
            p && p->m_nNationID != CampaignIds::kDorrim)
          if (const CNation* n = c.m_nationList.GetNationByID(p->m_nNationID)) strClan = UpperCase(n->m_strName.GetString());
      return strVelmar + "CHOOSE_ALLY_BETWEEN_TELETH_AND_" + strClan;
    }
    case kCaptureHostage:
      return strVarek + "CAPTURING_" + full(CampaignIds::kHostage);
    case kReturnHostage:
      return strVarek + "RETURNING_" + full(CampaignIds::kHostage);
    case kSecondWarning: return strVarek + "SECOND_WARNIING_OF_QUELM_ARMY";
    case kFirstWarning: return strVarek + "FIRST_WARNIING_OF_QUELM_ARMY";
    case kLeadersMarriage:
      return strVarek + given(CampaignIds::kVarekLeader) + "_MARRIED_" +
             given(CampaignIds::kVarekBride);
    case kSistersMarriage:
      return strVarek + given(CampaignIds::kAlliedLord) + "_MARRIED_" +
             given(CampaignIds::kVarekSister);
    case kSeaPort: {
      const CNation* pPlayer = c.m_nationList.GetNationByID(c.m_nPlayerNationID);
      const CCastle* pCapital = pPlayer ? pPlayer->GetCapital() : nullptr;
      // Without a player nation or a capital the key simply ends after "SEAPORT_".
      return strDorrim + "REVITALIZING_SEAPORT_" + (pCapital ? UpperCase(pCapital->m_strName.GetString()) : "");
    }
    case kAllianceOffer: return strDorrim + "ALLY_WITH_TELETH_AGAINTS_VELMAR";
    case kFirstAdoption: return strDorrim + "ADOPT_" + given(kIrdaDorrimHeirs[0]);
    case kSecondAdoption: return strDorrim + "ADOPT_DORRIM_" + given(kIrdaDorrimHeirs[1]);
    default: return {};
  }
}

// Expects m_pCampaign to be set, since it is dereferenced unchecked; the three clan checks return
// early without it. They also set the event's bit before calling, so the event is already spent
// when the hook runs.
void CCampaignTurn::AskIrdaClanQuestion(int32_t nEvent, int32_t nBackgroundFileID, int32_t nGroup) {
  const std::string strKey = IrdaClanKey(*m_pCampaign, nEvent, "QUESTION");
  QueueNotice("clan event", strKey);
  // The notice is queued either way. When no player is asked the question is dropped here, and the
  // bit set by the caller keeps it from coming back.
  if (!AsksPlayer()) return;
  m_pHooks->OnClanEventQuestion(MakeCampaignQuestion(ECampaignQuestion::Event, strKey, {}, nGroup, nEvent), nBackgroundFileID);
}

// Unlike a question, news brings its text key ready made: pszNotice goes only to the notice queue,
// pszKey only to the hook. Effects of the news belong in the caller, because this returns early
// when no player is asked.
void CCampaignTurn::TellIrdaClanNews(const char* pszNotice, int32_t nPictureFileID, const char* pszKey,
                                     int32_t nGroup) {
  QueueNotice("clan event", pszNotice);
  if (!AsksPlayer()) return;
  m_pHooks->OnClanEventNews(nPictureFileID, pszKey, nGroup);
}

void CCampaignTurn::CheckForVelmarClanEventsIrda() {
  LogMessage(LOG_ERROR, "Entering CCampaignTurn::CheckForVelmarClanEventsIrda()\n");
  // The roll is drawn before the check looks for a campaign, so a number is used up even when
  // there is none.
  CheckVelmarClanEventsIrda(RandomInt(1, 100, 0, __FILE__, __LINE__));
  LogMessage(LOG_ERROR, "Exiting CCampaignTurn::CheckForVelmarClanEventsIrda()\n");
}

// Each block stands alone and none returns, so one call can ask several questions. Order matters
// where a block reads a bit that an earlier one sets, as the heir's rebellion does with the
// alliance's bit.
void CCampaignTurn::CheckVelmarClanEventsIrda(int nRoll) {
  if (!m_pCampaign) return;
  CCampaignData& c = *m_pCampaign;
  // References, so a set bit is in the campaign data at once. The bits have meanings per clan: 0x1
  // in this word is the use of the double here but the hostage's capture in the Varek check, and
  // 0x80 in the second word is the choice of ally here but the second adoption in the Dorrim
  // check.
  uint32_t& a = c.m_dwEventFlags[CCampaignEvents::kEventWordClan];
  uint32_t& b = c.m_dwEventFlags[CCampaignEvents::kEventWordClan2];
  CNation* pPlayer = FindNation(c.m_nPlayerNationID);
  CNation* pQuelm = FindNation(CampaignIds::kQuelm);
  CNation* pTeleth = FindNation(CampaignIds::kTeleth);
  CNation* pDorrim = FindNation(CampaignIds::kDorrim);
  CPerson* pQuelmLord = c.m_personList.FindById(CampaignIds::kQuelmLord);
  CPerson* pWife = c.m_personList.FindById(CampaignIds::kHeirsWife);
  CPerson* pHeir = c.m_personList.FindById(CampaignIds::kVelmarHeir);
  CPerson* pRuler = c.m_personList.FindById(CampaignIds::kVelmarRuler);
  const int nYear = c.m_date.m_nYear;
  constexpr int32_t kGroup = CCampaignEvents::kGroupVelmar;

  // A ruler missing from the person list passes for dead here, as IsAlive is false for null.
  if ((b & 0x4) && !IsAlive(pRuler) && !(a & 0x1)) {
    a |= 0x1;
    AskIrdaClanQuestion(kUseBodyDouble, 10034, kGroup);
  }
  // Asks every ordered pair, six questions for three nations, so a treaty recorded on one side
  // only is still found. The nations are dereferenced unchecked, so the null tests must come
  // before the call in the condition.
  auto noTreaties = [](std::initializer_list<CNation*> nations) {
    for (CNation* x : nations)
      for (CNation* y : nations)
        if (x != y && x->HasMilitaryTreatyWith(y)) return false;
    return true;
  };
  // Bit 0x1 of the marriage result must be set, not clear, for the couple to qualify. Two bits are
  // then stored: 0x20 marks this question as asked, and 0x1 in the second word opens the way for
  // the heir's rebellion.
  if (!(a & 0x20) && !(b & 0x1) && pPlayer && pTeleth && pQuelm && noTreaties({pPlayer, pTeleth, pQuelm}) &&
      pHeir && pWife && (pHeir->GetMarriageObstacles(pWife) & 0x1) && IsRuling(pRuler) && IsRuling(pQuelmLord) &&
      nYear >= 1553 && nYear <= 1558) {
    a |= 0x20;
    b |= 0x1;
    AskIrdaClanQuestion(kAlliedWithTwoClans, 10035, kGroup);
  }
  // The bit from the alliance question says that it was asked, not how it was answered. Whether
  // the wedding took place is read from the heir's spouse, and a military treaty between the
  // player and Quelm holds the rebellion back.
  if (!(a & 0x4) && (b & 0x1) && IsAlive(pHeir) && IsAlive(pWife) && IsRuling(pRuler) &&
      IsRuling(pQuelmLord) && pPlayer && pQuelm && !pPlayer->HasMilitaryTreatyWith(pQuelm) &&
      pHeir->m_nSpouseID == CampaignIds::kHeirsWife) {
    a |= 0x4;
    AskIrdaClanQuestion(kHeirsRebellion, 10036, kGroup);
  }
  // Rolls of 1 to 9 pass and 10 does not. Until the bit is set, each call from 1549 on gives
  // another chance.
  if (!(a & 0x8) && pPlayer && IsRuling(pRuler) && nYear >= 1549 && nRoll < 10) {
    a |= 0x8;
    AskIrdaClanQuestion(kBodyDouble, 10037, kGroup);
  }
  // Needs a ruler of 50 or more who is commanding an army in the first three months: at 50 he
  // qualifies in March but not in April.
  if (!(a & 0x10) && IsRuling(pRuler) && pRuler->GetAge(nYear) >= 50 && pRuler->IsWorldArmyCommander() &&
      c.m_date.m_nMonth >= 1 && c.m_date.m_nMonth <= 3) {
    a |= 0x10;
    AskIrdaClanQuestion(kSickness, 10038, kGroup);
  }
  // The old ruler's double is found out three years after he was put in his place.
  if ((b & 0x10) && !(b & 0x40) && nYear == CCampaignEvents::DeathNewsYear(c)) {
    b |= 0x40;
    // Applied before the news is told, so it takes effect even when no player is asked. The year
    // must match exactly; a later year does not make up for a missed one.
    if (pPlayer) pPlayer->SetAllPersonsValue(0.0);
    TellIrdaClanNews("the old ruler's death", 10039, "LOCALTEXT_Irda_EVENTS_VELMAR_INFO_DEATH_NEWS", kGroup);
  }
  if (!(b & 0x80) && (b & CCampaignEvents::kClan2DorrimRebellion) && pPlayer && pTeleth && pDorrim &&
      pPlayer->IsMilitaryAlly(pTeleth)) {
    CPerson* pFirst = c.m_personList.FindById(kIrdaDorrimHeirs[0]);
    CPerson* pSecond = c.m_personList.FindById(kIrdaDorrimHeirs[1]);
    CPerson* pRebel = nullptr;
    if (pFirst && pSecond && pFirst->m_nNationID == CampaignIds::kDorrim &&
        pSecond->m_nNationID == CampaignIds::kDorrim) {
      // One brother must rule for the other to be tested; the && keeps ConsiderRebellion from
      // being called otherwise. If nobody rebels the bit stays clear and a later call tries again.
      if (pFirst->IsRuler() && pSecond->ConsiderRebellion(nullptr, 100, false, false)) pRebel = pSecond;
      if (pSecond->IsRuler() && pFirst->ConsiderRebellion(nullptr, 100, false, false)) pRebel = pFirst;
    }
    if (pRebel) {
      b |= 0x80;
      // He founds his clan before the player is asked, whatever the answer.
      (void)CreateNewNationWithRuler(pRebel, SRebellionRecord{});
      // Must follow the founding of the clan, because the key takes the clan's name from the
      // rebel's new nation.
      AskIrdaClanQuestion(kChooseAlly, 10040, kGroup);
    }
  }
}

void CCampaignTurn::CheckForVarekClanEventsIrda() {
  LogMessage(LOG_ERROR, "Entering CCampaignTurn::CheckForVarekClanEventsIrda()\n");
  CheckVarekClanEventsIrda(RandomInt(1, 100, 0, __FILE__, __LINE__));
  LogMessage(LOG_ERROR, "Exiting CCampaignTurn::CheckForVarekClanEventsIrda()\n");
}

void CCampaignTurn::CheckVarekClanEventsIrda(int r) {
  if (!m_pCampaign) return;
  CCampaignData& c = *m_pCampaign;
  uint32_t& a = c.m_dwEventFlags[CCampaignEvents::kEventWordClan];
  // A copy, unlike in the other two checks: this one only reads the second word, and a change made
  // to it while a question is shown is not seen until the next call.
  const uint32_t b = c.m_dwEventFlags[CCampaignEvents::kEventWordClan2];
  CNation* pPlayer = FindNation(c.m_nPlayerNationID);
  const int nYear = c.m_date.m_nYear;
  constexpr int32_t kGroup = CCampaignEvents::kGroupVarek;
  const CPerson* pRuler = c.m_personList.FindById(CampaignIds::kVarekRuler);
  const CPerson* pHostage = c.m_personList.FindById(CampaignIds::kHostage);
  const CPerson* pParent = c.m_personList.FindById(CampaignIds::kHostageParent);
  // True only when the Varek ruler is alive and is himself the ruler of the player's nation, not
  // merely a member of it.
  const bool bRules =
      pPlayer && IsAlive(pRuler) && pPlayer->GetRulerID(false) == CampaignIds::kVarekRuler;
  const bool bAtWarWithQuelm = pPlayer && pPlayer->IsAtWarWith(FindNation(CampaignIds::kQuelm));
  // Also stands in for the null tests: when it is true, pPlayer and pHostage are set. The two
  // hostage questions dereference them after it, so it must stay ahead of those uses in each
  // condition.
  const bool bHostageLine = bRules && IsAlive(pHostage) && IsAlive(pParent) && bAtWarWithQuelm;
  if (!(a & 0x1) && nYear >= 1548 && nYear <= 1550 && bHostageLine &&
      pHostage->m_nFatherID == CampaignIds::kHostageParent) {
    a |= 0x1;
    AskIrdaClanQuestion(kCaptureHostage, 10027, kGroup);
  }
  // Needs 0x1 set and 0x2 clear in the second word, and the hostage based in the player's present
  // capital. If the capital moves and he stays behind, the question does not come.
  if (!(a & 0x2) && (b & 0x1) && !(b & 0x2) && nYear >= 1549 && nYear <= 1556 && bHostageLine &&
      pPlayer->GetCapital() && pHostage->m_nBaseCastleID == pPlayer->GetCapital()->m_nID) {
    a |= 0x2;
    AskIrdaClanQuestion(kReturnHostage, 10028, kGroup);
  }
  // The two warnings of the Quelm army keep bits of their own: sharing the capture's bit, the
  // second warning kept the hostage line from ever starting (and the line it). The first warning
  // comes on the same pressure as the second (the rival's tally beats the draw) while the Quelm
  // lord, at war with the player, has no army in the field yet (its Yes raises the army the
  // second one warns of), and never after the second.
  const CPerson* pQuelmLord = c.m_personList.FindById(CampaignIds::kQuelmLord);
  if (!(a & kFirstWarningAsked) && !(a & kSecondWarningAsked) && IsAlive(pQuelmLord) &&
      !pQuelmLord->FindWorldArmy() && FindNation(CampaignIds::kQuelm) && bAtWarWithQuelm &&
      CCampaignEvents::RivalBattleTally(c) > r) {
    a |= kFirstWarningAsked;
    AskIrdaClanQuestion(kFirstWarning, 10029, kGroup);
  }
  // The tally must exceed the roll: 40 passes on a roll of 39 but not on 40. The first warning's
  // bit is not required, so if the lord already has an army this one can come without it.
  if (!(a & kSecondWarningAsked) && pQuelmLord && pQuelmLord->FindWorldArmy() &&
      CCampaignEvents::RivalBattleTally(c) > r) {
    a |= kSecondWarningAsked;
    AskIrdaClanQuestion(kSecondWarning, 10030, kGroup);
  }
  const CNation* pBrideClan = FindNation(CampaignIds::kBrideClan);
  const CPerson* pGroom = c.m_personList.FindById(CampaignIds::kVarekLeader);
  const CPerson* pBride = c.m_personList.FindById(CampaignIds::kVarekBride);
  // Rolls of 30 and above pass here, while the warnings favour low rolls. Both use the same draw:
  // a 20 rules out both marriages but lets a warning through with a tally of 21.
  if (!(a & 0x10) && nYear >= 1553 && pBrideClan && pGroom && pBride &&
      (pGroom->GetMarriageObstacles(pBride) & 0x1) && IsAlive(pRuler) &&
      IsAlive(c.m_personList.FindById(CampaignIds::kBridesFather)) && pPlayer &&
      !pPlayer->HasMilitaryTreatyWith(pBrideClan) && bRules &&
      pBrideClan->GetRulerID(false) == CampaignIds::kBridesFather && r >= 30) {
    a |= 0x10;
    AskIrdaClanQuestion(kLeadersMarriage, 10031, kGroup);
  }
  const CNation* pAllied = FindNation(CampaignIds::kAlliedClan);
  const CPerson* pLord = c.m_personList.FindById(CampaignIds::kAlliedLord);
  const CPerson* pSister = c.m_personList.FindById(CampaignIds::kVarekSister);
  // The player need not be led by the Varek ruler here. The clan must be neutral towards him or at
  // war with him; any other standing holds the question back.
  if (!(a & 0x20) && nYear >= 1564 && pAllied && pLord && pSister && (pLord->GetMarriageObstacles(pSister) & 0x1) &&
      pPlayer && (pPlayer->IsNeutralTowards(pAllied) || pPlayer->IsAtWarWith(pAllied)) && r >= 30) {
    a |= 0x20;
    AskIrdaClanQuestion(kSistersMarriage, 10032, kGroup);
  }
}

// No roll is drawn: the Dorrim events depend only on the year, the flags and the state of the
// nations and persons, so each comes at the first call that meets its conditions.
void CCampaignTurn::CheckForDorrimClanEventsIrda() {
  LogMessage(LOG_ERROR, "Entering CCampaignTurn::CheckForDorrimClanEventsIrda()\n");
  if (!m_pCampaign) return;
  CCampaignData& c = *m_pCampaign;
  uint32_t& a = c.m_dwEventFlags[CCampaignEvents::kEventWordClan];
  uint32_t& b = c.m_dwEventFlags[CCampaignEvents::kEventWordClan2];
  CNation* pPlayer = FindNation(c.m_nPlayerNationID);
  const int nYear = c.m_date.m_nYear;
  constexpr int32_t kGroup = CCampaignEvents::kGroupDorrim;
  if (!pPlayer) return;
  const CCastle* pCapital = pPlayer->GetCapital();
  CPerson* pFirst = c.m_personList.FindById(kIrdaDorrimHeirs[0]);
  CPerson* pSecond = c.m_personList.FindById(kIrdaDorrimHeirs[1]);
  // Membership of the player's nation, with null counted as no. It dereferences pPlayer, so it
  // relies on the return above.
  auto serves = [&](const CPerson* p) { return p && p->m_nNationID == pPlayer->m_nID; };
  if (!(a & 0x8) && nYear >= 1562 && pCapital && pCapital->m_resource.m_nGold >= 1000) {
    a |= 0x8;
    AskIrdaClanQuestion(kSeaPort, 10043, kGroup);
  }
  CNation* pVelmar = FindNation(CampaignIds::kVelmar);
  CNation* pTeleth = FindNation(CampaignIds::kTeleth);
  // Teleth must be weaker than both its enemy and the player: a strength of 300 against 400 and
  // 500 passes, while 300 against 400 and 300 does not.
  if (!(a & 0x10) && nYear >= 1569 && nYear <= 1572 && pVelmar && pTeleth && pFirst && pFirst->IsAdult() &&
      pVelmar->IsAtWarWith(pTeleth) && pTeleth->GetMilitaryStrength() < pVelmar->GetMilitaryStrength() &&
      pTeleth->GetMilitaryStrength() < pPlayer->GetMilitaryStrength()) {
    a |= 0x10;
    AskIrdaClanQuestion(kAllianceOffer, 10044, kGroup);
  }
  // Follows the alliance offer through its bit, whatever the answer was. Since that bit may have
  // been set just above, both questions can come in one call. Friendship must be at least 71 if
  // counted in whole points.
  if (!(a & 0x20) && (a & 0x10) && nYear >= 1570 && pTeleth && pPlayer->GetFriendship(pTeleth) > 70 &&
      IsAlive(pFirst) && serves(pFirst)) {
    a |= 0x20;
    AskIrdaClanQuestion(kFirstAdoption, 10045, kGroup);
  }
  if (!(b & 0x80) && nYear >= 1564 && serves(pSecond)) {
    b |= 0x80;
    AskIrdaClanQuestion(kSecondAdoption, 10046, kGroup);
  }
  const CPerson* pRuler = pPlayer->GetRuler(false);
  if (!(b & 0x200) && pRuler && pRuler->m_nFatherID == CampaignIds::kDorrimLord && serves(pFirst)) {
    // Set before a favourite is looked for, so a call that finds none still spends the event.
    b |= 0x200;
    CPersonList popular;
    pPlayer->CollectMostPopular(popular, 1, 1, true, true);
    const CPerson* pFavourite = popular.m_lstPersons.empty() ? nullptr : popular.m_lstPersons.front();
    if (pFavourite) {
      // Only the first match is changed, because of the break. The first heir is tried before the
      // second, and a brother who rules is passed over: if the first rules, the second becomes the
      // rival, with the favourite's popularity and a loyalty of 25.
      for (CPerson* pHeir : {pFirst, pSecond})
        if (serves(pHeir) && pHeir->m_nFatherID == CampaignIds::kDorrimLord && !pHeir->IsRuler()) {
          pHeir->m_nPopularity = pFavourite->m_nPopularity;
          pHeir->m_nLoyalty = 25;
          break;
        }
      CPersonList governors;
      pPlayer->CollectGovernors(governors);
      for (CPerson* p : governors.m_lstPersons)
        if (p) (void)p->AdjustLoyalty(p->m_nIntegrity - 100);
      // Without a favourite there is no conflict to tell of.
      TellIrdaClanNews("Dorrim succession conflict", 10112, "LOCALTEXT_Irda_EVENTS_DORRIM_INFO_SUCCESSOR_CONFLICT",
                       CCampaignEvents::kGroupVelmar);
    }
  }
  LogMessage(LOG_ERROR, "Exiting CCampaignTurn::CheckForDorrimClanEventsIrda()\n");
}
