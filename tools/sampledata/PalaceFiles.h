// Sample pictures of the palace dialog: its background and frame (tabs, action panel, info
// pop-up, return and advisor buttons), the small campaign map's mask, view and overlay buttons,
// castle and army markers, highlights and big flags, the list rows and arrows, and the
// no-governor and portrait-status pictures, at the sizes the palace lays them out by.
#pragma once

#include <string>
#include <vector>

#include "sampledata/DialogFiles.h"

namespace sampledata {

// The mask the overlays are painted into covers the palace map: 680 x 309 pixels.
constexpr int kPalaceMaskWidth = 680;
constexpr int kPalaceMaskHeight = 309;

// The technology tree's ability buttons: 18 pictures of three cells (normal, lit, pressed), each
// cell small enough that the page's rightmost column stands inside the page's frame; each shows
// the ability's number and the name its tooltip text (7727 + n) gives.
constexpr int kTechTreeButtons = 18;
constexpr int kTechTreeButtonWidth = 100;
constexpr int kTechTreeButtonHeight = 80;
constexpr int kTechTreeTipIndex = 7727;
// The name of ability button n (1 to 18) from the sample's texts; null for another n.
const char* TechTreeAbilityName(int n);
bool WriteTechTreeButtons(const std::string& dir, std::string* error);

// The pictures behind the running variant's folder.
std::vector<DialogPicture> PalacePictures();
// Writes them for the running variant under `dir` (tests of the other variants' layouts).
bool WritePalacePictures(const std::string& dir, std::string* error);
// Writes them for the Brask build under `dir`.
bool WritePalaceFiles(const std::string& dir, std::string* error);

}  // namespace sampledata
