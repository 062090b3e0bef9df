// The end of a turn's scripted events as the map runs them: each checker, and where a Yes to an
// event question goes.
#include <vector>

#include "campaign/CampaignData.h"
#include "foundation/io/Log.h"
#include "nations/Nation.h"
#include "worldmap/DDModeWrld.h"
#include "worldmap/DDModeWrldPanelIds.h"

// The turn raises its questions with its own group codes; a Yes finds its handler by them.
static_assert(WRLD_EVENT_VAREK == CCampaignEvents::kGroupVarek && WRLD_EVENT_VELMAR == CCampaignEvents::kGroupVelmar &&
              WRLD_EVENT_QUELM == CCampaignEvents::kGroupQuelm && WRLD_EVENT_TELETH == CCampaignEvents::kGroupTeleth);
static_assert(WRLD_EVENT_WORD_CLAN == CCampaignEvents::kEventWordClan);
// The same for the Dorrim clan's questions and news of Irda.
static_assert(WRLD_EVENT_DORRIM == CCampaignEvents::kGroupDorrim);
static_assert(WRLD_EVENT_GENERAL == CCampaignEvents::kGroupGeneral);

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
