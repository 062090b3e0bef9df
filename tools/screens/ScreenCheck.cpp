#include "screens/ScreenCheck.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstdio>
#include <iterator>

#include "campaigndlg/DDDlgSpriteStrip.h"
#include "engine2d/image/MyImage.h"
#include "engine2d/scene/DDBkgnd.h"
#include "engine2d/scene/DDCmdBtn.h"
#include "engine2d/scene/DDDialog.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/DDScrollScene.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/RenderObj.h"
#include "engine2d/scene/Scene.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/FontManager.h"
#include "engine2d/text/GameFont.h"
#include "platform/CodePage.h"
#include "screens/FrameLines.h"
#include "screens/ShotRenderer.h"

namespace screens {

namespace {

// The scratch picture texts are measured in, and where a text's top-left goes in it: room for
// ink left of and above the text's position (shadows, overhangs, a centred line wider than its
// box).
constexpr int kScratchWidth = 2048;
constexpr int kScratchHeight = 1024;
constexpr int kScratchOrigin = 64;

// Two grounds that no text is drawn in both of: a pixel that differs from either is ink.
constexpr uint32_t kGroundA = MakeColorValue(1, 2, 3);
constexpr uint32_t kGroundB = MakeColorValue(250, 251, 252);

// Ink changes a pixel clearly; blending a clear pixel of a glyph's cell may leave the ground a
// step darker.
bool Differs(uint32_t a, uint32_t b) {
  for (int shift : {0, 8, 16}) {
    const int ca = static_cast<int>((a >> shift) & 0xFF), cb = static_cast<int>((b >> shift) & 0xFF);
    if (std::abs(ca - cb) > 8) return true;
  }
  return false;
}

std::string Describe(const CTextBlock& block) {
  std::string text = plat::WideToAnsi(block.GetText());
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  return "\"" + text + "\"";
}

// A text a person cannot read: the text manager's stand-in for a block the data set has no text
// for ("#" and the block's number, "#0" for a key the data set lacks), or a text key itself
// ("LOCALTEXT_STD_...", "BTTL_POPUP_..."): a word of capitals and digits joined by underscores.
bool ShowsPlaceholder(const CTextBlock& block) {
  const std::string text = plat::WideToAnsi(block.GetText());
  if (!text.empty() && text[0] == '#') return true;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = start;
    int underscores = 0, letters = 0;
    bool lower = false;
    while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_')) {
      if (text[end] == '_') ++underscores;
      if (std::isalpha(static_cast<unsigned char>(text[end]))) ++letters;
      if (std::islower(static_cast<unsigned char>(text[end]))) lower = true;
      ++end;
    }
    const std::string word = text.substr(start, end - start);
    if (word.rfind("LOCALTEXT_", 0) == 0) return true;
    if (underscores >= 1 && letters >= 6 && !lower) return true;
    start = end + 1;
  }
  return false;
}

std::string BoxText(const SBox& b) {
  char sz[64];
  std::snprintf(sz, sizeof sz, "(%d, %d)-(%d, %d)", b.left, b.top, b.right, b.bottom);
  return sz;
}

}  // namespace

SBox SBox::Intersect(const SBox& o) const {
  return SBox{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
              std::min(bottom, o.bottom)};
}

const char* FindingName(EFinding kind) {
  switch (kind) {
    case EFinding::Outside:
      return "outside the screen";
    case EFinding::OutsideFrame:
      return "outside the dialog's frame";
    case EFinding::TextsOverlap:
      return "texts overlap";
    case EFinding::PictureCoversText:
      return "picture covers a text";
    case EFinding::MissingText:
      return "text missing from the data";
    case EFinding::ColourKeyShown:
      return "colour key left visible";
    case EFinding::ButtonsOverlap:
      return "buttons overlap";
    case EFinding::OutsideWindow:
      return "picture outside the strip's window";
    case EFinding::TextUnderScrollBar:
      return "text under a scroll bar";
    case EFinding::BlankPlate:
      return "blank plate";
    case EFinding::OnFrameLine:
      return "on the window's frame";
    case EFinding::PortraitOverText:
      return "portrait over a label";
  }
  return "?";
}

CScreenCheck::CScreenCheck(int nScreenWidth, int nScreenHeight)
    : m_nWidth(nScreenWidth),
      m_nHeight(nScreenHeight),
      m_pScratch(std::make_unique<CShotRenderer>(kScratchWidth, kScratchHeight)) {}

CScreenCheck::~CScreenCheck() = default;

SBox CScreenCheck::MeasureInk(CTextBlock& block, int32_t x, int32_t y) {
  SBox ink;
  CMyImage* pBuffer = m_pScratch->m_pImageBuffer;
  CGameFont* pFont = FindOrLoadFont(g_FontManager, block.m_nFontID);
  if (!pBuffer || !pFont || block.GetTextLength() == 0) return ink;
  // The area the text can colour: its lines in its box, with the margins of the origin.
  const int n = block.GetTextLength();
  std::vector<char16_t> wrapped(static_cast<size_t>(2 * n + 2), u'\0');
  m_pScratch->WrapTextBlockText(&block, wrapped.data(), 2 * n + 1);
  const CSize2i size = pFont->GetTextSize(wrapped.data(), TEXTSIZE_WIDEST);
  const int lines = std::max(1, size.m_nCY / std::max(1, pFont->GetLineHeight()));
  const int w = std::min(kScratchWidth, kScratchOrigin * 2 + std::max(size.m_nCX, block.m_nWidth));
  const int h = std::min(kScratchHeight,
                         kScratchOrigin * 2 + lines * std::max(1, pFont->GetLineHeight()));
  const int32_t x0 = block.m_nX, y0 = block.m_nY;
  const uint32_t flags = block.m_dwFlags;
  const float alpha = block.m_fAlpha;
  block.m_nX = kScratchOrigin;
  block.m_nY = kScratchOrigin;
  block.m_dwFlags &= ~(RF_HIDDEN | RF_TRANSLUCENT);
  block.m_fAlpha = 1.0f;
  std::vector<uint8_t> inked(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  for (uint32_t ground : {kGroundA, kGroundB}) {
    for (int py = 0; py < h; ++py)
      for (int px = 0; px < w; ++px) pBuffer->SetPixel(px, py, ground);
    m_pScratch->RenderTextBlock(&block);
    for (int py = 0; py < h; ++py)
      for (int px = 0; px < w; ++px)
        if (Differs(pBuffer->GetPixelColor(px, py), ground))
          inked[static_cast<size_t>(py) * static_cast<size_t>(w) + static_cast<size_t>(px)] = 1;
  }
  block.m_nX = x0;
  block.m_nY = y0;
  block.m_dwFlags = flags;
  block.m_fAlpha = alpha;
  bool any = false;
  for (int py = 0; py < h; ++py)
    for (int px = 0; px < w; ++px) {
      if (!inked[static_cast<size_t>(py) * static_cast<size_t>(w) + static_cast<size_t>(px)])
        continue;
      if (!any) {
        ink = SBox{px, py, px + 1, py + 1};
        any = true;
      }
      ink.left = std::min(ink.left, px);
      ink.top = std::min(ink.top, py);
      ink.right = std::max(ink.right, px + 1);
      ink.bottom = std::max(ink.bottom, py + 1);
    }
  if (!any) return SBox{};
  const int32_t dx = x - kScratchOrigin, dy = y - kScratchOrigin;
  return SBox{ink.left + dx, ink.top + dy, ink.right + dx, ink.bottom + dy};
}

struct CScreenCheck::SLayer {
  struct SPicture {
    const CDDSprite* pSprite;
    SBox box;
    int order;
    int32_t dx = 0, dy = 0;  // from the sprite's own place to where it shows on the screen
    bool bField = false;     // a picture of the scrolling field, not of the interface over it
  };
  struct SText {
    std::string name;
    SBox ink;
    int order;
    const CDDSprite* pCarrier;
    bool bPlaceholder;
  };
  std::vector<SPicture> pictures;
  std::vector<SText> texts;
};

namespace {

std::string SpriteName(const CDDSprite& sprite) { return "sprite " + std::to_string(sprite.m_nID); }

// Does the sprite's shown cell colour any pixel of the box (screen coordinates; the sprite shows
// (dx, dy) from its own place)?
bool CoversAny(const CDDSprite& sprite, const SBox& box, int32_t dx = 0, int32_t dy = 0) {
  for (int32_t y = box.top; y < box.bottom; ++y)
    for (int32_t x = box.left; x < box.right; ++x)
      if (!sprite.PtIsTransparent(x - sprite.m_nX - dx, y - sprite.m_nY - dy)) return true;
  return false;
}

// Drawn translucent without any opacity: shown, and seen by nobody.
bool Invisible(const CRenderObj& obj) { return (obj.m_dwFlags & RF_TRANSLUCENT) && obj.m_fAlpha <= 0.0f; }

// The part of the sprite's box its shown cell paints (screen coordinates; empty when it paints
// nothing): a plate whose cell is clear at its edges is no more than what it paints.
SBox PaintedBox(const CDDSprite& sprite, const SBox& box) {
  SBox painted;
  bool any = false;
  for (int32_t y = box.top; y < box.bottom; ++y)
    for (int32_t x = box.left; x < box.right; ++x) {
      if (sprite.PtIsTransparent(x - sprite.m_nX, y - sprite.m_nY)) continue;
      if (!any) painted = SBox{x, y, x + 1, y + 1};
      any = true;
      painted.left = std::min(painted.left, x);
      painted.top = std::min(painted.top, y);
      painted.right = std::max(painted.right, x + 1);
      painted.bottom = std::max(painted.bottom, y + 1);
    }
  return any ? painted : SBox{};
}

// A plate that shows nothing on it: in each of its cells, inside its border (the bevel and the
// lines that run along it), the painted pixels go over from one to the next only by the grain or
// the shading of a plain plate. A word, an arrow, a tick or an emblem has sharp edges: a pixel
// whose right or lower neighbour differs from it by far more than the grain. The fringe of the
// plate's own shape (a round plate on a clear ground) is no mark.
bool PlainPlate(const CDDSprite& sprite) {
  const CDDImageSet* pSet = sprite.m_pImageSet;
  if (!pSet || !pSet->m_pImage || pSet->m_pShrinkData || pSet->m_nRows * pSet->m_nCols < 2 || sprite.m_nWidth < 12 ||
      sprite.m_nHeight < 12)
    return false;
  const int32_t W = sprite.m_nWidth, H = sprite.m_nHeight;
  const CMyImage& img = *pSet->m_pImage;
  auto plain = [&](int32_t nRow, int32_t nCol) {
    CRect2i cell;
    if (FAILED(pSet->GetSrcRect(nRow, nCol, &cell))) return false;
    auto painted = [&](int32_t x, int32_t y) {
      const int32_t px = cell.m_nLeft + x, py = cell.m_nTop + y;
      return x >= 0 && y >= 0 && x < W && y < H && px >= 0 && py >= 0 && px < img.m_nWidth && py < img.m_nHeight &&
             !pSet->PtIsTransparent(px, py);
    };
    // Inside the plate's shape: the pixel and its four neighbours painted.
    auto inner = [&](int32_t x, int32_t y) {
      return painted(x, y) && painted(x - 1, y) && painted(x + 1, y) && painted(x, y - 1) && painted(x, y + 1);
    };
    // A plate's mottle or shading steps a few shades from pixel to pixel; a letter's stroke
    // against its ground, far more.
    constexpr int kEdge = 48;
    auto sharp = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
      if (!inner(x0, y0) || !inner(x1, y1)) return false;
      const uint32_t a = img.GetPixelColor(cell.m_nLeft + x0, cell.m_nTop + y0);
      const uint32_t b = img.GetPixelColor(cell.m_nLeft + x1, cell.m_nTop + y1);
      for (int k = 0; k < 3; ++k)
        if (std::abs(static_cast<int>((a >> (8 * k)) & 0xFF) - static_cast<int>((b >> (8 * k)) & 0xFF)) > kEdge)
          return true;
      return false;
    };
    // The border of a side: up to its innermost line in the outer third of the cell, two
    // rows (columns) sharply set off along most of their length from their neighbours towards
    // the middle (a bevel's line steps by a pixel where its light and dark sides meet).
    auto border = [&](bool bRows, bool bFromEnd) {
      const int32_t n = bRows ? H : W, len = bRows ? W : H;
      auto sharpAt = [&](int32_t i, int32_t j) {
        const int32_t at = bFromEnd ? n - 1 - i : i, next = bFromEnd ? at - 1 : at + 1;
        return bRows ? sharp(j, at, j, next) : sharp(at, j, next, j);
      };
      int32_t edge = 1;  // a keyed cell's border
      for (int32_t i = 1; i + 1 < n / 3; ++i) {
        int32_t nLine = 0, nAlong = 0;
        for (int32_t j = 0; j < len; ++j) {
          if (!(bRows ? painted(j, bFromEnd ? n - 1 - i : i) : painted(bFromEnd ? n - 1 - i : i, j))) continue;
          ++nAlong;
          if (sharpAt(i, j) || sharpAt(i + 1, j)) ++nLine;
        }
        if (nAlong > 0 && 10 * nLine >= 6 * nAlong) edge = i + 2;
      }
      return edge;
    };
    // A frame runs round all four sides alike: bands across one way only (a flag's stripes) are
    // what the picture shows. One side whose line is broken (a bevel's corner pressed in) does
    // not narrow the rest.
    int32_t sides[] = {border(false, false), border(false, true), border(true, false), border(true, true)};
    std::sort(std::begin(sides), std::end(sides));
    const int32_t rim = sides[1];
    const int32_t left = rim, right = W - rim, top = rim, bottom = H - rim;
    if (right - left < 4 || bottom - top < 4) return false;
    int64_t nPainted = 0, nEdges = 0;
    for (int32_t y = top; y < bottom; ++y)
      for (int32_t x = left; x < right; ++x) {
        if (!painted(x, y)) continue;
        ++nPainted;
        if ((x + 1 < right && sharp(x, y, x + 1, y)) || (y + 1 < bottom && sharp(x, y, x, y + 1))) ++nEdges;
      }
    // Mostly clear inside: a ring or a frame round something else, not a plate.
    if (2 * nPainted < static_cast<int64_t>(right - left) * (bottom - top)) return false;
    // A stray speck of the grain is no mark; the smallest glyph has several edge pixels.
    return nEdges <= std::max<int64_t>(3, nPainted / 100);
  };
  if (!plain(sprite.GetRow(), sprite.GetColumn())) return false;
  // A check box shows its mark in another state only: its empty state is no blank plate.
  for (int32_t r = 0; r < pSet->m_nRows; ++r)
    for (int32_t c = 0; c < pSet->m_nCols; ++c)
      if (!plain(r, c)) return false;
  return true;
}

}  // namespace

void CScreenCheck::CheckLayer(const std::string& layerName, CRenderObj* const* ppObjects,
                              int nCount, const SBox* pFrame, const SFieldView* pField,
                              const SStripWindow* pStrip, std::vector<SFinding>& out,
                              const CDDDialog* pBackground) {
  SLayer layer;
  for (int i = 0; i < nCount; ++i) {
    CRenderObj* pObj = ppObjects[i];
    if (!pObj || (pObj->m_dwFlags & RF_HIDDEN)) continue;
    if (auto* pSprite = dynamic_cast<CDDSprite*>(pObj)) {
      if (pObj->m_dwFlags & RF_ZOOMED) {
        // A picture of the field, where the view shows it: the field itself is no finding (an
        // army on a castle's name, a castle at the screen's edge), but the interface drawn over
        // it must not lie beneath one.
        if (pField && pSprite->m_pImageSet && !Invisible(*pSprite)) {
          SLayer::SPicture field{pSprite, SBox{}, i, pField->dx, pField->dy, true};
          field.box = SBox{pSprite->m_nX + field.dx, pSprite->m_nY + field.dy,
                           pSprite->m_nX + field.dx + pSprite->m_nWidth,
                           pSprite->m_nY + field.dy + pSprite->m_nHeight};
          layer.pictures.push_back(field);
        }
        continue;
      }
      if (pSprite->m_pImageSet && !Invisible(*pSprite))
        layer.pictures.push_back({pSprite,
                                  SBox{pSprite->m_nX, pSprite->m_nY,
                                       pSprite->m_nX + pSprite->m_nWidth,
                                       pSprite->m_nY + pSprite->m_nHeight},
                                  i});
      // The renderer draws a caption by its own opacity: a label on a plate drawn clear shows.
      if (CTextBlock* pCaption = pSprite->m_pCaption; pCaption && !Invisible(*pCaption)) {
        const SBox ink = MeasureInk(*pCaption, pCaption->m_nX + pSprite->m_nX,
                                    pCaption->m_nY + pSprite->m_nY);
        if (!ink.Empty())
          layer.texts.push_back(
              {Describe(*pCaption) + " on " + SpriteName(*pSprite), ink, i, pSprite, ShowsPlaceholder(*pCaption)});
      }
    } else if (auto* pBlock = dynamic_cast<CTextBlock*>(pObj);
               pBlock && !Invisible(*pBlock) && !(pObj->m_dwFlags & RF_ZOOMED)) {
      const SBox ink = MeasureInk(*pBlock, pBlock->m_nX, pBlock->m_nY);
      if (!ink.Empty())
        layer.texts.push_back(
            {Describe(*pBlock) + " (text " + std::to_string(pBlock->m_nID) + ")", ink, i, nullptr,
             ShowsPlaceholder(*pBlock)});
    }
  }
  auto add = [&](EFinding kind, const std::string& what) {
    out.push_back({kind, layerName + ": " + FindingName(kind) + ": " + what});
  };
  // What the dialog shows stands on its frame: a picture is judged by what it paints (a button's
  // clear corners may reach past a rounded frame), a text by its ink.
  if (pFrame) {
    auto inside = [&](const SBox& b) {
      return b.left >= pFrame->left && b.top >= pFrame->top && b.right <= pFrame->right &&
             b.bottom <= pFrame->bottom;
    };
    for (const auto& p : layer.pictures) {
      if (inside(p.box)) continue;
      const SBox painted = PaintedBox(*p.pSprite, p.box);
      if (!painted.Empty() && !inside(painted))
        add(EFinding::OutsideFrame, SpriteName(*p.pSprite) + " at " + BoxText(painted) +
                                        " past the frame " + BoxText(*pFrame));
    }
    for (const auto& t : layer.texts)
      if (!inside(t.ink))
        add(EFinding::OutsideFrame, t.name + " at " + BoxText(t.ink) + " past the frame " +
                                        BoxText(*pFrame));
  }
  if (pStrip) {
    auto inStrip = [&](const CDDSprite* pSprite) {
      return std::find(pStrip->sprites.begin(), pStrip->sprites.end(), pSprite) != pStrip->sprites.end();
    };
    const SBox& w = pStrip->window;
    for (const auto& p : layer.pictures) {
      if (!inStrip(p.pSprite)) continue;
      // The pixels it paints past the window that no picture drawn over it covers.
      SBox shown;
      bool any = false;
      for (int32_t y = p.box.top; y < p.box.bottom; ++y)
        for (int32_t x = p.box.left; x < p.box.right; ++x) {
          if (x >= w.left && x < w.right && y >= w.top && y < w.bottom) continue;
          if (p.pSprite->PtIsTransparent(x - p.pSprite->m_nX, y - p.pSprite->m_nY)) continue;
          const bool covered = std::any_of(layer.pictures.begin(), layer.pictures.end(), [&](const auto& q) {
            return q.order > p.order && !inStrip(q.pSprite) && x >= q.box.left && x < q.box.right &&
                   y >= q.box.top && y < q.box.bottom &&
                   !q.pSprite->PtIsTransparent(x - q.pSprite->m_nX, y - q.pSprite->m_nY);
          });
          if (covered) continue;
          shown = any ? SBox{std::min(shown.left, x), std::min(shown.top, y), std::max(shown.right, x + 1),
                             std::max(shown.bottom, y + 1)}
                      : SBox{x, y, x + 1, y + 1};
          any = true;
        }
      if (any)
        add(EFinding::OutsideWindow,
            SpriteName(*p.pSprite) + " shows at " + BoxText(shown) + " past the window " + BoxText(w));
    }
    // A name riding on a picture of the strip passes under the window's edges with it: what
    // shows of it is what lies inside the window.
    std::erase_if(layer.texts, [&](auto& t) {
      if (!t.pCarrier || !inStrip(t.pCarrier)) return false;
      t.ink = t.ink.Intersect(w);
      return t.ink.Empty();
    });
  }
  // Buttons of a kind, set in a row or a column of their screen or dialog (OK beside Cancel), are
  // told apart by where they lie: two of them painting one pixel share it. A small button set on
  // a larger one is another matter.
  for (size_t a = 0; a < layer.pictures.size(); ++a)
    for (size_t b = a + 1; b < layer.pictures.size(); ++b) {
      const auto& pa = layer.pictures[a];
      const auto& pb = layer.pictures[b];
      if (pa.bField || pb.bField || !dynamic_cast<const CDDCmdBtn*>(pa.pSprite) ||
          !dynamic_cast<const CDDCmdBtn*>(pb.pSprite) ||
          pa.pSprite->m_nWidth != pb.pSprite->m_nWidth || pa.pSprite->m_nHeight != pb.pSprite->m_nHeight)
        continue;
      const SBox both = pa.box.Intersect(pb.box);
      if (both.Empty()) continue;
      bool shared = false;
      for (int32_t y = both.top; y < both.bottom && !shared; ++y)
        for (int32_t x = both.left; x < both.right && !shared; ++x)
          shared = !pa.pSprite->PtIsTransparent(x - pa.pSprite->m_nX, y - pa.pSprite->m_nY) &&
                   !pb.pSprite->PtIsTransparent(x - pb.pSprite->m_nX, y - pb.pSprite->m_nY);
      if (shared)
        add(EFinding::ButtonsOverlap, SpriteName(*pa.pSprite) + " " + BoxText(pa.box) + " and " +
                                          SpriteName(*pb.pSprite) + " " + BoxText(pb.box));
    }
  // A picture or text wholly off the screen is parked there until it slides in: nobody sees it.
  // One that is partly off is cut; what shows of it is checked further.
  const SBox screen{0, 0, m_nWidth, m_nHeight};
  auto visible = [&](SBox& box, const std::string& what, bool bDrawer) {
    const SBox in = box.Intersect(screen);
    if (in.Empty()) return false;
    const bool bCutBelowOnly = in.left == box.left && in.top == box.top && in.right == box.right;
    if ((in.left != box.left || in.top != box.top || in.right != box.right ||
         in.bottom != box.bottom) &&
        !(bDrawer && bCutBelowOnly))
      add(EFinding::Outside, what + " at " + BoxText(box));
    box = in;
    return true;
  };
  std::erase_if(layer.pictures, [&](auto& p) {
    if (p.bField) return p.box.Intersect(screen).Empty();
    // A picture cut by the edge is judged by what it paints.
    if (!p.box.Intersect(screen).Empty() && (p.box.left < 0 || p.box.top < 0 ||
                                             p.box.right > m_nWidth || p.box.bottom > m_nHeight))
      p.box = PaintedBox(*p.pSprite, p.box);
    if (p.box.Empty()) return true;
    const bool bDrawer = std::find(m_drawers.begin(), m_drawers.end(), p.pSprite->m_nID) != m_drawers.end();
    return !visible(p.box, SpriteName(*p.pSprite), bDrawer);
  });
  std::erase_if(layer.texts, [&](auto& t) { return !visible(t.ink, t.name, false); });
  // A plate that pictures drawn over it hide whole, with the label it carries (the castle
  // panel's figures under the army's panel risen over them), is not seen at all: its label is
  // neither cut nor read. A free text hidden so is still a text under a picture.
  std::erase_if(layer.texts, [&](const auto& t) {
    if (!t.pCarrier) return false;
    const CDDSprite& c = *t.pCarrier;
    const SBox carrier{c.m_nX, c.m_nY, c.m_nX + c.m_nWidth, c.m_nY + c.m_nHeight};
    for (const SBox& box : {t.ink, carrier})
      for (int32_t y = box.top; y < box.bottom; ++y)
        for (int32_t x = box.left; x < box.right; ++x) {
          const bool hidden = std::any_of(layer.pictures.begin(), layer.pictures.end(), [&](const auto& p) {
            return p.order > t.order && p.pSprite != t.pCarrier && x >= p.box.left && x < p.box.right &&
                   y >= p.box.top && y < p.box.bottom &&
                   !p.pSprite->PtIsTransparent(x - p.pSprite->m_nX - p.dx, y - p.pSprite->m_nY - p.dy);
          });
          if (!hidden) return false;
        }
    return true;
  });
  for (const auto& t : layer.texts)
    if (t.bPlaceholder) add(EFinding::MissingText, t.name);
  for (size_t a = 0; a < layer.texts.size(); ++a)
    for (size_t b = a + 1; b < layer.texts.size(); ++b)
      if (layer.texts[a].ink.Overlaps(layer.texts[b].ink))
        add(EFinding::TextsOverlap, layer.texts[a].name + " " + BoxText(layer.texts[a].ink) +
                                        " and " + layer.texts[b].name + " " +
                                        BoxText(layer.texts[b].ink));
  for (const auto& t : layer.texts)
    for (const auto& p : layer.pictures) {
      // Drawn before the text (beneath it) or the text's own carrier: stacked on purpose. A
      // portrait has its own finding.
      if (p.order <= t.order || p.pSprite == t.pCarrier || IsPortrait(*p.pSprite)) continue;
      const SBox both = p.box.Intersect(t.ink);
      if (both.Empty() || !CoversAny(*p.pSprite, both, p.dx, p.dy)) continue;
      add(EFinding::PictureCoversText,
          SpriteName(*p.pSprite) + " " + BoxText(p.box) + " over " + t.name + " " + BoxText(t.ink));
    }
  // A button's plate says what it does by its caption, by a text or an icon laid on it, or by
  // its own picture: a plain plate with none of them is blank to the player.
  for (const auto& p : layer.pictures) {
    if (!m_bPlatesChecked || p.bField ||
        std::find(m_openSlots.begin(), m_openSlots.end(), p.pSprite->m_nID) != m_openSlots.end() ||
        !PlainPlate(*p.pSprite))
      continue;
    const CTextBlock* pCaption = p.pSprite->m_pCaption;
    if (pCaption && pCaption->GetTextLength() > 0) continue;
    const SBox inner{p.box.left + 3, p.box.top + 3, p.box.right - 3, p.box.bottom - 3};
    const bool bText = std::any_of(layer.texts.begin(), layer.texts.end(), [&](const auto& t) { return t.ink.Overlaps(inner); });
    const bool bIcon = std::any_of(layer.pictures.begin(), layer.pictures.end(), [&](const auto& q) {
      return q.order > p.order && q.pSprite != p.pSprite && q.box.Overlaps(inner) &&
             CoversAny(*q.pSprite, q.box.Intersect(inner), q.dx, q.dy);
    });
    if (!bText && !bIcon) add(EFinding::BlankPlate, SpriteName(*p.pSprite) + " at " + BoxText(p.box));
  }
  // A list's scroll arrow or bar cuts any text it shares a pixel with, drawn above it or not.
  for (const auto& p : layer.pictures) {
    if (p.bField || std::find(m_scrollBars.begin(), m_scrollBars.end(), p.pSprite->m_nID) == m_scrollBars.end())
      continue;
    for (const auto& t : layer.texts) {
      const SBox both = p.box.Intersect(t.ink);
      if (both.Empty() || !CoversAny(*p.pSprite, both, p.dx, p.dy)) continue;
      add(EFinding::TextUnderScrollBar,
          t.name + " " + BoxText(t.ink) + " under the scroll bar " + SpriteName(*p.pSprite) + " " + BoxText(p.box));
    }
  }
  CheckPortraits(layerName, layer, out);
  if (pFrame) CheckFrameLines(layerName, layer, pBackground, out);
}

void CScreenCheck::AddDialogChain(CDDDialog* pDialog, const std::string& name,
                                  std::vector<SFinding>& out) {
  for (CDDDialog* p = pDialog; p; p = p->m_pChildDialog) {
    // A full-screen dialog further down the chain is drawn alone: the ones above it are unseen.
    bool hidden = false;
    for (CDDDialog* q = p->m_pChildDialog; q; q = q->m_pChildDialog)
      if (q->m_bFullScreen) hidden = true;
    if (hidden) continue;
    p->BuildRenderList();
    const SBox box{p->m_rect.m_nLeft, p->m_rect.m_nTop, p->m_rect.m_nRight, p->m_rect.m_nBottom};
    // A full-screen dialog's background is the screen itself, checked as its edge.
    const bool bFramed = m_bFramed && p->m_pBackground && p->m_pBackground->m_bVisible && !p->m_bFullScreen &&
                         !box.Empty();
    SStripWindow strip;
    if (const auto* pStrip = dynamic_cast<const CDDDlgSpriteStrip*>(p)) {
      const CRect2i& rc = pStrip->m_rectStrip;
      strip.window = SBox{rc.m_nLeft, rc.m_nTop, rc.m_nRight, rc.m_nBottom};
      strip.sprites.assign(pStrip->m_listStripSprites.m_lstSprites.begin(),
                           pStrip->m_listStripSprites.m_lstSprites.end());
    }
    CheckLayer(p == pDialog ? name : name + " (nested)", p->m_apRenderArray.data(),
               p->GetRenderCount(), bFramed ? &box : nullptr, nullptr,
               strip.sprites.empty() ? nullptr : &strip, out, bFramed ? p : nullptr);
    if (p->m_pBackground) {
      if (box.left < 0 || box.top < 0 || box.right > m_nWidth || box.bottom > m_nHeight)
        out.push_back({EFinding::Outside, name + ": " + FindingName(EFinding::Outside) +
                                              ": the dialog's background at " + BoxText(box)});
    }
  }
}

std::vector<SFinding> CScreenCheck::CheckDialog(CDDDialog& dialog) {
  std::vector<SFinding> out;
  AddDialogChain(&dialog, "dialog", out);
  return out;
}

std::vector<SFinding> CScreenCheck::CheckFrame(const CMyImage& frame) {
  std::vector<SFinding> out;
  constexpr uint32_t kColourKey = MakeColorValue(255, 0, 255);
  const int32_t w = std::min(frame.m_nWidth, m_nWidth), h = std::min(frame.m_nHeight, m_nHeight);
  SBox keyed;
  int64_t count = 0;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      if ((frame.GetPixelColor(x, y) & 0xFFFFFF) != kColourKey) continue;
      keyed = count++ ? SBox{std::min(keyed.left, x), std::min(keyed.top, y), std::max(keyed.right, x + 1),
                             std::max(keyed.bottom, y + 1)}
                      : SBox{x, y, x + 1, y + 1};
    }
  if (count)
    out.push_back({EFinding::ColourKeyShown, std::string("frame: ") + FindingName(EFinding::ColourKeyShown) +
                                                 ": " + std::to_string(count) + " magenta pixels in " +
                                                 BoxText(keyed)});
  return out;
}

std::vector<SFinding> CScreenCheck::CheckScene(CScene& scene) {
  std::vector<SFinding> out;
  bool fullScreen = false;
  for (CDDDialog* p = scene.m_pDialog; p; p = p->m_pChildDialog)
    if (p->m_bFullScreen) fullScreen = true;
  if (!fullScreen) {
    scene.BuildRenderList();
    // The field shown one to one (the map's own scale) is placed by its view; a zoomed one is
    // left out.
    SFieldView view;
    const auto* pScroll = dynamic_cast<const CDDScrollScene*>(&scene);
    const bool bField = pScroll && pScroll->GetZoom() == 1.0;
    if (bField) view = {-pScroll->GetView().m_nLeft, -pScroll->GetView().m_nTop};
    CheckLayer("screen", scene.m_apRenderArray.get(), scene.GetRenderCount(), nullptr,
               bField ? &view : nullptr, nullptr, out);
  }
  if (scene.m_pDialog) AddDialogChain(scene.m_pDialog, "dialog", out);
  return out;
}

bool CScreenCheck::IsPortrait(const CDDSprite& sprite) const {
  return std::find(m_portraits.begin(), m_portraits.end(), sprite.m_nID) != m_portraits.end();
}

void CScreenCheck::CheckPortraits(const std::string& layerName, const SLayer& layer,
                                  std::vector<SFinding>& out) {
  for (const auto& p : layer.pictures) {
    if (p.bField || !IsPortrait(*p.pSprite)) continue;
    for (const auto& t : layer.texts) {
      // A name the portrait carries as its caption is its own.
      if (t.pCarrier == p.pSprite) continue;
      const SBox both = p.box.Intersect(t.ink);
      if (both.Empty() || !CoversAny(*p.pSprite, both, p.dx, p.dy)) continue;
      out.push_back({EFinding::PortraitOverText, layerName + ": " + FindingName(EFinding::PortraitOverText) + ": " +
                                                     SpriteName(*p.pSprite) + " " + BoxText(p.box) +
                                                     (p.order > t.order ? " over " : " under ") + t.name + " " +
                                                     BoxText(t.ink)});
    }
  }
}

namespace {

// The window's inner frame: a framed picture across (nearly) the whole width of its background,
// neither a button nor a face, that the rows stand in.
constexpr double kInnerFrameShare = 0.8;

// A picture's frame lines where the screen shows them: the lines in the picture's coordinates,
// read by `read`, the picture's top-left on the screen at (dx, dy).
struct SScreenFrame {
  SFrameLines lines;
  PixelReader read;
  int32_t dx = 0, dy = 0;
  SBox Outer() const { return Shifted(lines.outer); }
  SBox Inner() const { return Shifted(lines.inner); }
  SBox Shifted(const SBox& b) const { return SBox{b.left + dx, b.top + dy, b.right + dx, b.bottom + dy}; }
  // Whether what stands on the box (screen coordinates) hides a pixel of the lines.
  bool Covers(const SBox& b) const {
    return lines.bFramed && CoversFrameLine(lines, SBox{b.left - dx, b.top - dy, b.right - dx, b.bottom - dy}, read);
  }
};

// The frame lines of the cell the sprite shows.
SScreenFrame SpriteFrameLines(const CDDSprite& sprite) {
  SScreenFrame out;
  CRect2i rcCell;
  const CDDImageSet* pSet = sprite.m_pImageSet;
  if (!pSet || !pSet->m_pImage || FAILED(pSet->GetSrcRect(sprite.m_nRow, sprite.m_nColumn, &rcCell)))
    return out;
  const CMyImage* pImg = pSet->m_pImage;
  const bool bMirrored = (sprite.m_dwFlags & RF_MIRRORED) != 0;
  const CDDSprite* pSprite = &sprite;
  out.read = [pSprite, pImg, rcCell, bMirrored](int32_t x, int32_t y, uint32_t* pColour) {
    if (x < 0 || y < 0 || x >= pSprite->m_nWidth || y >= pSprite->m_nHeight || pSprite->PtIsTransparent(x, y))
      return false;
    const int32_t px = bMirrored ? rcCell.m_nRight - 1 - x : rcCell.m_nLeft + x;
    const int32_t py = rcCell.m_nTop + y;
    if (px < 0 || py < 0 || px >= pImg->m_nWidth || py >= pImg->m_nHeight) return false;
    *pColour = pImg->GetPixelColor(px, py);
    return true;
  };
  out.lines = FindFrameLines(sprite.m_nWidth, sprite.m_nHeight, out.read);
  out.dx = sprite.m_nX;
  out.dy = sprite.m_nY;
  return out;
}

SScreenFrame BackgroundFrameLines(const CDDDialog& dialog) {
  SScreenFrame out;
  const CDDImageSet* pSet = dialog.m_pBackground ? dialog.m_pBackground->m_pImageSet : nullptr;
  if (!pSet || !pSet->m_pImage) return out;
  const CMyImage* pImg = pSet->m_pImage;
  out.read = [pSet, pImg](int32_t x, int32_t y, uint32_t* pColour) {
    if (x < 0 || y < 0 || x >= pImg->m_nWidth || y >= pImg->m_nHeight || pSet->PtIsTransparent(x, y)) return false;
    *pColour = pImg->GetPixelColor(x, y);
    return true;
  };
  out.lines = FindFrameLines(pImg->m_nWidth, pImg->m_nHeight, out.read);
  out.dx = dialog.m_rect.m_nLeft;
  out.dy = dialog.m_rect.m_nTop;
  return out;
}

bool Inside(const SBox& b, const SBox& in) {
  return b.left >= in.left && b.top >= in.top && b.right <= in.right && b.bottom <= in.bottom;
}

}  // namespace

void CScreenCheck::CheckFrameLines(const std::string& layerName, const SLayer& layer,
                                   const CDDDialog* pBackground, std::vector<SFinding>& out) {
  auto add = [&](const std::string& what, const SBox& box, const std::string& frame, const SScreenFrame& lines) {
    out.push_back({EFinding::OnFrameLine, layerName + ": " + FindingName(EFinding::OnFrameLine) + ": " + what + " at " +
                                              BoxText(box) + " on the frame of " + frame + " " + BoxText(lines.Outer()) +
                                              ", inside it " + BoxText(lines.Inner())});
  };
  // What stands on the frame: the painted part of a button or portrait, the ink of a text.
  struct SItem {
    std::string name;
    SBox box;
    int order;
    const CDDSprite* pSprite;
    SBox placed;  // a picture's whole cell where the layout puts it
  };
  std::vector<SItem> items;
  for (const auto& p : layer.pictures) {
    const bool bButton = dynamic_cast<const CDDCmdBtn*>(p.pSprite) != nullptr;
    if (p.bField || (!bButton && !IsPortrait(*p.pSprite))) continue;
    const SBox painted = PaintedBox(*p.pSprite, p.box);
    if (!painted.Empty()) items.push_back({SpriteName(*p.pSprite), painted, p.order, p.pSprite, p.box});
  }
  for (const auto& t : layer.texts) items.push_back({t.name, t.ink, t.order, nullptr, t.ink});
  // On a frame's lines: inside the framed picture (what stands past it is another finding), not
  // inside its lines, over a pixel of one of them. A picture the layout sets against the picture's
  // outer edge (a tab on a panel's rim, a button in the screen's corner) is fitted to the frame on
  // purpose; one a few pixels short of the edge, or a text, only lies on it.
  auto onLines = [](const SItem& item, const SScreenFrame& frame) {
    const SBox outer = frame.Outer();
    if (!frame.lines.bFramed || !item.box.Overlaps(outer) || Inside(item.box, frame.Inner())) return false;
    if (item.pSprite && (item.placed.left <= outer.left || item.placed.top <= outer.top ||
                         item.placed.right >= outer.right || item.placed.bottom >= outer.bottom))
      return false;
    return frame.Covers(item.box);
  };
  if (!pBackground) return;
  const SScreenFrame window = BackgroundFrameLines(*pBackground);
  for (const auto& item : items)
    if (Inside(item.box, window.Outer()) && onLines(item, window)) add(item.name, item.box, "the dialog's background", window);
  // An inner frame drawn beneath a button or text it carries: a portrait may be set into its edge.
  const int32_t nWindowWidth = pBackground->m_rect.m_nRight - pBackground->m_rect.m_nLeft;
  for (const auto& p : layer.pictures) {
    const CDDSprite& s = *p.pSprite;
    if (p.bField || dynamic_cast<const CDDCmdBtn*>(&s) || IsPortrait(s) ||
        static_cast<double>(s.m_nWidth) < kInnerFrameShare * static_cast<double>(nWindowWidth))
      continue;
    SScreenFrame lines;
    bool bMeasured = false;
    for (const auto& item : items) {
      if (item.pSprite && IsPortrait(*item.pSprite)) continue;
      if (item.order <= p.order || item.pSprite == &s || !item.box.Overlaps(p.box)) continue;
      if (!bMeasured) {
        lines = SpriteFrameLines(s);
        bMeasured = true;
      }
      if (onLines(item, lines)) add(item.name, item.box, SpriteName(s), lines);
    }
  }
}

}  // namespace screens
