// The general events of Pemra, one roll a check: a disloyal general leaves, a citizen gives an
// item, and a daughter married abroad sends one. The gifts come however many items the nation
// already holds.
#include "campaign/CampaignData.h"
#include "campaignturn/CampaignTurn.h"
#include "campaignturn/CampaignTurnHooks.h"
#include "foundation/io/Log.h"
#include "foundation/math/RandStream.h"
#include "nations/Nation.h"
#include "persons/SpecialItemList.h"

namespace {

constexpr int kPemraRollBound = 10;
constexpr int kPemraDisloyalLoyalty = 10;

}  // namespace

void CCampaignTurn::CheckForGeneralEventsPemra() {
  LogMessage(LOG_ERROR, "Entering CCampaignTurn::CheckForGeneralEventsPemra()\n");
  if (!m_pCampaign) return;
  CNation* pPlayer = FindNation(m_pCampaign->m_nPlayerNationID);
  if (!pPlayer) return;
  const int nRoll = RandomInt(1, 100, 0, __FILE__, __LINE__);
  CSpecialItemList held;
  pPlayer->GetSpecialItems(held);
  const int nHeld = static_cast<int>(held.m_lstItems.size());
  if (nRoll <= kPemraRollBound) {
    CPerson* pGeneral = SendDisloyalGeneralAway(kPemraDisloyalLoyalty);
    if (pGeneral && AsksPlayer()) m_pHooks->OnDisloyalGeneralLeft(*pGeneral);
    GiveCitizensGift(*pPlayer, "LOCALTEXT_STD_EVENTS_GENERAL_INFO_SPECIAL_ITEM_CITIZEN");
  }
  GiveDaughtersGift(*pPlayer, nRoll, nHeld, true, "LOCALTEXT_STD_EVENTS_GENERAL_INFO_SPECIAL_ITEM_DAUGHTER");
  LogMessage(LOG_ERROR, "Exiting CCampaignTurn::CheckForGeneralEventsPemra()\n");
}
