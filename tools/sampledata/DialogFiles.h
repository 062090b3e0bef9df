// Sample pictures of the common dialogs: question and pop-up backgrounds, the ok, cancel,
// scroll, selection and list-row buttons in their cells, the stamp, the text-entry bar, the
// loading screens and their progress cell, the file picker, the option panels, nation flags,
// portraits in their sizes and the person status icons.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine2d/image/MyImage.h"
#include "foundation/geometry/Rect2i.h"

namespace sampledata {

// The two panels most pop-ups stand on, one size wherever a table names them. The question
// panel (file 3457: the engagement frame in Irda) holds its Yes and No buttons at 298 down. The
// default panel (file 3724, "dlg_bkgnd_default"), opened at (213, 171), ends on the screen's right
// edge; it holds the questions' buttons at 298 down too, and the persons strip at (72, 211).
constexpr int kQuestionPanelWidth = 600;
constexpr int kQuestionPanelHeight = 340;
// The engagement frame (file 3457, the question panel of the flagged variants too, and the castle
// form 3458): the command prompt's right portrait stands 200 right of the other side's panel at
// x 332, 64 wide, and its frame lines lie within 13 of the edge.
constexpr int kEngagementPanelWidth = 640;
constexpr int kDefaultPanelWidth = 811;
constexpr int kDefaultPanelHeight = 340;
// The cell width of the questions' ok and cancel buttons (files 215 and 216) outside Irda, whose
// questions set their two buttons 75 pixels apart and so take narrower ones.
constexpr int kQuestionButtonWidth = 90;
constexpr int kIrdaQuestionButtonWidth = 70;

// One picture: its game path (variant folder included), cell size and cells.
// The small portrait: the engagement prompt stands it 77 above the army's flag and 200 right of
// the other side's panel, the civil rewards chart in cells 85 wide with the castle name 90 below.
constexpr int kSmallPortraitWidth = 64;
constexpr int kSmallPortraitHeight = 76;

struct DialogPicture {
  std::string path;
  int cellWidth;
  int cellHeight;
  int columns;
  int rows;
  bool keyed;  // a one-pixel border of the key colour (pixel (0, 0)) around each cell
  // The key colour of a keyed picture: a picture that some dialogs show without its key gets a
  // dark one, which then reads as an outline.
  uint32_t keyColour = MakeColorValue(255, 0, 255);
  // The word a button's picture carries on each cell, for buttons that have no caption of their
  // own; on a panel, its title over a painted scene (null: none).
  const char* word = nullptr;
  // Not empty: the picture is clear (32 bits, alpha 0) but for a panel in this rectangle, so that
  // what lies under the dialog shows around its panel.
  CRect2i panel = CRect2i();
};
// Draws the picture's cells in the interface style (InterfaceArt.h: the kind of picture comes
// from its name; button columns are the states) and writes it, as BMP or (".jpg") JPEG.
bool WritePicture(const std::string& dir, const DialogPicture& pic, std::string* error);
// The pictures, behind the running variant's folder.
std::vector<DialogPicture> DialogPictures();

// Flag numbers the sample set has flags for (full size and "Mini").
constexpr int kSampleFlagCount = 10;
// The flag numbers of the sample campaign's nations (each nation flies the flag of its id).
inline constexpr int kSampleNationFlags[] = {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 22, 24};

// Writes them for the running variant under `dir` (tests of the other variants' layouts).
bool WriteDialogPictures(const std::string& dir, std::string* error);
// Writes them for the Brask build under `dir`.
bool WriteDialogFiles(const std::string& dir, std::string* error);

}  // namespace sampledata
