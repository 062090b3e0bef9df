/*
 * Builds the name lists and portrait pictures in code and writes them under a given directory.
 * NameLists makes the whole table afresh on each call, and both WriteNameLists and
 * GeneratedPersonNames draw on it, so the names reported are the names written. WritePersonFiles
 * writes the lists first and then the portraits. Every writer stops at its first failure and
 * returns false, leaving the files already written where they are.
 */
#include "sampledata/PersonFiles.h"

#include <algorithm>

#include <string>
#include <vector>

#include "foundation/io/FileStream.h"
#include "sampledata/DialogFiles.h"
#include "sampledata/SampleData.h"

namespace sampledata {

namespace {

// One section of a name list: its title and names.
struct NameSection {
  const char* title;
  std::vector<const char*> names;
};

// One text file to be: its name without a folder, and its sections in the order they are written.
// The title and name pointers refer to string literals, so copying a list is harmless.
struct NameList {
  const char* file;
  std::vector<NameSection> sections;
};

// The sections in the order the generator reads them: personal, family, other.
NameList MakeList(const char* file, std::vector<const char*> male, std::vector<const char*> female,
                  std::vector<const char*> familyMale, std::vector<const char*> familyFemale,
                  std::vector<const char*> other = {}) {
  NameList list{file, {}};
  list.sections.push_back({"Personal Name Male", std::move(male)});
  list.sections.push_back({"Personal Name Female", std::move(female)});
  list.sections.push_back({"Family Name Male", std::move(familyMale)});
  list.sections.push_back({"Family Name Female", std::move(familyFemale)});
  // Only the Roman list passes other names. For the rest the section is left out altogether
  // instead of being written with a count of 0.
  if (!other.empty()) list.sections.push_back({"Other Name Male", std::move(other)});
  return list;
}

std::vector<NameList> NameLists() {
  std::vector<NameList> lists = {
      MakeList("name list roman.txt", {"Aulan", "Decimar", "Sertan"}, {"Livella", "Corna"},
               {"Varenus", "Ostilian"}, {"Varena", "Ostilia"}, {"Brevo", "Calvinar", "Maxtus"}),
      MakeList("name list carthage.txt", {"Hamrun", "Bodal"}, {"Arisha", "Tanet"},
               {"Barka", "Magon"}, {"Barka", "Magon"}),
      MakeList("name list persian.txt", {"Daruvan", "Kurash"}, {"Parisa", "Atossin"},
               {"Achamen", "Sassar"}, {"Achamen", "Sassar"}),
      MakeList("name list egyptian.txt", {"Amenhet", "Sethran"}, {"Nefrit", "Tiyana"},
               {"Ramesset", "Thutar"}, {"Ramesset", "Thutar"}),
      MakeList("name list indian.txt", {"Ashvan", "Chandor"}, {"Sanghi", "Devika"},
               {"Mauryan", "Guptar"}, {"Mauryan", "Guptar"}),
      MakeList("name list chinese.txt", {"Wenlo", "Jianhu"}, {"Meilan", "Xiaru"}, {"Qao", "Hanli"},
               {"Qao", "Hanli"}),
      MakeList("name list huns.txt", {"Uldran", "Ruagon"}, {"Kreka", "Erekan"}, {"Attar", "Bledar"},
               {"Attar", "Bledar"}),
      MakeList("name list celtic.txt", {"Vercan", "Brennor"}, {"Boudra", "Cartima"},
               {"Arvernos", "Iceni"}, {"Arvernos", "Iceni"}),
      MakeList("name list japanese.txt", {"Nobumasa", "Kenshiro"}, {"Oichiko", "Tomoyo"},
               {"Odara", "Takedo"}, {"Odara", "Takedo"}),
      MakeList("name list greek.txt", {"Leonidar", "Perikos"}, {"Aspasia", "Theana"},
               {"Alkmeon", "Argeadis"}, {"Alkmeon", "Argeadis"}),
      MakeList("name list hebrew.txt", {"Yoshan", "Eliam"}, {"Miriel", "Devorah"},
               {"Benhadar", "Levan"}, {"Benhadar", "Levan"}),
  };
  // The Germanic list leads with a placeholder section: a draw of it goes on to the next one.
  NameList germanic =
      MakeList("name list germanic.txt", {"Arminor", "Theudan"}, {"Thusnel", "Gerda"},
               {"Cheruskan", "Marcoman"}, {"Cheruskan", "Marcoman"});
  // Inserted at the front, this makes "Personal Name Male" appear twice in the file: first with
  // the single name "Lieutenant", then with the two real names. Titles are therefore not unique
  // within a list.
  germanic.sections.insert(germanic.sections.begin(), {"Personal Name Male", {"Lieutenant"}});
  lists.push_back(germanic);
  return lists;
}

// Writes `text` byte for byte as the file `relative` under `dir`. If the write itself fails,
// `error` receives the relative path; `error` may be null there.
bool WriteText(const std::string& dir, const std::string& relative, const std::string& text,
               std::string* error) {
  CFileStream fs;
  if (!OpenInDir(fs, dir, relative.c_str(), error)) return false;
  if (!fs.Write(text.data(), text.size())) {
    if (error) *error = relative;
    return false;
  }
  return true;
}

}  // namespace

// Walks the lists in file order and keeps the first occurrence of each name. The comparison is by
// text, not by pointer: "Barka" stands in both the male and the female family section of one list
// but comes back once. The placeholder "Lieutenant" is included too.
std::vector<std::string> GeneratedPersonNames() {
  std::vector<std::string> names;
  for (const NameList& list : NameLists())
    for (const NameSection& section : list.sections)
      for (const char* name : section.names)
        if (std::find(names.begin(), names.end(), name) == names.end()) names.emplace_back(name);
  return names;
}

bool WriteNameLists(const std::string& dir, std::string* error) {
  for (const NameList& list : NameLists()) {
    std::string text;
    for (const NameSection& section : list.sections) {
      // A section is its title, a dashed line, the number of names and then one name per line,
      // such as "Personal Name Male", "-----", "3", "Aulan", "Decimar", "Sertan". The count comes
      // from the vector, so it stays right when names are added.
      text +=
          std::string(section.title) + "\n-----\n" + std::to_string(section.names.size()) + "\n";
      for (const char* name : section.names) text += std::string(name) + "\n";
    }
    if (!WriteText(dir, std::string("Brask\\data\\cmn\\") + list.file, text, error)) return false;
  }
  return true;
}

bool WritePortraitFolders(const std::string& dir, std::string* error) {
  const char* const cultures[] = {"varo",  "carthage", "persia", "egypt", "india",
                                  "china", "mongolia", "gaul",   "japan"};
  // Nine cultures with two sexes give 18 folders; the ruler's child and the two guest folders make
  // 21. With two portraits of four sizes each, that is 168 pictures.
  std::vector<std::string> folders;
  for (const char* culture : cultures)
    for (const char* sex : {"male", "female"})
      folders.push_back(std::string(culture) + "\\" + sex + "\\happyFriendly");
  folders.push_back("varo\\male\\rulerChild");
  folders.push_back("!Guests\\male");
  folders.push_back("!Guests\\female");
  for (const std::string& folder : folders)
    for (int n = 1; n <= 2; ++n) {
      // The base ends in the portrait's number, and the size suffix follows it directly: number 1
      // gives cmn_portrait1.bmp, cmn_portrait1Small.bmp, cmn_portrait1Tiny.bmp and
      // cmn_portrait1Mini.bmp. Width and height are those of one cell, so the three-cell tiny
      // picture is 54 pixels across.
      const std::string base =
          "Brask\\images\\cmn\\portraits\\" + folder + "\\cmn_portrait" + std::to_string(n);
      // The sizes the map, the palace and the deployment show a person in: the tiny one in the
      // person rows, the mini one in the compact rows and as the deployment's drag picture, each
      // in the three states of a row (normal, highlighted, selected).
      if (!WritePicture(dir, {base + ".bmp", 100, 128, 1, 1, false}, error) ||
          !WritePicture(
              dir, {base + "Small.bmp", kSmallPortraitWidth, kSmallPortraitHeight, 1, 1, false},
              error) ||
          !WritePicture(dir, {base + "Tiny.bmp", 18, 22, 3, 1, false}, error) ||
          !WritePicture(dir, {base + "Mini.bmp", 40, 48, 3, 1, true}, error))
        return false;
    }
  return true;
}

bool WritePersonFiles(const std::string& dir, std::string* error) {
  return WriteNameLists(dir, error) && WritePortraitFolders(dir, error);
}

}  // namespace sampledata
