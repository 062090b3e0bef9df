// The news of the general who left a ruler he no longer trusted: in Pemra his portrait and his
// parting words.
#include <string>

#include "dialogs/DDDlgClickableImage.h"
#include "foundation/containers/IntList.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "worldmap/DDModeWrld.h"
#include "worldmap/DDModeWrldPanelIds.h"

void CDDModeWrld::OnDisloyalGeneralLeft(CPerson& general) {
  if (GAME_GetVariant() != EGameVariant::Pemra) {
    ShowDisloyalGeneralNewsIrda(general);
    return;
  }
  CIntList lines;
  lines.AddTail(EventTextIndex("LOCALTEXT_STD_EVENTS_GENERAL_INFO_GENERAL_LEAVING"));
  const std::string strBackground = FILE_GetFileName(10015);
  const std::string strFrame = FILE_AddVariantFolder("images\\wrld\\dlgEventWithOptions_DialogRight.bmp");
  auto* pNews = new CDDDlgClickableImage(
      strBackground.c_str(), strFrame.c_str(), CPoint2i(213, 171), lines, CPoint2i(65, 27), CPoint2i(245, 60),
      CPoint2i(36, 65), CPoint2i(281, 70), "LOCALTEXT_STD_EVENTS_GENERAL_INFO_GENERAL_LEAVING_SPEECH", &general, 0,
      true, false);
  pNews->m_anOwnerData[WRLD_DLG_CATEGORY] = WRLD_EVENT_GENERAL;
  ShowEventDialog(pNews);
}
