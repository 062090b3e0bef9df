/*
 * Stores texts under int keys and moves them to and from a versioned record. One Transfer walk
 * serves Write, Read and Describe, so the record and the digest list the same items in the same
 * order. Write and Read deal with the version word before the walk; the digest has none.
 */
#include "foundation/containers/IntToStrMap.h"

#include <cstring>
#include <utility>
#include <vector>

#include "foundation/io/FileStream.h"
#include "foundation/io/MapRecord.h"
#include "foundation/io/RecordDigest.h"
#include "foundation/io/RecordReader.h"
#include "foundation/io/RecordWriter.h"
#include "foundation/strings/MyString.h"

void CIdToStrMap::SetAt(int32_t nKey, const char* pszText) {
  m_mapValues[nKey] = pszText ? pszText : "";
}

bool CIdToStrMap::Lookup(int32_t nKey, char* pBuffer, int nSize) const {
  auto it = m_mapValues.find(nKey);
  if (it == m_mapValues.end()) return false;
  if (pBuffer && nSize > 0) std::strncpy(pBuffer, it->second.c_str(), static_cast<size_t>(nSize));
  return true;
}

template <class Io>
void CIdToStrMap::Transfer(Io& io) {
  int32_t nCount = static_cast<int32_t>(m_mapValues.size());
  TransferMapCount(io, nCount, kMinMapEntryBytes);
  if constexpr (!Io::kWriting) {
    // Entries are gathered here first, so a record that fails halfway leaves the map untouched.
    std::vector<std::pair<int32_t, std::string>> entries;
    for (int32_t i = 0; i < nCount && io.Ok(); ++i) {
      int32_t nKey = 0;
      CMyString text;
      io.Value(nKey, "key");
      TransferMapText(io, text, "text");
      entries.emplace_back(nKey, std::move(text.m_strText));
    }
    if (!io.Ok()) return;
    // A key already in the map takes the record's text, and of a key repeated in the record the
    // last one wins.
    for (auto& [key, text] : entries) m_mapValues[key] = text;
  } else {
    for (auto& [key, value] : m_mapValues) {
      int32_t nKey = key;
      // The walk hands out copies, so the stored key and text stay out of its reach.
      CMyString text(value);
      io.Value(nKey, "key");
      TransferMapText(io, text, "text");
    }
  }
}

bool CIdToStrMap::Write(CFileStream& fs) {
  fs.WriteInt(MAP_RECORD_VERSION);
  CRecordWriter io(fs);
  Transfer(io);
  return !fs.HasError();
}

bool CIdToStrMap::Read(CFileStream& fs) {
  if (!ReadMapVersion(fs, "CIdToStrMap")) return false;
  CRecordReader io(fs);
  Transfer(io);
  return io.Ok() || LogMapFailure("CIdToStrMap", io.Failed());
}

void CIdToStrMap::Describe(CRecordDigest& io) { Transfer(io); }
