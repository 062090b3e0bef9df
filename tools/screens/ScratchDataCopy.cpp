/*
 * Switches the process's working folder to a temporary mirror and back, so relative paths resolve
 * in the mirror between Enter and Leave.
 */
#include "screens/ScratchDataCopy.h"

#include <cstdlib>
#include <system_error>

#include "sampledata/SampleData.h"

namespace fs = std::filesystem;

namespace screens {

CScratchDataCopy::~CScratchDataCopy() {
  // Deleting the copy first would leave the process standing in a removed folder.
  Leave();
  std::error_code ec;
  if (!m_copy.empty()) fs::remove_all(m_copy, ec);  // links are removed, not followed
}

bool CScratchDataCopy::Enter(std::string* error) {
  std::error_code ec;
  m_from = fs::current_path(ec);
  if (ec) {
    *error = "the working folder cannot be read";
    return false;
  }
  char name[] = "/tmp/dravolen-screens-save-XXXXXX";
  if (!mkdtemp(name)) {
    *error = "cannot make a scratch copy of the data folder";
    return false;
  }
  // Set before mirroring, so the destructor also removes a half-filled copy.
  m_copy = name;
  std::string why;
  if (!sampledata::MirrorDataSet(m_from.string(), m_copy.string(), nullptr, &why)) {
    *error = "cannot copy the data folder: " + why;
    return false;
  }
  fs::current_path(m_copy, ec);
  if (ec) {
    *error = "cannot enter the scratch copy of the data folder";
    return false;
  }
  return true;
}

void CScratchDataCopy::Leave() {
  std::error_code ec;
  if (!m_from.empty()) fs::current_path(m_from, ec);
  // Cleared so that the destructor's Leave, after an explicit one, changes no folder.
  m_from.clear();
}

}  // namespace screens
