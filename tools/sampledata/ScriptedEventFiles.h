// Sample files of the campaign map's scripted events: the rebellion notice's backgrounds, box and
// spoken lines, the larger-inventory offer's background, and the pictures of the special places'
// questions and answers.
#pragma once

#include <string>
#include <vector>

#include "sampledata/DialogFiles.h"

namespace sampledata {

// The pictures, behind the running variant's folder where the game looks there.
std::vector<DialogPicture> ScriptedEventPictures();
// The spoken lines of the rebellion notice, relative to the running variant's folder.
std::vector<std::string> RebellionSpokenLines();
// Writes the pictures and the spoken lines for the running variant under `dir`.
bool WriteScriptedEventFilesOfRunningVariant(const std::string& dir, std::string* error);
// Writes them for the Brask build under `dir`.
bool WriteScriptedEventFiles(const std::string& dir, std::string* error);

}  // namespace sampledata
