// The files a generated person is made from: the name lists of the cultures and regions, and the
// portrait folders by culture, sex and mood (with the guests' portraits).
#pragma once

#include <string>
#include <vector>

namespace sampledata {

// The twelve name lists (LF lines) in the Brask data folder "data\cmn".
bool WriteNameLists(const std::string& dir, std::string* error);
// The portraits, two per folder the picker draws from, each with a "Small" size variant beside
// it that the picker passes over.
bool WritePortraitFolders(const std::string& dir, std::string* error);
bool WritePersonFiles(const std::string& dir, std::string* error);
// Every name the lists hold, once each: the name lookup gives each its text.
std::vector<std::string> GeneratedPersonNames();

}  // namespace sampledata
