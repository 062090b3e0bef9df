// Sample files of the start and small screens: the films, the screen backgrounds and the sounds
// those screens play.
#pragma once

#include <string>

namespace sampledata {

// The game paths of the start-screen sounds (exit, credits, intro music) of the running variant.
std::string ExitSoundPath();
std::string CreditsSoundPath();
std::string IntroMusicPath();

// The screen backgrounds of the running variant under `dir`.
bool WriteStartScreenPictures(const std::string& dir, std::string* error);
// The films, backgrounds and sounds of the running variant under `dir`.
bool WriteStartScreenFilesOfRunningVariant(const std::string& dir, std::string* error);
// Writes them for the Brask build under `dir`.
bool WriteStartScreenFiles(const std::string& dir, std::string* error);

}  // namespace sampledata
