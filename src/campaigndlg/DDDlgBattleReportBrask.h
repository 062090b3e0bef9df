// The battle report of the second world map: both sides' efficiency and strength in three rows,
// then the first two armies of each side with their soldiers and losses.
#pragma once

#include "campaigndlg/DDDlgBattleReport.h"

class CDDDlgBattleReportBrask : public CDDDlgBattleReport {
 public:
  CDDDlgBattleReportBrask(bool bVictory, CPoint2i ptPosition, double dArmiesEfficiency,
                          double dEnemyEfficiency, CWorldArmy* pLeadArmy, const CWorldArmyList& armies,
                          const CWorldArmyList& enemyArmies, const CUIntMap& killedSoldiers,
                          int32_t nEngagementKind, int32_t nCastleID, int32_t nPersonID,
                          int nArmiesStrengthAtStart, int nEnemyStrengthAtStart,
                          int nArmiesStrengthAtEnd, int nEnemyStrengthAtEnd, int32_t nBackgroundFileID);

  int Init() override;
  void ShowArmyInfo(CWorldArmy* pArmy, CPoint2i pt) override;
};
