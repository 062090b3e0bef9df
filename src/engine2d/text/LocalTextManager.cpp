#include "engine2d/text/LocalTextManager.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine2d/scene/GameFlagsWords.h"
#include "foundation/containers/StrToIntMap.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "platform/WinTypes.h"

CLocalTextManager* g_pLocalTextManager = nullptr;

namespace {

constexpr char16_t kCR = u'\r';
constexpr char16_t kLF = u'\n';
constexpr char16_t kBOM = u'\uFEFF';

bool IsBreak(char16_t c) { return c == kCR || c == kLF || c == kBOM; }

// True when the text at p begins with the ASCII word (the text ends at its first 0 unit).
bool StartsWith(const char16_t* p, const char* pszWord) {
  for (; *pszWord; ++p, ++pszWord)
    if (*p != static_cast<char16_t>(static_cast<unsigned char>(*pszWord))) return false;
  return true;
}

// A header field read as a decimal integer: leading white space, an optional sign, then digits
// up to the first other character; no digits give 0. Values past the int range saturate.
int32_t ParseInt(const std::u16string& s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == u' ' || s[i] == u'\t' || s[i] == u'\v' || s[i] == u'\f')) ++i;
  bool neg = false;
  if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) neg = s[i++] == u'-';
  int64_t v = 0;
  for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i) {
    v = v * 10 + (s[i] - u'0');
    if (v > INT32_MAX) v = static_cast<int64_t>(INT32_MAX) + 1;  // keep it bounded
  }
  if (neg) v = -v;
  if (v > INT32_MAX) v = INT32_MAX;
  if (v < INT32_MIN) v = INT32_MIN;
  return static_cast<int32_t>(v);
}

// Looks a key up in an attached map; the warning names the key when it is missing.
int FindInMap(const CStrToIntMap* pMap, const char* pszKey) {
  if (!pMap) return 0;
  int32_t value = 0;
  if (pMap->Lookup(pszKey, value)) return value;
  LogMessage(LOG_ERROR, "Warning: Text Block with tag %s not found!\n", pszKey ? pszKey : "");
  return 0;
}

}  // namespace

CLocalTextManager::CLocalTextManager(int nCapacity)
    : m_nNumTextBlocks(nCapacity > 0 ? nCapacity : 0) {
  m_pTextBlocks = std::make_unique<CTextBlock[]>(static_cast<size_t>(m_nNumTextBlocks));
}

CLocalTextManager::~CLocalTextManager() = default;

void CLocalTextManager::StoreBlock(int nIndex, int nFirstIndex, const std::u16string& strHeader,
                                   const std::u16string& strBody) {
  if (nIndex < nFirstIndex || nIndex >= m_nNumTextBlocks) return;

  // Fields separated by ';'; a run of separators is one, so empty fields do not count.
  std::vector<std::u16string> fields;
  size_t i = 0;
  while (i < strHeader.size() && fields.size() < 5) {
    while (i < strHeader.size() && strHeader[i] == u';') ++i;
    if (i >= strHeader.size()) break;
    size_t end = strHeader.find(u';', i);
    if (end == std::u16string::npos) end = strHeader.size();
    fields.push_back(strHeader.substr(i, end - i));
    i = end;
  }

  CTextBlock scratch;
  // The header begins with "LUID_", so field 1 does too.
  std::u16string tag = fields.empty() ? std::u16string() : fields[0].substr(5);
  scratch.SetTag(tag.c_str());
  if (fields.size() > 1) scratch.m_nWidth = ParseInt(fields[1]);
  if (fields.size() > 2) scratch.m_nHeight = ParseInt(fields[2]);
  if (fields.size() > 3) {
    int32_t font = -1;
    if (m_FontNameMap.Lookup(fields[3].c_str(), font)) scratch.m_nFontID = font;
  }
  if (fields.size() > 4) {
    if (fields[4] == u"CENTRE")
      scratch.m_nAlignment = TEXTALIGN_CENTRE;
    else if (fields[4] == u"RIGHT")
      scratch.m_nAlignment = TEXTALIGN_RIGHT;
  }

  std::u16string body = strBody.substr(0, LOCALTEXT_MAX_BODY);
  while (!body.empty() && (body.back() == kCR || body.back() == kLF)) body.pop_back();
  scratch.SetText(body.c_str());

  m_pTextBlocks[static_cast<size_t>(nIndex)].CopyFrom(scratch);
}

void CLocalTextManager::Read(const char* pszPath, int nFirstIndex) {
  CFileStream fs;
  if (!pszPath || !fs.Open(pszPath, "rb")) {
    LogMessage(LOG_ERROR, "CLocalTextManager::Read - Error opening LocalTextFile\n");
    return;
  }
  uint32_t size = fs.GetSize();
  if (size == 0xFFFFFFFFu) {
    LogMessage(LOG_ERROR, "CLocalTextManager::Read - Error loading LocalTextFile\n");
    fs.Close();
    return;
  }
  // Zero-filled and at least one whole unit longer than the file, so the text always ends with
  // a 0 unit, also when the file ends in half a unit.
  std::vector<char16_t> text(static_cast<size_t>(size) / 2 + 2, 0);
  if (size > 0 && !fs.Read(text.data(), size)) {
    LogMessage(LOG_ERROR, "CLocalTextManager::Read - Error loading LocalTextFile\n");
    fs.Close();
    return;
  }
  fs.Close();

  const char16_t* p = text.data();
  while (IsBreak(*p)) ++p;

  int nBlocks = 0;
  bool bHaveBlock = false;
  std::u16string header;
  std::u16string body;
  while (*p) {
    if (StartsWith(p, "LUID_")) {
      if (StartsWith(p, "LUID_SPECIAL_BITMAP_FONT_DEF")) break;
      if (bHaveBlock) {
        StoreBlock(nBlocks++, nFirstIndex, header, body);
        if (nBlocks >= LOCALTEXT_MAX_BLOCKS) {
          bHaveBlock = false;
          break;
        }
      }
      bHaveBlock = true;
      header.clear();
      body.clear();
      for (; *p && !IsBreak(*p); ++p)
        if (header.size() < static_cast<size_t>(LOCALTEXT_MAX_HEADER)) header.push_back(*p);
      while (IsBreak(*p)) ++p;
    } else if (!bHaveBlock) {
      // A line before the first header: a "LUID_" inside it does not count.
      while (*p && !IsBreak(*p)) ++p;
      while (IsBreak(*p)) ++p;
    } else {
      // Kept a little past the limit so that trailing line breaks can still be removed first.
      for (; *p && !StartsWith(p, "LUID_"); ++p)
        if (body.size() < static_cast<size_t>(LOCALTEXT_MAX_BODY) + 2) body.push_back(*p);
    }
  }
  if (bHaveBlock) StoreBlock(nBlocks, nFirstIndex, header, body);
}

CTextBlock* CLocalTextManager::GetTextBlock(int nIndex) {
  if (nIndex < 0 || nIndex >= m_nNumTextBlocks) return nullptr;
  return &m_pTextBlocks[static_cast<size_t>(nIndex)];
}

int CLocalTextManager::FindByTag(const char* pszTag) { return FindInMap(m_pTextDefsMap, pszTag); }
int CLocalTextManager::FindCityByTag(const char* pszKey) {
  return FindInMap(m_pCityNameMap, pszKey);
}
int CLocalTextManager::FindNationByTag(const char* pszKey) {
  return FindInMap(m_pNationNameMap, pszKey);
}
int CLocalTextManager::FindPersonByTag(const char* pszKey) {
  return FindInMap(m_pPersonNameMap, pszKey);
}
int CLocalTextManager::FindSpecialItemByTag(const char* pszKey) {
  return FindInMap(m_pSpecialItemNameMap, pszKey);
}

CTextBlock* CLocalTextManager::GetTextBlockByTag(const char* pszTag) {
  return GetTextBlock(FindByTag(pszTag));
}

const char* GAME_GetLocalTextKey(const char* pszItemKey, bool bPlain) {
  static char s_szKey[MAX_PATH];
  s_szKey[0] = 0;
  const char* item = pszItemKey ? pszItemKey : "";
  if (bPlain)
    std::snprintf(s_szKey, sizeof s_szKey, "LOCALTEXT_%s", item);
  else if (g_dwGameFlags & GAMEFLAG_ANY_VARIANT)
    std::snprintf(s_szKey, sizeof s_szKey, "LOCALTEXT_STD_%s", item);
  else
    std::snprintf(s_szKey, sizeof s_szKey, "LOCALTEXT_Irda_%s", item);
  return s_szKey;
}
