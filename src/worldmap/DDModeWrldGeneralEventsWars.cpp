// The general events of the wider war that Irda alone has: the Dorrim succession and their civil
// war won. The Quelm lord's march, its battle and the hostage's new nation are the turn's.
#include <algorithm>
#include <utility>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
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

constexpr int32_t kWarsDorrimLoser = 15;
constexpr int32_t kWarsDorrimAlly = 14;
constexpr int32_t kWarsDorrim = 22;
constexpr int32_t kWarsLateDorrimLord = 495;
constexpr int32_t kWarsDorrimLords[] = {293, 505};
constexpr int32_t kWarsDorrimNewCapital = 29;
// The two event bits live in different flag words, this one in the clan2 word and the next in the
// general word; once set, each keeps its event from running again.
constexpr uint32_t kWarsClan2DorrimSuccession = 0x200;
constexpr uint32_t kWarsGeneralDorrimVictory = 0x80000;
constexpr int kWarsFriendshipCause = 1024;

}  // namespace

// Acts once, and only while a son of person 495 rules nation 22, the player leads another nation
// and both listed lords still belong to it. Until all of that holds it leaves without touching the
// flag, so a later call can still succeed.
void CDDModeWrld::CheckDorrimSuccession() {
  CCampaignData& c = *m_pCampaignData;
  uint32_t& dwClan2 = c.m_dwEventFlags[WRLD_EVENT_WORD_CLAN2];
  CNation* pDorrim = FindNation(kWarsDorrim);
  const CPerson* pRuler = pDorrim ? pDorrim->GetRuler(false) : nullptr;
  if ((dwClan2 & kWarsClan2DorrimSuccession) || !pRuler || pRuler->m_nFatherID != kWarsLateDorrimLord ||
      c.m_nPlayerNationID == kWarsDorrim)
    return;
  for (int32_t nID : kWarsDorrimLords) {
    const CPerson* p = c.m_personList.FindById(nID);
    if (!p || p->m_nNationID != kWarsDorrim) return;
  }
  // Set before the favourite is sought, so a nation that yields no favourite still uses up the
  // event, with no change to loyalty and no notice.
  dwClan2 |= kWarsClan2DorrimSuccession;
  CPersonList popular;
  pDorrim->CollectMostPopular(popular, 1, 1, true, true);
  const CPerson* pFavourite = popular.m_lstPersons.empty() ? nullptr : popular.m_lstPersons.front();
  if (!pFavourite) return;
  // The late lord's son who does not rule takes the favourite's standing, and wavers.
  for (int32_t nID : kWarsDorrimLords) {
    CPerson* p = c.m_personList.FindById(nID);
    if (p && p->m_nNationID == kWarsDorrim && p->IsChildOf(kWarsLateDorrimLord) && !p->IsRuler()) {
      p->m_nPopularity = pFavourite->m_nPopularity;
      p->m_nLoyalty = 25;
      break;
    }
  }
  CPersonList governors;
  pDorrim->CollectGovernors(governors);
  // The loss grows as integrity falls, in whole numbers: integrity 60 gives -((100 - 60) / 2) =
  // -20, 95 gives -2 and 100 gives 0.
  for (CPerson* p : governors.m_lstPersons)
    if (p) p->AdjustSatisfaction(-((100 - p->m_nIntegrity) / 2), 8);
  m_turn.QueueNotice("general event", "Dorrim succession");
}

// Returns true only when the victory was carried out. The year test compares calendar years, so
// December to the following January already counts as 1; a roll of 50 or more passes.
bool CDDModeWrld::CheckDorrimVictory(int nRoll) {
  CCampaignData& c = *m_pCampaignData;
  uint32_t& dwGeneral = c.m_dwEventFlags[WRLD_EVENT_WORD_GENERAL];
  CNation* pDorrim = FindNation(kWarsDorrim);
  CNation* pLoser = FindNation(kWarsDorrimLoser);
  if ((dwGeneral & kWarsGeneralDorrimVictory) || !pDorrim || !pLoser || c.m_nPlayerNationID == kWarsDorrim ||
      c.m_date.m_nYear - c.m_dateLast.m_nYear < 1 || nRoll < 50)
    return false;
  dwGeneral |= kWarsGeneralDorrimVictory;
  // The loser's castles pass to the Dorrim clan, its capital last.
  CCastle* pLoserCapital = pLoser->GetCapital();
  // Walks a copy, so that castles changing hands cannot disturb the loop through the loser's own
  // list.
  const std::vector<CCastle*> castles(pLoser->m_castleList.m_lstCastles.begin(),
                                      pLoser->m_castleList.m_lstCastles.end());
  for (CCastle* p : castles)
    if (p && !p->IsSpecialCastle() && p != pLoserCapital) ChangeCityClan(p, kWarsDorrim, false, false, nullptr);
  if (pLoserCapital) ChangeCityClan(pLoserCapital, kWarsDorrim, false, false, nullptr);
  // Must follow the transfers: castle 29 may have come to the clan only just now, and the capital
  // moves there only if the clan holds it.
  if (CCastle* p = c.m_castleList.FindByID(kWarsDorrimNewCapital); p && p->GetNationID() == kWarsDorrim)
    (void)pDorrim->MoveCapital(p);
  CNation* pAlly = FindNation(kWarsDorrimAlly);
  if (pAlly && pAlly != pDorrim && !pAlly->HasMilitaryTreatyWith(pDorrim)) {
    // Runs once from each side, making peace before signing the treaty. The second pass tests
    // again, so it skips whatever the first already settled for both.
    for (auto [a, b] : {std::pair{pAlly, pDorrim}, std::pair{pDorrim, pAlly}}) {
      if (a->IsAtWarWith(b)) (void)a->MakePeace(b, 1, nullptr, 1.0, 0.0);
      if (!a->IsMilitaryAlly(b)) (void)a->SignMilitaryTreaty(b, 15, 1.0, nullptr, 0.0, false);
    }
    pAlly->AdjustFriendship(pDorrim, 70, kWarsFriendshipCause);
    pDorrim->AdjustFriendship(pAlly, 70, kWarsFriendshipCause);
  }
  m_turn.QueueNotice("general event", "Dorrim victory");
  return true;
}
