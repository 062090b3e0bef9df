// Meshes: the first byte picks ".mmf", OBJ text or a mesh list, the rest is the file.
#include "FuzzSupport.h"
#include "engine3d/MeshList.h"
#include "foundation/io/FileStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  switch (data[0] % 3) {
    case 0:
      fuzz::Check(robustness::ReadMesh(fuzz::PutInput(data + 1, size - 1, "input.mmf")), "mmf");
      break;
    case 1:
      fuzz::Check(robustness::ReadMesh(fuzz::PutInput(data + 1, size - 1, "input.obj")), "obj");
      break;
    default: {
      const std::string path = fuzz::PutInput(data + 1, size - 1, "input.mls");
      CFileStream fs;
      if (!fs.Open(path.c_str(), "rb")) return 0;
      CMeshList list;
      if (list.Read(fs))
        fuzz::Check(robustness::Outcome::Read(robustness::CheckMeshList(list)), "mesh list");
    }
  }
  return 0;
}
