#include "sampledata/InterfaceArt.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <tuple>
#include <vector>

#include "sampledata/Paint.h"
#include "sampledata/SampleData.h"
#include "sampledata/SampleImages.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

namespace sampledata {

namespace {

constexpr uint32_t kLeatherDark = MakeColorValue(30, 22, 18);
constexpr uint32_t kLeatherLight = MakeColorValue(66, 48, 34);
constexpr uint32_t kPlateDark = MakeColorValue(44, 40, 46);
constexpr uint32_t kPlateLight = MakeColorValue(92, 84, 86);
constexpr double kPi = 3.14159265358979323846;
// The colour key of the keyed sample pictures.
constexpr uint32_t kKeyColour = MakeColorValue(255, 0, 255);

// Lower-cases byte by byte. The cast to unsigned char is needed because tolower is undefined for
// negative values, which a plain char above 0x7F can have.
std::string Lower(const std::string& s) {
  std::string out = s;
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// A case-sensitive substring test: callers pass a name that has gone through Lower and a word
// written in lower case, otherwise nothing matches.
bool Has(const std::string& s, const char* what) { return s.find(what) != std::string::npos; }

// Right and bottom are exclusive throughout, so the plain difference is the size in pixels and the
// last column is m_nRight - 1.
int Width(const CRect2i& rc) { return rc.m_nRight - rc.m_nLeft; }
int Height(const CRect2i& rc) { return rc.m_nBottom - rc.m_nTop; }

// Does not check the size: a d of more than half a side gives a rectangle turned inside out.
// PanelCell and Plate therefore test the width and height of the result before they draw in it.
CRect2i Inset(const CRect2i& rc, int d) {
  return CRect2i(rc.m_nLeft + d, rc.m_nTop + d, rc.m_nRight - d, rc.m_nBottom - d);
}

// The state a button's column shows: 0 normal, 1 under the mouse, 2 pressed.
int StateOf(int column, int columns) { return columns >= 2 ? std::min(column, 2) : 0; }

void Leather(CPaint& p, const CRect2i& rc, uint32_t seed) {
  p.Mottle(rc, kLeatherDark, kLeatherLight, seed, 60.0f, 5);
  p.Vignette(rc, 0.35);
}

// bPlain: a panel whose tabs, lists and captions the dialog lays a few pixels inside its edge or
// across it (the palace's action panel): no gold frame for them to stand on, only its edge
// shaded.
void PanelCell(CPaint& p, const CRect2i& rc, uint32_t seed, bool bPlain = false) {
  Leather(p, rc, seed);
  if (bPlain) {
    p.Bevel(rc, 2, 0.45);
    return;
  }
  const int frame = std::clamp(std::min(Width(rc), Height(rc)) / 40, 3, 8);
  p.GoldFrame(rc, frame);
  // A thin inner line of gold a little way in.
  const CRect2i inner = Inset(rc, frame + 4);
  if (Width(inner) > 20 && Height(inner) > 20) {
    p.Fill(CRect2i(inner.m_nLeft, inner.m_nTop, inner.m_nRight, inner.m_nTop + 1),
           palette::kGoldDark);
    p.Fill(CRect2i(inner.m_nLeft, inner.m_nBottom - 1, inner.m_nRight, inner.m_nBottom),
           palette::kGoldDark);
    p.Fill(CRect2i(inner.m_nLeft, inner.m_nTop, inner.m_nLeft + 1, inner.m_nBottom),
           palette::kGoldDark);
    p.Fill(CRect2i(inner.m_nRight - 1, inner.m_nTop, inner.m_nRight, inner.m_nBottom),
           palette::kGoldDark);
    // Corner studs.
    for (int cx : {inner.m_nLeft, inner.m_nRight - 1})
      for (int cy : {inner.m_nTop, inner.m_nBottom - 1}) {
        p.Disc(cx + 0.5, cy + 0.5, 3.2, palette::kGoldDark);
        p.Disc(cx, cy, 2.0, palette::kGoldLight);
      }
  }
}

// The common base of buttons, slots, arrows and check boxes. State is 0 normal, 1 under the mouse,
// 2 pressed; it changes the brightness, the direction of the bevel and the gold line, while the
// seed alone sets the grain, so one seed keeps the grain the same in all states.
void Plate(CPaint& p, const CRect2i& rc, int state, uint32_t seed) {
  const double lift = state == 1 ? 1.35 : (state == 2 ? 0.85 : 1.0);
  p.Mottle(rc, ShadeColour(kPlateDark, lift), ShadeColour(LerpColor(kPlateDark, kPlateLight, 0.6), lift),
           seed, 40.0f, 4);
  // An eighth of the shorter side, within 1 to 4 pixels: a button 24 pixels high gets 3. The gold
  // line below is inset by this same width and so touches the bevel's inner edge.
  const int bevel = std::clamp(std::min(Width(rc), Height(rc)) / 8, 1, 4);
  p.Bevel(rc, bevel, 0.45, state == 2);
  // A gold line just inside the bevel, bright under the mouse.
  const CRect2i line = Inset(rc, bevel);
  if (Width(line) > 4 && Height(line) > 4) {
    const uint32_t gold = state == 1 ? palette::kGoldLight : palette::kGoldDark;
    p.Fill(CRect2i(line.m_nLeft, line.m_nTop, line.m_nRight, line.m_nTop + 1), gold);
    p.Fill(CRect2i(line.m_nLeft, line.m_nBottom - 1, line.m_nRight, line.m_nBottom), gold);
    p.Fill(CRect2i(line.m_nLeft, line.m_nTop, line.m_nLeft + 1, line.m_nBottom), gold);
    p.Fill(CRect2i(line.m_nRight - 1, line.m_nTop, line.m_nRight, line.m_nBottom), gold);
  }
}

// Which way an arrow points: 0 up, 1 right, 2 down, 3 left.
int ArrowDirection(const std::string& name) {
  // The first match wins, and up is tested first. A name with none of these words, such as one
  // with "btn_next", falls through to right.
  if (Has(name, "scrollup") || Has(name, "uparrow")) return 0;
  if (Has(name, "scrolldn") || Has(name, "scrolldown") || Has(name, "dnarrow")) return 2;
  if (Has(name, "prev") || Has(name, "left")) return 3;
  return 1;
}

// Draws a plate and an equilateral triangle on it. The direction is a number from ArrowDirection
// and is used as a count of quarter turns.
void ArrowCell(CPaint& p, const CRect2i& rc, int state, uint32_t seed, int direction) {
  Plate(p, rc, state, seed);
  // The pressed arrow moves one pixel right and down, along with the plate's sunken look.
  const double cx = (rc.m_nLeft + rc.m_nRight) * 0.5 + (state == 2 ? 1 : 0);
  const double cy = (rc.m_nTop + rc.m_nBottom) * 0.5 + (state == 2 ? 1 : 0);
  const double r = std::min(Width(rc), Height(rc)) * 0.28;
  std::vector<double> tri;
  for (int k = 0; k < 3; ++k) {
    // Angles run clockwise because y grows downwards. The first corner is the tip: direction 0
    // gives -90 degrees, straight up, and direction 2 gives 90 degrees, where the sine is 1 and
    // the tip lies at cy + r, below the centre. The other two corners follow at steps of 120
    // degrees.
    const double a = (direction * 90.0 - 90.0 + k * 120.0) * kPi / 180.0;
    tri.push_back(cx + r * std::cos(a));
    tri.push_back(cy + r * std::sin(a));
  }
  std::vector<double> shadow = tri;
  // The list holds x and y in turn, so adding 1 to every entry moves the whole triangle one pixel
  // right and down.
  for (double& v : shadow) v += 1.0;
  p.Polygon(shadow, palette::kShadow, 0.7);
  p.Polygon(tri, state == 1 ? palette::kGoldLight : palette::kGold);
}

// Column 0 is the empty box and any other column is ticked. The tick is two strokes that share the
// point at 0.42 of the width and 0.74 of the height; move both ends together or the tick breaks
// apart.
void CheckBoxCell(CPaint& p, const CRect2i& rc, int column, uint32_t seed) {
  Plate(p, rc, 2, seed);  // a sunken box
  if (column == 0) return;
  const double l = rc.m_nLeft, t = rc.m_nTop, w = Width(rc), h = Height(rc);
  p.Line(l + w * 0.22, t + h * 0.52, l + w * 0.42, t + h * 0.74, w * 0.14, palette::kGoldLight);
  p.Line(l + w * 0.42, t + h * 0.74, l + w * 0.8, t + h * 0.24, w * 0.14, palette::kGoldLight);
}

// One choice among several: a round sunken well, on the key colour, that holds a gold dot once
// the choice is taken. Round, so that it does not read as a check box that several may carry.
void ChoiceCell(CPaint& p, const CRect2i& rc, int column) {
  p.Fill(rc, kKeyColour);
  const double cx = (rc.m_nLeft + rc.m_nRight) * 0.5, cy = (rc.m_nTop + rc.m_nBottom) * 0.5;
  const double r = std::min(Width(rc), Height(rc)) * 0.5 - 3.0;
  // The rim's edge is hard: a blend with the key colour would show as a pink fringe.
  for (int y = rc.m_nTop; y < rc.m_nBottom; ++y)
    for (int x = rc.m_nLeft; x < rc.m_nRight; ++x)
      if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= r) p.Fill(CRect2i(x, y, x + 1, y + 1), palette::kGold);
  p.Disc(cx, cy, r - 2.0, palette::kGoldDark);
  p.Disc(cx + 0.5, cy + 0.5, r - 3.0, kPlateDark);
  if (column == 0) return;
  p.Disc(cx, cy, r * 0.5, palette::kGoldDark);
  p.Disc(cx - 0.5, cy - 0.5, r * 0.42, palette::kGoldLight);
}

// A round gold button on the panels' leather (the picture has no colour key), raised, lit under
// the mouse and sunk while pressed, with a turning arrow (the action starts over).
void PushButtonCell(CPaint& p, const CRect2i& rc, int state, uint32_t seed) {
  Leather(p, rc, seed);
  const double cx = (rc.m_nLeft + rc.m_nRight) * 0.5, cy = (rc.m_nTop + rc.m_nBottom) * 0.5;
  // The pixel taken off the radius makes room for the shadow disc, which is drawn one pixel
  // further right and down and so just reaches the edge of a square cell.
  const double r = std::min(Width(rc), Height(rc)) * 0.5 - 1.0;
  const double lift = state == 1 ? 1.3 : (state == 2 ? 0.8 : 1.0);
  p.Disc(cx + 1, cy + 1, r, palette::kShadow, 0.8);
  p.Disc(cx, cy, r, ShadeColour(palette::kGoldDark, lift));
  // The brighter face is shifted 0.8 pixels up and left on a raised button, and 0.5 pixels down
  // and right on a pressed one, which turns the apparent light round.
  p.Disc(cx - (state == 2 ? -0.5 : 0.8), cy - (state == 2 ? -0.5 : 0.8), r * 0.8,
         ShadeColour(palette::kGold, lift));
  // The arrow's shaft is an arc of 270 degrees made of 18 short strokes of 15 degrees, the first
  // ending at -25 and the last at 230. The gap that is left lies at the upper right, and the head
  // sits at the a0 end.
  const double a0 = -40.0, a1 = 230.0;
  const double ar = r * 0.45;
  double px = cx + ar * std::cos(a0 * kPi / 180.0), py = cy + ar * std::sin(a0 * kPi / 180.0);
  for (double a = a0 + 15.0; a <= a1; a += 15.0) {
    const double nx = cx + ar * std::cos(a * kPi / 180.0), ny = cy + ar * std::sin(a * kPi / 180.0);
    // The floor of 1.5 pixels keeps the arc visible on small buttons, where 0.16 of the radius
    // would be thinner than that.
    p.Line(px, py, nx, ny, std::max(1.5, r * 0.16), palette::kShadow);
    px = nx;
    py = ny;
  }
  const double hx = cx + ar * std::cos(a0 * kPi / 180.0), hy = cy + ar * std::sin(a0 * kPi / 180.0);
  p.Polygon({hx - r * 0.25, hy - r * 0.05, hx + r * 0.2, hy - r * 0.3, hx + r * 0.12, hy + r * 0.22},
            palette::kShadow);
}

// Draws one mark, chosen by a word in the name, over a background that DrawInterfaceCell has
// already filled. The name must be in lower case, and the first matching word decides.
void EmblemCell(CPaint& p, const CRect2i& rc, const std::string& name, int column, int row,
                int columns) {
  const double cx = (rc.m_nLeft + rc.m_nRight) * 0.5, cy = (rc.m_nTop + rc.m_nBottom) * 0.5;
  const double r = std::min(Width(rc), Height(rc)) * 0.42;
  // The cell's number counted row by row; it varies the colour and the disc of the shields further
  // down.
  const int n = row * columns + column;
  if (Has(name, "star")) {
    // Rows hold one to five stars' worth: a star, fuller row by row.
    std::vector<double> star;
    // Ten corners 36 degrees apart, starting at the top, with the even ones on the outer radius
    // and the odd ones at 0.42 of it: five points and five notches.
    for (int k = 0; k < 10; ++k) {
      const double a = (-90.0 + k * 36.0) * kPi / 180.0;
      const double rr = k % 2 ? r * 0.42 : r;
      star.push_back(cx + rr * std::cos(a));
      star.push_back(cy + rr * std::sin(a));
    }
    p.Polygon(star, palette::kGoldDark);
    // Laid over the dark star with growing strength: row 0 is plain gold at 0.6, row 4 is the
    // lightest gold at 0.6 + 0.4 = 1.0. Both formulas are laid out for rows 0 to 4.
    p.Polygon(star, LerpColor(palette::kGold, palette::kGoldLight, row / 4.0), 0.6 + 0.1 * row);
    return;
  }
  if (Has(name, "stamp")) {  // a wax seal
    p.Disc(cx, cy, r, palette::kBlood);
    p.Disc(cx - r * 0.15, cy - r * 0.15, r * 0.7, ShadeColour(palette::kBlood, 1.3), 0.5);
    p.Disc(cx, cy, r * 0.45, ShadeColour(palette::kBlood, 0.7));
    return;
  }
  if (Has(name, "ruler")) {  // a crown
    const double l = rc.m_nLeft + 3, ri = rc.m_nRight - 3, b = cy + r * 0.6, t = cy - r * 0.6;
    p.Polygon({l, b, l, t, l + (ri - l) * 0.25, cy, cx, t, l + (ri - l) * 0.75, cy, ri, t, ri, b},
              palette::kGold);
    return;
  }
  if (Has(name, "spouse")) {  // a ring
    // The ring's hole is a dark disc painted over the gold one, not a transparent opening, so the
    // order of the discs matters.
    p.Disc(cx, cy, r * 0.8, palette::kGold);
    p.Disc(cx, cy, r * 0.5, palette::kShadow);
    p.Disc(cx, cy - r * 0.8, r * 0.25, MakeColorValue(180, 220, 255));
    return;
  }
  // Other marks: a shield of a colour by cell, with a disc on it.
  const uint32_t colour = NationColour((n * 5 + 3) % 18);
  const double l = cx - r * 0.85, ri = cx + r * 0.85, t = cy - r;
  p.Polygon({l, t, ri, t, ri, cy + r * 0.1, cx, cy + r, l, cy + r * 0.1}, palette::kGoldDark);
  // The same outline drawn again about a pixel further in, which leaves the dark gold beneath
  // showing as a rim.
  p.Polygon({l + 1, t + 1, ri - 1, t + 1, ri - 1, cy + r * 0.1, cx, cy + r - 1.5, l + 1,
             cy + r * 0.1},
            colour);
  if (Has(name, "child")) {
    p.Disc(cx, cy - r * 0.1, r * 0.28, palette::kParchmentLight);
  } else if (Has(name, "royal")) {
    p.Line(cx - r * 0.4, cy - r * 0.1, cx + r * 0.4, cy - r * 0.1, r * 0.2, palette::kGoldLight);
  } else {
    p.Disc(cx, cy - r * 0.1, r * 0.18 + 0.5 * (n % 3), palette::kParchmentLight, 0.9);
  }
}

// A bust whose measures are shares of the cell's width and height, so it stretches with the cell.
// The parts overlap and are painted from back to front, with the frame last so that it covers the
// coat where it meets the edges.
void PortraitCell(CPaint& p, const CRect2i& rc, uint32_t seed) {
  p.Gradient(rc, MakeColorValue(70, 60, 50), MakeColorValue(24, 20, 18), true);
  p.Mottle(Inset(rc, Width(rc) / 3), MakeColorValue(70, 60, 50), MakeColorValue(96, 80, 62), seed,
           12.0f, 2);
  p.Gradient(rc, MakeColorValue(70, 60, 50), MakeColorValue(24, 20, 18), true);
  const double w = Width(rc), h = Height(rc), l = rc.m_nLeft, t = rc.m_nTop;
  const double cx = l + w * 0.5;
  // Shoulders in a blue coat, the neck, the head, the hair and a beard.
  p.Polygon({l + w * 0.08, t + h, l + w * 0.18, t + h * 0.74, cx, t + h * 0.66, l + w * 0.82,
             t + h * 0.74, l + w * 0.92, t + h},
            NationColour(4));
  p.Polygon({cx - w * 0.1, t + h * 0.7, cx, t + h * 0.82, cx + w * 0.1, t + h * 0.7},
            palette::kGold);
  p.Disc(cx, t + h * 0.62, w * 0.09, MakeColorValue(200, 156, 120));
  p.Disc(cx, t + h * 0.42, w * 0.2, MakeColorValue(214, 170, 132));
  p.Polygon({cx - w * 0.21, t + h * 0.4, cx - w * 0.18, t + h * 0.24, cx, t + h * 0.18,
             cx + w * 0.18, t + h * 0.24, cx + w * 0.21, t + h * 0.4, cx + w * 0.12, t + h * 0.3,
             cx - w * 0.12, t + h * 0.3},
            MakeColorValue(92, 60, 32));
  p.Polygon({cx - w * 0.16, t + h * 0.48, cx, t + h * 0.64, cx + w * 0.16, t + h * 0.48, cx,
             t + h * 0.54},
            MakeColorValue(120, 80, 44));
  // The eyes keep a radius of at least one pixel, as 0.025 of the width falls below that in cells
  // narrower than 40 pixels.
  p.Disc(cx - w * 0.07, t + h * 0.41, std::max(1.0, w * 0.025), palette::kShadow);
  p.Disc(cx + w * 0.07, t + h * 0.41, std::max(1.0, w * 0.025), palette::kShadow);
  p.GoldFrame(rc, std::max(2, static_cast<int>(w / 30)));
}

void TitleCell(CPaint& p, const CRect2i& rc, uint32_t seed) {
  // A dark banner with the game's name engraved in gold.
  Leather(p, rc, seed);
  p.GoldFrame(rc, 4);
  TextStyle style;
  style.face = Face::SerifBold;
  // Two thirds of the cell's height, at least 12: a banner 60 pixels high gets letters of size 40.
  style.size = std::max(12, Height(rc) * 2 / 3);
  style.colour = palette::kGoldDark;
  // The dark copy is centred in a rectangle moved by two pixels and drawn first; the light text
  // then covers most of it and leaves an edge at the lower right.
  CRect2i shifted = rc;
  shifted.m_nLeft += 2;
  shifted.m_nRight += 2;
  shifted.m_nTop += 2;
  shifted.m_nBottom += 2;
  p.TextCentred(shifted, "VELMAR", style);
  style.colour = palette::kGoldLight;
  p.TextCentred(rc, "VELMAR", style);
}

void TitleGlowCell(CPaint& p, const CRect2i& rc, int frame, int frames) {
  // Frame f: a band of light at f / frames of the way across, over dark gold.
  p.Gradient(rc, MakeColorValue(60, 40, 16), MakeColorValue(30, 20, 10), true);
  // The band starts 30 pixels left of the cell and ends 30 pixels right of it. With 5 frames and a
  // width of 400, frame 0 puts it at -30, frame 2 at 200 and frame 4 at 430. The max keeps a
  // single frame from dividing by zero.
  const double at = rc.m_nLeft - 30.0 + (Width(rc) + 60.0) * frame / std::max(frames - 1, 1);
  for (int y = rc.m_nTop; y < rc.m_nBottom; ++y)
    for (int x = rc.m_nLeft; x < rc.m_nRight; ++x) {
      // Distance from the band's middle, which moves half a pixel left with each row down and so
      // makes the band slant. The light falls from 0.8 at the middle to nothing 24 pixels away; in
      // frame 0 the whole cell is further off than that and stays dark.
      const double d = std::abs(x - at + (y - rc.m_nTop) * 0.5);
      if (d < 24.0) p.Blend(x, y, palette::kGoldLight, (1.0 - d / 24.0) * 0.8);
    }
}

// A smooth field over a rectangle, worked out on every other pixel and interpolated between.
class CHalfGrid {
 public:
  // Calls value once per sample, at picture coordinates and not at offsets. The two extra samples
  // per axis give At a right and a lower neighbour at the far edge: a width of 10 takes 7 samples,
  // at offsets 0 to 12.
  template <class F>
  CHalfGrid(int left, int top, int right, int bottom, F value)
      : m_left(left), m_top(top), m_cols(std::max(0, (right - left) / 2 + 2)),
        m_rows(std::max(0, (bottom - top) / 2 + 2)) {
    m_values.resize(static_cast<size_t>(m_cols) * static_cast<size_t>(m_rows));
    for (int j = 0; j < m_rows; ++j)
      for (int i = 0; i < m_cols; ++i)
        m_values[static_cast<size_t>(j * m_cols + i)] = value(left + 2 * i, top + 2 * j);
  }
  // Blends the four samples around a pixel; the pixel must not lie left of or above the rectangle.
  // Offset 5 gives i = 2 and fx = 0.5, halfway between the samples at 4 and 6, while an even
  // offset takes its sample unchanged.
  float At(int x, int y) const {
    const int i = (x - m_left) / 2, j = (y - m_top) / 2;
    const float fx = ((x - m_left) % 2) * 0.5f, fy = ((y - m_top) % 2) * 0.5f;
    const float a = V(i, j), b = V(i + 1, j), c = V(i, j + 1), d = V(i + 1, j + 1);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
  }

 private:
  // Clamping repeats the border samples for indexes past the edge. It needs at least one column
  // and one row, so At must not be called on a grid that came out empty.
  float V(int i, int j) const {
    i = std::clamp(i, 0, m_cols - 1);
    j = std::clamp(j, 0, m_rows - 1);
    return m_values[static_cast<size_t>(j * m_cols + i)];
  }
  // m_cols and m_rows count samples, not pixels; m_values holds them row by row.
  int m_left, m_top, m_cols, m_rows;
  std::vector<float> m_values;
};

// A castle's outline standing on the ground at (x, ground), `s` pixels to a tower's width.
void Castle(CPaint& p, double x, double ground, double s, uint32_t colour) {
  // The wall is six tower widths long and 1.6 high. Wall and towers all run one width below the
  // ground line, so that no gap opens where the hill falls away.
  const double wallTop = ground - s * 1.6;
  p.Fill(CRect2i(static_cast<int>(x - s * 3), static_cast<int>(wallTop), static_cast<int>(x + s * 3),
                 static_cast<int>(ground + s)),
         colour);
  for (int k = 0; k < 6; ++k)  // battlements
    p.Fill(CRect2i(static_cast<int>(x - s * 3 + k * s), static_cast<int>(wallTop - s * 0.35),
                   static_cast<int>(x - s * 3 + k * s + s * 0.5), static_cast<int>(wallTop)),
           colour);
  // Two side towers and the taller one in the middle. The middle one is recognised by comparing tx
  // with the same expression as in this list, so a change to its place must be made in both.
  for (double tx : {x - s * 3.3, x + s * 2.3, x - s * 0.5}) {
    const double top = ground - (tx == x - s * 0.5 ? s * 4.2 : s * 2.8);
    p.Fill(CRect2i(static_cast<int>(tx), static_cast<int>(top), static_cast<int>(tx + s),
                   static_cast<int>(ground + s)),
           colour);
    p.Polygon({tx - s * 0.15, top, tx + s * 0.5, top - s * 1.3, tx + s * 1.15, top}, colour);
  }
}

// One step of a bar: a picture of one row steps along its columns, any other along its rows,
// whose columns then are bands of colour (the morale bands, red the lowest). The first step is
// full and the last empty; the bar fills along the cell's longer side, from the left or from
// the bottom.
void GaugeCell(CPaint& p, const CRect2i& rc, int column, int row, int columns, int rows) {
  // The number of rows arrives as DrawInterfaceCell's index, which IndexOfPicture sets to the row
  // count for this kind.
  const bool bColumnsStep = rows <= 1;
  const int steps = bColumnsStep ? columns : rows;
  const int step = bColumnsStep ? column : row;
  // With 5 steps, step 0 gives 4 / 4 = 1, step 1 gives 0.75 and step 4 gives 0. A picture of one
  // step is drawn full, which also avoids dividing by zero.
  const double share = steps > 1 ? static_cast<double>(steps - 1 - step) / (steps - 1) : 1.0;
  p.Fill(rc, MakeColorValue(24, 20, 16));
  const CRect2i in(rc.m_nLeft + 1, rc.m_nTop + 1, rc.m_nRight - 1, rc.m_nBottom - 1);
  // The dark border takes a pixel on each side; a cell less than three pixels wide or high has no
  // room for a bar.
  if (in.m_nRight <= in.m_nLeft || in.m_nBottom <= in.m_nTop) return;
  double red = 1.0 - share, green = share;
  // Here the rows carry the fill level and the columns the colour, so the colour no longer follows
  // the share: the first column is fully red and the last fully green.
  if (!bColumnsStep && columns > 1) {
    red = 1.0 - static_cast<double>(column) / (columns - 1);
    green = 1.0 - red;
  }
  const uint32_t colour = MakeColorValue(static_cast<int>(60 + 180 * red), static_cast<int>(60 + 170 * green), 40);
  const int w = in.m_nRight - in.m_nLeft, h = in.m_nBottom - in.m_nTop;
  if (w >= h) {
    // Rounds to the nearest pixel: 30 pixels at a share of 0.75 give 22.5 and so 23. A square cell
    // also takes this branch and fills from the left.
    const int n = static_cast<int>(w * share + 0.5);
    if (n > 0) p.Fill(CRect2i(in.m_nLeft, in.m_nTop, in.m_nLeft + n, in.m_nBottom), colour);
  } else {
    const int n = static_cast<int>(h * share + 0.5);
    if (n > 0) p.Fill(CRect2i(in.m_nLeft, in.m_nBottom - n, in.m_nRight, in.m_nBottom), colour);
  }
}

}  // namespace

// The 32-bit FNV-1a hash of the lower-cased name: spelling a name in other capitals keeps its
// picture the same. The product is meant to wrap, which unsigned arithmetic allows.
uint32_t SeedOfName(const std::string& name) {
  uint32_t h = 2166136261u;
  for (char c : Lower(name)) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

// What the number means depends on the kind: a direction for arrows, the row count for gauges and
// title glows, a flag's number, or a colour for flag fields. Other kinds get 0.
int IndexOfPicture(const std::string& path, PictureKind kind, int rows) {
  // Cuts off the folders at either kind of slash. Without a slash find_last_of returns npos, and
  // npos + 1 wraps to 0, so the whole path is kept.
  const std::string name = Lower(path.substr(path.find_last_of("\\/") + 1));
  switch (kind) {
    case PictureKind::Arrow:
      return ArrowDirection(name);
    case PictureKind::TitleGlow:
    case PictureKind::Gauge:
      return rows;
    case PictureKind::Flag: {
      for (const char* pszWord : {"nationflag", "nationbanner"}) {
        const size_t at = name.find(pszWord);
        // Reads the digits directly after the word: "nationflag07.bmp" gives 7. atoi returns 0
        // when something other than a number follows.
        if (at != std::string::npos) return std::atoi(name.c_str() + at + std::strlen(pszWord));
      }
      return 0;
    }
    case PictureKind::FlagField:
      // The small ("...mini") and the large background ("...<word>.bmp"): colour 18's empty word
      // first ("...bkgndmini" names no other colour), then the longest words: "green_cyan"
      // before "green".
      for (int c = 18; c >= 0; --c) {
        // The ending is part of the match, so "bkgndgreen.bmp" is not found in a name that goes on
        // with "_cyan" after "green". A name that matches no word ends up as colour 0.
        const std::string word = std::string("bkgnd") + Lower(FILE_GetColourWord(c));
        if (Has(name, (word + "mini").c_str()) || Has(name, (word + ".bmp").c_str())) return c;
      }
      return 0;
    default:
      return 0;
  }
}

PictureKind KindOfPicture(const std::string& path, int cellWidth, int cellHeight) {
  const std::string name = Lower(path.substr(path.find_last_of("\\/") + 1));
  if (cellWidth >= 800 && cellHeight >= 600) return PictureKind::Screen;
  if (Has(name, "game_title_bkgnd") || Has(name, "title_text")) return PictureKind::TitleGlow;
  if (Has(name, "game_title")) return PictureKind::Title;
  if (Has(name, "nationflagbkgnd")) return PictureKind::FlagField;
  // The banners are the nations' flags too, in the buttons' states.
  if (Has(name, "nationflag") || Has(name, "nationbanner")) return PictureKind::Flag;
  // A holder is where a portrait goes: empty, it shows no one.
  if (Has(name, "portraitholder")) return PictureKind::Holder;
  if (Has(name, "portrait")) return PictureKind::Portrait;
  if (Has(name, "checkbox")) return PictureKind::CheckBox;
  if (Has(name, "selection_button")) return PictureKind::Choice;
  // The options dialog's label plates and headings and the load dialog's slot elements only
  // carry texts. The Irda build makes its option tabs and pause-menu buttons of the same picture,
  // and its slot elements show only the first cell, piled on one another: that cell carries its
  // text alone and the second, the pressed one, is the button's plate.
  if (Has(name, "options_btn_menuitem"))
    return GAME_IsIrda() ? PictureKind::PressPlate : PictureKind::Carrier;
  if (Has(name, "cmd_btn")) return PictureKind::PushButton;
  if (Has(name, "sliding_bar")) return PictureKind::SliderBar;
  if (Has(name, "slider")) return PictureKind::SliderKnob;
  if (Has(name, "entrybar")) return PictureKind::EntryBar;
  if (Has(name, "redslot")) return PictureKind::Progress;
  if (Has(name, "moralestrengthbar") || Has(name, "ifchealthbar") || Has(name, "ifcfatiguebar"))
    return PictureKind::Gauge;
  if (Has(name, "save_slots")) return PictureKind::Slot;
  if (Has(name, "scroll") || Has(name, "btn_next") || Has(name, "btn_prev") ||
      Has(name, "arrow"))
    return PictureKind::Arrow;
  // The army information panel is a plain panel: its fields, menu and portraits lie all over it.
  if (Has(name, "armyinterface")) return PictureKind::Panel;
  if (Has(name, "icon_") && !Has(name, "icon_bkgnd")) return PictureKind::Emblem;
  if (Has(name, "btn") || Has(name, "button")) return PictureKind::Button;
  return PictureKind::Panel;
}

void DrawInterfaceCell(CPaint& p, const std::string& path, PictureKind kind, const CRect2i& rc,
                       int column, int row, int columns, uint32_t seed, int index) {
  const int state = StateOf(column, columns);
  const uint32_t cellSeed = seed + 977u * static_cast<uint32_t>(row * columns + column);
  switch (kind) {
    case PictureKind::Screen:
      PaintScreen(p, ScreenScene::Loading, seed);
      if (rc.m_nBottom - rc.m_nTop == 768) PaintScreenBar(p, rc);
      return;
    case PictureKind::Panel:
      PanelCell(p, rc, seed, Has(Lower(path), "dlgpalace_actionpanel.bmp"));
      return;
    case PictureKind::Button:
    case PictureKind::Slot:
      Plate(p, rc, state, seed);
      return;
    case PictureKind::Arrow:
      ArrowCell(p, rc, state, seed, index);
      return;
    case PictureKind::CheckBox:
      CheckBoxCell(p, rc, column, seed);
      return;
    case PictureKind::Choice:
      ChoiceCell(p, rc, column);
      return;
    case PictureKind::SliderBar:
      p.Gradient(rc, MakeColorValue(20, 16, 12), MakeColorValue(60, 48, 36), true);
      p.Bevel(rc, 2, 0.5, true);
      return;
    case PictureKind::SliderKnob:
      p.Gradient(rc, palette::kGoldLight, palette::kGoldDark, false);
      p.Bevel(rc, 2, 0.4);
      p.Fill(CRect2i((rc.m_nLeft + rc.m_nRight) / 2 - 1, rc.m_nTop + 4,
                     (rc.m_nLeft + rc.m_nRight) / 2 + 1, rc.m_nBottom - 4),
             palette::kGoldDark);
      return;
    case PictureKind::EntryBar:
      p.Mottle(rc, MakeColorValue(16, 12, 10), MakeColorValue(40, 32, 26), cellSeed, 20.0f, 3);
      p.Bevel(rc, 2, 0.6, true);
      if (column == 1) p.Bevel(Inset(rc, 2), 1, 1.5);  // the active bar glows at its edge
      return;
    case PictureKind::Gauge:
      GaugeCell(p, rc, column, row, columns, index);
      return;
    case PictureKind::Progress:
      // A red slot with a light edge at its left, so cells in a row read as separate.
      p.Gradient(rc, MakeColorValue(220, 60, 40), MakeColorValue(110, 16, 12), true);
      p.Fill(CRect2i(rc.m_nLeft, rc.m_nTop, rc.m_nLeft + 1, rc.m_nBottom), palette::kGoldLight);
      return;
    case PictureKind::Flag:
      p.Flag(rc, index % 18, index);
      if (state == 1) p.Bevel(rc, 2, 0.5);
      if (state == 2) p.Bevel(rc, 2, 0.5, true);
      return;
    case PictureKind::FlagField:
      p.Gradient(rc, ShadeColour(NationColour(index), column ? 1.3 : 1.1),
                 ShadeColour(NationColour(index), column ? 1.0 : 0.8), true);
      p.Bevel(rc, 1, 0.4);
      return;
    case PictureKind::Portrait:
      PortraitCell(p, rc, seed);
      return;
    case PictureKind::Holder:
      // A dark recess in a gold frame.
      p.Gradient(rc, MakeColorValue(46, 38, 30), MakeColorValue(20, 16, 12), true);
      p.Bevel(Inset(rc, 2), 3, 0.6, true);
      p.GoldFrame(rc, 2);
      return;
    case PictureKind::Carrier:
      p.Fill(rc, kKeyColour);
      return;
    case PictureKind::PressPlate:
      if (column == 0)
        p.Fill(rc, kKeyColour);
      else
        Plate(p, rc, 1, seed);
      return;
    case PictureKind::PushButton:
      PushButtonCell(p, rc, state, seed);
      return;
    case PictureKind::Emblem:
      if (Has(Lower(path), "stamp"))
        p.Fill(rc, kKeyColour);  // a seal pressed on the dialog itself
      else if (Has(Lower(path), "icon_big"))
        PanelCell(p, rc, seed);  // on a plate of their own
      else
        p.Fill(rc, MakeColorValue(34, 26, 20));
      EmblemCell(p, rc, Lower(path), column, row, columns);
      return;
    case PictureKind::Title:
      TitleCell(p, rc, seed);
      return;
    case PictureKind::TitleGlow:
      TitleGlowCell(p, rc, row, std::max(index, 1));
      return;
  }
}

// Paints from back to front: sky, sun, clouds, three hill ranges with castle and trees, ground
// texture, and darkened edges last. Light selects the colours: 0 dawn, 1 dusk, 2 day; other values
// are clamped to these because they index the colour arrays.
void PaintLandscape(CPaint& p, const CRect2i& rc, uint32_t seed, int light) {
  const double w = Width(rc), h = Height(rc), l = rc.m_nLeft, t = rc.m_nTop;
  const double horizon = t + h * 0.58;
  // Sky: zenith to horizon, by the light.
  const uint32_t zenith[3] = {MakeColorValue(40, 48, 96), MakeColorValue(24, 24, 58),
                              MakeColorValue(70, 120, 190)};
  const uint32_t glow[3] = {MakeColorValue(240, 180, 120), MakeColorValue(200, 100, 70),
                            MakeColorValue(200, 220, 236)};
  const int li = std::clamp(light, 0, 2);
  p.Gradient(CRect2i(rc.m_nLeft, rc.m_nTop, rc.m_nRight, static_cast<int>(horizon)), zenith[li],
             glow[li], true);
  // The sun low over the horizon, with a halo.
  const double sx = l + w * (li == 1 ? 0.72 : 0.3), sy = horizon - h * 0.08;
  p.Disc(sx, sy, h * 0.16, glow[li], 0.25);
  p.Disc(sx, sy, h * 0.06, MakeColorValue(255, 236, 190), 0.9);
  // Clouds: thresholded noise, lit from below. The noise is smooth at the scale of a pixel, so
  // it is taken on every other pixel and interpolated between.
  const CNoise clouds(seed);
  // Dividing x by 180 and y by 60 makes the clouds about three times as wide as high. The grid's
  // lower edge is the same truncated horizon as the loop's below; the two must stay equal, or At
  // reads beyond the samples.
  const CHalfGrid cloudGrid(rc.m_nLeft, rc.m_nTop, rc.m_nRight, static_cast<int>(horizon),
                            [&clouds](int x, int y) {
                              return clouds.Fractal(static_cast<float>(x / 180.0),
                                                    static_cast<float>(y / 60.0), 5);
                            });
  for (int y = rc.m_nTop; y < static_cast<int>(horizon); ++y)
    for (int x = rc.m_nLeft; x < rc.m_nRight; ++x) {
      const float n = cloudGrid.At(x, y);
      if (n > 0.55f) {
        // The opacity rises from nothing at the threshold, so clouds have soft edges: 0.65 gives
        // 0.4 * 0.75 = 0.3, and from 0.8 upwards it stays at 0.75.
        const double a = std::min(1.0, (n - 0.55) * 4.0) * 0.75;
        const double lit = (y - t) / (horizon - t);
        p.Blend(x, y, LerpColor(ShadeColour(zenith[li], 1.6), glow[li], lit), a);
      }
    }
  // Three ranges of hills, far (pale) to near (dark), each with its own ridge.
  const uint32_t ranges[3] = {LerpColor(MakeColorValue(70, 90, 110), glow[li], 0.3),
                              MakeColorValue(52, 70, 48), MakeColorValue(30, 42, 26)};
  // The clouds use seed, the ridges seed + 1 and the grass seed + 2, so that the three do not
  // follow the same pattern.
  const CNoise ridge(seed + 1u);
  for (int r = 0; r < 3; ++r) {
    // Each nearer range starts lower and is flatter: the bases lie 0.02, 0.14 and 0.26 of the
    // height below the horizon, with ridges scaled by 0.16, 0.13 and 0.10 of it.
    const double base = horizon + h * (0.02 + r * 0.12);
    const double amp = h * (0.16 - r * 0.03);
    std::vector<double> poly;
    for (int x = rc.m_nLeft; x <= rc.m_nRight; x += 4) {
      const double n = ridge.Fractal(static_cast<float>(x / (260.0 - r * 40) + r * 17.0),
                                     static_cast<float>(r * 3.0), 4);
      poly.push_back(x);
      poly.push_back(base - amp * n);
    }
    // Closes the outline through the two bottom corners, so each range is filled down to the edge
    // and covers the foot of the one behind it.
    poly.push_back(rc.m_nRight);
    poly.push_back(rc.m_nBottom);
    poly.push_back(rc.m_nLeft);
    poly.push_back(rc.m_nBottom);
    p.Polygon(poly, ranges[r]);
    if (r == 1) {
      // The castle on the middle range, a little right of centre.
      const double cx = l + w * 0.62;
      // The ridge formula above worked out for r = 1: 260 - 40 = 220, offset 17 and second
      // coordinate 3. If the loop's numbers change, these must too, or the castle floats or sinks.
      // The extra 0.01 of the height sets it slightly into the hill.
      const double ground =
          base - amp * ridge.Fractal(static_cast<float>(cx / 220.0 + 17.0), 3.0f, 4) + h * 0.01;
      Castle(p, cx, ground, h * 0.022, ShadeColour(ranges[1], 0.6));
    }
    if (r == 2) {
      // Trees along the nearest range.
      for (int k = 0; k < 40; ++k) {
        const double x = l + w * ridge.Hash(k, 11);
        // Again the ridge formula, here for r = 2: 260 - 80 = 180, offset 34 and second coordinate
        // 6, so each tree stands on the nearest ridge.
        const double y = base - amp * ridge.Fractal(static_cast<float>(x / 180.0 + 34.0), 6.0f, 4);
        const double s = h * (0.02 + 0.02 * ridge.Hash(k, 12));
        p.Polygon({x - s * 0.6, y + s * 0.3, x, y - s * 2.2, x + s * 0.6, y + s * 0.3},
                  ShadeColour(ranges[2], 0.7));
      }
    }
  }
  // Texture over the ground.
  const CNoise grass(seed + 2u);
  const CHalfGrid grassGrid(rc.m_nLeft, static_cast<int>(horizon), rc.m_nRight, rc.m_nBottom,
                            [&grass](int x, int y) {
                              return grass.Fractal(static_cast<float>(x / 40.0),
                                                   static_cast<float>(y / 14.0), 3);
                            });
  for (int y = static_cast<int>(horizon); y < rc.m_nBottom; ++y)
    for (int x = rc.m_nLeft; x < rc.m_nRight; ++x) {
      const float n = grassGrid.At(x, y);
      // The weight of 0.15 tints only lightly, so the hills, castle and trees already painted
      // below the horizon still show through.
      p.Blend(x, y, LerpColor(palette::kShadow, MakeColorValue(110, 130, 70), n), 0.15);
    }
  p.Vignette(rc, 0.55);
}

void PaintScreenBar(CPaint& p, const CRect2i& rc) {
  const CRect2i framed(rc.m_nLeft, rc.m_nTop, rc.m_nRight, rc.m_nBottom - kScreenBarHeight);
  p.Fill(CRect2i(rc.m_nLeft, framed.m_nBottom, rc.m_nRight, rc.m_nBottom), palette::kShadow);
  p.GoldFrame(framed, 8);
}

void PaintScreen(CPaint& p, ScreenScene scene, uint32_t seed) {
  const CRect2i all = p.Bounds();
  switch (scene) {
    case ScreenScene::Menu:
      PaintLandscape(p, all, seed, 1);
      p.GoldFrame(all, 8);
      return;
    case ScreenScene::Intro: {
      PaintLandscape(p, all, seed, 0);
      p.GoldFrame(all, 8);
      TextStyle title;
      title.face = Face::SerifBold;
      title.size = 96;
      title.colour = palette::kGoldLight;
      title.shadow = true;
      title.shadowColour = palette::kShadow;
      p.TextCentred(CRect2i(0, 60, all.m_nRight, 220), "VELMAR", title);
      return;
    }
    case ScreenScene::Credits: {
      p.Stone(all, seed, 48);
      p.Vignette(all, 0.6);
      // The credits are laid out for a canvas of 1024 by 768: the panel runs from 212 to 812,
      // which centres it on 512.
      PanelCell(p, CRect2i(212, 90, 812, 680), seed + 3u);
      TextStyle title;
      title.face = Face::SerifBold;
      title.size = 56;
      title.colour = palette::kGoldLight;
      title.shadow = true;
      p.TextCentred(CRect2i(212, 110, 812, 190), "VELMAR", title);
      // The credit lines: who made what, by role.
      struct Credit {
        const char* role;
        const char* who;
      };
      const Credit credits[] = {
          {"Design and programming", "The Velmar team"},
          {"Pictures, figures and films", "Drawn by the sample data tool"},
          {"Music and sound", "Tones of the sample set"},
          {"Testing", "Everyone who played it"},
      };
      TextStyle role;
      role.face = Face::SerifBold;
      role.size = 22;
      role.colour = palette::kGold;
      role.shadow = true;
      TextStyle who = role;
      who.face = Face::Sans;
      who.size = 18;
      who.colour = palette::kParchmentLight;
      int y = 210;
      for (const Credit& c : credits) {
        p.TextCentred(CRect2i(212, y, 812, y + 30), c.role, role);
        p.TextCentred(CRect2i(212, y + 30, 812, y + 56), c.who, who);
        // The four entries start at 210, 296, 382 and 468, and the last ends at 524. A fifth would
        // run from 554 to 610 and into the banners, which begin at 600.
        y += 86;
      }
      // The nations' banners along the foot of the panel.
      for (int n = 0; n < 9; ++n) {
        // Nine banners 44 wide at steps of 60 reach from 250 to 774, which leaves 38 pixels to the
        // panel's edge on both sides.
        const int left = 250 + n * 60;
        p.Flag(CRect2i(left, 600, left + 44, 650), n * 2 % 18, n);
      }
      p.GoldFrame(all, 8);
      return;
    }
    case ScreenScene::Loading: {
      // The loading screens show three landscapes (dawn, dusk, day) in turn: each is painted
      // once per run and copied, which keeps the tool quick.
      const int light = static_cast<int>(seed % 3);
      CMyImage& img = p.Image();
      // Lives until the program ends and is used without a lock, so loading screens must be
      // painted from one thread at a time.
      static std::map<std::tuple<int, int, int, int>, std::vector<uint8_t>> s_painted;
      // The light stands for the whole scene, because the landscape below is painted with a seed
      // made from the light alone. Size and format belong to the key because the raw bytes fit
      // only a canvas of the same layout.
      const auto key = std::make_tuple(light, img.m_nWidth, img.m_nHeight, img.m_nFormat);
      const size_t bytes = static_cast<size_t>(img.m_nPitch) * static_cast<size_t>(img.m_nHeight);
      auto it = s_painted.find(key);
      // Comparing the byte counts also catches a canvas of the same size and format with another
      // pitch; it is then painted anew and replaces the stored copy.
      if (it != s_painted.end() && it->second.size() == bytes) {
        std::memcpy(img.m_pPixels, it->second.data(), bytes);
        return;
      }
      PaintLandscape(p, all, 0x10ADu + static_cast<uint32_t>(light), light);
      p.GoldFrame(all, 8);
      // Stored before the caller adds anything, so the titles of WriteTitledScreen never get into
      // the copies.
      s_painted[key].assign(img.m_pPixels, img.m_pPixels + bytes);
      return;
    }
  }
}

bool WriteTitledScreen(const std::string& dir, const std::string& rel, const char* pszTitle,
                       const CRect2i& box, const TextStyle& style, std::string* error) {
  CMyImage img;
  if (!MakeCanvas(img, 1024, 768)) {
    if (error) *error = rel;
    return false;
  }
  CPaint paint(img);
  PaintScreen(paint, ScreenScene::Loading, SeedOfName(rel));
  PaintScreenBar(paint, paint.Bounds());
  paint.TextCentred(box, pszTitle, style);
  if (FAILED(img.Save(PrepareSamplePath(dir, rel).c_str()))) {
    if (error) *error = dir + "/" + rel;
    return false;
  }
  return true;
}

}  // namespace sampledata
