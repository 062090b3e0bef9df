// The clan questions of Brask, each asked once a campaign: the three-kingdom alliance of the
// Quelm, Teleth and Velmar clans, and the Varek scouts' warning of the Quelm army. The answers
// come back through whoever asked the player.
#include "campaign/CampaignData.h"
#include "campaign/CampaignIds.h"
#include "campaignturn/CampaignEvents.h"
#include "campaignturn/CampaignTurn.h"
#include "campaignturn/CampaignTurnHooks.h"
#include "foundation/io/Log.h"
#include "foundation/math/RandStream.h"
#include "nations/Nation.h"
#include "persons/Person.h"

namespace {

// The rulers of the three clans, who must all still reign.
constexpr int32_t kAllianceRulers[] = {CampaignIds::kVelmarRuler, CampaignIds::kQuelmLord, 284};
// The couples the alliance weds: each must be free to marry for the question to come.
constexpr int32_t kAllianceCouples[][2] = {{339, 528}, {271, 10002}, {290, 10003}};
constexpr int32_t kAllianceFirstYear = 1553;
constexpr int32_t kAllianceLastYear = 1558;
constexpr int32_t kAllianceQuestionPicture = 10035;
constexpr int32_t kWarningQuestionPicture = 10030;

}  // namespace

bool CCampaignTurn::CheckForThreeKingdomQuestionBrask(const char* pszKey, int32_t nGroup) {
  if (!m_pCampaign) return false;
  CCampaignData& c = *m_pCampaign;
  uint32_t& dwClan = c.m_dwEventFlags[CCampaignEvents::kEventWordClan];
  CNation* pPlayer = FindNation(c.m_nPlayerNationID);
  CNation* q = FindNation(CampaignIds::kQuelm);
  CNation* t = FindNation(CampaignIds::kTeleth);
  if ((dwClan & CCampaignEvents::kClanThreeKingdomAsked) || !pPlayer || !q || !t) return false;
  if (pPlayer->HasMilitaryTreatyWith(t) || pPlayer->HasMilitaryTreatyWith(q) ||
      q->HasMilitaryTreatyWith(pPlayer) || q->HasMilitaryTreatyWith(t) ||
      t->HasMilitaryTreatyWith(pPlayer) || t->HasMilitaryTreatyWith(q))
    return false;
  for (const auto& couple : kAllianceCouples) {
    const CPerson* a = c.m_personList.FindById(couple[0]);
    const CPerson* b = c.m_personList.FindById(couple[1]);
    if (!a || !b || !(a->GetMarriageObstacles(b) & 1)) return false;
  }
  for (int32_t nRuler : kAllianceRulers) {
    const CPerson* p = c.m_personList.FindById(nRuler);
    if (!p || !p->m_bAlive || !p->IsRuler()) return false;
  }
  if (c.m_date.m_nYear < kAllianceFirstYear || c.m_date.m_nYear > kAllianceLastYear) return false;
  dwClan |= CCampaignEvents::kClanThreeKingdomAsked;
  QueueNotice("clan event", "three-kingdom alliance question");
  if (!AsksPlayer()) return true;
  m_pHooks->OnEventQuestion(MakeCampaignQuestion(ECampaignQuestion::Event, pszKey, {}, nGroup), kAllianceQuestionPicture);
  return true;
}

bool CCampaignTurn::CheckForVarekClanEventsBrask() {
  LogMessage(LOG_ERROR, "Entering CCampaignTurn::CheckForVarekClanEventsBrask()\n");
  if (!m_pCampaign) return false;
  CCampaignData& c = *m_pCampaign;
  const int r = RandomInt(1, 100, 0, __FILE__, __LINE__);
  uint32_t& dwClan = c.m_dwEventFlags[CCampaignEvents::kEventWordClan];
  const CPerson* pLord = c.m_personList.FindById(CampaignIds::kQuelmLord);
  if (!pLord || !pLord->FindWorldArmy() || (dwClan & CCampaignEvents::kClanVarekWarned) ||
      CCampaignEvents::RivalBattleTally(c) <= r)
    return false;
  dwClan |= CCampaignEvents::kClanVarekWarned;
  QueueNotice("clan event", "warning of the Quelm army");
  if (!AsksPlayer()) return true;
  m_pHooks->OnEventQuestion(MakeCampaignQuestion(ECampaignQuestion::Event, "LOCALTEXT_STD_EVENTS_VAREK_QUESTION_WARNIING_OF_QUELM_ARMY", {},
                                                 CCampaignEvents::kGroupVarek),
                            kWarningQuestionPicture);
  return true;
}
