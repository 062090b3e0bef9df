/*
 * Resolves name keys to text-block indices in one of two ways: through the maps held by
 * g_pLocalTextManager, once they are attached, or else by a fresh pass over the lookup file. The
 * name-map builders and the scans share CNameLookupFile::ForEachEntry and differ in what their
 * callback returns. Event messages have no map here, so each valid request reads the file. What a
 * caller gets for a name that is not found differs between the lookups.
 */
#include "shell/NameLookup.h"

#include <string>

#include "engine2d/text/LocalTextManager.h"
#include "foundation/containers/StrToIntMap.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/io/MapRecord.h"
#include "foundation/strings/MyString.h"
#include "shell/FileDefs.h"
#include "shell/NameLookupFile.h"

namespace {

const char kNameVersionMessage[] = "unknown state to mgl lookup file version number..\n";
const char kEventVersionMessage[] = "unknown mgl lookup file version number..\n";

// Every entry of every section of the kind into the map; a bad version leaves the map as it was.
void BuildNameMap(CStrToIntMap* pMap, ENameSection eSection) {
  if (!pMap) return;
  CNameLookupFile file;
  if (file.Open(kNameVersionMessage) != CNameLookupFile::EOpen::Ok) return;
  // Returning false keeps the walk going to the end of the file, so repeated sections are
  // collected too.
  file.ForEachEntry(eSection, [pMap](const char* key, int32_t index) {
    pMap->SetAt(key, index);
    return false;
  });
}

// BadVersion is kept apart from NotFound so that callers can avoid a second scan or a second log
// line.
enum class EScan { Found, NotFound, BadVersion };

// The first entry of the sections of the kind whose key equals the name, letter case ignored.
EScan ScanForName(ENameSection eSection, const char* pszName, int32_t& nIndex) {
  CNameLookupFile file;
  switch (file.Open(kNameVersionMessage)) {
    case CNameLookupFile::EOpen::NoFile:
      return EScan::NotFound;
    case CNameLookupFile::EOpen::BadVersion:
      return EScan::BadVersion;
    case CNameLookupFile::EOpen::Ok:
      break;
  }
  // EqualNoCase reads its arguments unchecked, so a null name is compared as an empty one.
  const char* name = pszName ? pszName : "";
  bool found = file.ForEachEntry(eSection, [&](const char* key, int32_t index) {
    if (!CNameLookupFile::EqualNoCase(key, name)) return false;
    nIndex = index;
    // Stops at the first match; a map built from the same file keeps the last entry of a repeated
    // key instead.
    return true;
  });
  return found ? EScan::Found : EScan::NotFound;
}

// A manager may exist before its maps are attached, so both are tested.
bool HasMap(CStrToIntMap* (CLocalTextManager::*getter)() const) {
  return g_pLocalTextManager && (g_pLocalTextManager->*getter)();
}

}  // namespace

std::string GAME_GetTextDefsFileName() {
  return FILE_AddVariantFolder("data\\cmn\\cmn_data_EnglishTextDefs.map");
}

void GAME_ReadTextDefs(CStrToIntMap* pMap) {
  if (!pMap) return;
  CFileStream fs;
  if (!fs.Open(GAME_GetTextDefsFileName().c_str(), "rb")) return;
  int32_t nCount = 0;
  if (!fs.ReadInt(nCount)) return;
  // Entries go in as they are read: a cut file keeps the whole entries before the cut.
  for (int32_t i = 0; i < nCount; ++i) {
    std::string tag;
    int32_t nValue = 0;
    if (!ReadMapText(fs, tag) || !fs.ReadInt(nValue)) break;
    pMap->SetAt(tag.c_str(), nValue);
  }
}

void GAME_BuildCityNameMap(CStrToIntMap* pMap) { BuildNameMap(pMap, ENameSection::City); }
void GAME_BuildNationNameMap(CStrToIntMap* pMap) { BuildNameMap(pMap, ENameSection::Nation); }
void GAME_BuildPersonNameMap(CStrToIntMap* pMap) { BuildNameMap(pMap, ENameSection::Person); }
void GAME_BuildSpecialItemNameMap(CStrToIntMap* pMap) {
  BuildNameMap(pMap, ENameSection::SpecialItem);
}

int32_t GAME_GetNameTextId(const char* pszName) {
  if (HasMap(&CLocalTextManager::GetNationNameMap)) {
    int32_t nIndex = g_pLocalTextManager->FindNationByTag(pszName);
    // An index of 0 or less counts as no nation, and the person lookup decides.
    if (nIndex > 0) return nIndex;
    return g_pLocalTextManager->FindPersonByTag(pszName);
  }
  int32_t nIndex = 0;
  switch (ScanForName(ENameSection::Nation, pszName, nIndex)) {
    case EScan::Found:
      return nIndex;
    case EScan::BadVersion:
      // The person scan would open the same file and log the same version message again.
      return NAME_TEXT_NOT_FOUND;
    case EScan::NotFound:
      break;
  }
  if (ScanForName(ENameSection::Person, pszName, nIndex) == EScan::Found) return nIndex;
  return NAME_TEXT_NOT_FOUND;
}

CTextBlock* GAME_GetSpecialItemNameTextId(const char* pszName) {
  if (HasMap(&CLocalTextManager::GetSpecialItemNameMap))
    return g_pLocalTextManager->GetTextBlock(g_pLocalTextManager->FindSpecialItemByTag(pszName));
  int32_t nIndex = 0;
  if (ScanForName(ENameSection::SpecialItem, pszName, nIndex) != EScan::Found) return nullptr;
  return g_pLocalTextManager ? g_pLocalTextManager->GetTextBlock(nIndex) : nullptr;
}

int32_t GAME_GetCityDisplayName(CMyString strName) {
  if (HasMap(&CLocalTextManager::GetCityNameMap))
    return g_pLocalTextManager->FindCityByTag(strName.GetString());
  int32_t nIndex = 0;
  EScan scan = ScanForName(ENameSection::City, strName.GetString(), nIndex);
  if (scan == EScan::Found) return nIndex;
  // A bad version has already been logged by Open; a file that does not open counts as NotFound
  // and is logged here.
  if (scan == EScan::NotFound)
    LogMessage(LOG_WARNING, "city name %s not found..\n", strName.GetString());
  return g_pLocalTextManager ? g_pLocalTextManager->FindByTag("LOCALTEXT_Irda_CASTLENAME_UNKNOWN")
                             : 0;
}

const char16_t* GAME_GetEventMessageText(int nKind, int32_t nEventNumber) {
  // Static because the caller gets a pointer to it.
  static const char16_t kUnknown[] = u"Unknown";
  if (nKind < 0 || nKind >= NAMELOOKUP_EVENT_KINDS) return kUnknown;
  CNameLookupFile file;
  if (file.Open(kEventVersionMessage) != CNameLookupFile::EOpen::Ok) return kUnknown;
  int32_t nIndex = 0;
  if (!file.FindEventMessage(nKind, nEventNumber, nIndex)) return kUnknown;
  CTextBlock* pBlock = g_pLocalTextManager ? g_pLocalTextManager->GetTextBlock(nIndex) : nullptr;
  // A missing text block gives an empty text, not "Unknown".
  return pBlock ? pBlock->GetText() : u"";
}
