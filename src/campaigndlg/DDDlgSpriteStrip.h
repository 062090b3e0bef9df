// A horizontal strip of pictures, five at a time, that two arrows slide by one place and an OK
// button closes: the slide runs 25 pixels a frame and stops at either end; the arrow keys only
// show which arrow they stand for. The persons strip and the special-items strip are kinds of it,
// each with its own ids, place width and pictures.
#pragma once

#include <cstdint>

#include "engine2d/scene/DDDialog.h"
#include "foundation/geometry/Rect2i.h"

constexpr int32_t STRIP_SHOWN = 5;
constexpr int32_t STRIP_SLIDE_STEP = 25;  // pixels a frame

class CDDDlgSpriteStrip : public CDDDialog {
 public:
  // The strip rectangle is relative to the corner; the OK, next and previous ids are the kind's.
  CDDDlgSpriteStrip(CPoint2i ptCorner, int32_t nType, const CRect2i& rectStrip, int32_t nOkID,
                    int32_t nNextID, int32_t nPrevID);

  int Init() override { return 0; }
  int SpecificAction() override;
  int SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam,
                            bool* pbPass) override;

  int32_t m_nFirstShown = 0;
  int32_t m_nTargetFirst = -1;
  bool m_bScrolling = false;
  bool m_bScrollBackward = true;
  int32_t m_nScrollRemaining = 0;
  CRect2i m_rectStrip;              // the strip's visible part on the screen
  CDDSpriteList m_listStripSprites;  // in the strip's order; the sprite map owns them
  int32_t m_nPlaceWidth = 95;       // one picture's place in the strip
  int32_t m_nStripTop = 0;          // the pictures' y below the strip's top

 protected:
  // Places the pictures from the strip's left, the first one being nFirst (kept in range).
  void LayOutStrip(int32_t nFirst);
  void UpdateStripVisibility();
  void StartScroll(int32_t nStep);
  int32_t StripCount() const { return m_listStripSprites.GetCount(); }

 private:
  int32_t m_nOkID;
  int32_t m_nNextID;
  int32_t m_nPrevID;
};
