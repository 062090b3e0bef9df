// The options dialog of the Ulvo build: the Brask dialog on its own layout and keys, without a
// sound page and without the help controls.
#pragma once

#include "dialogs/DDDlgOptionsBrask.h"

class CDDDlgOptionsUlvo : public CDDDlgOptionsBrask {
 public:
  CDDDlgOptionsUlvo(bool bSlideIn, int32_t nOpenerMode);

 private:
  static const COptionsBraskLayout& UlvoLayout();
};
