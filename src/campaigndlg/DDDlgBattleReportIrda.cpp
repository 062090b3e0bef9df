/*
 * Builds the report in one of two layouts, chosen by GAME_IsIrda(). The constructor places the
 * title, the result panel and a label set by the panel's width, then calls Init for the side
 * totals and the army blocks. With Irda there are efficiency values and up to two armies a side,
 * positioned relative to their flags; the other variants show one army a side at fixed points.
 * ShowArmyInfo adds flag, nation, commander, soldiers and losses, and both it and Init write the
 * figures to the log.
 */
#include "campaigndlg/DDDlgBattleReportIrda.h"

#include <cstdio>
#include <string>

#include "campaigndlg/NationTexts.h"
#include "dialogs/DialogParts.h"
#include "foundation/io/Log.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/TextFitting.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"
#include "platform/FileSystem.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

namespace {
constexpr int32_t kIrdaReportTopLayer = 32767;
constexpr int32_t kIrdaReportPortraitLayer = 10;
// The result panel's corner; the flagged variants' rows stand on it.
const CPoint2i kReportPanel(25, 70);
// The flagged variants show one army a side, the left one at this point.
const CPoint2i kReportLeftArmy(43, 151);
// ShowArmyInfo tells the sides apart by comparing its point with the left one, so this point must
// stay different from it.
const CPoint2i kReportRightArmy(332, 151);

// "LOCALTEXT_STD_" in the flagged variants, "LOCALTEXT_Irda_" otherwise, then the rest.
std::string BattleReportKey(const char* pszRest) {
  return std::string(GAME_IsIrda() ? "LOCALTEXT_Irda_" : "LOCALTEXT_STD_") + pszRest;
}
// The format must take exactly one double. Text beyond 63 characters is cut off.
std::string ReportFormat(const char* pszFormat, double d) {
  char sz[64];
  std::snprintf(sz, sizeof sz, pszFormat, d);
  return sz;
}
std::string ReportNumber(int n) { return std::to_string(n); }
}  // namespace

CDDDlgBattleReportIrda::CDDDlgBattleReportIrda(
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
           BattleReportKey(bVictory ? "WRLD_BATTLE_RESULT_VICTORY" : "WRLD_BATTLE_RESULT_DEFEAT").c_str(),
           CPoint2i(65, 27));
  const char* pszPanel = bVictory ? "images\\wrld\\dlgBattleReport_BattleResults_Info_Winner_Panel.BMP"
                                  : "images\\wrld\\dlgBattleReport_BattleResults_Info_Lose_Left_Panel.BMP";
  NewSprite3(FILE_AddVariantFolder(pszPanel).c_str(), BATTLE_REPORT_PANEL_SET, BATTLE_REPORT_PANEL, 1, 1, kReportPanel.m_nX,
             kReportPanel.m_nY, 1, true);
  // The set is fetched back after the sprite was made, because the label below is placed by the
  // picture's real width. A panel 240 wide puts it at x 240 / 2 - 5 = 115; without a set the width
  // counts as 0.
  const CDDImageSet* pPanel = GetImageSet(BATTLE_REPORT_PANEL_SET);
  const int nPanelWidth = pPanel ? pPanel->m_nCellWidth : 0;
  AddLabel(BATTLE_REPORT_RESULT_LABEL, "LOCALTEXT_STD_WRLD_BATTLE_RESULT_DEFEAT_LABEL",
           CPoint2i(nPanelWidth / 2 - 5, 95));
  Init();
}

int CDDDlgBattleReportIrda::Init() {
  // Comes before any army block, whose flag refers to these sets by number.
  LoadColourSets();
  const bool bIrda = GAME_IsIrda();
  // Only this layout shows the efficiency; the flagged variants go straight to the strengths.
  if (bIrda) {
    const std::string strEff = BattleReportKey("WRLD_BATTLE_RESULT_EFFICIENCY");
    AddLabel(BATTLE_REPORT_EFFICIENCY_LABELS, strEff.c_str(), CPoint2i(40, 70));
    AddLabel(BATTLE_REPORT_EFFICIENCY_LABELS + 1, strEff.c_str(), CPoint2i(330, 70));
    AddValue(BATTLE_REPORT_EFFICIENCY_LABELS + 2, ReportFormat("%.2f", m_dArmiesEfficiency).c_str(), CPoint2i(220, 200));
    AddValue(BATTLE_REPORT_EFFICIENCY_LABELS + 3, ReportFormat("%.2f", m_dEnemyEfficiency).c_str(), CPoint2i(510, 200));
  }
  // The start and end rows: the labels by layout, the values 150 pixels right of the flagged
  // variants' labels.
  const std::string strStart = BattleReportKey("WRLD_BATTLE_RESULT_BEGINNING_ARMY_STRENGTH");
  const std::string strEnd = BattleReportKey("WRLD_BATTLE_RESULT_ENDING_ARMY_STRENGTH");
  const CPoint2i startLeft = bIrda ? CPoint2i(40, 90) : CPoint2i(45, 229);
  const CPoint2i startRight = bIrda ? CPoint2i(330, 90) : CPoint2i(335, 229);
  const CPoint2i endLeft = bIrda ? CPoint2i(40, 110) : CPoint2i(45, 248);
  const CPoint2i endRight = bIrda ? CPoint2i(330, 110) : CPoint2i(335, 248);
  AddLabel(BATTLE_REPORT_START_LABELS, strStart.c_str(), startLeft);
  AddLabel(BATTLE_REPORT_START_LABELS + 1, strStart.c_str(), startRight);
  AddValue(BATTLE_REPORT_START_LABELS + 2, ReportNumber(m_nArmiesStrengthAtStart).c_str(), CPoint2i(195, 229));
  AddValue(BATTLE_REPORT_START_LABELS + 3, ReportNumber(m_nEnemyStrengthAtStart).c_str(), CPoint2i(485, 229));
  AddLabel(BATTLE_REPORT_END_LABELS, strEnd.c_str(), endLeft);
  AddLabel(BATTLE_REPORT_END_LABELS + 1, strEnd.c_str(), endRight);
  AddValue(BATTLE_REPORT_END_LABELS + 2, ReportNumber(m_nArmiesStrengthAtEnd).c_str(), CPoint2i(195, 248));
  AddValue(BATTLE_REPORT_END_LABELS + 3, ReportNumber(m_nEnemyStrengthAtEnd).c_str(), CPoint2i(485, 248));
  // The log keeps what the player is shown, to be set beside the battle's account.
  LogMessage(LOG_ERROR, "battle report: %s; strength before=%d/%d after=%d/%d\n", m_bVictory ? "victory" : "defeat",
             m_nArmiesStrengthAtStart, m_nEnemyStrengthAtStart, m_nArmiesStrengthAtEnd, m_nEnemyStrengthAtEnd);
  if (bIrda) {
    // Up to two armies a side, each block starting 40 pixels below the one before.
    ShowArmyInfo(m_listArmies.GetByIndex(1), CPoint2i(40, 70));
    ShowArmyInfo(m_listArmies.GetByIndex(2), CPoint2i(40, 110));
    ShowArmyInfo(m_listEnemyArmies.GetByIndex(1), CPoint2i(330, 70));
    ShowArmyInfo(m_listEnemyArmies.GetByIndex(2), CPoint2i(330, 110));
  } else {
    // Pass the named points unchanged: in this layout ShowArmyInfo takes any point other than
    // kReportLeftArmy for the right side.
    ShowArmyInfo(m_listArmies.GetByIndex(1), kReportLeftArmy);
    ShowArmyInfo(m_listEnemyArmies.GetByIndex(1), kReportRightArmy);
  }
  return 0;
}

void CDDDlgBattleReportIrda::ShowArmyInfo(CWorldArmy* pArmy, CPoint2i pt) {
  // Ends here for null and for an army already shown, so the log line at the end is written once
  // per army as well.
  if (!TakeArmyToShow(pArmy)) return;
  const int32_t n = pArmy->m_nID;
  const int nKilled = KilledOf(pArmy);
  // With the button cut, AddArmyFlag does not make the flag's set beforehand and leaves that to
  // the banner.
  CDDSprite* pFlag = AddArmyFlag(pArmy, pt, true);
  // Used by the Irda layout only; the other one has fixed columns.
  const int nFlagWidth = pFlag ? pFlag->m_nWidth : 0;
  const bool bIrda = GAME_IsIrda();
  // Starting points of the block's parts: N the nation row, M the commander's row, R the total, Q
  // the losses and V the portrait.
  CPoint2i N, M, R, Q, V;
  if (!bIrda) {
    const bool bLeft = pt == kReportLeftArmy;
    N = bLeft ? CPoint2i(85, 152) : CPoint2i(375, 152);
    M = bLeft ? CPoint2i(85, 171) : CPoint2i(375, 171);
    R = bLeft ? CPoint2i(45, 190) : CPoint2i(335, 190);
    Q = bLeft ? CPoint2i(45, 209) : CPoint2i(335, 209);
    // Only the portrait is derived from pt here: (43, 151) gives (35, 66) on the left, and (332,
    // 151) gives (534, 66) on the right.
    V = pt + (bLeft ? CPoint2i(-8, -85) : CPoint2i(202, -85));
  } else {
    // Everything hangs on M, the point beside the flag. With pt (40, 70) and a flag 30 wide, M is
    // (85, 65), V (165, 65), R (85, 105) and Q (85, 125).
    M = pt + CPoint2i(nFlagWidth + 15, -5);
    V = M + CPoint2i(80, 0);
    R = M + CPoint2i(0, 40);
    Q = M + CPoint2i(0, 60);
    N = CPoint2i(0, 0);
  }
  const CTextBlock* pNationLabel =
      AddLabel(n + BATTLE_REPORT_NATION_LABEL, "LOCALTEXT_STD_WRLD_BATTLE_RESULT_NATION_NAME_LABEL", N);
  if (CTextBlock* pName = CDLG_AddNationName(*this, pArmy->GetNation(), n + BATTLE_REPORT_NATION_NAME,
                                             N + CPoint2i(110, 0), false)) {
    // The name takes over its label's font so that the row looks uniform; without a label it keeps
    // its own.
    if (pNationLabel) pName->m_nFontID = pNationLabel->m_nFontID;
    pName->m_nZ = kIrdaReportTopLayer;
  }
  // The marshal's row and portrait, when his commander is one of its persons.
  if (CPerson* pCommander = pArmy->m_listPersons.FindById(pArmy->m_nCommanderID)) {
    if (CTextBlock* pLabel = AddLabel(n + BATTLE_REPORT_MARSHAL_LABEL, "LOCALTEXT_STD_WRLD_CMMD_BTTL_MARSHALL", M))
      pLabel->m_nFontID = 0;
    // The portrait's set and sprite are numbered by the person, not by the army: person 7 gets set
    // 10039 and sprite 20021.
    const int32_t P = pCommander->m_nID;
    // The portrait picture is cut into one cell for these two variants and into two for the
    // others.
    const bool bOneCell = GAME_GetVariant() == EGameVariant::Brask || GAME_GetVariant() == EGameVariant::Pemra;
    std::string strPortrait = DLG_PortraitOfSize(pCommander->GetPortraitFileName(), bIrda ? "%sMini.bmp" : "%sSmall.bmp");
    // When the commander has no picture file of the wanted size, a stock portrait of that size
    // from the variant's folder takes its place.
    if (!plat::FileExists(strPortrait.c_str()))
      strPortrait = FILE_AddVariantFolder(bIrda ? "images\\cmn\\portraits\\cmn_icon_Portrait0Mini.bmp"
                                                : "images\\cmn\\portraits\\cmn_icon_Portrait0Small.bmp");
    NewSprite3(strPortrait.c_str(), P + BATTLE_REPORT_PORTRAIT_SET, P + BATTLE_REPORT_PORTRAIT, 1, bOneCell ? 1 : 2,
               V.m_nX, V.m_nY, kIrdaReportPortraitLayer, false);
    // Made in font 0, the one just given to the label, so that both parts of the row match.
    if (CTextBlock* pName = NewTextBlock(n + BATTLE_REPORT_MARSHAL_NAME, 0, pCommander->GetDisplayName(),
                                         M + CPoint2i(110, 0))) {
      pName->m_nZ = kIrdaReportTopLayer;
      // Keeps a long name inside its column: on the left of the flagged layout it starts at 85 +
      // 110 = 195 and with a width of 90 ends at 285, short of the right side's texts at 335.
      GAME_FitTextToWidth(pName, 90, -1, 1);
    }
  }
  AddLabel(n + BATTLE_REPORT_TOTAL_LABEL, BattleReportKey("WRLD_BATTLE_RESULT_TOTAL").c_str(), R);
  // The total counts the fallen too: 300 troops now and 50 lost reads 350. In the flagged layout
  // the offset of 150 gives x 195 and 485, right under each other with the side's strength values.
  AddValue(n + BATTLE_REPORT_TOTAL, ReportNumber(pArmy->GetTroops(-1) + nKilled).c_str(), R + CPoint2i(150, 0));
  AddLabel(n + BATTLE_REPORT_KILLED_LABEL, BattleReportKey("WRLD_BATTLE_RESULT_KILLED").c_str(), Q);
  AddValue(n + BATTLE_REPORT_KILLED, ReportNumber(nKilled).c_str(), Q + CPoint2i(150, 0));
  // An army counts as "own" when it is in the engaging side's list; any other is logged as
  // "enemy". The soldiers figure is the same sum that the total shows.
  LogMessage(LOG_ERROR, "battle report: %s army=%d lord=%d soldiers=%d lost=%d\n",
             m_listArmies.Contains(pArmy) ? "own" : "enemy", n, pArmy->m_nCommanderID, pArmy->GetTroops(-1) + nKilled,
             nKilled);
}
