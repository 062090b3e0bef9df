#include "engine3d/ObjLoader.h"

#include <cstdlib>
#include <cstring>

#include "engine3d/Mesh.h"
#include "foundation/io/Log.h"
#include "foundation/io/TextReader.h"

namespace {

// Lines are read in pieces of at most this many characters.
constexpr size_t kLineCapacity = 256;

// Scans a line as the C library's scan does with formats made of literal characters, blanks
// (any run of white space, possibly none) and the conversions %d (int32, saturating) and %f
// (float); stops at the first mismatch. Answers the number of values stored; the others keep
// their values.
int ScanLine(const char* p, const char* pszFormat, void* const* apOut) {
  int nDone = 0;
  for (const char* f = pszFormat; *f; ++f) {
    if (*f == ' ') {
      while (IsScanSpace(static_cast<unsigned char>(*p))) ++p;
      continue;
    }
    if (*f != '%') {
      if (*p != *f) break;
      ++p;
      continue;
    }
    ++f;
    while (IsScanSpace(static_cast<unsigned char>(*p))) ++p;
    if (*f == 'd') {
      const char* q = p;
      if (*q == '+' || *q == '-') ++q;
      if (!IsScanDigit(static_cast<unsigned char>(*q))) break;
      *static_cast<int32_t*>(apOut[nDone++]) = ParseLeadingInt(p);
      p = q;
      while (IsScanDigit(static_cast<unsigned char>(*p))) ++p;
    } else {
      // The game sets no locale, so the decimal point is '.'.
      char* pEnd = nullptr;
      const float v = std::strtof(p, &pEnd);
      if (pEnd == p) break;
      *static_cast<float*>(apOut[nDone++]) = v;
      p = pEnd;
    }
  }
  return nDone;
}

}  // namespace

bool CObjLoader::LoadObj(CMesh* pMesh, int32_t nFrame, const char* pszPath) {
  LogMessage(LOG_TRACE, "Entering CObjLoader::LoadObj\n");
  if (!pMesh || !pszPath) return false;
  if (!m_file.Open(pszPath, "rb")) {
    LogMessage(LOG_ERROR, "Unable to find or open the file: %s\n", pszPath);
    return false;
  }
  m_strPath = pszPath;
  bool ok = false;
  if (nFrame < 0 || nFrame >= static_cast<int32_t>(pMesh->m_apFrames.size())) {
    LogMessage(LOG_ERROR, "CObjLoader::LoadObj - the mesh has no frame %d for %s\n", nFrame,
               pszPath);
  } else if (ReadObjFile(pMesh, nFrame)) {
    if (!m_bHasNormals) ComputeNormals(pMesh, nFrame);
    if (pMesh->m_aMaterials.empty()) pMesh->m_aMaterials.emplace_back();
    pMesh->m_aMaterials.resize(1);
    pMesh->MakeSingleFaceGroup();
    ok = true;
  }
  ClearLists();
  m_bHasNormals = m_bHasTexCoords = m_bHasFaces = false;
  m_file.Close();
  return ok;
}

bool CObjLoader::ReadObjFile(CMesh* pMesh, int32_t nFrame) {
  LogMessage(LOG_TRACE, "Entering CObjLoader::ReadObjFile\n");
  CTextReader reader(m_file);
  char szLine[kLineCapacity];
  while (reader.ReadLine(szLine, sizeof szLine)) ParseLine(szLine);
  if (!FitsMesh(*pMesh, nFrame)) {
    LogMessage(LOG_ERROR,
               "CObjLoader::ReadObjFile - %s does not fit the mesh: a face points outside the "
               "positions, normals or texture coordinates, or the frame has another number of "
               "positions\n",
               m_strPath.c_str());
    ClearLists();
    return false;
  }
  FillInMeshInfo(pMesh, nFrame);
  return true;
}

void CObjLoader::ParseLine(const char* pszLine) {
  if (pszLine[0] == 'f') {
    int32_t v[3] = {0, 0, 0}, t[3] = {0, 0, 0}, n[3] = {0, 0, 0};
    if (m_bHasTexCoords && m_bHasNormals) {
      void* const out[] = {&v[0], &t[0], &n[0], &v[1], &t[1], &n[1], &v[2], &t[2], &n[2]};
      ScanLine(pszLine, "f %d/%d/%d %d/%d/%d %d/%d/%d", out);
    } else if (m_bHasTexCoords) {
      void* const out[] = {&v[0], &t[0], &v[1], &t[1], &v[2], &t[2]};
      ScanLine(pszLine, "f %d/%d %d/%d %d/%d", out);
    } else if (m_bHasNormals) {
      void* const out[] = {&v[0], &n[0], &v[1], &n[1], &v[2], &n[2]};
      ScanLine(pszLine, "f %d//%d %d//%d %d//%d", out);
    } else {
      void* const out[] = {&v[0], &v[1], &v[2]};
      ScanLine(pszLine, "f %d %d %d", out);
    }
    CFace face;
    for (int i = 0; i < 3; ++i) {
      face.m_anVertex[i] = v[i];
      face.m_anTexCoord[i] = t[i];
      face.m_anNormal[i] = m_bHasNormals ? n[i] : v[i];
    }
    m_apFaces.push_back(face);
    m_abFaceHasTexCoords.push_back(m_bHasTexCoords);
    m_bHasFaces = true;
  } else if (pszLine[0] == 'v' && pszLine[1] == ' ') {
    CVector3f p;
    void* const out[] = {&p.x, &p.y, &p.z};
    ScanLine(pszLine, "v %f %f %f", out);
    m_aVertices.push_back(p);
  } else if (pszLine[0] == 'v' && pszLine[1] == 'n') {
    CVector3f n;
    void* const out[] = {&n.x, &n.y, &n.z};
    ScanLine(pszLine, "vn %f %f %f", out);
    m_aNormals.push_back(n);
    m_bHasNormals = true;
  } else if (pszLine[0] == 'v' && pszLine[1] == 't') {
    CVector2f uv;
    void* const out[] = {&uv.x, &uv.y};
    ScanLine(pszLine, "vt %f %f", out);
    m_aTexCoords.push_back(uv);
    m_bHasTexCoords = true;
  }
}

bool CObjLoader::FitsMesh(const CMesh& mesh, int32_t nFrame) const {
  const int32_t nVertices = static_cast<int32_t>(m_aVertices.size());
  const int32_t nNormals = m_bHasNormals ? static_cast<int32_t>(m_aNormals.size()) : nVertices;
  const int32_t nTexCoords = static_cast<int32_t>(m_aTexCoords.size());
  const bool bKeepFaces = mesh.m_nFaceCount > 0;
  // Frames share the faces, so a later frame brings as many positions as the mesh has.
  if (bKeepFaces && nVertices != mesh.m_nVertexCount) return false;

  // The faces after the load, with their 0-based indices; without normals in the file they
  // index the normals computed per vertex.
  std::vector<CFace> faces;
  if (bKeepFaces) {
    faces = mesh.m_pFaces;
  } else {
    faces = m_apFaces;
    for (size_t i = 0; i < faces.size(); ++i) {
      for (int c = 0; c < 3; ++c) {
        // The smallest int, 1-based, has no 0-based index; it points nowhere like any negative.
        CFace& face = faces[i];
        for (int32_t* index : {&face.m_anVertex[c], &face.m_anNormal[c], &face.m_anTexCoord[c]}) {
          if (*index == INT32_MIN) return false;
          --*index;
        }
        // A line that names texture coordinates must name existing ones.
        if (m_abFaceHasTexCoords[i] && faces[i].m_anTexCoord[c] < 0) return false;
      }
    }
  }
  if (!m_bHasNormals)
    for (CFace& face : faces)
      for (int c = 0; c < 3; ++c) face.m_anNormal[c] = face.m_anVertex[c];

  const CFrameData* pTarget = mesh.GetFrame(nFrame);
  for (const CFace& face : faces) {
    if (!face.FitsCounts(nVertices, INT32_MAX, nTexCoords)) return false;
    // The frame loaded now (a frame already in the slot is kept) and every other frame.
    if (!pTarget && !face.FitsCounts(nVertices, nNormals, nTexCoords)) return false;
    for (const auto& pFrame : mesh.m_apFrames)
      if (pFrame &&
          !face.FitsCounts(pFrame->GetPositionCount(), pFrame->GetNormalCount(), nTexCoords))
        return false;
  }
  return true;
}

void CObjLoader::FillInMeshInfo(CMesh* pMesh, int32_t nFrame) {
  LogMessage(LOG_TRACE, "Entering CObjLoader::FillInMeshInfo\n");
  const int32_t nVertices = static_cast<int32_t>(m_aVertices.size());
  // A mesh that keeps the faces of an earlier frame keeps their count too.
  if (pMesh->m_nFaceCount == 0) pMesh->m_nFaceCount = static_cast<int32_t>(m_apFaces.size());
  pMesh->m_nVertexCount = nVertices;
  pMesh->SetTexCoordCount(static_cast<int32_t>(m_aTexCoords.size()));
  pMesh->m_pTexCoords = m_aTexCoords;
  pMesh->m_nNormalCount = m_bHasNormals ? static_cast<int32_t>(m_aNormals.size()) : nVertices;

  if (pMesh->m_pFaces.empty()) {
    pMesh->m_pFaces = m_apFaces;
    for (CFace& face : pMesh->m_pFaces) {
      for (int c = 0; c < 3; ++c) {
        --face.m_anVertex[c];
        --face.m_anNormal[c];
        --face.m_anTexCoord[c];
      }
      face.m_pMesh = pMesh;
    }
  }

  if (nFrame < 0 || static_cast<size_t>(nFrame) >= pMesh->m_apFrames.size()) {
    ClearLists();
    return;
  }
  auto& pSlot = pMesh->m_apFrames[static_cast<size_t>(nFrame)];
  if (!pSlot) {
    pSlot = std::make_unique<CFrameData>(nVertices, pMesh->m_nNormalCount);
    pSlot->m_pVertices = m_aVertices;
    if (m_bHasNormals)
      pSlot->m_pNormals = m_aNormals;
    else
      pSlot->m_pNormals.assign(static_cast<size_t>(nVertices), CVector3f(1, 0, 0));
    pSlot->ComputeBounds(nVertices);
  }
  ClearLists();
}

void CObjLoader::ComputeNormals(CMesh* pMesh, int32_t nFrame) {
  CFrameData* pFrame = pMesh->GetFrame(nFrame);
  if (!pFrame) return;
  // Faces are summed per vertex in face order, each once however many of its corners use it.
  const size_t nVertices =
      static_cast<size_t>(std::min(pFrame->GetPositionCount(), pFrame->GetNormalCount()));
  std::vector<CVector3f> sums(nVertices);
  std::vector<int32_t> counts(nVertices, 0);
  const int32_t nPositions = static_cast<int32_t>(pFrame->m_pVertices.size());
  for (CFace& face : pMesh->m_pFaces) {
    bool bInside = true;
    for (int c = 0; c < 3; ++c)
      bInside = bInside && face.m_anVertex[c] >= 0 && face.m_anVertex[c] < nPositions;
    if (!bInside) continue;  // loads refuse such faces; this keeps a direct call safe
    const CVector3f& p0 = pFrame->m_pVertices[static_cast<size_t>(face.m_anVertex[0])];
    const CVector3f& p1 = pFrame->m_pVertices[static_cast<size_t>(face.m_anVertex[1])];
    const CVector3f& p2 = pFrame->m_pVertices[static_cast<size_t>(face.m_anVertex[2])];
    const CVector3f n = (p1 - p0).Cross(p2 - p1);
    for (int c = 0; c < 3; ++c) {
      const int32_t v = face.m_anVertex[c];
      if ((c > 0 && v == face.m_anVertex[0]) || (c > 1 && v == face.m_anVertex[1])) continue;
      if (static_cast<size_t>(v) >= nVertices) continue;
      sums[static_cast<size_t>(v)] += n;
      ++counts[static_cast<size_t>(v)];
    }
  }
  for (size_t v = 0; v < nVertices; ++v) {
    CVector3f n;
    if (counts[v] > 0) {
      n = sums[v] / -static_cast<float>(counts[v]);
      n.Normalize(MATH3F_ZERO_LENGTH);
    }
    pFrame->m_pNormals[v] = n;
  }
  for (CFace& face : pMesh->m_pFaces)
    for (int c = 0; c < 3; ++c) face.m_anNormal[c] = face.m_anVertex[c];
}

void CObjLoader::ClearLists() {
  m_aVertices.clear();
  m_aNormals.clear();
  m_apFaces.clear();
  m_abFaceHasTexCoords.clear();
  m_aTexCoords.clear();
}
