// The form of the data-file tables (used by FileDefs.cpp and the table sources only).
//
// A table is a sorted list of runs of consecutive ids; each run builds its paths by one rule.
// The lettered variants share one master listing, written without the folder word; each variant
// puts its folder word in front and consults a few runs of its own first (its differences), and
// the variants that define only part of the master listing name their ids in a member list.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>

namespace filetable {

enum class Rule : uint8_t {
  Names,        // names[id - first]
  Same,         // names[0] for every id of the run
  Number,       // printf(names[0], id - first + param)
  ProfileSlot,  // printf(names[0], (id - first) / param + 1, (id - first) % param + 1)
  Colour,       // names[0] + colour word of (id - first) + names[1]; index 18 has no word
  Reserved,     // the empty string, no message (end markers and reserved ids)
  Unknown,      // not in this table although the master listing has it
  Refolder,     // the master listing's path with its leading folder names[0] replaced by folder
  Shadow,       // the path of id - param with its last four characters replaced by names[0]
};

enum RunFlags : uint8_t {
  kNoFolderWord = 1,  // the path is used as it is, without the variant's folder word
  kHighDetail = 2,    // a unit-set sheet or data file: "_High" before the extension when the
                      // high-detail-units switch is on (or highNames, when the run has them)
};

struct Run {
  int32_t nFirst;
  int32_t nLast;
  Rule eRule;
  uint8_t nFlags;
  int32_t nParam;
  const char* pszFolder;  // put in front of every name (Refolder: the new folder)
  std::initializer_list<const char*> names;
  std::initializer_list<const char*> highNames = {};
};

struct IdRange {
  int32_t nFirst;
  int32_t nLast;
};

struct Table {
  const char* pszLogName;  // "FILE_GetBraskFileName" or null for no entry message
  const char* pszFolderWord;
  std::span<const Run> own;          // consulted first
  std::span<const IdRange> members;  // empty: every id that own or the master listing has
  bool bHighDetail;                  // honours the high-detail-units switch
};

// The master listing (the Brask table of the classic world map, without its folder word).
std::span<const Run> MasterRuns();

const Table& BraskTable();           // classic world map
const Table& BraskSecondMapTable();  // second world map
const Table& PemraTable();
const Table& OzulTable();
const Table& UlvoTable();
const Table& IrdaTable();

// The unit-set block: an unknown id inside it is first reported as an unknown unit set.
constexpr int32_t kUnitSetFirst = 7084;
constexpr int32_t kUnitSetLast = 9486;

}  // namespace filetable
