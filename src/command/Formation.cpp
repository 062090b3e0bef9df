/*
 * Holds one formation's settings and moves them to and from a versioned binary record. Write puts
 * out the newest layout, while Read also takes older ones: it collects the values in a local
 * SFields and assigns them to the members only once the last read has succeeded. The two must keep
 * the same field order, and a field added to the record needs a higher version number and a
 * version test in Read. Condition records are held by pointer and deleted through Clear(true) by
 * the object whose list holds them.
 */
#include "command/Formation.h"

#include <cstdio>
#include <cstring>

#include "command/RecordRead.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "shell/GameFlags.h"

namespace {
template <class T>
bool Get(CFileStream& fs, T& value) {
  return fs.ReadValue(value);
}

// The formation fields a record carries, read apart so that a refused record changes nothing.
struct SFields {
  int32_t nFormationID = 0;
  char szName[FORMATION_NAME_SIZE] = {};
  uint8_t bCustom = 0;
  float fThresholdRatio = 0.0f;
  uint32_t dwOrderTypes = 0;
  int32_t nParam1 = 0;
  int32_t nParam2 = 0;
  int32_t nLinkedFromID = 0;
  CIntList lstLinkedIDs;
  uint32_t dwKindMask = 0;
  CFormation::STuningA tuningA;
  CBattleConditionFormationList conditions;
  int32_t nLastConditionNumber = 0;
  CFormation::STuningB tuningB;
  uint8_t bFlag2 = 0;
  int32_t nParam3 = 0;
  int32_t nParam4 = 0;

  // Deletes the condition records still held here, which are those of a refused record; after a
  // successful Read the swap has left none.
  ~SFields() { conditions.Clear(true); }
};
}  // namespace

CFormation::CFormation(int32_t nFormationID) : m_nFormationID(nFormationID) {
  SetName("Unnamed Formation");
}

CFormation::~CFormation() { m_lstConditions.Clear(true); }

// Zeroing the whole buffer first makes a null name an empty string and ends a copy of up to 127
// bytes with a terminator. The argument must not point into m_szName, which is wiped before the
// copy.
void CFormation::SetName(const char* pszName) {
  std::memset(m_szName, 0, sizeof m_szName);
  if (pszName) std::memcpy(m_szName, pszName, strnlen(pszName, FORMATION_NAME_SIZE - 1));
}

void CFormation::CopyFrom(const CFormation& other) {
  // Without this test a self-copy would delete its own condition records below before copying
  // them.
  if (this == &other) return;
  m_dwOrderTypes = other.m_dwOrderTypes;
  m_dwKindMask = other.m_dwKindMask;
  m_nParam1 = other.m_nParam1;
  m_nParam2 = other.m_nParam2;
  m_nParam3 = other.m_nParam3;
  m_fThresholdRatio = other.m_fThresholdRatio;
  m_bCustom = other.m_bCustom;
  m_nParam4 = other.m_nParam4;
  m_lstLinkedIDs = other.m_lstLinkedIDs;
  m_aTuningA = other.m_aTuningA;
  m_aTuningB = other.m_aTuningB;
  m_bFlag2 = other.m_bFlag2;
  // The old records belong to this formation: delete them before taking copies of the others.
  m_lstConditions.Clear(true);
  m_lstConditions.Assign(other.m_lstConditions);
  m_nFormationID = other.m_nFormationID;
  m_nLinkedFromID = other.m_nLinkedFromID;
}

bool CFormation::IsAvailable(int32_t nFormationID) const {
  // This tests the object's own flag, even when the caller asks about another id.
  if (m_bCustom) return false;
  const int32_t id = nFormationID == -1 ? m_nFormationID : nFormationID;
  switch (GAME_GetVariant()) {
    case EGameVariant::Brask:
      return id >= 1 && id <= 23;
    case EGameVariant::Pemra:
    case EGameVariant::Ozul:
    case EGameVariant::Ulvo:
      // A fixed set rather than a range: 5 and 10 are offered here, 6 is not, though the Irda
      // range below includes it.
      return id == 1 || id == 4 || id == 5 || id == 10 || id == 11 || id == 12;
    case EGameVariant::Irda:
      return id >= 1 && id <= 12;
  }
  return false;
}

void CFormation::AddCondition(CBattleConditionFormation* pRecord) {
  if (!pRecord) return;
  // The counter starts at -1, so the first record of a new formation gets number 0 and the next 1.
  // After a Read it goes on from the stored value.
  ++m_nLastConditionNumber;
  pRecord->m_nNumber = m_nLastConditionNumber;
  m_lstConditions.AddTail(pRecord);
}

bool CFormation::Write(CFileStream& fs) {
  // The version comes first because Read needs it to know which of the later fields are present.
  fs.WriteInt(FORMATION_RECORD_VERSION);
  fs.WriteInt(m_nFormationID);
  // The name always holds its terminator within the 128 bytes.
  m_szName[FORMATION_NAME_SIZE - 1] = 0;
  fs.WriteString(m_szName);
  fs.WriteValue(m_bCustom);
  fs.WriteValue(m_fThresholdRatio);
  fs.WriteValue(m_dwOrderTypes);
  fs.WriteInt(m_nParam1);
  fs.WriteInt(m_nParam2);
  fs.WriteInt(m_nLinkedFromID);
  m_lstLinkedIDs.Write(fs);
  fs.WriteValue(m_dwKindMask);
  fs.Write(m_aTuningA.afValues, sizeof m_aTuningA.afValues);
  fs.Write(m_aTuningA.anValues, sizeof m_aTuningA.anValues);
  m_lstConditions.Write(fs);
  fs.WriteInt(m_nLastConditionNumber);
  fs.Write(m_aTuningB.anValues, sizeof m_aTuningB.anValues);
  // The pairs go out interleaved (n, f, n, f, n, f), and the loop in Read takes them back in that
  // order.
  for (const auto& pair : m_aTuningB.aPairs) {
    fs.WriteInt(pair.n);
    fs.WriteValue(pair.f);
  }
  fs.WriteValue(m_bFlag2);
  fs.WriteInt(m_nParam3);
  fs.WriteInt(m_nParam4);
  return true;
}

bool CFormation::Read(CFileStream& fs) {
  LogMessage(LOG_TRACE, "Entering CFormation::Read()\n");
  int32_t version = 0;
  if (!fs.ReadInt(version)) {
    LogMessage(LOG_WARNING, "CFormation::Read - record cut short\n");
    return false;
  }
  if (version < 7 || version > FORMATION_RECORD_VERSION) {
    LogMessage(LOG_WARNING, "CFormation::Read - invalid format (%d).\n", version);
    return false;
  }
  SFields in;
  // Fields that some versions lack start with the present values, so the assignments at the end
  // leave them as they were. A version 13 record, for example, has neither nParam3 nor nParam4,
  // and both get their old values back.
  in.fThresholdRatio = m_fThresholdRatio;
  in.dwKindMask = m_dwKindMask;
  in.tuningA = m_aTuningA;
  in.nLastConditionNumber = m_nLastConditionNumber;
  in.tuningB = m_aTuningB;
  in.bFlag2 = m_bFlag2;
  in.nParam3 = m_nParam3;
  in.nParam4 = m_nParam4;

  // From here ok guards each step: after the first failed read nothing more is taken from the
  // stream.
  bool ok = Get(fs, in.nFormationID);
  if (ok && !fs.ReadString(in.szName, sizeof in.szName)) {
    // A name of 128 bytes or more would not fit the formation's name buffer, wherever the record
    // came from (a file or a peer): the record is refused.
    LogMessage(LOG_WARNING, "CFormation::Read - name longer than %d characters or cut short\n",
               FORMATION_NAME_SIZE - 1);
    return false;
  }
  ok = ok && Get(fs, in.bCustom) && Get(fs, in.fThresholdRatio) && Get(fs, in.dwOrderTypes) &&
       Get(fs, in.nParam1) && Get(fs, in.nParam2) && Get(fs, in.nLinkedFromID) &&
       in.lstLinkedIDs.Read(fs);
  if (ok && version >= 8) ok = Get(fs, in.dwKindMask);
  // Version 9 alone has an extra integer here. It must be consumed although no member takes it, or
  // whatever follows in the stream would be read from the wrong place.
  if (ok && version == 9) {
    int32_t discarded = 0;
    ok = Get(fs, discarded);
  }
  if (ok && version >= 12) {
    ok = fs.Read(in.tuningA.afValues, sizeof in.tuningA.afValues) &&
         fs.Read(in.tuningA.anValues, sizeof in.tuningA.anValues) && in.conditions.Read(fs) &&
         Get(fs, in.nLastConditionNumber);
  }
  if (ok && version >= 13) {
    ok = fs.Read(in.tuningB.anValues, sizeof in.tuningB.anValues);
    // The loop runs to its end after a failure too, but the && then skips the reads.
    for (auto& pair : in.tuningB.aPairs) ok = ok && Get(fs, pair.n) && Get(fs, pair.f);
    ok = ok && Get(fs, in.bFlag2);
  }
  if (ok && version >= 14) ok = Get(fs, in.nParam3);
  if (ok && version >= 15) ok = Get(fs, in.nParam4);
  if (!ok) {
    LogMessage(LOG_WARNING, "CFormation::Read - record %d cut short or damaged\n", in.nFormationID);
    return false;
  }

  // No read follows this point, so the members change together or not at all.
  m_nFormationID = in.nFormationID;
  std::memcpy(m_szName, in.szName, sizeof m_szName);
  m_bCustom = in.bCustom;
  m_fThresholdRatio = in.fThresholdRatio;
  m_dwOrderTypes = in.dwOrderTypes;
  m_nParam1 = in.nParam1;
  m_nParam2 = in.nParam2;
  m_nLinkedFromID = in.nLinkedFromID;
  m_lstLinkedIDs = in.lstLinkedIDs;
  m_dwKindMask = in.dwKindMask;
  // Older records carry no conditions and in.conditions is empty; clearing and swapping for them
  // would lose the formation's present records.
  if (version >= 12) {
    m_aTuningA = in.tuningA;
    m_lstConditions.Clear(true);
    // The swap hands over the pointers themselves. Copying them would leave both lists holding the
    // same records, and the destructor of SFields would delete them on return.
    m_lstConditions.m_lstRecords.swap(in.conditions.m_lstRecords);
    m_nLastConditionNumber = in.nLastConditionNumber;
  }
  m_aTuningB = in.tuningB;
  m_bFlag2 = in.bFlag2;
  m_nParam3 = in.nParam3;
  m_nParam4 = in.nParam4;
  return true;
}
