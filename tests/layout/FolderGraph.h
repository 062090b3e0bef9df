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
  std::map<std::string, std::vector<std::string>> uses;  // direct dependencies
  std::vector<std::string> errors;                       // lines the table could not take

  static FolderGraph Parse(const std::string& text);
  // The folder of the table that holds a path under src/ ("engine2d/render/GLRenderer.cpp"):
  // the longest one that is a prefix, "" for none.
  std::string FolderOf(const std::string& path) const;
  // Every folder the given one may include: itself and all it reaches.
  std::set<std::string> Reach(const std::string& folder) const;
  // A cycle of the table as "a -> b -> a", "" when there is none.
  std::string FindCycle() const;
};

// Every include of a file under srcRoot that leaves its folder for one its folder does not reach,
// and every file or included folder that the table does not name, as "file: message".
std::vector<std::string> CheckIncludes(const FolderGraph& graph,
                                       const std::filesystem::path& srcRoot);
