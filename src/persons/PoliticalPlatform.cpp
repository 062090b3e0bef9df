#include "persons/PoliticalPlatform.h"

#include "foundation/io/FileStream.h"
#include "foundation/io/RecordReader.h"

template <class Io>
void CPoliticalPlatform::Transfer(Io& io, int32_t v) {
  static_assert(!Io::kWriting, "platforms are only read");
  if (v >= PLATFORM_V2_WEIGHTS) {
    io.Values(m_adWeights, POLITICAL_WEIGHTS, "weights");
    return;
  }
  // The oldest platforms store a level for each weight: 0 gives 0.8, 1 gives 0.5, any other 0.2.
  int32_t anLevels[POLITICAL_WEIGHTS] = {};
  io.Values(anLevels, POLITICAL_WEIGHTS, "weight levels");
  if (!io.Ok()) return;
  for (int k = 0; k < POLITICAL_WEIGHTS; ++k)
    m_adWeights[k] = anLevels[k] == 0 ? 0.8 : (anLevels[k] == 1 ? 0.5 : 0.2);
}

bool CPoliticalPlatform::Read(CFileStream& fs) {
  int32_t nVersion = 0;
  if (!fs.ReadInt(nVersion) || nVersion < PLATFORM_OLDEST_RECORD_VERSION ||
      nVersion > PLATFORM_RECORD_VERSION)
    return false;
  // Read into a copy so that a record cut short changes nothing.
  CPoliticalPlatform platform(*this);
  CRecordReader io(fs);
  platform.Transfer(io, nVersion);
  if (!io.Ok()) return false;
  *this = platform;
  return true;
}
