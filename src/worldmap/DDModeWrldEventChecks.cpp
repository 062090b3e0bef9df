// The end of a turn's scripted events as the map runs them: each checker, and where a Yes to an
// event question goes.
#include <vector>

#include "campaign/CampaignData.h"
#include "foundation/io/Log.h"
#include "nations/Nation.h"
#include "worldmap/DDModeWrld.h"
#include "worldmap/DDModeWrldPanelIds.h"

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
