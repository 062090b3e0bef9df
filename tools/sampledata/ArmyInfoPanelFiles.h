// Sample pictures of the campaign map's army information panel: the panel, its menu buttons,
// the cycle and general arrows.
#pragma once

#include <string>
#include <vector>

#include "sampledata/DialogFiles.h"

namespace sampledata {

// The pictures for the running variant, at the sizes the panel's layout assumes.
std::vector<DialogPicture> ArmyInfoPanelPictures();
// Writes them for the build's variant under `dir`.
bool WriteArmyInfoPanelFiles(const std::string& dir, std::string* error);

}  // namespace sampledata
