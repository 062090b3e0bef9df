// The pictures of the debriefing and the campaign-end screens. The debriefing's: the mission backgrounds (sharp and blurred), the mission
// maps with their two arrows, the mission names, the symbol behind them and the dialog panel.
#pragma once

#include <string>

namespace sampledata {

// Writes them for the running variant's folder.
bool WriteDebriefPictures(const std::string& dir, std::string* error);
// The campaign end's backgrounds and portrait cover, for the running variant's folder.
bool WriteCampaignEndPictures(const std::string& dir, std::string* error);
// Writes both for the Brask build (the program's variant), and the debriefing's pictures for
// Ulvo and Pemra.
bool WriteDebriefFiles(const std::string& dir, std::string* error);

}  // namespace sampledata
