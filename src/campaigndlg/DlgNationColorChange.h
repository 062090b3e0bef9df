// The notice of a nation whose map colour changed: its name, city count, population and banner.
// A picture pop-up that closes on a click, Esc or a right click.
#pragma once

#include <cstdint>

#include "dialogs/DDDlgClickableImage.h"

class CNation;

constexpr int32_t DIALOG_TYPE_NATION_COLOR_CHANGE = 43;

class CDlgNationColorChange : public CDDDlgClickableImage {
 public:
  explicit CDlgNationColorChange(CNation* pNation);

  CNation* m_pNation = nullptr;  // not owned
};
