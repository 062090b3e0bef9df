#include "sampledata/WorldScreenFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaignturn/WrldMapLoader.h"
#include "engine2d/image/MyImage.h"
#include "foundation/geometry/Rect2i.h"
#include "sampledata/JpegWriter.h"
#include "sampledata/Paint.h"
#include "sampledata/SampleCampaign.h"
#include "sampledata/SampleData.h"
#include "sampledata/SampleImages.h"
#include "sampledata/ToneWave.h"
#include "sampledata/UnitSheets.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "worldmap/DDModeWrld.h"
#include "worldmap/DDModeWrldLookIds.h"

namespace sampledata {

namespace {

// The colour key of the screen's pictures: their pixel (0, 0) and every see-through pixel.
const uint32_t kKey = MakeColorValue(255, 0, 255);

bool Fail(const std::string& what, std::string* error) {
  if (error) *error = what;
  return false;
}

bool Save(CMyImage& image, const std::string& dir, const std::string& relative, std::string* error) {
  const std::string path = PrepareSamplePath(dir, relative);
  return SUCCEEDED(image.Save(path.c_str())) || Fail(path, error);
}

// A keyed canvas of cols x rows cells; the painter draws cell (r, c) into its rectangle.
template <class Painter>
bool WriteCells(const std::string& dir, const std::string& relative, int cellW, int cellH, int rows,
                int cols, Painter paint, std::string* error) {
  CMyImage img;
  if (!MakeCanvas(img, cellW * cols, cellH * rows)) return Fail(relative, error);
  FillRect(img, CRect2i(0, 0, cellW * cols, cellH * rows), kKey);
  CPaint painter(img);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      paint(painter, CRect2i(c * cellW, r * cellH, (c + 1) * cellW, (r + 1) * cellH), r, c);
  (void)img.SetPixel(0, 0, kKey);
  return Save(img, dir, relative, error);
}

// The painted colour of a path-map code colour: roads as dry earth, the sea deeper; the land
// colours keep their hue.
uint32_t MapColour(uint32_t c) {
  if (c == MakeColorValue(255, 0, 0)) return MakeColorValue(184, 150, 100);
  if (c == MakeColorValue(0, 64, 128)) return MakeColorValue(36, 72, 120);
  return c;
}

// The code colour of a path-map cell as the pictures show it. A territory's marker (magenta) is
// for the map's loader only: the cell shows as the nearest cell to its left that is no marker.
uint32_t CellColour(const CMyImage& pathMap, int cx, int cy) {
  const uint32_t kTerritory = MakeColorValue(255, 0, 255) & 0xFFFFFF;
  uint32_t c = pathMap.GetPixelColor(cx, cy) & 0xFFFFFF;
  for (int x = cx - 1; c == kTerritory && x >= 0; --x) c = pathMap.GetPixelColor(x, cy) & 0xFFFFFF;
  return c;
}

// The code colour a mini-map pixel shows for a path-map cell: the land, with the roads left out.
// The map's roads run in a lattice of whole rows and columns, which shrunk to the mini-map's
// size would read as a grid laid over it; a road cell shows the land beside it instead (a
// crossing the land diagonally next to it), and the sea stays sea.
uint32_t MiniMapCellColour(const CMyImage& pathMap, int cx, int cy) {
  const uint32_t kRoad = MakeColorValue(255, 0, 0) & 0xFFFFFF;
  const uint32_t c = CellColour(pathMap, cx, cy);
  if (c != kRoad) return c;
  static const int kBeside[][2] = {{-1, 0}, {0, -1}, {-1, -1}, {1, 0}, {0, 1}, {1, 1}, {-1, 1}, {1, -1}};
  for (const auto& d : kBeside) {
    const int x = cx + d[0], y = cy + d[1];
    if (x < 0 || y < 0 || x >= pathMap.m_nWidth || y >= pathMap.m_nHeight) continue;
    if (const uint32_t b = CellColour(pathMap, x, y); b != kRoad) return b;
  }
  return c;
}

// The map background: each path-map cell's colour, darkened a little by noise so the cells read
// as land rather than tiles. Written as a JPEG: the game reads it in place of the bitmap.
bool WriteBackground(const std::string& dir, const CMyImage& pathMap, std::string* error) {
  const int w = CAMPAIGN_WORLD_WIDTH, h = CAMPAIGN_WORLD_HEIGHT;
  CMyImage img;
  if (!MakeCanvas(img, w, h)) return Fail("map background", error);
  const CNoise noise(0xB1A5D);
  // Irda's copy in the root folders is plain: the same cells in a small fraction of the file.
  const bool bPlain = GAME_GetVariant() == EGameVariant::Irda;
  for (int y = 0; y < h; ++y) {
    const int cy = std::min(y / CAMPAIGN_CELL_HEIGHT, pathMap.m_nHeight - 1);
    uint8_t* row = img.m_pPixels + static_cast<size_t>(y) * static_cast<size_t>(img.m_nPitch);
    int cellOfColour = -1;
    uint32_t c = 0;
    for (int x = 0; x < w; ++x) {
      const int cx = std::min(x / CAMPAIGN_CELL_WIDTH, pathMap.m_nWidth - 1);
      if (cx != cellOfColour) {
        c = MapColour(CellColour(pathMap, cx, cy));
        cellOfColour = cx;
      }
      const float shade = bPlain ? 0.9f : 0.8f + 0.2f * noise.Value(x / 37.0f, y / 37.0f);
      row[3 * x + 0] = static_cast<uint8_t>(((c >> 16) & 0xFF) * shade);
      row[3 * x + 1] = static_cast<uint8_t>(((c >> 8) & 0xFF) * shade);
      row[3 * x + 2] = static_cast<uint8_t>((c & 0xFF) * shade);
    }
  }
  const std::string rel = FILE_AddVariantFolder("images\\wrld\\CampaignLong\\wrld_bkgnd_big.jpg");
  return WriteJpeg(img, PrepareSamplePath(dir, rel)) || Fail(rel, error);
}

bool WriteMiniMapAndFrame(const std::string& dir, const CMyImage& pathMap, std::string* error) {
  // The picture fills the variant's mini-map, whose extent the map scales its dots by: Ozul's is
  // the wide one that reaches in under the city status area.
  const CPoint2i size = CDDModeWrld::GetMiniMapSize();
  const int w = size.m_nX, h = size.m_nY;
  CMyImage mini;
  if (!MakeCanvas(mini, w, h)) return Fail("mini-map", error);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      (void)mini.SetPixel(x, y, MapColour(MiniMapCellColour(pathMap, x * pathMap.m_nWidth / w, y * pathMap.m_nHeight / h)));
  if (!Save(mini, dir, FILE_GetFileName(2331).c_str(), error)) return false;
  // The interface bar below the map, from the mini-map's frame anchor (0, 577) to the screen's
  // bottom; its top rows and the mini-map's window are see-through.
  CMyImage bar;
  if (!MakeCanvas(bar, 1024, 191)) return Fail("mini-map frame", error);
  CPaint paint(bar);
  paint.Wood(CRect2i(0, kWorldFrameKeyRows, 1024, 191), 0xF4A3);
  paint.Bevel(CRect2i(0, kWorldFrameKeyRows, 1024, 191), 4);
  FillRect(bar, CRect2i(0, 0, 1024, kWorldFrameKeyRows), kKey);
  const CRect2i frame(41, 6, 49 + w, 14 + h);
  paint.GoldFrame(frame, 4);
  FillRect(bar, CRect2i(45, 10, 45 + w, 10 + h), kKey);
  if (!Save(bar, dir, FILE_GetFileName(2842).c_str(), error)) return false;
  // The cover of the mini-map section, which the map lays over the bar's corner above all else
  // (at the bar's anchor): the mini-map's frame as the bar draws it and nothing more, so that
  // what the map draws on the mini-map stops at the window's edge. It ends where the city status
  // area begins, which covers the rest of a wider mini-map and must not be drawn over.
  const int nCoverWidth = std::min<int>(frame.m_nRight, WRLD_CITY_PANEL_X);
  CMyImage cover;
  if (!MakeCanvas(cover, nCoverWidth, frame.m_nBottom)) return Fail("mini-map cover", error);
  FillRect(cover, CRect2i(0, 0, nCoverWidth, frame.m_nBottom), kKey);
  CPaint coverPaint(cover);
  coverPaint.GoldFrame(frame, 4);
  return Save(cover, dir,
              FILE_AddVariantFolder("images\\wrld\\wrld_interface_mini_map_section_cover.bmp"),
              error);
}

// A ship of the map in its cell, its sail in the purple of the templates (the map recolours it
// for each clan): heading right or left, lit for the selected army, a national army's with a gold
// pennant, riding `bob` pixels up or down on the waves.
void PaintShip(CPaint& p, const CRect2i& rc, bool bLeft, bool bLit, bool bNational, double bob) {
  const double w = rc.m_nRight - rc.m_nLeft, h = rc.m_nBottom - rc.m_nTop;
  const double cx = rc.m_nLeft + w / 2.0, deck = rc.m_nTop + h * 0.72 + bob;
  const double bow = bLeft ? -1.0 : 1.0;
  const uint32_t hull = MakeColorValue(96, 62, 34), mast = MakeColorValue(70, 46, 26);
  p.Polygon({cx - 0.42 * w, deck, cx + 0.42 * w, deck, cx + bow * 0.3 * w, deck + 0.16 * h,
             cx - bow * 0.3 * w, deck + 0.16 * h},
            hull);
  p.Fill(CRect2i(static_cast<int>(cx) - 1, static_cast<int>(deck - 0.6 * h),
                 static_cast<int>(cx) + 1, static_cast<int>(deck)),
         mast);
  const uint32_t sail = bLit ? kUnitPurpleLight : kUnitPurple;
  p.Polygon({cx + bow * 2, deck - 0.58 * h, cx + bow * 0.34 * w, deck - 0.12 * h, cx + bow * 2,
             deck - 0.08 * h},
            sail);
  p.Polygon({cx - bow * 2, deck - 0.5 * h, cx - bow * 0.26 * w, deck - 0.1 * h, cx - bow * 2,
             deck - 0.08 * h},
            kUnitPurpleDark);
  if (bNational)
    p.Polygon({cx, deck - 0.7 * h, cx + bow * 0.16 * w, deck - 0.65 * h, cx, deck - 0.6 * h},
              MakeColorValue(240, 200, 60));
  p.Fill(CRect2i(rc.m_nLeft + 2, static_cast<int>(deck + 0.16 * h), rc.m_nRight - 2,
                 static_cast<int>(deck + 0.16 * h) + 2),
         MakeColorValue(70, 110, 170));
}

}  // namespace

bool WriteWorldScreenPictures(const std::string& dir, std::string* error) {
  CMyImage pathMap;
  const std::string pathFile = PrepareSamplePath(dir, FILE_GetFileName(WRLD_FILE_PATH_MAP).c_str());
  if (FAILED(pathMap.Load(pathFile.c_str(), false))) return Fail(pathFile, error);
  if (!WriteBackground(dir, pathMap, error) || !WriteMiniMapAndFrame(dir, pathMap, error))
    return false;
  const uint32_t stone = MakeColorValue(150, 144, 132), roof = MakeColorValue(120, 40, 30);
  // Castles: column c is the size class, a keep with more towers as the town grows.
  for (int n = 1; n <= 37; ++n) {
    char rel[64];
    std::snprintf(rel, sizeof rel, "images\\wrld\\wrld_icon_City%02d.bmp", n);
    auto castle = [&](CPaint& p, const CRect2i& rc, int, int c) {
      const int cx = (rc.m_nLeft + rc.m_nRight) / 2, base = rc.m_nBottom - 4;
      const int half = 8 + 3 * c;
      p.Fill(CRect2i(cx - half, base - 16 - 2 * c, cx + half, base), stone);
      for (int t = -1; t <= 1; t += 2)
        p.Fill(CRect2i(cx + t * half - 4, base - 24 - 2 * c, cx + t * half + 4, base), stone);
      p.Polygon({double(cx - 6), double(base - 26 - 2 * c), double(cx + 6), double(base - 26 - 2 * c),
                 double(cx), double(base - 36 - 2 * c)},
                roof);
      p.Fill(CRect2i(cx - 3, base - 8, cx + 3, base), MakeColorValue(40, 30, 20));
    };
    if (!WriteCells(dir, FILE_AddVariantFolder(rel).c_str(), 48, 44, 1, 5, castle, error)) return false;
  }
  // The castles' name plates: row n - 1 names castle n of the sample campaign (37 rows in Brask,
  // 29 elsewhere); a castle number the campaign lacks gets an empty plate.
  {
    std::unique_ptr<CCampaignData> pCampaign = BuildSampleCampaign();
    const int nRows = GAME_GetVariant() == EGameVariant::Brask ? 37 : 29;
    auto plateOf = [&](CPaint& p, const CRect2i& rc, int r, int) {
      p.Parchment(CRect2i(rc.m_nLeft + 1, rc.m_nTop + 1, rc.m_nRight - 1, rc.m_nBottom - 1), 0xC0DE + r);
      const CCastle* pCastle = pCampaign->m_castleList.FindByID(r + 1);
      if (pCastle && *pCastle->m_strName.GetString()) {
        TextStyle style;
        style.size = 12;
        p.TextCentred(rc, pCastle->m_strName.GetString(), style);
      }
    };
    if (!WriteCells(dir, FILE_AddVariantFolder("images\\wrld\\wrld_icon_castleNames.bmp").c_str(), 100, 18, nRows, 1,
                    plateOf, error))
      return false;
  }
  // The purple templates: army symbol (nine headings and fortified, selected column), map dots.
  auto symbol = [](CPaint& p, const CRect2i& rc, int r, int c) {
    const double cx = (rc.m_nLeft + rc.m_nRight) / 2.0, cy = (rc.m_nTop + rc.m_nBottom) / 2.0;
    p.Disc(cx, cy, 12, MakeColorValue(30, 20, 20));
    p.Disc(cx, cy, 10, kUnitPurple);
    p.Disc(cx + 3 - r % 3, cy - 3, 4, c ? kUnitPurpleLight : kUnitPurpleDark);
  };
  // A national army's symbol: the army symbol under a gold crown bar.
  auto nationalSymbol = [](CPaint& p, const CRect2i& rc, int r, int c) {
    const double cx = (rc.m_nLeft + rc.m_nRight) / 2.0, cy = (rc.m_nTop + rc.m_nBottom) / 2.0;
    p.Disc(cx, cy, 12, MakeColorValue(30, 20, 20));
    p.Disc(cx, cy, 10, kUnitPurple);
    p.Disc(cx + 3 - r % 3, cy - 3, 4, c ? kUnitPurpleLight : kUnitPurpleDark);
    p.Fill(CRect2i(static_cast<int>(cx) - 8, rc.m_nTop + 1, static_cast<int>(cx) + 8, rc.m_nTop + 5),
           MakeColorValue(240, 200, 60));
  };
  auto dot = [](CPaint& p, const CRect2i& rc, int, int) {
    p.Fill(CRect2i(rc.m_nLeft + 1, rc.m_nTop + 1, rc.m_nRight - 1, rc.m_nBottom - 1), kUnitPurple);
  };
  auto bars = [](CPaint& p, const CRect2i& rc, int, int c) {
    for (int i = 0; i < c + 2; ++i)
      p.Fill(CRect2i(rc.m_nLeft + 1 + 3 * i, rc.m_nTop + 1, rc.m_nLeft + 3 + 3 * i, rc.m_nBottom - 1),
             MakeColorValue(240, 220, 90));
  };
  auto marker = [](CPaint& p, const CRect2i& rc, int, int c) {
    p.Disc((rc.m_nLeft + rc.m_nRight) / 2.0, (rc.m_nTop + rc.m_nBottom) / 2.0, 4 + c,
           MakeColorValue(230, 230, 230));
  };
  auto status = [](CPaint& p, const CRect2i& rc, int, int) {
    p.Parchment(CRect2i(rc.m_nLeft + 1, rc.m_nTop + 1, rc.m_nRight, rc.m_nBottom), 0x57A7);
    p.GoldFrame(CRect2i(rc.m_nLeft + 1, rc.m_nTop + 1, rc.m_nRight, rc.m_nBottom), 3);
  };
  // The castle's mark: a coloured disc with an exclamation mark that swells and shrinks over the
  // 24 columns; row 0 a report (blue), 1 a request (red), 2 a waiting notice (gold).
  auto exclamation = [](CPaint& p, const CRect2i& rc, int r, int c) {
    static const uint32_t kRowColours[3] = {MakeColorValue(60, 110, 220), MakeColorValue(210, 40, 30),
                                            MakeColorValue(230, 180, 40)};
    const double w = rc.m_nRight - rc.m_nLeft, h = rc.m_nBottom - rc.m_nTop;
    const double cx = rc.m_nLeft + w / 2.0, cy = rc.m_nTop + h / 2.0;
    const double swell = 0.8 + 0.2 * (c < 12 ? c : 23 - c) / 11.0;
    p.Disc(cx, cy, swell * w / 2.0 - 1, kRowColours[r % 3]);
    const int bar = std::max(1, static_cast<int>(w / 8));
    const uint32_t white = MakeColorValue(250, 250, 250);
    p.Fill(CRect2i(static_cast<int>(cx) - bar, static_cast<int>(cy - h / 4), static_cast<int>(cx) + bar,
                   static_cast<int>(cy + h / 12)),
           white);
    p.Fill(CRect2i(static_cast<int>(cx) - bar, static_cast<int>(cy + h / 6), static_cast<int>(cx) + bar,
                   static_cast<int>(cy + h / 6) + 2 * bar),
           white);
  };
  // The ships: an army at sea (rows heading right and left, the second column the selected
  // army's) and a fleet, whose frames rock it on the waves.
  auto seaSymbol = [](CPaint& p, const CRect2i& rc, int r, int c) {
    PaintShip(p, rc, r == 1, c == 1, false, 0.0);
  };
  auto nationalSeaSymbol = [](CPaint& p, const CRect2i& rc, int r, int c) {
    PaintShip(p, rc, r == 1, c == 1, true, 0.0);
  };
  auto fleet = [](CPaint& p, const CRect2i& rc, int, int c) {
    PaintShip(p, rc, false, false, false, 1.5 * std::sin(6.283185307179586 * c / 44));
  };
  struct Cells {
    const char* rel;
    int w, h, rows, cols;
    void (*paint)(CPaint&, const CRect2i&, int, int);
  };
  const Cells cells[] = {
      {"images\\wrld\\ColoredNationImages\\wrld_icon_ArmySymbolGeneric.bmp", 36, 36, 9, 2, symbol},
      {"images\\wrld\\ColoredNationImages\\wrld_icon_ImperialArmySymbolGeneric.bmp", 36, 36, 9, 2,
       nationalSymbol},
      {"images\\wrld\\ColoredNationImages\\wrld_anim_ArmyDotGeneric.bmp", 6, 6, 1, 1, dot},
      {"images\\wrld\\ColoredNationImages\\wrld_anim_CityDotGeneric.bmp", 8, 8, 1, 1, dot},
      {"images\\wrld\\ColoredNationImages\\wrld_icon_ArmySeaSymbolGeneric.bmp", 62, 50, 2, 2,
       seaSymbol},
      {"images\\wrld\\ColoredNationImages\\wrld_icon_ImperialArmySeaSymbolGeneric.bmp", 62, 50, 2,
       2, nationalSeaSymbol},
      {"images\\wrld\\ColoredNationImages\\wrld_icon_NavyShipGeneric.bmp", 50, 40, 1, 44, fleet},
      {"images\\wrld\\wrld_icon_multiplearmies.bmp", 36, 8, 1, 10, bars},
      {"images\\wrld\\wrld_icon_aicontrolledarmy.bmp", 14, 14, 1, 3, marker},
      {"images\\wrld\\Wrld_icon_GameStatus.bmp", 400, 120, 1, 1, status},
      {"images\\cmn\\cmn_anim_exclamation_45.bmp", 24, 24, 3, 24, exclamation},
      {"images\\cmn\\cmn_anim_exclamation_45Mini.bmp", 10, 10, 3, 24, exclamation},
  };
  for (const Cells& c : cells)
    if (!WriteCells(dir, FILE_AddVariantFolder(c.rel).c_str(), c.w, c.h, c.rows, c.cols, c.paint, error))
      return false;
  // The buttons around the map, three columns each (normal, under the mouse, pressed): stone
  // plates in a gold frame, lighter under the mouse and sunken when pressed, each with the word
  // of what it does (they have no caption of their own).
  auto plate = [](CPaint& p, const CRect2i& rc, int c, const char* pszWord) {
    const CRect2i in(rc.m_nLeft + 1, rc.m_nTop + 1, rc.m_nRight - 1, rc.m_nBottom - 1);
    p.Stone(in, 0x5EED + static_cast<uint32_t>(c), 12);
    if (c == 1) p.Fill(CRect2i(in.m_nLeft + 3, in.m_nTop + 3, in.m_nRight - 3, in.m_nTop + 5), MakeColorValue(240, 220, 150));
    p.Bevel(in, 2, 0.45, c == 2);
    p.GoldFrame(in, 1);
    TextStyle word;
    word.colour = palette::kGoldLight;
    word.shadow = true;
    p.Word(in, pszWord, word);
  };
  struct Plate {
    std::string path;
    int w, h;
    const char* pszWord;
  };
  const Plate plates[] = {
      {FILE_GetFileName(2865), 90, 36, "End turn"},
      {FILE_GetFileName(2867), 90, 36, "Palace"},
      {FILE_GetFileName(10242), 90, 36, "Capital"},
      // The zooms: to the nearest, in, normal, out, to the farthest.
      {FILE_GetFileName(2871), 24, 24, "++"}, {FILE_GetFileName(2872), 24, 24, "+"},
      {FILE_GetFileName(2873), 24, 24, "="}, {FILE_GetFileName(2874), 24, 24, "-"},
      {FILE_GetFileName(2875), 24, 24, "--"},
      {FILE_GetFileName(2878), 40, 40, "Go"},  // move confirmation
      {FILE_AddVariantFolder("Images\\wrld\\wrld_btn_MiniMap_ShowNinja.bmp"), 28, 24, "Spy"},
      {FILE_AddVariantFolder("images\\cmn\\advisor_btn.bmp"), 60, 60, "Advisor"},
  };
  for (const Plate& b : plates) {
    if (b.path.empty()) continue;
    auto paint = [&plate, &b](CPaint& p, const CRect2i& rc, int, int c) { plate(p, rc, c, b.pszWord); };
    if (!WriteCells(dir, b.path, b.w, b.h, 1, 3, paint, error)) return false;
  }
  // Five clouds: puffs of white of different spreads.
  for (int k = 1; k <= 5; ++k) {
    char rel[64];
    std::snprintf(rel, sizeof rel, "images\\wrld\\wrld_icon_cloud%d.BMP", k);
    auto cloud = [k](CPaint& p, const CRect2i& rc, int, int) {
      for (int i = 0; i < 3 + k; ++i)
        p.Disc(rc.m_nLeft + 30 + (i * 97 % (rc.m_nRight - rc.m_nLeft - 60)),
               rc.m_nTop + 40 + (i * 37 % 30), 22 + (i * 13 % 14), MakeColorValue(245, 245, 250));
    };
    if (!WriteCells(dir, FILE_AddVariantFolder(rel).c_str(), 180, 110, 1, 1, cloud, error)) return false;
  }
  // The music cue of a new campaign.
  ToneSpec cue;
  cue.frequency = 262.0;
  cue.milliseconds = 1200;
  const std::string cuePath = FILE_AddVariantFolder("sound\\cmn\\Music\\debrief_tctc_bkgnd_track1.wav");
  return WriteToneWave(PrepareSamplePath(dir, cuePath), cue) || Fail(cuePath, error);
}

}  // namespace sampledata
