// What the special items a person owns add to his ratings: the skill getters and the battle's
// item values read these sums.
#pragma once

#include <cstdint>
#include <vector>

class CPerson;

// One owned item as the sums see it: its kind, its effect bits and its ability bits.
struct SOwnedItem {
  int32_t nKind = 0;
  uint32_t dwEffects = 0;
  uint32_t dwAbilities = 0;
};

// The items whose owner is the person, in the campaign's item order (none without campaign).
std::vector<SOwnedItem> GetOwnedItems(const CPerson& person);

// Each effect an item carries is worth this much to the rating it raises.
constexpr int ITEM_EFFECT_VALUE = 10;

// The summed effect of one effect bit over the items.
int SumItemEffect(const std::vector<SOwnedItem>& items, uint32_t dwEffect);
// The number of items of a kind.
int CountItemsOfKind(const std::vector<SOwnedItem>& items, int32_t nKind);
