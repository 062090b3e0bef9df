// The table of which source folder may include which (cmake/FolderGraph.txt) and the check of a
// source tree against it.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

struct FolderGraph {
  std::vector<std::string> folders;                      // in the table's order
  std::map<std::string, std::string> node;               // folder -> first folder of its line
  std::map<std::string, std::vector<std::string>> uses;  // node -> folders it includes directly
  std::vector<std::string> layers;                       // the [name] lines, in order
  std::map<std::string, size_t> layerOf;                 // folder -> index in layers
  std::vector<std::string> errors;                       // lines the table could not take

  // Reads the table. Besides malformed lines, a layer named twice and a folder that includes one
  // of a later layer are errors: the layers are libraries linked in order, so a lower one must
  // not need a higher one.
  static FolderGraph Parse(const std::string& text);
  // The folder of the table that holds a path under src/ ("engine2d/render/GLRenderer.cpp"):
  // the longest one that is a prefix, "" for none.
  std::string FolderOf(const std::string& path) const;
  // Every folder the given one may include: those of its own node and all they reach.
  std::set<std::string> Reach(const std::string& folder) const;
  // A cycle of the table's nodes as "a -> b -> a", "" when there is none.
  std::string FindCycle() const;
};

// Every include of a file under srcRoot that leaves its folder for one its folder does not reach,
// and every file or included folder that the table does not name, as "file: message".
std::vector<std::string> CheckIncludes(const FolderGraph& graph,
                                       const std::filesystem::path& srcRoot);
