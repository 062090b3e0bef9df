// Sample pictures of the personnel information and its recruitment, the special-items strip and
// pop-ups, the visitor's question and the multiplayer set-up's table of available generals.
#pragma once

#include <vector>

#include "sampledata/DialogFiles.h"

namespace sampledata {

// Behind the running variant's folder where the game looks there.
std::vector<DialogPicture> PersonnelDialogPictures();

}  // namespace sampledata
