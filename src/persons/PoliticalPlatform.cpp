/*
 * Turns either stored form of the six weights into doubles, written in place, so a record cut
 * short keeps the weights already replaced.
 */
#include "persons/PoliticalPlatform.h"

#include "foundation/io/FileStream.h"

bool CPoliticalPlatform::Read(CFileStream& fs) {
  int32_t v = 0;
  if (!fs.ReadInt(v)) return false;
  if (v == 1) {
    for (double& d : m_adWeights) {
      int32_t nLevel = 0;
      if (!fs.ReadInt(nLevel)) return false;
      d = nLevel == 0 ? 0.8 : (nLevel == 1 ? 0.5 : 0.2);
    }
    return true;
  }
  if (v == 2) {
    for (double& d : m_adWeights)
      if (!fs.ReadValue(d)) return false;
    return true;
  }
  return false;
}
