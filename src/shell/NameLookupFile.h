// One pass over the name lookup file (see NameLookup.h): opens it, checks the version line and
// walks the entries of the sections of one kind, or the event-message sub-sections.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/io/FileStream.h"
#include "foundation/io/TextReader.h"

enum class ENameSection { Nation, Person, City, SpecialItem };

// The section lines (compared without regard to letter case, newline included), by section.
extern const char* const NAMELOOKUP_SECTION_BEGINS[4];
extern const char* const NAMELOOKUP_SECTION_ENDS[4];
// The event-message section runs to the end of the file; its eight sub-sections by kind (0 main
// message, 1-3 option texts, 4-6 option results, 7 mandatory action).
extern const char* const NAMELOOKUP_EVENT_BEGINS;
constexpr int NAMELOOKUP_EVENT_KINDS = 8;
extern const char* const NAMELOOKUP_EVENT_KIND_BEGINS[NAMELOOKUP_EVENT_KINDS];
extern const char* const NAMELOOKUP_EVENT_KIND_ENDS[NAMELOOKUP_EVENT_KINDS];
// Lines are read into buffers of this many bytes.
constexpr int NAMELOOKUP_LINE_BUFFER = 1025;

class CNameLookupFile {
 public:
  enum class EOpen { Ok, NoFile, BadVersion };

  // Opens the file of the data-file id and reads the version ("%d\n" into a value preset to 1).
  // A version other than 1 logs pszVersionMessage at level 75 and closes the file again.
  [[nodiscard]] EOpen Open(const char* pszVersionMessage);

  // Calls fn(key, index) for each entry of each section of the kind, from the present position to
  // the end of the file; fn returns true to stop. The key is the line without its newline. An
  // entry whose index line is not a number is skipped. True when fn stopped the walk.
  bool ForEachEntry(ENameSection eSection, const std::function<bool(const char*, int32_t)>& fn);

  // Finds the event-message section, then the entries of every sub-section of the kind (0-7);
  // the index of the first entry whose event number (the line read as atol reads it) equals the
  // number. False when there is none.
  bool FindEventMessage(int nKind, int32_t nEventNumber, int32_t& nIndex);

  // Letter case ignored (ASCII).
  static bool EqualNoCase(const char* a, const char* b);

 private:
  [[nodiscard]] bool ReadLine();

  CFileStream m_fs;
  std::unique_ptr<CTextReader> m_pIn;
  char m_szLine[NAMELOOKUP_LINE_BUFFER];
};
