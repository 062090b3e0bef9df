/*
 * Stores a set of ints as a version word, a count and the values. Reading goes through a temporary
 * vector, so a record that fails midway adds nothing to the set.
 */
#include "nations/IntSet.h"

#include <vector>

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/io/RecordReader.h"
#include "foundation/io/RecordWriter.h"

namespace {
constexpr int32_t INT_SET_RECORD_VERSION = 2;
// Version 1 stored the same items.
constexpr int32_t INT_SET_OLDEST_RECORD_VERSION = 1;
}  // namespace

template <class Io>
void CIntSet::Transfer(Io& io) {
  std::vector<int32_t> values;
  // When reading, the vector stays empty here, so the count below starts at 0 until the record
  // supplies it.
  if constexpr (Io::kWriting) values.assign(m_setValues.begin(), m_setValues.end());
  int32_t nCount = static_cast<int32_t>(values.size());
  io.Count(nCount, sizeof(int32_t), "count");
  // The count was checked against the bytes left before this allocation.
  if constexpr (!Io::kWriting) values.resize(static_cast<size_t>(nCount));
  io.Values(values.data(), values.size(), "values");
  // Inserting into the set drops duplicates, so a record with 4, 4, 9 gives two values.
  if constexpr (!Io::kWriting)
    if (io.Ok()) m_setValues.insert(values.begin(), values.end());
}

bool CIntSet::Write(CFileStream& fs) {
  fs.WriteInt(INT_SET_RECORD_VERSION);
  CRecordWriter io(fs);
  Transfer(io);
  return true;
}

bool CIntSet::Read(CFileStream& fs) {
  // Emptied before the version is checked, so each failure leaves an empty set.
  RemoveAll();
  int32_t version = 0;
  if (!fs.ReadInt(version)) return false;
  if (version < INT_SET_OLDEST_RECORD_VERSION || version > INT_SET_RECORD_VERSION) {
    LogMessage(LOG_ERROR, "CIntSet::Read - unknown version (%d)\n", version);
    return false;
  }
  CRecordReader io(fs);
  Transfer(io);
  if (!io.Ok()) LogMessage(LOG_ERROR, "CIntSet::Read - set cut short at the %s\n", io.Failed());
  return io.Ok();
}

std::string CIntSet::DescribeValue() const {
  std::string s;
  // The comma goes before each value but the first: 3, 7 and 12 give 3,7,12.
  for (int32_t n : m_setValues) s += (s.empty() ? "" : ",") + std::to_string(n);
  return s;
}
