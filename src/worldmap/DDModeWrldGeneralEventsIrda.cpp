// The general events of Irda and Ulvo that are built so far: the new weapon's arrival and first
// battle, and the late alliance of the Quelm, Teleth and Velmar clans.
#include <string>

#include "campaign/CampaignData.h"
#include "dialogs/DDDlgClickableImage.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/io/Log.h"
#include "foundation/math/RandStream.h"
#include "nations/Nation.h"
#include "shell/FileDefs.h"
#include "worldmap/DDModeWrld.h"
#include "worldmap/DDModeWrldPanelIds.h"

namespace {

const CPoint2i kIrdaEventAt(213, 171);

}  // namespace

void CDDModeWrld::ShowGeneralNewsIrda(const char* pszPicture, const char* pszKey) {
  auto* pNews = new CDDDlgClickableImage(FILE_AddVariantFolder(pszPicture), kIrdaEventAt, false);
  if (const CTextBlock* p = g_pLocalTextManager ? g_pLocalTextManager->GetTextBlockByTag(pszKey) : nullptr)
    pNews->NewTextBlockLike(0, p, CPoint2i(50, 50));
  pNews->m_anOwnerData[WRLD_DLG_CATEGORY] = WRLD_EVENT_GENERAL;
  pNews->m_bOwnerFlag = true;
  ShowEventDialog(pNews);
}

void CDDModeWrld::CheckForGeneralEventsIrda() {
  LogMessage(LOG_ERROR, "Entering CDDModeWrld::CheckForGeneralEventsIrda()\n");
  if (!m_pCampaignData) return;
  CCampaignData& c = *m_pCampaignData;
  uint32_t& dwGeneral = c.m_dwEventFlags[WRLD_EVENT_WORD_GENERAL];
  const bool bHeadless = m_bAutoPlay || m_bAllNationsByComputer;
  const int nRoll = RandomInt(1, 100, 0, __FILE__, __LINE__);
  const int nYear = c.m_date.m_nYear;

  (void)CheckRulersChild();
  // The alliance of the three clans, unless the player leads the Velmar clan.
  CNation* q = FindNation(10);
  CNation* t = FindNation(11);
  CNation* v = FindNation(12);
  if (!(dwGeneral & WRLD_GENERAL_THREE_CLAN_ALLIANCE) && q && t && v && c.m_nPlayerNationID != 12 &&
      !(v->HasMilitaryTreatyWith(t) && v->HasMilitaryTreatyWith(q) && q->HasMilitaryTreatyWith(t)) &&
      q->m_castleList.GetCount() > 1 && t->m_castleList.GetCount() > 1 && nYear >= 1550 &&
      nYear <= 1564 && nRoll >= 97) {
    dwGeneral |= WRLD_GENERAL_THREE_CLAN_ALLIANCE;
    (void)FormThreeClanAlliance();
    QueueNotice("general event", "three-clan alliance");
    if (!bHeadless)
      ShowGeneralNewsIrda("images\\wrld\\quelm_alliance_result_y.bmp",
                          "LOCALTEXT_Irda_EVENTS_GENERAL_INFO_VELMAR_ALLY_TELETH_QUELM");
  }
  if (!(dwGeneral & WRLD_GENERAL_RIFLE_INTRODUCED)) {
    dwGeneral |= WRLD_GENERAL_RIFLE_INTRODUCED;
    QueueNotice("general event", "rifle introduction");
    if (!bHeadless)
      ShowGeneralNewsIrda("images\\wrld\\dlgEventWithOptions_bkgnRifleIntroduction.BMP",
                          "LOCALTEXT_Irda_EVENTS_GENERAL_INFO_RIFLE_INTRODUCTION");
  }
  // The first battle with the new weapon reads the bit its arrival may just have set.
  if (!(dwGeneral & WRLD_GENERAL_RIFLE_FIRST_USED) && (dwGeneral & WRLD_GENERAL_RIFLE_INTRODUCED) &&
      nYear >= 1549) {
    dwGeneral |= WRLD_GENERAL_RIFLE_FIRST_USED;
    QueueNotice("general event", "rifle first used");
    if (!bHeadless)
      ShowGeneralNewsIrda("images\\wrld\\dlgEventWithOptions_bkgnRifleFirstUsed.BMP",
                          "LOCALTEXT_Irda_EVENTS_GENERAL_INFO_RIFLE_FIRST_USED");
  }
  LogMessage(LOG_ERROR, "Exiting CDDModeWrld::CheckForGeneralEventsIrda()\n");
}
