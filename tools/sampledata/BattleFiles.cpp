// Where the numbers of the sample battle files come from
// ======================================================
//
// Unit types (".udb", 81 records: civilizations 1-9 x the columns of unit types 1, 0, 2, 7, 3, 4,
// 5, 6, 9). The game looks up only the rows of civilizations 6 and 9, and only when the file was
// read; without the file a unit of those civilizations takes built-in values. The two rows hold
// exactly those built-in values (the unit's table of creation statistics, civilization 9, with
// the differences of civilization 6: type 4 flank armour 0.02 and attack 75, type 5 rear armour
// 0.75, type 7 attack 65), so a battle plays the same with and without the file. The file holds
// the values before the unit's own scaling (range x 1.5, reach x 1.9, attack x 1.4, ...), as the
// built-in table does. The other seven rows are never looked up: the game leaves every
// statistic of those civilizations at zero, and so do these records (id and name only). The
// sample armies therefore use civilizations 6 and 9.
//
// Formations (".fed", one formation set):
// - Battalion formations 1-4 (up to 20 units each): 1 the game's default layout (leader 30 ahead,
//   one line 30 behind, 30 apart); 2 a column of two files; 3 a wedge; 4 a block of 4 ranks of 5.
//   Spacing 30 is the default layout's. Each names the order types it suits.
// - Division formations 1, 8, 15, 16, 17 (four battalions each): 1 line (the game's default
//   layout, 100 apart), 8 column (the division default id: extra divisions take 8), 15 wedge,
//   16 open order (the army gives randomly placed slots formation 16), 17 block. Each slot takes
//   the battalion formation of the same shape.
// - Army formations. The army's words for the formation fields are: stage = m_bCustom (0 for
//   the usable ones), base link = m_nLinkedFromID, kind bits = m_dwOrderTypes, situation bits =
//   m_dwKindMask, ready ratio = m_fThresholdRatio. 12 division slots, facing -y: slot 0 the
//   lord's division behind the centre, slots 1-6 and 10 the front, 8 and 9 a second line, 7 and
//   11 the flank divisions that every plan step places.
//   * 1-23: stage 0, their own plan roots (base link -1), usable in Brask; eight shapes (line,
//     two lines, wedge, crescent, refused left, refused right, column, wide line) in three
//     spacings (1.0, 0.75, 1.25), the 100-unit step of the game's default slot layout scaled;
//     kind bits 0x1000 | 0x10000 | 0x20000 | 0x40000 | 0x80000 (the formation masks of the
//     stances attack centre, attack left, attack right, press left, press right) and every battle-situation bit (1, 2, 8, 16, ..., 512).
//     Formations 1 and 2 carry a battle-condition entry: at a friendly share of at least 0.6
//     (m_fMin1) the army may switch into the first stage of plan -999 (formation 1) or -998
//     (formation 2).
//   * 24-39 and 73-93 (battle-type formations), 40-42 (special formations), 46, 47, 184, 185
//     (the fixed formations of battle types 1, 5, 45 and 10 for the other army index): stage 0,
//     shapes by id.
//   * Plan roots -999 to -984 without -990, 102, 103 and -801 to -826: stage 0, base link -1.
//     Each plan has sixteen stage formations from id 200 on (16 per plan, in this order): stage
//     1 linked to the root with all five kind bits, then for each kind bit a chain of stages
//     2, 3, 4 (each linked to the one before) that pushes the wing of that stance forward by 200
//     per stage (centre for 0x1000, left for 0x10000 and 0x40000, right for 0x20000 and 0x80000;
//     a stage walk moves on only along a chain of exactly the stance's bit). Stage formations are
//     ready at 0.8 of their divisions in place. A stage 1 under a negative root (base link 0 or
//     less, which never walks on by its stage) names its centre stage 2 as its linked formation.
//   Slot behaviours: front 128 (stand ground), others 512 (defence, the game's default). Slot unit
//   types: front foot types 3, 4, 5; flanks the fast melee types 0, 1, 2, 7; second line the
//   missile types 6 and 9; the lord types 0 and 1. Division formations: front 1, second line 8,
//   flanks 15, lord 17.
#include "sampledata/BattleFiles.h"

#include <cstdio>
#include <cstdlib>
#include <list>
#include <vector>

#include "command/ArmyFormation.h"
#include "command/BattFormation.h"
#include "command/CommandTypes.h"
#include "command/DivFormation.h"
#include "command/FormationSet.h"
#include "foundation/io/FileStream.h"
#include "sampledata/SampleData.h"
#include "units/UnitTypeData.h"

namespace sampledata {

namespace {

// The game asks for "Brask\Data\bttl\..."; file names match in any case.
const char kUnitTypeFile[] = "Brask\\data\\bttl\\civ_unittype_data.udb";
// Data file 3726 of the Brask table: the default formation set.
const char kFormationFile[] = "Brask\\data\\cmn\\cmn_data_BraskDefaultFormationLists.fed";

// ---------------------------------------------------------------- battalion and division

void SetBattSlots(CBattFormation& f, int shape) {
  f.m_aSlotOffsets[0] = CPoint2i(0, -30);
  for (int i = 1; i < BATT_FORMATION_SLOTS; ++i) {
    const int side = (i % 2) ? -1 : 1;
    const int k = (i + 1) / 2;
    switch (shape) {
      case 2:  // column of two files
        f.m_aSlotOffsets[i] = CPoint2i(side * 15, 30 * k);
        break;
      case 3:  // wedge
        f.m_aSlotOffsets[i] = CPoint2i(side * 20 * k, 10 + 20 * k);
        break;
      case 4:  // block of 4 ranks of 5
        f.m_aSlotOffsets[i] = CPoint2i(((i - 1) % 5 - 2) * 30, 30 + ((i - 1) / 5) * 30);
        break;
      default:  // the game's default line
        break;
    }
  }
  f.m_nDepth = f.ComputeExtent(true);
  f.m_nWidth = f.ComputeExtent(false);
}

void AddBattFormations(CFormationSet& set) {
  const struct {
    int id;
    const char* name;
    uint32_t orders;
  } kinds[] = {
      {1, "Line", ORDER_STAND_GROUND | ORDER_DEFENSE | ORDER_ATTACK},
      {2, "Column", ORDER_MOVE | ORDER_REGROUP | ORDER_RETREAT},
      {3, "Wedge", ORDER_CHARGE | ORDER_ATTACK},
      {4, "Block", ORDER_DEFENSE | ORDER_STAND_GROUND},
  };
  for (const auto& k : kinds) {
    auto* f = new CBattFormation(k.id);
    SetBattSlots(*f, k.id);
    f->SetName(k.name);
    f->m_dwOrderTypes = k.orders;
    set.m_BattFormations.m_lstFormations.push_back(f);
  }
}

void AddDivFormations(CFormationSet& set) {
  const struct {
    int id;
    const char* name;
    uint32_t orders;
    CPoint2i slots[DIV_FORMATION_SLOTS];
    int battFormation;
  } kinds[] = {
      {1,
       "Line",
       ORDER_STAND_GROUND | ORDER_DEFENSE | ORDER_ATTACK,
       {{0, 0}, {-100, 0}, {100, 0}, {-200, 0}},
       1},
      {8,
       "Column",
       ORDER_MOVE | ORDER_REGROUP | ORDER_RETREAT,
       {{0, 0}, {0, 120}, {0, 240}, {0, 360}},
       2},
      {15, "Wedge", ORDER_CHARGE | ORDER_ATTACK, {{0, 0}, {-120, 80}, {120, 80}, {0, 160}}, 3},
      {16,
       "Open order",
       ORDER_ATTACK | ORDER_CHARGE | ORDER_MOVE,
       {{0, 0}, {-150, 0}, {150, 0}, {-300, 0}},
       1},
      {17,
       "Block",
       ORDER_DEFENSE | ORDER_STAND_GROUND,
       {{0, 0}, {-100, 0}, {0, 100}, {-100, 100}},
       4},
  };
  for (const auto& k : kinds) {
    auto* f = new CDivFormation(k.id);
    f->SetName(k.name);
    f->m_dwOrderTypes = k.orders;
    for (int s = 0; s < DIV_FORMATION_SLOTS; ++s) {
      f->m_aSlotOffsets[s] = k.slots[s];
      f->m_anBattFormationIDs[s] = k.battFormation;
    }
    set.m_DivFormations.m_lstFormations.push_back(f);
  }
}

// ---------------------------------------------------------------- army formations

// The formation masks of the stances that attack the centre, the left, the right and that press
// left and right: each has a chain of stages of its own.
constexpr uint32_t kStanceBits[5] = {0x1000, 0x10000, 0x20000, 0x40000, 0x80000};
constexpr uint32_t kAllStanceBits = 0x1000 | 0x10000 | 0x20000 | 0x40000 | 0x80000;
constexpr uint32_t kAllSituationBits = 1 | 2 | 8 | 16 | 32 | 64 | 128 | 256 | 512;

// The line: slot 0 behind the centre, the front at -200, the second line at +100, the flank
// divisions 7 and 11 out to the sides.
const CPoint2i kLine[ARMY_FORMATION_SLOTS] = {{0, 300},     {0, -200},   {-400, -200}, {400, -200},
                                              {-200, -200}, {200, -200}, {-600, -200}, {-800, 0},
                                              {200, 100},   {-200, 100}, {600, -200},  {800, 0}};

bool IsFront(int slot) { return (slot >= 1 && slot <= 6) || slot == 10; }

CPoint2i ShapePoint(int slot, int shape, double spacing) {
  CPoint2i p = kLine[slot];
  const int ax = std::abs(p.m_nX);
  switch (shape) {
    case 1:  // two lines: the outer front slots drop into the second line
      if (slot == 6 || slot == 10) p.m_nY = 100;
      break;
    case 2:  // wedge: the front falls back with the distance from the centre
      if (IsFront(slot)) p.m_nY += ax / 3;
      break;
    case 3:  // crescent: the wings reach forward
      if (IsFront(slot)) p.m_nY -= ax / 4;
      break;
    case 4:  // refused left
      if (p.m_nX < 0) p.m_nY += 250;
      break;
    case 5:  // refused right
      if (p.m_nX > 0) p.m_nY += 250;
      break;
    case 6:  // column: narrow and deep
      p = CPoint2i(p.m_nX / 4, p.m_nY + slot * 60);
      break;
    case 7:  // wide line
      p.m_nX = p.m_nX * 3 / 2;
      break;
    default:
      break;
  }
  return CPoint2i(static_cast<int32_t>(p.m_nX * spacing), static_cast<int32_t>(p.m_nY * spacing));
}

CArmyFormation* MakeArmyFormation(int32_t id, const char* name, int shape, double spacing) {
  auto* f = new CArmyFormation(id);
  f->SetName(name);
  for (int s = 0; s < ARMY_FORMATION_SLOTS; ++s) {
    f->m_aptSlotPos[s] = ShapePoint(s, shape, spacing);
    f->m_aSlotRank[s] = static_cast<uint8_t>(s);
    int32_t types[4] = {3, 4, 5, -1};
    if (s == 0) {
      f->m_aSlotDivFormationID[s] = 17;
      types[0] = 0, types[1] = 1, types[2] = -1;
    } else if (s == 7 || s == 11) {
      f->m_aSlotDivFormationID[s] = 15;
      types[0] = 0, types[1] = 1, types[2] = 2, types[3] = 7;
    } else if (s == 8 || s == 9) {
      f->m_aSlotDivFormationID[s] = 8;
      types[0] = 6, types[1] = 9, types[2] = -1;
    } else {
      f->m_aSlotDivFormationID[s] = 1;
    }
    for (int k = 0; k < 4; ++k) f->m_aSlotUnitTypes[s][k] = types[k];
    f->m_aSlotInitBehaviour[s] = IsFront(s) ? ORDER_STAND_GROUND : ORDER_DEFENSE;
  }
  f->m_nLinkedFromID = -1;
  return f;
}

// Pushes the slots of one stance's wing forward.
void PushWing(CArmyFormation& f, uint32_t stanceBit, int distance) {
  for (int s = 0; s < ARMY_FORMATION_SLOTS; ++s) {
    const int x = f.m_aptSlotPos[s].m_nX;
    const bool inWing = stanceBit == 0x1000 ? std::abs(x) <= 200
                                            : ((stanceBit & (0x10000 | 0x40000)) ? x < 0 : x > 0);
    if (inWing && s != 0) f.m_aptSlotPos[s].m_nY -= distance;
  }
}

const char* const kShapeNames[8] = {"Line",         "Two lines",     "Wedge",  "Crescent",
                                    "Refused left", "Refused right", "Column", "Wide line"};

// Stage formations of one plan: its stage 1 and stages 2 to 4 of every stance's chain.
constexpr int kPlanStageCount = 1 + 3 * 5;

void AddArmyFormations(CFormationSet& set) {
  std::list<CFormation*>& list = set.m_ArmyFormations.m_lstFormations;
  char name[FORMATION_NAME_SIZE];
  // The formations offered to players and armies.
  const double spacings[3] = {1.0, 0.75, 1.25};
  for (int id = 1; id <= kSampleOfferedArmyFormations; ++id) {
    const int shape = (id - 1) % 8;
    const double spacing = spacings[(id - 1) / 8];
    std::snprintf(name, sizeof name, "%s %d", kShapeNames[shape], id);
    CArmyFormation* f = MakeArmyFormation(id, name, shape, spacing);
    f->m_dwOrderTypes = kAllStanceBits;
    f->m_dwKindMask = kAllSituationBits;
    if (id == 1 || id == 2) {
      auto* condition = new CBattleConditionFormation();
      condition->m_strName.AssignText("Strong enough to start the plan");
      condition->m_fMin1 = 0.6f;
      // Formation 1 starts plan -999, formation 2 plan -998 (one plan's stages further on).
      condition->m_nTargetFormationID = kSamplePlanStageFirstID + (id - 1) * kPlanStageCount;
      f->AddCondition(condition);
    }
    list.push_back(f);
  }
  // Battle-type, special and fixed formations.
  for (int32_t id : SampleBattlefieldArmyFormationIDs()) {
    std::snprintf(name, sizeof name, "Battle formation %d", id);
    CArmyFormation* f = MakeArmyFormation(id, name, id % 8, 1.0);
    f->m_dwOrderTypes = kAllStanceBits;
    f->m_dwKindMask = kAllSituationBits;
    list.push_back(f);
  }
  // The plans: their roots and stage formations.
  // Plan -999 first: its stage 1 is formation 200, which formation 1's condition entry names.
  std::vector<int32_t> roots;
  for (int id = -999; id <= -984; ++id)
    if (id != -990) roots.push_back(id);
  roots.push_back(102);
  roots.push_back(103);
  for (int id = -801; id >= -826; --id) roots.push_back(id);
  int32_t next = kSamplePlanStageFirstID;
  for (int32_t root : roots) {
    std::snprintf(name, sizeof name, "Plan %d", root);
    list.push_back(MakeArmyFormation(root, name, 0, 1.0));
    std::snprintf(name, sizeof name, "Plan %d stage 1", root);
    CArmyFormation* stage1 = MakeArmyFormation(next++, name, 0, 1.0);
    stage1->m_bCustom = 1;
    stage1->m_nLinkedFromID = root;
    stage1->m_dwOrderTypes = kAllStanceBits;
    stage1->m_fThresholdRatio = 0.8f;
    list.push_back(stage1);
    // A stage 1 under a root with a negative id does not lead on by its stage: it names the
    // first stage 2 as its linked formation, which the army takes when no condition holds.
    if (root < 0) stage1->m_lstLinkedIDs.AddTail(next);
    for (uint32_t bit : kStanceBits) {
      int32_t previous = stage1->m_nFormationID;
      for (int stage = 2; stage <= 4; ++stage) {
        std::snprintf(name, sizeof name, "Plan %d stage %d (0x%x)", root, stage, bit);
        CArmyFormation* f = MakeArmyFormation(next++, name, 0, 1.0);
        f->m_bCustom = static_cast<uint8_t>(stage);
        f->m_nLinkedFromID = previous;
        f->m_dwOrderTypes = bit;
        f->m_fThresholdRatio = 0.8f;
        PushWing(*f, bit, 200 * (stage - 1));
        previous = f->m_nFormationID;
        list.push_back(f);
      }
    }
  }
}

}  // namespace

void BuildSampleUnitTypeTable(CUnitTypeData* pTable) {
  char name[64];
  for (int civ = 1; civ <= UNIT_TYPE_TABLE_ROWS; ++civ) {
    for (int column = 0; column < UNIT_TYPE_TABLE_COLUMNS; ++column) {
      const int type = CUnitTypeData::GetUnitTypeOfColumn(column);
      CUnitTypeData& d = pTable[CUnitTypeData::GetTableIndex(civ, type)];
      d = CUnitTypeData();
      d.m_nID = CUnitTypeData::GetTableIndex(civ, type);
      d.m_nSubID = type;
      std::snprintf(name, sizeof name, "Civilization %d unit type %d", civ, type);
      d.m_strName.AssignText(name);
      // Only civilizations 6 and 9 are ever looked up; the others' statistics stay zero.
      d.SetBuiltInStatistics(civ, type);
    }
  }
}

void BuildSampleFormationSet(CFormationSet& set) {
  set.Clear();
  AddBattFormations(set);
  AddDivFormations(set);
  AddArmyFormations(set);
}

std::vector<int32_t> SampleBattlefieldArmyFormationIDs() {
  std::vector<int32_t> ids;
  for (int id = 24; id <= 42; ++id) ids.push_back(id);
  for (int id : {46, 47}) ids.push_back(id);
  for (int id = 73; id <= 93; ++id) ids.push_back(id);
  for (int id : {184, 185}) ids.push_back(id);
  return ids;
}

bool WriteBattleFiles(const std::string& dir, std::string* error) {
  {
    CUnitTypeData table[UNIT_TYPE_TABLE_SIZE];
    BuildSampleUnitTypeTable(table);
    CFileStream fs;
    if (!OpenInDir(fs, dir, kUnitTypeFile, error)) return false;
    for (CUnitTypeData& d : table)
      if (!d.Write(fs)) {
        if (error) *error = dir + "/" + kUnitTypeFile;
        return false;
      }
  }
  {
    CFormationSet set;
    BuildSampleFormationSet(set);
    CFileStream fs;
    if (!OpenInDir(fs, dir, kFormationFile, error)) return false;
    set.Write(fs);
    if (fs.HasError()) {
      if (error) *error = dir + "/" + kFormationFile;
      return false;
    }
  }
  return true;
}

}  // namespace sampledata
