/*
 * Saves, loads and digests the animated objects by passing a writer, a reader or a digest through
 * one shared Transfer per class, so the three uses cannot drift apart in field order. Write and
 * Read handle the version number themselves, outside Transfer.
 */
#include "nations/WrldAnimatedObj.h"

#include "foundation/containers/OwnedObjectList.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/io/RecordDigest.h"
#include "foundation/io/RecordReader.h"
#include "foundation/io/RecordWriter.h"
#include "nations/RecordIO.h"

namespace {
// The shortest object: version, two coordinates, the flag and the alpha.
constexpr uint32_t kMinAnimatedObjBytes = 17;
}  // namespace

// The order of these calls is the stored layout; moving one makes existing records unreadable.
template <class Io>
void CWrldAnimatedObj::Transfer(Io& io, int32_t v) {
  io.Value(m_fX, "x");
  io.Value(m_fY, "y");
  // Only Read can pass 1 here: the four bytes are stepped over so that flag and alpha still line
  // up, and the image name keeps its value.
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
  // Checked before any field is read, because the version selects the layout; 0 or 3 leaves the
  // object untouched.
  if (version < WRLD_ANIMATED_OBJ_OLDEST_VERSION || version > WRLD_ANIMATED_OBJ_VERSION) {
    LogMessage(LOG_ERROR, "CWrldAnimatedObj::Read - unknown version (%d)\n", version);
    return false;
  }
  CRecordReader io(fs);
  Transfer(io, version);
  return io.Ok();
}

void CWrldAnimatedObj::Describe(CRecordDigest& io) { Transfer(io, WRLD_ANIMATED_OBJ_VERSION); }

// Drops every occurrence of the pointer; with bDelete the object is deleted even if the list did
// not hold it.
void CWrldAnimatedObjList::Remove(CWrldAnimatedObj* pObj, bool bDelete) {
  m_lstObjects.remove(pObj);
  if (bDelete) delete pObj;
}

void CWrldAnimatedObjList::Clear(bool bDelete) { ClearOwnedObjectList(m_lstObjects, bDelete); }

bool CWrldAnimatedObjList::Write(CFileStream& fs) {
  fs.WriteInt(RECORD_LIST_VERSION);
  CRecordWriter io(fs);
  Transfer(io);
  return true;
}

template <class Io>
void CWrldAnimatedObjList::Transfer(Io& io) {
  TransferOwnedRecords(
      io, m_lstObjects, kMinAnimatedObjBytes, [] { return new CWrldAnimatedObj; },
      SRecordKeyByIndex{}, "animated object");
}

bool CWrldAnimatedObjList::Read(CFileStream& fs) {
  if (!ReadListVersion(fs, "CWrldAnimatedObjList")) return false;
  CRecordReader io(fs);
  Transfer(io);
  // The failure is logged only when the reader is not Ok.
  return io.Ok() || LogListFailure("CWrldAnimatedObjList", io.Failed());
}

void CWrldAnimatedObjList::Describe(CRecordDigest& io) { Transfer(io); }
