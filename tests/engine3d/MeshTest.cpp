/*
 * Tests the mesh record in both directions, together with loading by file ending, numbered frame
 * files, accessors, bounds and the material record. BuildSquare fills a mesh that Write turns into
 * bytes, and Read must rebuild the same mesh from them. The Triangle helpers compose a minimal
 * record by hand, so that one value at a time can be spoiled or an older layout put in its place.
 * A refused record must leave the target mesh empty, whatever it held before. Several tests end by
 * searching the log for the message that belongs to a failure.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine3d/Mesh.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "support/RecordBytes.h"
#include "support/ScopedGlobals.h"
#include "support/TempWorkDir.h"

namespace {

class MeshTest : public LogFileTest {
 protected:
  // Each test starts from the same log threshold, whatever value the global had before.
  void SetUp() override { g_nLogThreshold = 50; }
};

// Two frames of a unit square split into two triangles, with texture coordinates.
void BuildSquare(CMesh& mesh) {
  // Reset(true) also puts the id back to -1, so the helper can be used on a mesh that already
  // holds something.
  mesh.Reset(true);
  mesh.m_nMeshID = 42;
  mesh.m_bMeshFlag = false;
  mesh.m_nMeshValue = 9;
  mesh.m_nVertexCount = 4;
  mesh.m_nNormalCount = 2;
  // This creates the empty slots that the loop fills by index, so it has to come before the loop.
  mesh.SetFrameCount(2);
  for (int f = 0; f < 2; ++f) {
    auto frame = std::make_unique<CFrameData>(4, 2);
    // The height equals the frame number, so a reader that mixed up the two frames would be
    // noticed.
    const float y = static_cast<float>(f);
    frame->m_pVertices = {{0, y, 0}, {1, y, 0}, {1, y, 1}, {0, y, 1}};
    frame->m_pNormals = {{0, 1, 0}, {0, -1, 0}};
    // The source frames have valid boxes, which makes the missing box of a frame read back a real
    // difference.
    frame->ComputeBounds(4);
    mesh.m_apFrames[static_cast<size_t>(f)] = std::move(frame);
  }
  CFace a, b;
  // Both triangles use the diagonal from corner 0 to corner 2. Texture-coordinate indices repeat
  // the vertex indices, while the normals differ: 0 for the first face and 1 for the second.
  const int32_t av[3] = {0, 2, 1}, bv[3] = {0, 3, 2};
  for (int c = 0; c < 3; ++c) {
    a.m_anVertex[c] = av[c];
    b.m_anVertex[c] = bv[c];
    a.m_anNormal[c] = 0;
    b.m_anNormal[c] = 1;
    a.m_anTexCoord[c] = av[c];
    b.m_anTexCoord[c] = bv[c];
  }
  mesh.m_pFaces = {a, b};
  // The count is a separate field from the vector and has to be set to match it by hand.
  mesh.m_nFaceCount = 2;
  mesh.SetTexCoordCount(4);
  mesh.m_pTexCoords = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  mesh.m_aMaterials.emplace_back();
  mesh.m_aMaterials.front().m_nTextureID = 7;
  // The power is not part of the mesh record. A value other than 0 lets the read-back test show
  // that it is lost.
  mesh.m_aMaterials.front().m_fPower = 12;
}

std::string MeshBytes(const TempWorkDir& dir, const CMesh& mesh) {
  return WrittenBytes(dir, [&](CFileStream& fs) { EXPECT_TRUE(mesh.Write(fs)); });
}

bool ReadMesh(const TempWorkDir& dir, const std::string& bytes, CMesh& mesh,
              uint32_t* remaining = nullptr) {
  return ReadFromBytes(
      dir, bytes, [&](CFileStream& fs) { return mesh.Read(fs); }, remaining);
}

// The header, frames and faces of a one-frame, one-triangle mesh, written by hand.
std::string TriangleHead(int32_t nFaces = 1, int32_t nFrames = 1) {
  // 29 bytes: version 1, face count, id 5, three vertices, one normal, frame count, value 0 and a
  // set flag byte. The two parameters let a test promise more or fewer items than the record
  // holds.
  return Ints({1, nFaces, 5, 3, 1, nFrames, 0}) + std::string(1, '\1');
}
std::string TriangleFrame() {
  // The first 12 bytes are the frame's version, normal count and vertex count. Tests cut them off
  // with substr(12) to put another header before the same arrays.
  return Ints({2, 1, 3}) + Floats({0, 1, 0}) + Floats({0, 0, 0, 1, 0, 0, 0, 0, 1});
}
std::string TriangleFace(int32_t v2 = 2, int32_t n2 = 0, int32_t t2 = 2) {
  // Lead word 3 is followed directly by three corners, each a vertex, normal and
  // texture-coordinate index. The parameters replace the indices of the last corner only.
  return Ints({3, 0, 0, 0, 1, 0, 1, v2, n2, t2});
}
std::string TriangleTail(int32_t nTexCoords = 3) {
  // The count comes first, then texture id 11, then two floats per texture coordinate. With a
  // count of 2, the default face's index 2 falls out of range.
  std::string s = Ints({nTexCoords, 11});
  for (int32_t i = 0; i < nTexCoords; ++i) s += Floats({0.5f * static_cast<float>(i), 1});
  return s;
}

}  // namespace

TEST_F(MeshTest, WriteAndReadBack) {
  CMesh mesh;
  BuildSquare(mesh);
  const std::string bytes = MeshBytes(m_dir, mesh);
  // Header: version, face count, id, vertex count, normal count, frame count, value, flag.
  EXPECT_EQ(bytes.substr(0, 29), Ints({1, 2, 42, 4, 2, 2, 9}) + std::string(1, '\0'));
  // Frame 0: version 2, normal count, vertex count, normals, then positions.
  EXPECT_EQ(bytes.substr(29, 12 + 24), Ints({2, 2, 4}) + Floats({0, 1, 0, 0, -1, 0}));
  // A frame takes 12 bytes of header, 24 for two normals and 48 for four positions, 84 in all.
  // After the 29-byte header and two frames, the faces start at byte 197.
  const size_t faces = 29 + 2 * (12 + 24 + 48);
  // Lead 3, then the corners of the first face as vertex, normal, texture coordinate: 0 0 0, 2 0 2
  // and 1 0 1. That is 40 bytes a face.
  EXPECT_EQ(bytes.substr(faces, 40), Ints({3, 0, 0, 0, 2, 0, 2, 1, 0, 1}));
  EXPECT_EQ(bytes.substr(faces + 80, 8), Ints({4, 7})) << "texture-coordinate count, texture id";
  // The last 32 bytes are four texture coordinates of two floats each, which brings the record to
  // 317 bytes.
  EXPECT_EQ(bytes.size(), faces + 80 + 8 + 32);

  CMesh back;
  // Three materials are put in beforehand. Read must replace them with the single one of the
  // record, not add to them.
  back.m_aMaterials.resize(3);
  uint32_t remaining = 99;
  ASSERT_TRUE(ReadMesh(m_dir, bytes, back, &remaining));
  EXPECT_EQ(remaining, 0u);
  EXPECT_EQ(back.m_nMeshID, 42);
  EXPECT_FALSE(back.m_bMeshFlag);
  EXPECT_EQ(back.m_nMeshValue, 9);
  EXPECT_EQ(back.m_nFaceCount, 2);
  EXPECT_EQ(back.m_nVertexCount, 4);
  EXPECT_EQ(back.m_nNormalCount, 2);
  EXPECT_EQ(back.m_nFrameCount, 2);
  EXPECT_TRUE(back.HasFrames());
  ASSERT_EQ(back.m_apFrames.size(), 2u);
  for (int f = 0; f < 2; ++f) {
    const CFrameData* pFrame = back.GetFrame(f);
    ASSERT_NE(pFrame, nullptr);
    ASSERT_EQ(pFrame->m_pVertices.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
      EXPECT_FALSE(pFrame->m_pVertices[i] != mesh.GetFrame(f)->m_pVertices[i]) << f << " " << i;
    EXPECT_FALSE(pFrame->m_pNormals[1] != CVector3f(0, -1, 0));
    EXPECT_FALSE(pFrame->m_bBoundsValid) << "a read frame has no box yet";
  }
  ASSERT_EQ(back.m_pFaces.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    // Each face points back at the mesh that read it, a link that is not in the record and has to
    // be set by Read.
    EXPECT_EQ(back.m_pFaces[i].m_pMesh, &back);
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(back.m_pFaces[i].m_anVertex[c], mesh.m_pFaces[i].m_anVertex[c]);
      EXPECT_EQ(back.m_pFaces[i].m_anNormal[c], mesh.m_pFaces[i].m_anNormal[c]);
      EXPECT_EQ(back.m_pFaces[i].m_anTexCoord[c], mesh.m_pFaces[i].m_anTexCoord[c]);
    }
  }
  ASSERT_EQ(back.m_nTexCoordCount, 4);
  EXPECT_EQ(back.m_pTexCoords[2].x, 1.0f);
  EXPECT_EQ(back.m_pTexCoords[3].y, 1.0f);
  ASSERT_EQ(back.GetMaterialCount(), 1);
  EXPECT_EQ(back.GetMaterialTextureID(0), 7);
  EXPECT_EQ(back.GetMaterial(0)->m_fPower, 0.0f) << "only the texture id is stored";
  // The groups are not stored either: Read puts all faces into one group that has no material of
  // its own.
  ASSERT_EQ(back.m_aFaceGroups.size(), 1u);
  EXPECT_EQ(back.m_aFaceGroups[0].m_anFaces, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(back.m_aFaceGroups[0].m_pMaterial, nullptr);
  // Written again, the same bytes.
  EXPECT_EQ(MeshBytes(m_dir, back), bytes);
}

TEST_F(MeshTest, EmptySlotsAndMaterialessMeshes) {
  CMesh mesh;
  BuildSquare(mesh);
  // The other slot stays filled, so the empty one must still be written to keep frame 1 at its
  // index.
  mesh.m_apFrames[0].reset();
  mesh.m_aMaterials.clear();
  const std::string bytes = MeshBytes(m_dir, mesh);
  EXPECT_EQ(bytes.substr(29, 12), Ints({2, 0, 0})) << "an empty slot: a frame without arrays";
  CMesh back;
  ASSERT_TRUE(ReadMesh(m_dir, bytes, back));
  // A frame with no positions is taken as an empty slot, although one with some positions but
  // fewer than the mesh's vertex count is refused.
  EXPECT_EQ(back.GetFrame(0), nullptr);
  EXPECT_NE(back.GetFrame(1), nullptr);
  EXPECT_EQ(back.GetMaterialTextureID(0), -1) << "written as untextured";

  // A fresh mesh (texture-coordinate count -1) writes a record that reads back empty.
  CMesh fresh;
  CMesh read;
  // Read refuses a negative texture-coordinate count, so Write cannot store the -1 of a fresh mesh
  // as it stands. It comes back as 0.
  ASSERT_TRUE(ReadMesh(m_dir, MeshBytes(m_dir, fresh), read));
  EXPECT_EQ(read.m_nTexCoordCount, 0);
  EXPECT_EQ(read.m_nFaceCount, 0);
}

TEST_F(MeshTest, OlderFrameAndFaceRecords) {
  // Frame version 1: box and a set byte after the arrays; faces with leading 1 (four corners)
  // and 2 (three corners).
  const std::string bytes = TriangleHead(2) + Ints({1, 1, 3}) + Floats({0, 1, 0}) +
                            Floats({0, 0, 0, 1, 0, 0, 0, 0, 1}) + Floats({9, 9, 9, -9, -9, -9}) +
                            std::string(1, '\1') +
                            Ints({1, 77, 4, 66, 2, 0, 2, 1, 0, 1, 0, 0, 0, 2, 0, 2}) +
                            Ints({2, 55, 3, 0, 0, 0, 2, 0, 2, 1, 0, 1}) + TriangleTail();
  // A face with lead 1 has three more words before its corners, here 77, the corner count 4 and
  // 66. One with lead 2 has two, here 55 and the corner count 3.
  CMesh mesh;
  uint32_t remaining = 99;
  ASSERT_TRUE(ReadMesh(m_dir, bytes, mesh, &remaining));
  EXPECT_EQ(remaining, 0u) << "all four corners consumed";
  const CFrameData* pFrame = mesh.GetFrame(0);
  ASSERT_NE(pFrame, nullptr);
  // The byte after the stored box is set, yet the frame still reports its box as not valid.
  EXPECT_FALSE(pFrame->m_bBoundsValid);
  EXPECT_EQ(pFrame->m_vMax.x, 9.0f) << "the stored box is kept, but not trusted";
  // Of the four corners 2, 1, 0, 2 the first three are kept in order, and the fourth is read but
  // dropped.
  EXPECT_EQ(mesh.m_pFaces[0].m_anVertex[0], 2);
  EXPECT_EQ(mesh.m_pFaces[0].m_anVertex[2], 0);
  EXPECT_EQ(mesh.m_pFaces[0].m_anTexCoord[1], 1);
  EXPECT_EQ(mesh.m_pFaces[1].m_anVertex[1], 2);
  EXPECT_EQ(mesh.GetMaterialTextureID(0), 11);
}

TEST_F(MeshTest, DamagedRecordsAreRefused) {
  const std::string good = TriangleHead() + TriangleFrame() + TriangleFace() + TriangleTail();
  {
    // The unspoiled record has to be accepted first, otherwise the refusals below would prove
    // nothing about the value each case changes.
    CMesh mesh;
    ASSERT_TRUE(ReadMesh(m_dir, good, mesh));
    EXPECT_EQ(mesh.m_nMeshID, 5);
  }
  // Most cases replace one part of the good record. With a frame too many, the reader meets the
  // face's lead word 3 where a frame version should be. The 400000000 positions would take
  // 4800000000 bytes, more than a 32-bit size can express.
  struct {
    std::string bytes;
    const char* what;
  } const kCases[] = {
      {Ints({2}) + good.substr(4), "mesh version 2"},
      {TriangleHead(-1) + TriangleFrame() + TriangleFace() + TriangleTail(), "negative face count"},
      {TriangleHead(1, -3) + TriangleFrame() + TriangleFace() + TriangleTail(),
       "negative frame count"},
      {TriangleHead(1000000) + TriangleFrame() + TriangleFace() + TriangleTail(),
       "faces beyond the file"},
      {TriangleHead(1, 2) + TriangleFrame() + TriangleFace() + TriangleTail(), "a frame too many"},
      {Ints({1, 1, 5, -3, 1, 1, 0}) + "\1" + TriangleFrame() + TriangleFace() + TriangleTail(),
       "negative vertex count"},
      {TriangleHead() + Ints({3, 1, 3}) + TriangleFrame().substr(12) + TriangleFace() +
           TriangleTail(),
       "frame version 3"},
      {TriangleHead() + Ints({2, 1, 2}) + Floats({0, 1, 0, 0, 0, 0, 1, 0, 0}) + TriangleFace() +
           TriangleTail(),
       "frame with fewer positions than the mesh"},
      {TriangleHead() + Ints({2, -1, 3}) + TriangleFrame().substr(12) + TriangleFace() +
           TriangleTail(),
       "negative normal count"},
      {TriangleHead() + Ints({2, 1, 400000000}) + TriangleFrame().substr(12) + TriangleFace() +
           TriangleTail(),
       "frame arrays beyond the file"},
      {TriangleHead() + TriangleFrame() + TriangleFace(3) + TriangleTail(), "vertex index 3 of 3"},
      {TriangleHead() + TriangleFrame() + TriangleFace(-1) + TriangleTail(), "vertex index -1"},
      {TriangleHead() + TriangleFrame() + TriangleFace(2, 1) + TriangleTail(),
       "normal index 1 of 1"},
      {TriangleHead() + TriangleFrame() + TriangleFace(2, 0, 3) + TriangleTail(),
       "texture index 3 of 3"},
      {TriangleHead() + TriangleFrame() + TriangleFace(2, 0, -2) + TriangleTail(),
       "texture index -2"},
      {TriangleHead() + TriangleFrame() + TriangleFace() + TriangleTail(2), "texture index 2 of 2"},
      {TriangleHead() + TriangleFrame() + Ints({0, 0, 0, 0, 1, 0, 1, 2, 0, 2}) + TriangleTail(),
       "face lead 0"},
      {TriangleHead() + TriangleFrame() + Ints({4, 0, 0, 0, 1, 0, 1, 2, 0, 2}) + TriangleTail(),
       "face lead 4"},
      {TriangleHead() + TriangleFrame() + Ints({-1, 0, 0, 0, 1, 0, 1, 2, 0, 2}) + TriangleTail(),
       "face lead -1"},
      {TriangleHead() + TriangleFrame() + Ints({2, 0, 2, 0, 0, 0, 1, 0, 1}) + TriangleTail(),
       "two corners"},
      {TriangleHead() + TriangleFrame() + Ints({2, 0, 100000, 0, 0, 0}) + TriangleTail(),
       "corners beyond the file"},
      {TriangleHead() + TriangleFrame() + TriangleFace() + Ints({-1, 11}),
       "negative texture-coordinate count"},
      {TriangleHead() + TriangleFrame() + TriangleFace() + Ints({5, 11}) + Floats({0, 0}),
       "texture coordinates cut"},
  };
  for (const auto& c : kCases) {
    CMesh mesh;
    // The mesh starts filled, so the checks below prove that a refused read clears the old square
    // as well as anything read so far, and puts the id back to -1.
    BuildSquare(mesh);
    EXPECT_FALSE(ReadMesh(m_dir, c.bytes, mesh)) << c.what;
    EXPECT_EQ(mesh.m_nFaceCount, 0) << c.what;
    EXPECT_TRUE(mesh.m_pFaces.empty()) << c.what;
    EXPECT_TRUE(mesh.m_apFrames.empty()) << c.what;
    EXPECT_EQ(mesh.GetMaterialCount(), 0) << c.what;
    EXPECT_EQ(mesh.m_nMeshID, -1) << c.what;
  }
  // Every cut of the good record is refused.
  for (size_t n = 0; n < good.size(); ++n) {
    CMesh mesh;
    EXPECT_FALSE(ReadMesh(m_dir, good.substr(0, n), mesh)) << n << " bytes";
    EXPECT_TRUE(mesh.m_pFaces.empty());
  }
  const std::string log = Log();
  // The log gathers the messages of all the cases above, so searching it once at the end is
  // enough.
  EXPECT_NE(log.find("CMesh::Read - unknown mesh version 2\n"), std::string::npos);
  EXPECT_NE(log.find("CMesh::Read - a face points outside the positions"), std::string::npos);
  EXPECT_NE(log.find("CMesh::Read - face 0 is damaged\n"), std::string::npos);
}

TEST_F(MeshTest, LoadFrameByExtension) {
  CMesh mesh;
  BuildSquare(mesh);
  m_dir.WriteAll("square.mmf", MeshBytes(m_dir, mesh));
  // The same bytes are stored under the upper-case ending, so a refusal can only come from the
  // name and not from a missing file.
  m_dir.WriteAll("square.MMF", MeshBytes(m_dir, mesh));
  CMesh loaded;
  EXPECT_TRUE(loaded.LoadFrame("square.mmf", 5, 0)) << "the whole mesh, whatever the frame index";
  EXPECT_EQ(loaded.m_nFaceCount, 2);
  EXPECT_EQ(loaded.m_nFrameCount, 2);
  EXPECT_FALSE(loaded.LoadFrame("square.MMF", 0, 0)) << "the ending is compared exactly";
  EXPECT_EQ(loaded.m_nFaceCount, 2) << "an unknown ending changes nothing";
  // Here the ending is known, so the old mesh is given up before the open fails. With an unknown
  // ending the mesh is left alone.
  EXPECT_FALSE(loaded.LoadFrame("absent.mmf", 0, 0));
  EXPECT_EQ(loaded.m_nFaceCount, 0) << "a missing file leaves an empty mesh";
  // The name is shorter than the ending ".mmf" itself, so comparing the last four characters has
  // to check the length first.
  EXPECT_FALSE(loaded.LoadFrame("mf", 0, 0));
  EXPECT_FALSE(loaded.LoadFrame(nullptr, 0, 0));
  const std::string log = Log();
  EXPECT_NE(log.find("CMesh::LoadFrame - Could not open file square.MMF:  Unknown extension\n"),
            std::string::npos);
  EXPECT_NE(log.find("CMesh::LoadFrame - Could not open file absent.mmf\n"), std::string::npos);
}

namespace {
// Records the frame files a mesh is asked to load.
class RecordingMesh : public CMesh {
 public:
  bool LoadFrame(const char* pszPath, int32_t nFrame, int32_t) override {
    // Nothing is loaded. Path and frame index are noted as "path@index", and returning true lets
    // the caller go on to its next frame.
    calls.push_back(std::string(pszPath) + "@" + std::to_string(nFrame));
    return true;
  }
  std::vector<std::string> calls;
};
}  // namespace

TEST_F(MeshTest, NumberedFrames) {
  RecordingMesh mesh;
  EXPECT_TRUE(mesh.LoadNumberedFrames("meshes\\MeshObjFlag_BigFlag1_00.obj", 2));
  // The count includes frame 0, which is not loaded here: a count of 2 asks only for frame 1, with
  // "00" in the name replaced by "01".
  EXPECT_EQ(mesh.calls, (std::vector<std::string>{"meshes\\MeshObjFlag_BigFlag1_01.obj@1"}));
  mesh.calls.clear();
  EXPECT_TRUE(mesh.LoadNumberedFrames("Flag_00.obj", 11));
  ASSERT_EQ(mesh.calls.size(), 10u);
  // Frames are asked for from the highest down to 1, and the number in the name always has two
  // digits.
  EXPECT_EQ(mesh.calls.front(), "Flag_10.obj@10");
  EXPECT_EQ(mesh.calls[1], "Flag_09.obj@9");
  EXPECT_EQ(mesh.calls.back(), "Flag_01.obj@1");
  mesh.calls.clear();
  // Counts from 2 to 11 are accepted. The values 1 and 12 lie just outside both ends.
  for (int32_t k : {-1, 0, 1, 12}) EXPECT_FALSE(mesh.LoadNumberedFrames("Flag_00.obj", k)) << k;
  EXPECT_FALSE(mesh.LoadNumberedFrames("0.obj", 3)) << "no stem";
  EXPECT_TRUE(mesh.calls.empty());
}

TEST_F(MeshTest, ResetCountsAndAccessors) {
  CMesh mesh;
  EXPECT_EQ(mesh.m_nMeshID, -1);
  EXPECT_EQ(mesh.m_nTexCoordCount, -1);
  EXPECT_TRUE(mesh.m_bMeshFlag);
  EXPECT_FALSE(mesh.HasFrames());
  BuildSquare(mesh);
  mesh.Reset(false);
  EXPECT_EQ(mesh.m_nMeshID, 42) << "kept without the flag";
  // Reset leaves the count at 0, not at the -1 of a newly constructed mesh.
  EXPECT_EQ(mesh.m_nTexCoordCount, 0);
  EXPECT_EQ(mesh.m_nFrameCount, 0);
  EXPECT_EQ(mesh.GetMaterialCount(), 0);
  EXPECT_TRUE(mesh.m_aFaceGroups.empty());
  mesh.Reset(true);
  EXPECT_EQ(mesh.m_nMeshID, -1);

  mesh.SetFrameCount(3);
  EXPECT_EQ(mesh.m_nFrameCount, 3);
  EXPECT_EQ(mesh.m_apFrames.size(), 3u);
  // GetFrame gives null both for an empty slot and for an index out of range, so a caller cannot
  // tell the two apart.
  EXPECT_EQ(mesh.GetFrame(2), nullptr);
  EXPECT_EQ(mesh.GetFrame(3), nullptr);
  EXPECT_EQ(mesh.GetFrame(-1), nullptr);
  mesh.SetTexCoordCount(5);
  EXPECT_EQ(mesh.m_nTexCoordCount, 5);
  EXPECT_EQ(mesh.m_pTexCoords.size(), 5u);

  EXPECT_EQ(mesh.GetMaterial(0), nullptr);
  EXPECT_EQ(mesh.GetMaterialTextureID(0), -1);
  mesh.SetMaterialTextureID(3, 0);  // no material: nothing happens
  mesh.m_aMaterials.resize(2);
  // The texture id comes first and the material index second: this gives texture 3 to material 1.
  mesh.SetMaterialTextureID(3, 1);
  EXPECT_EQ(mesh.GetMaterialTextureID(1), 3);
  EXPECT_EQ(mesh.GetMaterialTextureID(2), -1);
  EXPECT_EQ(mesh.GetMaterial(-1), nullptr);
  mesh.SetMeshID(8);
  EXPECT_EQ(mesh.m_nMeshID, 8);

  CFrameData frame(3, 2);
  EXPECT_EQ(frame.m_pVertices.size(), 3u);
  EXPECT_EQ(frame.m_pNormals.size(), 2u);
  frame.m_pVertices = {{1, -2, 3}, {-1, 5, 0}, {4, 0, -7}};
  // Only the first two positions count, so x runs from -1 to 1, y from -2 to 5 and z from 0 to 3.
  // The third position, with x 4 and z -7, stays outside.
  frame.ComputeBounds(2);
  EXPECT_TRUE(frame.m_bBoundsValid);
  EXPECT_FALSE(frame.m_vMin != CVector3f(-1, -2, 0));
  EXPECT_FALSE(frame.m_vMax != CVector3f(1, 5, 3));
  frame.ComputeBounds(99);  // at most the frame's positions
  EXPECT_FALSE(frame.m_vMin != CVector3f(-1, -2, -7));
  // Negative sizes count as 0. Passed on unchanged, they would become huge when converted to the
  // vector's unsigned size.
  EXPECT_EQ(CFrameData(-4, -1).m_pVertices.size(), 0u);
}

TEST_F(MeshTest, MaterialDefaultsAndRecord) {
  const CMaterial def;
  EXPECT_FALSE(def.m_bFlag);
  EXPECT_EQ(def.m_Ambient.g, 1.0f);
  EXPECT_EQ(def.m_Specular.r, 0.0f);
  EXPECT_EQ(def.m_Specular.a, 1.0f);
  EXPECT_EQ(def.m_Emissive.a, 1.0f);
  EXPECT_EQ(def.m_Color.b, 1.0f);
  EXPECT_EQ(def.m_nMagFilter, 1);
  EXPECT_EQ(def.m_nMinFilter, 5);
  EXPECT_EQ(def.m_nWrap, 1);
  EXPECT_EQ(def.m_nTextureID, -1);

  std::string rec = Ints({32});
  // Float i holds i + 0.5, so a value names its place in the record: 13.5 in m_Emissive.r means
  // the float at index 13. The closing 99 marks the last one.
  for (int i = 0; i < 20; ++i) rec += Floats({0.5f + static_cast<float>(i)});
  rec += Floats({99});
  ASSERT_EQ(rec.size(), 88u);
  CMaterial mat;
  // These three fields get values other than their defaults, so that Read overwriting or resetting
  // them would show.
  mat.m_nTextureID = 6;
  mat.m_nWrap = 0;
  mat.m_bFlag = true;
  uint32_t remaining = 1;
  ASSERT_TRUE(ReadFromBytes(
      m_dir, rec + "tail", [&](CFileStream& fs) { return mat.Read(fs); }, &remaining));
  EXPECT_EQ(remaining, 4u) << "88 bytes";
  EXPECT_EQ(mat.m_Ambient.r, 0.5f);
  EXPECT_EQ(mat.m_Diffuse.r, 4.5f);
  EXPECT_EQ(mat.m_Specular.a, 11.5f);
  EXPECT_EQ(mat.m_fPower, 12.5f);
  EXPECT_EQ(mat.m_Emissive.r, 13.5f);
  EXPECT_EQ(mat.m_Color.a, 99.0f);
  EXPECT_EQ(mat.m_nTextureID, 6) << "not in the record";
  EXPECT_EQ(mat.m_nWrap, 0);
  EXPECT_TRUE(mat.m_bFlag);
  const CMaterial copy = mat;
  EXPECT_EQ(copy.m_Color.a, 99.0f);
  EXPECT_EQ(copy.m_nTextureID, 6);

  CMaterial other;
  EXPECT_FALSE(ReadFromBytes(
      m_dir, Ints({31}) + rec.substr(4), [&](CFileStream& fs) { return other.Read(fs); },
      &remaining));
  // The record has 88 bytes, and only the 4 of the version word are gone.
  EXPECT_EQ(remaining, 84u) << "nothing after the version is read";
  EXPECT_FALSE(
      ReadFromBytes(m_dir, rec.substr(0, 60), [&](CFileStream& fs) { return other.Read(fs); }));
  // The 60 bytes contain the whole ambient colour, yet it keeps its default. Read must therefore
  // have the complete record before it stores a field.
  EXPECT_EQ(other.m_Ambient.r, 1.0f) << "a cut record changes nothing";
  EXPECT_NE(Log().find("CMaterial::Read - unknown material version 31\n"), std::string::npos);
}
