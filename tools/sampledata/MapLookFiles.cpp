#include "sampledata/MapLookFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>

#include "campaign/CampaignData.h"
#include "engine2d/image/MyImage.h"
#include "foundation/geometry/Rect2i.h"
#include "nations/Nation.h"
#include "sampledata/InterfaceArt.h"
#include "sampledata/Paint.h"
#include "sampledata/SampleCampaign.h"
#include "sampledata/SampleData.h"
#include "sampledata/SampleImages.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

namespace sampledata {

namespace {

using namespace palette;

bool Fail(const std::string& what, std::string* error) {
  if (error) *error = what;
  return false;
}

// The key of the sheets: dark, so that a dialog that shows a sheet without its key shows an
// outline round each cell rather than a magenta one.
constexpr uint32_t kSheetKey = MakeColorValue(12, 10, 8);

// A picture of rows x cols cells, keyed (pixel (0, 0) is the key) unless bOpaque.
template <class Painter>
bool WriteSheet(const std::string& dir, const std::string& relative, int cellW, int cellH, int rows, int cols,
                bool bOpaque, Painter paint, std::string* error) {
  CMyImage img;
  if (!MakeCanvas(img, cellW * cols, cellH * rows)) return Fail(relative, error);
  FillRect(img, CRect2i(0, 0, cellW * cols, cellH * rows), kSheetKey);
  CPaint painter(img);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      paint(painter, CRect2i(c * cellW, r * cellH, (c + 1) * cellW, (r + 1) * cellH), r, c);
  if (!bOpaque) (void)img.SetPixel(0, 0, kSheetKey);
  const std::string path = PrepareSamplePath(dir, relative);
  return SUCCEEDED(img.Save(path.c_str())) || Fail(path, error);
}

std::string V(const char* psz) { return FILE_AddVariantFolder(psz); }

// The word a picture carries (null: none).
void Mark(CPaint& p, const CRect2i& rc, const char* pszMark) {
  if (pszMark) p.Word(rc, pszMark);
}

// A button of three states: normal, lit, pressed.
void Button(CPaint& p, const CRect2i& rc, int, int c) {
  const CRect2i in(rc.m_nLeft + 1, rc.m_nTop + 1, rc.m_nRight - 1, rc.m_nBottom - 1);
  p.Fill(in, c == 1 ? kGoldLight : c == 2 ? kGoldDark : kGold);
  p.Bevel(in, 2, 0.45, c == 2);
}

// An ellipse of dashes round (cx, cy): every other one of `segments` arcs, shifted by `turn`
// arcs, so that frames stepping `turn` make the ring turn.
void DashedEllipse(CPaint& p, double cx, double cy, double rx, double ry, int segments, int turn,
                   uint32_t colour) {
  const double kTau = 6.283185307179586;
  for (int i = 0; i < segments; i += 2) {
    const double a0 = kTau * (i + turn) / segments, a1 = kTau * (i + turn + 1) / segments;
    p.Line(cx + rx * std::cos(a0), cy + ry * std::sin(a0), cx + rx * std::cos(a1),
           cy + ry * std::sin(a1), 2.0, colour);
  }
}

// The marks of an army on the map: the status bar under its symbol, the morale-up effect's two
// layers, the indicator over the armies of the selected castle, the supply icon and the rings
// round a selected army (own, allied, neutral, enemy; Irda draws its rings in layers of its own).
bool WriteArmyMapMarks(const std::string& dir, std::string* error) {
  // Rows are the strength bands from full down to below a fifth, columns the morale bands from
  // low to high: a bar as long as the band's strength, red at low morale and green at high.
  auto status = [](CPaint& p, const CRect2i& rc, int r, int c) {
    static const uint32_t kMorale[5] = {MakeColorValue(190, 40, 30), MakeColorValue(220, 120, 40),
                                        MakeColorValue(230, 200, 60), MakeColorValue(150, 200, 60),
                                        MakeColorValue(60, 180, 70)};
    const CRect2i in(rc.m_nLeft + 1, rc.m_nTop + 1, rc.m_nRight - 1, rc.m_nBottom - 1);
    p.Fill(in, MakeColorValue(34, 28, 22));
    const int length = std::max(1, (in.m_nRight - in.m_nLeft - 2) * (10 - r) / 10);
    p.Fill(CRect2i(in.m_nLeft + 1, in.m_nTop + 1, in.m_nLeft + 1 + length, in.m_nBottom - 1),
           kMorale[c]);
  };
  if (!WriteSheet(dir, V("images\\cmn\\cmn_icon_ArmyStatus.bmp"), 20, 8, 10, 5, false, status,
                  error))
    return false;
  // Morale rising: above the army a gold arrow that climbs and fades over the frames, below it a
  // ring of light that widens on the ground.
  auto moraleUpper = [](CPaint& p, const CRect2i& rc, int, int c) {
    const double cx = (rc.m_nLeft + rc.m_nRight) / 2.0;
    const double tip = rc.m_nBottom - 14 - 30.0 * c / 25;
    const uint32_t colour = ShadeColour(palette::kGoldLight, 1.0 - 0.5 * c / 25);
    p.Polygon({cx - 6, tip + 8, cx + 6, tip + 8, cx, tip}, colour);
    p.Fill(CRect2i(static_cast<int>(cx) - 2, static_cast<int>(tip) + 8, static_cast<int>(cx) + 2,
                   static_cast<int>(tip) + 14),
           colour);
  };
  auto moraleLower = [](CPaint& p, const CRect2i& rc, int, int c) {
    const double cx = (rc.m_nLeft + rc.m_nRight) / 2.0, cy = rc.m_nBottom - 10.0;
    DashedEllipse(p, cx, cy, 6.0 + 12.0 * c / 25, 3.0 + 5.0 * c / 25, 24, 0,
                  ShadeColour(palette::kGold, 1.1 - 0.5 * c / 25));
  };
  if (!WriteSheet(dir, V("images\\wrld\\wrld_anim_MoraleUp-UpperLayer.bmp"), 40, 48, 1, 26, false,
                  moraleUpper, error) ||
      !WriteSheet(dir, V("images\\wrld\\wrld_anim_MoraleUp-LowerLayer.bmp"), 40, 48, 1, 26, false,
                  moraleLower, error))
    return false;
  // A gold arrow pointing down at the army, bobbing over the frames.
  auto indicator = [](CPaint& p, const CRect2i& rc, int, int c) {
    const double cx = (rc.m_nLeft + rc.m_nRight) / 2.0;
    const double top = rc.m_nTop + 4 + 3.0 * std::sin(6.283185307179586 * c / 13);
    p.Polygon({cx - 8, top, cx + 8, top, cx, top + 14}, palette::kGoldDark);
    p.Polygon({cx - 6, top + 1, cx + 6, top + 1, cx, top + 11}, palette::kGoldLight);
  };
  if (!WriteSheet(dir, V("images\\wrld\\wrld_armyindicator.bmp"), 20, 24, 1, 13, false, indicator,
                  error))
    return false;
  // A sack of provisions, full, half and empty.
  auto supply = [](CPaint& p, const CRect2i& rc, int, int c) {
    const double cx = (rc.m_nLeft + rc.m_nRight) / 2.0, cy = rc.m_nTop + 9.5;
    p.Disc(cx, cy, 6.0, MakeColorValue(150, 110, 60));
    p.Fill(
        CRect2i(static_cast<int>(cx) - 2, rc.m_nTop + 1, static_cast<int>(cx) + 2, rc.m_nTop + 4),
        MakeColorValue(110, 80, 40));
    const int level = 10 * (2 - c) / 2;
    if (level > 0)
      p.Fill(CRect2i(static_cast<int>(cx) - 3, rc.m_nBottom - 3 - level / 2,
                     static_cast<int>(cx) + 3, rc.m_nBottom - 3),
             MakeColorValue(230, 200, 110));
  };
  if (!WriteSheet(dir, V("images\\wrld\\wrld_icon_armySupply.bmp"), 16, 16, 1, 3, false, supply,
                  error))
    return false;
  if (GAME_IsIrda()) return true;
  struct Ring {
    const char* pszFile;
    uint32_t colour;
  };
  const Ring rings[] = {
      {"images\\wrld\\wrld_anim_selection.BMP", palette::kGoldLight},
      {"images\\wrld\\wrld_anim_selection_ally.BMP", MakeColorValue(90, 170, 235)},
      {"images\\wrld\\wrld_anim_selection_neutral.BMP", MakeColorValue(225, 225, 225)},
      {"images\\wrld\\wrld_anim_selection_enemy.BMP", MakeColorValue(225, 50, 40)}};
  for (const Ring& ring : rings) {
    // Round the army's symbol, its dashes turning one step a frame.
    auto paint = [&ring](CPaint& p, const CRect2i& rc, int, int c) {
      DashedEllipse(p, (rc.m_nLeft + rc.m_nRight) / 2.0, (rc.m_nTop + rc.m_nBottom) / 2.0, 25.0,
                    16.0, 14, c, ring.colour);
    };
    if (!WriteSheet(dir, V(ring.pszFile), 56, 40, 1, 7, false, paint, error)) return false;
  }
  return true;
}

}  // namespace

uint32_t InfluenceBorderColour(int row) { return ShadeColour(NationColour(row), 0.4); }

bool WriteMapLookPictures(const std::string& dir, std::string* error) {
  if (!WriteArmyMapMarks(dir, error)) return false;
  // The tile sheet: each tile its row's colour, with a darker border on the sides whose bit is
  // set (8 left, 4 top, 2 right, 1 bottom).
  auto tile = [](CPaint& p, const CRect2i& rc, int r, int c) {
    p.Fill(rc, NationColour(r));
    const uint32_t b = InfluenceBorderColour(r);
    const int t = kInfluenceBorder;
    if (c & 8) p.Fill(CRect2i(rc.m_nLeft, rc.m_nTop, rc.m_nLeft + t, rc.m_nBottom), b);
    if (c & 4) p.Fill(CRect2i(rc.m_nLeft, rc.m_nTop, rc.m_nRight, rc.m_nTop + t), b);
    if (c & 2) p.Fill(CRect2i(rc.m_nRight - t, rc.m_nTop, rc.m_nRight, rc.m_nBottom), b);
    if (c & 1) p.Fill(CRect2i(rc.m_nLeft, rc.m_nBottom - t, rc.m_nRight, rc.m_nBottom), b);
  };
  if (!WriteSheet(dir, FILE_GetFileName(2876).c_str(), kInfluenceTileWidth, kInfluenceTileHeight, 18, 16, true, tile, error))
    return false;
  struct Sheet {
    std::string rel;
    int w, h, rows, cols;
    // The word a button without a caption carries in its picture, so that it is no blank plate.
    const char* pszMark = nullptr;
  };
  const Sheet buttons[] = {
      // The mini-map's overlay buttons.
      {FILE_GetFileName(2869), 28, 24, 1, 3, "Zone"},
      {V("Images\\wrld\\wrld_btn_MiniMap_ShowTreaty.bmp"), 28, 24, 1, 3, "Pact"},
      {V("Images\\wrld\\wrld_btn_MiniMap_ShowSupply.bmp"), 28, 24, 1, 3, "Food"},
      {V("Images\\wrld\\wrld_btn_MiniMap_ShowGovernment.bmp"), 28, 24, 1, 3, "Gov"},
      {V("Images\\wrld\\wrld_btn_MiniMap_ShowArmy.bmp"), 28, 24, 1, 3, "Army"},
      // The castle policies.
      {V("images\\wrld\\wrld_btn_city_attack.bmp"), 40, 30, 1, 3, "Attack"},
      {V("images\\wrld\\wrld_btn_city_defense.bmp"), 40, 30, 1, 3, "Defend"},
      {V("images\\wrld\\wrld_btn_city_manualcontrol.bmp"), 40, 30, 1, 3, "Manual"},
      // The panel buttons stand at y 727, just above the lowered army panel's strip (747).
      {V("images\\wrld\\wrld_btn_City_Management.bmp"), 80, 20, 1, 3, "City"},
      {V("images\\wrld\\wrld_btn_Army_Management.bmp"), 80, 20, 1, 3, "Army"},
      {V("images\\wrld\\wrld_btn_Auto_Army_Create.BMP"), 80, 20, 1, 3, "Auto army"},
      // The army management panel's buttons and the army entries.
      // The create-army button stands in the lowered panel's 21-row strip.
      {V("images\\wrld\\wrld_icon_Army_create_panel.BMP"), 120, 20, 1, 3},
      // Marshal, OK and cancel sit side by side at 367, 387 and 481 in the panel.
      {V("images\\wrld\\wrld_btn_marshall.BMP"), 20, 30, 1, 3},
      // (The OK button is the after-battle screen's too, at y 747: 20 high, it ends on the screen.)
      {V("images\\wrld\\wrld_btn_ok_small.BMP"), 90, 20, 1, 3},
      {V("images\\wrld\\wrld_btn_cancel_small.BMP"), 90, 20, 1, 3},
      {V("images\\wrld\\wrld_icon_army_icon.BMP"), 40, 30, 1, 3, "Army"},
      // The marshal's mark on his row and the commander's on his name plate.
      {V("images\\wrld\\wrld_icon_marshall.bmp"), 16, 16, 1, 1},
      // A person's state: busy, idle, in an army.
      {V("images\\wrld\\wrld_icon_personBusy.bmp"), 12, 12, 1, 1},
      {V("images\\wrld\\wrld_icon_personIdle.bmp"), 12, 12, 1, 1},
      {V("images\\wrld\\wrld_icon_personInArmy.bmp"), 12, 12, 1, 1},
      // The unit-type buttons stacked in the unit-type box, and the sliders' tracks and knobs.
      {V("images\\wrld\\wrld_btn_choose_unittype_spearman.BMP"), 60, 13, 1, 3},
      {V("images\\wrld\\wrld_btn_choose_unittype_swordman.BMP"), 60, 13, 1, 3},
      {V("images\\wrld\\wrld_btn_choose_unittype_cavalry.BMP"), 60, 13, 1, 3},
      {V("images\\wrld\\wrld_btn_choose_unittype_archer.BMP"), 60, 13, 1, 3},
      {V("images\\wrld\\wrld_btn_choose_unittype_rifle.BMP"), 60, 13, 1, 3},
      {V("images\\cmn\\cmn_sliding_bar_short.BMP"), 120, 8, 1, 1},
      {V("images\\cmn\\cmn_gold_slider.BMP"), 10, 20, 1, 1},
  };
  for (const Sheet& s : buttons) {
    auto button = [&s](CPaint& p, const CRect2i& rc, int r, int c) {
      Button(p, rc, r, c);
      Mark(p, rc, s.pszMark);
    };
    if (!WriteSheet(dir, s.rel, s.w, s.h, s.rows, s.cols, false, button, error)) return false;
  }
  // The castle browse buttons beside the city status area: a plate with its arrow, so that the
  // player sees which way each goes.
  for (const char* pszArrow : {"images\\wrld\\wrld_castleshifting_previous.BMP", "images\\wrld\\wrld_castleshifting_next.BMP"}) {
    const std::string rel = V(pszArrow);
    const uint32_t seed = SeedOfName(rel);
    const int direction = IndexOfPicture(rel, PictureKind::Arrow, 1);
    auto arrow = [&rel, seed, direction](CPaint& p, const CRect2i& rc, int r, int c) {
      DrawInterfaceCell(p, rel, PictureKind::Arrow, rc, c, r, 3, seed, direction);
    };
    if (!WriteSheet(dir, rel, 30, 30, 1, 3, false, arrow, error)) return false;
  }
  // The check boxes of the city panel and the options dialog: an empty sunken box, then the
  // same box ticked, so the state shows at a glance. The dialogs show them without a colour key:
  // every pixel is painted.
  for (const char* pszBox : {"images\\cmn\\cmn_btn_checkbox.bmp", "images\\cmn\\dlgoptions_btn_checkbox.bmp"}) {
    const std::string rel = V(pszBox);
    const uint32_t seed = SeedOfName(rel);
    auto box = [&rel, seed](CPaint& p, const CRect2i& rc, int r, int c) {
      DrawInterfaceCell(p, rel, PictureKind::CheckBox, rc, c, r, 2, seed, 0);
    };
    if (!WriteSheet(dir, rel, 20, 20, 1, 2, true, box, error)) return false;
  }
  // The army table's column headings: the name headings wide, the others narrow enough for a
  // page of eleven to fit the table.
  for (int n : {93, 96, 120, 117, 123, 132, 135, 138, 141, 144, 147, 150, 159, 165, 189, 195, 210, 240, 243, 255, 273,
                303, 312, 324, 336, 396, 522}) {
    const std::string rel = V(("images\\cmn\\cmn_btn_" + std::to_string(n) + ".bmp").c_str());
    if (!WriteSheet(dir, rel, n == 303 || n == 522 ? 80 : 44, 18, 1, 3, false, Button, error)) return false;
  }
  // Each building button names what it builds: it has no caption of its own.
  const struct {
    const char* pszName;
    const char* pszMark;
  } develop[] = {{"farm", "Farm"},     {"granary", "Granary"},   {"town", "Town"},
                 {"barrack", "Barrack"}, {"market", "Market"},   {"rifle_house", "Rifles"},
                 {"stable", "Stable"}, {"remote_tower", "Tower"}, {"church", "Church"},
                 {"temple", "Temple"}, {"foreign_district", "Foreign"}, {"ninja_house", "Spies"},
                 {"river_bank", "River"}, {"destroy", "Destroy"}};
  for (const auto& d : develop) {
    const std::string rel = V((std::string("images\\wrld\\wrld_btn_develop_") + d.pszName + ".BMP").c_str());
    auto marked = [&d](CPaint& p, const CRect2i& rc, int r, int c) {
      Button(p, rc, r, c);
      TextStyle style;
      style.colour = MakeColorValue(40, 26, 14);
      p.Word(CRect2i(rc.m_nLeft + 3, rc.m_nTop + 3, rc.m_nRight - 3, rc.m_nBottom - 3), d.pszMark, style);
    };
    // In a row at y 316 of the 400-row city panel, under the development blocks.
    if (!WriteSheet(dir, rel, 48, 26, 1, 3, false, marked, error)) return false;
  }
  // City status icons: rows are the display kinds, columns the level, a bar as high as the level.
  auto status = [](CPaint& p, const CRect2i& rc, int r, int c) {
    const uint32_t colours[3] = {MakeColorValue(60, 160, 60), MakeColorValue(200, 170, 60), MakeColorValue(170, 40, 40)};
    p.Fill(CRect2i(rc.m_nLeft + 2, rc.m_nBottom - 2 - 2 * (c + 1), rc.m_nRight - 2, rc.m_nBottom - 2), colours[r]);
  };
  if (!WriteSheet(dir, V("images\\wrld\\wrld_icon_city_status.bmp"), 20, 20, 3, 7, false, status, error)) return false;
  // Flags of every flag number the sample nations carry, and 000 for a nation without one.
  std::set<int> flags{0};
  if (const auto campaign = BuildSampleCampaign())
    for (const CNation* pNation : campaign->m_nationList.m_lstNations)
      if (pNation) flags.insert(pNation->m_nFlagID < 0 ? 0 : pNation->m_nFlagID);
  for (int n : flags) {
    auto flag = [n](CPaint& p, const CRect2i& rc, int, int c) {
      p.Fill(CRect2i(rc.m_nLeft + 2, rc.m_nTop + 2, rc.m_nRight - 2, rc.m_nBottom - 2),
             ShadeColour(NationColour(n % 18), c == 1 ? 1.2 : c == 2 ? 0.8 : 1.0));
      p.Fill(CRect2i(rc.m_nLeft + 4, rc.m_nTop + 4, rc.m_nLeft + 4 + (n % 7) + 3, rc.m_nTop + 10), kGold);
    };
    char rel[96];
    std::snprintf(rel, sizeof rel, "images\\cmn\\nationflags\\cmn_btn_NationFlag%03d.bmp", n);
    if (!WriteSheet(dir, V(rel), 36, 40, 1, 3, false, flag, error)) return false;
    std::snprintf(rel, sizeof rel, "images\\cmn\\nationflags\\cmn_btn_NationFlag%03dMini.bmp", n);
    if (!WriteSheet(dir, V(rel), 18, 20, 1, 3, false, flag, error)) return false;
    std::snprintf(rel, sizeof rel, "images\\wrld\\ColoredNationImages\\wrld_icon_ArmySymbolFlag_%03d.bmp", n);
    if (!WriteSheet(dir, V(rel), 20, 24, 8, 1, false, flag, error)) return false;
  }
  // The city status area and the city panel below it.
  auto frame = [](CPaint& p, const CRect2i& rc, int, int) {
    p.Wood(rc, 0x5A7A);
    p.GoldFrame(rc, 3);
  };
  if (!WriteSheet(dir, V("images\\wrld\\wrld_icon_CityStatusAreaFrame.bmp"), kStatusAreaWidth, kStatusAreaHeight, 1, 1,
                  true, frame, error) ||
      !WriteSheet(dir, V("images\\wrld\\wrld_icon_CityStatusAreaFrame_citymanagement.bmp"), kStatusAreaWidth,
                  kCityPanelHeight, 1, 1, true, frame, error) ||
      !WriteSheet(dir, V("images\\wrld\\Wrld_icon_create_army_interface.BMP"), kStatusAreaWidth, kCityPanelHeight, 1,
                  1, true, frame, error) ||
      // The unit-type box under the army panel's persons list.
      !WriteSheet(dir, V("images\\wrld\\dlg_Army_selection.bmp"), 560, 88, 1, 1, true, frame, error))
    return false;
  auto icon = [](CPaint& p, const CRect2i& rc, int, int c) {
    p.Disc((rc.m_nLeft + rc.m_nRight) / 2.0, (rc.m_nTop + rc.m_nBottom) / 2.0,
           (rc.m_nRight - rc.m_nLeft) / 2.0 - 2, c % 2 ? kGoldLight : kGold);
  };
  const Sheet icons[] = {
      {V("images\\wrld\\dlgCityHallManagement_icon_highlight_curr_building_type.bmp"), 60, 60, 1, 1},
      {V("images\\wrld\\wrld_icon_develop_castle.BMP"), 64, 64, 1, 1, "Develop"},
      {V("images\\wrld\\wrld_icon_symbol_supply.BMP"), 16, 16, 1, 1},
      {V("images\\wrld\\wrld_icon_symbol_Hinfantry.BMP"), 16, 16, 1, 1},
      {V("images\\wrld\\wrld_icon_symbol_Linfantry.BMP"), 16, 16, 1, 1},
      {V("images\\wrld\\wrld_icon_symbol_archer.BMP"), 16, 16, 1, 1},
      {V("images\\wrld\\wrld_icon_symbol_rifle.BMP"), 16, 16, 1, 1},
      {V("images\\wrld\\wrld_icon_symbol_cavalry.BMP"), 16, 16, 1, 1},
      {V("images\\wrld\\mini_map_indicator.bmp"), 24, 24, 2, 8},
      // The season beside the year: the date shows no month, the season tells the time of year.
      {V("images\\wrld\\wrld_icon_fall_leaves.bmp"), 32, 32, 1, 1, "Fall"},
      {V("images\\wrld\\wrld_icon_winter_snow.bmp"), 32, 32, 1, 1, "Winter"},
      {V("images\\wrld\\wrld_icon_spring_sakura.bmp"), 32, 32, 1, 1, "Spring"},
      {V("images\\wrld\\wrld_icon_summer_fireworks.bmp"), 32, 32, 1, 1, "Summer"},
      {V("images\\wrld\\wrld_icon_techpoint.bmp"), 32, 8, 91, 1},
      {V("images\\wrld\\wrld_icon_army_delay_anim.BMP"), 24, 24, 1, 8},
      {V("images\\wrld\\wrld_icon_army_burnsupply_anim.BMP"), 24, 24, 1, 8},
      {V("images\\wrld\\wrld_icon_army_falsenews_anim.BMP"), 24, 24, 1, 8},
      {V("images\\wrld\\wrld_icon_army_resupply_anim.BMP"), 24, 24, 1, 8},
      {V("images\\wrld\\wrld_icon_army_recruit_anim.BMP"), 24, 24, 1, 8},
      {V("images\\wrld\\wrld_anim_ArmyDelay.bmp"), 24, 24, 1, 18},
      {V("images\\wrld\\wrld_anim_city_selection.BMP"), 64, 40, 1, 7},
      {V("images\\wrld\\wrld_anim_city_selection_enemy.BMP"), 64, 40, 1, 7},
      {V("images\\wrld\\wrld_anim_city_selection_neutral.BMP"), 64, 40, 1, 7},
      // The rings of the rival clans' castles.
      {V("images\\wrld\\wrld_anim_city_selection_velmar.BMP"), 64, 40, 1, 7},
      {V("images\\wrld\\wrld_anim_city_selection_varek.BMP"), 64, 40, 1, 7},
      {V("images\\wrld\\wrld_anim_city_selection_third.BMP"), 64, 40, 1, 7},
      // The badge of a capital beside its castle.
      {V("images\\wrld\\wrld_icon_capital.bmp"), 20, 20, 1, 1},
      {V("images\\wrld\\wrld_anim_CityFire.bmp"), 24, 32, 1, 30},
      {V("images\\wrld\\wrld_icon_gate.BMP"), 30, 30, 1, 1},
      {V("images\\wrld\\wrld_icon_village.BMP"), 30, 30, 1, 1},
      // The stones an army lays, and a village's supply mark in its eight states.
      {V("images\\wrld\\wrld_icon_stone.BMP"), 24, 24, 1, 1},
      {V("images\\wrld\\wrld_icon_Village_Supply_Symbol.bmp"), 20, 20, 8, 1},
      // A person's special abilities.
      {V("images\\wrld\\wrld_icon_personSpecialAblEscFrmBttl.bmp"), 20, 20, 1, 1},
      {V("images\\wrld\\wrld_icon_personSpecialAblDev.bmp"), 20, 20, 1, 1},
      {V("images\\wrld\\wrld_icon_personSpecialAblTctc.bmp"), 20, 20, 1, 1},
      {V("images\\wrld\\wrld_icon_personSpecialAblScout.bmp"), 20, 20, 1, 1},
      {V("images\\wrld\\wrld_icon_personSpecialAblMorale.bmp"), 20, 20, 1, 1},
      {V("images\\wrld\\wrld_icon_personSpecialAblFear.bmp"), 20, 20, 1, 1},
      {V("images\\wrld\\wrld_icon_NinjaSpy.bmp"), 20, 20, 1, 1},
      {V("images\\wrld\\wrld_icon_develop_barrack.BMP"), 24, 24, 1, 3},
      {V("images\\wrld\\wrld_icon_develop_market.BMP"), 24, 24, 1, 3},
      {V("images\\wrld\\Wrld_icon_develop_stable.BMP"), 24, 24, 1, 3},
      {V("images\\wrld\\wrld_icon_develop_farm.BMP"), 24, 24, 1, 3},
      {V("images\\wrld\\wrld_icon_develop_center.BMP"), 24, 24, 1, 3},
      {V("images\\wrld\\wrld_icon_develop_ninja_house.bmp"), 24, 24, 1, 3},
      {V("images\\wrld\\wrld_icon_develop_rifle_house.bmp"), 24, 24, 1, 3},
      {V("images\\wrld\\wrld_icon_develop_temple.bmp"), 24, 24, 1, 3},
      {V("images\\wrld\\wrld_icon_develop_church.bmp"), 24, 24, 1, 3},
      {V("images\\wrld\\wrld_icon_develop_granary.bmp"), 24, 24, 1, 3},
      {V("images\\wrld\\wrld_icon_develop_town.bmp"), 24, 24, 1, 3},
      {V("images\\wrld\\wrld_icon_develop_remote_tower.bmp"), 24, 24, 1, 3},
      {V("images\\wrld\\wrld_icon_develop_river_bank.bmp"), 24, 24, 1, 3},
      {V("images\\wrld\\wrld_icon_develop_foreign_district.bmp"), 24, 24, 1, 3},
  };
  for (const Sheet& s : icons) {
    auto marked = [&s, &icon](CPaint& p, const CRect2i& rc, int r, int c) {
      icon(p, rc, r, c);
      Mark(p, rc, s.pszMark);
    };
    if (!WriteSheet(dir, s.rel, s.w, s.h, s.rows, s.cols, false, marked, error)) return false;
  }
  // The castle's building blocks by state: columns 0 to 2 an empty block (at rest, under the
  // mouse, chosen), a sunken ring with a cross to build on; 3 to 5 a built one, a gold disc with
  // a house.
  auto block = [](CPaint& p, const CRect2i& rc, int, int c) {
    const double cx = (rc.m_nLeft + rc.m_nRight) / 2.0, cy = (rc.m_nTop + rc.m_nBottom) / 2.0;
    const double r = (rc.m_nRight - rc.m_nLeft) / 2.0 - 2;
    const int state = c % 3;
    const uint32_t rim = state == 1 ? kGoldLight : state == 2 ? MakeColorValue(255, 250, 210) : kGold;
    p.Disc(cx, cy, r, rim);
    if (c < 3) {
      p.Disc(cx, cy, r - 3, MakeColorValue(40, 30, 22));
      p.Line(cx - r * 0.4, cy, cx + r * 0.4, cy, 3, rim);
      p.Line(cx, cy - r * 0.4, cx, cy + r * 0.4, 3, rim);
    } else {
      p.Disc(cx, cy, r - 3, ShadeColour(kGold, 0.85));
      const double w = r * 0.5;
      p.Polygon({cx - w, cy + w * 0.8, cx - w, cy - w * 0.1, cx, cy - w, cx + w, cy - w * 0.1, cx + w, cy + w * 0.8},
                MakeColorValue(90, 40, 28));
      p.Fill(CRect2i(static_cast<int>(cx - w * 0.25), static_cast<int>(cy + w * 0.2), static_cast<int>(cx + w * 0.25),
                     static_cast<int>(cy + w * 0.8)),
             MakeColorValue(40, 26, 14));
    }
    if (state == 2) p.Bevel(rc, 1, 0.5);
  };
  if (!WriteSheet(dir, V("images\\wrld\\wrld_icon_develop_facilities.BMP"), 40, 40, 1, 6, false, block, error))
    return false;
  // The technology points not yet spent, a column per number from 0 to 20: each disc shows its
  // number.
  auto techNumber = [&icon](CPaint& p, const CRect2i& rc, int r, int c) {
    icon(p, rc, r, 0);
    TextStyle style;
    style.size = 10;
    style.colour = MakeColorValue(40, 26, 14);
    p.Word(rc, std::to_string(c), style);
  };
  if (!WriteSheet(dir, V("images\\wrld\\wrld_icon_techpoint_number.BMP"), 16, 16, 1, 21, false, techNumber, error))
    return false;
  // The port: column 0 the port of no nation, column k + 1 drawn in clan colour k.
  auto port = [](CPaint& p, const CRect2i& rc, int, int c) {
    const uint32_t colour = c == 0 ? NationColour(10) : NationColour(c - 1);
    p.Fill(CRect2i(rc.m_nLeft + 4, rc.m_nBottom - 8, rc.m_nRight - 4, rc.m_nBottom - 3), ShadeColour(kGold, 0.6));
    p.Fill(CRect2i(rc.m_nLeft + 12, rc.m_nTop + 4, rc.m_nLeft + 14, rc.m_nBottom - 8), ShadeColour(kGold, 0.5));
    p.Fill(CRect2i(rc.m_nLeft + 14, rc.m_nTop + 4, rc.m_nRight - 5, rc.m_nTop + 12), colour);
  };
  if (!WriteSheet(dir, FILE_GetFileName(2955).c_str(), 28, 28, 1, 19, false, port, error)) return false;
  // The splash pictures of a campaign's start, one per size of the player's realm.
  int nSplash = 0;
  for (const char* pszName : {"Events_campaign_load_1.BMP", "Events_campaign_start_1.BMP", "Events_campaign_start_2.BMP",
                              "Events_campaign_start_3.BMP", "Events_campaign_start_4.BMP"}) {
    const int seed = ++nSplash;
    auto splash = [seed](CPaint& p, const CRect2i& rc, int, int) {
      p.Parchment(rc, 0x5100 + seed);
      p.Vignette(rc, 0.5);
      p.GoldFrame(CRect2i(rc.m_nLeft + 40, rc.m_nTop + 40, rc.m_nRight - 40, rc.m_nBottom - 40), 6);
    };
    if (!WriteSheet(dir, V((std::string("images\\wrld\\") + pszName).c_str()), 1024, 768, 1, 1, true, splash, error))
      return false;
  }
  return true;
}

}  // namespace sampledata
