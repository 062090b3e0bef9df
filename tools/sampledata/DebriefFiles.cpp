#include "sampledata/DebriefFiles.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine2d/image/MyImage.h"
#include "sampledata/DialogFiles.h"
#include "sampledata/InterfaceArt.h"
#include "sampledata/Paint.h"
#include "sampledata/SampleData.h"
#include "sampledata/SampleImages.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

namespace sampledata {

namespace {
constexpr int kDebriefMissions = 30;
// The key of the debriefing's keyed pictures: dark, so that the words' smoothed edges read as a
// shadow, not as a pink fringe.
constexpr uint32_t kDebriefKey = MakeColorValue(12, 10, 8);

bool Fail(const std::string& what, std::string* error) {
  if (error) *error = what;
  return false;
}

// A picture of `cols` cells side by side, each painted by the painter; keyed pictures start as
// the key, the others as parchment.
template <class Painter>
bool WriteCells(const std::string& dir, const std::string& rel, int cellW, int cellH, int cols, bool bKeyed,
                Painter paint, std::string* error) {
  CMyImage img;
  if (!MakeCanvas(img, cellW * cols, cellH)) return Fail(rel, error);
  FillRect(img, CRect2i(0, 0, cellW * cols, cellH), kDebriefKey);
  CPaint p(img);
  for (int c = 0; c < cols; ++c) paint(p, CRect2i(c * cellW, 0, (c + 1) * cellW, cellH), c);
  if (bKeyed) (void)img.SetPixel(0, 0, kDebriefKey);
  const std::string path = PrepareSamplePath(dir, rel);
  return SUCCEEDED(img.Save(path.c_str())) || Fail(path, error);
}

// The words of a mission's name picture, gold on the key, as large as fit the rectangle.
void NameWords(CPaint& p, const CRect2i& rc, const std::string& words, Face face, int most) {
  TextStyle style;
  style.face = face;
  style.colour = palette::kGoldLight;
  style.shadow = true;
  style.size = most;
  while (style.size > 8 && p.MeasureText(words, style) > rc.m_nRight - rc.m_nLeft - 16) --style.size;
  p.TextCentred(rc, words, style);
}

// The page-turn marker: a gold triangle pointing down, bobbing over the cells.
void PaintPageMarker(CPaint& p, const CRect2i& rc, int c) {
  const double cx = (rc.m_nLeft + rc.m_nRight) / 2.0;
  const double top = rc.m_nTop + 5 + (c < 3 ? c : 6 - c) * 2;
  p.Polygon({cx - 8, top, cx + 8, top, cx, top + 11}, palette::kGoldLight);
}

// The mission's map, drawn in over its cells: the field, a river, the two camps, and the march
// between them, a little longer in each cell.
void PaintMissionMap(CPaint& p, const CRect2i& rc, int c, int m) {
  p.Parchment(rc, 0xDEB0 + static_cast<uint32_t>(m));
  const int x0 = rc.m_nLeft, y0 = rc.m_nTop, w = rc.m_nRight - rc.m_nLeft, h = rc.m_nBottom - rc.m_nTop;
  const double bend = 0.3 + 0.4 * ((m * 7) % 10) / 10.0;
  p.Line(x0 + w * bend, y0, x0 + w * (1.0 - bend), y0 + h, 4, MakeColorValue(70, 110, 170));
  p.Disc(x0 + w * 0.18, y0 + h * 0.75, 7, MakeColorValue(40, 140, 60));
  p.Disc(x0 + w * 0.82, y0 + h * 0.25, 7, MakeColorValue(160, 40, 40));
  const double reach = (c + 1) / 5.0;
  p.Line(x0 + w * 0.18, y0 + h * 0.75, x0 + w * (0.18 + 0.64 * reach), y0 + h * (0.75 - 0.5 * reach), 2,
         palette::kInk);
  p.GoldFrame(rc, 2);
}

// An arrow that grows over the cells, pointing right (or left).
void PaintArrow(CPaint& p, const CRect2i& rc, int c, uint32_t colour, bool bLeft) {
  const double w = rc.m_nRight - rc.m_nLeft, h = rc.m_nBottom - rc.m_nTop;
  const double len = w * (0.4 + 0.15 * c) - 4;
  const double cy = rc.m_nTop + h / 2.0;
  auto x = [&](double along) { return bLeft ? rc.m_nRight - 2 - along : rc.m_nLeft + 2 + along; };
  const double head = std::min(len * 0.5, h * 0.45);
  p.Polygon({x(0), cy - h * 0.15, x(len - head), cy - h * 0.15, x(len - head), cy - h * 0.38, x(len), cy,
             x(len - head), cy + h * 0.38, x(len - head), cy + h * 0.15, x(0), cy + h * 0.15},
            colour);
}

}  // namespace

bool WriteDebriefPictures(const std::string& dir, std::string* error) {
  auto v = [](const std::string& rel) { return std::string(FILE_AddVariantFolder(rel.c_str())); };
  std::vector<DialogPicture> pictures;
  for (const char* n : {"01", "02", "03", "05"}) {
    pictures.push_back({v(std::string("images\\debrief\\debrief_Bkgnd") + n + ".bmp"), 1024, 768, 1, 1, false});
    pictures.push_back({v(std::string("images\\debrief\\debrief_Bkgnd") + n + "_blurred.bmp"), 1024, 768, 1, 1, false});
  }
  // The conversation's panel at (0, 568), drawn whole (the dialog shows it without a key): its
  // text rectangle (225, 641)-(800, 739) lies inside.
  pictures.push_back({v("images\\debrief\\debriefing_dialog_bkgnd.bmp"), 1024, 200, 1, 1, false});
  for (const DialogPicture& pic : pictures)
    if (!WritePicture(dir, pic, error)) return false;
  // The page-turn marker of the conversation's dialogs.
  if (!WriteCells(dir, v("images\\cmn\\cmn_dialog_jump.bmp"), 24, 24, 6, true, PaintPageMarker, error))
    return false;
  // The map stands at (202, 189) and is drawn in over five cells; the arrows beside it likewise.
  // The names stand at (0, 25) and (0, 178), the symbol centred behind the first.
  for (int m = 1; m <= kDebriefMissions; ++m) {
    const std::string nr = std::to_string(m);
    if (!WriteCells(dir, v("Images\\debrief\\debrief_map_mission" + nr + ".bmp"), 200, 150, 5, false,
                    [m](CPaint& p, const CRect2i& rc, int c) { PaintMissionMap(p, rc, c, m); }, error) ||
        !WriteCells(dir, v("images\\debrief\\mission" + nr + "_name.bmp"), 512, 64, 1, true,
                    [&nr](CPaint& p, const CRect2i& rc, int) { NameWords(p, rc, "Mission " + nr, Face::SerifBold, 44); },
                    error) ||
        !WriteCells(dir, v("images\\debrief\\mission" + nr + "_name_eng.bmp"), 512, 40, 1, true,
                    [&nr](CPaint& p, const CRect2i& rc, int) {
                      // Left of the map, which stands from x 202 over the picture's lower part.
                      NameWords(p, CRect2i(rc.m_nLeft, rc.m_nTop, 200, rc.m_nBottom), "The battle of mission " + nr,
                                Face::SerifItalic, 20);
                    },
                    error))
      return false;
  }
  const uint32_t green = MakeColorValue(40, 170, 60), red = MakeColorValue(190, 40, 40);
  if (!WriteCells(dir, v("Images\\Debrief\\debrief_arrow_green.bmp"), 60, 40, 5, true,
                  [green](CPaint& p, const CRect2i& rc, int c) { PaintArrow(p, rc, c, green, false); }, error) ||
      !WriteCells(dir, v("Images\\Debrief\\debrief_arrow_red.bmp"), 60, 40, 5, true,
                  [red](CPaint& p, const CRect2i& rc, int c) { PaintArrow(p, rc, c, red, true); }, error))
    return false;
  // The symbol behind the mission's name: a seal in a gold ring.
  return WriteCells(dir, v("images\\debrief\\debrief_bkgnd_symbol.bmp"), 160, 160, 1, true,
                    [](CPaint& p, const CRect2i& rc, int) {
                      const double cx = (rc.m_nLeft + rc.m_nRight) / 2.0, cy = (rc.m_nTop + rc.m_nBottom) / 2.0;
                      p.Disc(cx, cy, 76, palette::kGold);
                      p.Disc(cx, cy, 68, palette::kBlood);
                      p.Disc(cx, cy, 30, palette::kGoldDark);
                    },
                    error);
}

bool WriteCampaignEndPictures(const std::string& dir, std::string* error) {
  auto v = [](const char* rel) { return std::string(FILE_AddVariantFolder(rel)); };
  const DialogPicture pictures[] = {
      {v("images\\cmpgnend\\cmpgnend_blk_bkgnd.bmp"), 1024, 768, 1, 1, false},
      {v("images\\cmpgnend\\cmpgnend_report_bkgnd.bmp"), 1024, 768, 1, 1, false},
      // The splash that the first click replaces has no variant folder.
      {"images\\cmpgnend\\cmpgnend_bkgnd.jpg", 1024, 768, 1, 1, false},
      // The cover over a 90 x 120 portrait.
      {v("images\\cmn\\cmn_portraits_cover.bmp"), 90, 120, 1, 1, true},
  };
  for (const DialogPicture& pic : pictures)
    if (!WritePicture(dir, pic, error)) return false;
  return true;
}

// The Irda campaign end: its splashes, the report's backdrop behind the film, and one report
// background per playable clan (nation 12, nation 9, every other). Each names itself in a title,
// so that every ending and clan looks different.
bool WriteIrdaCampaignEndPictures(const std::string& dir, std::string* error) {
  const char* const kPictures[][2] = {
      {"images\\cmpgnend\\cmpgnend_splash_bkgnd_victory.bmp", "Victory"},
      {"images\\cmpgnend\\cmpgnend_splash_bkgnd_empirecollapsed.bmp", "The clan has fallen"},
      {"images\\cmpgnend\\cmpgnend_splash_bkgnd_deadbynatural.bmp", "The lord has died"},
      {"images\\cmpgnend\\cmpgnend_splash_bkgnd_deadbybattle.bmp", "The lord fell in battle"},
      {"images\\cmpgnend\\cmpgnend_bkgnd.bmp", "The end of the campaign"},
      {"images\\cmpgnend\\cmpgnend_report_bkgnd_clan12.bmp", "The reign of the twelfth clan"},
      {"images\\cmpgnend\\cmpgnend_report_bkgnd_clan09.bmp", "The reign of the ninth clan"},
      {"images\\cmpgnend\\cmpgnend_report_bkgnd_clan.bmp", "The reign"},
  };
  for (const auto& picture : kPictures) {
    TextStyle title;
    title.face = Face::SerifBold;
    title.size = 40;
    title.shadow = true;
    if (!WriteTitledScreen(dir, picture[0], picture[1], CRect2i(112, 8, 912, 56), title, error))
      return false;
  }
  return true;
}

bool WriteDebriefFiles(const std::string& dir, std::string* error) {
  const uint32_t flags = g_dwGameFlags;
  const uint32_t flags2 = g_dwGameFlags2;
  g_dwGameFlags = 0;
  g_dwGameFlags2 = 0;
  GAME_SetBuildGameFlags();
  bool ok = WriteDebriefPictures(dir, error) && WriteCampaignEndPictures(dir, error) &&
            WriteIrdaCampaignEndPictures(dir, error);
  // The other variants whose missions start with a debriefing (Irda and Ozul have none).
  for (const uint32_t bits : {GAMEFLAG_ULVO, GAMEFLAG_PEMRA}) {
    g_dwGameFlags = (g_dwGameFlags & ~GAMEFLAG_ANY_VARIANT) | bits;
    ok = ok && WriteDebriefPictures(dir, error);
  }
  g_dwGameFlags = flags;
  g_dwGameFlags2 = flags2;
  return ok;
}

}  // namespace sampledata
