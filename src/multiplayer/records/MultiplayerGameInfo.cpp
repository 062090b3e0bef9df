/*
 * Holds the defaults of an offered game and converts its description to bytes and back. Write
 * emits the fields in a fixed order that Read must follow exactly, since nothing in the bytes
 * marks where a field begins. The buffer methods wrap the same pair through the TempFile helpers.
 */
#include "multiplayer/records/MultiplayerGameInfo.h"

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/io/TempFileCopy.h"

namespace {
constexpr const char* kGameInfoTempPrefix = "MGI";
}  // namespace

CMultiplayerGameInfo::CMultiplayerGameInfo()
    : m_strVersion(u"0.0"),
      m_nVersion(-1),
      m_nGold(5000),
      m_nWeather(0),
      m_nCreateOption(0),
      m_nAttackTime(3),
      m_Date(1542, 0, 1, 8, 0) {}

bool CMultiplayerGameInfo::Write(CFileStream& fs) {
  m_nVersion = 2;
  bool ok = fs.WriteInt(m_nVersion);
  ok = m_strBattlefield.Write(fs) && ok;
  // These three numbers lie between the two texts; moving them would break the matching order in
  // Read.
  for (int32_t v : {m_nGold, m_nWeather, m_nCreateOption}) ok = fs.WriteInt(v) && ok;
  ok = m_strVersion.Write(fs) && ok;
  ok = fs.WriteInt(m_nAttackTime) && ok;
  // The date as its six raw fields, its version word as it stands.
  for (int32_t v : {m_Date.m_nVersion, m_Date.m_nYear, m_Date.m_nMonth, m_Date.m_nDay,
                    m_Date.m_nHour, m_Date.m_nSubHour})
    ok = fs.WriteInt(v) && ok;
  return ok;
}

bool CMultiplayerGameInfo::Read(CFileStream& fs) {
  int32_t version = 0;
  if (!fs.ReadInt(version)) return false;
  if (version != 1 && version != 2) {
    m_nVersion = 0;
    return false;
  }
  // The texts end at their terminator or at the end of the bytes, whichever comes first.
  std::string battlefield;
  std::u16string hostVersion;
  int32_t values[3] = {};
  // Starts as the present value, though it is read and assigned for version 2 alone.
  int32_t attackTime = m_nAttackTime;
  int32_t date[6] = {};
  // The chain stops at the first field that fails, so nothing is read from a position that is
  // already wrong.
  bool ok = fs.ReadString(battlefield) && fs.ReadValue(values) && fs.ReadWideString(hostVersion);
  if (ok && version == 2) ok = fs.ReadInt(attackTime) && fs.ReadValue(date);
  if (!ok) {
    LogMessage(LOG_WARNING, "CMultiplayerGameInfo::Read - the record of version %d is cut short\n",
               version);
    return false;
  }
  // From here on nothing can be refused, so the members change only for a complete record.
  m_strBattlefield = CMyString(battlefield);
  m_nGold = values[0];
  m_nWeather = values[1];
  m_nCreateOption = values[2];
  m_strVersion.m_strText = hostVersion;
  // A version 1 record ends at the host's version text. Without this test its unread date, still
  // six zeros, would overwrite the present one; in a new object that is the date set up by the
  // constructor.
  if (version == 2) {
    m_nAttackTime = attackTime;
    m_Date.m_nVersion = date[0];
    m_Date.m_nYear = date[1];
    m_Date.m_nMonth = date[2];
    m_Date.m_nDay = date[3];
    m_Date.m_nHour = date[4];
    m_Date.m_nSubHour = date[5];
  }
  m_nVersion = version;
  return true;
}

void CMultiplayerGameInfo::CopyFrom(const CMultiplayerGameInfo& o) {
  m_strVersion = o.m_strVersion;
  m_strBattlefield = o.m_strBattlefield;
  m_nGold = o.m_nGold;
  m_nWeather = o.m_nWeather;
  m_nCreateOption = o.m_nCreateOption;
  m_nAttackTime = o.m_nAttackTime;
  m_Date = o.m_Date;
}

int CMultiplayerGameInfo::GetSerializedSize() { return TempFile_GetSize(*this, kGameInfoTempPrefix); }

void CMultiplayerGameInfo::SaveToBuffer(void* pBuffer, int nBytes) {
  TempFile_SaveToBuffer(*this, kGameInfoTempPrefix, pBuffer, nBytes);
}

bool CMultiplayerGameInfo::LoadFromBuffer(const void* pBuffer, int nBytes) {
  return TempFile_LoadFromBuffer(*this, kGameInfoTempPrefix, pBuffer, nBytes);
}
