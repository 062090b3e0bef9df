// Sample files of the main menus: backgrounds, button columns, titles and pop-up, their sounds,
// three saved-game slots (descriptor and the sample campaign each) for the load dialog, a fourth
// whose campaign stands on the eve of a battle, and the player's formation database that the menu repairs on entry.
#pragma once

#include <string>

namespace sampledata {

// The saved slots the set has (0-based), the newest, and the names they carry.
constexpr int kSampleSavedSlots[] = {0, 1, 3};
constexpr int kSampleNewestSlot = 1;
// The slot of the campaign on the eve of a battle (BuildSampleEngagementCampaign), which only
// the whole set has: the tests of the slot dialogs keep the others' slot empty.
constexpr int kSampleEngagementSlot = 4;
const char* SampleSlotName(int nSlot);

// The pictures of the three layouts, behind the running variant's folder.
bool WriteMenuPictures(const std::string& dir, std::string* error);
// The saved slots of the running variant's table under `dir`, their file times one minute apart
// with kSampleNewestSlot the newest.
bool WriteSampleSavedSlots(const std::string& dir, std::string* error);
// The engagement slot of the running variant's table under `dir`, older than the newest slot.
bool WriteSampleEngagementSlot(const std::string& dir, std::string* error);
// Everything for the Brask build.
bool WriteMenuFiles(const std::string& dir, std::string* error);

}  // namespace sampledata
