/*
 * Reads and writes water boxes and the list that owns them. The list record is a version and a
 * count followed by the boxes, and each box starts with its own version, which decides the fields
 * that follow. A box is filled from locals only when its whole record has been read, and the list
 * drops all its boxes when one of them fails. Writing uses the newest layout, version 3 for a box
 * and 1 for the list.
 */
#include "engine3d/WaterBoxList.h"

#include <cstring>
#include <memory>

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"

CWaterBox::CWaterBox()
    : m_fHeight(0.0f), m_fSlopeX(0.0f), m_fSlopeZ(0.0f), m_nTextureID(-1), m_szTextureName{} {}

bool CWaterBox::Read(CFileStream& fs) {
  int32_t version = 0;
  if (!fs.ReadInt(version)) {
    LogMessage(LOG_WARNING, "CWaterBox::Read - the record is cut short\n");
    return false;
  }
  if (version < 1 || version > 3) return true;
  CRect2f area;
  // Version 1 records have no texture rectangle and take this one; the slopes below stay 0 for
  // versions 1 and 2.
  CRect2f tex(0.0f, 0.0f, 20.0f, 20.0f);
  float height = 0.0f;
  float slopeX = 0.0f;
  float slopeZ = 0.0f;
  bool ok = area.Read(fs);
  if (ok && version >= 2) ok = tex.Read(fs);
  ok = ok && fs.ReadValue(height);
  // Zero-filled, because the whole array is copied into the member at the end, including the bytes
  // behind the name.
  char name[sizeof m_szTextureName] = {};
  if (ok && !fs.ReadString(name, sizeof name)) {
    LogMessage(LOG_WARNING,
               "CWaterBox::Read - the texture name is cut short or longer than 255 characters\n");
    return false;
  }
  if (ok && version == 3) ok = fs.ReadValue(slopeX) && fs.ReadValue(slopeZ);
  if (!ok) {
    LogMessage(LOG_WARNING, "CWaterBox::Read - the record is cut short\n");
    return false;
  }
  // The texture id is not part of the record and keeps its value, -1 in a new box.
  m_rcArea = area;
  m_rcTexCoords = tex;
  m_fHeight = height;
  m_fSlopeX = slopeX;
  m_fSlopeZ = slopeZ;
  std::memcpy(m_szTextureName, name, sizeof name);
  return true;
}

bool CWaterBox::Write(CFileStream& fs) const {
  bool ok = fs.WriteInt(3);
  ok = m_rcArea.Write(fs) && ok;
  ok = m_rcTexCoords.Write(fs) && ok;
  ok = fs.WriteValue(m_fHeight) && ok;
  ok = fs.WriteString(m_szTextureName) && ok;
  ok = fs.WriteValue(m_fSlopeX) && ok;
  ok = fs.WriteValue(m_fSlopeZ) && ok;
  return ok;
}

void CWaterBoxList::RemoveAll(bool bDelete) {
  // Without bDelete the boxes live on, and whoever else holds the pointers must free them.
  if (bDelete)
    for (CWaterBox* p : m_lstBoxes) delete p;
  m_lstBoxes.clear();
}

bool CWaterBoxList::Read(CFileStream& fs) {
  RemoveAll(true);
  int32_t version = 0;
  if (!fs.ReadInt(version)) {
    LogMessage(LOG_WARNING, "CWaterBoxList::Read - the record is cut short\n");
    return false;
  }
  if (version != 1) return true;
  // The check below multiplies in 64 bits so that a huge count cannot wrap; 10 boxes need at least
  // 40 bytes left.
  int32_t count = 0;
  // Every box takes at least its version word.
  if (!fs.ReadInt(count) || count < 0 || static_cast<uint64_t>(count) * 4u > fs.GetRemaining()) {
    LogMessage(LOG_WARNING, "CWaterBoxList::Read - %d water boxes do not fit the file\n", count);
    return false;
  }
  for (int32_t i = 0; i < count; ++i) {
    // The smart pointer frees the box if its read fails; release passes it to the list only after
    // success.
    auto box = std::make_unique<CWaterBox>();
    if (!box->Read(fs)) {
      LogMessage(LOG_WARNING, "CWaterBoxList::Read - water box %d of %d is damaged\n", i, count);
      RemoveAll(true);
      return false;
    }
    m_lstBoxes.push_back(box.release());
  }
  return true;
}

bool CWaterBoxList::Write(CFileStream& fs) const {
  bool ok = fs.WriteInt(1);
  ok = fs.WriteInt(static_cast<int32_t>(m_lstBoxes.size())) && ok;
  for (const CWaterBox* p : m_lstBoxes) ok = p->Write(fs) && ok;
  return ok;
}
