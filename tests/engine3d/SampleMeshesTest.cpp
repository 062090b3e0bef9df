/*
 * Checks that a mesh survives being written and loaded again, and that ready-made terrain pieces
 * use their textures within bounds. The first test builds a pyramid in memory, writes it as one
 * MMF and two OBJ files, then loads each and compares it with the original through a shared
 * helper. The second reads pieces from the shared sample set and measures the texture coordinates
 * of their faces.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine3d/Mesh.h"
#include "sampledata/SampleMeshes.h"
#include "support/SampleSet.h"
#include "support/TempWorkDir.h"

using namespace sampledata;

namespace {

class SampleMeshesTest : public WorkDirTest {};

// Compares by index, so the order of vertices and faces must survive as well as their exact float
// values. The counts are asserted first because the loops run over a's sizes while indexing b. A
// failed ASSERT leaves only this helper; the calling test goes on.
void ExpectSameGeometry(const CMesh& a, const CMesh& b, bool bNormals) {
  ASSERT_EQ(a.m_nFaceCount, b.m_nFaceCount);
  ASSERT_EQ(a.m_nVertexCount, b.m_nVertexCount);
  ASSERT_EQ(a.m_pTexCoords.size(), b.m_pTexCoords.size());
  const CFrameData* fa = a.GetFrame(0);
  const CFrameData* fb = b.GetFrame(0);
  ASSERT_TRUE(fa && fb);
  for (size_t i = 0; i < fa->m_pVertices.size(); ++i)
    EXPECT_FALSE(fa->m_pVertices[i] != fb->m_pVertices[i]) << i;
  for (size_t i = 0; i < a.m_pTexCoords.size(); ++i) {
    EXPECT_EQ(a.m_pTexCoords[i].x, b.m_pTexCoords[i].x) << i;
    EXPECT_EQ(a.m_pTexCoords[i].y, b.m_pTexCoords[i].y) << i;
  }
  for (size_t f = 0; f < a.m_pFaces.size(); ++f)
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(a.m_pFaces[f].m_anVertex[c], b.m_pFaces[f].m_anVertex[c]);
      EXPECT_EQ(a.m_pFaces[f].m_anTexCoord[c], b.m_pFaces[f].m_anTexCoord[c]);
      if (bNormals) {
        EXPECT_EQ(a.m_pFaces[f].m_anNormal[c], b.m_pFaces[f].m_anNormal[c]);
        EXPECT_FALSE(fa->m_pNormals[static_cast<size_t>(a.m_pFaces[f].m_anNormal[c])] !=
                     fb->m_pNormals[static_cast<size_t>(b.m_pFaces[f].m_anNormal[c])]);
      }
    }
}

}  // namespace

TEST_F(SampleMeshesTest, PyramidLoadsFromBothFormats) {
  CMesh pyramid;
  BuildPyramid(pyramid, Pyramid{64, 24, 17, 3});
  ASSERT_TRUE(pyramid.AreFacesValid());
  ASSERT_TRUE(WriteMeshMmf("pyramid.mmf", pyramid));
  ASSERT_TRUE(WriteMeshObj("pyramid.obj", pyramid, true));
  ASSERT_TRUE(WriteMeshObj("pyramid_plain.obj", pyramid, false));

  CMesh fromMmf;
  ASSERT_TRUE(fromMmf.LoadFrame("pyramid.mmf", 0, 0));
  ExpectSameGeometry(pyramid, fromMmf, true);
  EXPECT_EQ(fromMmf.m_nMeshID, 3);
  EXPECT_EQ(fromMmf.GetMaterialTextureID(0), 17);

  CMesh fromObj;
  fromObj.SetFrameCount(1);
  ASSERT_TRUE(fromObj.LoadFrame("pyramid.obj", 0, 0));
  ExpectSameGeometry(pyramid, fromObj, true);
  const CFrameData* pFrame = fromObj.GetFrame(0);
  ASSERT_TRUE(pFrame->m_bBoundsValid);
  EXPECT_FALSE(pFrame->m_vMin != CVector3f(-32, 0, -32));
  EXPECT_FALSE(pFrame->m_vMax != CVector3f(32, 24, 32));
  // The stored normals point away from the middle of the pyramid.
  const CVector3f middle(0, 8, 0);
  for (const CFace& face : fromObj.m_pFaces) {
    const CVector3f centroid =
        (pFrame->m_pVertices[face.m_anVertex[0]] + pFrame->m_pVertices[face.m_anVertex[1]] +
         pFrame->m_pVertices[face.m_anVertex[2]]) /
        3.0f;
    // For the side facing +x the centroid is (21.3, 8, 0), so the vector from the middle is (21.3,
    // 0, 0) and the normal needs a positive x. For the base it is (0, -8, 0), so the normal must
    // point down.
    EXPECT_GT(pFrame->m_pNormals[face.m_anNormal[0]].Dot(centroid - middle), 0.0f);
  }

  // Without stored normals the loader computes them from the winding: outward too.
  CMesh plain;
  plain.SetFrameCount(1);
  ASSERT_TRUE(plain.LoadFrame("pyramid_plain.obj", 0, 0));
  ExpectSameGeometry(pyramid, plain, false);
  const CFrameData* pPlain = plain.GetFrame(0);
  // Vertices 0 to 3 are the base corners and 4 is the apex, where the sideways parts of the four
  // sides' normals cancel and leave straight up.
  const CVector3f apex = pPlain->m_pNormals[4];
  EXPECT_NEAR(apex.x, 0.0f, 1e-6f);
  EXPECT_NEAR(apex.y, 1.0f, 1e-6f);
  EXPECT_NEAR(apex.z, 0.0f, 1e-6f);
  for (int i = 0; i < 4; ++i) {
    const CVector3f& corner = pPlain->m_pVertices[static_cast<size_t>(i)];
    EXPECT_GT(pPlain->m_pNormals[static_cast<size_t>(i)].Dot(CVector3f(corner.x, 0, corner.z)),
              0.0f)
        << i;
  }
}

// The battle clamps a mesh's texture at its edges: the set's textured pieces keep every face's
// coordinates inside the texture, and spread each face over more than a couple of texels of it
// at the half size the battle loads their 128-pixel textures at, so no face shows one stretched
// texel.
TEST(SampleMeshesFilesTest, TexturedPiecesKeepEachFaceInsideItsTexture) {
  const char* const pieces[] = {"MeshObjCastle_Wall_00.obj", "MeshObjCastle_Tower_00.obj",
                                "MeshObjCastle_Gate_00.obj", "MeshObjCastle_Keep_00.obj",
                                "MeshObjStepStraight.obj",   "MeshObjCamp_CampS_00.obj",
                                "MeshObjHouse_00.obj",       "MeshObjTree_00.obj"};
  constexpr float kTexel = 1.0f / 64.0f;
  for (const char* name : pieces) {
    CMesh mesh;
    mesh.SetFrameCount(1);
    const std::string path = SharedSampleSetDir() + "/Brask/terrain/" + name;
    ASSERT_TRUE(mesh.LoadFrame(path.c_str(), 0, 0)) << path;
    // A mesh without faces would pass both counts below unnoticed.
    ASSERT_GT(mesh.m_nFaceCount, 0) << name;
    int nOutside = 0, nNarrow = 0;
    for (const CFace& face : mesh.m_pFaces) {
      // The starting values lie outside 0..1 on the wrong sides, so the first corner inside the
      // texture replaces both.
      float uLo = 2.0f, uHi = -1.0f, vLo = 2.0f, vHi = -1.0f;
      for (int c = 0; c < 3; ++c) {
        const CVector2f& t = mesh.m_pTexCoords[static_cast<size_t>(face.m_anTexCoord[c])];
        uLo = std::min(uLo, t.x);
        uHi = std::max(uHi, t.x);
        vLo = std::min(vLo, t.y);
        vHi = std::max(vHi, t.y);
      }
      // Half a texel is 1/128, so coordinates must stay within about 0.0078 to 0.9922, the centres
      // of the outermost texels.
      if (uLo < kTexel * 0.5f || uHi > 1.0f - kTexel * 0.5f || vLo < kTexel * 0.5f ||
          vHi > 1.0f - kTexel * 0.5f)
        ++nOutside;
      // Two texels are 0.03125: a face running from u 0.25 to 0.27 counts as narrow, however far
      // it spreads in v.
      if (uHi - uLo < 2.0f * kTexel || vHi - vLo < 2.0f * kTexel) ++nNarrow;
    }
    EXPECT_EQ(nOutside, 0) << name << ": faces reaching the texture's clamped edge";
    EXPECT_EQ(nNarrow, 0) << name << ": faces spanning a texel or two";
  }
}
