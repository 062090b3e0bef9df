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

