#include "sampledata/BattleSceneArt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine3d/Mesh.h"
#include "nations/Nation.h"
#include "sampledata/DialogFiles.h"
#include "sampledata/Paint.h"
#include "sampledata/SampleData.h"
#include "sampledata/SampleImages.h"
#include "sampledata/SampleMeshes.h"
#include "sampledata/UnitSheets.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

namespace sampledata {

namespace {

using namespace palette;

std::string V(const char* pszRelative) { return FILE_AddVariantFolder(pszRelative); }

bool Save(const std::string& dir, const std::string& rel, CMyImage& img, std::string* error) {
  const std::string path = PrepareSamplePath(dir, rel);
  if (FAILED(img.Save(path.c_str()))) {
    if (error) *error = path;
    return false;
  }
  return true;
}

// A 32-bit canvas, fully transparent.
bool Clear32(CMyImage& img, int w, int h) {
  if (!MakeCanvas(img, w, h, IMGFMT_BGRA32)) return false;
  FillRect(img, CRect2i(0, 0, w, h), 0x00000000u);
  return true;
}

uint32_t WithAlpha(uint32_t colour, double a) {
  const uint32_t alpha = static_cast<uint32_t>(std::clamp(a, 0.0, 1.0) * 255.0 + 0.5);
  return (colour & 0xFFFFFFu) | (alpha << 24);
}

// A soft round blob in every cell: the colour, fading out to the cell's edge.
void Blobs(CMyImage& img, int cols, int rows, uint32_t colour, double density) {
  const int cw = img.m_nWidth / cols, ch = img.m_nHeight / rows;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x) {
          const double dx = (x + 0.5) / cw * 2 - 1, dy = (y + 0.5) / ch * 2 - 1;
          const double grow = 0.6 + 0.4 * (c + r * cols + 1) / (cols * rows);
          const double d = std::sqrt(dx * dx + dy * dy) / grow;
          if (d >= 1.0) continue;
          FillRect(img, CRect2i(c * cw + x, r * ch + y, c * cw + x + 1, r * ch + y + 1),
                   WithAlpha(colour, density * (1.0 - d * d)));
        }
}

// The unit dot: two cells of a purple square with a dark rim (the second cell lighter, for the
// selected unit), 24-bit, recoloured by the nation's colour.
bool UnitDot(const std::string& dir, const std::string& rel, std::string* error) {
  CMyImage img;
  if (!MakeCanvas(img, 8, 4)) return false;
  FillRect(img, CRect2i(0, 0, 4, 4), kUnitPurpleDark);
  FillRect(img, CRect2i(1, 1, 3, 3), kUnitPurple);
  FillRect(img, CRect2i(4, 0, 8, 4), kUnitPurple);
  FillRect(img, CRect2i(5, 1, 7, 3), kUnitPurpleLight);
  return Save(dir, rel, img, error);
}

// The health bar: ten rows, a full green bar at the top down to a short red one.
bool HealthBar(const std::string& dir, const std::string& rel, std::string* error) {
  CMyImage img;
  const int w = 24, rh = 4;
  if (!Clear32(img, w, rh * 10)) return false;
  for (int r = 0; r < 10; ++r) {
    const int len = std::max(2, w * (10 - r) / 10);
    const int red = 255 * r / 9, green = 255 - red;
    FillRect(img, CRect2i(0, r * rh, w, r * rh + rh), WithAlpha(MakeColorValue(20, 20, 20), 0.8));
    FillRect(img, CRect2i(1, r * rh + 1, len - 1, r * rh + rh - 1),
             WithAlpha(MakeColorValue(red, green, 30), 1.0));
  }
  return Save(dir, rel, img, error);
}

// A ring on the ground in the colour.
bool Ring(const std::string& dir, const std::string& rel, uint32_t colour, std::string* error) {
  CMyImage img;
  const int n = 32;
  if (!Clear32(img, n, n)) return false;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const double d = std::hypot(x + 0.5 - n / 2.0, y + 0.5 - n / 2.0) / (n / 2.0);
      if (d > 0.72 && d < 0.95) FillRect(img, CRect2i(x, y, x + 1, y + 1), WithAlpha(colour, 0.9));
    }
  return Save(dir, rel, img, error);
}

// The mini-map frame: a dark panel with a gold band round the map, which lies over (68, 67) to
// (188, 187) of the picture.
bool MiniMapFrame(const std::string& dir, const std::string& rel, std::string* error) {
  CMyImage img;
  if (!MakeCanvas(img, 256, 256)) return false;
  FillGradient(img, CRect2i(0, 0, 256, 256), kWoodLight, kWoodDark, true);
  FillRect(img, CRect2i(62, 61, 194, 193), kGoldDark);
  FillRect(img, CRect2i(64, 63, 192, 191), kGold);
  FillRect(img, CRect2i(68, 67, 188, 187), kShadow);
  return Save(dir, rel, img, error);
}

// Missiles: a row per way of flight seen from the camera (row 0 away from it, then by eighths
// of a turn clockwise) and a column per pitch (level, rising, falling), each the projectile as
// the camera sees it: an arrow's pale shaft with a steel head and red fletching, or a bullet's
// bright ball with its glowing trail. Each is drawn larger than life and outlined, so that a
// volley shows against the sky and the grass from the battle's camera.
enum class Missile { kArrow, kBullet };
bool Missiles(const std::string& dir, const std::string& rel, Missile kind, std::string* error) {
  constexpr int cs = 48;
  constexpr double kPi = 3.14159265358979;
  CMyImage img;
  if (!Clear32(img, cs * 3, cs * 8)) return false;
  CPaint p(img);
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 3; ++c) {
      // The way of flight on the picture (y down): away from the camera is up, foreshortened
      // by the camera looking down; rising leans up, falling down.
      const double a = r * kPi / 4;
      const double pitch = c == 1 ? 0.6 : c == 2 ? -0.6 : 0.0;
      double dx = std::sin(a), dy = -(std::cos(a) * 0.5 + pitch);
      const double len = std::hypot(dx, dy);
      dx = len > 1e-6 ? dx / len : 0.0;
      dy = len > 1e-6 ? dy / len : -1.0;
      const double cx = c * cs + cs / 2.0, cy = r * cs + cs / 2.0;
      if (kind == Missile::kArrow) {
        const double h = 16.0;
        const double hx = cx + dx * h, hy = cy + dy * h, tx = cx - dx * h, ty = cy - dy * h;
        p.Line(tx, ty, hx, hy, 6.0, MakeColorValue(46, 30, 16));
        p.Line(tx, ty, hx, hy, 3.2, MakeColorValue(236, 214, 164));
        const uint32_t fletching = MakeColorValue(196, 58, 44);
        p.Line(tx - dy * 3.0, ty + dx * 3.0, tx + dx * 7.0 - dy * 3.0, ty + dy * 7.0 + dx * 3.0, 2.2, fletching);
        p.Line(tx + dy * 3.0, ty - dx * 3.0, tx + dx * 7.0 + dy * 3.0, ty + dy * 7.0 - dx * 3.0, 2.2, fletching);
        p.Polygon({hx + dx * 6.0, hy + dy * 6.0, hx - dy * 3.5, hy + dx * 3.5, hx + dy * 3.5, hy - dx * 3.5},
                  MakeColorValue(150, 156, 168));
      } else {
        const double h = 13.0;
        for (int k = 0; k < 12; ++k) {
          const double t = k / 11.0;
          p.Disc(cx - dx * h * (1.0 - 2.0 * t), cy - dy * h * (1.0 - 2.0 * t), 1.5 + 2.0 * t,
                 MakeColorValue(255, 196, 100), 0.35 + 0.65 * t);
        }
        p.Disc(cx + dx * h, cy + dy * h, 5.0, MakeColorValue(70, 40, 10));
        p.Disc(cx + dx * h, cy + dy * h, 3.8, MakeColorValue(255, 246, 210));
      }
    }
  return Save(dir, rel, img, error);
}

// The weather indicator's plates, one per sky the battle can show: clear (a sun), poor sight
// (bands of mist), rain (a cloud over drops), snow (a cloud over flakes), overcast (two clouds).
// Each is a round slate plate whose middle shows the sky; the day dial's sun and moon go round on
// the band outside it.
constexpr int kWeatherCell = 40;

// A disc without a soft edge, for shapes on a colour key: a blended rim would mix in the key.
void HardDisc(CMyImage& img, double cx, double cy, double r, uint32_t colour) {
  for (int y = static_cast<int>(cy - r) - 1; y <= static_cast<int>(cy + r) + 1; ++y)
    for (int x = static_cast<int>(cx - r) - 1; x <= static_cast<int>(cx + r) + 1; ++x)
      if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= r) FillRect(img, CRect2i(x, y, x + 1, y + 1), colour);
}

// A cloud of the size `r` (about half its width) centred at (cx, cy).
void Cloud(CPaint& p, double cx, double cy, double r, uint32_t colour) {
  p.Disc(cx - 0.8 * r, cy + 0.25 * r, 0.6 * r, colour);
  p.Disc(cx + 0.1 * r, cy - 0.2 * r, 0.8 * r, colour);
  p.Disc(cx + 0.8 * r, cy + 0.25 * r, 0.55 * r, colour);
  p.Fill(CRect2i(static_cast<int>(cx - 0.8 * r), static_cast<int>(cy + 0.25 * r),
                 static_cast<int>(cx + 0.8 * r + 1), static_cast<int>(cy + 0.8 * r)), colour);
}

bool WeatherIcons(const std::string& dir, const std::string& rel, std::string* error) {
  CMyImage img;
  const int n = kWeatherCell;
  if (!MakeCanvas(img, n * 5, n)) return false;
  CPaint p(img);
  p.Fill(p.Bounds(), kKey);
  const uint32_t cloud = MakeColorValue(225, 228, 236), dark = MakeColorValue(130, 134, 148);
  const uint32_t skies[5] = {MakeColorValue(90, 150, 220), MakeColorValue(150, 156, 164),
                             MakeColorValue(80, 96, 120), MakeColorValue(120, 136, 160),
                             MakeColorValue(110, 120, 136)};
  for (int c = 0; c < 5; ++c) {
    const double cx = c * n + n / 2.0, cy = n / 2.0;
    HardDisc(img, cx, cy, n / 2.0 - 1, kGoldDark);
    p.Disc(cx, cy, n / 2.0 - 2.5, kStoneDark);
    p.Disc(cx, cy, 9.5, skies[c]);
    switch (c) {
      case 0:  // clear
        for (int k = 0; k < 8; ++k) {
          const double a = k * 3.14159265 / 4;
          p.Line(cx + 5 * std::cos(a), cy + 5 * std::sin(a), cx + 8 * std::cos(a),
                 cy + 8 * std::sin(a), 1.4, kGoldLight);
        }
        p.Disc(cx, cy, 4, MakeColorValue(255, 214, 80));
        break;
      case 1:  // poor sight
        for (int k = -1; k <= 1; ++k) p.Line(cx - 7, cy + 4 * k, cx + 7, cy + 4 * k, 2, cloud);
        break;
      case 2:  // rain
        Cloud(p, cx, cy - 3, 5, dark);
        for (int k = -1; k <= 1; ++k)
          p.Line(cx + 3.5 * k + 1, cy + 3, cx + 3.5 * k - 1, cy + 8, 1.2, MakeColorValue(170, 215, 255));
        break;
      case 3:  // snow
        Cloud(p, cx, cy - 3, 5, cloud);
        for (int k = -1; k <= 1; ++k) p.Disc(cx + 4 * k, cy + 5 + (k == 0 ? 2 : 0), 1.3, kParchmentLight);
        break;
      default:  // overcast
        Cloud(p, cx - 2, cy - 2, 4.5, dark);
        Cloud(p, cx + 2, cy + 2, 4.5, cloud);
        break;
    }
  }
  return Save(dir, rel, img, error);
}

// The day dial: a sun at its top and a moon at its foot on a keyed ground, turned by the battle's
// hour about its middle so that the sun stands up at noon; 30 high it lies 5 pixels below the
// plates' top, so both share one middle.
bool DayDial(const std::string& dir, const std::string& rel, std::string* error) {
  CMyImage img;
  const int w = kWeatherCell, h = kWeatherCell - 10;
  if (!MakeCanvas(img, w, h)) return false;
  CPaint p(img);
  p.Fill(p.Bounds(), kKey);
  // On the plates' band, 13 from the middle: between the sky (9.5) and the rim (17.5).
  HardDisc(img, w / 2.0, h / 2.0 - 12.5, 2.5, MakeColorValue(255, 200, 60));
  HardDisc(img, w / 2.0, h / 2.0 + 12.5, 2.5, MakeColorValue(235, 235, 245));
  HardDisc(img, w / 2.0 + 1.2, h / 2.0 + 11.8, 2.0, kKey);
  return Save(dir, rel, img, error);
}

}  // namespace

bool WriteBattleSceneArt(const std::string& dir, std::string* error) {
  const uint32_t flags = g_dwGameFlags;
  const uint32_t flags2 = g_dwGameFlags2;
  g_dwGameFlags = 0;
  g_dwGameFlags2 = 0;
  GAME_SetBuildGameFlags();
  bool ok = UnitDot(dir, FILE_GetFileName(9741).c_str(), error) &&
            UnitDot(dir, V("images\\bttl\\interface\\bttl_anim_IfcFlagDotGeneric.bmp"), error) &&
            HealthBar(dir, FILE_GetFileName(9782).c_str(), error) &&
            MiniMapFrame(dir, V("images\\bttl\\interface\\bttl_icon_IfcMiniMapFrame.bmp"), error) &&
            Ring(dir, FILE_GetFileName(9783).c_str(), MakeColorValue(255, 240, 120), error) &&
            Ring(dir, FILE_GetFileName(9784).c_str(), MakeColorValue(120, 220, 255), error) &&
            Missiles(dir, FILE_GetFileName(9731).c_str(), Missile::kArrow, error) &&
            Missiles(dir, FILE_GetFileName(9732).c_str(), Missile::kBullet, error) &&
            WeatherIcons(dir, V("Images\\bttl\\interface\\weather_indicator_bkgnd.BMP"), error) &&
            DayDial(dir, V("Images\\bttl\\interface\\weather_indicator_main.BMP"), error);
  // Weather and effects: soft blobs.
  const struct {
    int32_t nFirst, nLast, cols, rows, size;
    uint32_t colour;
    double density;
  } blobs[] = {{9661, 9661, 1, 1, 8, MakeColorValue(250, 250, 255), 0.9},
               {9662, 9662, 1, 1, 8, MakeColorValue(170, 190, 230), 0.6},
               {9670, 9681, 1, 1, 64, MakeColorValue(150, 130, 100), 0.35},
               {9682, 9693, 1, 1, 64, MakeColorValue(120, 120, 120), 0.4},
               {9695, 9697, 10, 1, 32, MakeColorValue(255, 150, 40), 0.9},
               {9707, 9710, 1, 1, 64, MakeColorValue(200, 200, 190), 0.3},
               {9715, 9722, 4, 1, 16, MakeColorValue(200, 220, 255), 0.7},
               {9794, 9794, 1, 1, 32, MakeColorValue(255, 255, 255), 0.8},
               // Water waves: the centre, left and right pictures.
               {10124, 10135, 1, 1, 32, MakeColorValue(225, 240, 255), 0.5}};
  std::vector<std::string> done;
  for (const auto& b : blobs)
    for (int32_t f = b.nFirst; f <= b.nLast && ok; ++f) {
      const std::string rel = FILE_GetFileName(f);
      if (rel.empty() || std::find(done.begin(), done.end(), rel) != done.end()) continue;
      done.push_back(rel);
      CMyImage img;
      ok = Clear32(img, b.size * b.cols, b.size * b.rows);
      if (ok) Blobs(img, b.cols, b.rows, b.colour, b.density);
      ok = ok && Save(dir, rel, img, error);
    }
  // Interface pictures in the interface style: path, cell size, columns, rows, keyed.
  std::vector<DialogPicture> pictures = {
      {FILE_GetFileName(9785), 24, 24, 2, 1, true},
      {FILE_GetFileName(9786), 24, 24, 2, 1, true},
      {FILE_GetFileName(9787), 24, 24, 2, 1, true},
      {FILE_GetFileName(9788), 24, 24, 2, 1, true},
      {V("images\\cmn\\cmn_icon_MiniGoldRewardStar.bmp"), 12, 12, 1, 5, true},
      {V("images\\cmn\\cmn_icon_MiniJobType.bmp"), 12, 12, 15, 1, true},
      {V("images\\cmn\\cmn_icon_miniRuler.bmp"), 14, 14, 1, 1, true},
      {V("images\\cmn\\cmn_icon_miniSpouse.bmp"), 14, 14, 1, 1, true},
      {V("images\\cmn\\cmn_icon_miniChild.bmp"), 14, 14, 1, 1, true},
      {V("images\\cmn\\cmn_icon_miniOtherRoyalFamilyMember.bmp"), 14, 14, 1, 1, true},
      {V("images\\bttl\\interface\\bttl_icon_IfcBigRedX.bmp"), 80, 100, 1, 1, true},
      {V("images\\bttl\\interface\\bttl_icon_IfcLittleRedX.bmp"), 40, 46, 1, 1, true},
      {V("images\\bttl\\interface\\bttl_icon_IfcMoraleStrengthBar.bmp"), 50, 6, 5, 29, false},
      {V("images\\bttl\\interface\\bttl_icon_IfcHealthBar.bmp"), 4, 6, 20, 1, false},
      {V("images\\bttl\\interface\\bttl_icon_IfcFatigueBar.BMP"), 50, 4, 1, 29, false},
      {V("Images\\bttl\\interface\\bttl_icon_Ifc_general_hurt.bmp"), 20, 20, 6, 1, true},
      {V("Images\\bttl\\interface\\bttl_icon_Ifc_general_dead.bmp"), 20, 20, 6, 1, true},
      {V("images\\bttl\\interface\\bttl_submenu_button_left.bmp"), 140, 21, 3, 1, true},
      {V("images\\bttl\\interface\\bttl_submenu_button_right.bmp"), 140, 21, 3, 1, true},
      {V("images\\bttl\\interface\\bttl_icon_ifcpitchslider.bmp"), 30, 120, 1, 1, false},
      {V("images\\bttl\\interface\\bttl_icon_ifcpitchsliderknob.bmp"), 20, 12, 1, 1, false},
      {V("images\\bttl\\interface\\bttl_btn_IfcViewNorth.bmp"), 30, 30, 2, 1, false},
      {V("images\\bttl\\interface\\bttl_btn_IfcViewSouth.bmp"), 30, 30, 2, 1, false},
      {V("images\\bttl\\interface\\bttl_btn_IfcViewWest.bmp"), 30, 30, 2, 1, false},
      {V("images\\bttl\\interface\\bttl_btn_IfcViewEast.bmp"), 30, 30, 2, 1, false},
      {"Brask\\images\\bttl\\bttl_icon_paused_multiplay_game.bmp", 40, 40, 1, 1, true},
      // The order panels' button frames: order buttons, stance buttons, menu and help.
      {V("images\\bttl\\interface\\bttl_menu_button.bmp"), 118, 21, 3, 1, true},
      {V("images\\bttl\\interface\\bttl_menu_button_2.bmp"), 118, 21, 3, 1, true},
      {V("images\\bttl\\interface\\bttl_menu_button_3.bmp"), 118, 21, 3, 1, true},
      // The formation lists: frame, item (two cells) and page buttons (two cells).
      {V("images\\bttl\\interface\\bttl_icon_IfcFormOrderBorder.bmp"), 227, 243, 1, 1, false},
      {V("images\\bttl\\interface\\bttl_btn_IfcFormOrderSq.bmp"), 52, 52, 2, 1, false},
      {V("images\\bttl\\interface\\bttl_btn_IfcFormOrderPrevPage.bmp"), 52, 24, 2, 1, false},
      {V("images\\bttl\\interface\\bttl_btn_IfcFormOrderNextPage.bmp"), 52, 24, 2, 1, false},
      // The special orders' billboard pictures in the 3D view.
      {V("images\\bttl\\interface\\SpecialOrders\\SpecialOrder_Bravery.bmp"), 24, 24, 1, 1, true},
      {V("images\\bttl\\interface\\SpecialOrders\\SpecialOrder_Fire.bmp"), 24, 24, 1, 1, true},
      {V("images\\bttl\\interface\\SpecialOrders\\SpecialOrder_Tactic.bmp"), 24, 24, 1, 1, true},
      {V("images\\bttl\\interface\\SpecialOrders\\SpecialOrder_Heal.bmp"), 24, 24, 1, 1, true},
  };
  static const char* const kOrders[8] = {"Move", "Charge", "Attack", "StandGround",
                                         "Defense", "Regroup", "Retreat", "Formation"};
  for (const char* pszOrder : kOrders)
    for (int big = 0; big < 2; ++big) {
      char rel[160];
      std::snprintf(rel, sizeof rel, "images\\bttl\\interface\\bttl_btn_IfcDivOrders%s%s.bmp", pszOrder,
                    big ? "Big" : "Mini");
      pictures.push_back({V(rel), big ? 30 : 18, big ? 30 : 18, 1, 1, true});
    }
  // The special skill's charge indicator: fourteen filling steps, ready and its flash.
  pictures.push_back({V("images\\bttl\\interface\\bttl_icon_sp_skill_indicator.bmp"), 12, 12, 16, 1, true});
  // The generals' small flags of the nation colours 0-18 (a general without his own takes his
  // nation's; colour 18 has no name, so its flag is "bttl_Flag_small_Color_.bmp").
  for (int nColour = 0; nColour < 19; ++nColour) {
    char rel[160];
    std::snprintf(rel, sizeof rel, "Images\\bttl\\Small Flags\\bttl_Flag_small_Color_%s.bmp",
                  CNation::GetColorName(nColour));
    pictures.push_back({V(rel), 24, 16, 1, 1, true});
  }
  for (const char* pszEmotion : {"Panic", "Heroic", "Hatred", "Confused", "Heal", "Paralyze"}) {
    char rel[160];
    std::snprintf(rel, sizeof rel, "Images\\bttl\\interface\\UnitEmotions\\UnitEmotion_%s.bmp", pszEmotion);
    pictures.push_back({V(rel), 22, 22, 8, 1, true});
  }
  for (const DialogPicture& p : pictures) {
    if (!ok) break;
    if (!p.path.empty()) ok = WritePicture(dir, p, error);
  }
  // The destination marker: a pyramid pointing down above a flat one, and their texture.
  if (ok) {
    CMesh top, bottom;
    Pyramid t;
    t.base = 6.0f;
    t.height = 8.0f;
    BuildPyramid(top, t);
    Pyramid b;
    b.base = 8.0f;
    b.height = 1.0f;
    BuildPyramid(bottom, b);
    ok = WriteMeshObj(PrepareSamplePath(dir, V("data\\bttl\\destination_marker_top.obj")), top, false) &&
         WriteMeshObj(PrepareSamplePath(dir, V("data\\bttl\\destination_marker_bottom.obj")), bottom, false);
    CMyImage tex;
    ok = ok && MakeCanvas(tex, 32, 32);
    if (ok) {
      FillGradient(tex, CRect2i(0, 0, 32, 32), MakeColorValue(250, 210, 60), MakeColorValue(200, 60, 20), true);
      ok = Save(dir, V("images\\bttl\\destination_marker_texture.bmp"), tex, error);
    }
    if (!ok && error && error->empty()) *error = "destination marker";
  }
  g_dwGameFlags = flags;
  g_dwGameFlags2 = flags2;
  return ok;
}

}  // namespace sampledata
