// The files the whole game reads when it runs as the Ulvo variant from its start through the
// tournament and the deployment of a tournament battle to its farewell, beyond those of the Ulvo
// screens that the other writers add: its options and input settings, films, start and farewell
// screens, cursors, texts, fonts, main menu, dialogs, tournament pictures, start campaign and the
// battlefields the tournament draws, in the Ulvo folders.
#pragma once

#include <string>

namespace sampledata {

bool WriteUlvoFiles(const std::string& dir, std::string* error);

}  // namespace sampledata
