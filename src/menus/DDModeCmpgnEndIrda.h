// The campaign-end screen of the Irda game: a splash naming how the campaign ended, then one
// report page (the ruler's and the army's tables and his portrait) with a Continue button that
// leads to the successor choice among the ruler's own family, or to the exit question.
#pragma once

#include <cstdint>

#include "menus/DDModeCmpgnEnd.h"

// Scene ids of the Irda report.
enum : int32_t {
  CMPGNEND_IRDA_RULER_PORTRAIT = 4,
  CMPGNEND_IRDA_CONTINUE = 6,
  CMPGNEND_IRDA_FIRST_NAME_TEXT = 1134,  // the successors' names
};
// At most this many of the ruler's family are offered as successors.
constexpr int CMPGNEND_IRDA_MAX_CANDIDATES = 5;

class CDDModeCmpgnEndIrda : public CDDModeCmpgnEnd {
 public:
  explicit CDDModeCmpgnEndIrda(CDDInterModeDataObj* pData);

  HRESULT Init() override;
  LRESULT SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                LPARAM lParam) override;
  int HandleDialogClosing(CDDDialog* pDialog) override;
  void OnVideoFinished() override;
  void ShowReport() override;
  void AskHowToContinue() override;

  // The splash by the way the campaign ended, and the report's background by the player's clan.
  const char* GetSplashBackground() const;
  const char* GetReportBackground() const;
};
