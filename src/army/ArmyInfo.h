// The set-up record of one army in one battle: nation, lord, civilization, the generals of its
// general slots, its starting formation, place and facing, morale, the initial behaviour of each
// division, its player and the conditions under which its battle ends.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "foundation/containers/IntList.h"
#include "foundation/geometry/Orientation.h"
#include "foundation/geometry/Point2i.h"
#include "menus/records/Player.h"
#include "units/records/BattleEndConditions.h"

class CFileStream;
class CPerson;

constexpr int ARMY_GENERAL_SLOTS = 25;
// Start positions lie within this distance of the origin on both axes: eight times the side of
// a battlefield of 8000, far enough from the int range that the placement arithmetic around an
// army (formation slots, flags, free spots) cannot wrap, and near enough that the lines the
// battle walks from such an army to the field stay short.
constexpr int32_t ARMY_MAX_START_COORDINATE = 1 << 16;

class CArmyInfo {
 public:
  CArmyInfo();
  virtual ~CArmyInfo() = default;
  CArmyInfo(const CArmyInfo&) = delete;
  CArmyInfo& operator=(const CArmyInfo&) = delete;

  // Version 7.
  bool Write(CFileStream& fs);
  // Versions 4 to 7 (the general list as person ids). Another version: nothing more is read,
  // the version word becomes 0, false. Versions 1 to 3, whose general list holds whole person
  // records, and cut or damaged records are refused (logged, version word 0) and change no
  // other member.
  bool Read(CFileStream& fs);
  // Copies every member but the version word.
  void Assign(const CArmyInfo& other);
  void SetGeneralID(int nSlot, int nPersonID);
  void SetDivInitBehaviour(int nSlot, int nBehaviour);
  int GetDivInitBehaviour(int nSlot) const;
  // Links the general list's ids to persons: entry i of m_apGenerals becomes the person the map
  // gives for id i of the list, or null. The list keeps its length.
  void RelinkPersons(const std::map<int32_t, CPerson*>& persons);
  // The linked general with that person id, or null (also before linking).
  CPerson* FindGeneral(int32_t nPersonID) const;

  int32_t m_nMorale;
  int32_t m_nNationID;
  int32_t mm_nNationFlagID;
  int32_t m_nLordID;
  int32_t m_eCivilization;
  int32_t m_nArmyFormationID;
  COrientation m_Orientation;
  CPoint2i m_ptStartPosition;
  // The persons of the general list, by id (a record stores ids; the owner links the persons).
  CIntList m_listGenerals;
  // The persons of m_listGenerals once linked, in list order (null where none was found); not
  // part of the record.
  std::vector<CPerson*> m_apGenerals;
  CPlayer m_Player;
  int32_t m_nNationColor;
  bool m_bShouldUseDefaultArmyFormList;
  int32_t m_nFirstRecordedFormationID;
  CBattleEndConditions m_BattleEndConditions;
  int32_t m_nGeneralIDs[ARMY_GENERAL_SLOTS];
  int32_t m_nVersion;
  int32_t m_aDivInitBehaviour[ARMY_GENERAL_SLOTS];

 private:
  // The record's items after its version word, for reading and writing.
  template <class Io>
  void Transfer(Io& io, int32_t nVersion);
};
