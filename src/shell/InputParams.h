// The input-parameter file "cmn_data_InputParams.ini": ten integers between comment lines, read
// once at the start of the program and held; nothing else in the game consumes them.
#pragma once

#include <cstdint>

class CInputParams {
 public:
  CInputParams() = default;
  virtual ~CInputParams() = default;

  // Reads the file of the data-file id. Before each value, comment text is skipped: a line that
  // begins with a newline, a blank or '%' is discarded whole (at most 1,023 characters at a
  // time), including the line right after a value, whose newline starts such a skip. A value that
  // is not a number stops that and the later values; so does the end of the file. Members that
  // are not read keep their values. False when the file does not open.
  [[nodiscard]] bool Read(int32_t nFileId);

  // The file's fourth value goes to m_nParam5 and its fifth to m_nParam4.
  int32_t m_nParam1 = 0;
  int32_t m_nParam2 = 0;
  int32_t m_nParam3 = 0;
  int32_t m_nParam4 = 0;
  int32_t m_nParam5 = 0;
  int32_t m_nParam6 = 0;
  int32_t m_nParam7 = 0;
  int32_t m_nParam8 = 0;
  int32_t m_nParam9 = 0;
  int32_t m_nParam10 = 0;
};
