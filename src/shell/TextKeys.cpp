#include "shell/TextKeys.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine2d/LocalTextManager.h"
#include "foundation/Log.h"
#include "foundation/StrToIntMap.h"
#include "persons/Person.h"
#include "platform/CodePage.h"
#include "platform/WinTypes.h"
#include "shell/GameFlags.h"
#include "shell/NameLookupFile.h"

namespace {

const char* const kBackgroundKeys[12] = {
    "LOCALTEXT_Irda_BACKGROUND_NOBLE",         "LOCALTEXT_Irda_BACKGROUND_GOVERNMENT_OFFICIAL",
    "LOCALTEXT_Irda_BACKGROUND_MINISTER",      "LOCALTEXT_Irda_BACKGROUND_SAMURAI",
    "LOCALTEXT_Irda_BACKGROUND_PEASANT",       "LOCALTEXT_Irda_BACKGROUND_MONK",
    "LOCALTEXT_Irda_BACKGROUND_GUARDIAN",      "LOCALTEXT_Irda_BACKGROUND_NINJA",
    "LOCALTEXT_Irda_BACKGROUND_MERCHANT",      "LOCALTEXT_Irda_BACKGROUND_MASTER_SWORDSMAN",
    "LOCALTEXT_Irda_BACKGROUND_MAGISTRATE",    "LOCALTEXT_Irda_BACKGROUND_PIRATE",
};

const char kUnknownNameTag[] = "LOCALTEXT_Irda_UNKNOWN_NAME";
const char kNameVersionMessage[] = "unknown state to mgl lookup file version number..\n";
// The two parts of a composed name are collected in buffers of this many characters.
constexpr int kPartBuffer = 772;

// The Brask names by selection 0-60; every other number gives the name of selection 0.
const std::array<std::string, 61>& BraskTerrainNames() {
  static const std::array<std::string, 61> names = [] {
    std::array<std::string, 61> a;
    auto name = [](char kind, int n) { return "bttl_data_TerrainData_Brask_" + std::string(1, kind) + std::to_string(n); };
    for (int i = 0; i <= 60; ++i) {
      if (i >= 2 && i <= 15) a[i] = name('C', i);
      else if (i >= 16 && i <= 23) a[i] = name('F', i - 15);
      else if (i >= 24 && i <= 26) a[i] = name('S', i - 23);
      else if (i >= 27 && i <= 32) a[i] = name('F', i - 18);
      else if (i >= 33 && i <= 54) a[i] = name('C', i - 17);
      else if (i >= 55 && i <= 60) a[i] = name('F', i - 40);
      else a[i] = name('C', 1);
    }
    return a;
  }();
  return names;
}

// The Pemra names by selection 0-64; every other number gives the name of selection 0.
const std::array<std::string, 65>& PemraTerrainNames() {
  static const std::array<std::string, 65> names = [] {
    std::array<std::string, 65> a;
    auto name = [](char kind, int n) { return "bttl_data_TerrainData_Pemra_" + std::string(1, kind) + std::to_string(n); };
    for (int i = 0; i <= 64; ++i) {
      if (i >= 2 && i <= 30) a[i] = name('C', i);
      else if (i >= 51 && i <= 64) a[i] = name('F', i - 50);
      else a[i] = name('C', 1);
    }
    return a;
  }();
  return names;
}

// Appends as much of the text as the buffer of nCapacity characters holds.
void Append(char16_t* pBuffer, int nCapacity, const char16_t* pszText) {
  if (!pBuffer || nCapacity <= 0 || !pszText) return;
  size_t n = plat::WStrLen(pBuffer);
  if (n >= static_cast<size_t>(nCapacity)) return;
  plat::WStrCopy(pBuffer + n, static_cast<size_t>(nCapacity) - n, pszText);
}

void Assign(char16_t* pBuffer, int nCapacity, const char16_t* pszText) {
  if (!pBuffer || nCapacity <= 0) return;
  pBuffer[0] = 0;
  Append(pBuffer, nCapacity, pszText);
}

const char16_t* BlockText(int nIndex) {
  CTextBlock* pBlock = g_pLocalTextManager ? g_pLocalTextManager->GetTextBlock(nIndex) : nullptr;
  return pBlock ? pBlock->GetText() : u"";
}

const char16_t* UnknownNameText() {
  CTextBlock* pBlock = g_pLocalTextManager ? g_pLocalTextManager->GetTextBlockByTag(kUnknownNameTag) : nullptr;
  return pBlock ? pBlock->GetText() : u"";
}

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
  if (pPerson && pPerson->m_bHistorical) {
    Append(pBuffer, nCapacity, BlockText(mgr.FindPersonByTag(pszTag)));
    return;
  }
  int32_t nIndex = 0;
  if (mgr.GetPersonNameMap()->Lookup(pszTag, nIndex)) {
    Append(pBuffer, nCapacity, BlockText(nIndex));
    return;
  }
  LogMessage(99, "Warning: Text Block with tag %s not found!\n", pszTag);
  if (!IsNameKey(pszTag, pPerson)) {
    Assign(pBuffer, nCapacity, UnknownNameText());
    return;
  }

  char16_t szPersonal[kPartBuffer] = {};
  char16_t szFamily[kPartBuffer] = {};
  bool bPersonal = false;
  int32_t nPersonal = mgr.FindPersonByTag(pPerson->GetPersonalName());
  if (nPersonal != 0) {
    Append(szPersonal, kPartBuffer, BlockText(nPersonal));
    bPersonal = true;
  } else if (!bNested) {
    // The key's buffer is shared: copy it before looking it up.
    char szKey[MAX_PATH];
    std::snprintf(szKey, sizeof szKey, "%s", pPerson->GetNameTextKey());
    DisplayNameFromMaps(szKey, pPerson, szPersonal, kPartBuffer, true);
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
    CNameLookupFile file;
    if (file.Open(kNameVersionMessage) == CNameLookupFile::EOpen::BadVersion) {
      Assign(pBuffer, nCapacity, UnknownNameText());
      return;
    }
  }
  const EGameVariant eVariant = GAME_GetVariant();
  int32_t nIndex = 0;
  if (eVariant == EGameVariant::Ulvo) {
    Assign(pBuffer, nCapacity, scanTag(nIndex) ? BlockText(nIndex) : UnknownNameText());
    return;
  }
  const bool bNameKey = IsNameKey(pszTag, pPerson);
  const bool bLieutenant = (eVariant == EGameVariant::Brask || eVariant == EGameVariant::Pemra ||
                            eVariant == EGameVariant::Ozul) &&
                           std::strcmp(pszTag, "Lieutenant") == 0;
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

const char* GAME_GetBackgroundTextKey(int nBackground) {
  return nBackground >= 0 && nBackground < 12 ? kBackgroundKeys[nBackground] : nullptr;
}

CTextBlock* GAME_GetPalaceRankTitle(int nRank) {
  if (nRank < 0 || nRank > 47 || !g_pLocalTextManager) return nullptr;
  char szTag[64];
  if (nRank == 47)
    std::snprintf(szTag, sizeof szTag, "LOCALTEXT_Pemra_PALACE_RANK_PEASANT_TITLE_NAME");
  else
    std::snprintf(szTag, sizeof szTag, "LOCALTEXT_Pemra_PALACE_RANK_%02d_TITLE_NAME", nRank + 1);
  return g_pLocalTextManager->GetTextBlockByTag(szTag);
}

const char* GAME_GetTerrainDataName(int nBattlefield) {
  if ((g_dwGameFlags & GAMEFLAG_BRASK) && !(g_dwGameFlags & GAMEFLAG_PEMRA)) {
    if (nBattlefield == -1) return "";
    const auto& names = BraskTerrainNames();
    return names[nBattlefield >= 0 && nBattlefield <= 60 ? nBattlefield : 0].c_str();
  }
  if (g_dwGameFlags & (GAMEFLAG_PEMRA | GAMEFLAG_OZUL)) {
    if (nBattlefield == -1) return "";
    const auto& names = PemraTerrainNames();
    return names[nBattlefield >= 0 && nBattlefield <= 64 ? nBattlefield : 0].c_str();
  }
  return "";
}

void GAME_GetPersonDisplayName(const char* pszTag, const CPerson* pPerson, char16_t* pBuffer,
                               int nCapacity) {
  if (!pBuffer || nCapacity <= 0) return;
  const char* tag = pszTag ? pszTag : "";
  if (g_pLocalTextManager && g_pLocalTextManager->GetPersonNameMap())
    DisplayNameFromMaps(tag, pPerson, pBuffer, nCapacity, false);
  else
    DisplayNameFromFile(tag, pPerson, pBuffer, nCapacity);
}
