#include "campaignturn/CampaignEvents.h"

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "nations/Nation.h"
#include "persons/Person.h"

namespace {

// No start point of the map: the person sets out from his castle.
const CPoint2i kEventsNoPoint(-1000, -1000);

// The player's clans that have scripted events of their own.
constexpr int32_t kPlayerVarekClan = 9;
constexpr int32_t kPlayerQuelmClan = 10;
constexpr int32_t kPlayerTelethClan = 11;
constexpr int32_t kPlayerVelmarClan = 12;
constexpr int32_t kPlayerDorrimClan = 22;

}  // namespace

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
      if (nPlayerNationID == kPlayerVelmarClan) checkers.push_back(E::VelmarClanBrask);
      if (nPlayerNationID == kPlayerQuelmClan) checkers.push_back(E::QuelmClanBrask);
      if (nPlayerNationID == kPlayerTelethClan) checkers.push_back(E::TelethClanBrask);
      if (nPlayerNationID == kPlayerVarekClan) checkers.push_back(E::VarekClanBrask);
      checkers.push_back(E::SpecialQuestionBrask);
      break;
    case EGameVariant::Irda:
    case EGameVariant::Ulvo:
      checkers.push_back(E::GeneralIrda);
      checkers.push_back(E::SpecialLocationsIrda);
      if (nPlayerNationID == kPlayerVarekClan) checkers.push_back(E::VarekClanIrda);
      if (nPlayerNationID == kPlayerVelmarClan) checkers.push_back(E::VelmarClanIrda);
      if (nPlayerNationID == kPlayerDorrimClan) checkers.push_back(E::DorrimClanIrda);
      break;
    case EGameVariant::Ozul:
      break;
  }
  checkers.push_back(E::Rebellions);
  return checkers;
}

int32_t& CCampaignEvents::RivalBattleTally(CCampaignData& c) { return c.m_aWordsB[3]; }

int32_t& CCampaignEvents::DeathNewsYear(CCampaignData& c) { return c.m_aTotals[1]; }

void CCampaignEvents::JoinCapital(CPerson* pPerson, CNation* pNation) {
  CCastle* pCapital = pNation ? pNation->GetCapital() : nullptr;
  CCastle* pBase = pPerson->GetBaseCastle();
  if (pBase && pCapital && pBase != pCapital)
    pBase->SendPersonToCastle(pPerson, pCapital, kEventsNoPoint, true, false);
  pPerson->m_nBusyTurns = 0;
  pPerson->SetJobFlag(PERSON_JOB_NINJA);
}
