#include "nations/WrldAnimatedObj.h"

#include "foundation/containers/OwnedObjectList.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/io/RecordDigest.h"
#include "foundation/io/RecordReader.h"
#include "foundation/io/RecordWriter.h"
#include "nations/RecordIO.h"

template <class Io>
void CWrldAnimatedObj::Transfer(Io& io, int32_t v) {
  io.Value(m_fX, "x");
  io.Value(m_fY, "y");
  if (v >= WRLD_ANIMATED_OBJ_V2_IMAGE_NAME)
    io.String(m_strImageName, "image name");
  else
    io.Skip(4, "former value");
  io.Flag(m_bFlag, "flag");
  io.Value(m_fAlpha, "alpha");
}

bool CWrldAnimatedObj::Write(CFileStream& fs) {
  fs.WriteInt(WRLD_ANIMATED_OBJ_VERSION);
  CRecordWriter io(fs);
  Transfer(io, WRLD_ANIMATED_OBJ_VERSION);
  return true;
}

bool CWrldAnimatedObj::Read(CFileStream& fs) {
  int32_t version = 0;
  if (!fs.ReadInt(version)) return false;
  if (version < WRLD_ANIMATED_OBJ_OLDEST_VERSION || version > WRLD_ANIMATED_OBJ_VERSION) {
    LogMessage(LOG_ERROR, "CWrldAnimatedObj::Read - unknown version (%d)\n", version);
    return false;
  }
  CRecordReader io(fs);
  Transfer(io, version);
  return io.Ok();
}

void CWrldAnimatedObj::Describe(CRecordDigest& io) { Transfer(io, WRLD_ANIMATED_OBJ_VERSION); }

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

void CWrldAnimatedObjList::Describe(CRecordDigest& io) {
  long long nIndex = 0;
  for (CWrldAnimatedObj* p : m_lstObjects)
    if (p) io.Element(*p, nIndex++);
}
