#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "layout/FolderGraph.h"
#include "support/TempWorkDir.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

const char kSmallTable[] =
    "[low]\n"
    "base:\n"
    "engine: base\n"
    "engine/render: engine top3d\n"
    "top3d: engine\n"
    "[high]\n"
    "model view: engine  # two folders, one node\n"
    "game: engine/render model\n";

}  // namespace

// The project's own table and sources: every folder known, no cycle, no include against it.
TEST(FolderGraphTest, ProjectSourcesKeepTheTable) {
  const fs::path root = DRAVOLEN_SOURCE_DIR;
  const FolderGraph graph = FolderGraph::Parse(ReadFile(root / "cmake" / "FolderGraph.txt"));
  EXPECT_TRUE(graph.errors.empty()) << graph.errors.front();
  ASSERT_FALSE(graph.folders.empty());
  EXPECT_EQ(graph.layerOf.size(), graph.folders.size()) << "a folder stands before every layer";
  EXPECT_EQ(graph.FindCycle(), "");
  for (const auto& entry : fs::directory_iterator(root / "src")) {
    if (entry.is_directory()) {
      EXPECT_TRUE(graph.node.count(entry.path().filename().string()))
          << entry.path().filename() << " is not in the table";
    }
  }
  for (const std::string& problem : CheckIncludes(graph, root / "src")) ADD_FAILURE() << problem;
}

TEST(FolderGraphTest, ReachFollowsTheTableAndSubFoldersStandApart) {
  const FolderGraph graph = FolderGraph::Parse(kSmallTable);
  ASSERT_TRUE(graph.errors.empty());
  EXPECT_EQ(graph.FolderOf("engine/render/Gl.cpp"), "engine/render");
  EXPECT_EQ(graph.FolderOf("engine/scene/Sprite.h"), "engine");
  EXPECT_EQ(graph.FolderOf("engineering/X.h"), "");
  EXPECT_EQ(graph.Reach("game"), (std::set<std::string>{"game", "engine/render", "engine", "top3d",
                                                        "base", "model", "view"}));
  EXPECT_EQ(graph.Reach("top3d"), (std::set<std::string>{"top3d", "engine", "base"}));
  EXPECT_EQ(graph.Reach("view"), (std::set<std::string>{"model", "view", "engine", "base"}));
  EXPECT_EQ(graph.FindCycle(), "");
}

TEST(FolderGraphTest, TableFaultsAreFound) {
  const FolderGraph cyclic = FolderGraph::Parse("a: b\nb: c\nc: a\n");
  EXPECT_EQ(cyclic.FindCycle(), "a -> b -> c -> a");
  // A folder of a node that uses a folder which uses the node back closes a cycle too.
  const FolderGraph viaNode = FolderGraph::Parse("x y: z\nz: y\n");
  EXPECT_EQ(viaNode.FindCycle(), "x -> z -> x");
  const FolderGraph broken = FolderGraph::Parse("a: ghost\na:\nno colon here\n");
  EXPECT_EQ(broken.errors.size(), 3u);
  // The layers are libraries linked in order: a folder may use its own layer's folders and
  // earlier ones, never a later layer's, and each layer is named once, as the build reads it.
  const FolderGraph upward =
      FolderGraph::Parse("[low]\nbase:\nmodel: base view\n[high]\nview: base\n[high]\n[Bad]\n");
  EXPECT_EQ(upward.errors,
            (std::vector<std::string>{"line 6: layer high twice", "line 7: not a layer name",
                                      "model of layer low uses view of the later "
                                      "layer high"}));
  EXPECT_EQ(upward.layers, (std::vector<std::string>{"low", "high"}));
}

// A deliberately wrong include, an include of an unknown folder and a file outside every folder
// are each reported with their place; allowed includes are not.
TEST(FolderGraphTest, WrongIncludesAreReported) {
  TempWorkDir dir;
  const fs::path src = fs::current_path() / "src";
  WriteFile(src / "base" / "Value.h", "#pragma once\n");
  WriteFile(src / "engine" / "Scene.cpp",
            "#include \"engine/Scene.h\"\n#include \"base/Value.h\"\n#include <vector>\n");
  WriteFile(src / "engine" / "Bad.cpp", "#include \"base/Value.h\"\n  #include \"game/Mode.h\"\n");
  WriteFile(src / "top3d" / "Mesh.cpp", "#include \"engine/render/Gl.h\"\n");
  WriteFile(src / "game" / "Mode.cpp", "#include \"top3d/Mesh.h\"\n#include \"nowhere/X.h\"\n");
  WriteFile(src / "model" / "Person.cpp", "#include \"view/Castle.h\"\n#include \"game/Mode.h\"\n");
  WriteFile(src / "view" / "Castle.cpp", "#include \"model/Person.h\"\n");
  WriteFile(src / "stray" / "Lost.cpp", "\n");
  const std::vector<std::string> problems = CheckIncludes(FolderGraph::Parse(kSmallTable), src);
  EXPECT_EQ(problems,
            (std::vector<std::string>{
                "engine/Bad.cpp:2: engine may not include game/Mode.h",
                "game/Mode.cpp:2: includes nowhere/X.h, which lies in no folder of the table",
                "model/Person.cpp:2: model may not include game/Mode.h",
                "stray/Lost.cpp: in no folder of the table",
                "top3d/Mesh.cpp:1: top3d may not include engine/render/Gl.h",
            }));
}
