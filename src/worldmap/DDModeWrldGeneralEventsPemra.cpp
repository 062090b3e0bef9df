// The general events of Pemra, one roll a check: a disloyal general leaves, a citizen gives an
// item, and a daughter married abroad sends one. The gifts come however many items the nation
// already holds.
#include <string>

#include "campaign/CampaignData.h"
#include "dialogs/DDDlgClickableImage.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/io/Log.h"
#include "foundation/math/RandStream.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "persons/SpecialItemList.h"
#include "shell/FileDefs.h"
#include "worldmap/DDModeWrld.h"
#include "worldmap/DDModeWrldPanelIds.h"

namespace {

constexpr int kPemraRollBound = 10;
constexpr int kPemraDisloyalLoyalty = 10;

}  // namespace

void CDDModeWrld::CheckForGeneralEventsPemra() {
  LogMessage(LOG_ERROR, "Entering CDDModeWrld::CheckForGeneralEventsPemra()\n");
  if (!m_pCampaignData) return;
  CNation* pPlayer = FindNation(m_pCampaignData->m_nPlayerNationID);
  if (!pPlayer) return;
  const int nRoll = RandomInt(1, 100, 0, __FILE__, __LINE__);
  CSpecialItemList held;
  pPlayer->GetSpecialItems(held);
  const int nHeld = static_cast<int>(held.m_lstItems.size());
  if (nRoll <= kPemraRollBound) {
    CPerson* pGeneral = SendDisloyalGeneralAway(kPemraDisloyalLoyalty);
    if (pGeneral && !m_turn.m_bAutoPlay && !m_turn.m_bAllNationsByComputer) {
      CIntList lines;
      lines.AddTail(EventTextIndex("LOCALTEXT_STD_EVENTS_GENERAL_INFO_GENERAL_LEAVING"));
      const std::string strBackground = FILE_GetFileName(10015);
      const std::string strFrame = FILE_AddVariantFolder("images\\wrld\\dlgEventWithOptions_DialogRight.bmp");
      auto* pNews = new CDDDlgClickableImage(
          strBackground.c_str(), strFrame.c_str(), CPoint2i(213, 171), lines, CPoint2i(65, 27),
          CPoint2i(245, 60), CPoint2i(36, 65), CPoint2i(281, 70),
          "LOCALTEXT_STD_EVENTS_GENERAL_INFO_GENERAL_LEAVING_SPEECH", pGeneral, 0, true, false);
      pNews->m_anOwnerData[WRLD_DLG_CATEGORY] = WRLD_EVENT_GENERAL;
      ShowEventDialog(pNews);
    }
    GiveCitizensGift(*pPlayer, "LOCALTEXT_STD_EVENTS_GENERAL_INFO_SPECIAL_ITEM_CITIZEN");
  }
  GiveDaughtersGift(*pPlayer, nRoll, nHeld, true, "LOCALTEXT_STD_EVENTS_GENERAL_INFO_SPECIAL_ITEM_DAUGHTER");
  LogMessage(LOG_ERROR, "Exiting CDDModeWrld::CheckForGeneralEventsPemra()\n");
}
