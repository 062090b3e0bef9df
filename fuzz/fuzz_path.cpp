// Path files: the first byte picks a path map, a path database, a graph or a nearby-vertex
// table, the rest is the file.
#include "FuzzSupport.h"
#include "foundation/io/FileStream.h"
#include "foundation/path/Graph.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string path = fuzz::PutInput(data + 1, size - 1, "input.bin");
  switch (data[0] % 4) {
    case 0:
      fuzz::Check(robustness::ReadPathMap(path), "path map");
      break;
    case 1:
      fuzz::Check(robustness::ReadPathDB(path), "path database");
      break;
    case 2: {
      CFileStream fs;
      if (!fs.Open(path.c_str(), "rb")) return 0;
      CGraph graph;
      if (graph.Read(fs))
        fuzz::Check(robustness::Outcome::Read(robustness::CheckGraph(graph)), "graph");
      break;
    }
    default:
      fuzz::Check(robustness::ReadNearbyVertices(path), "nearby vertices");
      break;
  }
  return 0;
}
