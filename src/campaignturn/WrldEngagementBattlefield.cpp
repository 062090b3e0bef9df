// The battle terrain of a campaign engagement: by variant, castle id or a field draw, and in the
// Irda tables by season.
#include "foundation/math/Date.h"
#include "foundation/math/RandStream.h"
#include "shell/GameFlags.h"
#include "campaignturn/WrldMapLoader.h"

namespace {

// Field maps for Pemra and Ozul, one picked by an even draw. The length must agree with the 5
// passed to Draw in ChooseEngagementBattlefield.
const char* const kPemraField[5] = {
    "bttl_data_TerrainData_Pemra_F1", "bttl_data_TerrainData_Pemra_F2",
    "bttl_data_TerrainData_Pemra_F3", "bttl_data_TerrainData_Pemra_F4",
    "bttl_data_TerrainData_Pemra_F5"};

// Castle ids 1..29.
const char* const kPemraCastle[29] = {
    "bttl_data_TerrainData_Pemra_C1",  "bttl_data_TerrainData_Pemra_C6",
    "bttl_data_TerrainData_Pemra_C28", "bttl_data_TerrainData_Pemra_C5",
    "bttl_data_TerrainData_Pemra_C8",  "bttl_data_TerrainData_Pemra_C9",
    "bttl_data_TerrainData_Pemra_C10", "bttl_data_TerrainData_Pemra_C11",
    "bttl_data_TerrainData_Pemra_C15", "bttl_data_TerrainData_Pemra_C2",
    "bttl_data_TerrainData_Pemra_C14", "bttl_data_TerrainData_Pemra_C16",
    "bttl_data_TerrainData_Pemra_C13", "bttl_data_TerrainData_Pemra_C17",
    "bttl_data_TerrainData_Pemra_C18", "bttl_data_TerrainData_Pemra_C19",
    "bttl_data_TerrainData_Pemra_C21", "bttl_data_TerrainData_Pemra_C3",
    "bttl_data_TerrainData_Pemra_C22", "bttl_data_TerrainData_Pemra_C12",
    "bttl_data_TerrainData_Pemra_C23", "bttl_data_TerrainData_Pemra_C24",
    "bttl_data_TerrainData_Pemra_C25", "bttl_data_TerrainData_Pemra_C20",
    "bttl_data_TerrainData_Pemra_C26", "bttl_data_TerrainData_Pemra_C4",
    "bttl_data_TerrainData_Pemra_C7",  "bttl_data_TerrainData_Pemra_C28",
    "bttl_data_TerrainData_Pemra_C27"};

// The numbers in the names have gaps, so a position is not a map number: a draw of 9 reads index
// 8, which is F14. A new entry also needs the 15 in the caller raised, or it is never drawn.
const char* const kBraskField[15] = {
    "bttl_data_TerrainData_Brask_F1",  "bttl_data_TerrainData_Brask_F2",
    "bttl_data_TerrainData_Brask_F3",  "bttl_data_TerrainData_Brask_F4",
    "bttl_data_TerrainData_Brask_F5",  "bttl_data_TerrainData_Brask_F6",
    "bttl_data_TerrainData_Brask_F11", "bttl_data_TerrainData_Brask_F12",
    "bttl_data_TerrainData_Brask_F14", "bttl_data_TerrainData_Brask_F15",
    "bttl_data_TerrainData_Brask_F16", "bttl_data_TerrainData_Brask_F17",
    "bttl_data_TerrainData_Brask_F18", "bttl_data_TerrainData_Brask_F19",
    "bttl_data_TerrainData_Brask_F20"};

// Castle ids 1..37.
const char* const kBraskCastle[37] = {
    "bttl_data_TerrainData_Brask_C17", "bttl_data_TerrainData_Brask_C18",
    "bttl_data_TerrainData_Brask_C19", "bttl_data_TerrainData_Brask_C20",
    "bttl_data_TerrainData_Brask_C21", "bttl_data_TerrainData_Brask_C22",
    "bttl_data_TerrainData_Brask_C23", "bttl_data_TerrainData_Brask_C24",
    "bttl_data_TerrainData_Brask_C25", "bttl_data_TerrainData_Brask_C11",
    "bttl_data_TerrainData_Brask_C26", "bttl_data_TerrainData_Brask_C27",
    "bttl_data_TerrainData_Brask_C15", "bttl_data_TerrainData_Brask_C14",
    "bttl_data_TerrainData_Brask_C12", "bttl_data_TerrainData_Brask_C16",
    "bttl_data_TerrainData_Brask_C13", "bttl_data_TerrainData_Brask_C9",
    "bttl_data_TerrainData_Brask_C10", "bttl_data_TerrainData_Brask_C8",
    "bttl_data_TerrainData_Brask_C1",  "bttl_data_TerrainData_Brask_C2",
    "bttl_data_TerrainData_Brask_C28", "bttl_data_TerrainData_Brask_C29",
    "bttl_data_TerrainData_Brask_C30", "bttl_data_TerrainData_Brask_C4",
    "bttl_data_TerrainData_Brask_C6",  "bttl_data_TerrainData_Brask_C3",
    "bttl_data_TerrainData_Brask_C7",  "bttl_data_TerrainData_Brask_C5",
    "bttl_data_TerrainData_Brask_C31", "bttl_data_TerrainData_Brask_C32",
    "bttl_data_TerrainData_Brask_C33", "bttl_data_TerrainData_Brask_C34",
    "bttl_data_TerrainData_Brask_C35", "bttl_data_TerrainData_Brask_C36",
    "bttl_data_TerrainData_Brask_C37"};

// Field maps outside winter, 30 to match the caller's draw. The default terrain is an ordinary
// candidate here, and Plain11_b stands twice, so it comes up in 2 draws of 30 where a single entry
// has 1.
const char* const kIrdaField[30] = {
    "bttl_data_TerrainDataDefault",         "bttl_data_TerrainData_Irda_Hill1",
    "bttl_data_TerrainData_Irda_Hill5",     "bttl_data_TerrainData_Irda_Hill6",
    "bttl_data_TerrainData_Irda_Hill7",     "bttl_data_TerrainData_Irda_Hill9",
    "bttl_data_TerrainData_Irda_Hill10",    "bttl_data_TerrainData_Irda_Plain2",
    "bttl_data_TerrainData_Irda_Plain3",    "bttl_data_TerrainData_Irda_Plain4",
    "bttl_data_TerrainData_Irda_Plain6",    "bttl_data_TerrainData_Irda_Plain7",
    "bttl_data_TerrainData_Irda_Plain8",    "bttl_data_TerrainData_Irda_Hill4",
    "bttl_data_TerrainData_Irda_Hill8",     "bttl_data_TerrainData_Irda_Plain1",
    "bttl_data_TerrainData_Irda_Plain9",    "bttl_data_TerrainData_Irda_Plain10",
    "bttl_data_TerrainData_Irda_Plain11",   "bttl_data_TerrainData_Irda_River1",
    "bttl_data_TerrainData_Irda_River3",    "bttl_data_TerrainData_Irda_Hill6_c",
    "bttl_data_TerrainData_Irda_Hill5_b",   "bttl_data_TerrainData_Irda_Hill6_d",
    "bttl_data_TerrainData_Irda_Hill6_b",   "bttl_data_TerrainData_Irda_Hill4_b",
    "bttl_data_TerrainData_Irda_Plain7_b",  "bttl_data_TerrainData_Irda_Plain11_b",
    "bttl_data_TerrainData_Irda_Plain11_b", "bttl_data_TerrainData_Irda_Plain8_b"};

// Field maps for months 0 to 2. River1 and River3 are shared with the other season's table, so not
// each name here carries the winter suffix.
const char* const kIrdaWinter[11] = {
    "bttl_data_TerrainData_Irda_Plain5_Winter",  "bttl_data_TerrainData_Irda_Plain1_Winter",
    "bttl_data_TerrainData_Irda_Plain2_Winter",  "bttl_data_TerrainData_Irda_Hill3_Winter",
    "bttl_data_TerrainData_Irda_River1",         "bttl_data_TerrainData_Irda_River3",
    "bttl_data_TerrainData_Irda_Plain5_Winter2", "bttl_data_TerrainData_Irda_Hill5_Winter2",
    "bttl_data_TerrainData_Irda_Hill5_Winter",   "bttl_data_TerrainData_Irda_Hill4_b_Winter",
    "bttl_data_TerrainData_Irda_River1_Winter"};

// The eleven castle battlefields of the Irda tables and the castle ids 1..37 they serve.
const char* const kIrdaCastleMaps[11] = {
    "bttl_data_TerrainData_Irda_CastleHarnwick",    "bttl_data_TerrainData_Irda_CastleOsterfell",
    "bttl_data_TerrainData_Irda_CastleVelmstead",   "bttl_data_TerrainData_Irda_CastleCorrowdale",
    "bttl_data_TerrainData_Irda_CastleTessmoor",    "bttl_data_TerrainData_Irda_CastleBrannock",
    "bttl_data_TerrainData_Irda_CastleWyrdhollow",  "bttl_data_TerrainData_Irda_CastleElmsgate",
    "bttl_data_TerrainData_Irda_CastleRaventhorne", "bttl_data_TerrainData_Irda_Castle_Genetic1",
    "bttl_data_TerrainData_Irda_Castle_Genetic2"};
// Positions in kIrdaCastleMaps, spelled as short names to keep the next table readable. Reordering
// the maps without changing these numbers would give castles the wrong terrain.
constexpr int A = 0, B = 1, C = 2, D = 3, E = 4, F = 5, G = 6, H = 7, I = 8, G1 = 9, G2 = 10;
// Indexed by castle id less one, and several castles may share a map. Id 13 holds E, which is 4
// and leads to CastleTessmoor; id 2 holds G1, which is 9 and leads to Castle_Genetic1.
constexpr int kIrdaCastle[37] = {A,  G1, A,  B, C,  D, G2, A,  G1, G2, D,  G1, E,
                                 F,  G2, G1, A, B,  G, G1, H,  A,  A,  G2, G1, A,
                                 G2, G1, I,  A, G1, A, G2, G1, G1, G2, E};

// Gives 1 to n with both ends included, so callers subtract 1 for an index. The file and line
// handed on are those of this helper, whichever table is being drawn from.
int Draw(int n) { return RandomInt(1, n, 0, __FILE__, __LINE__); }

}  // namespace

// An id of -1 asks for a field battle and makes one random draw; a castle id is looked up without
// a draw, so the same castle gives the same map. The position is not used. The result points to a
// string literal: it is never null, and the caller must not free it.
const char* CWrldMapLoader::ChooseEngagementBattlefield(int32_t nCastleID, const CPoint2i&,
                                                        const CDate& date) {
  const EGameVariant variant = GAME_GetVariant();
  if (variant == EGameVariant::Pemra || variant == EGameVariant::Ozul) {
    if (nCastleID == -1) return kPemraField[Draw(5) - 1];
    // Ids outside 1 to 29 fall back to the first entry, C1. The table is needed because ids and
    // map numbers differ: id 2 gives C6.
    return nCastleID >= 1 && nCastleID <= 29 ? kPemraCastle[nCastleID - 1] : kPemraCastle[0];
  }
  if (variant == EGameVariant::Brask) {
    if (nCastleID == -1) return kBraskField[Draw(15) - 1];
    // Id 1 gives C17, while the fallback C1 is also the regular map of id 21. The range test comes
    // before the lookup, so a bad id never reads past the table.
    return nCastleID >= 1 && nCastleID <= 37 ? kBraskCastle[nCastleID - 1]
                                             : "bttl_data_TerrainData_Brask_C1";
  }
  // From here on the variant is neither Pemra, Ozul nor Brask, and the Irda tables serve whatever
  // remains.
  if (nCastleID == -1) {
    // The season matters for field battles alone; the castle lookup below ignores the date.
    if (date.m_nMonth >= 0 && date.m_nMonth <= 2) return kIrdaWinter[Draw(11) - 1];
    return kIrdaField[Draw(30) - 1];
  }
  // Two lookups: the id gives a position, the position gives the name. Id 29 holds I, which is 8,
  // and so CastleRaventhorne.
  if (nCastleID >= 1 && nCastleID <= 37) return kIrdaCastleMaps[kIrdaCastle[nCastleID - 1]];
  return "bttl_data_TerrainDataDefault";
}
