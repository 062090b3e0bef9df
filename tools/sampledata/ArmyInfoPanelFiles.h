// Sample pictures of the campaign map's army information panel: the panel, its menu buttons,
// the cycle and general arrows.
#pragma once

#include <string>
#include <vector>

#include "sampledata/DialogFiles.h"
#include "sampledata/LocalTextFiles.h"

namespace sampledata {

// Appends the pictures for the running variant, at the sizes the panel's layout assumes; without
// the order buttons that the file table names, only the pictures named by their paths.
void AppendArmyInfoPanelPictures(std::vector<DialogPicture>& out, bool bTableButtons = true);
// The keys with the army panel's labels and questions added.
std::vector<TextKey> WithArmyPanelKeys(std::vector<TextKey> keys);

}  // namespace sampledata
