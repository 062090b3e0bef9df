/*
 * Decodes a versioned heading into a local value that is checked before the caller's heading
 * changes, and tests an element count against the bytes left in the stream.
 */
#include "command/RecordRead.h"

#include "foundation/geometry/Orientation.h"
#include "foundation/io/FileStream.h"

bool CMD_ReadOrientation(CFileStream& fs, COrientation& heading) {
  int32_t version = 0;
  if (!fs.ReadInt(version)) return false;
  if (version == 1) {
    int32_t index = 0;
    if (!fs.ReadInt(index)) return false;
    // Sixteen directions of 22.5 degrees: index 4 gives 90.
    const float value = static_cast<float>(index) * 22.5f;
    if (!COrientation::IsReadableHeading(value)) return false;
    heading.SetHeading(value);
    return true;
  }
  if (version == 2) {
    float value = 0.0f;
    if (!fs.ReadValue(value) || !COrientation::IsReadableHeading(value)) return false;
    heading.SetHeading(value);
    return true;
  }
  return false;
}

bool CMD_CountFits(CFileStream& fs, int32_t nCount, uint32_t nMinBytes) {
  if (nCount < 0) return false;
  if (nCount == 0) return true;
  // The 64-bit product cannot wrap to a small size; a minimum of 0 counts as one byte, so the
  // count stays bounded.
  return static_cast<uint64_t>(nCount) * (nMinBytes ? nMinBytes : 1) <= fs.GetRemaining();
}
