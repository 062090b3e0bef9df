/*
 * Checks how an OBJ text becomes geometry in a CMesh: what is read, computed, kept and refused.
 * The tests build their files from lists of lines, which the fixture writes to the work directory
 * and loads into a numbered frame slot; the caller must have made that slot with SetFrameCount.
 * Faces, texture coordinates and the material belong to the mesh and are shared by its frames,
 * while positions and normals are kept per frame. Results are read from the mesh's fields and, in
 * two tests, from the log text too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine3d/Mesh.h"
#include "engine3d/ObjLoader.h"
#include "foundation/io/Log.h"
#include "support/ScopedGlobals.h"
#include "support/TempWorkDir.h"

namespace {

class ObjLoaderTest : public LogFileTest {
 protected:
  void SetUp() override { g_nLogThreshold = 25; }
  // Writes the text (lines joined by the line end) and loads it as frame nFrame.
  bool Load(CMesh& mesh, const std::string& name, const std::vector<std::string>& lines,
            int32_t nFrame = 0, const std::string& eol = "\n") {
    std::string text;
    for (const std::string& line : lines) text += line + eol;
    m_dir.WriteAll(name, text);
    // Goes through the mesh rather than calling CObjLoader, so the mesh's hand-over to that loader
    // is exercised too.
    return mesh.LoadFrame(name.c_str(), nFrame, 0);
  }
};

// The tolerance is absolute and applies to each component; a NaN component fails as well.
void ExpectVec(const CVector3f& v, float x, float y, float z, float tol = 1e-6f) {
  EXPECT_NEAR(v.x, x, tol);
  EXPECT_NEAR(v.y, y, tol);
  EXPECT_NEAR(v.z, z, tol);
}

// A wedge with texture coordinates, normals, a material library, groups and smoothing.
const std::vector<std::string> kWedge = {
    "# a textured wedge",
    "mtllib wedge.mtl",
    "o Wedge",
    "v 0 0 0",
    "v 2.0 0 0",
    "v 2 0 2",
    "v 0 0 2",
    "v 1 1.5 1",
    "vt 0 0",
    "vt 1 0",
    "vt 1 1",
    "vt 0 1",
    "vt 0.5 0.25",
    "vn 0 -1 0",
    "vn 0 0.6 -0.8",
    "vn 0.8 0.6 0",
    "g bottom",
    "usemtl Stone",
    "s off",
    "f 1/1/1 2/2/1 3/3/1 4/4/1",
    "g roof",
    "usemtl Thatch",
    "s 1",
    "f 1/1/2 5/5/2 2/2/2",
    "f 2/2/3 5/5/3 3/3/3",
};

}  // namespace

TEST_F(ObjLoaderTest, FileWithNormalsTextureCoordinatesAndMaterialGroups) {
  for (const char* eol : {"\n", "\r\n"}) {
    // A fresh mesh for each line end, because a mesh that already has faces would keep them and
    // hide a failed second parse.
    CMesh mesh;
    mesh.SetFrameCount(1);
    // eol[1] is the line feed of the two-character line end, and the terminating zero of the
    // single one.
    ASSERT_TRUE(Load(mesh, "wedge.obj", kWedge, 0, eol)) << "line end " << (eol[1] ? "CRLF" : "LF");
    EXPECT_EQ(mesh.m_nVertexCount, 5);
    EXPECT_EQ(mesh.m_nNormalCount, 3);
    EXPECT_EQ(mesh.m_nTexCoordCount, 5);
    ASSERT_EQ(mesh.m_nFaceCount, 3) << "the quad keeps its first three corners";
    ASSERT_EQ(mesh.m_pFaces.size(), 3u);
    // File indices count from 1 and stored ones from 0: "f 1/1/2 5/5/2 2/2/2" gives vertices 0, 4,
    // 1 and normal 1 at each corner. The wedge uses equal vertex and texture numbers, so one table
    // checks both.
    const int32_t kVertex[3][3] = {{0, 1, 2}, {0, 4, 1}, {1, 4, 2}};
    const int32_t kNormal[3] = {0, 1, 2};
    for (int f = 0; f < 3; ++f) {
      EXPECT_EQ(mesh.m_pFaces[f].m_pMesh, &mesh);
      for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(mesh.m_pFaces[f].m_anVertex[c], kVertex[f][c]) << f << " " << c;
        EXPECT_EQ(mesh.m_pFaces[f].m_anTexCoord[c], kVertex[f][c]) << f << " " << c;
        EXPECT_EQ(mesh.m_pFaces[f].m_anNormal[c], kNormal[f]) << f << " " << c;
      }
    }
    const CFrameData* pFrame = mesh.GetFrame(0);
    ASSERT_NE(pFrame, nullptr);
    ASSERT_EQ(pFrame->m_pVertices.size(), 5u);
    ExpectVec(pFrame->m_pVertices[4], 1, 1.5f, 1);
    ASSERT_EQ(pFrame->m_pNormals.size(), 3u);
    ExpectVec(pFrame->m_pNormals[1], 0, 0.6f, -0.8f);  // the file's normals, not computed ones
    EXPECT_TRUE(pFrame->m_bBoundsValid);
    ExpectVec(pFrame->m_vMin, 0, 0, 0);
    ExpectVec(pFrame->m_vMax, 2, 1.5f, 2);
    EXPECT_EQ(mesh.m_pTexCoords[4].x, 0.5f);
    EXPECT_EQ(mesh.m_pTexCoords[4].y, 0.25f);
    // Material names and groups are passed over: one default material, one group of all faces.
    ASSERT_EQ(mesh.GetMaterialCount(), 1);
    EXPECT_EQ(mesh.GetMaterialTextureID(0), -1);
    ASSERT_EQ(mesh.m_aFaceGroups.size(), 1u);
    EXPECT_EQ(mesh.m_aFaceGroups[0].m_anFaces, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(mesh.m_aFaceGroups[0].m_pMaterial, nullptr);
  }
  const std::string log = Log();
  EXPECT_NE(log.find("Entering CObjLoader::LoadObj\n"), std::string::npos);
  EXPECT_NE(log.find("Entering CObjLoader::ReadObjFile\n"), std::string::npos);
  EXPECT_NE(log.find("Entering CObjLoader::FillInMeshInfo\n"), std::string::npos);
}

TEST_F(ObjLoaderTest, NormalsComputedAgainstTheWinding) {
  CMesh mesh;
  mesh.SetFrameCount(1);
  // Face A lies on the ground, face B upright; they share vertices 1 and 3. Vertex 5 is unused.
  ASSERT_TRUE(Load(mesh, "two.obj",
                   {"v 0 0 0", "v 0 0 1", "v 1 0 0", "v 0 1 0", "v 9 9 9", "f 1 2 3", "f 1 3 4"}));
  // Computed normals come one per position, so the unused fifth vertex gets a slot too.
  EXPECT_EQ(mesh.m_nNormalCount, 5);
  const CFrameData* pFrame = mesh.GetFrame(0);
  ASSERT_NE(pFrame, nullptr);
  ASSERT_EQ(pFrame->m_pNormals.size(), 5u);
  // Right-hand normals (p1 - p0) x (p2 - p1): A (0, 1, 0), B (0, 0, 1); negated and averaged.
  const float h = std::sqrt(0.5f);
  // Vertex 0 belongs to both faces: (0, 1, 0) + (0, 0, 1) = (0, 1, 1), negated and scaled to
  // length 1 gives -0.7071 in y and z. Vertices 1 and 3 belong to one face each and take its
  // negated normal unchanged.
  ExpectVec(pFrame->m_pNormals[0], 0, -h, -h);
  ExpectVec(pFrame->m_pNormals[1], 0, -1, 0);
  ExpectVec(pFrame->m_pNormals[2], 0, -h, -h);
  ExpectVec(pFrame->m_pNormals[3], 0, 0, -1);
  // No face adds to this vertex, so its sum has length zero and must stay zero rather than be
  // divided by that length.
  ExpectVec(pFrame->m_pNormals[4], 0, 0, 0);
  for (const CFace& face : mesh.m_pFaces)
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(face.m_anNormal[c], face.m_anVertex[c]);
      EXPECT_EQ(face.m_anTexCoord[c], -1) << "no texture coordinates";
    }
  EXPECT_EQ(mesh.m_nTexCoordCount, 0);
}

TEST_F(ObjLoaderTest, LaterFramesKeepTheFaces) {
  CMesh mesh;
  mesh.SetFrameCount(2);
  ASSERT_TRUE(
      Load(mesh, "flag_00.obj",
           {"v 0 0 0", "v 1 0 0", "v 0 1 0", "vt 0 0", "vt 1 0", "vt 0 1", "f 1/1 2/2 3/3"}));
  // The texture ID comes first and the material index second. The value 40 marks the material, so
  // a replacement by the second load would show.
  mesh.SetMaterialTextureID(40, 0);
  // This file lists two faces with other corner orders, so taking over any of them would change
  // the count or the indices checked below.
  ASSERT_TRUE(Load(mesh, "flag_01.obj",
                   {"v 0 0 1", "v 1 0 1", "v 0 1 1", "vt 0.5 0.5", "vt 0.25 0.25", "vt 0 0",
                    "vt 1 1", "f 3/1 2/2 1/3", "f 1/4 2/4 3/4"},
                   1));
  EXPECT_EQ(mesh.m_nFaceCount, 1) << "the first file's faces stay";
  ASSERT_EQ(mesh.m_pFaces.size(), 1u);
  EXPECT_EQ(mesh.m_pFaces[0].m_anVertex[0], 0);
  EXPECT_EQ(mesh.m_pFaces[0].m_anTexCoord[2], 2);
  // The kept face uses texture indices 0 to 2, so the second file's four entries still cover it;
  // its first corner now maps to (0.5, 0.5).
  ASSERT_EQ(mesh.m_nTexCoordCount, 4) << "the texture coordinates are the second file's";
  EXPECT_EQ(mesh.m_pTexCoords[0].x, 0.5f);
  ASSERT_NE(mesh.GetFrame(1), nullptr);
  ExpectVec(mesh.GetFrame(1)->m_pVertices[2], 0, 1, 1);
  ExpectVec(mesh.GetFrame(0)->m_pVertices[2], 0, 1, 0);
  EXPECT_EQ(mesh.GetMaterialCount(), 1);
  EXPECT_EQ(mesh.GetMaterialTextureID(0), 40) << "the existing material is kept";
  ASSERT_EQ(mesh.m_aFaceGroups.size(), 1u);
  EXPECT_EQ(mesh.m_aFaceGroups[0].m_anFaces.size(), 1u);
}

// The loader reads a face line by the kinds of line seen before it: plain vertex numbers at first,
// vertex/texture after a vt line, and vertex/texture/normal once vn lines have come too. Moving a
// line in this list therefore changes what the faces after it mean.
TEST_F(ObjLoaderTest, FaceFormsFollowTheLinesReadSoFar) {
  CMesh mesh;
  mesh.SetFrameCount(1);
  // The '#' and 254 fillers make 255 characters, so the first piece ends exactly before "v 7 8 9".
  // Another length would split the line elsewhere and lose the fourth position.
  const std::string padding(254, 'x');
  ASSERT_TRUE(Load(mesh, "forms.obj",
                   {"v 0 0 0", "v 1 abc 3", "v 0 1 0", "f 1 2 3 1", "vt 0 0", "vt 1 0", "vt 0 1",
                    "f 1/3 2/2 3/1", "vn 0 0 1", "vn 0 1 0", "vn 1 0 0", "f 3/1/1 2/2/2 1/3/1",
                    "#" + padding + "v 7 8 9"}));
  ASSERT_EQ(mesh.m_nFaceCount, 3);
  EXPECT_EQ(mesh.m_pFaces[0].m_anTexCoord[0], -1) << "before any vt line: no texture coordinates";
  EXPECT_EQ(mesh.m_pFaces[0].m_anNormal[1], 1) << "normal index taken from the vertex";
  EXPECT_EQ(mesh.m_pFaces[1].m_anTexCoord[0], 2);
  EXPECT_EQ(mesh.m_pFaces[1].m_anNormal[0], 0);
  EXPECT_EQ(mesh.m_pFaces[2].m_anVertex[0], 2);
  EXPECT_EQ(mesh.m_pFaces[2].m_anNormal[1], 1);
  EXPECT_EQ(mesh.m_pFaces[2].m_anTexCoord[2], 2);
  // The over-long comment was read in two pieces; the second is a position line.
  ASSERT_EQ(mesh.m_nVertexCount, 4);
  const CFrameData* pFrame = mesh.GetFrame(0);
  ExpectVec(pFrame->m_pVertices[3], 7, 8, 9);
  // The scan stops at a malformed number; the rest stays 0.
  ExpectVec(pFrame->m_pVertices[1], 1, 0, 0);
  // The first two faces took their normal indices from vertices 0 to 2, so the file needs at least
  // three vn lines to be accepted.
  EXPECT_EQ(mesh.m_nNormalCount, 3);
}

TEST_F(ObjLoaderTest, FilesThatDoNotFitAreRefused) {
  const std::vector<std::string> kTriangle = {"v 0 0 0", "v 1 0 0", "v 0 1 0"};
  struct {
    std::vector<std::string> extra;
    const char* what;
  } const kCases[] = {
      {{"f 1 2 4"}, "vertex 4 of 3"},
      {{"f 0 1 2"}, "vertex 0"},
      {{"f -1 2 3"}, "negative vertex"},
      {{"f 1 2"}, "two corners"},
      {{"f"}, "no corners"},
      {{"vn 0 0 1", "f 1//1 2//2 3//1"}, "normal 2 of 1"},
      {{"vt 0 0", "vt 1 1", "f 1/1 2/3 3/1"}, "texture coordinate 3 of 2"},
      {{"vt 0 0", "f 1/1 2/x 3/1"}, "malformed texture index"},
      {{"vt 0 0", "vn 0 0 1", "f 1/1/1 2//1 3/1/1"}, "missing texture index"},
      {{"f 1 2 99999999999"}, "vertex beyond 32 bits"},
      {{"f 1 2 3", "vn 0 0 1"}, "normals after faces that take theirs from the vertices"},
  };
  for (const auto& c : kCases) {
    std::vector<std::string> lines = kTriangle;
    lines.insert(lines.end(), c.extra.begin(), c.extra.end());
    // Nothing may be stored before the whole file has been checked: the slot made here must still
    // be empty after the refusal, with no counts and no default material left behind.
    CMesh fresh;
    fresh.SetFrameCount(1);
    EXPECT_FALSE(Load(fresh, "bad.obj", lines)) << c.what;
    EXPECT_EQ(fresh.m_nFaceCount, 0) << c.what;
    EXPECT_EQ(fresh.m_nVertexCount, 0) << c.what;
    EXPECT_EQ(fresh.GetFrame(0), nullptr) << c.what;
    EXPECT_EQ(fresh.GetMaterialCount(), 0) << c.what;
  }
  CMesh mesh;
  mesh.SetFrameCount(2);
  // The face's highest texture index is 1, so each later file must bring at least two vt lines.
  ASSERT_TRUE(Load(mesh, "good.obj",
                   {"v 5 5 5", "v 6 5 5", "v 5 6 5", "vt 0 0", "vt 1 1", "f 1/1 2/2 3/2"}));
  // Later frames: another number of positions, too few texture coordinates for the kept faces,
  // a frame slot that does not exist.
  EXPECT_FALSE(Load(mesh, "more.obj", {"v 0 0 0", "v 1 0 0", "v 0 1 0", "v 1 1 0", "f 1 2 3"}, 1));
  EXPECT_FALSE(
      Load(mesh, "fewer_vt.obj", {"v 0 0 0", "v 1 0 0", "v 0 1 0", "vt 0 0", "f 1/1 2/1 3/1"}, 1));
  // The contents fit the mesh; only the slot is wrong, since a frame count of 2 allows frames 0
  // and 1.
  EXPECT_FALSE(Load(mesh, "slot.obj",
                    {"v 0 0 0", "v 1 0 0", "v 0 1 0", "vt 0 0", "vt 1 1", "f 1/1 2/2 3/2"}, 2));
  // Called directly because Load would create the file first.
  EXPECT_FALSE(mesh.LoadFrame("missing.obj", 1, 0));
  EXPECT_EQ(mesh.GetFrame(1), nullptr);
  EXPECT_EQ(mesh.m_nVertexCount, 3);
  EXPECT_EQ(mesh.m_nTexCoordCount, 2);
  // Still the (1, 1) of good.obj: a refused later frame must not replace the shared texture
  // coordinates, or frame 0 would be drawn with the wrong ones.
  EXPECT_EQ(mesh.m_pTexCoords[1].x, 1.0f);
  ExpectVec(mesh.GetFrame(0)->m_pVertices[1], 6, 5, 5);
  // The same frame again, with normals computed from the frame already in the slot.
  EXPECT_TRUE(Load(mesh, "again.obj", {"v 0 0 0", "v 1 0 0", "v 0 1 0", "vt 0 0", "vt 1 1"}, 0));
  ExpectVec(mesh.GetFrame(0)->m_pVertices[1], 6, 5, 5);  // an existing frame is kept

  CObjLoader loader;
  EXPECT_FALSE(loader.LoadObj(nullptr, 0, "good.obj"));
  EXPECT_FALSE(loader.LoadObj(&mesh, 0, nullptr));
  const std::string log = Log();
  EXPECT_NE(log.find("Unable to find or open the file: missing.obj\n"), std::string::npos);
  EXPECT_NE(log.find("CObjLoader::ReadObjFile - bad.obj does not fit the mesh"), std::string::npos);
  EXPECT_NE(log.find("CObjLoader::LoadObj - the mesh has no frame 2 for slot.obj\n"),
            std::string::npos);
}
