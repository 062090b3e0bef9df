// The battle report of the classic world map, in every variant: the flagged variants' layout
// (one army a side on a result panel, with its marshal's portrait) and the Irda layout (two
// armies a side with their efficiency).
#pragma once

#include "campaigndlg/DDDlgBattleReport.h"

class CDDDlgBattleReportIrda : public CDDDlgBattleReport {
 public:
  CDDDlgBattleReportIrda(bool bVictory, CPoint2i ptPosition, double dArmiesEfficiency,
                         double dEnemyEfficiency, CWorldArmy* pLeadArmy, const CWorldArmyList& armies,
                         const CWorldArmyList& enemyArmies, const CUIntMap& killedSoldiers,
                         int32_t nEngagementKind, int32_t nCastleID, int32_t nPersonID,
                         int nArmiesStrengthAtStart, int nEnemyStrengthAtStart,
                         int nArmiesStrengthAtEnd, int nEnemyStrengthAtEnd, int32_t nBackgroundFileID);

  int Init() override;
  void ShowArmyInfo(CWorldArmy* pArmy, CPoint2i pt) override;
};
