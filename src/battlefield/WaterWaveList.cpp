/*
 * Stores the water waves of a battlefield as a list of raw pointers, saves and loads them, and
 * answers simple position and neighbour queries. The list and each wave write a version number
 * ahead of their data, and loading hands the waves to the list only once all of them have been
 * read. AppendAll shares pointers between lists, so only one of those lists may delete the waves
 * through Clear.
 */
#include "battlefield/WaterWaveList.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

#include "battlefield/RecordReading.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"

bool CWaterWave::Write(CFileStream& fs) const {
  bool ok = fs.WriteInt(1);
  // The call stands before "&& ok" so that it still runs after an earlier failure.
  ok = fs.WriteInt(m_nID) && ok;
  ok = m_ptPosition.Write(fs) && ok;
  ok = fs.WriteValue(m_dParamA) && ok;
  m_Orientation.Write(fs);
  ok = fs.WriteValue(m_dParamB) && ok;
  return ok && !fs.HasError();
}

bool CWaterWave::Read(CFileStream& fs) {
  int32_t version = 0;
  if (!fs.ReadInt(version)) {
    LogMessage(LOG_WARNING, "CWaterWave::Read - the record is cut short\n");
    return false;
  }
  if (version != 1) return true;
  // The fields are read into locals first, so a record that is cut short leaves the wave
  // unchanged.
  int32_t id = 0;
  CPoint2i pos;
  double a = 0.0;
  double b = 0.0;
  bool ok = fs.ReadInt(id) && pos.Read(fs) && fs.ReadValue(a);
  COrientation heading;
  ok = ok && ReadOrientationRecord(fs, heading);
  ok = ok && fs.ReadValue(b);
  if (!ok) {
    LogMessage(LOG_WARNING, "CWaterWave::Read - the record is cut short\n");
    return false;
  }
  m_nID = id;
  m_ptPosition = pos;
  m_dParamA = a;
  m_Orientation = heading;
  m_dParamB = b;
  return true;
}

bool CWaterWaveList::Write(CFileStream& fs) const {
  bool ok = fs.WriteInt(1);
  ok = fs.WriteInt(static_cast<int32_t>(m_lstWaves.size())) && ok;
  for (const CWaterWave* p : m_lstWaves) ok = p->Write(fs) && ok;
  return ok;
}

bool CWaterWaveList::Read(CFileStream& fs) {
  int32_t version = 0;
  int32_t count = 0;
  // Each wave takes at least the 4 bytes of its version number, so 100 remaining bytes allow at
  // most 25 waves. The 64-bit product cannot overflow.
  if (!fs.ReadInt(version) || !fs.ReadInt(count) || count < 0 ||
      static_cast<uint64_t>(count) * 4u > fs.GetRemaining()) {
    LogMessage(LOG_WARNING, "CWaterWaveList::Read - %d waves do not fit the file\n", count);
    return false;
  }
  // The unique pointers free the waves read so far if a later one fails, and the list stays as it
  // was.
  std::vector<std::unique_ptr<CWaterWave>> read;
  for (int32_t i = 0; i < count; ++i) {
    auto wave = std::make_unique<CWaterWave>();
    if (!wave->Read(fs)) {
      LogMessage(LOG_WARNING, "CWaterWaveList::Read - wave %d of %d is damaged\n", i, count);
      return false;
    }
    read.push_back(std::move(wave));
  }
  // Ownership passes to the list here. The waves are added behind those already present, so call
  // Clear first to replace them.
  for (auto& w : read) m_lstWaves.push_back(w.release());
  return true;
}

void CWaterWaveList::Clear(bool bDeleteWaves) {
  if (bDeleteWaves)
    for (CWaterWave* p : m_lstWaves) delete p;
  m_lstWaves.clear();
}

void CWaterWaveList::AppendAll(const CWaterWaveList& other) {
  // Inserting a container's own range into itself is undefined, so appending a list to itself does
  // nothing.
  if (&other == this) return;
  m_lstWaves.insert(m_lstWaves.end(), other.m_lstWaves.begin(), other.m_lstWaves.end());
}

// Returns the whole position of the wave with the largest x or y, not a corner combined from
// several waves. On a tie the earlier wave wins, and an empty list gives a default point.
CPoint2i CWaterWaveList::GetMaxPoint(bool bByY) const {
  const CWaterWave* best = nullptr;
  for (const CWaterWave* w : m_lstWaves) {
    const int v = bByY ? w->m_ptPosition.m_nY : w->m_ptPosition.m_nX;
    if (!best || v > (bByY ? best->m_ptPosition.m_nY : best->m_ptPosition.m_nX)) best = w;
  }
  return best ? best->m_ptPosition : CPoint2i();
}

CPoint2i CWaterWaveList::GetMinPoint(bool bByY) const {
  const CWaterWave* best = nullptr;
  for (const CWaterWave* w : m_lstWaves) {
    const int v = bByY ? w->m_ptPosition.m_nY : w->m_ptPosition.m_nX;
    if (!best || v < (bByY ? best->m_ptPosition.m_nY : best->m_ptPosition.m_nX)) best = w;
  }
  // The largest int values for an empty list let a caller's own minimum comparison ignore it.
  return best ? best->m_ptPosition : CPoint2i(2147483647, 2147483647);
}

CWaterWave* CWaterWaveList::GetPrevious(const CWaterWave* pWave) const {
  if (!pWave || m_lstWaves.empty()) return nullptr;
  auto it = std::find(m_lstWaves.begin(), m_lstWaves.end(), pWave);
  // A wave that is not in the list gives the last one, while the first wave has no predecessor.
  if (it == m_lstWaves.end()) return m_lstWaves.back();
  return it == m_lstWaves.begin() ? nullptr : *std::prev(it);
}

CWaterWave* CWaterWaveList::GetNext(const CWaterWave* pWave) const {
  if (!pWave || m_lstWaves.empty()) return nullptr;
  auto it = std::find(m_lstWaves.begin(), m_lstWaves.end(), pWave);
  if (it == m_lstWaves.end()) return m_lstWaves.front();
  ++it;
  // Unlike GetPrevious this wraps round: the last wave is followed by the first, so a loop over
  // GetNext needs its own end test.
  return it == m_lstWaves.end() ? m_lstWaves.front() : *it;
}
