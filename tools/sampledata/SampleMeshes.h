// Placeholder meshes for the sample data set: a low square pyramid with texture coordinates and
// flat normals, written as the engine's ".mmf" record (through CMesh::Write) and as Wavefront
// OBJ text (the game reads OBJ but writes none, so the text is made here).
//
// Faces wind clockwise seen from outside, as the game's meshes do: the normals the OBJ loader
// computes for a file without normals then point outward, like the stored ones.
#pragma once

#include <string>

class CMesh;

namespace sampledata {

struct Pyramid {
  float base = 64.0f;    // side of the square base, centred on the origin in x and z
  float height = 24.0f;  // apex above the base (y up)
  int textureID = -1;    // texture id of the mesh's material
  int meshID = 0;
};

// One frame of five positions (the four base corners, then the apex), six flat normals, five
// texture coordinates (the base seen from above) and six faces: four sides, then two base
// triangles.
void BuildPyramid(CMesh& mesh, const Pyramid& pyramid);

// The mesh's ".mmf" record.
bool WriteMeshMmf(const std::string& path, const CMesh& mesh);
// Frame 0 of the mesh as OBJ text: "v", "vt" and (with bNormals) "vn" lines, then one face line
// per face with 1-based indices. A mesh without texture coordinates writes faces without them.
bool WriteMeshObj(const std::string& path, const CMesh& mesh, bool bNormals);

}  // namespace sampledata
