// Writes a picture as a baseline JPEG file, for the data the game reads as ".jpg".
#pragma once

#include <string>

class CMyImage;

namespace sampledata {

// False when the file cannot be written or the picture has no pixels.
bool WriteJpeg(const CMyImage& img, const std::string& path);

// The game loads a picture by its name's last three letters: a ".jpg" (any case) is written as a
// JPEG, any other name as the picture's own format. False as the writer says.
bool WritePictureAsNamed(CMyImage& img, const std::string& path);

}  // namespace sampledata
