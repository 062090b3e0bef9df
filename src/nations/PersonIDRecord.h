// A person list stored as ids inside another record (version 1, count, ids): written from the
// linked persons and the ids still waiting for the link pass, read into the waiting ids. Walks
// name it as one item.
#pragma once

#include <string>

class CFileStream;
class CIntList;
class CPersonList;

class CPersonIDRecord {
 public:
  CPersonIDRecord(CPersonList& list, CIntList& pending) : m_list(list), m_pending(pending) {}
  bool Write(CFileStream& fs);
  // The waiting ids are replaced only when the whole record was read.
  [[nodiscard]] bool Read(CFileStream& fs);
  // The stored ids as a digest shows them, comma-separated, in order.
  std::string DescribeValue() const;

 private:
  CPersonList& m_list;
  CIntList& m_pending;
};
