#include "foundation/io/AtomicWrite.h"

#include <atomic>
#include <filesystem>
#include <system_error>

#include "foundation/io/FileStream.h"
#include "platform/FileSystem.h"

namespace {

// Writes the whole file under its temporary name and puts it on the disk; false, with nothing
// left behind, when any of it fails.
bool WriteTemporary(const std::string& strTemp, const std::function<bool(CFileStream&)>& fnWrite) {
  bool ok = false;
  {
    CFileStream fs;
    if (fs.Open(strTemp.c_str(), "wb")) {
      ok = fnWrite && fnWrite(fs) && !fs.HasError() && fs.Flush();
      fs.Close();
    }
  }
  if (!ok) {
    std::error_code ec;
    std::filesystem::remove(strTemp, ec);
  }
  return ok;
}

// The folder part of a path ("." for a bare name).
std::string FolderOf(const std::string& strPath) {
  const std::filesystem::path folder = std::filesystem::path(strPath).parent_path();
  return folder.empty() ? std::string(".") : folder.string();
}

}  // namespace

std::string AtomicWrite_NextTemporaryName(const std::string& strResolvedPath) {
  static std::atomic<unsigned> s_nWrites{0};
  const std::string strName = std::filesystem::path(strResolvedPath).filename().string();
  return plat::TempFileName(FolderOf(strResolvedPath).c_str(), strName.c_str(), s_nWrites++);
}

bool WriteFileAtomically(const std::string& strPath,
                         const std::function<bool(CFileStream&)>& fnWrite) {
  return WriteFileAtomically(std::vector<SAtomicFile>{{strPath, fnWrite}});
}

bool WriteFileAtomically(const std::vector<SAtomicFile>& files) {
  struct SPlace {
    std::string strFinal, strTemp;
    std::string strKeep;   // a second name of the old file, or empty
    bool bHadOld = false;  // a file stood at the target before
  };
  std::vector<SPlace> places;
  std::error_code ec;
  auto removeTemporaries = [&] {
    for (const SPlace& p : places) {
      std::filesystem::remove(p.strTemp, ec);
      if (!p.strKeep.empty()) std::filesystem::remove(p.strKeep, ec);
    }
  };
  for (const SAtomicFile& file : files) {
    const std::string strFinal = plat::ResolvePath(file.strPath.c_str());
    if (strFinal.empty()) {
      removeTemporaries();
      return false;
    }
    SPlace place{strFinal, AtomicWrite_NextTemporaryName(strFinal), {}, false};
    if (!WriteTemporary(place.strTemp, file.fnWrite)) {
      removeTemporaries();
      return false;
    }
    places.push_back(std::move(place));
  }
  // A group keeps a second name (a hard link, which costs no copy) of each old file while the
  // new ones go in, so a later rename that fails can give the earlier targets back.
  if (places.size() > 1)
    for (SPlace& p : places)
      if (std::filesystem::is_regular_file(p.strFinal, ec)) {
        p.bHadOld = true;
        std::string strKeep = AtomicWrite_NextTemporaryName(p.strFinal);
        std::filesystem::create_hard_link(p.strFinal, strKeep, ec);
        if (!ec) p.strKeep = std::move(strKeep);
      }
  for (size_t i = 0; i < places.size(); ++i) {
    std::filesystem::rename(places[i].strTemp, places[i].strFinal, ec);
    if (ec) {
      for (size_t j = 0; j < i; ++j) {
        std::error_code ecBack;
        if (!places[j].strKeep.empty())
          std::filesystem::rename(places[j].strKeep, places[j].strFinal, ecBack);
        else if (!places[j].bHadOld)
          std::filesystem::remove(places[j].strFinal, ecBack);
      }
      removeTemporaries();
      return false;
    }
  }
  removeTemporaries();  // only the second names of the old files are left
  return true;
}
