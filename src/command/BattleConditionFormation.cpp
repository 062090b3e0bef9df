/*
 * Compares a measured battle situation with the thresholds of a condition record, and saves and
 * loads such records. Matches treats a threshold at its default as not set, so a fresh condition
 * accepts any situation. Write produces the newest layout, while Read also takes the older ones,
 * whose missing fields keep the values they had. The list holds plain pointers: Read and Assign
 * allocate records, and the list's destructor frees none, so Clear(true) must run before the list
 * goes away.
 */
#include "command/BattleConditionFormation.h"

#include <vector>

#include "command/RecordRead.h"
#include "foundation/containers/OwnedObjectList.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "shell/GameFlags.h"

namespace {
// Version 1: version, number, name (at least its NUL), eight values and two more.
constexpr uint32_t kMinConditionBytes = 4 + 4 + 1 + 8 * 4 + 2 * 4;

template <class T>
bool ReadField(CFileStream& fs, T& value) {
  return fs.ReadValue(value);
}
}  // namespace

CBattleConditionFormation::CBattleConditionFormation()
    : m_strName("Unknown Battle Condition Formation") {}

void CBattleConditionFormation::CopyFrom(const CBattleConditionFormation& other) {
  // Copying is deleted for the class, so this is the way to duplicate a record; a new field must
  // be added here as well as to Read and Write.
  if (this == &other) return;
  m_strName.AssignFrom(other.m_strName);
  m_nValue0 = other.m_nValue0;
  m_fMin1 = other.m_fMin1;
  m_fMin2 = other.m_fMin2;
  m_fMin3 = other.m_fMin3;
  m_nMin1 = other.m_nMin1;
  m_nMin2 = other.m_nMin2;
  m_nMin3 = other.m_nMin3;
  m_nMax1 = other.m_nMax1;
  m_nTargetFormationID = other.m_nTargetFormationID;
  m_nValue1 = other.m_nValue1;
  m_nMax2 = other.m_nMax2;
  m_nMax3 = other.m_nMax3;
  m_nMax4 = other.m_nMax4;
  m_nMax5 = other.m_nMax5;
  m_fMax1 = other.m_fMax1;
  m_nMax6 = other.m_nMax6;
  m_fMax2 = other.m_fMax2;
  m_nMax7 = other.m_nMax7;
  m_fMax3 = other.m_fMax3;
  m_bFlag = other.m_bFlag;
  m_nNumber = other.m_nNumber;
}

bool CBattleConditionFormation::Matches(const CBattleConditionFormation& c) const {
  // In this mode only m_nMax1 counts, and as a lower limit: a condition of 3 accepts a measured 3
  // or 5 but not 2. Below, the same field is an upper limit.
  if (GAME_IsIrda()) return c.m_nMax1 == -1 || m_nMax1 >= c.m_nMax1;
  // Each pair is the threshold, then the measured value. For floats 0 means not set; a minimum of
  // 0.5 refuses 0.4 and accepts 0.5.
  const float minF[][2] = {{c.m_fMin2, m_fMin2}, {c.m_fMin1, m_fMin1}, {c.m_fMin3, m_fMin3}};
  for (const auto& v : minF)
    if (v[0] != 0.0f && v[0] > v[1]) return false;
  // For integers -1 means not set, so 0 is a real threshold.
  const int32_t minN[][2] = {{c.m_nMin2, m_nMin2}, {c.m_nMin1, m_nMin1}, {c.m_nMin3, m_nMin3}};
  for (const auto& v : minN)
    if (v[0] != -1 && v[1] < v[0]) return false;
  const float maxF[][2] = {{c.m_fMax2, m_fMax2}, {c.m_fMax1, m_fMax1}, {c.m_fMax3, m_fMax3}};
  for (const auto& v : maxF)
    if (v[0] != 0.0f && v[0] < v[1]) return false;
  // A maximum of 0 refuses a measured 1; an equal value passes.
  const int32_t maxN[][2] = {{c.m_nMax6, m_nMax6}, {c.m_nMax5, m_nMax5}, {c.m_nMax7, m_nMax7},
                             {c.m_nMax1, m_nMax1}, {c.m_nMax4, m_nMax4}, {c.m_nMax3, m_nMax3},
                             {c.m_nMax2, m_nMax2}};
  for (const auto& v : maxN)
    if (v[0] != -1 && v[1] > v[0]) return false;
  return true;
}

bool CBattleConditionFormation::Write(CFileStream& fs) {
  // The order of these calls is the file format. Read must follow it field by field, and a change
  // needs a new version number.
  fs.WriteInt(BATTLE_CONDITION_RECORD_VERSION);
  fs.WriteInt(m_nNumber);
  fs.WriteInt(m_nValue0);
  fs.WriteValue(m_fMin1);
  fs.WriteValue(m_fMin2);
  fs.WriteValue(m_fMin3);
  fs.WriteInt(m_nMin1);
  fs.WriteInt(m_nMin2);
  fs.WriteInt(m_nMin3);
  fs.WriteInt(m_nMax1);
  m_strName.Write(fs);
  fs.WriteInt(m_nTargetFormationID);
  fs.WriteInt(m_nValue1);
  fs.WriteInt(m_nMax2);
  fs.WriteInt(m_nMax3);
  fs.WriteInt(m_nMax4);
  fs.WriteInt(m_nMax5);
  fs.WriteValue(m_fMax1);
  fs.WriteInt(m_nMax6);
  fs.WriteValue(m_fMax2);
  fs.WriteInt(m_nMax7);
  fs.WriteValue(m_fMax3);
  fs.WriteValue(m_bFlag);
  return true;
}

bool CBattleConditionFormation::Read(CFileStream& fs) {
  int32_t version = 0;
  if (!fs.ReadInt(version) || version < 1 || version > BATTLE_CONDITION_RECORD_VERSION)
    return false;
  auto readEight = [&]() {
    // The && chain reads from left to right and stops at the first failure, so the operands must
    // stay in file order.
    return ReadField(fs, m_nValue0) && ReadField(fs, m_fMin1) && ReadField(fs, m_fMin2) &&
           ReadField(fs, m_fMin3) && ReadField(fs, m_nMin1) && ReadField(fs, m_nMin2) &&
           ReadField(fs, m_nMin3) && ReadField(fs, m_nMax1);
  };
  auto readName = [&]() {
    std::string name;
    if (!fs.ReadString(name)) return false;
    m_strName.AssignText(name.c_str());
    return true;
  };
  if (!ReadField(fs, m_nNumber)) return false;
  // Version 1 has the name before the eight values, later versions after them.
  bool ok = version == 1 ? readName() && readEight() : readEight();
  if (!ok) return false;
  if (version >= 2 && !readName()) return false;
  if (!ReadField(fs, m_nTargetFormationID) || !ReadField(fs, m_nValue1)) return false;
  // Records before version 3 end here; the remaining limits stay not set in a fresh record.
  if (version < 3) return true;
  return ReadField(fs, m_nMax2) && ReadField(fs, m_nMax3) && ReadField(fs, m_nMax4) &&
         ReadField(fs, m_nMax5) && ReadField(fs, m_fMax1) && ReadField(fs, m_nMax6) &&
         ReadField(fs, m_fMax2) && ReadField(fs, m_nMax7) && ReadField(fs, m_fMax3) &&
         ReadField(fs, m_bFlag);
}

bool CBattleConditionFormationList::Write(CFileStream& fs) {
  // This is the version of the list, separate from the one each record writes.
  fs.WriteInt(1);
  fs.WriteInt(GetCount());
  for (CBattleConditionFormation* p : m_lstRecords) p->Write(fs);
  return true;
}

bool CBattleConditionFormationList::Read(CFileStream& fs) {
  LogMessage(LOG_TRACE, "Entering CBattleConditionFormationList::Read\n");
  int32_t version = 0;
  if (!fs.ReadInt(version)) return false;
  if (version != 1) {
    LogMessage(LOG_ERROR, "Error in CBattleConditionFormationList::Read - unknown version (%d)\n",
               version);
    return false;
  }
  int32_t count = 0;
  // Checked before anything is allocated, so a damaged count cannot drive the loop. A record takes
  // at least 49 bytes, so 10 records need 490.
  if (!fs.ReadInt(count) || !CMD_CountFits(fs, count, kMinConditionBytes)) {
    LogMessage(LOG_ERROR, "CBattleConditionFormationList::Read - count %d exceeds the record\n",
               count);
    return false;
  }
  // Records wait here until the last one has been read, so a failure can delete them without
  // touching m_lstRecords.
  std::vector<CBattleConditionFormation*> read;
  for (int32_t i = 0; i < count; ++i) {
    auto* p = new CBattleConditionFormation();
    if (!p->Read(fs)) {
      LogMessage(LOG_ERROR, "CBattleConditionFormationList::Read - record %d of %d unreadable\n", i,
                 count);
      delete p;
      for (auto* q : read) delete q;
      return false;
    }
    read.push_back(p);
  }
  for (auto* p : read) m_lstRecords.push_back(p);
  return true;
}

void CBattleConditionFormationList::Clear(bool bDeleteRecords) {
  ClearOwnedObjectList(m_lstRecords, bDeleteRecords);
}

void CBattleConditionFormationList::Assign(const CBattleConditionFormationList& other) {
  if (this == &other) return;
  // This drops pointers only; records that nobody else owns need Clear(true) first.
  m_lstRecords.clear();
  for (const CBattleConditionFormation* p : other.m_lstRecords) {
    auto* copy = new CBattleConditionFormation();
    copy->CopyFrom(*p);
    m_lstRecords.push_back(copy);
  }
}
