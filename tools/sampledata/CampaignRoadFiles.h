// Sample pictures of the road into a new campaign: the campaign selection's three panels and its
// description pop-up, the nation choice's background, the big and mini flags of the sample
// nations and the medium portraits of their rulers.
#pragma once

#include <string>

namespace sampledata {

// Writes them for the running variant under `dir`.
bool WriteCampaignRoadPictures(const std::string& dir, std::string* error);
// The campaign load screen's background, slot panels and Back, Load and Delete buttons, written
// where the running variant's table puts them (the Irda build names the screen's files).
bool WriteCampaignLoadPictures(const std::string& dir, std::string* error);
// The story-event screen's background, text panel, answer buttons and word balloons, behind the
// running variant's folder (the mission campaign's build has the screen).
bool WriteStoryEventPictures(const std::string& dir, std::string* error);
// The mission campaign's selection and briefing: the selection's frame, film backdrop and
// difficulty buttons, the briefing's background, dialog panel, page marker, border map and
// army-movement layers (the start's and mission 7's), behind the running variant's folder.
bool WriteMissionCampaignPictures(const std::string& dir, std::string* error);
// The campaign load screen's pictures and the sample's saved slots once more in the root folders,
// where Irda (which has no variant folder) reads them.
bool WriteIrdaCampaignLoadFiles(const std::string& dir, std::string* error);
// Writes the road's pictures for the Brask build under `dir`.
bool WriteCampaignRoadFiles(const std::string& dir, std::string* error);

}  // namespace sampledata
