/*
 * Saves, restores and copies the record that starts a battle. Write and Read walk one fixed field
 * order, and Read accepts older versions by leaving out the fields they did not carry. It fills a
 * scratch record first, from which TakePersisted copies what the version held, so both functions
 * need the same version gates. SetEqualTo is the copy in memory and also takes what the stream
 * leaves out: the replay settings, the multiplayer setup and the two pointers.
 */
#include "battlefield/BattleInfo.h"

#include <cstring>
#include <memory>

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/io/TempFileCopy.h"

namespace {
// Write stamps this number and Read refuses a higher one. A field added at the end needs a new
// number, plus a gate for it in Read and in TakePersisted.
constexpr int32_t kBattleInfoVersion = 10;
constexpr const char* kTempPrefix = "BI";
}  // namespace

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

bool CBattleInfo::Write(CFileStream& fs) {
  m_nVersion = kBattleInfoVersion;
  fs.WriteInt(m_nVersion);
  m_strBattlefieldName.Write(fs);
  for (int32_t v :
       {m_nBattlefieldNumber, m_nWeather, m_nTacticsSetting, m_nBattleType, m_nAfterBattleValue})
    fs.WriteInt(v);
  // The stored order swaps the middle two: values 10, 20, 30, 40 go out as 10, 30, 20, 40. Read
  // uses the same index list, so the two must change together.
  for (int i : {0, 2, 1, 3}) fs.WriteInt(m_anResultSetup[i]);
  for (CArmyInfo& a : m_aArmyInfo) a.Write(fs);
  fs.WriteInt(m_nRandomSeed);
  fs.WriteInt(m_nAuxValue);
  for (CUIntMap& m : m_aIDMaps) m.Write(fs);
  fs.WriteInt(m_nExtraValue);
  for (int32_t v : m_anBraskValues) fs.WriteInt(v);
  m_Date.Write(fs);
  fs.WriteValue(m_dwFlags);
  fs.WriteInt(m_nPersonID);
  fs.WriteValue<uint8_t>(m_bPersonFlag ? 1 : 0);
  return true;
}

bool CBattleInfo::Read(CFileStream& fs) {
  // A version 4 record brings no id maps and TakePersisted then skips them, so this line is what
  // keeps the maps of an earlier battle from staying behind.
  for (CUIntMap& m : m_aIDMaps) m.RemoveAll();
  int32_t version = 0;
  if (!fs.ReadInt(version) || version < 4 || version > kBattleInfoVersion) {
    m_nVersion = 0;
    return false;
  }
  // Read whole into a scratch record first, so that damaged bytes change nothing.
  auto scratch = std::make_unique<CBattleInfo>();
  CBattleInfo& s = *scratch;
  char name[BATTLEINFO_MAX_NAME + 1] = {};
  bool ok = fs.ReadString(name, sizeof name);
  s.m_strBattlefieldName.AssignText(name);
  // Once ok is false, the && keeps the remaining reads from running, and a short record falls
  // through to the one check at the end.
  for (int32_t* p : {&s.m_nBattlefieldNumber, &s.m_nWeather, &s.m_nTacticsSetting, &s.m_nBattleType,
                     &s.m_nAfterBattleValue})
    ok = ok && fs.ReadInt(*p);
  for (int i : {0, 2, 1, 3}) ok = ok && fs.ReadInt(s.m_anResultSetup[i]);
  for (CArmyInfo& a : s.m_aArmyInfo) ok = ok && a.Read(fs);
  ok = ok && fs.ReadInt(s.m_nRandomSeed) && fs.ReadInt(s.m_nAuxValue);
  if (version >= 5)
    for (CUIntMap& m : s.m_aIDMaps) ok = ok && m.Read(fs);
  // Example: a version 7 record ends with the extra value and the first two m_anBraskValues; the
  // third, the date and the flags are not looked for.
  if (version >= 6) ok = ok && fs.ReadInt(s.m_nExtraValue);
  if (version >= 7) ok = ok && fs.ReadInt(s.m_anBraskValues[0]) && fs.ReadInt(s.m_anBraskValues[1]);
  if (version >= 8) ok = ok && fs.ReadInt(s.m_anBraskValues[2]);
  if (version >= 9) ok = ok && s.m_Date.Read(fs);
  if (version >= 10) {
    uint8_t flag = 0;
    ok = ok && fs.ReadValue(s.m_dwFlags) && fs.ReadInt(s.m_nPersonID) && fs.ReadValue(flag);
    s.m_bPersonFlag = flag != 0;
  }
  if (!ok) {
    LogMessage(LOG_WARNING,
               "CBattleInfo::Read - the record of version %d is cut short or damaged\n", version);
    m_nVersion = 0;
    return false;
  }
  TakePersisted(s, version);
  m_nVersion = version;
  return true;
}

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
  // From here on, members younger than the record keep what this object held, not the scratch
  // record's defaults: after a version 8 record m_Date is unchanged.
  if (nVersion >= 5)
    for (int i = 0; i < 2; ++i) m_aIDMaps[i] = s.m_aIDMaps[i];
  if (nVersion >= 6) m_nExtraValue = s.m_nExtraValue;
  if (nVersion >= 7) {
    m_anBraskValues[0] = s.m_anBraskValues[0];
    m_anBraskValues[1] = s.m_anBraskValues[1];
  }
  if (nVersion >= 8) m_anBraskValues[2] = s.m_anBraskValues[2];
  if (nVersion >= 9) m_Date = s.m_Date;
  if (nVersion >= 10) {
    m_dwFlags = s.m_dwFlags;
    m_nPersonID = s.m_nPersonID;
    m_bPersonFlag = s.m_bPersonFlag;
  }
}

int CBattleInfo::GetSerializedSize() { return TempFile_GetSize(*this, kTempPrefix); }

void CBattleInfo::SaveToBuffer(void* pBuffer, int nBytes) {
  TempFile_SaveToBuffer(*this, kTempPrefix, pBuffer, nBytes);
}

bool CBattleInfo::LoadFromBuffer(const void* pBuffer, int nBytes) {
  return TempFile_LoadFromBuffer(*this, kTempPrefix, pBuffer, nBytes);
}

// Copies the members declared in this class except m_nVersion, which keeps its value.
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
  // The last byte is forced to zero, so a source name that fills all 260 bytes still ends as a
  // string.
  m_szReplayName[sizeof m_szReplayName - 1] = 0;
  m_bRecordReplay = o.m_bRecordReplay;
  m_bPlayReplay = o.m_bPlayReplay;
  m_strBattlefieldName = o.m_strBattlefieldName;
  std::memcpy(m_anResultSetup, o.m_anResultSetup, sizeof m_anResultSetup);
  {
    plat::Lock lock(m_MultiSetup.m_Lock);
    m_MultiSetup.CopyFrom(o.m_MultiSetup);
  }
  // Only the addresses are copied: both records then point at the same campaign data and
  // battlefield, and the destructor deletes neither.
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
