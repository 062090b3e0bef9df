// The pictures of the campaign map's city panel, event questions and reports: the event and
// answer backgrounds, the birth, death and capture reports' parts, the advisor's frame and the
// panel's cell plate.
#pragma once

#include <string>
#include <vector>

#include "sampledata/DialogFiles.h"

namespace sampledata {

// The pictures, at their paths in the Brask build.
std::vector<DialogPicture> MapPanelPictures();
bool WriteMapPanelFiles(const std::string& dir, std::string* error);

}  // namespace sampledata
