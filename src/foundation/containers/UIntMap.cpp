#include "foundation/containers/UIntMap.h"

#include <utility>
#include <vector>

#include "foundation/io/FileStream.h"
#include "foundation/io/MapRecord.h"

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

bool CUIntMap::Write(CFileStream& fs) {
  bool ok = WriteMapHeader(fs, m_mapValues.size());
  for (const auto& [key, value] : m_mapValues) {
    ok = fs.WriteValue(key) && ok;
    ok = fs.WriteValue(value) && ok;
  }
  return ok;
}

bool CUIntMap::Read(CFileStream& fs) {
  int32_t count = 0;
  if (!ReadMapHeader(fs, 8, count)) return false;
  std::vector<std::pair<uint32_t, uint32_t>> entries(static_cast<size_t>(count));
  for (auto& [key, value] : entries)
    if (!fs.ReadValue(key) || !fs.ReadValue(value)) return false;
  for (const auto& [key, value] : entries) SetAt(key, value);
  return true;
}

std::string CUIntMap::DescribeValue() const {
  std::string s;
  for (const auto& [nKey, nValue] : m_mapValues)
    s += (s.empty() ? "" : ",") + std::to_string(nKey) + ":" + std::to_string(nValue);
  return s;
}
