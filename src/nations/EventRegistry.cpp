/*
 * Loads and saves function descriptions and registries as versioned binary records. A CEventFnSet
 * passes the stream through its containers in a fixed order, its information map puts an id before
 * each description, and the description turns an accepted older version into the current form. A
 * read that fails answers false without rewinding the stream, so the caller cannot go on reading
 * from there.
 */
#include "nations/EventRegistry.h"

#include <memory>
#include <vector>

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "nations/RecordIO.h"

namespace {
constexpr size_t kOldNameWidth = 257;
constexpr size_t kOldDescriptionWidth = 514;
// The 34 flags are split in the stream: 28 stand before the description text and the other 6 after
// it.
constexpr int kFlagsBeforeDescription = 28;
}  // namespace

// Fills the object directly, so a failed read leaves it partly changed.
bool CEventFnInfo::Read(CFileStream& fs) {
  int32_t version = 0;
  if (!fs.ReadInt(version)) return false;
  m_nVersion = version;
  if (version < 1 || version > 3) {
    LogMessage(LOG_ERROR, "CEventFnInfo::Read - unknown version (%d)\n", version);
    return false;
  }
  if (!fs.ReadInt(m_nID) || !fs.ReadInt(m_nSecondWord)) return false;
  // Versions 1 and 2 keep each text in a block of fixed width. A wrong width would shift the
  // fields behind it.
  bool ok = version == 3 ? ReadText(fs, m_strName) : ReadBlockText(fs, kOldNameWidth, m_strName);
  if (!ok || !fs.Read(m_abyFlags, kFlagsBeforeDescription)) return false;
  ok = version == 3 ? ReadText(fs, m_strDescription)
                    : ReadBlockText(fs, kOldDescriptionWidth, m_strDescription);
  // Version 1 stored four of the six later flags; the last two keep 0.
  const size_t nTail = version == 1 ? 4 : EVENT_FN_FLAG_COUNT - kFlagsBeforeDescription;
  // A version 1 record fills flags 28 to 31, so it needs a fresh object for 32 and 33 to be 0.
  return ok && fs.Read(m_abyFlags + kFlagsBeforeDescription, nTail);
}

bool CEventFnInfo::Write(CFileStream& fs) {
  m_nVersion = EVENT_FN_INFO_VERSION;
  fs.WriteInt(m_nVersion);
  fs.WriteInt(m_nID);
  fs.WriteInt(m_nSecondWord);
  WriteText(fs, m_strName);
  fs.Write(m_abyFlags, kFlagsBeforeDescription);
  WriteText(fs, m_strDescription);
  fs.Write(m_abyFlags + kFlagsBeforeDescription, EVENT_FN_FLAG_COUNT - kFlagsBeforeDescription);
  return true;
}

template <class TInfo>
void CLongToFnInfoMap<TInfo>::Add(int32_t nID, const TInfo& info) {
  // Copying before the delete lets info refer to the very record being replaced.
  auto copy = std::make_unique<TInfo>(info);
  TInfo*& slot = m_mapInfos[nID];
  delete slot;
  slot = copy.release();
}

// Without deletion the records stay allocated, so the caller must already hold their pointers
// elsewhere.
template <class TInfo>
void CLongToFnInfoMap<TInfo>::Clear(bool bDelete) {
  if (bDelete)
    for (auto& [id, p] : m_mapInfos) delete p;
  m_mapInfos.clear();
}

template <class TInfo>
void CLongToFnInfoMap<TInfo>::Write(CFileStream& fs) {
  fs.WriteInt(1);
  fs.WriteInt(GetCount());
  for (auto& [id, p] : m_mapInfos) {
    fs.WriteInt(id);
    if (p) {
      p->Write(fs);
    } else {
      // A null entry is written as a default record to keep the count right; it reads back as a
      // real record.
      TInfo blank;
      blank.Write(fs);
    }
  }
}

template <class TInfo>
bool CLongToFnInfoMap<TInfo>::Read(CFileStream& fs) {
  int32_t count = 0;
  // An entry holds at least its id and a record's version word.
  if (!ReadListHeader(fs, 8, count, "CLongToFnInfoMap")) return false;
  // Entries are collected first so that damage halfway leaves the map untouched. If an id occurs
  // twice, the later entry wins.
  std::vector<std::pair<int32_t, TInfo>> entries;
  for (int32_t i = 0; i < count; ++i) {
    int32_t id = 0;
    TInfo info;
    if (!fs.ReadInt(id) || !info.Read(fs)) {
      LogMessage(LOG_ERROR, "CLongToFnInfoMap::Read - entry %d damaged or cut short\n", i);
      return false;
    }
    entries.emplace_back(id, info);
  }
  for (const auto& [id, info] : entries) Add(id, info);
  return true;
}

template class CLongToFnInfoMap<CActionFnInfo>;
template class CLongToFnInfoMap<CPrecondFnInfo>;

template <class TMap>
bool CEventFnSet<TMap>::Write(CFileStream& fs) {
  fs.WriteInt(m_nVersion);
  fs.WriteInt(m_nSetWord);
  m_mapStrToLong.Write(fs);
  m_mapLongToStr.Write(fs);
  m_listStrings.Write(fs);
  m_mapInfos.Write(fs);
  return true;
}

template <class TMap>
bool CEventFnSet<TMap>::Read(CFileStream& fs) {
  int32_t version = 0;
  if (!fs.ReadInt(version)) return false;
  // The version word is written back unchanged: a refused one is not kept.
  if (version != 1) {
    LogMessage(LOG_ERROR, "CEventFnSet::Read - unknown version (%d)\n", version);
    return false;
  }
  // Stops at the first failing part, but what was read before it is not undone.
  if (!fs.ReadInt(m_nSetWord) || !m_mapStrToLong.Read(fs) || !m_mapLongToStr.Read(fs) ||
      !m_listStrings.Read(fs) || !m_mapInfos.Read(fs)) {
    LogMessage(LOG_ERROR, "CEventFnSet::Read - registry damaged or cut short\n");
    return false;
  }
  return true;
}

template <class TMap>
void CEventFnSet<TMap>::Clear(bool bDelete) {
  m_mapStrToLong.RemoveAll();
  m_mapLongToStr.m_mapValues.clear();
  m_listStrings.RemoveAll();
  if (bDelete) m_mapInfos.Clear(true);
  m_nSetWord = -1;
}

template class CEventFnSet<CLongToActionFnInfoMap>;
template class CEventFnSet<CLongToPrecondFnInfoMap>;
