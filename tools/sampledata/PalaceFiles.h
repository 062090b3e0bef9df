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

// The pictures behind the running variant's folder.
std::vector<DialogPicture> PalacePictures();
// Writes them for the running variant under `dir` (tests of the other variants' layouts).
bool WritePalacePictures(const std::string& dir, std::string* error);
// Writes them for the Brask build under `dir`.
bool WritePalaceFiles(const std::string& dir, std::string* error);

}  // namespace sampledata
