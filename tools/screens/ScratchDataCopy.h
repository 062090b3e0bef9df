// A working copy of the working folder for what one screen writes: made and entered on Enter,
// left and removed when it goes. A save the screen makes lands here, neither in the data folder
// nor where the screens after it read their slots.
#pragma once

#include <filesystem>
#include <string>

namespace screens {

class CScratchDataCopy {
 public:
  CScratchDataCopy() = default;
  ~CScratchDataCopy();
  CScratchDataCopy(const CScratchDataCopy&) = delete;
  CScratchDataCopy& operator=(const CScratchDataCopy&) = delete;

  // Copies the working folder (its pictures linked) into a new scratch folder and enters it.
  // False, with the reason, when the folder cannot be made, filled or entered.
  bool Enter(std::string* error);
  // Back to the folder it was entered from; the copy stays until the object goes.
  void Leave();

 private:
  std::filesystem::path m_copy;
  std::filesystem::path m_from;
};

}  // namespace screens
