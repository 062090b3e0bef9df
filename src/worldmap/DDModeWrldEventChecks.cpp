// The end of a turn's scripted events: which checkers run for the variant and the player's clan,
// in their order, and where a Yes to an event question goes.
#include <vector>

#include "campaign/CampaignData.h"
#include "foundation/io/Log.h"
#include "nations/Nation.h"
#include "worldmap/DDModeWrld.h"
#include "worldmap/DDModeWrldPanelIds.h"

namespace {

constexpr int32_t kPlayerVarekClan = 9;
constexpr int32_t kPlayerQuelmClan = 10;
constexpr int32_t kPlayerTelethClan = 11;
constexpr int32_t kPlayerVelmarClan = 12;
constexpr int32_t kPlayerDorrimClan = 22;

}  // namespace

std::vector<CDDModeWrld::EEventChecker> CDDModeWrld::GetEventCheckers(EGameVariant eVariant,
                                                                       int32_t nPlayerNationID) {
  using E = EEventChecker;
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

CDDModeWrld::EEventYesHandler CDDModeWrld::GetEventYesHandler(EGameVariant eVariant,
                                                             int32_t nGroupCode) {
  using H = EEventYesHandler;
  if (eVariant == EGameVariant::Irda) {
    switch (nGroupCode) {
      case WRLD_EVENT_GENERAL: return H::GeneralIrda;
      case WRLD_EVENT_VAREK: return H::VarekClanIrda;
      case WRLD_EVENT_VELMAR: return H::VelmarClanIrda;
      default: return H::None;  // the Dorrim answers of Irda take no Yes
    }
  }
  if (eVariant == EGameVariant::Brask) {
    switch (nGroupCode) {
      case WRLD_EVENT_GENERAL: return H::GeneralBrask;
      case WRLD_EVENT_VAREK: return H::VarekClanBrask;
      // The Quelm and Teleth questions are answered as the Velmar clan's.
      case WRLD_EVENT_VELMAR:
      case WRLD_EVENT_QUELM:
      case WRLD_EVENT_TELETH: return H::VelmarClanBrask;
      case WRLD_EVENT_DORRIM: return H::DorrimClanBrask;
      default: return H::None;
    }
  }
  return H::None;
}

void CDDModeWrld::CheckForEvents() {
  LogMessage(LOG_ERROR, "Entering CDDModeWrld::CheckForEvents()\n");
  if (m_pCampaignData)
    for (EEventChecker e : GetEventCheckers(GAME_GetVariant(), GetPlayerNationID()))
      RunEventChecker(e);
  LogMessage(LOG_ERROR, "Exiting CDDModeWrld::CheckForEvents()\n");
}

void CDDModeWrld::RunEventChecker(EEventChecker eChecker) {
  switch (eChecker) {
    case EEventChecker::SpecialLocationsIrda:
      CheckForSpecialLocationsIrda();
      break;
    case EEventChecker::SpecialQuestionBrask:
      CheckForSpecialQuestionBrask();
      break;
    case EEventChecker::Rebellions:
      CheckForRebellions();
      break;
    case EEventChecker::GeneralBrask:
      CheckForGeneralEventsBrask();
      break;
    case EEventChecker::GeneralIrda:
      CheckForGeneralEventsIrda();
      break;
    case EEventChecker::GeneralPemra:
      CheckForGeneralEventsPemra();
      break;
    case EEventChecker::VelmarClanBrask:
      LogMessage(LOG_ERROR, "Entering CDDModeWrld::CheckForVelmarClanEventsBrask()\n");
      CheckForThreeKingdomQuestionBrask("LOCALTEXT_STD_EVENTS_VELMAR_QUESTION_THREE_KINGDOM_ALLIANCE",
                                        WRLD_EVENT_VELMAR);
      break;
    case EEventChecker::QuelmClanBrask:
      LogMessage(LOG_ERROR, "Entering CDDModeWrld::CheckForQuelmClanEventsBrask()\n");
      CheckForThreeKingdomQuestionBrask("LOCALTEXT_STD_EVENTS_QUELM_QUESTION_THREE_KINGDOM_ALLIANCE",
                                        WRLD_EVENT_QUELM);
      break;
    case EEventChecker::TelethClanBrask:
      LogMessage(LOG_ERROR, "Entering CDDModeWrld::CheckForTelethClanEventsBrask()\n");
      CheckForThreeKingdomQuestionBrask("LOCALTEXT_STD_EVENTS_TELETH_QUESTION_THREE_KINGDOM_ALLIANCE",
                                        WRLD_EVENT_TELETH);
      break;
    case EEventChecker::VarekClanBrask:
      CheckForVarekClanEventsBrask();
      break;
    case EEventChecker::VelmarClanIrda:
      CheckForVelmarClanEventsIrda();
      break;
    case EEventChecker::VarekClanIrda:
      CheckForVarekClanEventsIrda();
      break;
    case EEventChecker::DorrimClanIrda:
      CheckForDorrimClanEventsIrda();
      break;
  }
}
