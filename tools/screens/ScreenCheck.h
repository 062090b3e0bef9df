// What a person sees of a composed 2D frame, checked: every picture and text inside the screen, no
// two texts on one another, no picture drawn over a text it does not carry. A text is checked by
// its ink (the pixels its letters colour), so the empty line space below a line does not count.
// A text on its own plate, a marker over its panel or a dialog over the screen behind it stack on
// purpose: a picture beneath a text, or a text's own carrier, is no finding, and each dialog is
// checked apart from the layers under it. A text that begins with "#" (the number of a text block
// the data set lacks, "#7174", or "#0" for a missing key) or that names a text key stands for a
// text the data set lacks. A dialog drawn on a background picture (its frame) keeps what it shows
// inside that picture: a button or a panel that stands past the frame hangs in the air over the
// screen behind. Two buttons of one layer never paint the same pixel: a player could not tell
// which one a click takes. A strip of pictures that slides through a window of its dialog shows
// them only inside that window: what lies past it must be covered by a picture drawn over the
// strip. A button's plate (a picture of several state cells) shows what it is for: a plate whose
// cells hold no mark inside their border (no sharp edge of a word or an icon, only a plain
// plate's grain and shading) with no caption and nothing drawn on it is blank. The composed frame
// is checked for the colour key left visible.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CDDDialog;
class CMyImage;
class CDDSprite;
class CRenderObj;
class CScene;
class CTextBlock;

namespace screens {

class CShotRenderer;

struct SBox {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool Empty() const { return right <= left || bottom <= top; }
  bool Overlaps(const SBox& o) const {
    return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
  }
  SBox Intersect(const SBox& o) const;
};

enum class EFinding {
  Outside,
  OutsideFrame,
  TextsOverlap,
  PictureCoversText,
  MissingText,
  ColourKeyShown,
  ButtonsOverlap,
  OutsideWindow,
  TextUnderScrollBar,
  BlankPlate,
  OnFrameLine,
  PortraitOverText
};

struct SFinding {
  EFinding kind;
  std::string text;  // one line for a person
};

class CScreenCheck {
 public:
  CScreenCheck(int nScreenWidth, int nScreenHeight);
  ~CScreenCheck();
  CScreenCheck(const CScreenCheck&) = delete;
  CScreenCheck& operator=(const CScreenCheck&) = delete;

  // The scene's own sprites and texts, then each dialog of its dialog chain as a layer of its
  // own (from a full-screen dialog on only what the renderer draws).
  std::vector<SFinding> CheckScene(CScene& scene);
  // The composed frame: pixels of the colour key (magenta) that a picture left unmasked.
  std::vector<SFinding> CheckFrame(const CMyImage& frame);
  // One dialog and its nested dialogs.
  std::vector<SFinding> CheckDialog(CDDDialog& dialog);

  // Sprites whose own pictures stand past the screen's bottom edge on purpose (panels lowered to a
  // strip); the findings of the scenes checked next leave their cut pictures out.
  void SetDrawers(std::vector<int32_t> ids) { m_drawers = std::move(ids); }
  // Sprites that scroll a list (its arrows and bar): a text of the layer whose ink they share a
  // pixel with, above them or beneath, is cut by them for the player.
  void SetScrollBars(std::vector<int32_t> ids) { m_scrollBars = std::move(ids); }
  // Whether the screens checked next are looked at for blank plates (the default: not).
  void SetPlatesChecked(bool bChecked) { m_bPlatesChecked = bChecked; }
  // Sprites that are slots a player fills (a free title's place): empty, they are no blank plate.
  void SetOpenSlots(std::vector<int32_t> ids) { m_openSlots = std::move(ids); }
  // Whether the dialogs of the scenes checked next stand on a frame, their background (the
  // default): what they show must keep inside it.
  void SetFramed(bool bFramed) { m_bFramed = bFramed; }
  // Sprites that show a person's portrait: a portrait is nobody's plate, so a text it shares a
  // pixel with is covered by it (drawn over it) or crosses the face (drawn on it).
  void SetPortraits(std::vector<int32_t> ids) { m_portraits = std::move(ids); }

  // The pixels the text's letters colour when its top-left is at (x, y) (empty for no text).
  SBox MeasureInk(CTextBlock& block, int32_t x, int32_t y);

 private:
  struct SLayer;
  // Where a scrolling scene's field shows on the screen: screen = field + (dx, dy).
  struct SFieldView {
    int32_t dx = 0, dy = 0;
  };
  // A strip's window (screen coordinates) and the pictures that slide through it.
  struct SStripWindow {
    SBox window;
    std::vector<const CDDSprite*> sprites;
  };
  // pFrame: the rectangle of the layer's frame picture that all it shows must keep inside (null:
  // the layer has no frame).
  // pBackground: the layer's background picture (screen coordinates), whose frame lines what the
  // layer shows keeps off (null: none).
  void CheckLayer(const std::string& layerName, CRenderObj* const* ppObjects, int nCount,
                  const SBox* pFrame, const SFieldView* pField, const SStripWindow* pStrip,
                  std::vector<SFinding>& out, const CDDDialog* pBackground = nullptr);
  // Buttons and texts on the frame lines of the background or of an inner frame across it that
  // they stand on, and portraits on the background's frame.
  void CheckFrameLines(const std::string& layerName, const SLayer& layer, const CDDDialog* pBackground,
                       std::vector<SFinding>& out);
  bool IsPortrait(const CDDSprite& sprite) const;
  void CheckPortraits(const std::string& layerName, const SLayer& layer, std::vector<SFinding>& out);
  void AddDialogChain(CDDDialog* pDialog, const std::string& name, std::vector<SFinding>& out);

  int32_t m_nWidth, m_nHeight;
  std::vector<int32_t> m_drawers;
  std::vector<int32_t> m_scrollBars;
  std::vector<int32_t> m_portraits;
  std::vector<int32_t> m_openSlots;
  bool m_bFramed = true;
  bool m_bPlatesChecked = false;
  std::unique_ptr<CShotRenderer> m_pScratch;  // texts are measured here, one at a time
};

const char* FindingName(EFinding kind);

}  // namespace screens
