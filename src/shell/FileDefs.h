// Data-file ids and paths. Every data file the game loads or writes is named by a numeric id;
// FILE_GetFileName turns it into a path relative to the working folder through the table of the
// running variant (the game-flags word). A handful of path builders supply the variant's folder
// and the names that are not in the tables.
//
// The data-file names and the variant folder's paths are answered as values, so that a caller may
// keep any number of them. The folder helpers below them answer a 260-character buffer of their
// own that stays valid until that function composes again: use such a result at once or copy it.
// A path that would not fit is never cut: the answer is then the empty string and the fault is
// logged.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class CFileStream;
class CMyString;

// The path of a data file, or "" for an id the running variant's table does not know (logged)
// and for its reserved ids (not logged).
std::string FILE_GetFileName(int32_t nFileId);
// The same without a word in the log: for a caller that asks whether the running variant has the
// file at all ("" when it has not).
std::string FILE_GetFileNameIfKnown(int32_t nFileId);
// Opens the stream on the id's path with a CFileStream mode ("rb", "wb", ...).
bool FILE_Open(CFileStream& fs, int32_t nFileId, const char* pszMode);

// The variant tables; FILE_GetFileName chooses among them (Pemra, Ozul, Brask, Ulvo, else the
// Irda table). The Brask table comes in two editions chosen by g_bBuildClassicWorldMap.
std::string FILE_GetBraskFileName(int32_t nFileId);
std::string FILE_GetPemraFileName(int32_t nFileId);
std::string FILE_GetOzulFileName(int32_t nFileId);
std::string FILE_GetUlvoFileName(int32_t nFileId);

// "Pemra\", "Brask\", "Ozul\", "Ulvo\" (bits tested in this order) or "" for Irda.
const char* FILE_GetVariantFolder();
// The folder word followed by the relative path.
std::string FILE_AddVariantFolder(const char* pszRelativePath);
// "<variant>\terrain\" or "terrain\" for Irda.
const char* FILE_GetTerrainFolder();
// "<variant>\data\bttl\replays\" for the lettered variants, "data\bttl3d\replays\" for Irda.
const char* FILE_GetReplayFolder();
// "<variant>\data\cmn\mp_profiles\".
const char* FILE_GetProfilesFolder();
// "<variant>\data\cmn\cmn_data_option_settings.opt": the settings file the data set ships.
const char* FILE_GetOptionsFileName();
// The battlefield's own minimap "<variant>\Images\bttl\mapdata\<name>Minimap.bmp" when it opens,
// else the default minimap of the variant folder.
void FILE_GetMinimapFileName(const char* pszTerrainDataName, CMyString& strOut);

// The player's own folder, where the current profile's saved games lie:
// "<variant>\data\cmn\profile<id>\".
std::string FILE_GetPlayerFolder();
// The player's own copy of a file the data set ships: the file's name in the player's folder ("" for
// an empty path). What play learns or rebuilds (the formation database, the settings, the map's
// caches) is written there and never over the shipped file, which stays as the set's author made
// it; readers take the player's copy first and the shipped file while there is none.
std::string FILE_GetPlayerCopy(const std::string& strShippedPath);
// The file a reader of the shipped file takes: the player's copy when there is one, else the
// shipped path (which need not exist).
std::string FILE_GetPlayerCopyFirst(const std::string& strShippedPath);
// Opens the player's copy of the file for reading when there is one, else the shipped file.
bool FILE_OpenPlayerCopyFirst(CFileStream& fs, const std::string& strShippedPath);
bool FILE_OpenPlayerCopyFirst(CFileStream& fs, int32_t nFileId);
// Opens the player's copy of the file for writing ("wb"), making the player's folder first.
bool FILE_OpenPlayerCopyForWriting(CFileStream& fs, const std::string& strShippedPath);
bool FILE_OpenPlayerCopyForWriting(CFileStream& fs, int32_t nFileId);
// Writes the player's copy of the file whole or not at all: the bytes go into a file of this
// process beside the copy, which replaces the copy only once every byte is written, so a failed
// write keeps the old copy. False when the folder, the write or the replacing failed.
bool FILE_WritePlayerCopy(const std::string& strShippedPath,
                          const std::function<bool(CFileStream&)>& fnWrite);
// The player's copy of the settings file, where play keeps his settings.
std::string FILE_GetPlayerOptionsFileName();

// The lower-case word of a nation colour 0-17 used in image names; "" for any other index.
const char* FILE_GetColourWord(int nColour);
