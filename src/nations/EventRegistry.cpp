/*
 * Stores, reads and digests the two function registries, each made of three look-up containers and
 * an owning map from id to description. CEventFnSet::Transfer passes through the parts in stored
 * order and leaves the map to CLongToFnInfoMap, which in turn has each CEventFnInfo handle its own
 * version. Three versions of a description can be read and the newest is written. The map takes
 * over entries only once all of them have been read, whereas a registry that fails midway keeps
 * the parts already read, and CEventRecord::Read then empties it.
 */
#include "nations/EventRegistry.h"

#include <memory>
#include <type_traits>
#include <vector>

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/io/RecordDigest.h"
#include "foundation/io/RecordReader.h"
#include "foundation/io/RecordWriter.h"
#include "nations/RecordIO.h"

namespace {
constexpr size_t kOldNameWidth = 257;
constexpr size_t kOldDescriptionWidth = 514;
// The flag array is stored in two runs with the description between them: 28 flags before it and
// 34 - 28 = 6 after it, or 4 in the first version.
constexpr int kFlagsBeforeDescription = 28;
constexpr size_t kFirstVersionLaterFlags = 4;
// An entry holds at least its id and a record's version word.
constexpr uint32_t kMinInfoEntryBytes = 8;
}  // namespace

// Version 1 has block texts and 32 flags, version 2 block texts and 34 flags, version 3 terminated
// texts and 34 flags. Reading with the wrong version would misplace all the fields from the name
// on.
template <class Io>
void CEventFnInfo::Transfer(Io& io, int32_t v) {
  io.Value(m_nID, "id");
  io.Value(m_nSecondWord, "second word");
  if (v >= EVENT_FN_V3_TERMINATED_TEXTS)
    io.String(m_strName, "name");
  else
    TransferBlockText(io, m_strName, kOldNameWidth, "name");
  io.Values(m_abyFlags, kFlagsBeforeDescription, "flags");
  if (v >= EVENT_FN_V3_TERMINATED_TEXTS)
    io.String(m_strDescription, "description");
  else
    TransferBlockText(io, m_strDescription, kOldDescriptionWidth, "description");
  // The first version stored four of the six later flags; the last two keep 0.
  const size_t nTail = v >= EVENT_FN_V2_SIX_LATER_FLAGS
                           ? EVENT_FN_FLAG_COUNT - kFlagsBeforeDescription
                           : kFirstVersionLaterFlags;
  // A version 1 record fills flags 28 to 31 here; 32 and 33 are not touched, so they rely on the
  // zeros of a fresh object.
  io.Values(m_abyFlags + kFlagsBeforeDescription, nTail, "later flags");
}

bool CEventFnInfo::Read(CFileStream& fs) {
  int32_t version = 0;
  if (!fs.ReadInt(version)) return false;
  m_nVersion = version;
  if (version < EVENT_FN_OLDEST_INFO_VERSION || version > EVENT_FN_INFO_VERSION) {
    LogMessage(LOG_ERROR, "CEventFnInfo::Read - unknown version (%d)\n", version);
    return false;
  }
  CRecordReader io(fs);
  Transfer(io, version);
  if (!io.Ok())
    LogMessage(LOG_ERROR, "CEventFnInfo::Read - record %d cut short at the %s\n", m_nID,
               io.Failed());
  return io.Ok();
}

bool CEventFnInfo::Write(CFileStream& fs) {
  m_nVersion = EVENT_FN_INFO_VERSION;
  fs.WriteInt(m_nVersion);
  CRecordWriter io(fs);
  Transfer(io, m_nVersion);
  return true;
}

void CEventFnInfo::Describe(CRecordDigest& io) { Transfer(io, EVENT_FN_INFO_VERSION); }

template <class TInfo>
void CLongToFnInfoMap<TInfo>::Add(int32_t nID, const TInfo& info) {
  // The copy is made before the old record is deleted, so info may refer to the very record being
  // replaced, and a failed allocation leaves the map as it was.
  auto copy = std::make_unique<TInfo>(info);
  // A new id gets a null slot here, which makes the delete below do nothing.
  TInfo*& slot = m_mapInfos[nID];
  delete slot;
  slot = copy.release();
}

template <class TInfo>
void CLongToFnInfoMap<TInfo>::Clear(bool bDelete) {
  if (bDelete)
    for (auto& [id, p] : m_mapInfos) delete p;
  m_mapInfos.clear();
}

template <class TInfo>
template <class Io>
void CLongToFnInfoMap<TInfo>::Transfer(Io& io) {
  int32_t nCount = GetCount();
  // On reading, nCount becomes the stored count, checked against 8 bytes for each entry: 80 bytes
  // left allow at most 10.
  io.Count(nCount, kMinInfoEntryBytes, "count");
  if constexpr (!Io::kWriting) {
    // Entries are gathered by value first, so a damaged one leaves the map unchanged. Should an id
    // occur twice, the later entry wins, because Add replaces the earlier.
    std::vector<std::pair<int32_t, TInfo>> entries;
    for (int32_t i = 0; i < nCount && io.Ok(); ++i) {
      int32_t nID = 0;
      TInfo info;
      io.Value(nID, "id");
      io.Record(info, "information");
      if (io.Ok()) entries.emplace_back(nID, info);
    }
    if (io.Ok())
      for (const auto& [nID, info] : entries) Add(nID, info);
  } else {
    for (auto& [id, p] : m_mapInfos) {
      int32_t nID = id;
      TInfo blank;  // a null entry is stored as a record of the defaults
      TInfo& info = p ? *p : blank;
      // The digest also takes this branch and receives each record under its id, where the writer
      // stores the id as a value in front of the record.
      if constexpr (std::is_same_v<Io, CRecordDigest>) {
        io.Element(info, nID);
      } else {
        io.Value(nID, "id");
        io.Record(info, "information");
      }
    }
  }
}

template <class TInfo>
void CLongToFnInfoMap<TInfo>::Write(CFileStream& fs) {
  fs.WriteInt(RECORD_LIST_VERSION);
  CRecordWriter io(fs);
  Transfer(io);
}

template <class TInfo>
bool CLongToFnInfoMap<TInfo>::Read(CFileStream& fs) {
  if (!ReadListVersion(fs, "CLongToFnInfoMap")) return false;
  CRecordReader io(fs);
  Transfer(io);
  return io.Ok() || LogListFailure("CLongToFnInfoMap", io.Failed());
}

template <class TInfo>
void CLongToFnInfoMap<TInfo>::Describe(CRecordDigest& io) {
  Transfer(io);
}

// Other information types need a line here, as the member definitions are visible only in this
// source file.
template class CLongToFnInfoMap<CActionFnInfo>;
template class CLongToFnInfoMap<CPrecondFnInfo>;

// The set word and the containers are read straight into the members, with no staging; a caller
// that gets false from Read should expect a partly filled registry and call Clear(true).
template <class TMap>
template <class Io>
void CEventFnSet<TMap>::Transfer(Io& io) {
  io.Value(m_nSetWord, "set word");
  io.Record(m_mapStrToLong, "string to number map");
  io.Record(m_mapLongToStr, "number to string map");
  io.Record(m_listStrings, "strings");
  io.Record(m_mapInfos, "information map");
}

template <class TMap>
bool CEventFnSet<TMap>::Write(CFileStream& fs) {
  fs.WriteInt(m_nVersion);
  CRecordWriter io(fs);
  Transfer(io);
  return true;
}

template <class TMap>
bool CEventFnSet<TMap>::Read(CFileStream& fs) {
  int32_t version = 0;
  if (!fs.ReadInt(version)) return false;
  // The version word is written back unchanged: a refused one is not kept.
  if (version != EVENT_FN_SET_VERSION) {
    LogMessage(LOG_ERROR, "CEventFnSet::Read - unknown version (%d)\n", version);
    return false;
  }
  CRecordReader io(fs);
  Transfer(io);
  if (!io.Ok())
    LogMessage(LOG_ERROR, "CEventFnSet::Read - registry damaged or cut short at the %s\n",
               io.Failed());
  return io.Ok();
}

template <class TMap>
void CEventFnSet<TMap>::Describe(CRecordDigest& io) {
  Transfer(io);
}

template <class TMap>
void CEventFnSet<TMap>::Clear(bool bDelete) {
  m_mapStrToLong.RemoveAll();
  m_mapLongToStr.m_mapValues.clear();
  m_listStrings.RemoveAll();
  // Without bDelete the map keeps its records, so it remains their owner.
  if (bDelete) m_mapInfos.Clear(true);
  m_nSetWord = -1;
}

template class CEventFnSet<CLongToActionFnInfoMap>;
template class CEventFnSet<CLongToPrecondFnInfoMap>;
