// A condition record of a formation: thresholds on the battle situation and the formation to
// switch to when the situation meets all of them. The army fills a record of the same class with
// the measured situation and asks each condition whether it matches.
#pragma once

#include <cstdint>
#include <list>

#include "foundation/strings/MyString.h"

class CFileStream;

constexpr int32_t BATTLE_CONDITION_RECORD_VERSION = 3;

class CBattleConditionFormation {
 public:
  CBattleConditionFormation();
  CBattleConditionFormation(const CBattleConditionFormation&) = delete;
  CBattleConditionFormation& operator=(const CBattleConditionFormation&) = delete;
  virtual ~CBattleConditionFormation() = default;

  virtual bool Read(CFileStream& fs);
  virtual bool Write(CFileStream& fs);

  void CopyFrom(const CBattleConditionFormation& other);
  // Called on the situation record with a condition record.
  bool Matches(const CBattleConditionFormation& condition) const;

  CMyString m_strName;
  int32_t m_nValue0 = 0;
  float m_fMin1 = 0.0f;
  float m_fMin2 = 0.0f;
  float m_fMin3 = 0.0f;
  int32_t m_nMin1 = -1;
  int32_t m_nMin2 = -1;
  int32_t m_nMin3 = -1;
  int32_t m_nMax1 = -1;
  int32_t m_nTargetFormationID = -1;
  int32_t m_nValue1 = -1;
  int32_t m_nMax2 = -1;
  int32_t m_nMax3 = -1;
  int32_t m_nMax4 = -1;
  int32_t m_nMax5 = -1;
  float m_fMax1 = 0.0f;
  int32_t m_nMax6 = -1;
  float m_fMax2 = 0.0f;
  int32_t m_nMax7 = -1;
  float m_fMax3 = 0.0f;
  uint8_t m_bFlag = 0;
  int32_t m_nNumber = 0;
};

// The condition records of one formation, in order. The formation clears it with deletion.
class CBattleConditionFormationList {
 public:
  CBattleConditionFormationList() = default;
  CBattleConditionFormationList(const CBattleConditionFormationList&) = delete;
  CBattleConditionFormationList& operator=(const CBattleConditionFormationList&) = delete;
  ~CBattleConditionFormationList() = default;

  bool Write(CFileStream& fs);
  // Version 1, a count and that many records appended. A count beyond the bytes left or a record
  // that fails refuses the whole list: nothing of it is appended, false.
  bool Read(CFileStream& fs);
  void Clear(bool bDeleteRecords);
  // Frees the nodes without deleting, then appends a copy of each record of the other list.
  void Assign(const CBattleConditionFormationList& other);
  void AddTail(CBattleConditionFormation* p) { m_lstRecords.push_back(p); }
  int GetCount() const { return static_cast<int>(m_lstRecords.size()); }

  std::list<CBattleConditionFormation*> m_lstRecords;
};
