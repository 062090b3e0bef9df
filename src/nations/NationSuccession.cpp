// A nation whose ruler has left the campaign installs his successor.
#include "nations/Nation.h"
#include "persons/Person.h"
#include "persons/PersonList.h"

CPerson* CNation::AppointSuccessor(CPersonList candidates, int32_t nOldRulerID) {
  // Special nations have no ruler, and a nation that has one already needs none.
  if (IsSpecialNation() || GetRuler(false)) return nullptr;
  return ChooseSuccessor(nOldRulerID, std::move(candidates));
}
