/*
 * Keeps a triangle mesh and moves it between memory and files. LoadFrame picks the reader by the
 * path's ending: CObjLoader fills one frame, while Read replaces the whole mesh from a binary
 * record. Read empties the mesh, lets ReadRecord fill it in the order Write uses, and empties it
 * again on failure. Counts are checked against the bytes left before memory is sized by them, and
 * face indices once all they point into is loaded.
 */
#include "engine3d/Mesh.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine3d/ObjLoader.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"

namespace {

// Write puts this first and ReadRecord accepts no other value, so a change of the record's layout
// needs a new number.
constexpr int32_t kMeshVersion = 1;
// Smallest records: a frame (version and two counts) and a face (version and nine indices).
constexpr uint64_t kMinFrameBytes = 12;
constexpr uint64_t kMinFaceBytes = 40;

// Case counts and no dot is asked for: with "obj" as the ending, "a.OBJ" fails and "myobj" passes.
bool EndsWith(const char* psz, const char* pszEnd) {
  const size_t n = std::strlen(psz), m = std::strlen(pszEnd);
  return n >= m && std::strcmp(psz + n - m, pszEnd) == 0;
}

}  // namespace

CMesh::CMesh() : m_nGeometryStamp(NewGeometryStamp()) {}

CMesh::~CMesh() { Reset(true); }

uint64_t CMesh::NewGeometryStamp() {
  static std::atomic<uint64_t> s_nNext{1};
  // Relaxed order is enough, since the atomic add alone keeps two threads from getting the same
  // number and no other data depends on it.
  return s_nNext.fetch_add(1, std::memory_order_relaxed);
}

bool CMesh::LoadFrame(const char* pszPath, int32_t nFrame, int32_t /*nUnused*/) {
  // Drawn before the path is looked at, so a failed load changes the stamp too.
  m_nGeometryStamp = NewGeometryStamp();
  if (!pszPath) pszPath = "";
  if (EndsWith(pszPath, "obj")) {
    CObjLoader loader;
    return loader.LoadObj(this, nFrame, pszPath);
  }
  if (EndsWith(pszPath, "mmf")) {
    CFileStream fs;
    if (!fs.Open(pszPath, "rb")) {
      Reset(true);
      LogMessage(LOG_WARNING, "CMesh::LoadFrame - Could not open file %s\n", pszPath);
      return false;
    }
    if (Read(fs)) return true;
    LogMessage(LOG_WARNING, "CMesh::LoadFrame - Could not read file %s\n", pszPath);
    return false;
  }
  LogMessage(LOG_WARNING, "CMesh::LoadFrame - Could not open file %s:  Unknown extension\n",
             pszPath);
  return false;
}

bool CMesh::LoadNumberedFrames(const char* pszPath, int32_t k) {
  if (!pszPath || k < 2 || k > 11) return false;
  const std::string path(pszPath);
  // Six characters are cut off, two digits and ".obj": "tower_00.obj" with k = 3 gives the stem
  // "tower_" and loads "tower_02.obj", then "tower_01.obj".
  if (path.size() < 6) return false;
  const std::string stem = path.substr(0, path.size() - 6);
  bool bAll = true;
  for (int32_t i = k - 1; i >= 1; --i) {
    char szTail[16];
    std::snprintf(szTail, sizeof szTail, "%02d.obj", i);
    // A failure is remembered, but the lower frames are still tried.
    if (!LoadFrame((stem + szTail).c_str(), i, 0)) bAll = false;
  }
  return bAll;
}

void CMesh::SetFrameCount(int32_t n) {
  m_nGeometryStamp = NewGeometryStamp();
  if (n < 0) n = 0;
  // Without this, resize would keep the old frames below n instead of leaving empty slots.
  m_apFrames.clear();
  m_apFrames.resize(static_cast<size_t>(n));
  m_nFrameCount = n;
}

void CMesh::Reset(bool bResetID) {
  m_nGeometryStamp = NewGeometryStamp();
  m_apFrames.clear();
  m_pFaces.clear();
  m_pTexCoords.clear();
  m_nVertexCount = m_nNormalCount = m_nFaceCount = m_nTexCoordCount = m_nFrameCount = 0;
  if (bResetID) m_nMeshID = -1;
  // Groups may point into m_aMaterials, so both lists are emptied together.
  m_aFaceGroups.clear();
  m_aMaterials.clear();
}

// Draws no new geometry stamp; a caller outside a load or reset has to take one itself.
void CMesh::SetTexCoordCount(int32_t n) {
  if (n < 0) n = 0;
  m_pTexCoords.assign(static_cast<size_t>(n), CVector2f());
  m_nTexCoordCount = n;
}

CMaterial* CMesh::GetMaterial(int32_t nIndex) {
  return nIndex >= 0 && nIndex < GetMaterialCount() ? &m_aMaterials[static_cast<size_t>(nIndex)]
                                                    : nullptr;
}

const CMaterial* CMesh::GetMaterial(int32_t nIndex) const {
  // The other overload only looks the material up, and the result becomes const again on return.
  return const_cast<CMesh*>(this)->GetMaterial(nIndex);
}

int32_t CMesh::GetMaterialTextureID(int32_t nIndex) const {
  const CMaterial* pMat = GetMaterial(nIndex);
  return pMat ? pMat->m_nTextureID : -1;
}

void CMesh::SetMaterialTextureID(int32_t nTextureID, int32_t nIndex) {
  if (CMaterial* pMat = GetMaterial(nIndex)) pMat->m_nTextureID = nTextureID;
}

CFrameData* CMesh::GetFrame(int32_t nIndex) const {
  if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_apFrames.size()) return nullptr;
  return m_apFrames[static_cast<size_t>(nIndex)].get();
}

bool CMesh::AreFacesValid() const {
  const int32_t nTexCoords = static_cast<int32_t>(m_pTexCoords.size());
  for (const CFace& face : m_pFaces) {
    // The mesh's own position count is tested first, so faces are checked even when every frame
    // slot is empty. INT32_MAX lifts the limit on normals here; each filled frame applies its own
    // below.
    if (!face.FitsCounts(m_nVertexCount, INT32_MAX, nTexCoords)) return false;
    for (const auto& pFrame : m_apFrames)
      if (pFrame &&
          !face.FitsCounts(pFrame->GetPositionCount(), pFrame->GetNormalCount(), nTexCoords))
        return false;
  }
  return true;
}

void CMesh::MakeSingleFaceGroup() {
  m_aFaceGroups.clear();
  CFaceGroup group;
  group.m_anFaces.reserve(m_pFaces.size());
  // Relies on m_nFaceCount being equal to the size of m_pFaces.
  for (int32_t i = 0; i < m_nFaceCount; ++i) group.m_anFaces.push_back(i);
  m_aFaceGroups.push_back(std::move(group));
}

bool CMesh::Read(CFileStream& fs) {
  Reset(true);
  // ReadRecord may stop with counts, frames or faces already set; the second reset clears such a
  // half-built mesh.
  if (ReadRecord(fs)) return true;
  Reset(true);
  return false;
}

bool CMesh::ReadRecord(CFileStream& fs) {
  int32_t nVersion = 0;
  if (!fs.ReadInt(nVersion)) {
    LogMessage(LOG_WARNING, "CMesh::Read - no mesh record\n");
    return false;
  }
  if (nVersion != kMeshVersion) {
    LogMessage(LOG_WARNING, "CMesh::Read - unknown mesh version %d\n", nVersion);
    return false;
  }
  // In order: faces, mesh id, positions, normals, frames, mesh value. The flag byte follows.
  int32_t head[6];
  uint8_t byFlag = 0;
  if (!fs.ReadValue(head) || !fs.ReadValue(byFlag)) {
    LogMessage(LOG_WARNING, "CMesh::Read - the mesh record is cut short\n");
    return false;
  }
  const int32_t nFaces = head[0], nVertices = head[2], nNormals = head[3], nFrames = head[4];
  // The sign tests come first because a negative count would turn huge in the unsigned casts. The
  // 8 covers the texture coordinate count and texture id that close the fixed part: 2 frames and
  // 10 faces need at least 24 + 400 + 8 = 432 bytes.
  if (nFaces < 0 || nVertices < 0 || nNormals < 0 || nFrames < 0 ||
      static_cast<uint64_t>(nFrames) * kMinFrameBytes +
              static_cast<uint64_t>(nFaces) * kMinFaceBytes + 8 >
          fs.GetRemaining()) {
    LogMessage(LOG_WARNING,
               "CMesh::Read - the mesh counts do not fit the file (%d faces, %d frames)\n", nFaces,
               nFrames);
    return false;
  }
  m_nFaceCount = nFaces;
  m_nMeshID = head[1];
  m_nVertexCount = nVertices;
  m_nNormalCount = nNormals;
  m_nMeshValue = head[5];
  m_bMeshFlag = byFlag != 0;

  SetFrameCount(nFrames);
  for (int32_t i = 0; i < nFrames; ++i) {
    auto pFrame = std::make_unique<CFrameData>();
    if (!pFrame->Read(fs)) {
      LogMessage(LOG_WARNING, "CMesh::Read - frame %d is damaged\n", i);
      return false;
    }
    // A frame without positions or normals stands for an empty slot.
    if (pFrame->m_nVertexCount == 0 && pFrame->m_nNormalCount == 0) continue;
    if (pFrame->m_nVertexCount != m_nVertexCount) {
      LogMessage(LOG_WARNING, "CMesh::Read - frame %d has %d positions, the mesh %d\n", i,
                 pFrame->m_nVertexCount, m_nVertexCount);
      return false;
    }
    m_apFrames[static_cast<size_t>(i)] = std::move(pFrame);
  }

  m_pFaces.resize(static_cast<size_t>(nFaces));
  for (int32_t i = 0; i < nFaces; ++i) {
    CFace& face = m_pFaces[static_cast<size_t>(i)];
    if (!face.Read(fs)) {
      LogMessage(LOG_WARNING, "CMesh::Read - face %d is damaged\n", i);
      return false;
    }
    // Each face keeps a plain pointer to its mesh, so the mesh has to stay at its address.
    face.m_pMesh = this;
  }

  int32_t nTexCoords = 0, nTextureID = 0;
  if (!fs.ReadInt(nTexCoords) || !fs.ReadInt(nTextureID) || nTexCoords < 0 ||
      static_cast<uint64_t>(nTexCoords) * 8 > fs.GetRemaining()) {
    LogMessage(LOG_WARNING, "CMesh::Read - the texture coordinates do not fit the file\n");
    return false;
  }
  // Read's reset left no materials, so this one gets index 0, from which Write takes the texture
  // id.
  m_aMaterials.emplace_back();
  m_aMaterials.front().m_nTextureID = nTextureID;
  SetTexCoordCount(nTexCoords);
  // The pairs are read straight into the vector's memory, 8 bytes each.
  static_assert(sizeof(CVector2f) == 8);
  if (!fs.Read(m_pTexCoords.data(), m_pTexCoords.size() * 8)) {
    LogMessage(LOG_WARNING, "CMesh::Read - the mesh record is cut short\n");
    return false;
  }
  if (!AreFacesValid()) {
    LogMessage(LOG_WARNING,
               "CMesh::Read - a face points outside the positions, normals or texture "
               "coordinates\n");
    return false;
  }
  MakeSingleFaceGroup();
  return true;
}

bool CMesh::Write(CFileStream& fs) const {
  // The first failed write stops all later ones. Face and frame counts are taken from the lists,
  // so they agree with the records that follow.
  bool ok = fs.WriteInt(kMeshVersion) && fs.WriteInt(static_cast<int32_t>(m_pFaces.size())) &&
            fs.WriteInt(m_nMeshID) && fs.WriteInt(m_nVertexCount) && fs.WriteInt(m_nNormalCount) &&
            fs.WriteInt(static_cast<int32_t>(m_apFrames.size())) && fs.WriteInt(m_nMeshValue) &&
            fs.WriteValue(static_cast<uint8_t>(m_bMeshFlag ? 1 : 0));
  // Written for null slots, so that the frames after them keep their index when read back.
  const CFrameData empty;
  for (const auto& pFrame : m_apFrames) ok = ok && (pFrame ? *pFrame : empty).Write(fs);
  for (const CFace& face : m_pFaces) ok = ok && face.Write(fs);
  ok = ok && fs.WriteInt(static_cast<int32_t>(m_pTexCoords.size())) &&
       fs.WriteInt(GetMaterialTextureID(0)) &&
       fs.Write(m_pTexCoords.data(), m_pTexCoords.size() * 8);
  return ok;
}
