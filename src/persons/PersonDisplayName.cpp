/*
 * Turns a person's name tag into display text by one of two routes. If the text manager and its
 * person-name map exist, the tag is looked up there; otherwise the name lookup file is scanned.
 * Either route can compose the name from a personal and a family part when the tag is the person's
 * own full name, and a miss ends in the unknown-name text. Both routes still fetch the texts
 * themselves from the manager by index, so the file supplies indices, not wording.
 */
#include "persons/PersonDisplayName.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine2d/text/LocalTextManager.h"
#include "foundation/containers/StrToIntMap.h"
#include "foundation/io/Log.h"
#include "persons/Person.h"
#include "platform/CodePage.h"
#include "platform/WinTypes.h"
#include "shell/GameFlags.h"
#include "shell/NameLookupFile.h"

namespace {

const char kUnknownNameTag[] = "LOCALTEXT_Irda_UNKNOWN_NAME";
const char kNameVersionMessage[] = "unknown state to mgl lookup file version number..\n";
// The two parts of a composed name are collected in buffers of this many characters.
constexpr int kPartBuffer = 772;

// Appends as much of the text as the buffer of nCapacity characters holds.
void Append(char16_t* pBuffer, int nCapacity, const char16_t* pszText) {
  // The buffer has to hold a terminated string already, because its present length decides where
  // the new text starts.
  if (!pBuffer || nCapacity <= 0 || !pszText) return;
  size_t n = plat::WStrLen(pBuffer);
  // This test also protects the unsigned subtraction below, which would wrap to a huge capacity if
  // n exceeded nCapacity.
  if (n >= static_cast<size_t>(nCapacity)) return;
  plat::WStrCopy(pBuffer + n, static_cast<size_t>(nCapacity) - n, pszText);
}

// Replaces the contents where Append adds to them. The terminator is written first, so a null text
// leaves the buffer empty.
void Assign(char16_t* pBuffer, int nCapacity, const char16_t* pszText) {
  if (!pBuffer || nCapacity <= 0) return;
  pBuffer[0] = 0;
  Append(pBuffer, nCapacity, pszText);
}

// A missing manager or block reads as an empty text, so callers can pass an index without checking
// it first.
const char16_t* BlockText(int nIndex) {
  CTextBlock* pBlock = g_pLocalTextManager ? g_pLocalTextManager->GetTextBlock(nIndex) : nullptr;
  return pBlock ? pBlock->GetText() : u"";
}

const char16_t* UnknownNameText() {
  CTextBlock* pBlock =
      g_pLocalTextManager ? g_pLocalTextManager->GetTextBlockByTag(kUnknownNameTag) : nullptr;
  return pBlock ? pBlock->GetText() : u"";
}

// The comparison is case-sensitive, unlike the scans of the lookup file. Only a tag that passes it
// may be split into personal and family name.
bool IsNameKey(const char* pszTag, const CPerson* pPerson) {
  return pPerson && std::strcmp(pszTag, pPerson->m_szFullName) == 0;
}

bool ContainsUnknown(const char16_t* psz) {
  return std::u16string_view(psz).find(u"Unknown") != std::u16string_view::npos;
}

// The parts found make the name; neither makes the unknown-name text.
void Compose(char16_t* pBuffer, int nCapacity, const char16_t* pszPersonal, bool bPersonal,
             const char16_t* pszFamily, bool bFamily) {
  if (bPersonal && bFamily) {
    Assign(pBuffer, nCapacity, pszPersonal);
    // With the flag set the parts are joined directly: "A" and "B" give "AB" instead of "A B".
    if (!(g_dwGameFlags & GAMEFLAG_CHAR_WRAP)) Append(pBuffer, nCapacity, u" ");
    Append(pBuffer, nCapacity, pszFamily);
  } else if (bPersonal) {
    Assign(pBuffer, nCapacity, pszPersonal);
  } else if (bFamily) {
    Assign(pBuffer, nCapacity, pszFamily);
  } else {
    Assign(pBuffer, nCapacity, UnknownNameText());
  }
}

// With the person-name map attached. bNested marks the one inner call for the personal name,
// which never goes deeper.
void DisplayNameFromMaps(const char* pszTag, const CPerson* pPerson, char16_t* pBuffer,
                         int nCapacity, bool bNested) {
  CLocalTextManager& mgr = *g_pLocalTextManager;
  // A historical person is resolved by the tag alone, with no composing from parts.
  if (pPerson && pPerson->m_bHistorical) {
    Append(pBuffer, nCapacity, BlockText(mgr.FindPersonByTag(pszTag)));
    return;
  }
  int32_t nIndex = 0;
  if (mgr.GetPersonNameMap()->Lookup(pszTag, nIndex)) {
    Append(pBuffer, nCapacity, BlockText(nIndex));
    return;
  }
  LogMessage(LOG_ERROR, "Warning: Text Block with tag %s not found!\n", pszTag);
  if (!IsNameKey(pszTag, pPerson)) {
    Assign(pBuffer, nCapacity, UnknownNameText());
    return;
  }

  char16_t szPersonal[kPartBuffer] = {};
  char16_t szFamily[kPartBuffer] = {};
  bool bPersonal = false;
  int32_t nPersonal = mgr.FindPersonByTag(pPerson->GetPersonalName());
  // Index 0 counts as not found, here and for the family name below.
  if (nPersonal != 0) {
    Append(szPersonal, kPartBuffer, BlockText(nPersonal));
    bPersonal = true;
  } else if (!bNested) {
    // The key's buffer is shared: copy it before looking it up.
    char szKey[MAX_PATH];
    std::snprintf(szKey, sizeof szKey, "%s", pPerson->GetNameTextKey());
    DisplayNameFromMaps(szKey, pPerson, szPersonal, kPartBuffer, true);
    // The inner call returns no result, so a miss is recognised by the text it left behind.
    bPersonal = !ContainsUnknown(szPersonal);
  }
  bool bFamily = false;
  int32_t nFamily = mgr.FindPersonByTag(pPerson->m_szFamilyName);
  if (nFamily != 0) {
    Append(szFamily, kPartBuffer, BlockText(nFamily));
    bFamily = true;
  }
  Compose(pBuffer, nCapacity, szPersonal, bPersonal, szFamily, bFamily);
}

// Before start-up has attached the person-name map: the name lookup file.
void DisplayNameFromFile(const char* pszTag, const CPerson* pPerson, char16_t* pBuffer,
                         int nCapacity) {
  // Each call opens the file anew. The index is written on a match alone, so callers must test the
  // returned bool first.
  auto scanTag = [pszTag](int32_t& nIndex) {
    CNameLookupFile file;
    if (file.Open(kNameVersionMessage) != CNameLookupFile::EOpen::Ok) return false;
    return file.ForEachEntry(ENameSection::Person, [&](const char* key, int32_t index) {
      if (!CNameLookupFile::EqualNoCase(key, pszTag)) return false;
      nIndex = index;
      return true;
    });
  };
  {
    // A wrong version ends the lookup at once. Other open failures go on: the scans then find
    // nothing and the result is the unknown-name text.
    CNameLookupFile file;
    if (file.Open(kNameVersionMessage) == CNameLookupFile::EOpen::BadVersion) {
      Assign(pBuffer, nCapacity, UnknownNameText());
      return;
    }
  }
  const EGameVariant eVariant = GAME_GetVariant();
  int32_t nIndex = 0;
  // In this variant the whole tag decides, and no name is composed.
  if (eVariant == EGameVariant::Ulvo) {
    Assign(pBuffer, nCapacity, scanTag(nIndex) ? BlockText(nIndex) : UnknownNameText());
    return;
  }
  const bool bNameKey = IsNameKey(pszTag, pPerson);
  const bool bLieutenant = (eVariant == EGameVariant::Brask || eVariant == EGameVariant::Pemra ||
                            eVariant == EGameVariant::Ozul) &&
                           std::strcmp(pszTag, "Lieutenant") == 0;
  // A full-name tag normally goes straight to the parts. The wrap flag or the lieutenant tag makes
  // it try the whole tag first, with the parts as fallback.
  if (!bNameKey || (g_dwGameFlags & GAMEFLAG_CHAR_WRAP) || bLieutenant) {
    if (scanTag(nIndex)) {
      Assign(pBuffer, nCapacity, BlockText(nIndex));
      return;
    }
  }
  if (!bNameKey) {
    Assign(pBuffer, nCapacity, UnknownNameText());
    return;
  }
  bool bPersonal = false, bFamily = false;
  int32_t nPersonal = 0, nFamily = 0;
  CNameLookupFile file;
  if (file.Open(kNameVersionMessage) == CNameLookupFile::EOpen::Ok) {
    file.ForEachEntry(ENameSection::Person, [&](const char* key, int32_t index) {
      // One pass collects both parts. The first match for each is kept, and a single entry can
      // serve both if the two names are equal.
      if (!bPersonal && CNameLookupFile::EqualNoCase(key, pPerson->m_szPersonalName)) {
        bPersonal = true;
        nPersonal = index;
      }
      if (!bFamily && CNameLookupFile::EqualNoCase(key, pPerson->m_szFamilyName)) {
        bFamily = true;
        nFamily = index;
      }
      return bPersonal && bFamily;
    });
  }
  Compose(pBuffer, nCapacity, bPersonal ? BlockText(nPersonal) : u"", bPersonal,
          bFamily ? BlockText(nFamily) : u"", bFamily);
}

}  // namespace

// A null tag is looked up as an empty one, and a null or zero-sized buffer is left alone.
void GAME_GetPersonDisplayName(const char* pszTag, const CPerson* pPerson, char16_t* pBuffer,
                               int nCapacity) {
  if (!pBuffer || nCapacity <= 0) return;
  const char* tag = pszTag ? pszTag : "";
  if (g_pLocalTextManager && g_pLocalTextManager->GetPersonNameMap())
    DisplayNameFromMaps(tag, pPerson, pBuffer, nCapacity, false);
  else
    DisplayNameFromFile(tag, pPerson, pBuffer, nCapacity);
}
