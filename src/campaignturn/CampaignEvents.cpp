/*
 * Chooses which event checks run for a game variant and the player's nation, and holds the fixed
 * data and small helpers that events share. The checker list is rebuilt on each call and nothing
 * here runs the checks. Special places are numbered from 1: a flag bit is turned into a number
 * first, and that number then selects the table row. The two tallies live in the campaign record,
 * so this code keeps no changing state of its own.
 */
#include "campaignturn/CampaignEvents.h"

#include "campaign/CampaignData.h"
#include "campaign/CampaignIds.h"
#include "campaign/Castle.h"
#include "nations/Nation.h"
#include "persons/Person.h"

namespace {

// No start point of the map: the person sets out from his castle.
const CPoint2i kEventsNoPoint(-1000, -1000);

// The player's clans that have scripted events of their own.

}  // namespace

// The order of the pushes is the order of the result. For Brask with kVarek it is GeneralBrask,
// VarekClanBrask, SpecialQuestionBrask, Rebellions; a nation without a branch gets the same list
// minus the clan entry.
std::vector<CCampaignEvents::EChecker> CCampaignEvents::GetCheckers(EGameVariant eVariant,
                                                                   int32_t nPlayerNationID) {
  using E = EChecker;
  std::vector<E> checkers;
  switch (eVariant) {
    case EGameVariant::Pemra:
      checkers.push_back(E::GeneralPemra);
      break;
    case EGameVariant::Brask:
      checkers.push_back(E::GeneralBrask);
      if (nPlayerNationID == CampaignIds::kVelmar) checkers.push_back(E::VelmarClanBrask);
      if (nPlayerNationID == CampaignIds::kQuelm) checkers.push_back(E::QuelmClanBrask);
      if (nPlayerNationID == CampaignIds::kTeleth) checkers.push_back(E::TelethClanBrask);
      if (nPlayerNationID == CampaignIds::kVarek) checkers.push_back(E::VarekClanBrask);
      checkers.push_back(E::SpecialQuestionBrask);
      break;
    case EGameVariant::Irda:
    case EGameVariant::Ulvo:
      checkers.push_back(E::GeneralIrda);
      checkers.push_back(E::SpecialLocationsIrda);
      if (nPlayerNationID == CampaignIds::kVarek) checkers.push_back(E::VarekClanIrda);
      if (nPlayerNationID == CampaignIds::kVelmar) checkers.push_back(E::VelmarClanIrda);
      if (nPlayerNationID == CampaignIds::kDorrim) checkers.push_back(E::DorrimClanIrda);
      break;
    // Adds nothing of its own, so the list holds Rebellions alone.
    case EGameVariant::Ozul:
      break;
  }
  checkers.push_back(E::Rebellions);
  return checkers;
}

// A reference into the record: an assignment through it changes the campaign directly, and it must
// not outlive c.
int32_t& CCampaignEvents::RivalBattleTally(CCampaignData& c) { return c.m_aWordsB[3]; }

int32_t& CCampaignEvents::DeathNewsYear(CCampaignData& c) { return c.m_aTotals[1]; }

namespace {

using ER = CCampaignEvents::ESpecialReward;
// Row order is part of the flag format: row i answers to bit 1 << i, so moving a row gives its bit
// to another place. With fewer rows than kSpecialPlaces the rest would be zero-filled, with null
// question keys.
const CCampaignEvents::SSpecialPlace kSpecialPlaceTable[CCampaignEvents::kSpecialPlaces] = {
    {3387, 1719, "LOCALTEXT_Irda_WRLD_SPECIAL_CHEAT_WORLD_MODE_SUPER_NINJA_QUESTION", ER::Person, 611, 1},
    {3081, 1620, "LOCALTEXT_Irda_WRLD_SPECIAL_CHEAT_BATTLE_MODE_SUPER_NINJA_QUESTION", ER::Person, 612, 2},
    {3606, 2106, "LOCALTEXT_Irda_WRLD_SPECIAL_CHEAT_SPECIAL_ITEM_GOD_OF_WAR_A_QUESTION", ER::Item, 1, 1},
    {1707, 1317, "LOCALTEXT_Irda_WRLD_SPECIAL_CHEAT_SPECIAL_ITEM_GOD_OF_WAR_B_QUESTION", ER::Item, 2, 2},
    {3219, 2538, "LOCALTEXT_Irda_WRLD_SPECIAL_CHEAT_SPECIAL_ITEM_TREATY_NEVER_FAIL_A_QUESTION", ER::Item, 54, 1},
    // This question's key ends in a blank; its options and results are named without it.
    {2454, 1911, "LOCALTEXT_Irda_WRLD_SPECIAL_CHEAT_SPECIAL_ITEM_TREATY_NEVER_FAIL_B_QUESTION ", ER::Item, 55, 2},
    {1116, 1395, "LOCALTEXT_Irda_WRLD_SPECIAL_CHEAT_SPECIAL_ITEM_TREATY_NEVER_FAIL_C_QUESTION", ER::Item, 56, 1},
    {2277, 1515, "LOCALTEXT_Irda_WRLD_SPECIAL_CHEAT_EXTRA_GOLD_QUESTION", ER::Gold, 10000, 2},
    {3126, 2277, "LOCALTEXT_Irda_WRLD_SPECIAL_CHEAT_NEVER_DIE_QUESTION", ER::None, 0, 1},
};

}  // namespace

const CCampaignEvents::SSpecialPlace& CCampaignEvents::GetSpecialPlace(int nPlace) {
  // Number 0 also falls back to the first row, so callers must test for "no place" before asking.
  return kSpecialPlaceTable[nPlace >= 1 && nPlace <= kSpecialPlaces ? nPlace - 1 : 0];
}

// Expects exactly one bit: 0x20 gives 6, while 0x21 matches no place and gives 0.
int CCampaignEvents::GetSpecialPlaceIndex(int32_t nPlaceBit) {
  for (int k = 1; k <= kSpecialPlaces; ++k)
    if (nPlaceBit == (1 << (k - 1))) return k;
  return 0;
}

// pPerson must not be null, but pNation may be: the person then stays where he is and still gets
// the job flag.
void CCampaignEvents::JoinCapital(CPerson* pPerson, CNation* pNation) {
  CCastle* pCapital = pNation ? pNation->GetCapital() : nullptr;
  CCastle* pBase = pPerson->GetBaseCastle();
  if (pBase && pCapital && pBase != pCapital)
    pBase->SendPersonToCastle(pPerson, pCapital, kEventsNoPoint, true, false);
  // Set after the sending, so zero stands whatever that call left here.
  pPerson->m_nBusyTurns = 0;
  pPerson->SetJobFlag(PERSON_JOB_NINJA);
}
