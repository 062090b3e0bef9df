/*
 * Keeps the building sites of each castle in two constant tables and looks up a castle's row by
 * its ID. Both public functions pass their own table to the same search, Find, and hand back a
 * pointer into that table, so nothing is copied or allocated. Neither looks at the game variant or
 * falls back on the other table: the caller chooses the function and must handle null. A row has a
 * fixed nine entries, the unused ones marked as not present, so a reader has to test bPresent on
 * an entry before using its offset.
 */
#include "campaign/tables/CastleSiteTables.h"

#include <cstddef>

namespace castletables {

namespace {

// Fills the unused entries of a row. The flag is what marks the entry as empty, since the offset
// 0, 0 alone would mean the castle's own cell. An entry left out of a row's braces would be zeroed
// by the language and come out the same, but writing it keeps the nine columns visible; a tenth
// entry would not compile.
constexpr SSiteOffset kNoSite = {0, 0, false};

// Rows run from castle 1 to 37 without a gap. Castle 22 has one site, {2, 2}, so with the castle
// at cell (50, 40) the site is at (52, 42); castles 1, 3, 4, 5, 21 and 32 use all nine entries. In
// both tables the present sites come first and the empty entries last, dx stays within -4..4 and
// dy within -2..3, and each site is at least two cells from the castle along one axis. Keep to
// this when adding a site. The sites of a row are not sorted by position, as row 14 shows, so do
// not take the order for a rule.
const SCastleSites kSharedSites[] = {
    {1, {{-3, -1, true}, {2, -1, true}, {4, -1, true}, {-4, 0, true}, {-2, 0, true}, {3, 0, true}, {-3, 1, true}, {2, 1, true}, {4, 1, true}}},
    {2, {{-2, -2, true}, {0, -2, true}, {2, -2, true}, {4, -2, true}, {3, -1, true}, {2, 0, true}, {4, 0, true}, {3, 1, true}, kNoSite}},
    {3, {{3, -1, true}, {2, 0, true}, {4, 0, true}, {3, 1, true}, {0, 2, true}, {2, 2, true}, {4, 2, true}, {1, 3, true}, {3, 3, true}}},
    {4, {{1, -2, true}, {2, 0, true}, {4, 0, true}, {3, 1, true}, {0, 2, true}, {2, 2, true}, {4, 2, true}, {1, 3, true}, {3, 3, true}}},
    {5, {{-4, -2, true}, {-2, -2, true}, {-3, -1, true}, {-4, 0, true}, {-2, 0, true}, {-3, 1, true}, {-4, 2, true}, {-2, 2, true}, {-3, 3, true}}},
    {6, {{-4, -2, true}, {4, -2, true}, {-3, -1, true}, {3, -1, true}, {-2, 0, true}, {2, 0, true}, {1, 2, true}, {2, 3, true}, kNoSite}},
    {7, {{-3, -1, true}, {-4, 0, true}, {-2, 0, true}, {-3, 1, true}, {-4, 2, true}, {-2, 2, true}, {-3, 3, true}, {-1, 3, true}, kNoSite}},
    {8, {{-2, -1, true}, {-1, -2, true}, {-2, 1, true}, {-3, 2, true}, {-1, 2, true}, {1, 2, true}, {0, 3, true}, {-2, 3, true}, kNoSite}},
    {9, {{-3, -1, true}, {-2, -2, true}, {0, -2, true}, {-3, 1, true}, {-4, 2, true}, {-2, 2, true}, {-3, 3, true}, {-1, 3, true}, kNoSite}},
    {10, {{-3, -2, true}, {-1, -2, true}, {-4, -1, true}, {-2, -1, true}, {-3, 0, true}, {-4, 1, true}, {-2, 1, true}, {-3, 2, true}, kNoSite}},
    {11, {{-2, -2, true}, {0, -2, true}, {2, -2, true}, {3, -1, true}, {-2, 0, true}, {2, 0, true}, {-2, 3, true}, {0, 3, true}, kNoSite}},
    {12, {{-2, -2, true}, {3, -1, true}, {2, -2, true}, {-2, 0, true}, {2, 0, true}, {-2, 2, true}, {0, 2, true}, {3, 1, true}, kNoSite}},
    {13, {{-2, -2, true}, {0, -2, true}, {2, -2, true}, {-3, -1, true}, {-2, 0, true}, {2, 0, true}, {-2, 2, true}, {0, 2, true}, kNoSite}},
    {14, {{3, -1, true}, {2, 0, true}, {3, 1, true}, {0, 2, true}, {2, -2, true}, {-1, 3, true}, {1, 3, true}, {0, -2, true}, kNoSite}},
    {15, {{-2, -2, true}, {0, -2, true}, {2, -2, true}, {-2, 2, true}, {3, -1, true}, {-2, 0, true}, {2, 0, true}, kNoSite, kNoSite}},
    {16, {{4, -2, true}, {3, -1, true}, {1, -2, true}, {4, 0, true}, {3, 1, true}, {2, 2, true}, {1, 3, true}, kNoSite, kNoSite}},
    {17, {{-1, -2, true}, {0, 2, true}, {2, 2, true}, {-1, 3, true}, {1, 3, true}, {3, 3, true}, kNoSite, kNoSite, kNoSite}},
    {18, {{-2, -2, true}, {2, -2, true}, {4, -2, true}, {-3, -1, true}, {3, -1, true}, {2, 2, true}, {4, 2, true}, kNoSite, kNoSite}},
    {19, {{3, -1, true}, {-2, 1, true}, {2, 1, true}, {-3, 2, true}, {3, 2, true}, {-4, 3, true}, {4, 3, true}, kNoSite, kNoSite}},
    {20, {{-2, -1, true}, {2, -1, true}, {-3, 0, true}, {3, 0, true}, {-2, 1, true}, {2, 1, true}, kNoSite, kNoSite, kNoSite}},
    {21, {{-2, -2, true}, {0, -2, true}, {-4, -1, true}, {-2, 0, true}, {-3, 1, true}, {-2, 2, true}, {0, 2, true}, {-3, 3, true}, {-1, 3, true}}},
    {22, {{2, 2, true}, kNoSite, kNoSite, kNoSite, kNoSite, kNoSite, kNoSite, kNoSite, kNoSite}},
    {23, {{2, -1, true}, kNoSite, kNoSite, kNoSite, kNoSite, kNoSite, kNoSite, kNoSite, kNoSite}},
    {24, {{-2, -2, true}, {4, -2, true}, {-4, -1, true}, {-3, 0, true}, {3, 0, true}, {-4, 2, true}, {-2, 2, true}, {2, 2, true}, kNoSite}},
    {25, {{-4, -1, true}, {-1, -2, true}, {2, 1, true}, {-3, 0, true}, {1, -2, true}, {4, 1, true}, {-4, 1, true}, {-2, 1, true}, kNoSite}},
    {26, {{2, -1, true}, {2, 1, true}, {-3, -1, true}, {-4, 0, true}, {-2, 0, true}, {-3, 1, true}, {-2, 2, true}, kNoSite, kNoSite}},
    {27, {{-3, 1, true}, {-4, 2, true}, {-2, 2, true}, {-3, 3, true}, kNoSite, kNoSite, kNoSite, kNoSite, kNoSite}},
    {28, {{2, -2, true}, {4, -2, true}, {3, -1, true}, {2, 0, true}, {4, 0, true}, kNoSite, kNoSite, kNoSite, kNoSite}},
    {29, {{0, -2, true}, {2, 1, true}, {3, 0, true}, {-1, 2, true}, {1, 2, true}, {3, 2, true}, kNoSite, kNoSite, kNoSite}},
    {30, {{0, -2, true}, {-2, -1, true}, {-3, 0, true}, {-2, -2, true}, {0, 2, true}, {-1, 3, true}, kNoSite, kNoSite, kNoSite}},
    {31, {{-3, 1, true}, {3, -1, true}, {-4, 0, true}, {-2, 0, true}, {4, 0, true}, {2, 2, true}, kNoSite, kNoSite, kNoSite}},
    {32, {{-4, -2, true}, {3, -2, true}, {-3, 1, true}, {2, 0, true}, {4, 0, true}, {-2, 2, true}, {3, 2, true}, {1, 3, true}, {4, 3, true}}},
    {33, {{-3, -2, true}, {0, 2, true}, {1, -2, true}, {-4, -1, true}, {-2, -1, true}, {-3, 0, true}, kNoSite, kNoSite, kNoSite}},
    {34, {{3, 0, true}, {-4, 1, true}, {-2, 1, true}, {4, 1, true}, {-3, 2, true}, {2, 2, true}, {0, 3, true}, kNoSite, kNoSite}},
    {35, {{-2, 2, true}, {0, 2, true}, {-3, 3, true}, {-1, 3, true}, kNoSite, kNoSite, kNoSite, kNoSite, kNoSite}},
    {36, {{0, -2, true}, {2, -2, true}, {-2, -1, true}, {3, -1, true}, {-3, 0, true}, {2, 0, true}, {-1, 2, true}, {-2, 1, true}, kNoSite}},
    {37, {{-4, 0, true}, {-2, 0, true}, {-3, 1, true}, {0, 2, true}, {-3, 3, true}, {-1, 3, true}, kNoSite, kNoSite, kNoSite}},
};

// The same castle ID has its own, often shorter, set of sites here: castle 3 has one site, {-2,
// -2}, where the shared table gives it nine. The IDs run from 1 to 27 and then 29. Castle 28 and
// those from 30 up have no row, though the shared table has them, so a row's position must not be
// used as an index: the row of castle 29 is the 28th.
const SCastleSites kPemraSites[] = {
    {1, {{-2, -2, true}, {-1, -2, true}, {1, -2, true}, {3, -2, true}, {-2, -1, true}, {2, -1, true}, {-3, 0, true}, {2, 1, true}, {-3, 2, true}}},
    {2, {{-1, -2, true}, {2, -2, true}, {-4, -1, true}, {-2, -1, true}, {-3, 0, true}, {2, 0, true}, {4, 0, true}, {-2, 1, true}, {3, 1, true}}},
    {3, {{-2, -2, true}, kNoSite, kNoSite, kNoSite, kNoSite, kNoSite, kNoSite, kNoSite, kNoSite}},
    {4, {{-1, -2, true}, {-3, -1, true}, {3, 0, true}, {-3, 1, true}, {-2, 2, true}, {1, 2, true}, {-4, 3, true}, {2, 3, true}, kNoSite}},
    {5, {{-4, -2, true}, {-2, -2, true}, {-3, 0, true}, {3, 1, true}, {1, 2, true}, {-4, 3, true}, {4, 3, true}, kNoSite, kNoSite}},
    {6, {{-2, -2, true}, {-3, -1, true}, {3, -1, true}, {-3, 1, true}, {-1, 2, true}, {2, 2, true}, {1, 3, true}, kNoSite, kNoSite}},
    {7, {{-2, -2, true}, {2, -1, true}, {-2, 2, true}, {1, 2, true}, kNoSite, kNoSite, kNoSite, kNoSite, kNoSite}},
    {8, {{-4, -1, true}, {-2, -1, true}, {3, 0, true}, {-3, 1, true}, kNoSite, kNoSite, kNoSite, kNoSite, kNoSite}},
    {9, {{-1, -2, true}, {2, -1, true}, {-2, 1, true}, {2, 1, true}, kNoSite, kNoSite, kNoSite, kNoSite, kNoSite}},
    {10, {{3, 0, true}, kNoSite, kNoSite, kNoSite, kNoSite, kNoSite, kNoSite, kNoSite, kNoSite}},
    {11, {{-2, -2, true}, kNoSite, kNoSite, kNoSite, kNoSite, kNoSite, kNoSite, kNoSite, kNoSite}},
    {12, {{-2, -2, true}, {1, -2, true}, {4, -2, true}, {3, 0, true}, {-2, 2, true}, {-4, 3, true}, {0, 3, true}, {2, 3, true}, kNoSite}},
    {13, {{-1, -2, true}, {1, -2, true}, {2, -1, true}, {-3, 0, true}, {3, 0, true}, {2, 1, true}, {0, 3, true}, kNoSite, kNoSite}},
    {14, {{-2, 2, true}, kNoSite, kNoSite, kNoSite, kNoSite, kNoSite, kNoSite, kNoSite, kNoSite}},
    {15, {{-1, -2, true}, {1, -2, true}, {2, -2, true}, {-4, -1, true}, {-3, 0, true}, kNoSite, kNoSite, kNoSite, kNoSite}},
    {16, {{-1, -2, true}, {1, -2, true}, {3, -1, true}, {2, 1, true}, {4, 1, true}, {3, 3, true}, kNoSite, kNoSite, kNoSite}},
    {17, {{1, -2, true}, kNoSite, kNoSite, kNoSite, kNoSite, kNoSite, kNoSite, kNoSite, kNoSite}},
    {18, {{2, -1, true}, {3, 0, true}, {2, 1, true}, {1, 3, true}, kNoSite, kNoSite, kNoSite, kNoSite, kNoSite}},
    {19, {{-1, -2, true}, {-4, -1, true}, {2, 1, true}, {-2, 2, true}, {1, 3, true}, {3, 3, true}, kNoSite, kNoSite, kNoSite}},
    {20, {{-2, -2, true}, {3, -1, true}, {-3, 0, true}, {2, 1, true}, {4, 1, true}, {-4, 2, true}, {1, 3, true}, {3, 3, true}, kNoSite}},
    {21, {{3, -1, true}, {-2, 0, true}, {-3, 1, true}, {2, 1, true}, {-1, 2, true}, {1, 2, true}, kNoSite, kNoSite, kNoSite}},
    {22, {{0, -2, true}, {2, -2, true}, {-2, 0, true}, {3, 0, true}, kNoSite, kNoSite, kNoSite, kNoSite, kNoSite}},
    {23, {{-1, -2, true}, kNoSite, kNoSite, kNoSite, kNoSite, kNoSite, kNoSite, kNoSite, kNoSite}},
    {24, {{0, -2, true}, {-2, -1, true}, {2, -1, true}, {-3, 0, true}, {-2, 1, true}, kNoSite, kNoSite, kNoSite, kNoSite}},
    {25, {{-3, 0, true}, {-3, 2, true}, {-1, 2, true}, {2, 2, true}, kNoSite, kNoSite, kNoSite, kNoSite, kNoSite}},
    {26, {{-3, 1, true}, {3, 1, true}, {2, 2, true}, {0, 3, true}, kNoSite, kNoSite, kNoSite, kNoSite, kNoSite}},
    {27, {{-3, -2, true}, {-1, -2, true}, {4, 0, true}, {2, 1, true}, {-4, 2, true}, {-2, 2, true}, {-3, 3, true}, {3, 3, true}, kNoSite}},
    {29, {{-3, -1, true}, kNoSite, kNoSite, kNoSite, kNoSite, kNoSite, kNoSite, kNoSite, kNoSite}},
};

// Taking the array by reference lets the compiler deduce the row count N, 37 for the shared table
// and 28 for Pemra, so a new row needs no count changed elsewhere. Passed as a plain pointer, the
// table would lose its size and the range loop would not compile.
template <std::size_t N>
const SCastleSites* Find(const SCastleSites (&table)[N], int32_t nCastleID) {
  // The loop variable must stay a reference: the address returned is that of the table's row,
  // which lives as long as the program, while a copy would be gone on return. The rows are
  // compared one by one, so their order does not matter to the result; if an ID stood twice, the
  // first row would win.
  for (const SCastleSites& row : table)
    if (row.nCastleID == nCastleID) return &row;
  // Reached for an ID without a row, such as -1, 0 or 38 in either table, or 28 in the Pemra
  // table.
  return nullptr;
}

}  // namespace

// The result points to constant data that the caller must neither change nor delete.
const SCastleSites* FindSharedCastleSites(int32_t nCastleID) { return Find(kSharedSites, nCastleID); }
// Null for castle 28 here does not mean that the castle is unknown: the shared table has five
// sites for it.
const SCastleSites* FindPemraCastleSites(int32_t nCastleID) { return Find(kPemraSites, nCastleID); }

}  // namespace castletables
