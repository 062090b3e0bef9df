// The interface pictures of the sample data set, drawn with the drawing kit (Paint.h) in one
// style: dark leather panels in gold frames that light text reads well on, bevelled stone
// buttons whose cells show the states (normal, under the mouse, pressed; off and on for check
// boxes), heraldic flags, small emblems, and painted landscapes behind the full screens.
#pragma once

#include <cstdint>
#include <string>

#include "engine2d/image/MyImage.h"
#include "foundation/geometry/Rect2i.h"

namespace sampledata {

struct TextStyle;

class CPaint;

// The rows at the foot of a 1024 x 768 screen picture left as a dark bar below its frame: the
// screens put their tooltips and their bottom row of buttons (OK, Help, Record) there.
constexpr int kScreenBarHeight = 24;

// What a picture shows, found from its file name and cell size.
enum class PictureKind {
  Screen,      // a full-screen background
  Panel,       // a dialog background, pop-up, frame or panel
  Button,      // a plate in its states
  Arrow,       // a button with an arrow (scroll, previous/next, left/right)
  CheckBox,    // off, then on
  Choice,      // a round marker of one choice among several: empty, then chosen
  SliderBar,   // the groove of a slider
  SliderKnob,  // the knob
  EntryBar,    // a sunken text field
  Slot,        // a saved-game slot plate
  Flag,        // a nation flag in its states
  FlagField,   // a nation colour's flag background
  Portrait,    // a person's bust
  Holder,      // an empty place for a portrait
  Emblem,      // small icons: stars, rank and status marks, crowns, seals
  Progress,    // the loading bar's cell
  Title,       // the game's title banner
  TitleGlow,   // the frames of the light that passes over the title
  Carrier,     // a place that only carries a text: nothing of it shows (all colour key)
  PressPlate,  // a text that shows a plate only when pressed: the first cell is all colour key
  PushButton,  // a small round button that acts at once
  Gauge,       // a bar in its steps, the first full and the last empty (strength, health, fatigue)
};

PictureKind KindOfPicture(const std::string& path, int cellWidth, int cellHeight);

// Draws the cell (column, row) of the picture at `path` (of the kind) into the rectangle; `seed`
// varies the noise from picture to picture, `index` says what the picture shows: the flag
// number, the nation colour, the arrow's direction (0 up, 1 right, 2 down, 3 left) or the
// number of frames.
void DrawInterfaceCell(CPaint& paint, const std::string& path, PictureKind kind, const CRect2i& rc,
                       int column, int row, int columns, uint32_t seed, int index);
// The index DrawInterfaceCell needs for a picture, read from its file name (and rows).
int IndexOfPicture(const std::string& path, PictureKind kind, int rows);

// The full-screen backgrounds: a landscape at dusk behind the main menu, at dawn behind the intro,
// the stone hall of the credits and farewell screen, the loading screens' landscapes.
enum class ScreenScene { Menu, Intro, Credits, Loading };
void PaintScreen(CPaint& paint, ScreenScene scene, uint32_t seed);
// The foot of a screen picture made its dark bar, the frame drawn again above it.
void PaintScreenBar(CPaint& paint, const CRect2i& rc);
// A loading screen's landscape (1024 x 768) with the title centred in the box, saved as `rel` in
// the set's folder; false, naming the file in `error`, when it cannot be made or written.
bool WriteTitledScreen(const std::string& dir, const std::string& rel, const char* pszTitle,
                       const CRect2i& box, const TextStyle& style, std::string* error);

// A painted landscape in the rectangle: sky (dawn, dusk or day by `light` 0, 1, 2), clouds,
// three ranges of hills, a castle on the middle one and trees on the nearest.
void PaintLandscape(CPaint& paint, const CRect2i& rc, uint32_t seed, int light);

// A seed made from a file name, so each picture has noise of its own.
uint32_t SeedOfName(const std::string& name);

}  // namespace sampledata
