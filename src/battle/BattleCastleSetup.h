// The battle's own terrain objects of a battlefield: the castle's walls, towers, gates, posts and
// the other pieces that the field's placement records leave to the battle to build (type id
// 1001). The battle mode runs it once while it sets up, before the armies join the field, and
// the headless battle does the same, so both fight over the same castle.
#pragma once

class CBattlefield;
class CTerrainRectDB;

// Id of the army that holds the pieces the battle builds from the field's records.
constexpr int BATTLE_CASTLE_OWNER_ARMY = 1;

// For every placement record of type id 1001, in record order, one terrain object: id = record
// id + 100, the record's facing (its second facing when it has one, which also marks the object
// placed), position, type and sub-type words (wall-base pieces also count as walls; towers and
// gate parts take the castle style of their mesh file, or of their record with another file, or
// style 1; the castle sign's mesh adds kind 0x400),
// base height = the record's height offset; its damage states by kind; the rectangles of its top
// from its mesh (read from the variant's terrain folder and placed as the battle screen places it,
// CTerrain::BuildBlockedRects), which also gives it the id of the screen's mesh instance; a piece
// whose mesh does not load is logged and keeps its record's rectangles for that; the record's rectangles,
// snapped outward to a 16-unit grid, in every state, but for the pieces with a top of their own
// in the castle variants (CTerrain::IsCastlePart): there they are the top (state 1), and the ground
// (state 0) holds a double gate's two leaves, with the passage open between them, or the
// bounding rectangle of a wall's or plain gate's top; copies of the record's three wave lists as
// its wave paths; the castle's owner army. A record whose stored value names a record of the
// rectangle database (pDB may be null) takes that record's values (the army's siege values and
// post byte among them). Each piece takes its points from the field's gate and defence point
// lists: a gate part the gate points in its gathering area (its footprint, 200 further against
// its facing), a guarding piece (walls, gates, gate parts, wall bases; Irda: no wall bases'
// walls) the defence points in its guarded area (the footprint, reaching 200 ahead of pieces
// that are neither walls nor double gates, and outside Irda a gate part's approach of 120 to the
// sides and 500 ahead; a tower's footprint and gathering area widened by 150 all round, a keep's
// gathering area by 200); a double gate also one defence point every 10 across its span; a
// defence point goes to the first piece that takes it. In Irda a gate part whose mesh file names
// a direction by the letter before its extension (E, N, S, W) faces it, becomes a gate, and its
// guarded area moves onto the passage and reaches 200 out. The castle variants keep the record's
// points as the piece's extra points. The objects join the battlefield (those of the castle
// kinds also its cells); then the defence points are validated and the terrain is sorted into
// the kind lists (CBattlefield::FinalizeTerrain), on every field. Last, in terrain order, the
// standing points (stream 0, inside the footprint less 5): a keep or tower 1-3 in its first
// list and 1-3 in its second (at most 5), a tower 1-3 in its third; a gate part or a piece of
// kinds 0x80 / 0x800000 1-2 in its first and 5 in its second on its centre line across its
// facing.
void BATTLE_InitCastleObjects(CBattlefield& battlefield, const CTerrainRectDB* pDB);

// The battle's own copy of the terrain rectangle database, read from the working folder. False
// (logged by the reader) when the file is missing or damaged.
[[nodiscard]] bool BATTLE_ReadTerrainRectDB(CTerrainRectDB& db);
