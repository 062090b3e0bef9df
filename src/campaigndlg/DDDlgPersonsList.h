// A strip of person portraits with their short names, five at a time, with a title, two arrows
// that slide the strip by one person and an OK button that closes it. It shows the persons who
// join the player after a battle, the newly recruited ones before it, and the tournament's
// entrants; it selects nothing and returns nothing.
#pragma once

#include <cstdint>

#include "engine2d/scene/DDDialog.h"
#include "foundation/geometry/Rect2i.h"
#include "persons/PersonList.h"

constexpr int32_t DIALOG_TYPE_PERSONS_LIST = 76;
// The fixed sprites (and their image sets); a portrait's sprite and set carry its person's id.
constexpr int32_t PERSONSLIST_OK = 50001;
constexpr int32_t PERSONSLIST_NEXT = 50002;
constexpr int32_t PERSONSLIST_PREV = 50003;
constexpr int32_t PERSONSLIST_UPPER_LAYER = 50004;
constexpr int32_t PERSONSLIST_SHOWN = 5;
constexpr int32_t PERSONSLIST_PLACE_WIDTH = 95;  // one person's place in the strip
constexpr int32_t PERSONSLIST_SLIDE_STEP = 25;   // pixels a frame

class CDDDlgPersonsList : public CDDDialog {
 public:
  // The strip of the persons (not owned) at the corner, on the background, with the title of the
  // tag at its position; the upper layer always comes from its own fixed picture.
  CDDDlgPersonsList(CPoint2i ptCorner, const CPersonList& listPersons, const char* pszBackground,
                    const char* pszUpperLayer, const char* pszTitleTag, CPoint2i ptTitle);

  int Init() override { return 0; }
  int SpecificAction() override;
  int SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam,
                            bool* pbPass) override;

  CPersonList m_listPersons;   // referencing
  int32_t m_nFirstShown = 0;
  int32_t m_nTargetFirst = -1;
  bool m_bScrolling = false;
  bool m_bScrollBackward = true;
  int32_t m_nScrollRemaining = 0;
  CRect2i m_rectStrip;         // the strip's visible part on the screen
  CDDSpriteList m_listPortraits;  // in the persons' order; the sprite map owns them

 private:
  void InitImagesAndSprites(const char* pszBackground, const char* pszTitleTag, CPoint2i ptTitle);
  void AddButtons();
  void AddPortraits();
  void LayOutPortraits(int32_t nFirst);
  void UpdatePortraitVisibility();
  void StartScroll(int32_t nStep);
  int32_t PortraitCount() const { return m_listPortraits.GetCount(); }
};
