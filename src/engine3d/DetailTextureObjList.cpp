/*
 * Loads and saves a list of textured rectangles as nested binary records: the list reads its
 * version and count, then each object reads its own fields and, when flagged, an embedded mesh. An
 * object gathers its fields in locals and assigns them together at the end, while the list empties
 * itself when an object fails. Objects own their mesh and the list owns its objects.
 */
#include "engine3d/DetailTextureObjList.h"

#include <cstring>
#include <memory>

#include "engine3d/Mesh.h"
#include "engine3d/MyDXMesh.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"

namespace {
constexpr int32_t kObjectVersion = 5;
constexpr int32_t kListVersion = 1;
// The smallest object record: its version word.
constexpr uint64_t kMinObjectBytes = 4;
}  // namespace

CDetailTextureObj::CDetailTextureObj()
    : m_nID(-1),
      m_dAngle(0.0),
      m_szTextureFile{},
      m_nKind(0),
      m_pMesh(nullptr),
      m_nExtraValue(-1) {}

// The header only forward-declares CMesh, so the delete has to stand here, where Mesh.h is
// included.
CDetailTextureObj::~CDetailTextureObj() { delete m_pMesh; }

bool CDetailTextureObj::Read(CFileStream& fs) {
  delete m_pMesh;
  m_pMesh = nullptr;
  int32_t version = 0;
  if (!fs.ReadInt(version)) {
    LogMessage(LOG_WARNING, "CDetailTextureObj::Read - the record is cut short\n");
    return false;
  }
  if (version < 2 || version > 5) return true;
  int32_t id = 0;
  CPoint2i centre;
  int32_t sizeVersion = 0;
  CSize2i size;
  double angle = 0.0;
  // The && chain stops at the first short read, so no later field is taken after a failure.
  bool ok = fs.ReadInt(id) && fs.ReadInt(centre.m_nX) && fs.ReadInt(centre.m_nY) &&
            fs.ReadInt(sizeVersion);
  // The size record: a version word, then (for version 1) width and depth.
  if (ok && sizeVersion == 1) ok = fs.ReadInt(size.m_nCX) && fs.ReadInt(size.m_nCY);
  ok = ok && fs.ReadValue(angle);
  char name[sizeof m_szTextureFile] = {};
  if (ok && !fs.ReadString(name, sizeof name)) {
    LogMessage(
        LOG_WARNING,
        "CDetailTextureObj::Read - the texture name is cut short or longer than %d characters\n",
        static_cast<int>(sizeof name) - 1);
    return false;
  }
  int32_t kind = 0;
  if (ok && version >= 3) ok = fs.ReadInt(kind);
  uint8_t hasMesh = 0;
  if (ok && version >= 4) ok = fs.ReadValue(hasMesh);
  if (!ok) {
    LogMessage(LOG_WARNING, "CDetailTextureObj::Read - the record is cut short\n");
    return false;
  }
  // Holds the new mesh until the whole record is in, so the early return below frees it.
  std::unique_ptr<CMesh> mesh;
  if (hasMesh) {
    mesh.reset(NewEngineMesh());
    if (!mesh->Read(fs)) {
      LogMessage(LOG_WARNING, "CDetailTextureObj::Read - the mesh of object %d is damaged\n", id);
      return false;
    }
  }
  int32_t extra = -1;
  if (version >= 5 && !fs.ReadInt(extra)) {
    LogMessage(LOG_WARNING, "CDetailTextureObj::Read - the record is cut short\n");
    return false;
  }
  // No read follows, so a refused record leaves these fields as they were; only the old mesh is
  // gone by then.
  m_nID = id;
  m_ptCentre = centre;
  m_Size = size;
  m_dAngle = angle;
  std::memcpy(m_szTextureFile, name, sizeof name);
  m_nKind = kind;
  m_pMesh = mesh.release();
  // Records before version 5 do not carry this value, so the member keeps what it had.
  if (version >= 5) m_nExtraValue = extra;
  return true;
}

bool CDetailTextureObj::Write(CFileStream& fs) const {
  bool ok = fs.WriteInt(kObjectVersion);
  // With the call left of &&, each field is still written after an earlier failure, and ok
  // remembers that failure.
  ok = fs.WriteInt(m_nID) && ok;
  ok = fs.WriteInt(m_ptCentre.m_nX) && ok;
  ok = fs.WriteInt(m_ptCentre.m_nY) && ok;
  ok = m_Size.Write(fs) && ok;
  ok = fs.WriteValue(m_dAngle) && ok;
  ok = fs.WriteString(m_szTextureFile) && ok;
  ok = fs.WriteInt(m_nKind) && ok;
  ok = fs.WriteValue<uint8_t>(m_pMesh ? 1 : 0) && ok;
  if (m_pMesh) ok = m_pMesh->Write(fs) && ok;
  ok = fs.WriteInt(m_nExtraValue) && ok;
  return ok;
}

bool CDetailTextureObjList::Read(CFileStream& fs) {
  DeleteAll(true);
  int32_t version = 0;
  if (!fs.ReadInt(version)) {
    LogMessage(LOG_WARNING, "CDetailTextureObjList::Read - the record is cut short\n");
    return false;
  }
  if (version != kListVersion) return true;
  int32_t count = 0;
  // The product is taken in 64 bits so it cannot wrap: with 100 bytes left, a count of 25 passes
  // and 26 is refused before any object is created.
  if (!fs.ReadInt(count) || count < 0 ||
      static_cast<uint64_t>(count) * kMinObjectBytes > fs.GetRemaining()) {
    LogMessage(LOG_WARNING, "CDetailTextureObjList::Read - %d objects do not fit the file\n",
               count);
    return false;
  }
  for (int32_t i = 0; i < count; ++i) {
    auto obj = std::make_unique<CDetailTextureObj>();
    if (!obj->Read(fs)) {
      LogMessage(LOG_WARNING, "CDetailTextureObjList::Read - object %d of %d is damaged\n", i,
                 count);
      DeleteAll(true);
      return false;
    }
    m_lstObjects.push_back(obj.release());
  }
  return true;
}

bool CDetailTextureObjList::Write(CFileStream& fs) const {
  bool ok = fs.WriteInt(kListVersion);
  ok = fs.WriteInt(static_cast<int32_t>(m_lstObjects.size())) && ok;
  for (const CDetailTextureObj* p : m_lstObjects) ok = p->Write(fs) && ok;
  return ok;
}

// With false the pointers are dropped but the objects live on, so something else must hold and
// delete them.
void CDetailTextureObjList::DeleteAll(bool bDeleteObjects) {
  if (bDeleteObjects)
    for (CDetailTextureObj* p : m_lstObjects) delete p;
  m_lstObjects.clear();
}
