// The person-list choices the automatic deployment makes of an army's persons: a lord's
// subordinates, ordered by job rank; the list ordered by the value of each person's own troops;
// the best general for a troop type.
#pragma once

class CPerson;
class CPersonList;

class CTctcPersonPicks {
 public:
  // Appends to the output the living persons over 14 in the year, other than the leader, whose
  // superior is the leader; highest job rank first (among equal ranks those with a stat above
  // 90 first). With bMiddleOnly only the persons of subordinate command rank.
  static void CollectSubordinatesOf(const CPersonList& list, const CPerson* pLeader,
                                    CPersonList& out, int nYear, bool bMiddleOnly);
  // By the troop value of each person's own troops and troop count; stable.
  static void SortByTroopValueOwnType(CPersonList& list, bool bDescending);
  // The best general of the list for the troop type: the first who can lead it (ratio 0.7,
  // minimum 1; the last of the list when nobody can), then the one of the highest troop value
  // for it (a later one wins a tie); null when he has fewer troops of that type than the minimum.
  static CPerson* SelectBestGeneralForUnitType(const CPersonList& list, int nUnitType,
                                               int nMinTroops);
};
