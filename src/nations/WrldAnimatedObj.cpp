/*
 * Saves the map's animated objects as versioned binary records and reads them back, singly or as a
 * list. The list writes a version and its count, then has each object write itself; reading checks
 * that header before any object is built.
 */
#include "nations/WrldAnimatedObj.h"

#include "foundation/containers/OwnedObjectList.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "nations/RecordIO.h"

bool CWrldAnimatedObj::Write(CFileStream& fs) {
  fs.WriteInt(WRLD_ANIMATED_OBJ_VERSION);
  fs.WriteValue(m_fX);
  fs.WriteValue(m_fY);
  WriteText(fs, m_strImageName);
  WriteByteFlag(fs, m_bFlag);
  fs.WriteValue(m_fAlpha);
  return true;
}

bool CWrldAnimatedObj::Read(CFileStream& fs) {
  int32_t version = 0;
  if (!fs.ReadInt(version)) return false;
  if (version != 1 && version != 2) {
    LogMessage(LOG_ERROR, "CWrldAnimatedObj::Read - unknown version (%d)\n", version);
    return false;
  }
  if (!fs.ReadValue(m_fX) || !fs.ReadValue(m_fY)) return false;
  if (version == 1) {
    // Version 1 holds an integer where version 2 holds the image name. It must still be read to
    // reach the flag and the alpha behind it; the name keeps its value.
    int32_t obsolete = 0;
    if (!fs.ReadInt(obsolete)) return false;
  } else if (!ReadText(fs, m_strImageName)) {
    return false;
  }
  return ReadByteFlag(fs, m_bFlag) && fs.ReadValue(m_fAlpha);
}

// Only the pointer value is compared, and pObj is deleted on request even if the list did not hold
// it.
void CWrldAnimatedObjList::Remove(CWrldAnimatedObj* pObj, bool bDelete) {
  m_lstObjects.remove(pObj);
  if (bDelete) delete pObj;
}

void CWrldAnimatedObjList::Clear(bool bDelete) { ClearOwnedObjectList(m_lstObjects, bDelete); }

bool CWrldAnimatedObjList::Write(CFileStream& fs) {
  fs.WriteInt(1);
  fs.WriteInt(GetCount());
  for (CWrldAnimatedObj* p : m_lstObjects) p->Write(fs);
  return true;
}

bool CWrldAnimatedObjList::Read(CFileStream& fs) {
  int32_t count = 0;
  // Version, two coordinates, the flag and the alpha.
  if (!ReadListHeader(fs, 17, count, "CWrldAnimatedObjList")) return false;
  return ReadOwnedRecords(
      fs, count, m_lstObjects, [] { return new CWrldAnimatedObj; }, "CWrldAnimatedObjList");
}
