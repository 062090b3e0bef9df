/*
 * Holds the set-up of one battle and stores it as a versioned binary record. One template,
 * Transfer, walks the fields for both directions, so Write and Read share a single layout. Write
 * stamps the newest version first; Read accepts a range of versions, fills a scratch object and
 * takes its values over only once the whole record has been read. SetEqualTo is the in-memory copy
 * and also carries what the record leaves out, such as the replay settings and the multiplayer
 * set-up.
 */
#include "battlefield/BattleInfo.h"

#include <cstring>
#include <memory>

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/io/RecordReader.h"
#include "foundation/io/RecordWriter.h"
#include "foundation/io/TempFileCopy.h"

namespace {
// The versions of the set-up record: what each one added, the newest and the oldest one read.
constexpr int32_t BATTLEINFO_OLDEST_VERSION = 4;
constexpr int32_t BATTLEINFO_V5_ID_MAPS = 5;
constexpr int32_t BATTLEINFO_V6_EXTRA_VALUE = 6;
constexpr int32_t BATTLEINFO_V7_FIRST_BRASK_VALUES = 7;
constexpr int32_t BATTLEINFO_V8_THIRD_BRASK_VALUE = 8;
constexpr int32_t BATTLEINFO_V9_DATE = 9;
constexpr int32_t BATTLEINFO_V10_FLAGS_AND_PERSON = 10;
constexpr int32_t BATTLEINFO_VERSION = BATTLEINFO_V10_FLAGS_AND_PERSON;
// A step at or below the oldest version would make its test in Transfer true for every record that
// Read accepts.
static_assert(BATTLEINFO_OLDEST_VERSION < BATTLEINFO_V5_ID_MAPS &&
              BATTLEINFO_OLDEST_VERSION < BATTLEINFO_V6_EXTRA_VALUE &&
              BATTLEINFO_OLDEST_VERSION < BATTLEINFO_V7_FIRST_BRASK_VALUES &&
              BATTLEINFO_OLDEST_VERSION < BATTLEINFO_V8_THIRD_BRASK_VALUE &&
              BATTLEINFO_OLDEST_VERSION < BATTLEINFO_V9_DATE &&
              BATTLEINFO_OLDEST_VERSION < BATTLEINFO_V10_FLAGS_AND_PERSON);
constexpr const char* kBattleInfoTempPrefix = "BI";
}  // namespace

// Version 0 means that no record has been read or written yet; a failed Read returns to it.
CBattleInfo::CBattleInfo()
    : m_szReplayName{},
      m_bRecordReplay(false),
      m_bPlayReplay(false),
      m_bLoopReplays(false),
      m_nBattlefieldNumber(-1),
      m_nWeather(-1),
      m_nTacticsSetting(-1),
      m_nBattleType(-1),
      // Every creator of a new battle sets it; a fixed start keeps a fresh record's bytes defined.
      m_nAfterBattleValue(0),
      m_nRandomSeed(1),
      m_nAuxValue(1),
      m_anResultSetup{0, -1, -1, 0},
      m_pCampaignData(nullptr),
      m_nExtraValue(-1),
      m_pBattlefield(nullptr),
      m_anBraskValues{-1, -1, -1},
      m_dwFlags(0),
      m_nPersonID(-1),
      m_bPersonFlag(false),
      m_nVersion(0) {
  m_strBattlefieldName.AssignText("");
}

// The order of the calls is the record's layout, so moving one makes existing records unreadable.
// A new field goes at the end behind a new version step, with the same step in TakePersisted.
template <class Io>
void CBattleInfo::Transfer(Io& io, int32_t v) {
  io.BoundedString(m_strBattlefieldName, BATTLEINFO_MAX_NAME + 1, "battlefield name");
  io.Value(m_nBattlefieldNumber, "battlefield number");
  io.Value(m_nWeather, "weather");
  io.Value(m_nTacticsSetting, "tactics setting");
  io.Value(m_nBattleType, "battle type");
  io.Value(m_nAfterBattleValue, "after-battle value");
  // The two middle values are stored swapped: stored values 7, 8, 9, 5 land in the array as 7, 9,
  // 8, 5.
  for (int i : {0, 2, 1, 3}) io.Value(m_anResultSetup[i], "result set-up");
  for (CArmyInfo& a : m_aArmyInfo) io.Record(a, "army");
  io.Value(m_nRandomSeed, "random seed");
  io.Value(m_nAuxValue, "aux value");
  // From here on a field is present only from its version: a version 7 record ends after the first
  // two Brask values, while Write passes version 10 and so stores everything.
  if (v >= BATTLEINFO_V5_ID_MAPS)
    for (CUIntMap& m : m_aIDMaps) io.Record(m, "id map");
  if (v >= BATTLEINFO_V6_EXTRA_VALUE) io.Value(m_nExtraValue, "extra value");
  if (v >= BATTLEINFO_V7_FIRST_BRASK_VALUES) io.Values(m_anBraskValues, 2, "Brask values");
  if (v >= BATTLEINFO_V8_THIRD_BRASK_VALUE) io.Value(m_anBraskValues[2], "third Brask value");
  if (v >= BATTLEINFO_V9_DATE) io.Record(m_Date, "date");
  if (v >= BATTLEINFO_V10_FLAGS_AND_PERSON) {
    io.Value(m_dwFlags, "flags");
    io.Value(m_nPersonID, "person id");
    io.Flag(m_bPersonFlag, "person flag");
  }
}

bool CBattleInfo::Write(CFileStream& fs) {
  m_nVersion = BATTLEINFO_VERSION;
  fs.WriteInt(m_nVersion);
  CRecordWriter io(fs);
  Transfer(io, m_nVersion);
  return true;
}

// A failed read leaves the id maps empty and the version 0; the other fields keep their values.
bool CBattleInfo::Read(CFileStream& fs) {
  for (CUIntMap& m : m_aIDMaps) m.RemoveAll();
  int32_t version = 0;
  // Versions 4 to 10 pass; 3 or 11 is refused before any field is read.
  if (!fs.ReadInt(version) || version < BATTLEINFO_OLDEST_VERSION || version > BATTLEINFO_VERSION) {
    m_nVersion = 0;
    return false;
  }
  // Read whole into a scratch record first, so that damaged bytes change nothing.
  auto scratch = std::make_unique<CBattleInfo>();
  CRecordReader io(fs);
  scratch->Transfer(io, version);
  // Transfer itself checks nothing, so this one test after the last field decides for the whole
  // record.
  if (!io.Ok()) {
    LogMessage(LOG_WARNING,
               "CBattleInfo::Read - the record of version %d is cut short or damaged at its %s\n",
               version, io.Failed());
    m_nVersion = 0;
    return false;
  }
  // Must come before TakeReadRecord, which takes the version from the scratch object to choose the
  // fields.
  scratch->m_nVersion = version;
  TakeReadRecord(*scratch);
  return true;
}

void CBattleInfo::TakeReadRecord(CBattleInfo& from) {
  // A version 4 record has no id maps, and TakePersisted then skips them; clearing them here keeps
  // those of an earlier battle from staying.
  for (CUIntMap& m : m_aIDMaps) m.RemoveAll();
  TakePersisted(from, from.m_nVersion);
  m_nVersion = from.m_nVersion;
}

// Repeats the version steps of Transfer. Fields that the record is too old to hold keep this
// object's values, not the scratch object's defaults: after a version 8 record the date and flags
// are unchanged.
void CBattleInfo::TakePersisted(CBattleInfo& s, int32_t nVersion) {
  m_strBattlefieldName = s.m_strBattlefieldName;
  m_nBattlefieldNumber = s.m_nBattlefieldNumber;
  m_nWeather = s.m_nWeather;
  m_nTacticsSetting = s.m_nTacticsSetting;
  m_nBattleType = s.m_nBattleType;
  m_nAfterBattleValue = s.m_nAfterBattleValue;
  std::memcpy(m_anResultSetup, s.m_anResultSetup, sizeof m_anResultSetup);
  for (int i = 0; i < 4; ++i) {
    m_aArmyInfo[i].Assign(s.m_aArmyInfo[i]);
    m_aArmyInfo[i].m_nVersion = s.m_aArmyInfo[i].m_nVersion;
  }
  m_nRandomSeed = s.m_nRandomSeed;
  m_nAuxValue = s.m_nAuxValue;
  if (nVersion >= BATTLEINFO_V5_ID_MAPS)
    for (int i = 0; i < 2; ++i) m_aIDMaps[i] = s.m_aIDMaps[i];
  if (nVersion >= BATTLEINFO_V6_EXTRA_VALUE) m_nExtraValue = s.m_nExtraValue;
  if (nVersion >= BATTLEINFO_V7_FIRST_BRASK_VALUES) {
    m_anBraskValues[0] = s.m_anBraskValues[0];
    m_anBraskValues[1] = s.m_anBraskValues[1];
  }
  if (nVersion >= BATTLEINFO_V8_THIRD_BRASK_VALUE) m_anBraskValues[2] = s.m_anBraskValues[2];
  if (nVersion >= BATTLEINFO_V9_DATE) m_Date = s.m_Date;
  if (nVersion >= BATTLEINFO_V10_FLAGS_AND_PERSON) {
    m_dwFlags = s.m_dwFlags;
    m_nPersonID = s.m_nPersonID;
    m_bPersonFlag = s.m_bPersonFlag;
  }
}

int CBattleInfo::GetSerializedSize() { return TempFile_GetSize(*this, kBattleInfoTempPrefix); }

void CBattleInfo::SaveToBuffer(void* pBuffer, int nBytes) {
  TempFile_SaveToBuffer(*this, kBattleInfoTempPrefix, pBuffer, nBytes);
}

bool CBattleInfo::LoadFromBuffer(const void* pBuffer, int nBytes) {
  return TempFile_LoadFromBuffer(*this, kBattleInfoTempPrefix, pBuffer, nBytes);
}

// Copies regardless of version and leaves m_nVersion alone. The campaign data and battlefield
// pointers are copied as they are, so both objects then refer to the same ones.
void CBattleInfo::SetEqualTo(const CBattleInfo& o) {
  LogMessage(LOG_TRACE, "Entering CBattleInfo::SetEqualTo\n");
  m_nTacticsSetting = o.m_nTacticsSetting;
  m_nBattlefieldNumber = o.m_nBattlefieldNumber;
  m_nWeather = o.m_nWeather;
  m_nBattleType = o.m_nBattleType;
  m_nAfterBattleValue = o.m_nAfterBattleValue;
  for (int i = 0; i < 2; ++i) m_aIDMaps[i] = o.m_aIDMaps[i];
  for (int i = 0; i < 4; ++i) m_aArmyInfo[i].Assign(o.m_aArmyInfo[i]);
  m_nRandomSeed = o.m_nRandomSeed;
  m_nAuxValue = o.m_nAuxValue;
  std::memcpy(m_szReplayName, o.m_szReplayName, sizeof m_szReplayName);
  // Ends the name within the array even if the source filled it to the last byte.
  m_szReplayName[sizeof m_szReplayName - 1] = 0;
  m_bRecordReplay = o.m_bRecordReplay;
  m_bPlayReplay = o.m_bPlayReplay;
  m_strBattlefieldName = o.m_strBattlefieldName;
  std::memcpy(m_anResultSetup, o.m_anResultSetup, sizeof m_anResultSetup);
  {
    // Held just for this copy, so that code taking the same lock to look up players does not meet
    // a half-copied set-up.
    plat::Lock lock(m_MultiSetup.m_Lock);
    m_MultiSetup.CopyFrom(o.m_MultiSetup);
  }
  m_pCampaignData = o.m_pCampaignData;
  m_bLoopReplays = o.m_bLoopReplays;
  m_nExtraValue = o.m_nExtraValue;
  m_pBattlefield = o.m_pBattlefield;
  std::memcpy(m_anBraskValues, o.m_anBraskValues, sizeof m_anBraskValues);
  m_Date = o.m_Date;
  m_dwFlags = o.m_dwFlags;
  m_nPersonID = o.m_nPersonID;
  m_bPersonFlag = o.m_bPersonFlag;
}
