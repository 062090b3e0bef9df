// A strip of person portraits with their short names, five at a time, with a title, two arrows
// that slide the strip by one person and an OK button that closes it. It shows the persons who
// join the player after a battle, the newly recruited ones before it, and the tournament's
// entrants; it selects nothing and returns nothing.
#pragma once

#include <cstdint>

#include "campaigndlg/DDDlgSpriteStrip.h"
#include "persons/PersonList.h"

constexpr int32_t DIALOG_TYPE_PERSONS_LIST = 76;
// The fixed sprites (and their image sets); a portrait's sprite and set carry its person's id.
constexpr int32_t PERSONSLIST_OK = 50001;
constexpr int32_t PERSONSLIST_NEXT = 50002;
constexpr int32_t PERSONSLIST_PREV = 50003;
constexpr int32_t PERSONSLIST_UPPER_LAYER = 50004;
constexpr int32_t PERSONSLIST_SHOWN = STRIP_SHOWN;
constexpr int32_t PERSONSLIST_PLACE_WIDTH = 95;  // one person's place in the strip

class CDDDlgPersonsList : public CDDDlgSpriteStrip {
 public:
  // The strip of the persons (not owned) at the corner, on the background, with the title of the
  // tag at its position; the upper layer always comes from its own fixed picture.
  CDDDlgPersonsList(CPoint2i ptCorner, const CPersonList& listPersons, const char* pszBackground,
                    const char* pszUpperLayer, const char* pszTitleTag, CPoint2i ptTitle);

  int SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam,
                            bool* pbPass) override;

  CPersonList m_listPersons;  // referencing
  CDDSpriteList& m_listPortraits = m_listStripSprites;  // in the persons' order

 private:
  void InitImagesAndSprites(const char* pszBackground, const char* pszTitleTag, CPoint2i ptTitle);
  void AddButtons();
  void AddPortraits();
};
