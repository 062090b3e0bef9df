// The base of the three formation kinds (army: 12 division slots, division: 4 battalion slots,
// battalion: 20 unit slots): name, the order types and kinds it suits, the values the army's
// formation logic reads, its links to other formations and its battle-condition records.
#pragma once

#include <cstdint>

#include "command/BattleConditionFormation.h"
#include "foundation/containers/IntList.h"

class CFileStream;

constexpr int32_t FORMATION_RECORD_VERSION = 15;
constexpr int FORMATION_NAME_SIZE = 128;

class CFormation {
 public:
  explicit CFormation(int32_t nFormationID);
  CFormation(const CFormation&) = delete;
  CFormation& operator=(const CFormation&) = delete;
  virtual ~CFormation();

  virtual bool Write(CFileStream& fs);
  // Versions 7-15; fields an older version lacks keep their values. False (logged) for another
  // version, for a name that does not fit its 128 bytes, for a record cut short and for a
  // condition list that cannot be read whole.
  virtual bool Read(CFileStream& fs);

  // Every field but the name and the last condition number; the linked ids and the condition
  // records are copied deeply.
  void CopyFrom(const CFormation& other);
  // Whether this formation (or, for an id other than -1, the formation of that id) is offered in
  // the running variant; a custom formation never is.
  bool IsAvailable(int32_t nFormationID = -1) const;
  bool HasOrderType(uint32_t dwBits) const { return (m_dwOrderTypes & dwBits) != 0; }
  int32_t GetFirstLinkedID() const {
    return m_lstLinkedIDs.IsEmpty() ? 0 : m_lstLinkedIDs.GetFirst();
  }
  // Numbers the record and hands it to the condition list.
  void AddCondition(CBattleConditionFormation* pRecord);

  // Copies at most 127 characters and terminates.
  void SetName(const char* pszName);
  const char* GetName() const { return m_szName; }
  int32_t GetFormationID() const { return m_nFormationID; }

  char m_szName[FORMATION_NAME_SIZE];
  uint32_t m_dwOrderTypes = 0;
  uint32_t m_dwKindMask = 0;
  int32_t m_nParam1 = 0;
  int32_t m_nParam2 = 0;
  int32_t m_nParam3 = 0;
  float m_fThresholdRatio = 0.9f;
  uint8_t m_bCustom = 0;
  int32_t m_nParam4 = 0;
  CIntList m_lstLinkedIDs;
  // Three floats, then four ints.
  struct STuningA {
    float afValues[3] = {0.0f, 0.0f, 0.0f};
    int32_t anValues[4] = {-1, -1, -1, -1};
  } m_aTuningA;
  // Three ints, then three (int, float) pairs.
  struct STuningB {
    int32_t anValues[3] = {-1, -1, -1};
    struct SPair {
      int32_t n = -1;
      float f = 0.0f;
    } aPairs[3];
  } m_aTuningB;
  uint8_t m_bFlag2 = 0;
  CBattleConditionFormationList m_lstConditions;
  int32_t m_nLastConditionNumber = -1;
  int32_t m_nFormationID;
  int32_t m_nLinkedFromID = -1;
};
