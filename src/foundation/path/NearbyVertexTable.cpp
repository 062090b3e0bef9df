/*
 * Holds an array of 16-bit entries sized from an owning path map and moves it to and from a binary
 * record. Attach sets the owner and the size. After that, ReadRecord accepts only a record whose
 * count matches the owner's grid, and Write takes its count from the owner rather than from the
 * array. The owner is kept as a plain pointer, so the map must outlive the table or Clear must be
 * called first.
 */
#include "foundation/path/NearbyVertexTable.h"

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/path/PathMapInformation.h"

namespace {
uint64_t CellCount(const CPathMapInformation& map) {
  if (map.GetColumns() <= 0 || map.GetRows() <= 0) return 0;
  return static_cast<uint64_t>(map.GetColumns()) * static_cast<uint64_t>(map.GetRows());
}
}  // namespace

bool CNearbyVertexTable::Attach(const CPathMapInformation& owner) {
  if (!owner.HasGrid()) {
    LogMessage(LOG_WARNING, "CNearbyVertexTable::Attach() - the path map has no grid\n");
    return false;
  }
  m_pOwner = &owner;
  m_pIndices.assign(static_cast<size_t>(CellCount(owner)), 0);
  return true;
}

void CNearbyVertexTable::Clear() {
  m_pIndices.clear();
  m_pIndices.shrink_to_fit();
  m_pOwner = nullptr;
}

uint16_t CNearbyVertexTable::GetAt(int nIndex) const {
  if (nIndex < 0 || nIndex >= GetCount()) return 0xFFFF;
  return m_pIndices[static_cast<size_t>(nIndex)];
}

void CNearbyVertexTable::SetAt(int nIndex, uint16_t nValue) {
  if (nIndex >= 0 && nIndex < GetCount()) m_pIndices[static_cast<size_t>(nIndex)] = nValue;
}

CNearbyVertexTable::EReadResult CNearbyVertexTable::ReadRecord(CFileStream& fs) {
  int32_t version = 0;
  if (!fs.ReadInt(version)) {
    LogMessage(LOG_WARNING, "CNearbyVertexTable::Read() - the table is cut off\n");
    return EReadResult::Cut;
  }
  if (version != 1 && version != 2) {
    LogMessage(LOG_WARNING, "CNearbyVertexTable::Read() - unknown table version %d\n", version);
    return EReadResult::Refused;
  }
  // Version 1 has no presence byte and goes straight on to the count.
  if (version == 2) {
    uint8_t present = 0;
    if (!fs.ReadValue(present)) {
      LogMessage(LOG_WARNING, "CNearbyVertexTable::Read() - the table is cut off\n");
      return EReadResult::Cut;
    }
    // A record marked absent ends here, as Write puts nothing after a zero presence byte.
    if (present == 0) return EReadResult::Refused;
  }
  int32_t count = 0;
  // The sign test comes before the cast, which would turn a negative count into a huge one; each
  // entry takes two bytes.
  if (!fs.ReadInt(count) || count < 0 || static_cast<uint64_t>(count) * 2u > fs.GetRemaining()) {
    LogMessage(LOG_WARNING, "CNearbyVertexTable::Read() - %d entries do not fit the file\n", count);
    return EReadResult::Cut;
  }
  const size_t bytes = static_cast<size_t>(count) * 2u;
  if (!m_pOwner) {
    // A table that belongs to no path map reads its entries and drops them.
    fs.SeekRelative(static_cast<int32_t>(bytes));
    m_pIndices.clear();
    return EReadResult::Read;
  }
  const uint64_t expected = CellCount(*m_pOwner);
  // The grid is measured again here, so entries attached at another size also refuse the record;
  // an empty array accepts the grid's count.
  if (static_cast<uint64_t>(count) != expected ||
      (!m_pIndices.empty() && m_pIndices.size() != expected)) {
    LogMessage(LOG_WARNING,
               "CNearbyVertexTable::Read() - %d entries for a path map of %llu cells\n", count,
               static_cast<unsigned long long>(expected));
    fs.SeekRelative(static_cast<int32_t>(bytes));
    return EReadResult::Refused;
  }
  // Reading into a separate buffer keeps the current entries intact if the read fails.
  std::vector<uint16_t> values(static_cast<size_t>(count));
  if (count > 0 && !fs.Read(values.data(), bytes)) {
    LogMessage(LOG_WARNING, "CNearbyVertexTable::Read() - the table is cut off\n");
    return EReadResult::Cut;
  }
  m_pIndices.swap(values);
  return EReadResult::Read;
}

bool CNearbyVertexTable::Write(CFileStream& fs) const {
  bool ok = fs.WriteInt(2);
  const uint8_t present = m_pOwner ? 1 : 0;
  // The write stands before "&& ok" so that it still runs after an earlier failure.
  ok = fs.WriteValue(present) && ok;
  if (!m_pOwner) return ok;
  const uint64_t count = CellCount(*m_pOwner);
  ok = fs.WriteInt(static_cast<int32_t>(count)) && ok;
  // With 6 cells and 4 entries held, the last two are written as 0xFFFF.
  std::vector<uint16_t> values(static_cast<size_t>(count), 0xFFFF);
  for (size_t i = 0; i < values.size() && i < m_pIndices.size(); ++i) values[i] = m_pIndices[i];
  if (!values.empty()) ok = fs.Write(values.data(), values.size() * 2u) && ok;
  return ok;
}
