/*
 * Fills, searches and copies the map and stores it as a versioned record. Write and Read handle
 * the version word themselves, then hand a writer or reader to Transfer, whose single walk serves
 * both directions, so the two layouts stay alike.
 */
#include "foundation/containers/UIntMap.h"

#include <utility>
#include <vector>

#include "foundation/io/FileStream.h"
#include "foundation/io/MapRecord.h"
#include "foundation/io/RecordReader.h"
#include "foundation/io/RecordWriter.h"

namespace {
constexpr int32_t UINT_MAP_RECORD_VERSION = 1;
constexpr uint32_t kEntryBytes = 8;
}  // namespace

CUIntMap& CUIntMap::operator=(const CUIntMap& other) {
  if (this != &other) {
    RemoveAll();
    for (const auto& [key, value] : other.m_mapValues) m_mapValues[key] = value;
  }
  return *this;
}

bool CUIntMap::Find(uint32_t nKey, uint32_t& nValue) const {
  auto it = m_mapValues.find(nKey);
  if (it == m_mapValues.end()) return false;
  nValue = it->second;
  return true;
}

template <class Io>
void CUIntMap::Transfer(Io& io) {
  std::vector<std::pair<uint32_t, uint32_t>> entries;
  // Map keys are const, while the walk needs items it can also read into, so the pairs go through
  // a vector.
  if constexpr (Io::kWriting) entries.assign(m_mapValues.begin(), m_mapValues.end());
  int32_t nCount = static_cast<int32_t>(entries.size());
  TransferMapCount(io, nCount, kEntryBytes);
  if constexpr (!Io::kWriting) {
    // Must come before the resize: a negative count cast to size_t would ask for an enormous
    // vector.
    if (!io.Ok()) return;
    entries.resize(static_cast<size_t>(nCount));
  }
  for (auto& [nKey, nValue] : entries) {
    io.Value(nKey, "key");
    io.Value(nValue, "value");
  }
  // The map is touched only here, after the last pair; if a key occurs twice in the record, the
  // later value stays.
  if constexpr (!Io::kWriting)
    if (io.Ok())
      for (const auto& [nKey, nValue] : entries) SetAt(nKey, nValue);
}

bool CUIntMap::Write(CFileStream& fs) {
  bool ok = fs.WriteInt(UINT_MAP_RECORD_VERSION);
  CRecordWriter io(fs);
  Transfer(io);
  return ok && !fs.HasError();
}

bool CUIntMap::Read(CFileStream& fs) {
  int32_t version = 0;
  if (!fs.ReadInt(version) || version != UINT_MAP_RECORD_VERSION) return false;
  CRecordReader io(fs);
  Transfer(io);
  return io.Ok();
}

std::string CUIntMap::DescribeValue() const {
  std::string s;
  for (const auto& [nKey, nValue] : m_mapValues)
    s += (s.empty() ? "" : ",") + std::to_string(nKey) + ":" + std::to_string(nValue);
  return s;
}
