// Sample pictures of the multiplayer screens: the connect, create-game and lobby backgrounds, their
// buttons and the lobby's pop-up background.
#pragma once

#include <string>

namespace sampledata {

// Writes them for the running variant under `dir`.
bool WriteMultiplayerPictures(const std::string& dir, std::string* error);
// Writes them for the Brask build under `dir`.
bool WriteMultiplayerFiles(const std::string& dir, std::string* error);

}  // namespace sampledata
