// Sample files of the after-battle screen: the victory and defeat backgrounds, the general panel,
// the level-up arrows, the capture marks, the reward medal button, the nations' banners, the
// movie backdrop and the two result tracks.
#pragma once

#include <string>
#include <vector>

#include "foundation/geometry/Rect2i.h"
#include "sampledata/DialogFiles.h"

namespace sampledata {

// Where the backgrounds name the outcome: a strip at the foot of the screen, under the fourth row
// of general panels (twelve generals a side end at 704) and above the dark bar of the OK button.
CRect2i OutcomeTitleBox();

// The pictures, behind the running variant's folder; banners for the numbers -1 (a lord without
// nation) and 0..kSampleFlagCount - 1.
std::vector<DialogPicture> AfterBattlePictures();

// Writes the pictures and tracks for the Brask build under `dir`.
bool WriteAfterBattleFiles(const std::string& dir, std::string* error);
// The after-battle files of the Ulvo and the Irda builds, in their folders.
bool WriteVariantAfterBattleFiles(const std::string& dir, std::string* error);
// The after-battle pictures of the running variant (no music) under `dir`.
bool WriteAfterBattlePictures(const std::string& dir, std::string* error);

}  // namespace sampledata
