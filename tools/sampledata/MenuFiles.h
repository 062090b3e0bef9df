// Sample files of the main menus: backgrounds, button columns, titles and pop-up, their sounds,
// three saved-game slots (descriptor and an empty campaign list each) for the load dialog, and
// the player's formation database that the menu repairs on entry.
#pragma once

#include <string>

namespace sampledata {

// The saved slots the set has (0-based), the newest, and the names they carry.
constexpr int kSampleSavedSlots[] = {0, 1, 3};
constexpr int kSampleNewestSlot = 1;
const char* SampleSlotName(int nSlot);

// The pictures of the three layouts, behind the running variant's folder.
bool WriteMenuPictures(const std::string& dir, std::string* error);
// The saved slots of the running variant's table under `dir`, their file times one minute apart
// with kSampleNewestSlot the newest.
bool WriteSampleSavedSlots(const std::string& dir, std::string* error);
// Everything for the Brask build.
bool WriteMenuFiles(const std::string& dir, std::string* error);

}  // namespace sampledata
