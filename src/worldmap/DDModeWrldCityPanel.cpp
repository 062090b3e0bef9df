// The city management panel's value cells (troops, reserves, limits and rates of a castle, its
// facilities), the facility symbols on the map and the person strip of the castle's persons,
// page by page.
#include <algorithm>
#include <cstdio>
#include <string>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/DDScrollScene.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/TextBlock.h"
#include "dialogs/DialogParts.h"
#include "foundation/math/RandStream.h"
#include "nations/WorldArmy.h"
#include "nations/WorldArmyList.h"
#include "persons/Person.h"
#include "persons/Territory.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "worldmap/DDModeWrld.h"
#include "worldmap/DDModeWrldLookIds.h"
#include "worldmap/DDModeWrldPanelIds.h"

namespace {

// One troop row: the castle's troop kind, the armies' unit type, its y; the ids follow the row.
struct STroopRow {
  // The castle's resource calls and the armies' GetTroops number the troops differently: the first
  // row is castle kind 1 but unit type 0, so the two fields must not be swapped.
  int nKind;
  int nUnitType;
  int32_t y;
};
// The y values run 19 apart from 34 and match those of kTroopLabels, so each figure stands beside
// its caption. A row's index here also picks its sprite and caption ids, seven per row, so
// reordering the rows moves their ids as well.
constexpr STroopRow kTroopRows[5] = {
    {1, 0, 34}, {0, 1, 53}, {3, 3, 72}, {2, 2, 91}, {4, 6, 110}};
// Supplies go through the same castle calls as the troop kinds, but they have no unit type and no
// armies are summed for them.
constexpr int kSupplyKind = 5;

// A facility cell: the facility type, its sprite and caption, and the entry of the castle's
// built and in-progress tables it shows.
struct SFacilityCell {
  // Handed to IsLocalFacilityHere; it is not an index into the facility tables. Type 8, for
  // example, reads entry 5.
  int nType;
  int32_t nSprite;
  int32_t nCaption;
  int nEntry;
};
// Rows of the facility cells: the first five for every castle; in each later row the first
// facility the castle may have.
struct SFacilityRow {
  int32_t y;
  // When set, the row is shown without asking the castle whether the facility is local to it.
  bool bAlways;
  SFacilityCell cells[3];
  // How many of the cells are filled in. The others are zero-initialised and would address sprite
  // 0, so loops must stop here.
  int nCells;
};
// The order of the cells in the shared rows is a priority and has to agree with kFacilityPlaces
// (15, 4, 21, then 17, 16, then 23, 10, 22). Label and figure are chosen separately, and a
// different order could put one facility's numbers beside another's name. The y values must match
// the labels' too. In this table a sprite id is its caption id plus 104110.
constexpr SFacilityRow kFacilityRows[] = {
    {213, true, {{8, 104244, 134, 5}}, 1},
    {232, true, {{19, 104249, 139, 15}}, 1},
    {251, true, {{20, 104250, 140, 16}}, 1},
    {270, true, {{1, 104254, 144, 1}}, 1},
    {289, true, {{3, 104247, 137, 10}}, 1},
    {308, false, {{15, 104241, 131, 11}, {4, 104248, 138, 2}, {21, 104252, 142, 18}}, 3},
    {327, false, {{17, 104243, 133, 12}, {16, 104242, 132, 0}}, 2},
    {346, false, {{23, 104251, 141, 17}, {10, 104246, 136, 14}, {22, 104253, 143, 19}}, 3},
};
constexpr int32_t kFacilityCellX = 538;

// The label backdrops: a wide one for the labels and a small one for the separators.
constexpr int32_t kSetLabel = 3084, kSetSmallLabel = 3085;

// A label of the panel: sprite, caption text block, position, key and tooltip key (null: none).
struct SCityPanelLabel {
  int32_t nSprite;
  int32_t nCaption;
  int32_t x, y;
  const char* pszKey;
  const char* pszTip;
  const char* pszIrdaTip;  // the tooltip in Irda, when it has its own
};
// Named apart because the riflemen's row uses it for both tooltip fields, so their tooltip is the
// same in Irda and elsewhere.
constexpr const char* kRiflemenTip = "LOCALTEXT_Irda_TOOLTIP_CITY_MANAGEMENT_TEPPO_LABEL";
// AddCityPanelLabels picks out the riflemen by the sprite id 104172, so a change of that id has to
// be made there as well.
constexpr SCityPanelLabel kTroopLabels[] = {
    {104168, 58, 28, 34, "LOCALTEXT_CITY_MANAGEMENT_LIGHT_INFANTRY_LABLE",
     "LOCALTEXT_STD_TOOLTIP_WRLD_CITY_MANAGEMENT_SPEARMEN_LABEL", "LOCALTEXT_Irda_TOOLTIP_CITY_MANAGEMENT_ASHIGARU_LABEL"},
    {104169, 59, 28, 53, "LOCALTEXT_CITY_MANAGEMENT_HEAVY_INFANTRY_LABLE",
     "LOCALTEXT_STD_TOOLTIP_WRLD_CITY_MANAGEMENT_SWORDSMEN_LABEL", "LOCALTEXT_Irda_TOOLTIP_CITY_MANAGEMENT_KSAMURAI_LABEL"},
    {104170, 60, 28, 72, "LOCALTEXT_CITY_MANAGEMENT_ARCHER_LABLE",
     "LOCALTEXT_STD_TOOLTIP_WRLD_CITY_MANAGEMENT_ARCHERS_LABEL", "LOCALTEXT_Irda_TOOLTIP_CITY_MANAGEMENT_YUMI_LABEL"},
    {104171, 61, 28, 91, "LOCALTEXT_CITY_MANAGEMENT_CAVALRY_LABLE",
     "LOCALTEXT_STD_TOOLTIP_WRLD_CITY_MANAGEMENT_CAVALRY_LABEL", "LOCALTEXT_Irda_TOOLTIP_CITY_MANAGEMENT_KISHI_LABEL"},
    {104172, 62, 28, 110, "LOCALTEXT_CITY_MANAGEMENT_RIFLEMEN_LABLE", kRiflemenTip, kRiflemenTip},
};
// Labels without a variant form; a null key marks a separator.
constexpr SCityPanelLabel kOtherLabels[] = {
    {104176, 66, 140, 16, "LOCALTEXT_CITY_MANAGEMENT_ARMY_LABEL", "LOCALTEXT_STD_TOOLTIP_WRLD_CITY_MANAGEMENT_ARMY_LABEL", nullptr},
    {104177, 67, 199, 16, nullptr, nullptr, nullptr},
    {104178, 68, 209, 16, "LOCALTEXT_CITY_MANAGEMENT_RESERVE_ARMY_LABEL",
     "LOCALTEXT_STD_TOOLTIP_WRLD_CITY_MANAGEMENT_RESERVE_ARMY_LABEL", nullptr},
    {104179, 69, 284, 16, nullptr, nullptr, nullptr},
    {104180, 70, 295, 16, "LOCALTEXT_CITY_MANAGEMENT_MAX_ARMY_LABEL",
     "LOCALTEXT_STD_TOOLTIP_WRLD_CITY_MANAGEMENT_MAX_ARMY_LABEL", nullptr},
    {104175, 65, 387, 16, "LOCALTEXT_CITY_MANAGEMENT_RECRUIT_RATE_LABEL",
     "LOCALTEXT_STD_TOOLTIP_WRLD_CITY_MANAGEMENT_RECRUIT_RATE_LABEL", nullptr},
    {104174, 64, 494, 16, "LOCALTEXT_CITY_MANAGEMENT_MODIFIER_LABEL",
     "LOCALTEXT_STD_TOOLTIP_WRLD_CITY_MANAGEMENT_MODIFIER_LABEL", nullptr},
    {104173, 63, 28, 151, "LOCALTEXT_CITY_MANAGEMENT_SUPPLIES_LABEL",
     "LOCALTEXT_STD_TOOLTIP_WRLD_CITY_MANAGEMENT_SUPPLIES_LABEL", nullptr},
    {104183, 74, 140, 132, "LOCALTEXT_CITY_MANAGEMENT_SUPPLIES_LABEL",
     "LOCALTEXT_STD_TOOLTIP_WRLD_CITY_MANAGEMENT_SUPPLIES_LABEL", nullptr},
    {104185, 75, 209, 132, "LOCALTEXT_CITY_MANAGEMENT_MAX_SUPPLIES_LABEL",
     "LOCALTEXT_STD_TOOLTIP_WRLD_CITY_MANAGEMENT_MAX_SUPPLIES_LABEL", nullptr},
    {104184, 73, 199, 132, nullptr, nullptr, nullptr},
    {104182, 72, 387, 132, "LOCALTEXT_CITY_MANAGEMENT_PRODUCTION_RATE_LABEL",
     "LOCALTEXT_STD_TOOLTIP_WRLD_CITY_MANAGEMENT_PRODUCTION_RATE_LABEL", nullptr},
    {104181, 71, 494, 132, "LOCALTEXT_CITY_MANAGEMENT_MODIFIER_LABEL",
     "LOCALTEXT_STD_TOOLTIP_WRLD_CITY_MANAGEMENT_MODIFIER_LABEL", nullptr},
    {104226, 116, 28, 178, "LOCALTEXT_CITY_MANAGEMENT_CASTLE_POLICY_LABEL", nullptr, nullptr},
    {104230, 120, 404, 213, "LOCALTEXT_CITY_MANAGEMENT_FARM_LABEL", "LOCALTEXT_STD_TOOLTIP_WRLD_CITY_MANAGEMENT_FARM_LABEL",
     nullptr},
    {104235, 125, 404, 232, "LOCALTEXT_CITY_MANAGEMENT_GRANARY_LABEL",
     "LOCALTEXT_STD_TOOLTIP_WRLD_CITY_MANAGEMENT_GRANARY_LABEL", nullptr},
    {104236, 126, 404, 251, "LOCALTEXT_CITY_MANAGEMENT_TOWN_LABEL", "LOCALTEXT_STD_TOOLTIP_WRLD_CITY_MANAGEMENT_TOWN_LABEL",
     nullptr},
    {104240, 130, 404, 270, "LOCALTEXT_CITY_MANAGEMENT_BARRACK_LABEL",
     "LOCALTEXT_STD_TOOLTIP_WRLD_CITY_MANAGEMENT_BARRACK_LABEL", nullptr},
    {104233, 123, 404, 289, "LOCALTEXT_CITY_MANAGEMENT_MARKET_LABEL",
     "LOCALTEXT_STD_TOOLTIP_WRLD_CITY_MANAGEMENT_MARKET_LABEL", nullptr},
};
// The two modifier headings stand a little left of their caption's usual place.
bool IsModifierLabel(int32_t nSprite) { return nSprite == 104174 || nSprite == 104181; }

// A shared facility place: the first of its facilities the castle may have gives its label.
struct SFacilityLabel {
  int nType;
  SCityPanelLabel label;
};
struct SFacilityPlace {
  SFacilityLabel choices[3];
  int nChoices;
};
// A castle that may have both type 15 and type 4 gets the label of 15 alone, since the search
// stops at the first match. A castle with none of a place's types gets no label there.
constexpr SFacilityPlace kFacilityPlaces[] = {
    {{{15, {104227, 117, 404, 308, "LOCALTEXT_CITY_MANAGEMENT_RIFLE_HOUSE_LABEL",
            "LOCALTEXT_STD_TOOLTIP_WRLD_CITY_MANAGEMENT_RIFLE_HOUSE_LABEL", nullptr}},
      {4, {104234, 124, 404, 308, "LOCALTEXT_CITY_MANAGEMENT_STABLE_LABEL",
           "LOCALTEXT_STD_TOOLTIP_WRLD_CITY_MANAGEMENT_STABLE_LABEL", nullptr}},
      {21, {104238, 128, 404, 308, "LOCALTEXT_CITY_MANAGEMENT_REMOTE_TOWER_LABEL",
            "LOCALTEXT_STD_TOOLTIP_WRLD_CITY_MANAGEMENT_REMOTE_TOWER_LABEL", nullptr}}},
     3},
    {{{17, {104229, 119, 404, 327, "LOCALTEXT_CITY_MANAGEMENT_CHURCH_LABEL",
            "LOCALTEXT_STD_TOOLTIP_WRLD_CITY_MANAGEMENT_CHURCH_LABEL", nullptr}},
      {16, {104228, 118, 404, 327, "LOCALTEXT_CITY_MANAGEMENT_TEMPLE_LABEL",
            "LOCALTEXT_STD_TOOLTIP_WRLD_CITY_MANAGEMENT_TEMPLE_LABEL", nullptr}}},
     2},
    {{{23, {104237, 127, 404, 346, "LOCALTEXT_CITY_MANAGEMENT_FOREIGN_DISTRICT_LABEL",
            "LOCALTEXT_STD_TOOLTIP_WRLD_CITY_MANAGEMENT_FOREIGN_DISTRICT_LABEL", nullptr}},
      {10, {104232, 122, 404, 346, "LOCALTEXT_CITY_MANAGEMENT_NINJA_HOUSE_LABEL",
            "LOCALTEXT_STD_TOOLTIP_WRLD_CITY_MANAGEMENT_NINJA_HOUSE_LABEL", nullptr}},
      {22, {104239, 129, 404, 346, "LOCALTEXT_CITY_MANAGEMENT_RIVER_BANK_LABEL",
            "LOCALTEXT_STD_TOOLTIP_WRLD_CITY_MANAGEMENT_RIVER_BANK_LABEL", nullptr}}},
     3},
};

// The symbol of a facility type on the map: its picture and tooltip.
struct SFacilitySymbol {
  int nType;
  int32_t nSet;
  const char* pszFile;
  const char* pszTip;
};
// Types may share an image set: 3, 13 and 14 all use 203327. The set is loaded once, by the first
// symbol that needs it, so rows with the same set id must name the same picture.
constexpr SFacilitySymbol kFacilitySymbols[] = {
    {1, 203316, "images\\wrld\\wrld_icon_develop_barrack.BMP", "LOCALTEXT_STD_TOOLTIP_WRLD_FACILITY_SYMBOL_BARRACK"},
    {3, 203327, "images\\wrld\\wrld_icon_develop_market.BMP", "LOCALTEXT_STD_TOOLTIP_WRLD_FACILITY_SYMBOL_MARKET"},
    {13, 203327, "images\\wrld\\wrld_icon_develop_market.BMP", "LOCALTEXT_STD_TOOLTIP_WRLD_FACILITY_SYMBOL_MARKET"},
    {14, 203327, "images\\wrld\\wrld_icon_develop_market.BMP", "LOCALTEXT_STD_TOOLTIP_WRLD_FACILITY_SYMBOL_MARKET"},
    {4, 203329, "images\\wrld\\Wrld_icon_develop_stable.BMP", "LOCALTEXT_STD_TOOLTIP_WRLD_FACILITY_SYMBOL_STABLE"},
    {8, 203321, "images\\wrld\\wrld_icon_develop_farm.BMP", "LOCALTEXT_STD_TOOLTIP_WRLD_FACILITY_SYMBOL_FARM"},
    {9, 203320, "images\\wrld\\wrld_icon_develop_center.BMP", "LOCALTEXT_STD_TOOLTIP_WRLD_FACILITY_SYMBOL_RESEARCH"},
    {12, 203320, "images\\wrld\\wrld_icon_develop_center.BMP", "LOCALTEXT_STD_TOOLTIP_WRLD_FACILITY_SYMBOL_RESEARCH"},
    {10, 203339, "images\\wrld\\wrld_icon_develop_ninja_house.bmp", "LOCALTEXT_STD_TOOLTIP_WRLD_FACILITY_SYMBOL_NINJA_HOUSE"},
    {18, 203339, "images\\wrld\\wrld_icon_develop_ninja_house.bmp", "LOCALTEXT_STD_TOOLTIP_WRLD_FACILITY_SYMBOL_NINJA_HOUSE"},
    {15, 203331, "images\\wrld\\wrld_icon_develop_rifle_house.bmp", "LOCALTEXT_STD_TOOLTIP_WRLD_FACILITY_SYMBOL_RIFLE_HOUSE"},
    {16, 203333, "images\\wrld\\wrld_icon_develop_temple.bmp", "LOCALTEXT_STD_TOOLTIP_WRLD_FACILITY_SYMBOL_TEMPLE"},
    {17, 203335, "images\\wrld\\wrld_icon_develop_church.bmp", "LOCALTEXT_STD_TOOLTIP_WRLD_FACILITY_SYMBOL_CHURCH"},
    {19, 203341, "images\\wrld\\wrld_icon_develop_granary.bmp", "LOCALTEXT_STD_TOOLTIP_WRLD_FACILITY_SYMBOL_GRANARY"},
    {20, 203343, "images\\wrld\\wrld_icon_develop_town.bmp", "LOCALTEXT_STD_TOOLTIP_WRLD_FACILITY_SYMBOL_TOWN"},
    {21, 203345, "images\\wrld\\wrld_icon_develop_remote_tower.bmp", "LOCALTEXT_STD_TOOLTIP_WRLD_FACILITY_SYMBOL_REMOTE_TOWER"},
    {22, 203347, "images\\wrld\\wrld_icon_develop_river_bank.bmp", "LOCALTEXT_STD_TOOLTIP_WRLD_FACILITY_SYMBOL_RIVER_BANK"},
    {23, 203349, "images\\wrld\\wrld_icon_develop_foreign_district.bmp",
     "LOCALTEXT_STD_TOOLTIP_WRLD_FACILITY_SYMBOL_FOREIGN_DISTRICT"},
};
// Any other type shows the barrack's picture without a tooltip.
constexpr SFacilitySymbol kOtherFacilitySymbol = {-1, 203316, "images\\wrld\\wrld_icon_develop_barrack.BMP", nullptr};
// The effect shown over a block (the castle fire), one per block.
constexpr int32_t kFacilityEffectSprite = 1800033;
constexpr int32_t kFacilitySymbolZ = 0x4000;
// Columns of the three-column symbol picture. A new symbol starts in column 0 and stays there
// until UpdateFacilitySymbols finds one of these two states.
constexpr int32_t kSymbolBuilt = 1, kSymbolDestroyed = 2;

// Linear search that never fails: an unlisted type gets the fallback entry. The reference is to a
// constant table, so it stays valid for the whole run.
const SFacilitySymbol& SymbolOf(int nType) {
  for (const SFacilitySymbol& s : kFacilitySymbols)
    if (s.nType == nType) return s;
  return kOtherFacilitySymbol;
}

// An entry outside the table reads as 0 and is shown as such. The table passed in must hold
// CASTLE_FACILITY_SLOTS values.
int TableEntry(const int32_t* pTable, int nEntry) {
  return nEntry >= 0 && nEntry < CASTLE_FACILITY_SLOTS ? pTable[nEntry] : 0;
}

// Builds the panel's figures: "+%d / +%d" with 12 and 3 gives "+12 / +3". A format with one
// placeholder simply ignores b. The text is cut at 63 characters, and the bytewise widening is
// right for plain ASCII only. The result is a temporary at the call sites, so a c_str() taken from
// it is good until the end of that statement.
std::u16string Format(const char* pszFormat, int a, int b = 0) {
  char sz[64];
  std::snprintf(sz, sizeof sz, pszFormat, a, b);
  std::u16string s;
  for (const char* p = sz; *p; ++p) s.push_back(static_cast<char16_t>(*p));
  return s;
}

}  // namespace

// Same rules as SetLabelCell, with the city panel as parent; null when that panel has no sprite.
CDDSprite* CDDModeWrld::SetCityPanelCell(int32_t nSpriteID, int32_t nCaptionID, int32_t x,
                                         int32_t y, const char16_t* pszText) {
  return SetLabelCell(WRLD_SPRITE_CITY_PANEL, nSpriteID, nCaptionID, x, y, pszText);
}

// Finds or makes the cell under nSpriteID and sets its text. A repeat call changes the text only:
// the position and the parent count just when the sprite is made. Returns null without a scene, a
// parent or a sprite, but still returns the cell when only its caption could not be made.
CDDSprite* CDDModeWrld::SetLabelCell(int32_t nParentID, int32_t nSpriteID, int32_t nCaptionID, int32_t x,
                                     int32_t y, const char16_t* pszText) {
  CDDScrollScene* pScene = GetScrollScene();
  CDDSprite* pPanel = pScene ? pScene->GetSprite(nParentID) : nullptr;
  if (!pPanel) return nullptr;
  CDDSprite* pCell = pScene->GetSprite(nSpriteID);
  if (!pCell) {
    // The plate is shared by the cells, so it is loaded by the first one and found by its id
    // afterwards.
    if (!pScene->GetImageSet(WRLD_SET_PANEL_CELL))
      pScene->NewImageSet(FILE_AddVariantFolder("images\\options\\options_btn_MenuItem.bmp").c_str(),
                          WRLD_SET_PANEL_CELL, 1, 3, nullptr, true);
    pCell = pScene->NewSprite1(pPanel, WRLD_SET_PANEL_CELL, nSpriteID, x, y, 1);
    if (!pCell) return nullptr;
    pCell->SetVisible(true);
  }
  // Looked up apart from the sprite's creation, so a cell that was left without a caption gets one
  // on the next call.
  CTextBlock* pCaption = pCell->GetCaption();
  if (!pCaption) {
    pCaption = pScene->NewTextBlock(nCaptionID, WRLD_CAPTION_FONT, pszText, CPoint2i(0, 0));
    if (!pCaption) return pCell;
    // pCaption is handed to the cell right after this, so the call must drop the id from the scene
    // and leave the block itself alive.
    pScene->DeleteTextBlock(nCaptionID, false);  // the sprite owns its caption
    pCell->SetCaption(pCaption);
  }
  pCaption->SetText(pszText);
  return pCell;
}

// Troop row m owns the sprite ids 104186 + 7m to 104192 + 7m and the captions 76 + 7m to 82 + 7m;
// the separators are the fourth and fifth of each seven. Row 2 thus has its separators at 104203
// and 104204.
void CDDModeWrld::AddCityPanelSeparators() {
  for (int m = 0; m < 5; ++m) {
    const int32_t y = kTroopRows[m].y;
    SetCityPanelCell(104189 + 7 * m, 79 + 7 * m, 199, y, u"/");
    SetCityPanelCell(104190 + 7 * m, 80 + 7 * m, 284, y, u"/");
  }
  // One separator is enough here, because the supplies show an amount and a capacity but no army
  // figure. The last troop row ends at 104220 and the supply row takes 104221 to 104225.
  SetCityPanelCell(104223, 113, 199, 151, u"/");
}

void CDDModeWrld::AddCityPanelTroopRow(CCastle* pCastle, int nRow) {
  // The upper bound is the last index of kTroopRows and has to grow with that table.
  if (!pCastle || nRow < 0 || nRow > 4) return;
  const STroopRow& r = kTroopRows[nRow];
  const int m = nRow;
  // The first figure counts the soldiers of this unit type in the armies standing at the castle;
  // the castle's own reserves come next, in a cell of their own.
  int nArmy = 0;
  for (const CWorldArmy* pArmy : pCastle->m_listArmies.m_lstArmies)
    if (pArmy) nArmy += pArmy->GetTroops(r.nUnitType);
  // The x values of this and the following cells are those of the headings in kOtherLabels: army
  // 140, reserve 209, maximum 295, recruit rate 387 and modifier 494.
  SetCityPanelCell(104186 + 7 * m, 76 + 7 * m, 140, r.y, Format("%d", nArmy).c_str());
  SetCityPanelCell(104187 + 7 * m, 77 + 7 * m, 209, r.y,
                   Format("%d", pCastle->GetResourceAmount(r.nKind)).c_str());
  SetCityPanelCell(104188 + 7 * m, 78 + 7 * m, 295, r.y,
                   Format("%d", pCastle->GetResourceCapacity(r.nKind, true)).c_str());
  SetCityPanelCell(104191 + 7 * m, 81 + 7 * m, 387, r.y,
                   Format("+%d", pCastle->GetBaseProduction(r.nKind)).c_str());
  SetCityPanelCell(104192 + 7 * m, 82 + 7 * m, 494, r.y,
                   Format("+%d / +%d", pCastle->GetProduction(r.nKind),
                          pCastle->GetFacilityBonus(r.nKind))
                       .c_str());
}

// Uses the headings at y 132, whose columns are 140, 209, 387 and 494; the column at 295 stays
// empty for supplies.
void CDDModeWrld::AddCityPanelSupplyRow(CCastle* pCastle) {
  if (!pCastle) return;
  SetCityPanelCell(104221, 111, 140, 151,
                   Format("%d", pCastle->GetResourceAmount(kSupplyKind)).c_str());
  SetCityPanelCell(104222, 112, 209, 151,
                   Format("%d", pCastle->GetResourceCapacity(kSupplyKind, true)).c_str());
  SetCityPanelCell(104224, 114, 387, 151,
                   Format("+%d", pCastle->GetBaseProduction(kSupplyKind)).c_str());
  SetCityPanelCell(104225, 115, 494, 151,
                   Format("+%d / +%d", pCastle->GetProduction(kSupplyKind),
                          pCastle->GetFacilityBonus(kSupplyKind))
                       .c_str());
}

void CDDModeWrld::BuildCityManagementPanel(CCastle* pCastle) {
  if (!pCastle || !m_pCampaignData) return;
  // The old panel has to go first, because labels already present are kept as they are. Without
  // this, the rifle house label of one castle would stay under the stable label of the next, both
  // at y 308. It also comes before the visibility test, so a castle the player may not see does
  // not show the figures of the previous one.
  DeleteCityManagementPanel();
  // A castle whose information the player may not see gets an empty panel.
  if (!pCastle->IsInfoVisibleToNation(FindNation(m_pCampaignData->m_nPlayerNationID))) return;
  AddCityPanelLabels(pCastle);
  AddCityPanelSeparators();
  for (int nRow = 0; nRow < 5; ++nRow) AddCityPanelTroopRow(pCastle, nRow);
  AddCityPanelSupplyRow(pCastle);
  AddCityPanelFacilityValues(pCastle);
  // Last the castle's building blocks, whichever way the panel was opened.
  UpdateBuildingBlocks();
}

// Returns an existing label untouched, ignoring the other arguments, so a changed text or tooltip
// needs the sprite deleted first. The image set nSetID must already be loaded. Null means no panel
// or no sprite; a key without a text block still gives a label, only without a caption.
CDDSprite* CDDModeWrld::AddCityPanelLabel(int32_t nSpriteID, int32_t nSetID, int32_t x, int32_t y, bool bVisible,
                                          int32_t nCaptionID, const char* pszKey, CPoint2i ptCaption,
                                          const char* pszTooltipKey) {
  CDDScrollScene* pScene = GetScrollScene();
  CDDSprite* pPanel = pScene ? pScene->GetSprite(WRLD_SPRITE_CITY_PANEL) : nullptr;
  if (!pPanel) return nullptr;
  if (CDDSprite* p = pScene->GetSprite(nSpriteID)) return p;
  CDDSprite* pLabel = pScene->NewSprite1(pPanel, nSetID, nSpriteID, x, y, 1);
  if (!pLabel) return nullptr;
  pLabel->SetVisible(bVisible);
  const CTextBlock* pTemplate = pszKey ? DLG_GetTextBlockByTag(pszKey) : nullptr;
  if (CTextBlock* pCaption = pTemplate ? pScene->NewTextBlockLike(nCaptionID, pTemplate, ptCaption) : nullptr) {
    pScene->DeleteTextBlock(nCaptionID, false);  // the sprite owns its caption
    pLabel->SetCaption(pCaption);
  }
  // Only the caption shows.
  pLabel->SetTranslucent(true, false);
  // The plate is invisible but the sprite stays visible. A caller that wants the plate seen has to
  // undo this, as is done for Irda's riflemen.
  pLabel->SetAlpha(0.0f);
  if (pszTooltipKey)
    pScene->SetSpriteTooltip(pLabel, DLG_GetTextBlockByTag(pszTooltipKey), WRLD_TOOLTIP_X, WRLD_TOOLTIP_Y);
  return pLabel;
}

// Loads the plates and then goes through the three label tables. It relies on
// BuildCityManagementPanel having cleared the panel, since the facility labels depend on the
// castle while existing sprites are never replaced.
void CDDModeWrld::AddCityPanelLabels(CCastle* pCastle) {
  CDDScrollScene* pScene = GetScrollScene();
  CDDSprite* pPanel = pScene ? pScene->GetSprite(WRLD_SPRITE_CITY_PANEL) : nullptr;
  if (!pPanel || !pCastle) return;
  const bool bIrda = GAME_IsIrda();
  // Irda draws its labels on the small menu plate, and its separators on the same plate.
  if (bIrda) {
    // kSetLabel stands for a different picture in Irda than elsewhere, and whichever is loaded
    // first under the id remains in use.
    if (!pScene->GetImageSet(kSetLabel))
      pScene->NewImageSet(FILE_AddVariantFolder("images\\options\\options_btn_MenuItem_small.bmp").c_str(), kSetLabel, 1, 3,
                          nullptr, true);
  } else {
    if (!pScene->GetImageSet(kSetLabel))
      pScene->NewImageSet(FILE_AddVariantFolder("images\\cmn\\cmn_textsprite.bmp").c_str(), kSetLabel, 1, 1, nullptr, true);
    if (!pScene->GetImageSet(kSetSmallLabel))
      pScene->NewImageSet(FILE_AddVariantFolder("images\\cmn\\cmn_textsprite_sml.bmp").c_str(), kSetSmallLabel, 1, 1, nullptr,
                          true);
  }
  for (const SCityPanelLabel& l : kTroopLabels) {
    const bool bIrdaRiflemen = bIrda && l.nSprite == 104172;
    CDDSprite* p = AddCityPanelLabel(l.nSprite, kSetLabel, l.x, l.y, true, l.nCaption,
                                     bIrdaRiflemen ? "LOCALTEXT_Irda_CITY_MANAGEMENT_TEPPO_LABEL" : l.pszKey,
                                     CPoint2i(0, 0), bIrda ? l.pszIrdaTip : l.pszTip);
    // Irda's riflemen keep their plate.
    if (p && bIrdaRiflemen) {
      // Takes back the transparency that AddCityPanelLabel gives to its labels.
      p->SetTranslucent(false, false);
      p->SetAlpha(1.0f);
    }
  }
  for (const SCityPanelLabel& l : kOtherLabels) {
    if (l.pszKey) {
      AddCityPanelLabel(l.nSprite, kSetLabel, l.x, l.y, true, l.nCaption, l.pszKey,
                        IsModifierLabel(l.nSprite) ? CPoint2i(-2, 0) : CPoint2i(0, 0), l.pszTip);
      continue;
    }
    // A separator of the headings: its plate and its "/" are both fully transparent.
    if (pScene->GetSprite(l.nSprite)) continue;
    // kSetSmallLabel is loaded only outside Irda, so Irda must take kSetLabel here.
    CDDSprite* p = pScene->NewSprite1(pPanel, bIrda ? kSetLabel : kSetSmallLabel, l.nSprite, l.x, l.y, 1);
    if (!p) continue;
    p->SetVisible(true);
    if (CTextBlock* pCaption = pScene->NewTextBlock(l.nCaption, 0, u"/ ", CPoint2i(0, 0))) {
      pScene->DeleteTextBlock(l.nCaption, false);
      p->SetCaption(pCaption);
    }
    p->SetTranslucent(true, true);
    p->SetAlpha(0.0f);
  }
  for (const SFacilityPlace& place : kFacilityPlaces)
    for (int i = 0; i < place.nChoices; ++i) {
      const SFacilityLabel& f = place.choices[i];
      // The same test, in the same order, as in AddCityPanelFacilityValues, so that the label and
      // its figure name the same facility.
      if (!pCastle->IsLocalFacilityHere(f.nType)) continue;
      AddCityPanelLabel(f.label.nSprite, kSetLabel, f.label.x, f.label.y, true, f.label.nCaption, f.label.pszKey,
                        CPoint2i(0, 0), f.label.pszTip);
      break;
    }
}

// Opens the panel at once, or only notes the wish when the army list is in the way. A call during
// a panel transition or while the army panel slides, with the panel already open or with no castle
// selected, leaves the panel's state alone.
void CDDModeWrld::OpenCityManagementPanel() {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene || !m_pCampaignData) return;
  if (!m_bPanelTransition && !m_bCityPanelOpen && !m_bArmyPanelSliding && m_pSelectedCastle) {
    if (IsArmyListActive()) {
      // The two panels share the bottom of the screen: the army panel goes down first.
      m_bCityPanelOpenPending = true;
      // On this path nothing is built and m_bCityPanelOpen stays unset; the pending flag is all
      // that remembers the request.
      m_bArmyPanelOpen = false;
    } else {
      m_bCityPanelOpen = true;
      if (CDDSprite* p = pScene->GetSprite(WRLD_SPRITE_BTN_LOWER_CITY)) p->SetVisible(false);
      BuildCityManagementPanel(m_pSelectedCastle);
    }
  }
  // Outside the condition above, so the cover is shown and the figures are refreshed even when the
  // panel was not opened by this call. The refresh accepts a missing castle and missing cells.
  if (CDDSprite* p = pScene->GetSprite(WRLD_SPRITE_MINIMAP_COVER)) p->SetVisible(true);
  UpdateSelectedCastleFacilityValues();
}

// Lowers the panel under the same conditions as opening it, except that it must be open. The cells
// are not deleted here.
void CDDModeWrld::CloseCityManagementPanel() {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene || !m_pCampaignData) return;
  if (!m_bPanelTransition && m_bCityPanelOpen && !m_bArmyPanelSliding && m_pSelectedCastle) {
    RefreshCastleInfoPanel(m_pSelectedCastle);
    m_bCityPanelOpen = false;
    // DeleteCityManagementPanel removes the building block sprites without resetting this pointer,
    // so the selection is dropped before they go.
    m_pSelectedBlockSprite = nullptr;
    if (CDDSprite* p = pScene->GetSprite(WRLD_SPRITE_BTN_RAISE_CITY)) p->SetVisible(false);
    // Leaves the clearing of the cells for later, so the panel is not emptied by this call.
    m_bClearCityPanelWhenDown = true;
  }
  if (CDDSprite* p = pScene->GetSprite(WRLD_SPRITE_MINIMAP_COVER)) p->SetVisible(false);
}

// Makes one figure per row, as built and in progress: 3 built and 1 under way read "+3 (1)". In a
// shared row the first facility the castle may have wins, and the row stays empty if there is
// none.
void CDDModeWrld::AddCityPanelFacilityValues(CCastle* pCastle) {
  if (!pCastle) return;
  const CCastleResource& r = pCastle->m_resource;
  for (const SFacilityRow& row : kFacilityRows)
    for (int i = 0; i < row.nCells; ++i) {
      const SFacilityCell& cell = row.cells[i];
      if (!row.bAlways && !pCastle->IsLocalFacilityHere(cell.nType)) continue;
      SetCityPanelCell(cell.nSprite, cell.nCaption, kFacilityCellX, row.y,
                       Format("+%d (%d)", TableEntry(r.m_anBuiltFacilities, cell.nEntry),
                              TableEntry(r.m_anFacilitiesInProgress, cell.nEntry))
                           .c_str());
      break;
    }
}

// Rewrites the figures of cells that exist and makes no new ones, so it may be called with the
// panel closed or not yet built.
void CDDModeWrld::UpdateCityPanelFacilityValues(CCastle* pCastle) {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pCastle || !pScene) return;
  const CCastleResource& r = pCastle->m_resource;
  for (const SFacilityRow& row : kFacilityRows)
    for (int i = 0; i < row.nCells; ++i) {
      // No test for local facilities is needed: of the cells sharing a row, only the one chosen
      // when the panel was built has a sprite.
      const SFacilityCell& cell = row.cells[i];
      CDDSprite* p = pScene->GetSprite(cell.nSprite);
      if (CTextBlock* pText = p ? p->GetCaption() : nullptr)
        pText->SetText(Format("+%d (%d)", TableEntry(r.m_anBuiltFacilities, cell.nEntry),
                              TableEntry(r.m_anFacilitiesInProgress, cell.nEntry))
                           .c_str());
    }
}

void CDDModeWrld::UpdateSelectedCastleFacilityValues() { UpdateCityPanelFacilityValues(m_pSelectedCastle); }

// Makes the block's symbol anew together with its hidden fire, replacing whatever stood under the
// two ids. Returns the symbol; the fire is reached through its own id, kFacilityEffectSprite plus
// the block's id. Null means that no symbol could be made, and then there is no fire either.
CDDSprite* CDDModeWrld::CreateFacilitySymbol(int nFacilityType, CTerritory* pBlock) {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene || !pBlock) return nullptr;
  const int32_t nSymbolID = WRLD_SPRITE_TERRITORY + pBlock->m_nID;
  pScene->DeleteSprite(nSymbolID, true);
  const SFacilitySymbol& symbol = SymbolOf(nFacilityType);
  CDDImageSet* pSet = pScene->GetImageSet(symbol.nSet);
  // Loaded on first use with three columns, the ones UpdateFacilitySymbols switches between.
  if (!pSet) pSet = pScene->NewImageSet(WrldLookPath(symbol.pszFile).c_str(), symbol.nSet, 1, 3, nullptr, true);
  const CPoint2i pt = pBlock->m_ptLocation + CPoint2i(0, -5);
  CDDSprite* p = pSet ? pScene->NewFieldSprite1(symbol.nSet, nSymbolID, -1000, -1000, kFacilitySymbolZ) : nullptr;
  // Past this point pSet is not null either, since the sprite is made only when there is a set.
  if (!p) return nullptr;
  p->SetVisible(true);
  p->SetPosition(pt, true);
  p->SetColumn(0);
  if (symbol.pszTip)
    pScene->SetSpriteTooltip(p, DLG_GetTextBlockByTag(symbol.pszTip), WRLD_TOOLTIP_X, WRLD_TOOLTIP_Y);
  // The block's fire, hidden until the block burns.
  const int32_t nEffectID = kFacilityEffectSprite + pBlock->m_nID;
  // A fire left by an earlier symbol of this block has to go before its id is used again.
  pScene->DeleteSprite(nEffectID, true);
  if (!pScene->GetImageSet(WRLD_SET_CITY_FIRE))
    pScene->NewImageSet(WrldLookPath("images\\wrld\\wrld_anim_CityFire.bmp").c_str(), WRLD_SET_CITY_FIRE, 1, 30,
                        nullptr, true);
  if (CDDSprite* pFire = pScene->NewFieldSprite1(WRLD_SET_CITY_FIRE, nEffectID, -1000, -1000, kFacilitySymbolZ)) {
    pFire->SetPosition(pt, true);
    pFire->SetVisible(false);
    pFire->SetColumn(RandomInt(0, std::max(pSet->m_nCols, 1) - 1, 0, __FILE__, __LINE__));
  }
  return p;
}

// Brings the symbols of the ordinary castles' blocks up to date, making those that are missing.
void CDDModeWrld::UpdateFacilitySymbols() {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene || !m_pCampaignData) return;
  for (const CCastle* pCastle : m_pCampaignData->m_castleList.m_lstCastles) {
    if (!pCastle || pCastle->IsSpecialCastle()) continue;
    for (CTerritory* pBlock : pCastle->m_listFacilities.m_lstTerritories) {
      // A block without m_bFlagA gets no symbol.
      if (!pBlock || !pBlock->m_bFlagA) continue;
      CDDSprite* p = pScene->GetSprite(WRLD_SPRITE_TERRITORY + pBlock->m_nID);
      // The facility type is read only when the symbol is missing. A block whose type changes
      // needs a call to CreateFacilitySymbol, which replaces the old picture.
      if (!p) p = CreateFacilitySymbol(pBlock->m_nValueA, pBlock);
      if (!p) continue;
      // The order of these two tests matters: a block with m_nValueH at 100 and m_nAmount at 0
      // passes both and must end as destroyed. When neither holds, the column is left as it was.
      if (pBlock->m_nValueH >= 100) p->SetColumn(kSymbolBuilt);
      if (pBlock->m_nAmount <= 0) p->SetColumn(kSymbolDestroyed);
    }
  }
}

// Clears by id range and does not look at which castle the panel was built for, so ids without a
// sprite are passed too, such as those of facilities the castle lacks. A cell given an id outside
// these ranges would survive the change of castle.
void CDDModeWrld::DeleteCityManagementPanel() {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene) return;
  // Deleting a sprite also takes it out of its parent's children.
  for (int32_t id = WRLD_SPRITE_PANEL_CELL_FIRST; id <= WRLD_SPRITE_PANEL_CELL_LAST; ++id)
    pScene->DeleteSprite(id, true);
  for (int32_t id = WRLD_SPRITE_BUILDING_BLOCK_FIRST;
       id < WRLD_SPRITE_BUILDING_BLOCK_FIRST + 10; ++id)
    pScene->DeleteSprite(id, true);
}

// One portrait per person id. An existing one is returned as it is, with its old x and badge, so
// the caller has to place it again, and a new badge needs the portrait deleted first.
CDDSprite* CDDModeWrld::MakeStripPortrait(CPerson* pPerson, int32_t x) {
  CDDScrollScene* pScene = GetScrollScene();
  CDDSprite* pStrip = pScene ? pScene->GetSprite(WRLD_SPRITE_STRIP) : nullptr;
  if (!pStrip || !pPerson) return nullptr;
  const int32_t nID = pPerson->m_nID;
  const int32_t nSpriteID = WRLD_SPRITE_STRIP_PERSON + nID;
  if (CDDSprite* p = pScene->GetSprite(nSpriteID)) return p;
  // Fixed on the panel like its other buttons, so that a press finds it where it is drawn.
  CDDSprite* pPortrait =
      pScene->NewFixedChildSprite1(pStrip, LoadMiniPortraitImageSet(pPerson), nSpriteID, x, 393, 1000);
  if (!pPortrait) return nullptr;
  pPortrait->m_bShowSeparately = true;  // its page shows it, not the panel
  // Only a person in an army carries a badge: the busy one while m_nBusyTurns is not 0, else the
  // army one. A person in no army has none, even when busy.
  if (pPerson->m_nWorldArmyID >= 0) {
    if (pPerson->m_nBusyTurns != 0)
      pScene->NewFixedChildSprite1(pPortrait, WRLD_SET_ROW_BUSY, WRLD_SPRITE_STRIP_BADGE_BUSY + nID, -4, -4, 1);
    else
      pScene->NewFixedChildSprite1(pPortrait, WRLD_SET_ROW_IN_ARMY, WRLD_SPRITE_STRIP_BADGE_ARMY + nID, -2, -2, 1);
  }
  return pPortrait;
}

// Rounds up, so a partly filled last page counts. If a page held 8, 17 persons would give (17 + 7)
// / 8 = 3 pages. No persons means no pages.
int CDDModeWrld::GetPersonStripPageCount(int nPersons) {
  return nPersons <= 0 ? 0 : (nPersons + kWrldStripPageSize - 1) / kWrldStripPageSize;
}

// Lays out the current page and hides the portraits of the others. The page number is brought into
// range first, so callers may step m_nStripPage up or down and then call this.
void CDDModeWrld::UpdatePersonStrip(bool bVisible) {
  CDDScrollScene* pScene = GetScrollScene();
  CDDSprite* pStrip = pScene ? pScene->GetSprite(WRLD_SPRITE_STRIP) : nullptr;
  if (!pStrip || !m_pCampaignData) return;
  const int nCount = m_listStripPersonIDs.GetCount();
  const int nPages = GetPersonStripPageCount(nCount);
  // A page past the last (the list shrank) shows the last page.
  if (m_nStripPage >= nPages) m_nStripPage = nPages > 0 ? nPages - 1 : 0;
  if (m_nStripPage < 0) m_nStripPage = 0;
  // Offset from the strip's left edge, moved on by each portrait shown: with portraits 40 wide the
  // places are 55, 99, 143.
  int32_t x = 55;
  int nPos = 0;
  for (int32_t nID : m_listStripPersonIDs.m_lstValues) {
    const bool bOnPage = nPos / kWrldStripPageSize == m_nStripPage;
    // Counted before the person is looked up, so an id that no longer finds anyone still uses up a
    // place on its page. This keeps the paging in step with nCount; no gap shows, as x does not
    // move.
    ++nPos;
    CPerson* pPerson = m_pCampaignData->m_personList.FindById(nID);
    if (!pPerson) continue;
    CDDSprite* pPortrait = MakeStripPortrait(pPerson, x);
    if (!pPortrait) continue;
    // Portraits of other pages are made as well but hidden, and they must not move x.
    if (!bOnPage) {
      pPortrait->SetVisible(false);
      continue;
    }
    // SetX gets the strip's position added, while MakeStripPortrait takes the bare offset. The
    // move is needed because a portrait made earlier, perhaps while off its page, still stands at
    // its old place.
    pPortrait->SetX(pStrip->m_nX + x);
    pPortrait->SetVisible(bVisible);
    pPortrait->SetColumn(0);
    x += pPortrait->m_nWidth + 4;
  }
  // The arrows depend on the page alone and not on bVisible. With an empty list the page is 0 and
  // nPages - 1 is -1, so both are hidden.
  if (CDDSprite* pPrev = pScene->GetSprite(WRLD_SPRITE_STRIP_PREV_PAGE))
    pPrev->SetVisible(m_nStripPage > 0);
  if (CDDSprite* pNext = pScene->GetSprite(WRLD_SPRITE_STRIP_NEXT_PAGE))
    pNext->SetVisible(m_nStripPage < nPages - 1);
}
