// The two registries the event database carries: the action functions and the precondition
// functions that events may name. Nothing looks anything up in them; they are read from the
// event database and the saved campaign, written into saved campaigns and emptied with the
// campaign, so they must come back exactly as they were read.
#pragma once

#include <cstdint>
#include <map>

#include "foundation/containers/IntToStrMap.h"
#include "foundation/containers/StrToIntMap.h"
#include "foundation/strings/MyString.h"
#include "foundation/strings/StringList.h"

class CFileStream;
class CRecordDigest;

constexpr int EVENT_FN_FLAG_COUNT = 34;
constexpr int32_t EVENT_FN_INFO_VERSION = 3;
constexpr int32_t EVENT_FN_OLDEST_INFO_VERSION = 1;
// The version from which all six later flags are stored.
constexpr int32_t EVENT_FN_V2_SIX_LATER_FLAGS = 2;
// The version from which the texts are stored terminated, not in fixed blocks.
constexpr int32_t EVENT_FN_V3_TERMINATED_TEXTS = 3;
static_assert(EVENT_FN_OLDEST_INFO_VERSION < EVENT_FN_V2_SIX_LATER_FLAGS);
static_assert(EVENT_FN_OLDEST_INFO_VERSION < EVENT_FN_V3_TERMINATED_TEXTS);
// The registries' own version.
constexpr int32_t EVENT_FN_SET_VERSION = 1;

// One function's description: the same fields for actions and preconditions.
class CEventFnInfo {
 public:
  // Versions 1 to 3; another version is refused (false) after its version word, and so is a
  // record cut short.
  [[nodiscard]] bool Read(CFileStream& fs);
  // Version 3; sets the version word.
  bool Write(CFileStream& fs);
  void Describe(CRecordDigest& io);

  int32_t m_nID = -1;
  int32_t m_nSecondWord = -1;
  CMyString m_strName;
  uint8_t m_abyFlags[EVENT_FN_FLAG_COUNT] = {};
  CMyString m_strDescription;
  int32_t m_nVersion = -1;

 private:
  template <class Io>
  void Transfer(Io& io, int32_t nVersion);
};

class CActionFnInfo : public CEventFnInfo {};
class CPrecondFnInfo : public CEventFnInfo {};

// An owning map from function id (ascending) to description.
template <class TInfo>
class CLongToFnInfoMap {
 public:
  CLongToFnInfoMap() = default;
  CLongToFnInfoMap(const CLongToFnInfoMap&) = delete;
  CLongToFnInfoMap& operator=(const CLongToFnInfoMap&) = delete;
  virtual ~CLongToFnInfoMap() { Clear(true); }

  // Stores a copy of the record under the id; a record held there before is deleted.
  void Add(int32_t nID, const TInfo& info);
  // Removes every entry, deleting the records when asked.
  void Clear(bool bDelete);
  // Version 1, count, then (id, record) in ascending id order.
  void Write(CFileStream& fs);
  // Adds the record's entries to the map. A list of another version, a count beyond the bytes
  // left or a damaged entry is refused (false) and adds nothing.
  [[nodiscard]] bool Read(CFileStream& fs);
  // The records by id.
  void Describe(CRecordDigest& io);
  int GetCount() const { return static_cast<int>(m_mapInfos.size()); }

  std::map<int32_t, TInfo*> m_mapInfos;  // owned

 private:
  template <class Io>
  void Transfer(Io& io);
};

class CLongToActionFnInfoMap : public CLongToFnInfoMap<CActionFnInfo> {};
class CLongToPrecondFnInfoMap : public CLongToFnInfoMap<CPrecondFnInfo> {};

// A registry: three look-up containers and the information map.
template <class TMap>
class CEventFnSet {
 public:
  // Version word, set word, string-to-number map, number-to-string map, string list, information
  // map; true.
  bool Write(CFileStream& fs);
  // A registry of another version than 1 is refused after its version word; a damaged part
  // fails the read. The containers are not emptied first.
  [[nodiscard]] bool Read(CFileStream& fs);
  // Empties the three containers and (only when asked) the information map; the set word
  // becomes -1, the version word stays.
  void Clear(bool bDelete);
  void Describe(CRecordDigest& io);

  int32_t m_nVersion = 1;
  CStrToLongMap m_mapStrToLong;
  CLongToStrMap m_mapLongToStr;
  CStringList m_listStrings;
  TMap m_mapInfos;
  int32_t m_nSetWord = -1;

 private:
  template <class Io>
  void Transfer(Io& io);
};

class CEventActionSet : public CEventFnSet<CLongToActionFnInfoMap> {};
class CEventPrecondSet : public CEventFnSet<CLongToPrecondFnInfoMap> {};
