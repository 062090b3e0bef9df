// The base of the army, division and battalion formation lists: one ordered list of formation
// pointers with the lookups every kind shares. The destructor frees only the nodes; the lists a
// formation set reads own their formations and the set deletes them (Clear(true)).
#pragma once

#include <cstdint>
#include <list>
#include <vector>

#include "command/RecordRead.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"

class CFormation;

constexpr int32_t FORMATION_LIST_RECORD_VERSION = 2;

class CFormationList {
 public:
  CFormationList() = default;
  CFormationList(const CFormationList&) = delete;
  CFormationList& operator=(const CFormationList&) = delete;
  virtual ~CFormationList() = default;

  void Clear(bool bDeleteFormations);
  int GetCount() const { return static_cast<int>(m_lstFormations.size()); }
  CFormation* GetFirst() const {
    return m_lstFormations.empty() ? nullptr : m_lstFormations.front();
  }

  CFormation* FindByID(int32_t nID) const;
  // Null when empty; else the formation at RandomInt(0, count - 1) of stream 0.
  CFormation* GetRandom() const;
  // A random one of those sharing a bit with the type; the first formation when none does.
  CFormation* GetRandomForOrderType(uint32_t dwType) const;
  // After the last one, or for an id not listed, the first formation's id (-1 when empty).
  int32_t GetNextID(int32_t nID) const;
  // Before the first one, or for an id not listed, the last formation's id (-1 when empty).
  int32_t GetPrevID(int32_t nID) const;
  // 8 when listed, else the first formation's id, -1 when empty.
  int32_t GetDefaultID() const;

  std::list<CFormation*> m_lstFormations;

 protected:
  // Version 2, the count, every record.
  bool WriteFormations(CFileStream& fs) const;
  // Reads the count and that many records made by `create`, appending them. A count beyond the
  // bytes left (each record takes at least nMinRecordBytes) or a record that fails refuses the
  // whole list: nothing of it is appended, false.
  template <class TFormation>
  bool ReadFormations(CFileStream& fs, uint32_t nMinRecordBytes, const char* pszClass);
};

// Instantiated by the list of each kind in its own source.

template <class TFormation>
bool CFormationList::ReadFormations(CFileStream& fs, uint32_t nMinRecordBytes,
                                    const char* pszClass) {
  int32_t count = 0;
  if (!fs.ReadInt(count) || !CMD_CountFits(fs, count, nMinRecordBytes)) {
    LogMessage(LOG_WARNING, "Error in %s::Read - count %d exceeds the record\n", pszClass, count);
    return false;
  }
  std::vector<TFormation*> read;
  read.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    auto* p = new TFormation(0);
    if (!p->Read(fs)) {
      LogMessage(LOG_WARNING, "Error in %s::Read - formation %d of %d unreadable\n", pszClass, i,
                 count);
      delete p;
      for (TFormation* q : read) delete q;
      return false;
    }
    read.push_back(p);
  }
  for (TFormation* p : read) m_lstFormations.push_back(p);
  return true;
}
