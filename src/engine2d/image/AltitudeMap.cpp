/*
 * Implements flat ground whose only state is the loaded flag: LoadData sets it, Clear resets it,
 * and Read and Write carry it in a small versioned record.
 */
#include "engine2d/image/AltitudeMap.h"

#include "foundation/io/FileStream.h"

namespace {
constexpr int32_t kAltitudeMapVersion = 1;
constexpr double kFieldUnitsPerSample = 10.0;
}  // namespace

CAltitudeMap::~CAltitudeMap() { m_bLoaded = false; }

void CAltitudeMap::Clear() { m_bLoaded = false; }

bool CAltitudeMap::LoadData(const char*) {
  m_bLoaded = true;
  return true;
}

double CAltitudeMap::GetAltitude(CPoint2i, bool) { return 0.0; }

bool CAltitudeMap::QueryPointA(CPoint2i) { return false; }

bool CAltitudeMap::QueryPointB(CPoint2i) { return false; }

double CAltitudeMap::GetScale() { return kFieldUnitsPerSample; }

bool CAltitudeMap::Read(CFileStream* pStream) {
  if (!pStream) return false;
  int32_t version = -1;
  // Read accepts exactly the version that Write puts out, since both use the same constant.
  if (!pStream->ReadInt(version) || version != kAltitudeMapVersion) return false;
  uint8_t loaded = 0;
  if (!pStream->ReadValue(loaded)) return false;
  m_bLoaded = loaded != 0;
  return true;
}

bool CAltitudeMap::Write(CFileStream* pStream) {
  if (!pStream) return false;
  const bool okVersion = pStream->WriteInt(kAltitudeMapVersion);
  // The flag is written even if the version failed; the result reports both.
  const bool okFlag = pStream->WriteValue<uint8_t>(m_bLoaded ? 1 : 0);
  return okVersion && okFlag;
}
