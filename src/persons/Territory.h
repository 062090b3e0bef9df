// A region of the campaign map: its id, the castle and nation it belongs to, its position, a
// name, a date and stored values that the castles' building blocks and the second campaign map
// give a meaning. Every castle is a territory first (the castle record begins with this one).
// Stored as version 11; versions 1..11 read.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/containers/Pt2iList.h"
#include "foundation/geometry/Point2i.h"
#include "foundation/math/Date.h"
#include "foundation/strings/MyString.h"
#include "persons/TerritoryList.h"

class CCampaignData;
class CCastle;
class CFileStream;
class CRecordDigest;
class CNation;

// The record version written.
constexpr int32_t TERRITORY_RECORD_VERSION = 11;
constexpr int32_t TERRITORY_OLDEST_RECORD_VERSION = 1;
// What each version of the record brought.
constexpr int32_t TERRITORY_V2_ANCHOR = 2;
constexpr int32_t TERRITORY_V3_NATION = 3;
constexpr int32_t TERRITORY_V4_LOCKED = 4;
constexpr int32_t TERRITORY_V5_VALUE_J = 5;
constexpr int32_t TERRITORY_V6_VALUES_AND_POINTS = 6;
constexpr int32_t TERRITORY_V7_FLAG_B = 7;
constexpr int32_t TERRITORY_V8_POINT_LIST = 8;
constexpr int32_t TERRITORY_V9_FLAG_C = 9;
constexpr int32_t TERRITORY_V10_KIND_AND_DATE = 10;
constexpr int32_t TERRITORY_V11_NAME = 11;
static_assert(TERRITORY_OLDEST_RECORD_VERSION < TERRITORY_V2_ANCHOR && TERRITORY_V11_NAME <= TERRITORY_RECORD_VERSION);

class CTerritory {
 public:
  // The defaults, then the fixed castle of the second campaign map (nothing on the classic map).
  CTerritory();
  CTerritory(const CTerritory&) = delete;
  CTerritory& operator=(const CTerritory&) = delete;
  ~CTerritory() = default;

  bool Write(CFileStream& fs);
  // Versions 1..11; the members a version lacks keep their values. False for another version
  // (nothing past the version number read) and for a record cut short.
  bool Read(CFileStream& fs);
  // Each stored item as a line of the digest.
  void Describe(CRecordDigest& io);

  // The owner in the campaign's nation list, or null (no id, no campaign).
  CNation* GetOwnerNation() const;
  // The castle in the campaign's castle list, or null (no id, no campaign).
  CCastle* GetCastle() const;
  // A locked territory keeps its owner (0). Otherwise its castle, when it has one, goes to the
  // nation by force with no troops lost, and the id is stored and returned; 0 without change
  // when the castle or the nation cannot be found.
  int32_t SetOwnerNation(int32_t nNationID);
  // 12 for every territory.
  int GetDisplayNumber() const { return 12; }
  // The text index of the territory's name (the named fields of the second map by id, six shared
  // names for 46..51, one name for every other id); 0 without a text manager or key.
  int GetNameTextID() const;
  // The description text of ids 1..60, else the default description; empty when the block has
  // no text.
  std::u16string GetDescription() const;
  // The amount less the given one; 0 when that is 0 or less.
  void ReduceAmount(int32_t nAmount);
  // The battlefield description of a battle here. One draw 1..100 on stream 0 every call; below
  // the chance, territories 1..16 fight on one of the open fields (49..51 for 11..16, 46..48 for
  // 1..10); id -2 draws one of 38..51. Ids 1..37 name a "C" field, 38..57 an "F" field, 58..60
  // an "S" field; any other the first "F" field.
  std::string GetTerrainDataName(int nChance) const;
  // The strength of the nation's own armies over that of the armies at war with it, each within
  // the travel cost nTurns x 900 of the territory (IEEE division: infinity or NaN without
  // enemies). The outputs, when given, receive the enemies' and the own total.
  double GetForceRatio(const CNation* pNation, int nTurns, int* pEnemy, int* pOwn) const;

  // The fixed assignments of the second campaign map, by territory id; each does nothing unless
  // the Brask variant runs that map.
  void AssignBraskCastle();
  void AssignBraskSecondCastle();
  void AssignBraskNation();
  void AssignBraskLock();

  template <class Io>
  void Transfer(Io& io, int32_t nVersion);

  CTerritoryList m_listNeighbours;           // not owned, not stored
  CCampaignData* m_pCampaignData = nullptr;  // not owned
  uint32_t m_dwKindFlags = 0;
  int32_t m_nValueA = 0;
  int32_t m_nValueB = 500;
  int32_t m_nValueC = 0;
  int32_t m_nValueD = 0;
  int32_t m_nValueE = 500;
  int32_t m_nValueF = 0;
  bool m_bFlagA = false;
  CDate m_date{1542, 0, 1, 8, 0};
  int32_t m_nValueG = -1;
  int32_t m_nValueH = 0;
  CPoint2i m_ptSecondary{0, 0};
  CPoint2i m_ptLocation{0, 0};  // map position of the distance searches
  int32_t m_nAmount = 0;
  int32_t m_nValueI = -1;
  bool m_bFlagB = false;
  bool m_bFlagC = false;
  int32_t m_nValueJ = 0;
  CPt2iList m_listPoints;
  int32_t m_nValueK = 1;  // not stored
  int32_t m_nID = -1;     // the creator sets it
  int32_t m_nCastleID = -1;
  int32_t m_nNationID = -1;
  int32_t m_nSecondCastleID = -1;
  bool m_bLocked = false;  // a locked territory keeps its owner
  CMyString m_strName{"Unknown Territory"};
  CPoint2i m_ptAnchor{0, 0};
};
