/*
 * Stores ints under text keys and moves them to and from a versioned record. Write, Read and
 * Describe run the same Transfer walk, which puts the text before its value; only Write and Read
 * handle a version word, ahead of the walk.
 */
#include "foundation/containers/StrToIntMap.h"

#include <utility>
#include <vector>

#include "foundation/io/FileStream.h"
#include "foundation/io/MapRecord.h"
#include "foundation/io/RecordDigest.h"
#include "foundation/io/RecordReader.h"
#include "foundation/io/RecordWriter.h"
#include "foundation/strings/MyString.h"

void CStrToIdMap::SetAt(const char* pszKey, int32_t nValue) {
  // A null key is ignored, as a std::string cannot be built from a null pointer.
  if (pszKey) m_mapValues[pszKey] = nValue;
}

bool CStrToIdMap::Lookup(const char* pszKey, int32_t& nValue) const {
  if (!pszKey) return false;
  auto it = m_mapValues.find(pszKey);
  if (it == m_mapValues.end()) return false;
  nValue = it->second;
  return true;
}

template <class Io>
void CStrToIdMap::Transfer(Io& io) {
  int32_t nCount = static_cast<int32_t>(m_mapValues.size());
  TransferMapCount(io, nCount, kMinMapEntryBytes);
  if constexpr (!Io::kWriting) {
    // Nothing reaches the map until the whole record has been read.
    std::vector<std::pair<std::string, int32_t>> entries;
    for (int32_t i = 0; i < nCount && io.Ok(); ++i) {
      CMyString text;
      int32_t nValue = 0;
      TransferMapText(io, text, "text");
      io.Value(nValue, "value");
      entries.emplace_back(std::move(text.m_strText), nValue);
    }
    if (!io.Ok()) return;
    // Entries merge into the map: existing keys get the record's value, and the last of repeated
    // keys wins.
    for (auto& [text, value] : entries) m_mapValues[text] = value;
  } else {
    for (auto& [key, value] : m_mapValues) {
      // Map keys are const, so the walk gets a copy of the text.
      CMyString text(key);
      TransferMapText(io, text, "text");
      io.Value(value, "value");
    }
  }
}

bool CStrToIdMap::Write(CFileStream& fs) {
  fs.WriteInt(MAP_RECORD_VERSION);
  CRecordWriter io(fs);
  Transfer(io);
  return !fs.HasError();
}

bool CStrToIdMap::Read(CFileStream& fs) {
  if (!ReadMapVersion(fs, "CStrToIdMap")) return false;
  CRecordReader io(fs);
  Transfer(io);
  return io.Ok() || LogMapFailure("CStrToIdMap", io.Failed());
}

void CStrToIdMap::Describe(CRecordDigest& io) { Transfer(io); }
