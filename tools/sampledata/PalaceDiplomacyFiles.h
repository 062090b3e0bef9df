// Sample pictures of the palace's diplomacy pages: the messenger panel, the flag strip's arrows,
// the castle and army rows with their arrows, the action panel, the treaty page's card, headers
// and icons, and the covert-mission page's frame.
#pragma once

#include <vector>

#include "sampledata/DialogFiles.h"

namespace sampledata {

// Appends the pictures behind the running variant's folder.
void AppendPalaceDiplomacyPictures(std::vector<DialogPicture>& out);

}  // namespace sampledata
