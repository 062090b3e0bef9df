// Small helpers the palace's page files share: showing and hiding a text block, narrow numbers
// and names as wide text, and the name of a data file kept beyond the table's next answer.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine2d/scene/RenderObj.h"
#include "shell/FileDefs.h"

namespace palace_text {

inline void SetHidden(CRenderObj* p, bool bHidden) {
  if (!p) return;
  if (bHidden) p->m_dwFlags |= RF_HIDDEN;
  else p->m_dwFlags &= ~RF_HIDDEN;
}

inline std::u16string Widen(const char* psz) {
  std::u16string s;
  for (const char* p = psz; p && *p; ++p) s.push_back(static_cast<unsigned char>(*p));
  return s;
}

inline std::u16string Format(const char* pszFormat, int32_t n) {
  char sz[32];
  std::snprintf(sz, sizeof sz, pszFormat, n);
  return Widen(sz);
}

inline std::string DataFileName(int32_t nFile) { return FILE_GetFileName(nFile); }

}  // namespace palace_text
