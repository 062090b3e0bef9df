// The notice that a child of the player's ruling family has come of age: a picture pop-up with
// the stamp, a message chosen by whether the ruler is the person's father or mother and by the
// person's sex, and the person's portrait and name (in Irda his name, his city and his status
// icons). It closes on a click and changes nothing.
#pragma once

#include "dialogs/DDDlgClickableImage.h"

class CPerson;

class CDlgComingOfAge : public CDDDlgClickableImage {
 public:
  explicit CDlgComingOfAge(CPerson* pPerson);

  // The message key for the person: SON or DAUGHTER of the ruler, else GENERIC.
  static const char* MessageKeyOf(const CPerson* pPerson);
};
