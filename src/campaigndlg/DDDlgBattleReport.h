// The report of an engagement between world armies: a picture pop-up with the result, both
// sides' efficiency and strength, and per reported army its flag, soldiers and losses. The two
// layouts (the classic world map's and the second world map's) derive from it; it closes like
// every picture pop-up, and its opener reads the result fields back.
#pragma once

#include <cstdint>
#include <set>

#include "dialogs/DDDlgClickableImage.h"
#include "foundation/containers/UIntMap.h"
#include "nations/WorldArmyList.h"

class CWorldArmy;

constexpr int32_t DIALOG_TYPE_BATTLE_REPORT = 11;
// The backgrounds by outcome and place, from the engaging side's view.
constexpr int32_t BATTLE_REPORT_WON_AT_CASTLE = 10105;
constexpr int32_t BATTLE_REPORT_WON_IN_FIELD = 10106;
constexpr int32_t BATTLE_REPORT_LOST_AT_CASTLE = 10107;
constexpr int32_t BATTLE_REPORT_LOST_IN_FIELD = 10108;

// Ids inside the report (army ids n add to the per-army bases).
constexpr int32_t BATTLE_REPORT_TITLE = 81021;
constexpr int32_t BATTLE_REPORT_RESULT_LABEL = 81022;
constexpr int32_t BATTLE_REPORT_PANEL_SET = 60033;
constexpr int32_t BATTLE_REPORT_PANEL = 70015;
constexpr int32_t BATTLE_REPORT_EFFICIENCY_LABELS = 81009;  // 81009, 81010; values 81011, 81012
constexpr int32_t BATTLE_REPORT_START_LABELS = 81013;       // 81013, 81014; values 81015, 81016
constexpr int32_t BATTLE_REPORT_END_LABELS = 81017;         // 81017, 81018; values 81019, 81020
constexpr int32_t BATTLE_REPORT_COLOUR_SETS = 12;           // + colour index 0..17
constexpr int32_t BATTLE_REPORT_FLAG_SET = 31;              // + n
constexpr int32_t BATTLE_REPORT_FLAG = 10013;               // + n
constexpr int32_t BATTLE_REPORT_FLAG_BACK = 12;             // + n
constexpr int32_t BATTLE_REPORT_NATION_LABEL = 1001;        // + n; the name n + 11002
constexpr int32_t BATTLE_REPORT_NATION_NAME = 11002;
constexpr int32_t BATTLE_REPORT_MARSHAL_LABEL = 21003;      // + n; the name n + 31004
constexpr int32_t BATTLE_REPORT_MARSHAL_NAME = 31004;
constexpr int32_t BATTLE_REPORT_TOTAL_LABEL = 41005;        // + n; the value n + 51006
constexpr int32_t BATTLE_REPORT_TOTAL = 51006;
constexpr int32_t BATTLE_REPORT_KILLED_LABEL = 61007;       // + n; the value n + 71008
constexpr int32_t BATTLE_REPORT_KILLED = 71008;
constexpr int32_t BATTLE_REPORT_PORTRAIT_SET = 10032;       // + the commander's id
constexpr int32_t BATTLE_REPORT_PORTRAIT = 20014;           // + the commander's id

class CDDDlgBattleReport : public CDDDlgClickableImage {
 public:
  // The lists and the killed-soldier map (army id -> soldiers lost) are copied; the armies stay
  // the campaign's. The strengths: the engaging side's and the enemy's at the start, then at the
  // end.
  CDDDlgBattleReport(bool bVictory, CPoint2i ptPosition, double dArmiesEfficiency,
                     double dEnemyEfficiency, CWorldArmy* pLeadArmy, const CWorldArmyList& armies,
                     const CWorldArmyList& enemyArmies, const CUIntMap& killedSoldiers,
                     int32_t nEngagementKind, int32_t nCastleID, int32_t nPersonID,
                     int nArmiesStrengthAtStart, int nEnemyStrengthAtStart,
                     int nArmiesStrengthAtEnd, int nEnemyStrengthAtEnd, int32_t nBackgroundFileID);
  ~CDDDlgBattleReport() override;

  // The army's block at the position (dialog coordinates); nothing for a null army.
  virtual void ShowArmyInfo(CWorldArmy* pArmy, CPoint2i pt) = 0;
  // The army (by id) is on the winning side; false for null.
  bool IsWinningArmy(const CWorldArmy* pArmy) const;

  // The background of an outcome from the engaging side's view.
  static int32_t BackgroundFor(bool bVictory, bool bAtCastle);

  bool m_bVictory = false;
  int32_t m_nEngagementKind = 0;
  int32_t m_nEngagementPersonID = -1;
  int32_t m_nEngagementCastleID = -1;
  CWorldArmyList m_listArmies;       // referencing
  CWorldArmyList m_listEnemyArmies;  // referencing
  CWorldArmy* m_pLeadArmy = nullptr;  // not owned
  CUIntMap m_mapKilledSoldiers;
  std::set<int32_t> m_setShownArmies;  // ids of the armies whose block is shown
  double m_dArmiesEfficiency = 0.0;
  double m_dEnemyEfficiency = 0.0;
  int m_nArmiesStrengthAtStart = 0;
  int m_nEnemyStrengthAtStart = 0;
  int m_nArmiesStrengthAtEnd = 0;
  int m_nEnemyStrengthAtEnd = 0;

 protected:
  // Soldiers the army lost (0 when the map does not hold it).
  int KilledOf(const CWorldArmy* pArmy) const;
  // Whether the army's block is still to be shown, marking it shown: false for null and for an
  // army shown already. An army listed twice would number a second block's flag, portrait and
  // texts with the ids of the first.
  bool TakeArmyToShow(const CWorldArmy* pArmy);
  // The 18 colour backgrounds of the flags as image sets 12..29.
  void LoadColourSets();
  // The army's flag over its colour background at the point: its picture cut like a button's
  // (bButtonSet) or in two cells.
  CDDSprite* AddArmyFlag(const CWorldArmy* pArmy, CPoint2i pt, bool bButtonSet);
  // A label (a copy of the key's localised block) and a value in font 28, both at layer 32767.
  CTextBlock* AddLabel(int32_t nID, const char* pszKey, CPoint2i pt);
  CTextBlock* AddValue(int32_t nID, const char* pszText, CPoint2i pt);
};
