#include "shell/InputParams.h"

#include <cstdint>

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/io/TextReader.h"
#include "shell/FileDefs.h"

namespace {

constexpr int kEnd = CTextReader::kEnd;

// Skips comment text before a value: a newline, a blank or '%' starts a skip of the rest of
// that line (a line read of at most 1,023 characters that ends after the next newline).
void SkipComments(CTextReader& in) {
  for (;;) {
    int c = in.Get();
    if (c != '\n' && c != ' ' && c != '%') {
      in.PutBack(c);
      return;
    }
    for (int n = 0; n < 1023; ++n) {
      int d = in.Get();
      if (d == kEnd || d == '\n') break;
    }
  }
}

}  // namespace

bool CInputParams::Read(int32_t nFileId) {
  LogMessage(LOG_TRACE, "Entering CInputParams::Read(%d)\n", nFileId);
  CFileStream fs;
  if (!fs.Open(FILE_GetFileName(nFileId).c_str(), "rb")) return false;
  CTextReader in(fs);
  int32_t* const order[10] = {&m_nParam1, &m_nParam2, &m_nParam3, &m_nParam5, &m_nParam4,
                              &m_nParam6, &m_nParam7, &m_nParam8, &m_nParam9, &m_nParam10};
  for (int32_t* member : order) {
    SkipComments(in);
    // A failed read leaves the position where it is; the next ones try again from there.
    (void)in.ReadNumber(*member);
  }
  fs.Close();
  return true;
}
