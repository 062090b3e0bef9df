/*
 * Reads a text table of folders, what each may use and optional layers, and checks a source tree
 * against it. Parse builds the graph and collects errors instead of stopping; FindCycle and Reach
 * walk the graph, and CheckIncludes compares quoted includes with what Reach allows. Folders named
 * on one line share a node called by the first name, and uses is keyed by that name, so lookups go
 * through node first.
 */
#include "layout/FolderGraph.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

namespace {
// Strips the carriage return too, so tables with CRLF line ends parse the same.
std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}
}  // namespace

FolderGraph FolderGraph::Parse(const std::string& text) {
  FolderGraph g;
  std::istringstream in(text);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    line = Trim(line.substr(0, line.find('#')));
    if (line.empty()) continue;
    if (line.front() == '[') {
      static const std::regex kLayer(R"(^\[([a-z0-9_]+)\]$)");  // as the build reads it
      std::smatch m;
      if (!std::regex_match(line, m, kLayer))
        g.errors.push_back("line " + std::to_string(n) + ": not a layer name");
      else if (std::find(g.layers.begin(), g.layers.end(), m[1].str()) != g.layers.end())
        g.errors.push_back("line " + std::to_string(n) + ": layer " + m[1].str() + " twice");
      else
        g.layers.push_back(m[1]);
      // After a rejected heading, the folders that follow go to the last accepted layer.
      continue;
    }
    const size_t colon = line.find(':');
    if (colon == std::string::npos) {
      g.errors.push_back("line " + std::to_string(n) + ": no colon");
      continue;
    }
    std::istringstream names(line.substr(0, colon));
    std::string first;
    // For the line "a b: c" the node of both a and b is a, and uses[a] holds c.
    for (std::string folder; names >> folder;) {
      if (g.node.count(folder))
        g.errors.push_back("line " + std::to_string(n) + ": " + folder + " twice");
      if (first.empty()) first = folder;
      g.folders.push_back(folder);
      g.node[folder] = first;
      // Folders before the first heading get no layer and are left out of the layer check.
      if (!g.layers.empty()) g.layerOf[folder] = g.layers.size() - 1;
    }
    if (first.empty()) {
      g.errors.push_back("line " + std::to_string(n) + ": no folder");
      continue;
    }
    // Creates the entry even when no names follow the colon; Reach relies on it for uses.at().
    auto& deps = g.uses[first];
    std::istringstream rest(line.substr(colon + 1));
    for (std::string dep; rest >> dep;) deps.push_back(dep);
  }
  // Runs after the whole text is read, so a line may use a folder listed further down. Using the
  // same or an earlier layer is allowed.
  for (const auto& [from, deps] : g.uses)
    for (const auto& dep : deps)
      if (!g.node.count(dep))
        g.errors.push_back(from + " uses unknown folder " + dep);
      else if (g.layerOf.count(from) && g.layerOf.count(dep) && g.layerOf[dep] > g.layerOf[from])
        g.errors.push_back(from + " of layer " + g.layers[g.layerOf[from]] + " uses " + dep +
                           " of the later layer " + g.layers[g.layerOf[dep]]);
  return g;
}

// The longest match wins: with folders a and a/b, the path a/b/x.h belongs to a/b. The added slash
// keeps a from matching ab/x.h. No match gives an empty string.
std::string FolderGraph::FolderOf(const std::string& path) const {
  std::string best;
  for (const auto& f : folders)
    if (path.compare(0, f.size() + 1, f + "/") == 0 && f.size() > best.size()) best = f;
  return best;
}

std::set<std::string> FolderGraph::Reach(const std::string& folder) const {
  std::set<std::string> nodes;
  std::vector<std::string> todo{folder};
  while (!todo.empty()) {
    auto it = node.find(todo.back());
    todo.pop_back();
    // Skipping nodes already in the set ends the loop on cycles too. Names unknown to the table
    // are skipped, so an unknown start gives an empty result.
    if (it == node.end() || !nodes.insert(it->second).second) continue;
    const auto& deps = uses.at(it->second);
    todo.insert(todo.end(), deps.begin(), deps.end());
  }
  std::set<std::string> reach;
  // Turns nodes back into folders: reaching one name of a shared line reaches the others as well.
  for (const auto& [f, n] : node)
    if (nodes.count(n)) reach.insert(f);
  return reach;
}

std::string FolderGraph::FindCycle() const {
  std::map<std::string, int> state;  // 1 on the path, 2 done
  std::vector<std::string> path;
  std::string cycle;
  std::function<bool(const std::string&)> visit = [&](const std::string& f) {
    state[f] = 1;
    path.push_back(f);
    auto it = uses.find(f);
    if (it != uses.end()) {
      for (const auto& dep : it->second) {
        if (!node.count(dep)) continue;
        // A folder that uses a partner from its own line resolves to the same node, which is
        // reported as a -> a.
        const std::string& d = node.at(dep);
        if (state[d] == 1) {
          // Leaves out the way into the cycle: a path a, b, c whose c uses b gives b -> c -> b.
          auto from = std::find(path.begin(), path.end(), d);
          for (; from != path.end(); ++from) cycle += *from + " -> ";
          cycle += d;
          return true;
        }
        if (state[d] == 0 && visit(d)) return true;
      }
    }
    path.pop_back();
    state[f] = 2;
    return false;
  };
  for (const auto& f : folders)
    if (node.at(f) == f && state[f] == 0 && visit(f)) return cycle;
  return "";
}

std::vector<std::string> CheckIncludes(const FolderGraph& graph,
                                       const std::filesystem::path& srcRoot) {
  namespace fs = std::filesystem;
  // Matches the quoted form; includes in angle brackets are not checked.
  static const std::regex kInclude(R"(^\s*#\s*include\s*"([^"]+)\")");
  std::vector<std::string> problems;
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(srcRoot))
    if (e.is_regular_file() && (e.path().extension() == ".h" || e.path().extension() == ".cpp"))
      files.push_back(e.path());
  // Directory iteration has no fixed order; sorting keeps the report the same between runs.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    const std::string rel = fs::relative(file, srcRoot).generic_string();
    const std::string folder = graph.FolderOf(rel);
    if (folder.empty()) {
      problems.push_back(rel + ": in no folder of the table");
      continue;
    }
    // Holds the file's own folder too, so includes within it pass.
    const std::set<std::string> reach = graph.Reach(folder);
    std::ifstream in(file);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
      std::smatch m;
      if (!std::regex_search(line, m, kInclude)) continue;
      const std::string target = m[1];
      if (target.find('/') == std::string::npos) continue;  // beside the file itself
      const std::string to = graph.FolderOf(target);
      if (to.empty())
        problems.push_back(rel + ":" + std::to_string(n) + ": includes " + target +
                           ", which lies in no folder of the table");
      else if (!reach.count(to))
        problems.push_back(rel + ":" + std::to_string(n) + ": " + folder + " may not include " +
                           target);
    }
  }
  return problems;
}
