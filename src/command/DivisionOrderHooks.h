// What a division tells whoever shows the battle as it takes an order. Nothing of the battle
// depends on it: the battle screen plays the order's sound, a battle without a screen does
// nothing.
#pragma once

#include <cstdint>

class CDivision;

class CDivisionOrderHooks {
 public:
  virtual ~CDivisionOrderHooks() = default;
  // The division queued an order of the type (its type as given, before the division's stance
  // rewrites it).
  virtual void OnDivisionOrderTaken(const CDivision& /*division*/, int32_t /*nOrderType*/) {}
};
