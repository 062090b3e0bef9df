// Sample pictures of the palace's person and city lists: the set tabs and their background, the
// column-header cells, the person rows and the city panel.
#pragma once

#include <vector>

#include "sampledata/DialogFiles.h"

namespace sampledata {

// Appends the pictures behind the running variant's folder.
void AppendPalacePeoplePictures(std::vector<DialogPicture>& out);

}  // namespace sampledata
