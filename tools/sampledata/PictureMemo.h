// Remembers the pictures drawn, so that drawing one again with the same description copies the
// first file instead. Tests write the same interface pictures into many working folders (a suite
// per variant, a shard of suites per process), and drawing them is most of what those tests cost;
// the data tool writes each picture once and leaves this off.
#pragma once

#include <map>
#include <string>

namespace sampledata {

class CPictureMemo {
 public:
  // Off until switched on; switching it off forgets what was remembered. The copies go into the
  // folder that the environment's DRAVOLEN_PICTURE_CACHE names, shared by every process of one
  // test run of one build, or else into a folder of this process that goes when it ends.
  static void SetEnabled(bool bEnabled);
  static bool IsEnabled();

  // Copies the picture remembered under `key` to `path` (an earlier file there is replaced).
  // False when nothing is remembered under the key, or the copy failed: the caller draws it.
  static bool CopyTo(const std::string& key, const std::string& path);
  // Remembers the file just written at `path` under `key`.
  static void Remember(const std::string& key, const std::string& path);

 private:
  CPictureMemo() = default;
  ~CPictureMemo();
  static CPictureMemo& Instance();
  void Clear();
  // The copy's path for the key; empty when there is no folder to keep it in.
  std::string CopyPath(const std::string& key);

  bool m_bEnabled = false;
  bool m_bOwnFolder = false;  // the folder is this process's, removed when it ends
  std::string m_strFolder;
};

}  // namespace sampledata
