// The files of the battles started from the main menu: the tournament's pictures and the
// battlefields the quick battle's numbers and the tournament's draws name.
#pragma once

#include <string>
#include <vector>

namespace sampledata {

bool WriteMenuBattleFiles(const std::string& dir, std::string* error);
// The battlefields the tournament draws for a field battle in every variant.
std::vector<std::string> TournamentFieldNames();
// The tournament's pictures where the running variant reads them.
bool WriteTournamentPictures(const std::string& dir, std::string* error);

}  // namespace sampledata
