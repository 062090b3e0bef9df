/*
 * Lays the report out in two columns, the engaging side from x 40 and the enemy from x 330, with
 * their values at x 220 and 510. The constructor lets the base store the results, places the title
 * and calls Init, which adds the three rows and then hands up to two armies a side to
 * ShowArmyInfo. Text keys depend on the Brask bit of the global game flags, which is read anew for
 * each key.
 */
#include "campaigndlg/DDDlgBattleReportBrask.h"

#include <cstdio>
#include <string>

#include "engine2d/scene/DDSprite.h"
#include "nations/WorldArmy.h"
#include "shell/GameFlags.h"

namespace {
// The Brask keys with the Brask bit, the shared ones otherwise.
bool IsBraskBuild() { return (g_dwGameFlags & GAMEFLAG_BRASK) != 0; }
// Returns a temporary string; using c_str() on it directly in a call's argument is fine, as it
// lives until that call has returned.
std::string BraskReportKey(const char* pszRest) {
  return std::string(IsBraskBuild() ? "LOCALTEXT_Brask_" : "LOCALTEXT_STD_") + pszRest;
}
std::string BraskReportNumber(int n) { return std::to_string(n); }
}  // namespace

CDDDlgBattleReportBrask::CDDDlgBattleReportBrask(
    bool bVictory, CPoint2i ptPosition, double dArmiesEfficiency, double dEnemyEfficiency,
    CWorldArmy* pLeadArmy, const CWorldArmyList& armies, const CWorldArmyList& enemyArmies,
    const CUIntMap& killedSoldiers, int32_t nEngagementKind, int32_t nCastleID, int32_t nPersonID,
    int nArmiesStrengthAtStart, int nEnemyStrengthAtStart, int nArmiesStrengthAtEnd,
    int nEnemyStrengthAtEnd, int32_t nBackgroundFileID)
    : CDDDlgBattleReport(bVictory, ptPosition, dArmiesEfficiency, dEnemyEfficiency, pLeadArmy, armies,
                         enemyArmies, killedSoldiers, nEngagementKind, nCastleID, nPersonID,
                         nArmiesStrengthAtStart, nEnemyStrengthAtStart, nArmiesStrengthAtEnd,
                         nEnemyStrengthAtEnd, nBackgroundFileID) {
  AddLabel(BATTLE_REPORT_TITLE,
           BraskReportKey(bVictory ? "WRLD_BATTLE_RESULT_VICTORY" : "WRLD_BATTLE_RESULT_DEFEAT").c_str(),
           CPoint2i(40, 30));
  // Called here and not in the base constructor, where ShowArmyInfo is still pure virtual. During
  // this constructor the call reaches this class's own Init, so an override in a further derived
  // class would not run.
  Init();
}

int CDDDlgBattleReportBrask::Init() {
  LoadColourSets();
  char szEff[32];
  // Each row uses four consecutive ids from its base: left label, right label, left value, right
  // value. The bases lie four apart (81009, 81013, 81017), so a fifth text in a row would take the
  // next row's first id.
  AddLabel(BATTLE_REPORT_EFFICIENCY_LABELS, BraskReportKey("WRLD_BATTLE_RESULT_EFFICIENCY").c_str(), CPoint2i(40, 70));
  // The right header reads the Irda key under the Brask bit.
  AddLabel(BATTLE_REPORT_EFFICIENCY_LABELS + 1,
           IsBraskBuild() ? "LOCALTEXT_Irda_WRLD_BATTLE_RESULT_EFFICIENCY" : "LOCALTEXT_STD_WRLD_BATTLE_RESULT_EFFICIENCY",
           CPoint2i(330, 70));
  std::snprintf(szEff, sizeof szEff, "%.2f", m_dArmiesEfficiency);
  AddValue(BATTLE_REPORT_EFFICIENCY_LABELS + 2, szEff, CPoint2i(220, 70));
  std::snprintf(szEff, sizeof szEff, "%.2f", m_dEnemyEfficiency);
  AddValue(BATTLE_REPORT_EFFICIENCY_LABELS + 3, szEff, CPoint2i(510, 70));
  const std::string strStart = BraskReportKey("WRLD_BATTLE_RESULT_BEGINNING_ARMY_STRENGTH");
  const std::string strEnd = BraskReportKey("WRLD_BATTLE_RESULT_ENDING_ARMY_STRENGTH");
  AddLabel(BATTLE_REPORT_START_LABELS, strStart.c_str(), CPoint2i(40, 90));
  AddLabel(BATTLE_REPORT_START_LABELS + 1, strStart.c_str(), CPoint2i(330, 90));
  // The strengths are figures passed in for the whole side. They need not equal the sum of the
  // blocks below, which cover two armies at most.
  AddValue(BATTLE_REPORT_START_LABELS + 2, BraskReportNumber(m_nArmiesStrengthAtStart).c_str(), CPoint2i(220, 90));
  AddValue(BATTLE_REPORT_START_LABELS + 3, BraskReportNumber(m_nEnemyStrengthAtStart).c_str(), CPoint2i(510, 90));
  AddLabel(BATTLE_REPORT_END_LABELS, strEnd.c_str(), CPoint2i(40, 110));
  AddLabel(BATTLE_REPORT_END_LABELS + 1, strEnd.c_str(), CPoint2i(330, 110));
  AddValue(BATTLE_REPORT_END_LABELS + 2, BraskReportNumber(m_nArmiesStrengthAtEnd).c_str(), CPoint2i(220, 110));
  AddValue(BATTLE_REPORT_END_LABELS + 3, BraskReportNumber(m_nEnemyStrengthAtEnd).c_str(), CPoint2i(510, 110));
  // The lists are read from index 1. A null army is skipped by ShowArmyInfo, which leaves its
  // place empty.
  ShowArmyInfo(m_listArmies.GetByIndex(1), CPoint2i(40, 150));
  ShowArmyInfo(m_listArmies.GetByIndex(2), CPoint2i(40, 200));
  ShowArmyInfo(m_listEnemyArmies.GetByIndex(1), CPoint2i(330, 150));
  ShowArmyInfo(m_listEnemyArmies.GetByIndex(2), CPoint2i(330, 200));
  return 0;
}

void CDDDlgBattleReportBrask::ShowArmyInfo(CWorldArmy* pArmy, CPoint2i pt) {
  // Has to precede any use of pArmy, since it also turns away null.
  if (!TakeArmyToShow(pArmy)) return;
  const int32_t n = pArmy->m_nID;
  const int nKilled = KilledOf(pArmy);
  const CDDSprite* pFlag = AddArmyFlag(pArmy, pt, false);
  // The texts start 15 pixels right of the flag and 5 above its top: at (40, 150) with a flag 30
  // wide, T is (85, 145). Without a flag the width counts as 0.
  const CPoint2i T = pt + CPoint2i((pFlag ? pFlag->m_nWidth : 0) + 15, -5);
  AddLabel(n + BATTLE_REPORT_TOTAL_LABEL, BraskReportKey("WRLD_BATTLE_RESULT_TOTAL").c_str(), T);
  // The losses are added back to the army's present troops: 300 left and 50 lost reads 350.
  AddValue(n + BATTLE_REPORT_TOTAL, BraskReportNumber(pArmy->GetTroops(-1) + nKilled).c_str(), T + CPoint2i(80, 0));
  // Under the Brask bit this text has an Irda key, which BraskReportKey cannot build.
  AddLabel(n + BATTLE_REPORT_KILLED_LABEL,
           IsBraskBuild() ? "LOCALTEXT_Irda_WRLD_BATTLE_RESULT_KILLED" : "LOCALTEXT_STD_WRLD_BATTLE_RESULT_KILLED",
           T + CPoint2i(0, 20));
  AddValue(n + BATTLE_REPORT_KILLED, BraskReportNumber(nKilled).c_str(), T + CPoint2i(80, 20));
}
