// Sample files of the treaty dialogs and the notices about nations: the treaty question's
// information box, the war declaration's nation box, the covert-mission results' and the joining
// nation's backgrounds, the merchant's question, and every text key they show.
#pragma once

#include <vector>

#include "sampledata/DialogFiles.h"
#include "sampledata/LocalTextFiles.h"

namespace sampledata {

// Appends the pictures, behind the running variant's folder where the game looks there.
void AddTreatyDialogPictures(std::vector<DialogPicture>& out);
// The listed keys followed by the treaty dialogs' keys.
std::vector<TextKey> WithTreatyDialogKeys(std::vector<TextKey> keys);

}  // namespace sampledata
