#include "persons/PersonItemSums.h"

#include "persons/Person.h"

std::vector<SOwnedItem> GetOwnedItems(const CPerson& /*person*/) {
  // The campaign keeps no special items yet: nobody owns one.
  return {};
}

int SumItemEffect(const std::vector<SOwnedItem>& items, uint32_t dwEffect) {
  int nSum = 0;
  for (const SOwnedItem& item : items)
    if (item.dwEffects & dwEffect) nSum += ITEM_EFFECT_VALUE;
  return nSum;
}

int CountItemsOfKind(const std::vector<SOwnedItem>& items, int32_t nKind) {
  int n = 0;
  for (const SOwnedItem& item : items)
    if (item.nKind == nKind) ++n;
  return n;
}
