// Writes a picture as a baseline JPEG file, for the data the game reads as ".jpg".
#pragma once

#include <string>

class CMyImage;

namespace sampledata {

// False when the file cannot be written or the picture has no pixels.
bool WriteJpeg(const CMyImage& img, const std::string& path);

}  // namespace sampledata
