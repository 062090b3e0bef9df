// The files of the battles started from the main menu: the tournament's pictures and the
// battlefields the quick battle's numbers and the tournament's draws name.
#pragma once

#include <string>

namespace sampledata {

bool WriteMenuBattleFiles(const std::string& dir, std::string* error);

}  // namespace sampledata
