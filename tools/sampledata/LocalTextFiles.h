// The localised texts of the sample data set: the localised-text file, its text-definition map
// and the name lookup file of the Brask build.
//
// Every text the screens find by key is a row of kTextKeys: screens that need new keys add rows
// there. A row gives the key and, when the key's own words do not read well, its text; the key's
// block index is handed out in row order, skipping the indices that screens address directly
// (kFixedTextIndices). The names of the name lookup file follow, then the English texts of the
// sample event database (EventFiles), which the lookup file's event sections point at. Every
// index of the manager's range that no key holds gets a placeholder block "#<index>", so that any
// fixed index resolves to a visible text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sampledata {

struct TextKey {
  const char* key;
  const char* text = nullptr;  // null: the key rendered readable (RenderTextKey)
};
extern const std::vector<TextKey> kTextKeys;
// Block indices that screens address by number: keys never take them.
extern const std::vector<int32_t> kFixedTextIndices;
// Keys whose index a screen compares with a fixed number: each stands at its own index.
struct PinnedTextKey {
  const char* key;
  const char* text;
  int32_t index;
};
extern const std::vector<PinnedTextKey> kPinnedTextKeys;
// Blocks that screens address by number only and show as they stand (labels, headings, what a
// general says): each gets its words at its own index.
struct NumberedText {
  int32_t index;
  const char* text;
};
extern const std::vector<NumberedText> kNumberedTexts;

// Names of the name lookup file, by section (0 nation, 1 person, 2 city, 3 special item).
struct LookupName {
  int section;
  const char* key;
  const char* text;
};
extern const std::vector<LookupName> kLookupNames;
// The historical persons of the sample campaign under their name keys (full, common and short
// name) for every campaign id of the start master list, and its other persons under their full
// names: the game shows them through the keys.
const std::vector<LookupName>& SampleHistoricalNames();
// The names only the Ulvo text file holds: the persons of its start campaign under their
// full-name keys, and the clan the other variants keep out of sight.
const std::vector<LookupName>& SampleUlvoNames();
// The sample campaign's castles under their names in the city section: the castle information
// and the dialogs that name a castle show them through it.
const std::vector<LookupName>& SampleCastleNames();

// Blocks in the file: the text manager's capacity.
constexpr int32_t kLocalTextBlocks = 8318;

// The readable English text of a LOCALTEXT key: the item key's words after the prefix and the
// screen word, in sentence case ("LOCALTEXT_STD_MAINMENU_CREDITS" -> "Credits").
std::string RenderTextKey(const char* pszKey);
// The text of a key of kTextKeys as the sample file holds it.
std::string TextOfKey(const TextKey& key);

// Writes the three files for the running variant under `dir`.
bool WriteLocalTextFilesOfRunningVariant(const std::string& dir, std::string* error);
// Writes the three files for the Brask build under `dir`.
bool WriteLocalTextFiles(const std::string& dir, std::string* error);

}  // namespace sampledata
