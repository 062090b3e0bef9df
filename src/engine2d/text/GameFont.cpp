#include "engine2d/text/GameFont.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "engine2d/image/MyImage.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"

namespace {

bool IsLookUpSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The glyph lines of a look-up file (each ends with a line feed; a last line without one is not
// a glyph line). False, with the reason, for a line longer than the format allows.
bool SplitGlyphLines(const std::string& bytes, std::vector<std::string>& lines,
                     std::string& reason) {
  size_t start = 0;
  for (size_t lf = bytes.find('\n'); lf != std::string::npos; lf = bytes.find('\n', start)) {
    const size_t length = lf + 1 - start;
    if (length > static_cast<size_t>(FONT_MAX_LOOKUP_LINE)) {
      reason = "line " + std::to_string(lines.size() + 1) + " is longer than " +
               std::to_string(FONT_MAX_LOOKUP_LINE) + " characters";
      return false;
    }
    lines.emplace_back(bytes, start, lf - start);
    start = lf + 1;
  }
  return true;
}

// Up to five unsigned decimal numbers at the start of a line, separated by white space; reading
// stops at the first field that is not a number, and the fields not read keep their values.
// False for a number beyond 16 bits: no field of a glyph line can hold one.
bool ParseGlyphLine(const std::string& line, uint32_t (&fields)[5]) {
  size_t at = 0;
  for (uint32_t& field : fields) {
    while (at < line.size() && IsLookUpSpace(line[at])) ++at;
    if (at == line.size() || line[at] < '0' || line[at] > '9') return true;
    uint32_t value = 0;
    for (; at < line.size() && line[at] >= '0' && line[at] <= '9'; ++at) {
      value = value * 10 + static_cast<uint32_t>(line[at] - '0');
      if (value > 0xFFFF) return false;
    }
    field = value;
  }
  return true;
}

}  // namespace

CGameFont::CGameFont() = default;

CGameFont::~CGameFont() { Unload(); }

void CGameFont::Unload() {
  m_pImage.reset();
  m_mapCharToGlyph.RemoveAll();
  m_aGlyphOfChar.clear();
  m_pGlyphs.reset();
  m_nNumGlyphs = 0;
  m_nLineHeight = 0;
  m_nFontID = -1;
}

void CGameFont::Load(int32_t nFontID, const char* pszImagePath, const char* pszLookUpPath) {
  Unload();
  m_nFontID = nFontID;
  m_nLineHeight = 0;
  if (!pszImagePath) pszImagePath = "";
  if (!pszLookUpPath) pszLookUpPath = "";

  // The glyph records of the look-up file, not yet checked against the picture.
  std::vector<CGlyphInfo> glyphs;
  std::vector<uint16_t> codes;
  bool bLookUpRead = false;
  CFileStream fs;
  if (!fs.Open(pszLookUpPath, "rb")) {
    LogMessage(LOG_ERROR, "CGameFont::Load - Error opening look up file %s\n", pszLookUpPath);
  } else {
    std::string bytes(fs.GetRemaining(), '\0');
    std::vector<std::string> lines;
    std::string reason;
    if (!fs.Read(bytes.data(), bytes.size())) {
      reason = "the file could not be read";
    } else if (SplitGlyphLines(bytes, lines, reason)) {
      uint32_t fields[5] = {0, 0, 0, 0, 0};  // code, x, y, width, height
      for (size_t j = 0; j < lines.size(); ++j) {
        if (!ParseGlyphLine(lines[j], fields)) {
          reason = "line " + std::to_string(j + 1) + " holds a number beyond 65535";
          break;
        }
        CGlyphInfo g;
        g.m_wWidth = static_cast<uint16_t>(fields[3]);
        g.m_wHeight = static_cast<uint16_t>(fields[4]);
        g.m_wX = static_cast<uint16_t>(fields[1]);
        g.m_wY = static_cast<uint16_t>(fields[2]);
        glyphs.push_back(g);
        codes.push_back(static_cast<uint16_t>(fields[0]));
      }
    }
    if (reason.empty()) {
      bLookUpRead = true;
    } else {
      LogMessage(LOG_ERROR, "CGameFont::Load - Bad look up file %s: %s\n", pszLookUpPath,
                 reason.c_str());
      glyphs.clear();
    }
  }

  m_pImage = std::make_unique<CMyImage>();
  const bool bImageLoaded = SUCCEEDED(m_pImage->Load(pszImagePath, false));
  m_pImage->m_dwColorKey = m_pImage->GetPixel(0, 0);
  m_pImage->m_bUsesColorKey = true;
  // Glyphs are drawn often from a picture that does not change: its key bits or alpha tables are
  // worked out once.
  if (bImageLoaded) m_pImage->KeepRuns();

  if (!bLookUpRead || glyphs.empty()) return;
  if (!bImageLoaded) {
    LogMessage(LOG_ERROR,
               "CGameFont::Load - Font picture %s could not be loaded; font %d has no glyphs\n",
               pszImagePath, nFontID);
    return;
  }
  // Every rectangle must lie inside the picture: the renderers copy glyphs out of it unchecked.
  for (size_t j = 0; j < glyphs.size(); ++j) {
    const CGlyphInfo& g = glyphs[j];
    if (int64_t{g.m_wX} + 1 + g.m_wWidth > m_pImage->m_nWidth ||
        int64_t{g.m_wY} + g.m_wHeight > m_pImage->m_nHeight) {
      LogMessage(LOG_ERROR,
                 "CGameFont::Load - Bad look up file %s: the glyph of line %zu (x %u, y %u, "
                 "%u x %u) lies outside the font picture %s (%d x %d)\n",
                 pszLookUpPath, j + 1, g.m_wX, g.m_wY, g.m_wWidth, g.m_wHeight, pszImagePath,
                 m_pImage->m_nWidth, m_pImage->m_nHeight);
      return;
    }
  }

  m_nNumGlyphs = static_cast<int32_t>(glyphs.size());
  m_pGlyphs = std::make_unique<CGlyphInfo[]>(glyphs.size());
  for (size_t j = 0; j < glyphs.size(); ++j) {
    m_pGlyphs[j] = glyphs[j];
    m_mapCharToGlyph.SetAt(codes[j], static_cast<uint32_t>(j));  // a later line wins
    m_nLineHeight = std::max<uint32_t>(m_nLineHeight, glyphs[j].m_wHeight);
  }
  m_aGlyphOfChar.assign(static_cast<size_t>(*std::max_element(codes.begin(), codes.end())) + 1, -1);
  for (size_t j = 0; j < glyphs.size(); ++j) m_aGlyphOfChar[codes[j]] = static_cast<int32_t>(j);
}

void CGameFont::GetGlyph(char16_t ch, CGlyphInfo* pGlyph) {
  if (!pGlyph) return;
  const CGlyphInfo* pFound = FindGlyph(ch);
  if (!pFound) {
    LogMessage(LOG_WARNING, "Character looked up not found! (char == %c)\n",
               static_cast<char>(ch & 0xFF));
    pFound = FindGlyph(u' ');
  }
  *pGlyph = pFound ? *pFound : CGlyphInfo();
}

CRect2i CGameFont::GetGlyphRect(char16_t ch) {
  CGlyphInfo g;
  GetGlyph(ch, &g);
  const int32_t left = g.m_wX + 1;
  return CRect2i(left, g.m_wY, left + g.m_wWidth, g.m_wY + g.m_wHeight);
}

int CGameFont::AdvanceOf(char16_t ch) {
  if (ch == u'\n' || ch == u'\r') return 0;
  CGlyphInfo g;
  GetGlyph(ch, &g);
  return g.m_wWidth;
}

CSize2i CGameFont::GetTextSize(const char16_t* pszText, int nMode) {
  int32_t w = 0, widest = 0, last = 0, lineFeeds = 0;
  for (const char16_t* p = pszText ? pszText : u""; *p; ++p) {
    if (*p == u'\n' || *p == u'\r') {
      w = 0;
      if (*p == u'\n') ++lineFeeds;
      continue;
    }
    w += AdvanceOf(*p);
    widest = std::max(widest, w);
    last = w;
  }
  const int32_t cx = nMode == TEXTSIZE_WIDEST ? widest : nMode == TEXTSIZE_LAST_LINE ? last : 0;
  return CSize2i(cx, static_cast<int32_t>(m_nLineHeight) * (lineFeeds + 1));
}

void CGameFont::WrapText(const char16_t* pszText, char16_t* pBuffer, int nLength, int nMaxWidth) {
  if (!pBuffer || nLength < 0) return;
  std::fill(pBuffer, pBuffer + nLength + 1, u'\0');
  if (!pszText) return;
  const int64_t limit = nMaxWidth > 0 ? nMaxWidth : INT_MAX;
  auto isBreak = [](char16_t c) { return c == u' ' || c == u'\r' || c == u'\n'; };
  int k = 0;
  auto append = [&](char16_t c) {
    if (k < nLength) pBuffer[k++] = c;
  };
  int64_t w = 0;
  for (const char16_t* p = pszText; *p; ++p) {
    const char16_t ch = *p;
    const int g = AdvanceOf(ch);
    if (isBreak(ch)) {
      if (ch == u'\n') w = 0;
      // Does the next word still fit on this line?
      int64_t v = w + (ch == u' ' ? g : 0);
      bool bExceeds = v > limit;
      for (const char16_t* q = p + 1; !bExceeds && *q && !isBreak(*q); ++q) {
        v += AdvanceOf(*q);
        bExceeds = v > limit;
      }
      if (bExceeds) {
        append(u'\n');
        w = 0;
        continue;
      }
    }
    if (ch == u'\r') continue;  // carriage returns never reach the wrapped text
    // A word wider than the line is broken between characters; a line that holds nothing yet
    // takes the character whatever its width.
    if (w > 0 && w + g > limit) {
      append(u'\n');
      append(ch);
      w = g;
      continue;
    }
    append(ch);
    w = ch == u'\n' ? 0 : w + g;
  }
}
