// Where waves run on water: the wave records that terrain-object placements and the battlefield
// keep, and their list. The battlefield's wave effect reads the two parameters and the heading.
#pragma once

#include <cstdint>
#include <list>

#include "foundation/geometry/Orientation.h"
#include "foundation/geometry/Point2i.h"

class CFileStream;

class CWaterWave {
 public:
  CWaterWave() = default;
  virtual ~CWaterWave() = default;

  // Version 1.
  virtual bool Write(CFileStream& fs) const;
  // Version 1 only; another version reads nothing more (true). False (logged) when cut short.
  virtual bool Read(CFileStream& fs);

  int32_t m_nReserved = 0;
  int32_t m_nID = -1;
  CPoint2i m_ptPosition{-1000, -1000};
  double m_dParamA = -1.0;
  COrientation m_Orientation;
  double m_dParamB = -1.0;
  int32_t m_nReserved2 = 0;
};

class CWaterWaveList {
 public:
  CWaterWaveList() = default;
  virtual ~CWaterWaveList() { Clear(true); }
  CWaterWaveList(const CWaterWaveList&) = delete;
  CWaterWaveList& operator=(const CWaterWaveList&) = delete;

  // Version 1, count, the waves.
  virtual bool Write(CFileStream& fs) const;
  // Appends the waves of a list record (the version is not checked). A count that cannot fit the
  // bytes left, or a cut wave, is refused (logged) and appends nothing.
  virtual bool Read(CFileStream& fs);
  void Clear(bool bDeleteWaves);
  int GetCount() const { return static_cast<int>(m_lstWaves.size()); }

  // Wave paths: walking, bounds and joining lists.
  // Appends the other list's wave pointers; the waves stay the other list's (empty this list
  // with Clear(false) before either is destroyed).
  void AppendAll(const CWaterWaveList& other);
  // Position of the wave with the greatest x (y when bByY), the first of equals; unset when
  // empty.
  CPoint2i GetMaxPoint(bool bByY) const;
  // The same for the smallest; (2147483647, 2147483647) when empty.
  CPoint2i GetMinPoint(bool bByY) const;
  // The wave before: null for the first wave and for null; the last wave for one not in the
  // list.
  CWaterWave* GetPrevious(const CWaterWave* pWave) const;
  // The wave after, the first after the last: null for null or an empty list; the first wave
  // for one not in the list.
  CWaterWave* GetNext(const CWaterWave* pWave) const;

  std::list<CWaterWave*> m_lstWaves;
};
