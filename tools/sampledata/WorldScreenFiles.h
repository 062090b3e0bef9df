// The pictures of the campaign map screen: the map background painted from the sample path map
// (one terrain colour per cell, lightly mottled), the mini-map, the interface bar around it, the
// castle pictures in five sizes, and the purple templates of the army symbol and the map dots
// that the screen recolours for every clan colour.
#pragma once

#include <string>

namespace sampledata {

// Needs the path-map picture of WriteWorldMapPictures in the folder.
bool WriteWorldScreenPictures(const std::string& dir, std::string* error);

// Where the screen's pictures put things the tests look for.
constexpr int kWorldFrameKeyRows = 36;  // the interface bar's top rows are see-through

}  // namespace sampledata
