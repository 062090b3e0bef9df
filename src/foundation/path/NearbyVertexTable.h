// One 16-bit graph-vertex index per cell of a path map, in cell-index order (row x columns +
// column); the campaign screen stores the nearest highway vertex of every cell in it (0xFFFF for
// none). The path map whose grid fixes the count is the owner.
#pragma once

#include <cstdint>
#include <vector>

class CFileStream;
class CPathMapInformation;

class CNearbyVertexTable {
 public:
  CNearbyVertexTable() = default;
  CNearbyVertexTable(const CNearbyVertexTable&) = delete;
  CNearbyVertexTable& operator=(const CNearbyVertexTable&) = delete;
  ~CNearbyVertexTable() = default;

  // Sets the owner and allocates one entry per cell of its grid (all 0). False (nothing
  // changed, logged) when the owner has no grid.
  bool Attach(const CPathMapInformation& owner);
  // Frees the entries and forgets the owner.
  void Clear();

  bool HasOwner() const { return m_pOwner != nullptr; }
  int GetCount() const { return static_cast<int>(m_pIndices.size()); }
  // 0xFFFF for an index outside the table.
  uint16_t GetAt(int nIndex) const;
  void SetAt(int nIndex, uint16_t nValue);

  // How a record read ended: taken, refused whole (the stream stands after the record, or after
  // its version word for an unknown version), or cut off by the end of the file.
  enum class EReadResult { Read, Refused, Cut };

  // Versions 1 and 2. With an owner the count must equal its cell count (and the entries already
  // attached); without one the entries are read past and dropped. Failures are logged and leave
  // the entries as they were.
  [[nodiscard]] bool Read(CFileStream& fs) { return ReadRecord(fs) == EReadResult::Read; }
  [[nodiscard]] EReadResult ReadRecord(CFileStream& fs);
  // Version 2; the presence byte is 1 when an owner is set, followed by the owner's cell count
  // and the entries (0xFFFF where the table holds none). True when every byte was written.
  bool Write(CFileStream& fs) const;

  std::vector<uint16_t> m_pIndices;
  const CPathMapInformation* m_pOwner = nullptr;
};
