// The name lookup file and the text-definition map: how the name keys of nations, persons,
// cities and special items, the event messages and the LOCALTEXT tags become text-block indices
// of the localised texts.
//
// The name lookup file (file id 5, "cmn_data_mgl_lookup.txt") is a text file: a version line
// (1), then sections that begin and end with fixed lines, each holding two-line entries (a name
// key, then its text-block index). Start-up reads the four name sections and the text-definition
// map into five maps and attaches them to the localised-text manager; until then the lookups
// below scan the file themselves.
#pragma once

#include <cstdint>
#include <string>

class CMyString;
class CStrToIntMap;
class CTextBlock;

// The name lookup file's data-file id and the text-block index of a name that is not found.
constexpr int32_t NAME_LOOKUP_FILE_ID = 5;
constexpr int32_t NAME_TEXT_NOT_FOUND = 5729;
// "<variant>\data\cmn\cmn_data_EnglishTextDefs.map" (in a buffer of its own).
std::string GAME_GetTextDefsFileName();

// Map builders, each given the map to fill. GAME_ReadTextDefs reads the text-definition map
// (count, then NUL-terminated tag and int32 index per entry; reading stops at the first entry
// that is not whole). The others set map[key] = index for every entry of every section of their
// kind in the name lookup file; a later entry of a key wins.
void GAME_ReadTextDefs(CStrToIntMap* pMap);
void GAME_BuildCityNameMap(CStrToIntMap* pMap);
void GAME_BuildNationNameMap(CStrToIntMap* pMap);
void GAME_BuildPersonNameMap(CStrToIntMap* pMap);
void GAME_BuildSpecialItemNameMap(CStrToIntMap* pMap);

// The text-block index of a nation's or person's name (nation names first). Without the maps
// attached, the file is scanned; not found there: NAME_TEXT_NOT_FOUND.
int32_t GAME_GetNameTextId(const char* pszName);
// The text block of a special item's name, or null.
CTextBlock* GAME_GetSpecialItemNameTextId(const char* pszName);
// The text-block index of a city's display name; not found in the file: the index of the
// unknown-castle text.
int32_t GAME_GetCityDisplayName(CMyString strName);
// The text of an event message of a kind (0-7) for an event number; "Unknown" when there is
// none. The result points into the localised-text manager's block (or to a constant): copy it
// before the manager goes.
const char16_t* GAME_GetEventMessageText(int nKind, int32_t nEventNumber);
