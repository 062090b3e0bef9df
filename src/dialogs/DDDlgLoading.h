// The full-screen dialog shown while a battle is set up: a background picture, one line of text
// and progress rows of 100 small cells that fill from left to right as the work advances. It
// takes no input and never asks to be closed: its opener removes it.
#pragma once

#include <cstdint>
#include <string>

#include "engine2d/scene/DDDialog.h"

// Progress rows a loading screen holds: a fifth row's cells would take the id of the background
// sprite (507).
constexpr int32_t LOADING_MAX_ROWS = 4;

class CDDDlgLoading : public CDDDialog {
 public:
  CDDDlgLoading(int32_t nRows, const char16_t* pszMessage, CPoint2i ptMessage);

  void Init(int32_t nRows, const char16_t* pszMessage, CPoint2i ptMessage);
  using CDDDialog::Init;
  // Shows the first nPercent cells of the row; cells once shown stay shown.
  void SetProgress(int32_t nRow, int32_t nPercent);
  int SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam,
                            bool* pbPass) override;

  // One of the seven loading pictures, chosen with one number of random stream 0.
  static std::string GetRandomBackgroundName();

  CPoint2i m_ptBackground{0, 0};
};
