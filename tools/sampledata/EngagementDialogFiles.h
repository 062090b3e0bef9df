// The pictures of the campaign map's engagement dialogs: the battle report's four backgrounds by
// outcome and place and its two result panels; the command-the-battle prompt's castle background
// and its army information box.
#pragma once

#include <string>

namespace sampledata {

// In the variant folder of the running variant.
bool WriteEngagementDialogPictures(const std::string& dir, std::string* error);

}  // namespace sampledata
