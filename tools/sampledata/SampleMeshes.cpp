/*
 * Fills a mesh from fixed tables and saves meshes in two forms. BuildPyramid sets the arrays and
 * their counts by hand, so a change to one table has to be carried through to the loops and counts
 * that depend on it. The writers take a finished mesh and leave it unchanged: one passes an open
 * binary stream to the mesh's own writer, the other prints frame 0 as text.
 */
#include "sampledata/SampleMeshes.h"

#include <cstdio>

#include "engine3d/Mesh.h"
#include "foundation/io/FileStream.h"

namespace sampledata {

void BuildPyramid(CMesh& mesh, const Pyramid& pyramid) {
  mesh.Reset(true);
  const float h = pyramid.base * 0.5f;
  // Base corners counter-clockwise seen from above (x right, z towards the viewer), then apex.
  const CVector3f pos[5] = {{-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}, {0, pyramid.height, 0}};
  // Entry i belongs to position i, so one corner index serves both arrays below.
  const CVector2f uv[5] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0.5f, 0.5f}};
  // Sides clockwise seen from outside: corner i, apex, corner i + 1; the base seen from below.
  const int32_t tri[6][3] = {{0, 4, 1}, {1, 4, 2}, {2, 4, 3}, {3, 4, 0}, {0, 1, 2}, {0, 2, 3}};

  auto pFrame = std::make_unique<CFrameData>(5, 6);
  for (int i = 0; i < 5; ++i) pFrame->m_pVertices[static_cast<size_t>(i)] = pos[i];
  mesh.m_pFaces.resize(6);
  for (int f = 0; f < 6; ++f) {
    CFace& face = mesh.m_pFaces[static_cast<size_t>(f)];
    face.m_pMesh = &mesh;
    for (int c = 0; c < 3; ++c) {
      face.m_anVertex[c] = tri[f][c];
      face.m_anTexCoord[c] = tri[f][c];
      face.m_anNormal[c] = f;
    }
    // Outward: the left-hand normal of a clockwise-from-outside triangle.
    const CVector3f& p0 = pos[tri[f][0]];
    // With the default sizes face 0 gives (0, 0, 64) x (32, 24, 32) = (-1536, 2048, 0), of length
    // 2560, so its normal is (-0.6, 0.8, 0). Swapping the factors would turn it inward.
    CVector3f n = (pos[tri[f][2]] - p0).Cross(pos[tri[f][1]] - p0);
    n.Normalize();
    pFrame->m_pNormals[static_cast<size_t>(f)] = n;
  }
  pFrame->ComputeBounds(5);
  mesh.SetFrameCount(1);
  mesh.m_apFrames[0] = std::move(pFrame);
  mesh.m_nVertexCount = 5;
  mesh.m_nNormalCount = 6;
  mesh.m_nFaceCount = 6;
  mesh.SetTexCoordCount(5);
  for (int i = 0; i < 5; ++i) mesh.m_pTexCoords[static_cast<size_t>(i)] = uv[i];
  mesh.m_aMaterials.emplace_back();
  mesh.SetMaterialTextureID(pyramid.textureID, 0);
  mesh.SetMeshID(pyramid.meshID);
  CFaceGroup group;
  for (int32_t f = 0; f < 6; ++f) group.m_anFaces.push_back(f);
  mesh.m_aFaceGroups.push_back(group);
}

bool WriteMeshMmf(const std::string& path, const CMesh& mesh) {
  CFileStream fs;
  return fs.Open(path.c_str(), "wb") && mesh.Write(fs);
}

bool WriteMeshObj(const std::string& path, const CMesh& mesh, bool bNormals) {
  const CFrameData* pFrame = mesh.GetFrame(0);
  // Tested before fopen, so a mesh without a frame leaves an existing file untouched.
  if (!pFrame) return false;
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return false;
  std::fprintf(f, "# sample mesh, %d positions, %d faces\no mesh%d\n", pFrame->m_nVertexCount,
               mesh.m_nFaceCount, mesh.m_nMeshID);
  for (const CVector3f& v : pFrame->m_pVertices)
    std::fprintf(f, "v %.9g %.9g %.9g\n", v.x, v.y, v.z);
  const bool bTex = !mesh.m_pTexCoords.empty();
  for (const CVector2f& t : mesh.m_pTexCoords) std::fprintf(f, "vt %.9g %.9g\n", t.x, t.y);
  if (bNormals)
    for (const CVector3f& n : pFrame->m_pNormals)
      std::fprintf(f, "vn %.9g %.9g %.9g\n", n.x, n.y, n.z);
  std::fprintf(f, "s off\n");
  for (const CFace& face : mesh.m_pFaces) {
    std::fprintf(f, "f");
    for (int c = 0; c < 3; ++c) {
      // Face 0 of the pyramid, with both extras, becomes "f 1/1/1 5/5/1 2/2/1".
      const int v = face.m_anVertex[c] + 1, t = face.m_anTexCoord[c] + 1,
                n = face.m_anNormal[c] + 1;
      if (bTex && bNormals)
        std::fprintf(f, " %d/%d/%d", v, t, n);
      else if (bTex)
        std::fprintf(f, " %d/%d", v, t);
      else if (bNormals)
        std::fprintf(f, " %d//%d", v, n);
      else
        std::fprintf(f, " %d", v);
    }
    std::fprintf(f, "\n");
  }
  // Closing flushes the buffered text, so a full disk may show up only here.
  return std::fclose(f) == 0;
}

}  // namespace sampledata
